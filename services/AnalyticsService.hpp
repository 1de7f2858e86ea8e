#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The analytics service the game reports to. Nothing leaves the machine:
// delivered events are appended, one JSON object per line, to events.jsonl in
// the data folder, and the remote configuration is read from
// remote-config.json beside it. All calls and callbacks happen on the main
// thread; the service's state belongs to the running engine, so every engine
// (and every test world) starts with a service that is not yet initialised.
//
// Initialising needs the internet and takes initDelay() seconds of real time;
// events sent before that wait in memory, in order, and are written the moment
// the service is ready. Each line is handed to the operating system as soon as
// it is written, so a crash or a kill loses none of the lines already sent.
class AnalyticsService {
public:
    enum class ProgressStatus { Started, Completed, Failed };
    enum class AdKind { Interstitial, Reward };
    using Params = std::map<std::string, std::string>;

    // Starts initialising when the internet is reachable (onReady then runs on
    // the main thread once ready); offline it logs, stays uninitialised and a
    // later call tries again. Calls while initialising or ready only add onReady
    // (run at once when already ready).
    static void Initialize(std::function<void()> onReady = {});
    static bool IsInitialized();
    static bool IsInitializing();

    static void SendCustom(std::string_view name);
    static void SendCustom(std::string_view name, const Params& params);
    static void SendProgression(ProgressStatus status, std::string_view environment, std::string_view stage);
    static void SendProgression(ProgressStatus status, std::string_view environment, std::string_view stage,
                                std::string_view value);
    static void SendAd(AdKind kind, std::string_view location, std::string_view adId, std::string_view provider);
    static void SendPurchase(std::string_view store, std::string_view currency, double amount,
                             std::string_view itemId, std::string_view category);

    // Runs `callback` each time a remote configuration has been fetched: at
    // once when one already has, else when initialising completes; again
    // whenever remote-config.json changes afterwards. An absent or broken file
    // gives an empty configuration (every key reads its default).
    static void OnConfigUpdated(std::function<void()> callback);
    static std::string ConfigValue(std::string_view key, std::string_view defaultValue);
    // True once a configuration has been fetched (it may be empty).
    static bool HasConfig();

    // Set-up. The data folder is the active store's folder unless one is set
    // here (empty path: back to the store's); it is resolved when initialising
    // completes. A memory-only store and no set folder keep events in memory.
    static void SetDataFolder(std::filesystem::path folder);
    static std::filesystem::path DataFolder();
    // Real seconds between asking and being ready (0.5 s unless set).
    static void SetInitDelay(double seconds);
    static double initDelay();

    // What this engine's service has delivered so far (the JSON lines, also
    // when no file could be used) and what still waits for initialising.
    static const std::vector<std::string>& DeliveredLines();
    static std::size_t QueuedCount();
    // The events file in use, empty while not ready or kept in memory.
    static std::filesystem::path EventsFile();

    static constexpr const char* kEventsFileName = "events.jsonl";
    static constexpr const char* kConfigFileName = "remote-config.json";
    static constexpr std::size_t kQueueLimit = 1000;
};

}  // namespace sky
