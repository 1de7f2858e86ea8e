/*
 * Times whole engine frames under a heavy sound load and a heavy animation load, and separately
 * the making of sound clips. The two frame benchmarks build a world once, run ten frames untimed
 * so that start-up work is not measured, then time one frame per iteration. Their world carries on
 * from one iteration to the next, so both keep feeding it work to hold the load up. The clip
 * benchmarks keep no state and make their clips afresh each time.
 */
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

// A busy level's sound: 60 sources, half looping, a click layered every few
// frames; measures a whole frame (advance plus mirroring into the output).
void BM_AudioFrame60Sources(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    auto loop = AudioClip::Create("loop", std::vector<float>(44100), 22050);
    auto click = AudioClip::Create("click", std::vector<float>(1000), 22050);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 60; ++i) {
        auto* s = world.Create(fmt::format("s{}", i))->AddComponent<AudioSource>();
        s->clip = loop;
        // Even indices loop, giving 30 endless sources and 30 that run out.
        s->loop = i % 2 == 0;
        s->volume = 0.5f;
        s->Play();
        sources.push_back(s);
    }
    world.Frames(10);
    int frame = 0;
    for (auto _ : state) {
        // The index is a multiple of 4 modulo 60, so clicks go round 15 sources (4, 8, up to 56,
        // then 0). All are even, hence looping ones, and the click lands on a source that is
        // already sounding.
        if (++frame % 4 == 0) sources[static_cast<std::size_t>(frame) % sources.size()]->PlayOneShot(click);
        // Restarts the sources that have run out; without this the load would sink to the looping
        // half as the run goes on.
        if (frame % 60 == 0)
            for (auto* s : sources)
                if (!s->isPlaying()) s->Play();
        world.Frame();
    }
}
BENCHMARK(BM_AudioFrame60Sources)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 100 animated panels (a pose and a float track each) plus 100 swinging flaps.
void BM_AnimFrame100Animators100Tweens(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    float sink = 0;
    // All 100 animators share this one controller, so its states and transitions are set up once
    // and their callbacks add to the same sink.
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("On");
    c->AddState("Off", 0.3f).AnimateFloat("alpha", {{0, 1}, {0.3f, 0}}, [&](Animator&, float v) { sink += v; });
    c->AddState("On", 0.3f)
        .AnimateFloat("alpha", {{0, 0}, {0.3f, 1}}, [&](Animator&, float v) { sink += v; })
        .AnimatePose("", {{0, {}, Quaternion::Euler(0, 0, 0)}, {0.3f, {0, 10, 0}, Quaternion::Euler(0, 0, 20)}})
        .Loop();
    c->AddTransition("Off", "On").WhenBool("On", true).Duration(0.1f);
    c->AddTransition("On", "Off").WhenBool("On", false).Duration(0.1f);
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        animators.push_back(world.Create(fmt::format("panel{}", i))->AddComponent<Animator>(c));
        auto* flap = world.Create(fmt::format("flap{}", i));
        // One pass takes 2 + 2 seconds, and Yoyo runs the next one backwards, so the flap swings
        // back without a jump.
        Tween::Sequence()
            ->AppendLocalRotate(flap->transform(), Vector3(0, 0, 20), 2)
            .AppendLocalRotate(flap->transform(), Vector3(0, 0, -20), 2)
            .SetLoops(-1, LoopType::Yoyo);
    }
    world.Frames(10);
    int frame = 0;
    for (auto _ : state) {
        // Flips every panel in the same frame, so the transitions come in bursts: one frame in 30
        // starts 100 of them, and the reported time averages that in.
        if (++frame % 30 == 0)
            for (auto* a : animators) a->SetBool("On", !a->GetBool("On"));
        world.Frame();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_AnimFrame100Animators100Tweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Making the clips at start-up: the largest (the 20 s menu loop) and all of them.
void BM_SynthMenuMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ClipSynth::MenuMusic());
}
BENCHMARK(BM_SynthMenuMusic)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SynthEveryClip(benchmark::State& state) {
    // One iteration makes every named clip, so the result is the total for the set, not the time
    // per clip.
    for (auto _ : state)
        for (const auto& name : ClipSynth::Names()) benchmark::DoNotOptimize(ClipSynth::Make(name));
}
BENCHMARK(BM_SynthEveryClip)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
