#pragma once
#include "engine/core/Entity.hpp"
#include "game/presentation/UISlideIn.hpp"

namespace sky {

class RectTransform;

// One line to make a panel slide in each time it is shown:
//   SlideIn::Attach(*panel);                    // from the edge it leans to
//   SlideIn::Attach(*panel, SlideEdge::Top);
// The kit library itself links the engine only, so the part that needs the
// game's component is inline here and compiles in the scenes that call it.
enum class SlideEdge { Bottom = 0, Top = 1, Left = 2, Right = 3 };  // in the slide's own order

class SlideIn {
public:
    // Eased share of the way per frame: about a third of a second at 60 fps.
    static constexpr float kSmooth = 0.18f;

    // The edge a panel comes in from: the side of the screen its anchors
    // lean to; a centred or full-screen panel rises from the bottom.
    static SlideEdge EdgeFor(const RectTransform* rect);

    static UISlideIn* Attach(Entity& panel, float smooth = kSmooth) {
        return Attach(panel, EdgeFor(panel.GetComponent<RectTransform>()), smooth);
    }
    static UISlideIn* Attach(Entity& panel, SlideEdge from, float smooth = kSmooth) {
        auto* slide = panel.AddComponent<UISlideIn>();
        slide->slideType = static_cast<SlideType>(from);
        slide->smooth = smooth;
        return slide;
    }
};

}  // namespace sky
