/*
 * Counts the level's rings once at start, then rewrites the label only when the shared counter
 * changes.
 */
#include "game/presentation/RingCounter.hpp"

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/RingScript.hpp"

namespace sky {

void RingCounter::Start() {
    total_ = static_cast<int>(Entity::FindAllByType<RingScript>().size());
    GameplayControl::rings = total_;
    if (box) box->SetActive(total_ > 0);
}

void RingCounter::LateUpdate() {
    if (total_ == 0 || !text || shown_ == GameplayControl::rings) return;
    shown_ = GameplayControl::rings;
    // Shows the rings gone, not those left: 10 in total with 7 remaining reads "RINGS 3/10".
    text->text = fmt::format("RINGS {}/{}", total_ - shown_, total_);
}

}  // namespace sky
