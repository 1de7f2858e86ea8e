/*
 * Builds the daily reward popup: a card with a title, a caption, a countdown, a close button and a
 * grid of day cards. It makes the entities and hands them to two components: the clock receives
 * the two text lines, the close button and the popup's root, and the calendar receives the day
 * cards in order. What the cards show and when they open is left to those components.
 */
#include "scenes/menus/DailyRewardPopup.hpp"

#include <string>

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/Daily_Reward_Controller.hpp"
#include "game/menu/Reward_State.hpp"
#include "game/menu/Time_System.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/ShrinkText.hpp"

namespace sky {
namespace {

constexpr Vector2 kCard{1560, 860};
constexpr Vector2 kDay{250, 230};
constexpr Vector2 kGap{40, 40};

// Makes an empty label in a box of its own, centred `y` units from the card's middle. The text
// arrives later and its length is unknown here, so ShrinkText keeps it inside `size`.
Text* Line(Entity& card, const char* name, float y, Vector2 size, int fontSize, Color color, bool bold) {
    Entity* box = Kit::Group(card, name, Spot::Centre({0, y}, size));
    LabelDef d;
    d.spot = Spot::Fill();
    d.size = fontSize;
    d.color = color;
    d.bold = bold;
    Text* t = Kit::Label(*box, d);
    t->entity().AddComponent<ShrinkText>()->text = t;
    return t;
}

// One day's card: its face (always shown), a lock over it while the day is
// closed and a tick once it is claimed.
Reward_State* DayCard(Entity& days, int day, Vector2 at) {
    ButtonDef look;
    look.name = "Day" + std::to_string(day);
    look.spot = Spot::Centre(at, kDay);
    look.paint = {SpriteShape::RoundedRectangle, Palette::action, 26, true};
    Button* button = Kit::Button(days, look);
    Entity& e = button->entity();

    Entity* face = Kit::Group(e, "Face");
    Kit::Label(*face, {"Day", "DAY " + std::to_string(day), Spot::At({0.5f, 1}, {0, -36}, {220, 50}), TypeScale::tag,
                       TextAnchor::MiddleCenter, true, Palette::text});
    Kit::Box(*face, {"Coin", Spot::Centre({0, 4}, {76, 76}), {SpriteShape::Icon, Palette::coin, 0, false}})
        ->GetComponent<Image>()
        ->SetIcon("coin");
    // Days count from 1 and the table from 0, so day 1 reads entry 0; the table needs an entry for
    // every day up to kDays.
    const int coins = Daily_Reward_Controller::kCoins[day - 1];
    Text* amount = Kit::Label(*face, {"Amount", std::to_string(coins), Spot::At({0.5f, 0}, {0, 40}, {220, 56}),
                                      TypeScale::count, TextAnchor::MiddleCenter, true, Palette::gold});
    amount->entity().AddComponent<ShrinkText>()->text = amount;

    // Lock and tick are siblings of the face and cover the whole button, so either can be switched
    // on or off without touching the day and amount beneath.
    Entity* locked = Kit::Box(e, {"Locked", Spot::Fill(), {SpriteShape::RoundedRectangle, Palette::dim, 26, false}});
    Kit::Box(*locked, {"Icon", Spot::Centre({0, 4}, {84, 84}), {SpriteShape::Icon, Palette::locked, 0, false}})
        ->GetComponent<Image>()
        ->SetIcon("lock");
    Entity* collected = Kit::Box(e, {"Collected", Spot::Fill(), {SpriteShape::RoundedRectangle, Palette::dim, 26, false}});
    Kit::Box(*collected, {"Tick", Spot::Centre({0, 4}, {96, 96}), {SpriteShape::Icon, Palette::fuel, 0, false}})
        ->GetComponent<Image>()
        ->SetIcon("check");
    collected->SetActive(false);
    // Every day starts locked; the calendar opens what the store says.
    button->interactable = false;

    // The state component gets the three looks and the button, so the calendar can reach all of a
    // day's parts through this one pointer.
    auto* state = e.AddComponent<Reward_State>();
    state->InActive = locked;
    state->Active = face;
    state->Collected = collected;
    state->button = button;
    return state;
}

}  // namespace

Entity* BuildDailyRewardPopup(Entity& panels, Time_System& clock) {
    PopupDef d;
    d.name = "DailyReward";
    d.cardSize = kCard;
    d.card.color = Palette::card;
    d.card.color.a = 1;  // the menu under it would read through the day cards
    Kit::Popup popup = Kit::MakePopup(panels, d);
    Entity& card = *popup.card;

    TitleDef title;
    title.text = "DAILY REWARDS";
    title.y = 350;
    title.size = {1100, 100};
    Kit::Title(card, title);
    // The lines stack without overlapping: the title covers 400 to 300 above the card's middle,
    // this caption 300 to 240, and the countdown 240 to 170.
    clock.text_String = Line(card, "Caption", 270, {1100, 60}, TypeScale::message, Palette::softText, false);
    clock.text_Time = Line(card, "Countdown", 205, {700, 70}, TypeScale::clock, Palette::gold, true);

    ButtonDef close;
    close.name = "Close";
    close.spot = Spot::Corner({1, 1}, {-28, -28}, {100, 100});
    close.paint = {SpriteShape::Circle, Palette::no, 0, true};
    Button* closeButton = Kit::Button(card, close);
    Kit::Box(closeButton->entity(), {"Icon", Spot::Centre({}, {56, 56}), {SpriteShape::Icon, Palette::text, 0, false}})
        ->GetComponent<Image>()
        ->SetIcon("close");
    clock.close = closeButton;

    // Room for five columns and two rows with gaps between them: 5 x 250 + 4 x 40 = 1410 wide and
    // 2 x 230 + 40 = 500 tall. Centred at -110 its top is at 140, which leaves 30 units under the
    // countdown.
    Entity* days = Kit::Group(card, "Days", Spot::Centre({0, -110}, {kDay.x * 5 + kGap.x * 4, kDay.y * 2 + kGap.y}));
    auto* calendar = days->AddComponent<Daily_Reward_Controller>();
    for (int day = 1; day <= Daily_Reward_Controller::kDays; ++day) {
        // Column 2 is the middle one and the rows lie half a step above and below the centre. Day
        // 1 lands at (-580, 135); day 7 is column 1, row 1, at (-290, -135). An eleventh day would
        // start a third row, outside the group's box.
        const int column = (day - 1) % 5, row = (day - 1) / 5;
        const Vector2 at{(static_cast<float>(column) - 2) * (kDay.x + kGap.x), (0.5f - static_cast<float>(row)) * (kDay.y + kGap.y)};
        // The order matters: day n must sit at index n - 1, because the loop below finds the
        // buttons of the later days that way.
        calendar->RewardListButtons.push_back(DayCard(*days, day, at));
    }
    // The calendar binds days 1 to 7 itself; the last three are bound here.
    for (int day = 8; day <= Daily_Reward_Controller::kDays; ++day)
        calendar->RewardListButtons[static_cast<std::size_t>(day - 1)]->button->onClick.AddListener(
            [calendar, day] { calendar->Get_Reward(day); });

    // The clock gets the same root that is returned, so both it and the caller refer to the whole
    // popup and not just its card.
    clock.popup = popup.root;
    return popup.root;
}

}  // namespace sky
