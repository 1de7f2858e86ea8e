#include "game/camera/LookAtTargets.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"

namespace sky {

void LookAtTargets::Update() {
    // The last active one wins; its own flag counts, not its parents'.
    for (Entity* e : targets)
        if (e && e->activeSelf()) target = &e->transform();
    if (target) transform().LookAt(*target);
}

}  // namespace sky
