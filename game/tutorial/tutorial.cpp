/*
 * Hides the hint on a touch and stores nothing, unlike ShowTutorial.
 */
#include "game/tutorial/tutorial.hpp"

#include "engine/core/Entity.hpp"

namespace sky {

void tutorial::OnPointerDown(PointerEventData&) {
    if (Tutorial) Tutorial->SetActive(false);
}

}  // namespace sky
