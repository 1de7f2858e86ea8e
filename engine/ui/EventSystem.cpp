#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/detail/FocusSearch.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {
namespace {

// A press from the keys comes from no pointer at all.
constexpr int kKeysPointer = -1;

// The layout of the node being walked, with the ray's point in its local
// space worked out once, on first need, for all of its children.
struct RayParent {
    const detail::NodeLayout& layout;
    Vector2 point;
    int state = -1;  // -1 not yet, 0 cannot convert, 1 `local` holds it
    Vector2 local{};

    bool Local(Vector2& out) {
        if (state < 0) state = layout.toScreen.Invert(point, local) ? 1 : 0;
        out = local;
        return state == 1;
    }
};

bool TakesRays(const detail::UiNode& n) {
    for (int i = 0; i < n.graphicCount; ++i) {
        const Graphic* g = n.graphics[i];
        if (g->raycastTarget && g->enabled() && !g->destroyRequested()) return true;
    }
    return false;
}

// Most widgets are unturned leaves (a button, an icon): they are tested in
// their parent's space, which needs no layout of their own. False when the
// leaf is turned and must take the general path.
bool LeafHit(const RectTransform& rt, RayParent& parent, bool& hit) {
    const Transform& t = rt.entity().transform();
    if (t.localRotation().w != 1.0f) return false;
    Vector3 s = t.localScale();
    const Rect& p = parent.layout.local;
    float aMinX = p.x + rt.anchorMin.x * p.width, aMaxX = p.x + rt.anchorMax.x * p.width;
    float aMinY = p.y + rt.anchorMin.y * p.height, aMaxY = p.y + rt.anchorMax.y * p.height;
    float w = aMaxX - aMinX + rt.sizeDelta.x, h = aMaxY - aMinY + rt.sizeDelta.y;
    hit = false;
    if (w < 0 || h < 0 || s.x == 0 || s.y == 0) return true;
    float px = aMinX + (aMaxX - aMinX) * rt.pivot.x + rt.anchoredPosition.x;
    float py = aMinY + (aMaxY - aMinY) * rt.pivot.y + rt.anchoredPosition.y;
    float x0 = px - s.x * rt.pivot.x * w, x1 = x0 + s.x * w;
    float y0 = py - s.y * rt.pivot.y * h, y1 = y0 + s.y * h;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    Vector2 q;
    if (!parent.Local(q)) return true;
    hit = q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1;
    return true;
}

// `rect` is the entity's rectangle (or null), known from its parent's cache.
Entity* RaycastNode(Entity& e, RectTransform* rect, RayParent& parent, detail::GroupState groups,
                    const Canvas* root) {
    if (!e.activeInHierarchy()) return nullptr;
    detail::UiNode scratch;
    const detail::UiNode& n = rect ? detail::UiNodeAccess::Read(*rect) : (scratch = detail::ScanNode(e));
    if (n.canvas && n.canvas != root) return nullptr;  // a canvas further down is a root of its own
    groups = detail::Combine(groups, n.group);
    const auto& kids = e.children();

    if (kids.empty() && !n.canvas && !n.mask) {
        if (!groups.blocksRaycasts || !TakesRays(n)) return nullptr;
        bool hit = false;
        if (n.rect && LeafHit(*n.rect, parent, hit)) return hit ? &e : nullptr;
    }

    detail::NodeLayout layout;
    if (n.canvas)
        layout = detail::CanvasLayout(*n.canvas);
    else if (n.rect)
        detail::ChildLayout(parent.layout, *n.rect, layout);
    else
        layout = parent.layout;  // an entity without a rectangle passes its parent's on
    RayParent self{layout, parent.point};
    auto contains = [&] {
        Vector2 q;
        return self.Local(q) && layout.local.Contains(q);
    };
    if (n.mask && n.mask->isActiveAndEnabled() && !contains()) return nullptr;

    if (n.rect) {
        const auto& refs = detail::UiNodeAccess::Children(*n.rect);
        for (std::size_t i = refs.size(); i-- > 0;)
            if (Entity* hit = RaycastNode(*refs[i].entity, refs[i].rect, self, groups, root)) return hit;
    } else {
        for (std::size_t i = kids.size(); i-- > 0;)
            if (Entity* hit = RaycastNode(*kids[i], detail::FindRectTransform(*kids[i]), self, groups, root))
                return hit;
    }

    if (groups.blocksRaycasts && TakesRays(n) && contains()) return &e;
    return nullptr;
}

template <class H>
bool HasHandler(const Entity& e) {
    if (!e.activeInHierarchy()) return false;
    for (auto& c : e.components())
        if (!c->destroyRequested() && c->enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The nearest entity at or above `from` with an active, enabled handler of kind H.
template <class H>
Entity* FindHandler(Entity* from) {
    for (Entity* e = from; e; e = e->parent())
        if (HasHandler<H>(*e)) return e;
    return nullptr;
}

// Calls every active, enabled H on the entity. The list is taken first: a
// handler may add components or change the hierarchy.
template <class H, class F>
void Send(Entity* e, const char* what, F&& call) {
    if (!e || !e->activeInHierarchy()) return;
    struct Target {
        H* handler;
        Handle<Component> life;
    };
    std::vector<Target> targets;
    for (auto& c : e->components())
        if (!c->destroyRequested() && c->enabled())
            if (H* h = dynamic_cast<H*>(c.get())) targets.push_back({h, Handle<Component>(c.get())});
    for (Target& t : targets) {
        Component* c = t.life.get();
        if (!c || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
        try {
            call(*t.handler);
        } catch (const std::exception& ex) {
            Log::Error("{} of {} on '{}' failed: {}", what, c->TypeName(), e->Path(), ex.what());
        } catch (...) {
            Log::Error("{} of {} on '{}' failed with an unknown exception", what, c->TypeName(), e->Path());
        }
    }
}

}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().System<EventSystem>(); }

void EventSystem::Register(Canvas& canvas) {
    for (auto& entry : canvases_)
        if (entry.canvas.get() == &canvas) return;
    canvases_.push_back({Handle<Canvas>(&canvas), nextOrder_++});
}

void EventSystem::Unregister(const Canvas& canvas) {
    std::erase_if(canvases_, [&](const CanvasEntry& e) {
        Canvas* c = e.canvas.get();
        return !c || c == &canvas;
    });
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const {
    std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas.alive(); });
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (auto& entry : canvases_) {
        Canvas* c = entry.canvas.get();
        if (c && !c->destroyRequested() && c->isActiveAndEnabled()) out.push_back(c);
    }
    // Entries are kept in activation order, so a stable sort breaks ties by it.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Entity* EventSystem::Raycast(Vector2 p) const {
    if (canvases_.empty()) return nullptr;
    std::vector<Canvas*> order = CanvasesInDrawOrder();
    for (std::size_t i = order.size(); i-- > 0;) {
        Canvas* c = order[i];
        detail::NodeLayout root = detail::CanvasLayout(*c);
        RayParent top{root, p};
        if (Entity* hit = RaycastNode(c->entity(), detail::FindRectTransform(c->entity()), top, detail::GroupState{}, c))
            return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.data.pointerId == pointerId) return s.seen && Raycast(s.lastPosition) != nullptr;
    return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.data.pointerId == pointerId) return &s.data;
    return nullptr;
}

EventSystem::PointerState& EventSystem::StateOf(int id) {
    for (PointerState& s : pointers_)
        if (s.data.pointerId == id) return s;
    pointers_.emplace_back();
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

void EventSystem::Fill(PointerState& s) {
    s.data.pointerPress = s.press.get();
    s.data.rawPointerPress = s.rawPress.get();
    s.data.pointerDrag = s.drag.get();
    s.data.pointerEnter = s.enter.get();
}

void EventSystem::OnInput() {
    overlay_.clear();
    const std::vector<PointerEvent>& events = Input::events();
    for (const PointerEvent& ev : events) {
        // The player's own hand takes over from the keys; the fingers that
        // keys put on their controls do not.
        if (ev.id == 0 || (ev.phase == PointerPhase::Down && ev.id < Input::kFirstKeyFinger)) focusVisible_ = false;
        PointerState& s = StateOf(ev.id);
        Vector2 previous = s.seen ? s.lastPosition : ev.position;
        s.seen = true;
        s.lastPosition = ev.position;
        s.data.position = ev.position;
        s.data.delta = ev.position - previous;
        s.data.pointerCurrentRaycast = Raycast(ev.position);
        switch (ev.phase) {
            case PointerPhase::Down:
                // A second down without an up (a lost release) ends the first press.
                if (s.down) HandleUp(s);
                HandleDown(s);
                break;
            case PointerPhase::Move:
                HandleMove(s);
                break;
            case PointerPhase::Up:
                if (s.data.delta.sqrMagnitude() > 0) HandleMove(s);
                HandleUp(s);
                break;
        }
    }
    Navigate();
}

void EventSystem::HandleDown(PointerState& s) {
    Entity* hit = s.data.pointerCurrentRaycast;
    UpdateHover(s, hit);
    s.down = true;
    s.data.pressPosition = s.data.position;
    s.data.eligibleForClick = true;
    s.data.dragging = false;
    s.rawPress = hit;
    Entity* downHandler = FindHandler<IPointerDownHandler>(hit);
    s.press = downHandler ? downHandler : FindHandler<IPointerClickHandler>(hit);
    s.drag = FindHandler<IDragHandler>(hit);
    Fill(s);
    Send<IPointerDownHandler>(downHandler, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
}

void EventSystem::HandleMove(PointerState& s) {
    UpdateHover(s, s.data.pointerCurrentRaycast);
    if (!s.down) return;
    Entity* drag = s.drag.get();
    if (!drag) return;
    if (!s.data.dragging) {
        Vector2 moved = s.data.position - s.data.pressPosition;
        if (moved.sqrMagnitude() < dragThreshold * dragThreshold) return;
        Fill(s);
        Send<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
        s.data.dragging = true;
        Entity* press = s.press.get();
        if (press != drag) {
            // Another entity takes the gesture over: the pressed one is let
            // go and will not be clicked.
            Fill(s);
            Send<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
            s.press = Handle<Entity>();
            s.rawPress = Handle<Entity>();
            s.data.eligibleForClick = false;
        }
    }
    Fill(s);
    Send<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(s.data); });
}

void EventSystem::HandleUp(PointerState& s) {
    Entity* hit = s.data.pointerCurrentRaycast;
    if (s.down) {
        Fill(s);
        Entity* press = s.press.get();
        Send<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
        if (press && s.data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press)
            Send<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
        if (s.data.dragging)
            Send<IEndDragHandler>(s.drag.get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    }
    s.down = false;
    s.data.dragging = false;
    s.data.eligibleForClick = false;
    s.press = Handle<Entity>();
    s.rawPress = Handle<Entity>();
    s.drag = Handle<Entity>();
    // A finger leaves the screen; the mouse stays where it is.
    UpdateHover(s, s.data.pointerId == 0 ? hit : nullptr);
    Fill(s);
}

void EventSystem::UpdateHover(PointerState& s, Entity* target) {
    Entity* old = s.enter.get();
    if (old == target) return;
    Entity* common = nullptr;
    if (old && target)
        for (Entity* a = old; a; a = a->parent())
            if (target->IsChildOf(*a)) {
                common = a;
                break;
            }
    Fill(s);
    for (Entity* a = old; a && a != common; a = a->parent())
        Send<IPointerExitHandler>(a, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    s.enter = target;
    s.data.pointerEnter = target;
    for (Entity* a = target; a && a != common; a = a->parent())
        Send<IPointerEnterHandler>(a, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

Selectable* EventSystem::focused() const { return focused_.get(); }

std::string EventSystem::WhyNotFocusable(const Selectable& s) const { return detail::WhyNotFocusable(*this, s); }

bool EventSystem::SetFocus(Selectable* s, std::string* why) {
    if (!s) {
        if (why) *why = "there is no widget to focus";
        return false;
    }
    std::string reason = WhyNotFocusable(*s);
    if (!reason.empty()) {
        if (why) *why = std::move(reason);
        return false;
    }
    focused_ = s;
    focusVisible_ = true;
    return true;
}

void EventSystem::ClearFocus() {
    focused_ = Handle<Selectable>();
    focusVisible_ = false;
    heldMove_ = Move::None;
    nextRefocus_ = 0;
}

void EventSystem::OnSceneUnloading(Scene&) { ClearFocus(); }

std::vector<Selectable*> EventSystem::Focusable() const {
    std::vector<Selectable*> out;
    for (Selectable* s : detail::SelectablesOn(CanvasesInDrawOrder()))
        if (WhyNotFocusable(*s).empty()) out.push_back(s);
    return out;
}

Selectable* EventSystem::FocusStart() const { return detail::MostProminent(Focusable()); }

bool EventSystem::FlightControlsInReach() const {
    for (Selectable* s : detail::SelectablesOn(CanvasesInDrawOrder())) {
        if (s->navigable || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        Rect box;
        if (!detail::ScreenBox(s->entity(), box)) continue;
        Entity* hit = Raycast(box.center());
        if (hit && detail::PressTarget(hit) == &s->entity()) return true;
    }
    return false;
}

// The four directions from the arrows, then the d-pad, through one query for
// each: a key or button that went down this frame, or one that is held.
template <class KeyQuery, class PadQuery>
EventSystem::Move EventSystem::DirectionFrom(bool arrows, bool pad, KeyQuery key, PadQuery button) {
    if (arrows) {
        if (key(KeyCode::UpArrow)) return Move::Up;
        if (key(KeyCode::DownArrow)) return Move::Down;
        if (key(KeyCode::LeftArrow)) return Move::Left;
        if (key(KeyCode::RightArrow)) return Move::Right;
    }
    if (!pad) return Move::None;
    if (button(PadButton::DPadUp)) return Move::Up;
    if (button(PadButton::DPadDown)) return Move::Down;
    if (button(PadButton::DPadLeft)) return Move::Left;
    if (button(PadButton::DPadRight)) return Move::Right;
    return Move::None;
}

EventSystem::Move EventSystem::PressedMove(bool arrows, bool pad) const {
    return DirectionFrom(arrows, pad, [](KeyCode k) { return Input::GetKeyDown(k); },
                         [](PadButton b) { return Input::GetPadButtonDown(b); });
}

EventSystem::Move EventSystem::HeldMove(bool arrows, bool pad) const {
    const Move held = DirectionFrom(arrows, pad, [](KeyCode k) { return Input::GetKey(k); },
                                    [](PadButton b) { return Input::GetPadButton(b); });
    if (held != Move::None || !pad) return held;
    const float x = Input::GetPadAxis(PadAxis::LeftX), y = Input::GetPadAxis(PadAxis::LeftY);
    if (std::max(std::fabs(x), std::fabs(y)) < stickThreshold) return Move::None;
    if (std::fabs(y) >= std::fabs(x)) return y > 0 ? Move::Up : Move::Down;
    return x > 0 ? Move::Right : Move::Left;
}

void EventSystem::Refocus() {
    focused_ = FocusStart();
    // Back on the flight screen the focus hides: the arrows steer there, and
    // Enter brings the focus back to the pause button.
    if (FlightControlsInReach()) focusVisible_ = false;
}

void EventSystem::Navigate() {
    // Flight controls in reach keep the arrows (they steer) and the pad's
    // buttons to themselves; looked for only when a key or the pad asks.
    int flight = -1;
    auto inFlight = [&] {
        if (flight < 0) flight = FlightControlsInReach() ? 1 : 0;
        return flight == 1;
    };
    const bool arrowsActive = HeldMove(true, false) != Move::None || PressedMove(true, false) != Move::None;
    const bool padActive = HeldMove(false, true) != Move::None || PressedMove(false, true) != Move::None ||
                           Input::GetPadButtonDown(PadButton::A) || Input::GetPadButtonDown(PadButton::B);
    const bool arrows = arrowsActive && !inFlight();
    const bool pad = padActive && !inFlight();

    // A focused widget that was hidden, locked or covered (its panel closed,
    // another opened over it) hands the focus to the new screen's first.
    // While nothing can take it (a load screen, a list fading in) the search
    // runs ten times a second, not every frame.
    const double now = Time::unscaledTimeAsDouble;
    if (focusVisible_ && now >= nextRefocus_) {
        Selectable* f = focused_.get();
        if (!f || !WhyNotFocusable(*f).empty()) {
            Refocus();
            if (!focused_.get()) nextRefocus_ = now + 0.1;
        }
    }

    const Move pressed = PressedMove(arrows, pad);
    const Move held = HeldMove(arrows, pad);
    if (pressed != Move::None) {
        Step(pressed);
        heldMove_ = held;
        nextRepeat_ = now + repeatDelay;
    } else if (held != heldMove_) {
        // A stick pushed over, or one arrow let go while another is held.
        heldMove_ = held;
        if (held != Move::None) {
            Step(held);
            nextRepeat_ = now + repeatDelay;
        }
    } else if (held != Move::None && now >= nextRepeat_) {
        Step(held);
        nextRepeat_ = now + repeatInterval;
    }

    if (Input::GetKeyDown(KeyCode::Return) || (pad && Input::GetPadButtonDown(PadButton::A))) Submit();
    // The game's components read the Back key as Escape; the pad's B says
    // the same, a frame later, as a press and release together.
    if (pad && Input::GetPadButtonDown(PadButton::B)) {
        Input::QueueKey(KeyCode::Escape, true);
        Input::QueueKey(KeyCode::Escape, false);
    }
}

void EventSystem::Step(Move m) {
    Selectable* current = focused_.get();
    if (current && !WhyNotFocusable(*current).empty()) current = nullptr;
    // The first key press only shows where the focus is.
    if (!focusVisible_ || !current) {
        focused_ = current ? current : FocusStart();
        focusVisible_ = true;
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(current)) {
        using D = Slider::Direction;
        const bool horizontal = slider->direction == D::LeftToRight || slider->direction == D::RightToLeft;
        const bool onAxis = horizontal ? (m == Move::Left || m == Move::Right) : (m == Move::Up || m == Move::Down);
        if (onAxis) {
            const bool towardsMax = m == Move::Right || m == Move::Up;
            const bool reversed = slider->direction == D::RightToLeft || slider->direction == D::TopToBottom;
            // A tenth of the range a press, or one whole step.
            const float range = std::fabs(slider->maxValue - slider->minValue);
            const float step = slider->wholeNumbers ? 1.0f : range * 0.1f;
            const float sign = (towardsMax != reversed) ? 1.0f : -1.0f;
            const float up = slider->maxValue >= slider->minValue ? 1.0f : -1.0f;
            slider->SetValue(slider->value() + sign * up * step);
            return;
        }
    }
    const detail::FocusMove move = m == Move::Up     ? detail::FocusMove::Up
                                   : m == Move::Down ? detail::FocusMove::Down
                                   : m == Move::Left ? detail::FocusMove::Left
                                                     : detail::FocusMove::Right;
    if (Selectable* next = detail::Neighbour(*current, move, Focusable())) focused_ = next;
}

void EventSystem::Submit() {
    Selectable* current = focused_.get();
    if (current && !WhyNotFocusable(*current).empty()) current = nullptr;
    if (!focusVisible_ || !current) {
        focused_ = current ? current : FocusStart();
        focusVisible_ = true;
        return;
    }
    Entity* target = &current->entity();
    // Only what takes clicks is pressed: Enter on a slider would set it to
    // the middle, where a press lands.
    if (!HasHandler<IPointerClickHandler>(*target)) return;
    Rect box;
    detail::ScreenBox(*target, box);
    PointerEventData data;
    data.pointerId = kKeysPointer;
    data.position = data.pressPosition = box.center();
    data.pointerPress = data.rawPointerPress = data.pointerCurrentRaycast = data.pointerEnter = target;
    data.eligibleForClick = true;
    Handle<Entity> life(target);
    Send<IPointerDownHandler>(target, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!life.alive()) return;
    Send<IPointerUpHandler>(target, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!life.alive()) return;
    Send<IPointerClickHandler>(target, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // A press that closed its panel or opened another hands the focus to
    // what the player sees now.
    Selectable* after = focused_.get();
    if (!after || !WhyNotFocusable(*after).empty()) Refocus();
}

}  // namespace sky
