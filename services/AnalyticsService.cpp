/*
 * Builds analytics events as JSON and hands them to the running engine's AnalyticsState, which
 * holds the queue, the delivered lines, the configuration and the file. An event starts in Header,
 * gains its own fields and leaves through the local Send as one line of text. Calls that act on
 * the service go through State(), which warns when no engine is running. Queries use
 * AnalyticsState::Current() directly and quietly return a default instead.
 */
#include "services/AnalyticsService.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "services/detail/AnalyticsState.hpp"

namespace sky {
namespace {

using detail::AnalyticsState;
using Json = nlohmann::ordered_json;

AnalyticsState* State() {
    AnalyticsState* s = AnalyticsState::Current();
    if (!s) {
        // The flag is static, so the warning appears once per process however many calls are
        // ignored, and is not repeated for a later engine.
        static bool warned = false;
        if (!warned) Log::Warning("analytics service: no engine is running; the call is ignored");
        warned = true;
    }
    return s;
}

// UTC wall time with milliseconds, from the device clock (which tests may fix).
std::string WallTime() {
    auto now = Device::Now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Whole seconds go to the calendar conversion and the remainder is printed separately, because
    // std::tm has no field for milliseconds.
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. A clock at 1500 ms
    // after the epoch gives 1970-01-01T00:00:01.500Z.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
}

Json Header(const char* kind) {
    // The ordered JSON type keeps insertion order, so kind, at and t lead the line and the
    // caller's fields follow in the order they are added.
    Json j;
    j["kind"] = kind;
    j["at"] = WallTime();
    // Rounds to whole milliseconds while staying in seconds: 12.34567 becomes 12345.67, then
    // 12346, then 12.346.
    j["t"] = std::round(Time::realtimeSinceStartup() * 1000.0) / 1000.0;
    return j;
}

void Send(const Json& j) {
    // Indent -1 keeps the object on a single line, which the one-object-per-line file depends on.
    // The replace handler substitutes invalid UTF-8 in names or values; the default handler would
    // throw.
    if (AnalyticsState* s = State()) s->Send(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

const char* StatusText(AnalyticsService::ProgressStatus s) {
    switch (s) {
        case AnalyticsService::ProgressStatus::Started: return "started";
        case AnalyticsService::ProgressStatus::Completed: return "completed";
        case AnalyticsService::ProgressStatus::Failed: return "failed";
    }
    // Reached only by a value cast from outside the enumeration; it gives the function a result on
    // that path too.
    return "started";
}

const char* AdKindText(AnalyticsService::AdKind k) {
    return k == AnalyticsService::AdKind::Reward ? "reward" : "interstitial";
}

// Both SendProgression overloads build on this, so their common fields stay identical and the
// longer one only appends its value.
Json ProgressionJson(AnalyticsService::ProgressStatus status, std::string_view environment, std::string_view stage) {
    Json j = Header("progression");
    j["status"] = StatusText(status);
    j["environment"] = std::string(environment);
    j["stage"] = std::string(stage);
    return j;
}

}  // namespace

void AnalyticsService::Initialize(std::function<void()> onReady) {
    // With no engine running, onReady is dropped and never called.
    if (AnalyticsState* s = State()) s->Initialize(std::move(onReady));
}

bool AnalyticsService::IsInitialized() {
    AnalyticsState* s = AnalyticsState::Current();
    return s && s->phase == AnalyticsState::Phase::Ready;
}

bool AnalyticsService::IsInitializing() {
    AnalyticsState* s = AnalyticsState::Current();
    return s && s->phase == AnalyticsState::Phase::Initializing;
}

void AnalyticsService::SendCustom(std::string_view name) { SendCustom(name, {}); }

void AnalyticsService::SendCustom(std::string_view name, const Params& params) {
    if (name.empty()) {
        std::string keys;
        // The separator is left out while keys is still empty, so a=1 and b=2 join as "a=1, b=2".
        // The tripled braces in the message below print one literal pair around that list.
        for (auto& [k, v] : params) keys += fmt::format("{}{}={}", keys.empty() ? "" : ", ", k, v);
        Log::Warning("analytics service: a custom event needs a name; dropped the one with parameters {{{}}}", keys);
        return;
    }
    Json j = Header("custom");
    j["name"] = std::string(name);
    // Events without parameters carry no "params" field at all. Otherwise the keys come out
    // sorted, because Params is a std::map, and every value is written as a JSON string.
    if (!params.empty()) {
        Json p = Json::object();
        for (auto& [k, v] : params) p[k] = v;
        j["params"] = std::move(p);
    }
    Send(j);
}

void AnalyticsService::SendProgression(ProgressStatus status, std::string_view environment, std::string_view stage) {
    Send(ProgressionJson(status, environment, stage));
}

void AnalyticsService::SendProgression(ProgressStatus status, std::string_view environment, std::string_view stage,
                                       std::string_view value) {
    Json j = ProgressionJson(status, environment, stage);
    j["value"] = std::string(value);
    Send(j);
}

void AnalyticsService::SendAd(AdKind kind, std::string_view location, std::string_view adId,
                              std::string_view provider) {
    Json j = Header("ad");
    j["adType"] = AdKindText(kind);
    j["location"] = std::string(location);
    j["adId"] = std::string(adId);
    j["provider"] = std::string(provider);
    Send(j);
}

void AnalyticsService::SendPurchase(std::string_view store, std::string_view currency, double amount,
                                    std::string_view itemId, std::string_view category) {
    Json j = Header("purchase");
    j["store"] = std::string(store);
    j["currency"] = std::string(currency);
    // The amount stays a JSON number, unlike the text fields around it; a NaN or infinite amount
    // would be serialised as null.
    j["amount"] = amount;
    j["itemId"] = std::string(itemId);
    j["category"] = std::string(category);
    Send(j);
}

void AnalyticsService::OnConfigUpdated(std::function<void()> callback) {
    if (AnalyticsState* s = State()) s->OnConfigUpdated(std::move(callback));
}

std::string AnalyticsService::ConfigValue(std::string_view key, std::string_view defaultValue) {
    AnalyticsState* s = AnalyticsState::Current();
    if (!s) return std::string(defaultValue);
    auto it = s->config.find(std::string(key));
    // The default stands in only for a missing key. A key that is present with an empty value
    // returns that empty value.
    return it == s->config.end() ? std::string(defaultValue) : it->second;
}

bool AnalyticsService::HasConfig() {
    AnalyticsState* s = AnalyticsState::Current();
    return s && s->hasConfig;
}

void AnalyticsService::SetDataFolder(std::filesystem::path folder) {
    // This writes a class-wide setting and not the engine's state, so it can be called before any
    // engine is running.
    AnalyticsState::dataFolderOverride = std::move(folder);
}

std::filesystem::path AnalyticsService::DataFolder() { return AnalyticsState::ResolveFolder(); }

void AnalyticsService::SetInitDelay(double seconds) {
    // Zero and negative delays become 0, and so does NaN, since its comparison with 0 is false.
    if (AnalyticsState* s = State()) s->initDelay = seconds > 0 ? seconds : 0;
}

double AnalyticsService::initDelay() {
    AnalyticsState* s = AnalyticsState::Current();
    return s ? s->initDelay : AnalyticsState::kDefaultInitDelay;
}

const std::vector<std::string>& AnalyticsService::DeliveredLines() {
    // The function returns a reference, so the case without an engine needs an empty list that
    // outlives the call. With an engine, the reference is to the live list and must not be kept
    // beyond that engine's state.
    static const std::vector<std::string> none;
    AnalyticsState* s = AnalyticsState::Current();
    return s ? s->delivered : none;
}

std::size_t AnalyticsService::QueuedCount() {
    AnalyticsState* s = AnalyticsState::Current();
    return s ? s->queue.size() : 0;
}

std::filesystem::path AnalyticsService::EventsFile() {
    AnalyticsState* s = AnalyticsState::Current();
    return s && s->file.isOpen() ? s->file.path() : std::filesystem::path{};
}

}  // namespace sky
