#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class RectTransform;
class Canvas;

// Base of the interface components. Their creation and destruction tell the
// layout cache that an entity's set of widgets may have changed.
class UiBehaviour : public Component {
public:
    UiBehaviour();
    ~UiBehaviour() override;

    // The rectangle of the own entity, or null when it has none.
    RectTransform* rectTransform() const;
    // The canvas this widget is drawn on (the nearest one above it), or null.
    Canvas* canvas() const;
};

}  // namespace sky
