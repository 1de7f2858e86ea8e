#pragma once

namespace sky {

class Button;
class Entity;
class Time_System;

// The daily reward popup of the main menu: ten day cards (five a row) with
// what each pays, the caption and the countdown, and a close button. The
// calendar sits inside the popup, so it wakes when the popup is first shown.
// Paths under the popup's root (<Panels>/DailyReward):
//   Card/Title  Card/Caption/Label  Card/Countdown/Label  Card/Close
//   Card/Days (the calendar)  Card/Days/Day1 … Day10 (day buttons), each with
//   Face/{Day,Coin,Amount}, Locked, Collected
// `clock` gets the popup, its labels and the close button.
Entity* BuildDailyRewardPopup(Entity& panels, Time_System& clock);

}  // namespace sky
