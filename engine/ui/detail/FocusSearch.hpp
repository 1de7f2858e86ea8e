#pragma once
// How keys and pad buttons find their way around the interface: which
// widgets can take the focus, which one a screen starts on and which one
// lies next in a direction. Not part of the public surface.
#include <string>
#include <vector>

#include "engine/ui/Rect.hpp"

namespace sky {
class Canvas;
class Entity;
class EventSystem;
class Selectable;
}  // namespace sky

namespace sky::detail {

enum class FocusMove { Up, Down, Left, Right };

// Where a widget sits on the screen, in pixels with y up (the box around
// its corners when it is turned).
bool ScreenBox(const Entity& e, Rect& out);

// The entity that a press at `hit` goes to: the nearest at or above it that
// handles a press or a click, as a finger's press would find.
Entity* PressTarget(Entity* hit);

// Why the widget cannot take the focus now (the same rules as a finger: a
// hidden, inert or covered widget cannot be pressed); empty when it can.
std::string WhyNotFocusable(const EventSystem& events, const Selectable& s);

// Every active selectable on the given canvases, once each, in hierarchy order.
std::vector<Selectable*> SelectablesOn(const std::vector<Canvas*>& canvases);

// The widget a screen's focus starts on: the largest, then the highest, then
// the leftmost. Null when the list is empty.
Selectable* MostProminent(const std::vector<Selectable*>& focusable);

// The nearest widget whose centre lies in the direction from `from`,
// favouring those in line with it; null when there is none that way.
Selectable* Neighbour(const Selectable& from, FocusMove move, const std::vector<Selectable*>& focusable);

}  // namespace sky::detail
