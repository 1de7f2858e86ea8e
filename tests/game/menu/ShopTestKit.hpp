#pragma once
// What the selection screens' tests share: a started analytics reporter whose
// custom events can be read back, click sounds that report whether they
// played, and a hidden panel.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "services/AnalyticsService.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {

inline bool Shown(const Entity* e) { return e && e->activeInHierarchy(); }

inline Entity* Hidden(TestWorld& w, const std::string& name, Entity* parent) {
    Entity* e = w.Create(name, parent);
    e->SetActive(false);
    return e;
}

inline AudioSource* Sound(TestWorld& w, const std::string& name, Entity* parent) {
    auto* s = w.Create(name, parent)->AddComponent<AudioSource>();
    s->clip = AudioClip::Create(name, std::vector<float>(8000, 0.1f), 8000);
    return s;
}

// Starts the reporter and lets its service come up, so events are delivered.
inline void StartAnalytics(TestWorld& w) {
    w.store();
    w.Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    w.Frame();
    w.RealSeconds(AnalyticsService::initDelay() + 0.05);
}

// The names of the custom events delivered so far.
inline std::vector<std::string> CustomEvents() {
    std::vector<std::string> names;
    for (const std::string& line : AnalyticsService::DeliveredLines()) {
        auto j = nlohmann::json::parse(line);
        if (j.value("kind", "") == "custom") names.push_back(j.value("name", ""));
    }
    return names;
}

}  // namespace sky::test
