#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

std::vector<std::string> gCalls;

constexpr const char* kSlotNames[] = {"Audio",     "UiEvents", "Physics",    "ServiceEvents", "AdEvents",
                                      "Animation", "Tweens",   "RenderList", "Renderer"};
static_assert(std::size(kSlotNames) == kSystemSlots, "a name for every slot");

// Stands in for the real system of slot S and records each hook it gets as "<slot>.<hook>".
template <SystemSlot S>
class Probe final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = S;
    static std::string Name() { return kSlotNames[static_cast<std::size_t>(S)]; }
    std::function<void()> onInput;  // runs inside OnInput, after recording it

    void OnInput() override {
        gCalls.push_back(Name() + ".OnInput");
        if (onInput) onInput();
    }
    void OnFixedStep(float) override { gCalls.push_back(Name() + ".OnFixedStep"); }
    void OnAfterUpdate() override { gCalls.push_back(Name() + ".OnAfterUpdate"); }
    void OnLateFrame() override { gCalls.push_back(Name() + ".OnLateFrame"); }
    void OnRender() override { gCalls.push_back(Name() + ".OnRender"); }
    void OnEndFrame() override { gCalls.push_back(Name() + ".OnEndFrame"); }
};

using AudioProbe = Probe<SystemSlot::Audio>;
using UiProbe = Probe<SystemSlot::UiEvents>;
using PhysicsProbe = Probe<SystemSlot::Physics>;
using ServiceProbe = Probe<SystemSlot::ServiceEvents>;
using AdProbe = Probe<SystemSlot::AdEvents>;
using AnimationProbe = Probe<SystemSlot::Animation>;
using TweenProbe = Probe<SystemSlot::Tweens>;
using ListProbe = Probe<SystemSlot::RenderList>;
using RendererProbe = Probe<SystemSlot::Renderer>;

// A second system that wrongly names an occupied slot.
class Squatter final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Physics;
};

class Hooks : public Component {
public:
    void Start() override { gCalls.push_back("component.Start"); }
    void FixedUpdate() override { gCalls.push_back("component.FixedUpdate"); }
    void Update() override { gCalls.push_back("component.Update"); }
    void LateUpdate() override { gCalls.push_back("component.LateUpdate"); }
};

// Every slot, in the order SystemSlot declares, at one hook.
std::vector<std::string> AllSlots(const std::string& hook) {
    std::vector<std::string> out;
    for (const char* name : kSlotNames) out.push_back(std::string(name) + "." + hook);
    return out;
}

void CreateInOrder(Engine& engine, const std::vector<SystemSlot>& order) {
    for (SystemSlot s : order) switch (s) {
            case SystemSlot::Audio: engine.System<AudioProbe>(); break;
            case SystemSlot::UiEvents: engine.System<UiProbe>(); break;
            case SystemSlot::Physics: engine.System<PhysicsProbe>(); break;
            case SystemSlot::ServiceEvents: engine.System<ServiceProbe>(); break;
            case SystemSlot::AdEvents: engine.System<AdProbe>(); break;
            case SystemSlot::Animation: engine.System<AnimationProbe>(); break;
            case SystemSlot::Tweens: engine.System<TweenProbe>(); break;
            case SystemSlot::RenderList: engine.System<ListProbe>(); break;
            case SystemSlot::Renderer: engine.System<RendererProbe>(); break;
            case SystemSlot::Count: break;
        }
}

}  // namespace

// The window build creates its renderer and sound first, the headless build
// whatever the first scene touches first: the frame must not care.
TEST(FrameOrder, SystemsRunInTheDeclaredOrderWhateverOrderTheyWereCreatedIn) {
    using S = SystemSlot;
    const std::vector<std::vector<S>> creationOrders = {
        {S::Renderer, S::RenderList, S::Tweens, S::Animation, S::AdEvents, S::ServiceEvents, S::Physics, S::UiEvents,
         S::Audio},
        {S::Renderer, S::Audio, S::ServiceEvents, S::RenderList, S::Physics, S::AdEvents, S::UiEvents, S::Animation,
         S::Tweens},
        {S::AdEvents, S::Tweens, S::UiEvents, S::Animation, S::Audio, S::RenderList, S::ServiceEvents, S::Renderer,
         S::Physics},
    };
    std::vector<std::string> expected;
    auto add = [&](std::vector<std::string> more) { expected.insert(expected.end(), more.begin(), more.end()); };
    add(AllSlots("OnInput"));
    add({"component.Start", "component.FixedUpdate"});
    add(AllSlots("OnFixedStep"));
    add({"component.Update"});
    add(AllSlots("OnAfterUpdate"));
    add({"component.LateUpdate"});
    add(AllSlots("OnLateFrame"));
    add(AllSlots("OnRender"));
    add(AllSlots("OnEndFrame"));

    for (std::size_t i = 0; i < creationOrders.size(); ++i) {
        SCOPED_TRACE("creation order " + std::to_string(i));
        TestWorld world;
        CreateInOrder(world.engine(), creationOrders[i]);
        world.Create("e")->AddComponent<Hooks>();
        gCalls.clear();
        world.Frame(0.02);  // exactly one fixed step
        EXPECT_EQ(gCalls, expected);
    }
}

// A system created while the frame walks the systems takes its place in the
// order: after the one creating it, it joins the same walk; before it, it
// waits for the next hook. None runs twice and none is skipped.
TEST(FrameOrder, ASystemCreatedDuringAWalkRunsOnceInItsPlace) {
    TestWorld world;
    Engine& engine = world.engine();
    auto& ui = engine.System<UiProbe>();
    ui.onInput = [&] {
        engine.System<AudioProbe>();
        engine.System<TweenProbe>();
        ui.onInput = nullptr;
    };
    gCalls.clear();
    world.Frame(0.01);  // no fixed step
    ASSERT_GE(gCalls.size(), 5u);
    EXPECT_THAT(std::vector<std::string>(gCalls.begin(), gCalls.begin() + 5),
                ::testing::ElementsAre("UiEvents.OnInput", "Tweens.OnInput", "Audio.OnAfterUpdate",
                                       "UiEvents.OnAfterUpdate", "Tweens.OnAfterUpdate"));
}

TEST(FrameOrder, SystemsAreFoundByTypeAndOneSlotHoldsOneType) {
    TestWorld world;
    Engine& engine = world.engine();
    EXPECT_EQ(engine.FindSystem<PhysicsProbe>(), nullptr);
    PhysicsProbe& made = engine.System<PhysicsProbe>();
    EXPECT_EQ(&engine.System<PhysicsProbe>(), &made);
    EXPECT_EQ(engine.FindSystem<PhysicsProbe>(), &made);
    EXPECT_DEATH(engine.System<Squatter>(), "both name system slot");
}
