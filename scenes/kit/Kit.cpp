/*
 * Turns plain definitions into entity trees with their components attached. Group makes and places
 * a child, Box adds a painted shape and Label a text, and the larger widgets are put together from
 * these. Those with behaviour then get a component wired to the parts just made, so the parts must
 * exist first. Definitions are read only; where a widget needs a variation, it changes its own
 * copy.
 */
#include "scenes/kit/Kit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "scenes/kit/CountUp.hpp"
#include "scenes/kit/FitText.hpp"
#include "scenes/kit/SliderLabel.hpp"
#include "scenes/kit/Toggle.hpp"

namespace sky {
namespace {

// SetLocked and IsLocked find the padlock by this name, so no other child of a button may use it.
constexpr const char* kLockName = "Lock";

bool Vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}

}  // namespace

// Place ignores the anchor, pivot, position and size of a stretched spot.
Spot Spot::Fill(Vector2 inset) {
    Spot s;
    s.stretch = true;
    s.inset = inset;
    return s;
}

// The pivot stays unset, which tells Place to leave the rectangle's own pivot alone.
Spot Spot::At(Vector2 anchor, Vector2 at, Vector2 size) {
    Spot s;
    s.anchor = anchor;
    s.at = at;
    s.size = size;
    return s;
}

Spot Spot::Centre(Vector2 at, Vector2 size) { return At({0.5f, 0.5f}, at, size); }

// One corner serves as both anchor and pivot: {1, 1} with `at` {-20, -20} sits 20 units inside the
// parent's top right corner.
Spot Spot::Corner(Vector2 corner, Vector2 at, Vector2 size) {
    Spot s = At(corner, at, size);
    s.pivot = corner;
    return s;
}

// Reuses a rectangle the entity already has, so it can also move a widget that is already built.
RectTransform* Kit::Place(Entity& e, const Spot& spot) {
    auto* r = e.GetComponent<RectTransform>();
    if (!r) r = e.AddComponent<RectTransform>();
    if (spot.stretch) {
        r->StretchToParent();
        // On stretched anchors sizeDelta is added to the parent's size, so an inset of {40, 20} in
        // a 260 by 110 box leaves 220 by 90.
        r->sizeDelta = Vector2{} - spot.inset;
        return r;
    }
    r->anchorMin = r->anchorMax = spot.anchor;
    if (spot.pivot) r->pivot = *spot.pivot;
    r->anchoredPosition = spot.at;
    r->sizeDelta = spot.size;
    return r;
}

// Adds a new Image on each call, so it is meant for an entity that has none yet.
Image* Kit::Paint(Entity& e, const PaintDef& paint) {
    auto* img = e.AddComponent<Image>();
    img->shape = paint.shape;
    img->color = paint.color;
    img->cornerRadius = paint.cornerRadius;
    img->raycastTarget = paint.takesTaps;
    return img;
}

Entity* Kit::Group(Entity& parent, const std::string& name, const Spot& spot) {
    Entity* e = Entity::Create(name, &parent);
    Place(*e, spot);
    return e;
}

sky::Canvas* Kit::Layer(Entity* parent, const std::string& name, int sortOrder) {
    Entity* e = Entity::Create(name, parent);
    e->AddComponent<RectTransform>();
    auto* c = e->AddComponent<sky::Canvas>();
    c->sortOrder = sortOrder;
    // The keys' focus ring in the game's own colours: gold, the titles' and
    // rewards' colour, edged in the dark of the text on gold buttons, so it
    // shows on the blue, green and gold buttons alike.
    FocusRingStyle& ring = EventSystem::Current().focusRing;
    // The ring belongs to the current event system and not to this canvas, so each new layer sets
    // it for all of them.
    ring.color = Palette::gold;
    ring.edge = Palette::onGold;
    return c;
}

Entity* Kit::Box(Entity& parent, const BoxDef& d) {
    Entity* e = Group(parent, d.name, d.spot);
    Paint(*e, d.paint);
    return e;
}

Text* Kit::Label(Entity& parent, const LabelDef& d) {
    Entity* e = Group(parent, d.name, d.spot);
    auto* t = e->AddComponent<Text>();
    t->text = d.text;
    t->fontSize = d.size;
    t->alignment = d.align;
    t->bold = d.bold;
    t->color = d.color;
    // The text lets taps through to the box or button under it.
    t->raycastTarget = false;
    return t;
}

sky::Button* Kit::Button(Entity& parent, const ButtonDef& d) {
    Entity* e = Box(parent, {d.name, d.spot, d.paint});
    // The caption replaces any text set in the label definition, which only gives the look.
    LabelDef caption = d.label;
    caption.text = d.caption;
    Label(*e, caption);
    auto* b = e->AddComponent<sky::Button>();
    // Locking comes last because it needs the button component and the placed rectangle that sizes
    // the padlock.
    if (d.locked) SetLocked(*b, true);
    return b;
}

// Fills row by row from the top left, and `buttons` keeps the order of the items. With no items
// the root is still made, but stays empty.
Kit::ButtonGroup Kit::Buttons(Entity& parent, const ButtonsDef& d) {
    ButtonGroup g;
    g.root = Group(parent, d.name);
    const int n = static_cast<int>(d.items.size());
    if (n == 0) return g;
    // Capping the columns at the item count keeps a short row centred instead of leaving room for
    // missing buttons.
    const int columns = d.columns > 0 ? std::min(d.columns, n) : n;
    // Rounds up: 5 items in 3 columns give (5 + 3 - 1) / 3 = 2 rows, the last one filled from the
    // left.
    const int rows = (n + columns - 1) / columns;
    const Vector2 cell = d.look.spot.size;
    const float width = static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * d.gap.x;
    const float height = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * d.gap.y;
    for (int i = 0; i < n; ++i) {
        const int column = i % columns, row = i / columns;
        ButtonDef b = d.look;
        b.name = d.items[static_cast<std::size_t>(i)].name;
        b.caption = d.items[static_cast<std::size_t>(i)].caption;
        // For those 5 items at 260 by 110 with gaps of 40, the grid is 860 by 260, so the first
        // button sits at {-300, 75} from the centre and the second row at y -75. Only the size of
        // the look's spot is used.
        b.spot = Spot::Centre({d.centre.x - width * 0.5f + cell.x * 0.5f + static_cast<float>(column) * (cell.x + d.gap.x),
                               d.centre.y + height * 0.5f - cell.y * 0.5f - static_cast<float>(row) * (cell.y + d.gap.y)},
                              cell);
        g.buttons.push_back(Button(*g.root, b));
    }
    return g;
}

Kit::Popup Kit::MakePopup(Entity& parent, const PopupDef& d) {
    Popup p;
    p.root = d.name.empty() ? &parent : Group(parent, d.name);
    // With both names empty, the parent is root and backdrop at once and gets the dim image
    // itself.
    p.backdrop = d.backdropName.empty() ? p.root : Group(*p.root, d.backdropName);
    Paint(*p.backdrop, {SpriteShape::Rectangle, d.dim, 24, true});
    // Made after the backdrop, under the root, so the card is drawn over the dim.
    p.card = Box(*p.root, {d.cardName, Spot::Centre({}, d.cardSize), d.card});
    // When the popup has no name of its own, this switches off the parent entity.
    if (d.hidden) p.root->SetActive(false);
    return p;
}

// The outer box has the size FitText changes, and the label stretches inside it. Nothing is
// measured here: the first fit takes the boxes in `below` as they stand then, so place them before
// it.
Text* Kit::Title(Entity& parent, const TitleDef& d) {
    Entity* e = Group(parent, d.name, Spot::Centre({0, d.y}, d.size));
    LabelDef look;
    look.text = d.text;
    look.size = d.fontSize;
    look.color = d.color;
    Text* t = Label(*e, look);
    auto* fit = e->AddComponent<FitText>();
    fit->text = t;
    // The label is shorter than its box by this inset, so the box must be that much taller than
    // the lines.
    fit->margin = look.spot.inset.y;
    fit->below = d.below;
    return t;
}

// Sizes are given along and across the travel, so a vertical slider swaps the handle's 60 by 130
// into 130 by 60. The fill inset is not swapped, and only the x of the travel inset is used.
Kit::SliderParts Kit::MakeSlider(Entity& parent, const SliderDef& d) {
    SliderParts parts;
    Entity* track = Box(parent, {d.name, d.spot, d.track});
    const bool vertical = Vertical(d.direction);
    Entity* fillArea = Group(*track, "Fill Area", Spot::Fill(d.fillInset));
    Entity* fill = Entity::Create("Fill", fillArea);
    parts.fill = fill->AddComponent<RectTransform>();
    parts.fill->StretchToParent();
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->shape = SpriteShape::RoundedRectangle;
    fillImage->color = d.fill;
    fillImage->raycastTarget = false;
    Entity* handleArea = Group(*track, "Handle Slide Area",
                               Spot::Fill(vertical ? Vector2{0, d.handleTravelInset.x} : Vector2{d.handleTravelInset.x, 0}));
    Entity* handle = Entity::Create("Handle", handleArea);
    const Vector2 handleSize = vertical ? Vector2{d.handleSize.y, d.handleSize.x} : d.handleSize;
    parts.handle = Place(*handle, Spot::At(vertical ? Vector2{0.5f, 0} : Vector2{0, 0.5f}, {}, handleSize));
    Image* handleImage = handle->AddComponent<Image>();
    handleImage->shape = SpriteShape::RoundedRectangle;
    handleImage->color = d.handle;
    // Neither fill nor handle takes taps, leaving them to the track, which carries the slider.
    handleImage->raycastTarget = false;

    parts.slider = track->AddComponent<sky::Slider>();
    parts.slider->direction = d.direction;
    parts.slider->minValue = d.minValue;
    parts.slider->maxValue = d.maxValue;
    parts.slider->wholeNumbers = d.wholeNumbers;
    parts.slider->fillRect = parts.fill;
    parts.slider->handleRect = parts.handle;
    // The range, whole-number rule and rectangles are set first, so the starting value is applied
    // with them in place.
    parts.slider->SetValueWithoutNotify(d.value);
    if (!d.caption.empty()) {
        LabelDef caption = d.captionLook;
        caption.text = d.caption;
        parts.caption = Label(*track, caption);
    }
    if (d.showValue) {
        parts.value = Label(*track, d.valueLook);
        auto* follow = track->AddComponent<SliderLabel>();
        follow->slider = parts.slider;
        follow->text = parts.value;
        follow->format = d.valueFormat;
        // Runs once now so the label has its value before the first frame's update.
        follow->LateUpdate();
    }
    return parts;
}

// Only the switch is a button; the row and its caption take no taps.
sky::Toggle* Kit::Toggle(Entity& parent, const ToggleDef& d) {
    Entity* row = Group(parent, d.name, d.spot);
    LabelDef caption = d.captionLook;
    caption.text = d.caption;
    Label(*row, caption);
    ButtonDef look;
    look.name = "Switch";
    look.spot = Spot::Corner({1, 0.5f}, {}, d.switchSize);
    // Half the height as radius makes the ends full half circles.
    look.paint.cornerRadius = d.switchSize.y * 0.5f;
    sky::Button* button = Button(*row, look);
    // Leaves 8 units above and below the knob, 64 in a switch 80 high, so the switch must be
    // taller than 16.
    const float knobSize = d.switchSize.y - 16;
    Entity* knob = Box(button->entity(), {"Knob", Spot::Corner({0, 0.5f}, {}, {knobSize, knobSize}),
                                          {SpriteShape::Circle, Palette::knob, 0, false}});
    auto* t = row->AddComponent<sky::Toggle>();
    t->button = button;
    t->track = button->entity().GetComponent<Image>();
    t->knob = knob->GetComponent<RectTransform>();
    t->offColor = d.offColor;
    t->onColor = d.onColor;
    // Button, track, knob and colours are all set before binding and before the first state is
    // applied.
    t->Bind();
    t->SetIsOnWithoutNotify(d.on);
    return t;
}

CountUp* Kit::Counter(Entity& parent, const CounterDef& d) {
    Entity* e = Group(parent, d.name, d.spot);
    Text* t = Label(*e, d.look);
    auto* c = e->AddComponent<CountUp>();
    c->text = t;
    c->seconds = d.seconds;
    c->prefix = d.prefix;
    c->suffix = d.suffix;
    // Comes after the text, prefix and suffix, so the first figure is written whole and without
    // counting up from 0.
    c->Jump(d.value);
    return c;
}

// The padlock is made on the first lock, then only shown or hidden. Unlocking a button that never
// had one adds nothing, but does make it interactable.
void Kit::SetLocked(sky::Button& button, bool locked) {
    button.interactable = !locked;
    Entity* lock = button.entity().FindChild(kLockName);
    if (!lock && locked) {
        const Rect r = button.GetComponent<RectTransform>()->rect();
        // Takes 60% of the shorter side, 66 on a 260 by 110 button, measured once when the padlock
        // is made.
        const float side = std::min(r.width, r.height) * 0.6f;
        lock = Box(button.entity(), {kLockName, Spot::Centre({}, {side, side}),
                                     {SpriteShape::Icon, Palette::locked, 0, false}});
        lock->GetComponent<Image>()->SetIcon("lock");
    }
    if (lock) lock->SetActive(locked);
}

bool Kit::IsLocked(const sky::Button& button) {
    const Entity* lock = button.entity().FindChild(kLockName);
    // A button disabled for another reason doesn't count as locked. The padlock's own flag is
    // read, so hiding a parent doesn't change the answer.
    return lock && lock->activeSelf() && !button.interactable;
}

}  // namespace sky
