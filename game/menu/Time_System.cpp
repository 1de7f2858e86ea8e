/*
 * Runs the countdown between daily rewards and keeps it across restarts. A claim goes through
 * start_timer, which stores the start and end as local time text; Start reads them back and
 * resumes. Two routines then run side by side: timer waits for the end and raises the stored
 * "Days", while Displaytime writes the remaining time into the label as long as the popup is
 * visible. Calendar refreshes the reward calendar from "Days", and needs the popup to have been
 * shown before.
 */
#include "game/menu/Time_System.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/Daily_Reward_Controller.hpp"

namespace sky {
namespace {

constexpr double kDay = 86400, kHour = 3600, kMinute = 60;

double SecondsBetween(Time_System::TimePoint from, Time_System::TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

Time_System::Time_System() { instance = this; }

Time_System::~Time_System() {
    // Only the registered object clears the pointer, so an older one destroyed late leaves its
    // successor registered.
    if (instance == this) instance = nullptr;
}

std::string Time_System::FormatLocal(TimePoint t) {
    const std::time_t when = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<Time_System::TimePoint> Time_System::ParseLocal(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The text must be exactly the 19 characters FormatLocal writes. The seventh conversion
    // catches a leftover character: "2024-1-05 10:20:30x" is 19 long but yields 7, not 6.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
        return std::nullopt;
    // mktime would carry excess values over, turning month 13 into January of the next year, so
    // ranges are checked first.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 60 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // mktime folds the 31st of a 30-day month into the next; such a text was not ours.
    if (when == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(when);
}

std::string Time_System::CountdownText(double remaining, double secondsLeft) {
    // The form follows remaining, the time left when the display began; the figures below a day
    // follow secondsLeft. 93784 seconds give "1d 2h ".
    if (remaining >= kDay) {
        const long long whole = static_cast<long long>(remaining);
        return std::to_string(whole / 86400) + "d " + std::to_string(whole % 86400 / 3600) + "h ";
    }
    const long long left = secondsLeft > 0 ? static_cast<long long>(std::floor(secondsLeft)) : 0;
    const long long h = left / 3600, m = left % 3600 / 60, s = left % 60;
    // Parts are not padded: 3725 seconds read "1:2:5".
    if (remaining >= kMinute) return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
    return "0:0:" + std::to_string(left);
}

void Time_System::SetLabels(const std::string& caption, const std::string& time) {
    if (text_String) text_String->text = caption;
    if (text_Time) text_Time->text = time;
}

void Time_System::Calendar() {
    Daily_Reward_Controller* calendar = Daily_Reward_Controller::instance;
    if (!calendar) {
        Log::Error("Time_System: the reward popup holds no calendar");
        return;
    }
    calendar->Set_Day();
    calendar->Unlock_Reward(SettingsStore::Active().GetInt("Days"));
}

void Time_System::Start() {
    SettingsStore& store = SettingsStore::Active();
    if (!store.HasKey("RewardGiven")) store.SetString("RewardGiven", "no");
    if (store.GetString("RewardGiven") == "yes") {
        if (Effect_btn) Effect_btn->SetActive(true);
        SetLabels(Reward_unlock, "Claim");
    } else if (Effect_btn) {
        Effect_btn->SetActive(false);
    }
    if (!store.HasKey("Firsttime")) store.SetString("Firsttime", "yes");
    // The popup is shown before the calendar is called: the calendar lives
    // inside it and exists from that moment.
    if (store.GetString("Firsttime") == "yes") {
        if (Effect_btn) Effect_btn->SetActive(false);
        if (popup) popup->SetActive(true);
        store.SetInt("Days", 1);
        Calendar();
        SetLabels(Reward_unlock, "Claim");
    } else {
        if (popup) popup->SetActive(true);
        // Hidden again a moment later, after the Calendar call below has used it; on a first run
        // the popup stays open.
        StartCoroutine(ClosePopupSoon());
        Calendar();
    }
    // Wired before the countdown is restored, because that step can return early.
    if (open) open->onClick.AddListener([this] { Open_PopUp(); });
    if (close) close->onClick.AddListener([this] { Close_PopUp(); });

    if (!store.HasKey("Inprogress")) store.SetInt("Inprogress", 0);
    if (store.GetInt("Inprogress") == 1) {
        const std::optional<TimePoint> start = ParseLocal(store.GetString("starttime"));
        const std::optional<TimePoint> end = ParseLocal(store.GetString("endtime"));
        if (!start || !end) {
            // The popup and its buttons still work; the next claim starts a sound countdown.
            Log::Error("Time_System: the stored countdown cannot be read (starttime \"{}\", endtime \"{}\"); none runs",
                       store.GetString("starttime"), store.GetString("endtime"));
            return;
        }
        starttime = *start;
        endtime = *end;
        // Set before When_StartTime_Start, which would otherwise write "Claim" instead of starting
        // the display.
        in_progresss = true;
        timer_ = StartCoroutine(timer());
        When_StartTime_Start();
    }
}

Routine Time_System::ClosePopupSoon() {
    co_await Wait::Seconds(0.002);
    if (popup) popup->SetActive(false);
}

void Time_System::start_timer() {
    SettingsStore& store = SettingsStore::Active();
    if (Effect_btn) Effect_btn->SetActive(false);
    store.SetString("RewardGiven", "no");
    store.SetInt("Inprogress", 1);
    starttime = Device::Now();
    // With 1 hour, 30 minutes and 0 seconds the end lies 5400 seconds after the start.
    endtime = starttime + std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
    in_progresss = true;
    // Stored so that Start can resume after a restart; the text keeps whole seconds only.
    store.SetString("starttime", FormatLocal(starttime));
    store.SetString("endtime", FormatLocal(endtime));
    Log::Info("{}", store.GetString("starttime"));
    Log::Info("{}", store.GetString("endtime"));
    // The wait that was pending would end at its own instant and raise "Days"
    // a second time; the latest claim's countdown is the only one.
    if (timer_) StopCoroutine(timer_);
    timer_ = StartCoroutine(timer());
    When_StartTime_Start();
    if (text_String) text_String->text = Reward_lock;
}

Routine Time_System::timer() {
    // Measured from the clock to the end, so a resumed countdown waits only for the rest: 24 hours
    // resumed after 20 waits 4.
    co_await Wait::Seconds(SecondsBetween(Device::Now(), endtime));
    // Cleared first, so start_timer does not try to stop a routine that has finished.
    timer_ = {};
    SettingsStore& store = SettingsStore::Active();
    in_progresss = false;
    Log::Info("finised= ");
    store.SetInt("Inprogress", 0);
    SetLabels(Reward_unlock, "Claim");
    const int days = store.GetInt("Days");
    // With a total of 7, day 6 becomes 7 and "RewardGiven" turns to "yes"; at 7 both keep their
    // values.
    if (days < Total_No_Of_Reward) {
        store.SetInt("Days", days + 1);
        store.SetString("RewardGiven", "yes");
    }
    if (Effect_btn) Effect_btn->SetActive(true);
    // Runs after "Days" is raised, since it unlocks by the stored number.
    Calendar();
}

void Time_System::When_StartTime_Start() {
    if (in_progresss) {
        Log::Info("starttime= {}", FormatLocal(starttime));
        Log::Info("endtime= {}", FormatLocal(endtime));
        // One countdown text at a time: a second would write the same label.
        if (display_) StopCoroutine(display_);
        // Displaytime runs only under a visible popup; Open_PopUp comes back here to start it
        // afresh.
        if (popup && popup->activeInHierarchy()) display_ = StartCoroutine(Displaytime());
    } else {
        SetLabels(Reward_unlock, "Claim");
        Log::Info("starttime");
        Log::Info("endtime");
    }
}

Routine Time_System::Displaytime() {
    // Fixed for the whole display and picks the text form, while secondsLeft falls by each frame's
    // time. A countdown opened at 61 seconds thus keeps the h:m:s form to the end.
    const double remaining = SecondsBetween(Device::Now(), endtime);
    double secondsLeft = remaining;
    for (;;) {
        if (!popup || !popup->activeInHierarchy()) break;
        if (secondsLeft <= 0) {
            Log::Info("ends");
            if (text_Time) text_Time->text = "ClAIM";
            in_progresss = false;
            break;
        }
        const std::string text = CountdownText(remaining, secondsLeft);
        if (remaining >= kDay) {
            Log::Info("in days");
            const long long wholeMinutes = static_cast<long long>(remaining) % 3600 / 60;
            co_await Wait::Seconds(static_cast<double>(wholeMinutes) * 60);
        } else if (remaining >= kHour) {
            // the hours form
        } else if (remaining >= kMinute) {
            Log::Info("in minutes");
        } else {
            Log::Info("in seconds");
        }
        if (text_Time) text_Time->text = text;
        Log::Info("inupd");
        secondsLeft -= Time::deltaTime;
        co_await Wait::NextFrame();
    }
    display_ = {};
}

void Time_System::Open_PopUp() {
    if (popup) popup->SetActive(true);
    // The popup is active by now, which the display needs; a new start also measures the time left
    // again.
    When_StartTime_Start();
}

void Time_System::Close_PopUp() {
    if (popup) popup->SetActive(false);
}

std::string Time_System::DebugInfo() const {
    if (!in_progresss) return "idle";
    return "counting to " + FormatLocal(endtime);
}

}  // namespace sky
