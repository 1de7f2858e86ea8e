#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "services/detail/EventLog.hpp"
#include "services/detail/RemoteConfigFile.hpp"

namespace sky::detail {

// The analytics service of one engine. It takes part in the frame so that
// initialising completes, and remote configuration arrives, on the main
// thread between the components' updates, never inside the caller's call.
class AnalyticsState final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::ServiceEvents;
    enum class Phase { Idle, Initializing, Ready };

    // The service of the current engine, or null when no engine runs.
    static AnalyticsState* Current();

    void Initialize(std::function<void()> onReady);
    void Send(std::string line);
    void OnConfigUpdated(std::function<void()> callback);

    void OnAfterUpdate() override;

    // The set folder, else the active store's (empty for a memory store).
    static std::filesystem::path ResolveFolder();

    Phase phase = Phase::Idle;
    static constexpr double kDefaultInitDelay = 0.5;  // real seconds
    double initDelay = kDefaultInitDelay;
    bool hasConfig = false;
    std::map<std::string, std::string> config;
    std::vector<std::string> delivered;
    std::deque<std::string> queue;
    EventLog file;

    static inline std::filesystem::path dataFolderOverride{};
    static constexpr double kConfigPollInterval = 1.0;  // real seconds

private:
    void BecomeReady();
    void Deliver(std::string line);
    void LoadConfig();
    void RunConfigCallbacks(std::size_t count);

    double readyAt_ = 0;
    double nextPoll_ = 0;
    bool offlineLogged_ = false;
    bool queueFullLogged_ = false;
    std::vector<std::function<void()>> readyCallbacks_;
    std::vector<std::function<void()>> configCallbacks_;
    std::filesystem::path folder_;
    std::filesystem::path configPath_;
    RemoteConfigFile::Stamp configStamp_;
};

}  // namespace sky::detail
