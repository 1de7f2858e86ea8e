/*
 * Runs one fade per activation as a coroutine that drives the image's alpha from 0 to 1 and back.
 */
#include "game/presentation/ScreenFade.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/Image.hpp"

namespace sky {

void ScreenFade::OnEnable() {
    if (!image) image = GetComponent<Image>();
    SetAlpha(0);
    StartCoroutine(Fade());
}

void ScreenFade::SetAlpha(float a) {
    if (image) image->color.a = Mathf::Clamp01(a);
}

Routine ScreenFade::Fade() {
    // Real time: the cut-scene runs the clock five times faster meanwhile.
    for (float t = 0; t < fadeIn; t += Time::unscaledDeltaTime) {
        // Half of fadeIn gives alpha 0.5; a zero fadeIn skips the loop and so the division.
        SetAlpha(t / fadeIn);
        co_await Wait::NextFrame();
    }
    // The loop stops short of full alpha, so the end value is set exactly.
    SetAlpha(1);
    co_await Wait::Realtime(hold);
    for (float t = 0; t < fadeOut; t += Time::unscaledDeltaTime) {
        SetAlpha(1 - t / fadeOut);
        co_await Wait::NextFrame();
    }
    SetAlpha(0);
    entity().SetActive(false);
}

}  // namespace sky
