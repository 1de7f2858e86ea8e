/*
 * Runs a reward calendar whose state lives in the settings store as an unlock and a collected flag
 * per day. Start fills in missing flags, binds the claims and draws the unlocked days. A tap goes
 * through Get_Reward, which checks the unlock flag, pays the coins, marks the day collected and
 * starts the reward clock for the next one. Set_Day sets an unlock flag, and Unlock_Reward brings
 * a button's look in line with the flags.
 */
#include "game/menu/Daily_Reward_Controller.hpp"

#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/ManageCoins.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/menu/Reward_State.hpp"
#include "game/menu/Time_System.hpp"

namespace sky {
namespace {

bool ValidDay(int day) { return day >= 1 && day <= Daily_Reward_Controller::kDays; }

}  // namespace

Daily_Reward_Controller::Daily_Reward_Controller() { instance = this; }

Daily_Reward_Controller::~Daily_Reward_Controller() {
    // A later calendar may already have taken over the pointer, so only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

// These strings are the stored keys, such as "Day3_unlock"; changing their form would make saved
// progress read as missing.
std::string Daily_Reward_Controller::UnlockKey(int day) { return "Day" + std::to_string(day) + "_unlock"; }
std::string Daily_Reward_Controller::CollectedKey(int day) { return "Day" + std::to_string(day) + "_collected"; }

Reward_State* Daily_Reward_Controller::Day(int day) const {
    // The list may be shorter than the calendar: with seven buttons, day 8 logs an error and gives
    // null, which the callers check for.
    if (!ValidDay(day) || static_cast<std::size_t>(day) > RewardListButtons.size()) {
        Log::Error("Daily_Reward_Controller: no button for day {} (the calendar holds {})", day, RewardListButtons.size());
        return nullptr;
    }
    return RewardListButtons[static_cast<std::size_t>(day - 1)];
}

void Daily_Reward_Controller::Start() {
    Set_Playerprefs_Locks();
    Set_Playerprefs_Collected();
    Assign_To_Buttons();
    Check_Already_unlock();
    // No claim pass here: a day that is claimable waits for the player's tap,
    // and the countdown the reward clock resumed keeps running across visits.
}

// Writes only keys that are absent, so days already unlocked survive each new visit to the screen.
void Daily_Reward_Controller::Set_Playerprefs_Locks() {
    SettingsStore& store = SettingsStore::Active();
    for (int day = 1; day <= kDays; ++day)
        if (!store.HasKey(UnlockKey(day))) store.SetInt(UnlockKey(day), 0);
}

void Daily_Reward_Controller::Set_Playerprefs_Collected() {
    SettingsStore& store = SettingsStore::Active();
    for (int day = 1; day <= kDays; ++day)
        if (!store.HasKey(CollectedKey(day))) store.SetInt(CollectedKey(day), 0);
}

void Daily_Reward_Controller::Assign_To_Buttons() {
    for (int day = 1; day <= 7; ++day) {
        Reward_State* state = Day(day);
        // The state's own button field wins; the component on the same entity is the fallback.
        Button* button = state ? (state->button ? state->button : state->GetComponent<Button>()) : nullptr;
        if (!button) continue;
        // The day is captured by value, so each listener keeps its own number after the loop ends.
        button->onClick.AddListener([this, day] { Get_Reward(day); });
    }
}

void Daily_Reward_Controller::Get_Reward(int day) {
    if (!ValidDay(day)) return;
    SettingsStore& store = SettingsStore::Active();
    // A locked day stops here, before anything is paid or written.
    if (store.GetInt(UnlockKey(day)) != 1) return;
    if (day == 1) store.SetString("Firsttime", "no");
    // Coins are paid only while the collected flag is 0, so claiming a day again adds none.
    if (store.GetInt(CollectedKey(day)) == 0) {
        // Days count from 1 and the table from 0: day 3 reads kCoins[2], 3000 coins.
        const int coins = kCoins[day - 1];
        if (ManageCoins::instance) {
            ManageCoins::instance->Addcoins(coins);
        } else {
            // A calendar without a wallet on screen still pays: the balance lives in the store.
            Log::Warning("Daily_Reward_Controller: no coin wallet in the scene; day {} pays {} coins to the store", day, coins);
            _PlayerPrefs::SetCoins(_PlayerPrefs::GetCoins() + coins);
        }
    }
    store.SetInt(CollectedKey(day), 1);
    if (Reward_State* state = Day(day)) state->Collected_state();
    // The last day has no successor to wait for, so it starts no countdown.
    if (day < kDays) {
        if (Time_System::instance) Time_System::instance->start_timer();
        else Log::Warning("Daily_Reward_Controller: no reward clock; day {} starts no countdown", day);
    }
    // A claimed reward is one of the moments a player would hate to lose.
    store.Backup("daily reward claimed");
}

void Daily_Reward_Controller::Get_Reward_1() { Get_Reward(1); }
void Daily_Reward_Controller::Get_Reward_2() { Get_Reward(2); }
void Daily_Reward_Controller::Get_Reward_3() { Get_Reward(3); }
void Daily_Reward_Controller::Get_Reward_4() { Get_Reward(4); }
void Daily_Reward_Controller::Get_Reward_5() { Get_Reward(5); }
void Daily_Reward_Controller::Get_Reward_6() { Get_Reward(6); }
void Daily_Reward_Controller::Get_Reward_7() { Get_Reward(7); }
void Daily_Reward_Controller::Get_Reward_8() { Get_Reward(8); }
void Daily_Reward_Controller::Get_Reward_9() { Get_Reward(9); }
void Daily_Reward_Controller::Get_Reward_10() { Get_Reward(10); }

// Changes the stored flag only; the button keeps its look until Unlock_Reward or
// Check_Already_unlock runs.
void Daily_Reward_Controller::Set_Day() {
    SettingsStore& store = SettingsStore::Active();
    const int days = store.GetInt("Days");
    if (ValidDay(days)) store.SetInt(UnlockKey(days), 1);
}

// Expects an unlocked day: it reads just the collected flag, so a locked day would be shown as
// claimable.
void Daily_Reward_Controller::ShowFromFlags(int day) {
    Reward_State* state = Day(day);
    if (!state) return;
    if (SettingsStore::Active().GetInt(CollectedKey(day)) == 1) state->Collected_state();
    else state->Active_state();
}

void Daily_Reward_Controller::Unlock_Reward(int day) {
    if (!ValidDay(day)) return;
    if (SettingsStore::Active().GetInt(UnlockKey(day)) == 1) {
        ShowFromFlags(day);
    } else if (Reward_State* state = Day(day)) {
        state->InActive_state();
    }
}

void Daily_Reward_Controller::Check_Already_unlock() {
    for (int day = 1; day <= kDays; ++day)
        if (SettingsStore::Active().GetInt(UnlockKey(day)) == 1) ShowFromFlags(day);
}

}  // namespace sky
