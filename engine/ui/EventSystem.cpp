#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {
namespace {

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

}  // namespace sky
