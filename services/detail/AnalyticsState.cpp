/*
 * Gathers event lines in memory, and in a file when a folder is known, and follows a remote
 * configuration file. Initialize starts a wait that OnAfterUpdate ends through BecomeReady; lines
 * sent before then are queued and delivered at that point. Once ready, OnAfterUpdate polls the
 * configuration and tells the registered callbacks of a change. Without internet the phase stays
 * or falls back to Idle, and Initialize has to be called again.
 */
#include "services/detail/AnalyticsState.hpp"

#include <system_error>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "services/AnalyticsService.hpp"

namespace sky::detail {

AnalyticsState* AnalyticsState::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->System<AnalyticsState>() : nullptr;
}

void AnalyticsState::Initialize(std::function<void()> onReady) {
    if (phase == Phase::Ready) {
        // Once ready, the callback runs inside this call and not in a later frame.
        if (onReady) onReady();
        return;
    }
    if (phase == Phase::Initializing) {
        if (onReady) readyCallbacks_.push_back(std::move(onReady));
        return;
    }
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        // Asked again and again while offline; once per offline spell is enough.
        if (!offlineLogged_) Log::Info("analytics service: no internet, not initialised; events wait in memory");
        offlineLogged_ = true;
        // onReady is not kept, so the caller has to pass it again next time.
        return;
    }
    offlineLogged_ = false;
    phase = Phase::Initializing;
    readyAt_ = Time::realtimeSinceStartup() + initDelay;
    if (onReady) readyCallbacks_.push_back(std::move(onReady));
}

void AnalyticsState::Send(std::string line) {
    if (phase == Phase::Ready) {
        Deliver(std::move(line));
        return;
    }
    // At the limit one line leaves for the one that enters, so the queue holds the newest
    // kQueueLimit lines. The warning is logged once and not repeated.
    if (queue.size() >= AnalyticsService::kQueueLimit) {
        if (!queueFullLogged_)
            Log::Warning("analytics service: {} events wait for initialising; dropping the oldest",
                         AnalyticsService::kQueueLimit);
        queueFullLogged_ = true;
        queue.pop_front();
    }
    queue.push_back(std::move(line));
}

void AnalyticsState::OnConfigUpdated(std::function<void()> callback) {
    if (!callback) return;
    // Kept as well as run: a late caller hears of the present values now and of later changes too.
    configCallbacks_.push_back(callback);
    if (hasConfig) callback();
}

void AnalyticsState::OnAfterUpdate() {
    const double now = Time::realtimeSinceStartup();
    if (phase == Phase::Initializing && now >= readyAt_) {
        if (Device::internetReachability() == NetworkReachability::NotReachable) {
            phase = Phase::Idle;
            // The waiting callbacks are dropped, but the queued lines stay for the next attempt.
            readyCallbacks_.clear();
            Log::Info("analytics service: the internet went away while initialising; not initialised");
            return;
        }
        BecomeReady();
        return;
    }
    if (phase == Phase::Ready && !configPath_.empty() && now >= nextPoll_) {
        nextPoll_ = now + kConfigPollInterval;
        // LoadConfig takes over the new stamp even from a broken file, so a bad edit is reported
        // once and not at each poll.
        if (RemoteConfigFile::StampOf(configPath_) != configStamp_) {
            LoadConfig();
            RunConfigCallbacks(configCallbacks_.size());
        }
    }
}

std::filesystem::path AnalyticsState::ResolveFolder() {
    if (!dataFolderOverride.empty()) return dataFolderOverride;
    if (SettingsStore* store = SettingsStore::TryActive())
        if (store->persistent() && !store->path().empty()) return store->path().parent_path();
    return {};
}

void AnalyticsState::BecomeReady() {
    // Set before any callback runs, so what a ready callback sends goes straight to Deliver,
    // behind the lines that were queued.
    phase = Phase::Ready;
    folder_ = ResolveFolder();
    if (folder_.empty()) {
        Log::Info("analytics service: ready; no data folder (the store lives in memory), events are kept in memory");
    } else {
        std::filesystem::path events = folder_ / AnalyticsService::kEventsFileName;
        std::string error;
        std::error_code ec;
        // The error code is left unread, since Open fails and reports if the folder is not there.
        std::filesystem::create_directories(folder_, ec);
        if (file.Open(events, error))
            Log::Info("analytics service: ready; events go to {}", events.string());
        else
            Log::Error("analytics service: cannot open {} for appending: {}; events are kept in memory",
                       events.string(), error);
        configPath_ = folder_ / AnalyticsService::kConfigFileName;
    }
    LoadConfig();

    std::deque<std::string> waiting;
    waiting.swap(queue);
    for (auto& line : waiting) Deliver(std::move(line));

    // Config callbacks that a ready callback registers run at once on their own.
    const std::size_t registered = configCallbacks_.size();
    auto ready = std::move(readyCallbacks_);
    readyCallbacks_.clear();
    for (auto& fn : ready) fn();
    // hasConfig was already true when the ready callbacks ran. With two callbacks registered
    // before and a third added by a ready callback, the third ran inside OnConfigUpdated and this
    // pass runs just the two.
    RunConfigCallbacks(registered);
}

void AnalyticsState::Deliver(std::string line) {
    if (file.isOpen()) {
        std::string error;
        if (!file.Append(line, error)) {
            Log::Error("analytics service: cannot append to {}: {}; further events are kept in memory",
                       file.path().string(), error);
            // Comes after the log line because Close clears the path. From here on lines go to
            // memory alone.
            file.Close();
        }
    }
    delivered.push_back(std::move(line));
}

void AnalyticsState::LoadConfig() {
    hasConfig = true;
    // Cleared first so that a key removed from the file does not linger.
    config.clear();
    if (configPath_.empty()) return;
    nextPoll_ = Time::realtimeSinceStartup() + kConfigPollInterval;
    // Taken before the read: if the file changes in between, the stamps differ at the next poll
    // and it is read again.
    configStamp_ = RemoteConfigFile::StampOf(configPath_);
    std::string fault;
    switch (RemoteConfigFile::Read(configPath_, config, fault)) {
        case RemoteConfigFile::Result::Loaded:
            Log::Info("analytics service: remote configuration from {} ({} values)", configPath_.string(),
                      config.size());
            break;
        case RemoteConfigFile::Result::Missing:
            break;
        case RemoteConfigFile::Result::Broken:
            Log::Error("analytics service: remote configuration {}; using no remote values", fault);
            break;
    }
}

void AnalyticsState::RunConfigCallbacks(std::size_t count) {
    // A callback may register another; that one already ran inside OnConfigUpdated.
    for (std::size_t i = 0; i < count && i < configCallbacks_.size(); ++i) {
        // Copied because the callback may register another, and a growing vector would move the
        // function while it runs.
        auto fn = configCallbacks_[i];
        fn();
    }
}

}  // namespace sky::detail
