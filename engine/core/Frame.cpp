// The frame, in the order of the engine contract. Each step names the part of
// the engine that runs it; the engine systems are called in SystemSlot order.
#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/detail/DestroyQueue.hpp"
#include "engine/core/detail/Lifecycle.hpp"
#include "engine/core/detail/SceneLoader.hpp"
#include "engine/core/detail/Scheduler.hpp"
#include "engine/core/detail/TimeSlack.hpp"
#include "engine/input/Input.hpp"

namespace sky {

void Engine::Frame() {
    current_ = this;
    AdvanceTime();

    // 1. input
    Input::BeginFrame();
    VirtualInput::BeginFrame();
    EachSystem(&EngineSystem::OnInput);
    lifecycle_->RunPendingStarts();

    // 2. fixed steps: FixedUpdate, the physics step and its contacts
    accumulator_ += Time::deltaTime;
    RunFixedSteps();

    // 3. update
    lifecycle_->RunPendingStarts();
    lifecycle_->Update();

    // 4. delayed calls and routines, then the systems that follow them
    scheduler_->RunInvokes();
    scheduler_->Resume(false);
    EachSystem(&EngineSystem::OnAfterUpdate);

    // 5. late update
    lifecycle_->LateUpdate();
    EachSystem(&EngineSystem::OnLateFrame);

    // 6. render
    EachSystem(&EngineSystem::OnRender);

    // 7. end of frame
    scheduler_->Resume(true);

    // 8. destroys and scene switch
    destroys_->Process();
    scenes_->SwitchIfDue();
    EachSystem(&EngineSystem::OnEndFrame);
}

void Engine::AdvanceTime() {
    double now = clock_->Now();
    double real = std::max(0.0, now - lastFrameTime_);
    lastFrameTime_ = now;
    float scale = std::max(0.0f, Time::timeScale);
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(real);
    Time::unscaledTimeAsDouble = now - startTime_;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::deltaTime = static_cast<float>(std::min(real, static_cast<double>(Time::maximumDeltaTime))) * scale;
    Time::timeAsDouble += Time::deltaTime;
    Time::time = static_cast<float>(Time::timeAsDouble);
}

void Engine::RunFixedSteps() {
    const double step = Time::fixedDeltaTime;
    if (step <= 0) return;
    while (accumulator_ + detail::kTimeSlack * 1e-3 >= step) {
        accumulator_ -= step;
        float frameDelta = Time::deltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        lifecycle_->FixedUpdate();
        EachSystem(&EngineSystem::OnFixedStep, Time::fixedDeltaTime);
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
}

template <class... A>
void Engine::EachSystem(void (EngineSystem::*hook)(A...), A... args) {
    for (EngineSystem* s : systems_)
        if (s) (s->*hook)(args...);
}

}  // namespace sky
