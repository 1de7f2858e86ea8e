#include "engine/audio/ClipSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace sky {
namespace {

float Peak(const std::vector<float>& x, std::size_t from, std::size_t to) {
    float m = 0;
    for (std::size_t i = from; i < to && i < x.size(); ++i) m = std::max(m, std::fabs(x[i]));
    return m;
}

float Rms(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

int ZeroCrossings(const std::vector<float>& x) {
    int n = 0;
    for (std::size_t i = 1; i < x.size(); ++i) n += (x[i - 1] < 0) != (x[i] < 0);
    return n;
}

// Every clip is checked once; the shared copies keep the test quick.
TEST(ClipSynth, EveryClipIsAudibleUnclippedAndBuiltForItsUse) {
    ASSERT_GE(ClipSynth::Names().size(), 15u);
    for (const std::string& name : ClipSynth::Names()) {
        SCOPED_TRACE(name);
        auto clip = ClipSynth::Get(name);
        ASSERT_NE(clip, nullptr);
        const auto& x = clip->samples();
        const std::size_t ms = static_cast<std::size_t>(clip->sampleRate() / 1000);
        EXPECT_EQ(clip->sampleRate(), ClipSynth::kSampleRate);
        EXPECT_EQ(clip->name(), name);
        EXPECT_LE(Peak(x, 0, x.size()), 0.9f);   // headroom: never clips, even layered a little
        EXPECT_GE(Peak(x, 0, x.size()), 0.4f);   // and not whisper-quiet either
        EXPECT_GT(Rms(x, 0, x.size()), 0.05f);
        if (ClipSynth::IsLoop(name)) {
            EXPECT_GE(clip->length(), 1.9f);
            // A loop runs through its seam: the step from the last sample to the
            // first is no bigger than any step inside, and the end is not faded.
            float maxStep = 0;
            for (std::size_t i = 1; i < x.size(); ++i) maxStep = std::max(maxStep, std::fabs(x[i] - x[i - 1]));
            EXPECT_LE(std::fabs(x.front() - x.back()), maxStep);
            EXPECT_GT(Rms(x, x.size() - 20 * ms, x.size()), 0.03f);
            EXPECT_GT(Rms(x, 0, 20 * ms), 0.03f);
        } else {
            // One-shots are short and start and end without a click.
            EXPECT_LE(clip->length(), 3.0f);
            EXPECT_LT(std::fabs(x.front()), 0.01f);
            EXPECT_LT(Peak(x, x.size() - 5 * ms, x.size()), 0.02f);
        }
    }
}

TEST(ClipSynth, EngineLoopsRiseInPitchFromIdleToFlight) {
    int idle = ZeroCrossings(ClipSynth::Get("engine_idle")->samples());
    int run = ZeroCrossings(ClipSynth::Get("engine_run")->samples());
    int fly = ZeroCrossings(ClipSynth::Get("engine_fly")->samples());
    EXPECT_LT(idle, run);
    EXPECT_LT(run, fly);
}

TEST(ClipSynth, SameClipOnEveryRunAndSharedByName) {
    for (const char* name : {"engine_fly", "splash", "explosion", "radio_takeoff", "menu_music"}) {
        SCOPED_TRACE(name);
        auto a = ClipSynth::Make(name), b = ClipSynth::Make(name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->samples(), b->samples());
        EXPECT_NE(a, b);
        EXPECT_EQ(ClipSynth::Get(name), ClipSynth::Get(name));
        EXPECT_EQ(ClipSynth::Get(name)->samples(), a->samples());
    }
    // The two tower calls must be told apart by ear.
    EXPECT_NE(ClipSynth::Get("radio_takeoff")->samples(), ClipSynth::Get("radio_landing")->samples());
}

TEST(ClipSynth, UnknownNameIsNamedInTheLog) {
    LogCapture log;
    EXPECT_EQ(ClipSynth::Get("engine_jet"), nullptr);
    EXPECT_TRUE(log.Contains("ClipSynth: no clip named 'engine_jet'"));
    EXPECT_FALSE(ClipSynth::IsLoop("engine_jet"));
    EXPECT_TRUE(ClipSynth::IsLoop("menu_music"));
}

}  // namespace
}  // namespace sky
