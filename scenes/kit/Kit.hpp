#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "scenes/kit/Palette.hpp"
#include "scenes/kit/SliderLabel.hpp"
#include "scenes/kit/TypeScale.hpp"

namespace sky {

class Button;
class Canvas;
class CountUp;
class Entity;
class RectTransform;
class Text;
class Toggle;

// Where a widget sits in its parent: stretched over it less an inset, or
// placed from an anchor (0..1 each way) with its centre, or the corner a
// pivot names, `at` canvas units from it.
struct Spot {
    bool stretch = false;
    Vector2 inset{};  // with stretch: how much smaller than the parent, both edges together
    Vector2 anchor{0.5f, 0.5f};
    std::optional<Vector2> pivot;  // the rectangle's centre when unset
    Vector2 at{};
    Vector2 size{100, 100};

    static Spot Fill(Vector2 inset = {});
    static Spot At(Vector2 anchor, Vector2 at, Vector2 size);
    // From the parent's middle.
    static Spot Centre(Vector2 at, Vector2 size);
    // The rectangle's own corner `corner` sits `at` from the same corner of the parent.
    static Spot Corner(Vector2 corner, Vector2 at, Vector2 size);
};

// A flat shape painted on an entity.
struct PaintDef {
    SpriteShape shape = SpriteShape::RoundedRectangle;
    Color color = Palette::hudBox;
    float cornerRadius = 24;
    bool takesTaps = false;  // raycastTarget: a tap on it stops here
};

struct BoxDef {
    std::string name = "Box";
    Spot spot;
    PaintDef paint;
};

struct LabelDef {
    std::string name = "Label";
    std::string text;
    Spot spot = Spot::Fill({40, 20});  // a margin inside the box
    int size = TypeScale::button;
    TextAnchor align = TextAnchor::MiddleCenter;
    bool bold = true;
    Color color = Palette::text;
};

struct ButtonDef {
    std::string name = "Button";
    std::string caption;
    Spot spot = Spot::Centre({}, {260, 110});
    PaintDef paint{SpriteShape::RoundedRectangle, Palette::action, 30, true};
    LabelDef label;  // its text is the caption
    bool locked = false;  // shows the padlock and takes no presses
};

// Buttons in a grid centred on a point of the parent (a row when `columns`
// is 0 or covers them all, a list when it is 1), each from `look` with its
// own name and caption, under one entity stretched over the parent.
struct ButtonsDef {
    struct Item {
        std::string name, caption;
    };
    std::string name = "Buttons";
    std::vector<Item> items;
    ButtonDef look;  // its spot's size is the size of each button
    int columns = 0;
    Vector2 centre{};
    Vector2 gap{40, 40};
};

// A panel over the screen: a dim backdrop that takes every tap, so nothing
// under it reacts, holding a centred card.
struct PopupDef {
    std::string name;           // empty: the parent itself becomes the popup
    std::string backdropName;   // empty: the popup's own rectangle is the backdrop
    std::string cardName = "Card";
    Color dim = Palette::dim;
    Vector2 cardSize{1100, 520};
    PaintDef card{SpriteShape::RoundedRectangle, Palette::card, 24, false};
    bool hidden = true;
};

struct TitleDef {
    std::string name = "Title";
    std::string text;
    float y = 0;                  // from the card's middle
    Vector2 size{1000, 110};
    Color color = Palette::gold;
    int fontSize = TypeScale::title;
    // Boxes under the title that move down when it wraps onto more lines.
    std::vector<RectTransform*> below;
};

struct SliderDef {
    std::string name = "Slider";
    Spot spot = Spot::Centre({}, {600, 80});
    Slider::Direction direction = Slider::Direction::LeftToRight;
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    PaintDef track{SpriteShape::RoundedRectangle, Palette::controlGlass, 30, true};
    Color fill = Palette::throttleFill;
    Vector2 fillInset{30, 30};
    Color handle = Palette::knob;
    Vector2 handleSize{60, 130};       // along the travel, across it
    Vector2 handleTravelInset{60, 0};  // the handle's slide area is this much shorter than the track
    // A word on the track (empty: none).
    std::string caption;
    LabelDef captionLook{"Label", "", Spot::Fill(), TypeScale::tag, TextAnchor::UpperCenter, true, Palette::text};
    // A label that shows the value ("MUSIC 80%"), beside the track.
    bool showValue = false;
    LabelDef valueLook{"Value", "", Spot::At({1, 0.5f}, {100, 0}, {160, 80}), TypeScale::count,
                       TextAnchor::MiddleLeft, true, Palette::text};
    SliderLabel::Format valueFormat;
};

struct ToggleDef {
    std::string name = "Toggle";
    std::string caption;
    Spot spot = Spot::Centre({}, {600, 100});
    bool on = false;
    Vector2 switchSize{150, 80};
    Color offColor = Palette::toggleOff;
    Color onColor = Palette::toggleOn;
    LabelDef captionLook{"Label", "", Spot::Fill(), TypeScale::button, TextAnchor::MiddleLeft, true, Palette::text};
};

struct CounterDef {
    std::string name = "Counter";
    Spot spot = Spot::Centre({}, {300, 90});
    LabelDef look{"Label", "", Spot::Fill(), TypeScale::figure, TextAnchor::MiddleRight, true, Palette::gold};
    int value = 0;
    float seconds = 0.8f;  // from one figure to the next
    std::string prefix, suffix;
};

// The game's interface kit: every screen builds its widgets from here, with
// one palette and one type scale. Each widget takes its parent and a def that
// starts from the defaults; set what differs.
class Kit {
public:
    struct Popup {
        Entity* root = nullptr;
        Entity* backdrop = nullptr;
        Entity* card = nullptr;
    };
    struct ButtonGroup {
        Entity* root = nullptr;
        std::vector<sky::Button*> buttons;
    };
    struct SliderParts {
        sky::Slider* slider = nullptr;
        RectTransform* fill = nullptr;
        RectTransform* handle = nullptr;
        Text* caption = nullptr;
        Text* value = nullptr;
    };

    static RectTransform* Place(Entity& e, const Spot& spot);
    static Image* Paint(Entity& e, const PaintDef& paint);
    // A child with a rectangle and nothing else.
    static Entity* Group(Entity& parent, const std::string& name, const Spot& spot = Spot::Fill());
    // A canvas of its own (a scene root when parent is null).
    static sky::Canvas* Layer(Entity* parent, const std::string& name, int sortOrder = 0);

    static Entity* Box(Entity& parent, const BoxDef& d);
    static Text* Label(Entity& parent, const LabelDef& d);
    static sky::Button* Button(Entity& parent, const ButtonDef& d);
    static ButtonGroup Buttons(Entity& parent, const ButtonsDef& d);
    static Popup MakePopup(Entity& parent, const PopupDef& d);
    // A title box whose height follows its text, pushing `below` down (FitText).
    static Text* Title(Entity& parent, const TitleDef& d);
    static SliderParts MakeSlider(Entity& parent, const SliderDef& d);
    static sky::Toggle* Toggle(Entity& parent, const ToggleDef& d);
    static CountUp* Counter(Entity& parent, const CounterDef& d);

    // The padlock on a closed choice: shown, and the button takes no presses.
    static void SetLocked(sky::Button& button, bool locked);
    static bool IsLocked(const sky::Button& button);
};

}  // namespace sky
