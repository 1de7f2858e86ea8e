#pragma once
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class Reward_State;

// The ten-day reward calendar inside the reward popup: each day's stored
// flags ("DayN_unlock", "DayN_collected"), its look and its claim. A day is
// unlocked only by the reward clock (Time_System) and claimed only by the
// player's tap; nothing ever resets a flag, so the calendar runs once.
class Daily_Reward_Controller final : public Component {
public:
    static inline Daily_Reward_Controller* instance = nullptr;  // the last one created
    static inline const ClassState classState{"Daily_Reward_Controller", instance};

    static constexpr int kDays = 10;
    // What each day pays, day 1 first.
    static constexpr int kCoins[kDays] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 800, 900, 1000};

    // Day 1 first; the scene fills it with the ten day buttons.
    std::vector<Reward_State*> RewardListButtons;

    static std::string UnlockKey(int day);
    static std::string CollectedKey(int day);

    // The claims, one per day button.
    void Get_Reward_1();
    void Get_Reward_2();
    void Get_Reward_3();
    void Get_Reward_4();
    void Get_Reward_5();
    void Get_Reward_6();
    void Get_Reward_7();
    void Get_Reward_8();
    void Get_Reward_9();
    void Get_Reward_10();
    // The same by number (1..10), for whoever binds the buttons.
    void Get_Reward(int day);

    // Unlocks the day "Days" names (1..10; anything else unlocks nothing).
    void Set_Day();
    // The look of one day from its flags.
    void Unlock_Reward(int day);
    // The look of every unlocked day; locked days keep theirs.
    void Check_Already_unlock();
    void Set_Playerprefs_Locks();
    void Set_Playerprefs_Collected();
    // Binds the claims of days 1 to 7; the scene binds days 8 to 10.
    void Assign_To_Buttons();

    Daily_Reward_Controller();
    ~Daily_Reward_Controller() override;
    void Start() override;
    std::string TypeName() const override { return "Daily_Reward_Controller"; }

private:
    Reward_State* Day(int day) const;
    void ShowFromFlags(int day);
};

}  // namespace sky
