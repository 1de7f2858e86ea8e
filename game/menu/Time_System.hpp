#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class Button;
class Entity;
class Text;

// The reward calendar's real-time clock and the owner of the reward popup.
// A claim starts a countdown of the interval from that moment; when it runs
// out the next day becomes claimable and the menu's reward button shows that
// a reward waits. The countdown's start and end are stored ("starttime",
// "endtime" as local date and time), so a countdown begun in one visit of the
// menu is resumed in the next.
class Time_System final : public Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static inline Time_System* instance = nullptr;  // the last one created
    static inline const ClassState classState{"Time_System", instance};

    TimePoint starttime{}, endtime{};
    bool in_progresss = false;  // a countdown runs in this visit

    // Editor-set.
    Text* text_Time = nullptr;    // the countdown, or "Claim" / "ClAIM"
    Text* text_String = nullptr;  // the caption: Reward_lock or Reward_unlock
    int hours = 24, minutes = 0, seconds = 0;  // the interval
    Entity* popup = nullptr;
    Button* open = nullptr;
    Button* close = nullptr;
    std::string Reward_lock = "Next reward in";
    std::string Reward_unlock = "Your reward is ready!";
    int Total_No_Of_Reward = 10;
    Entity* Effect_btn = nullptr;  // the reward-waiting effect on the menu's reward button

    // A new countdown from now. One that was still waiting is dropped, so one
    // finished interval unlocks one day.
    void start_timer();
    void Open_PopUp();
    void Close_PopUp();
    // The popup's labels, and the countdown's text while one runs.
    void When_StartTime_Start();

    // The stored form of an instant: local "YYYY-MM-DD HH:MM:SS"; fractions
    // of a second are dropped.
    static std::string FormatLocal(TimePoint t);
    // Reads what FormatLocal wrote; empty for anything else.
    static std::optional<TimePoint> ParseLocal(const std::string& text);
    // The countdown's text for what is left, in the form chosen by `remaining`
    // (the time left when the popup opened): "1d 2h ", "3:5:9", "0:0:42".
    static std::string CountdownText(double remaining, double secondsLeft);

    Time_System();
    ~Time_System() override;
    void Start() override;
    std::string TypeName() const override { return "Time_System"; }
    std::string DebugInfo() const override;

private:
    Routine timer();
    Routine Displaytime();
    Routine ClosePopupSoon();
    void SetLabels(const std::string& caption, const std::string& time);
    void Calendar();

    Coroutine timer_, display_;
};

}  // namespace sky
