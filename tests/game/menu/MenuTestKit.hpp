#pragma once
#include <chrono>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/ManageCoins.hpp"
#include "game/menu/Daily_Reward_Controller.hpp"
#include "game/menu/Reward_State.hpp"
#include "game/menu/Time_System.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {

// The reward corner of a main menu, as the scene wires it: the clock on an
// entity of its own, the calendar inside the (hidden) popup, ten day buttons
// with their markers, the wallet with its label and the reward button's effect.
struct RewardMenu {
    Time_System* clock = nullptr;
    Daily_Reward_Controller* calendar = nullptr;
    ManageCoins* wallet = nullptr;
    Entity* popup = nullptr;
    Entity* effect = nullptr;
    Text* time = nullptr;
    Text* caption = nullptr;
    Button* open = nullptr;
    Button* close = nullptr;

    Reward_State* Day(int day) const { return calendar->RewardListButtons[static_cast<std::size_t>(day - 1)]; }
    bool Claimable(int day) const { return Day(day)->DebugInfo() == "claimable" && Day(day)->button->interactable; }
    bool Locked(int day) const { return Day(day)->DebugInfo() == "locked" && !Day(day)->button->interactable; }
    bool Collected(int day) const { return Day(day)->DebugInfo() == "collected" && !Day(day)->button->interactable; }
    void Tap(int day) const { Day(day)->button->onClick.Invoke(); }
};

inline Text* MakeLabel(TestWorld& world, const char* name, Entity* parent) {
    Entity* e = world.Create(name, parent);
    e->AddComponent<RectTransform>();
    return e->AddComponent<Text>();
}

// `interval` in seconds; the scene is built and started (one frame run).
inline RewardMenu BuildRewardMenu(TestWorld& world, int interval = 86400) {
    RewardMenu m;
    world.store();
    world.engine().BeginBatch();
    Entity* root = world.Create("MainMenu");
    m.wallet = root->AddComponent<ManageCoins>();
    m.wallet->coinsText = MakeLabel(world, "Coins", root);
    Entity* rewards = world.Create("Rewards", root);
    m.clock = rewards->AddComponent<Time_System>();
    m.clock->hours = interval / 3600;
    m.clock->minutes = interval % 3600 / 60;
    m.clock->seconds = interval % 60;
    m.open = world.Create("Reward", root)->AddComponent<Button>();
    m.effect = world.Create("Effect", &m.open->entity());
    m.clock->open = m.open;
    m.clock->Effect_btn = m.effect;

    m.popup = world.Create("DailyReward", root);
    m.clock->popup = m.popup;
    m.clock->close = world.Create("Close", m.popup)->AddComponent<Button>();
    m.close = m.clock->close;
    m.time = MakeLabel(world, "Countdown", m.popup);
    m.caption = MakeLabel(world, "Caption", m.popup);
    m.clock->text_Time = m.time;
    m.clock->text_String = m.caption;
    Entity* days = world.Create("Days", m.popup);
    m.calendar = days->AddComponent<Daily_Reward_Controller>();
    for (int day = 1; day <= 10; ++day) {
        Entity* e = world.Create("Day" + std::to_string(day), days);
        auto* state = e->AddComponent<Reward_State>();
        state->button = e->AddComponent<Button>();
        state->InActive = world.Create("Locked", e);
        state->Active = world.Create("Face", e);
        state->Collected = world.Create("Collected", e);
        state->Collected->SetActive(false);
        state->button->interactable = false;  // the scene shows every day locked
        m.calendar->RewardListButtons.push_back(state);
    }
    for (int day = 8; day <= 10; ++day)
        m.Day(day)->button->onClick.AddListener([c = m.calendar, day] { c->Get_Reward(day); });
    m.popup->SetActive(false);
    world.engine().EndBatch();
    world.Frame();
    return m;
}

// A fixed local clock that runs on with the test's simulated one.
inline Device::TimePoint StartClock() {
    const auto start = std::chrono::system_clock::from_time_t(1767268800);  // a January noon
    Device::SetNow(start, true);
    return start;
}

// Stores a countdown that began `ago` seconds before now and lasts `length`.
inline void StoreCountdown(SettingsStore& store, double ago, double length) {
    const auto now = Device::Now();
    const auto start = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(ago));
    const auto end = start + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(length));
    store.SetInt("Inprogress", 1);
    store.SetString("starttime", Time_System::FormatLocal(start));
    store.SetString("endtime", Time_System::FormatLocal(end));
}

// A returning player at `day`: with `dayUnlocked` the day waits to be
// claimed; without, the day before was claimed and the player waits on `day`.
inline void StoreCalendarAt(SettingsStore& store, int day, bool dayUnlocked) {
    store.SetString("Firsttime", "no");
    store.SetString("RewardGiven", dayUnlocked ? "yes" : "no");
    store.SetInt("Days", dayUnlocked ? day : day - 1);
    for (int d = 1; d <= 10; ++d) {
        store.SetInt(Daily_Reward_Controller::UnlockKey(d), d < day || (d == day && dayUnlocked) ? 1 : 0);
        store.SetInt(Daily_Reward_Controller::CollectedKey(d), d < day ? 1 : 0);
    }
}

}  // namespace sky::test
