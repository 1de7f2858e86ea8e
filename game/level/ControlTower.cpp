/*
 * Shows tower messages through coroutines that share one label and one background image. The
 * scripted list and single instructions work alike: set the text, start ShowText, wait, start
 * HideText. The fades are started but not awaited, so their second runs inside the waits of the
 * routine that started them.
 */
#include "game/level/ControlTower.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace sky {

void ControlTower::Start() {
    Instance = this;
    Entity* panel = text ? text->entity().parent() : nullptr;
    bgImage = panel ? panel->GetComponent<Image>() : nullptr;
}

void ControlTower::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ControlTower::SartShowInst() {
    // The only reset: a restarted list leaves the alphas where an interrupted fade left them.
    StopAllCoroutines();
    StartCoroutine(ShowInstructions());
}

void ControlTower::ShowInstruction(std::string inst, float time) { StartCoroutine(ShowInst(std::move(inst), time)); }

// An entry lasts time + hideDelay seconds: with time 2 and hideDelay 6, the text appears at 2 s,
// begins to fade at 7 s and the next entry's wait starts at 8 s.
Routine ControlTower::ShowInstructions() {
    for (std::size_t i = 0; i < instText.size(); ++i) {
        const Inst inst = instText[i];
        co_await Wait::Seconds(inst.time);
        if (text) text->text = inst.text;
        StartCoroutine(ShowText());
        co_await Wait::Seconds(inst.hideDelay - 1);
        StartCoroutine(HideText());
        co_await Wait::Seconds(1);
    }
}

Routine ControlTower::ShowInst(std::string inst, float time) {
    co_await Wait::Seconds(time);
    // Not queued: a newer instruction takes the label over at once.
    if (text) text->text = inst;
    StartCoroutine(ShowText());
    co_await Wait::Seconds(5);
    StartCoroutine(HideText());
    co_await Wait::Seconds(1);
}

void ControlTower::SetAlphas(float a) {
    if (text) text->color.a = a;
    if (bgImage) bgImage->color.a = a;
}

Routine ControlTower::ShowText() {
    SetAlphas(0);
    if (bgImage) bgImage->entity().SetActive(true);
    float timer = 0;
    while (timer < 1) {
        SetAlphas(timer);
        timer += Time::deltaTime;
        co_await Wait::NextFrame();
    }
    // The loop stops short of full alpha: with frames of 0.3 s it writes 0, 0.3, 0.6 and 0.9, so
    // the exact end value is set here.
    SetAlphas(1);
}

Routine ControlTower::HideText() {
    if (bgImage) bgImage->color.a = 1;
    float timer = 1;
    while (timer > 0) {
        SetAlphas(timer);
        timer -= Time::deltaTime;
        co_await Wait::NextFrame();
    }
    SetAlphas(0);
    if (bgImage) bgImage->entity().SetActive(false);
}

}  // namespace sky
