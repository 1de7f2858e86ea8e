#pragma once
#include <string>

#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Signal.hpp"

namespace sky {

// A tap target. onPress fires when a pointer goes down on it, onRelease when
// that pointer goes up again (wherever it is then), onClick when it goes up
// over the button. A click plays no sound by itself: the handlers do.
class Button final : public Selectable,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    Signal<> onClick;
    Signal<> onPress;
    Signal<> onRelease;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    std::string TypeName() const override;
};

}  // namespace sky
