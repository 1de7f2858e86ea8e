#include "game/presentation/ChangeSkyBox.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "game/presentation/SkyboxControl.hpp"

namespace sky {

void ChangeSkyBox::Start() { StartCoroutine(SwitchLater()); }

Routine ChangeSkyBox::SwitchLater() {
    // Even with no delay the switch waits for the routine's first resumption,
    // so everything built with the level has woken before the sky turns.
    co_await Wait::Seconds(timeDelay);
    if (!skyboxControl) {
        Log::Warning("ChangeSkyBox on {}: no SkyboxControl to switch; the sky stays as it is", entity().name);
        co_return;
    }
    if (targetSkyBox == TargetSkyBox::Night)
        skyboxControl->ChangeSkyboxToNight();
    else
        skyboxControl->ChangeSkyBoxToDay();
}

}  // namespace sky
