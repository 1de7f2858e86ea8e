/*
 * Decides which widgets can take the focus and where it goes, working on their boxes in screen
 * pixels. SelectablesOn gathers the candidates and WhyNotFocusable gives the reason to reject one,
 * using the same raycast and press lookup as a tap. MostProminent and Neighbour then choose from a
 * list the caller passes in. They only compare boxes and do not test focusability themselves, so
 * that list has to be filtered first.
 */
#include "engine/ui/detail/FocusSearch.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Entity.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky::detail {
namespace {

// Below this a widget is faded out: it shows nothing a player could aim at.
constexpr float kVisibleAlpha = 0.02f;
// A step sideways counts this much more than a step along the move, so the
// focus goes to the widget in line before one that is nearer but askew.
constexpr float kAskewWeight = 2.0f;

// One enabled component that takes a press or a click is enough; components waiting for
// destruction do not count.
bool Handles(const Entity& e) {
    if (!e.activeInHierarchy()) return false;
    for (auto& c : e.components()) {
        if (c->destroyRequested() || !c->enabled()) continue;
        if (dynamic_cast<IPointerDownHandler*>(c.get()) || dynamic_cast<IPointerClickHandler*>(c.get())) return true;
    }
    return false;
}

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

// Fails when there is no canvas at or above the entity, and out is then left untouched.
bool ScreenBox(const Entity& e, Rect& out) {
    NodeLayout layout;
    if (!LayoutOf(e, layout)) return false;
    out = layout.ScreenBounds();
    return true;
}

Entity* PressTarget(Entity* hit) {
    for (Entity* e = hit; e; e = e->parent())
        if (Handles(*e)) return e;
    return nullptr;
}

// The tests run from the widget's own flags to its place on the screen and end with the raycast,
// so the first reason found is the one reported.
std::string WhyNotFocusable(const EventSystem& events, const Selectable& s) {
    const Entity& e = s.entity();
    if (s.destroyRequested() || !s.isActiveAndEnabled()) return "it is inactive (hidden)";
    if (!s.navigable) return "it is left out of key and pad navigation (keys of its own drive it)";
    if (!s.interactable) return "it is not interactable: its own interactable flag is off (locked)";
    // The own flag has already passed above, so a refusal here is put down to a group.
    if (!s.IsInteractable()) return "it is not interactable: a canvas group above it turns it off";
    Rect box;
    if (!ScreenBox(e, box)) return "it has no rectangle on a canvas";
    // The negated form also turns away a box whose size is NaN.
    if (!(box.width > 0.5f && box.height > 0.5f)) return "it has no size on the screen";
    // Group alphas multiply, so two nested groups at 0.1 give 0.01 and hide the widget although
    // neither would alone.
    if (GroupStateOf(e).alpha < kVisibleAlpha) return "it is hidden: a canvas group above it is faded out";
    const Vector2 centre = Centre(box);
    const Vector2 screen = Canvas::ScreenSize();
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        return fmt::format("it lies off the screen (its centre is at {:.0f}, {:.0f})", centre.x, centre.y);
    Entity* hit = events.Raycast(centre);
    if (!hit) return "nothing at its centre takes taps, so a finger could not press it";
    // The hit may be a child, such as a label on a button; PressTarget climbs to the entity that
    // handles the press. If nothing up there handles it, the result is null and the widget counts
    // as covered too.
    if (PressTarget(hit) != &e) return fmt::format("it is covered by \"{}\"", hit->Path());
    return {};
}

std::vector<Selectable*> SelectablesOn(const std::vector<Canvas*>& canvases) {
    std::vector<Selectable*> out;
    for (Canvas* c : canvases)
        for (Selectable* s : c->entity().GetComponentsInChildren<Selectable>())
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
}

// Runs through the list once, holding the best so far. Areas within 2% count as equal: 100 by 40
// and 100 by 39.5 differ by 50, under the limit of 80, so position decides. Tops within one pixel
// count as one row, where the smaller x wins.
Selectable* MostProminent(const std::vector<Selectable*>& focusable) {
    Selectable* best = nullptr;
    Rect bestBox{};
    for (Selectable* s : focusable) {
        Rect box;
        if (!ScreenBox(s->entity(), box)) continue;
        if (!best) {
            best = s;
            bestBox = box;
            continue;
        }
        const float area = box.width * box.height, bestArea = bestBox.width * bestBox.height;
        // Buttons of one row or list are the same size give or take rounding.
        const bool sameSize = std::fabs(area - bestArea) <= 0.02f * std::max(area, bestArea);
        bool better = false;
        if (!sameSize)
            better = area > bestArea;
        else if (std::fabs(box.yMax() - bestBox.yMax()) > 1.0f)
            better = box.yMax() > bestBox.yMax();
        else
            better = box.x < bestBox.x;
        if (better) {
            best = s;
            bestBox = box;
        }
    }
    return best;
}

// Splits the way to each candidate's centre into a part along the move and a part across it, and
// takes the lowest score. Moving right, a widget at (100, 0) scores 100 and one at (60, 30) scores
// 60 + 2 * 30 = 120, so the farther one in line wins.
Selectable* Neighbour(const Selectable& from, FocusMove move, const std::vector<Selectable*>& focusable) {
    Rect origin;
    if (!ScreenBox(from.entity(), origin)) return nullptr;
    const Vector2 c0 = Centre(origin);
    Vector2 along;
    switch (move) {
        case FocusMove::Up: along = {0, 1}; break;
        case FocusMove::Down: along = {0, -1}; break;
        case FocusMove::Left: along = {-1, 0}; break;
        case FocusMove::Right: along = {1, 0}; break;
    }
    // The move turned by a quarter: Up (0, 1) gives (1, 0). Its sign does not matter, as only the
    // absolute distance is used.
    const Vector2 across{along.y, -along.x};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : focusable) {
        if (s == &from) continue;
        Rect box;
        if (!ScreenBox(s->entity(), box)) continue;
        const Vector2 d = Centre(box) - c0;
        const float ahead = d.x * along.x + d.y * along.y;
        if (ahead < 1.0f) continue;  // beside or behind
        const float aside = std::fabs(d.x * across.x + d.y * across.y);
        const float score = ahead + kAskewWeight * aside;
        // Strictly less, so on a tie the earlier widget in the list wins.
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace sky::detail
