#include "game/core/ClipSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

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

// A fingerprint of every clip's samples, bit for bit. The recipes are tuned by
// ear; a change here that was not meant (a reordered noise draw, a primitive
// rounding differently) would alter what the player hears without failing
// any of the checks above. Update a value only when a sound is changed on purpose.
TEST(ClipSynth, EveryClipKeepsItsExactSamples) {
    auto fingerprint = [](const std::vector<float>& x) {
        std::uint64_t h = 1469598103934665603ull;
        for (float s : x) {
            std::uint32_t bits;
            std::memcpy(&bits, &s, sizeof bits);
            for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
        }
        return h;
    };
    struct Expected {
        const char* name;
        std::size_t samples;
        std::uint64_t fingerprint;
    };
    static const Expected expected[] = {
        {"button_click", 1103u, 0x215fc9d628cc2e08ull},
        {"coin", 11025u, 0xb254e8c705194975ull},
        {"engine_fly", 44100u, 0xaf5b5b944704a221ull},
        {"engine_idle", 44100u, 0xf286c7acbaabe734ull},
        {"engine_run", 44100u, 0xbd43bf54714c4252ull},
        {"explosion", 57330u, 0x74bad89b4884364eull},
        {"gameplay_music", 378016u, 0x4b841d7dc18fff8cull},
        {"ground_hit", 33075u, 0x5c0fb914cf19976cull},
        {"level_complete", 44100u, 0xee695c76d84b69a1ull},
        {"level_fail", 41895u, 0x31af2031c0df0a1bull},
        {"menu_music", 440992u, 0x0e69d783acc71505ull},
        {"radio_landing", 19845u, 0xd7ecb5c4d87399acull},
        {"radio_takeoff", 19845u, 0xfe984750713b5e82ull},
        {"ring_chime", 24255u, 0x80720f84b5c938d9ull},
        {"splash", 28665u, 0xc5c07f53182092e2ull},
        {"tyre_screech", 17640u, 0x57498bf2d539d32bull},
    };
    ASSERT_EQ(ClipSynth::Names().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        auto clip = ClipSynth::Get(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples().size(), e.samples);
        EXPECT_EQ(fingerprint(clip->samples()), e.fingerprint);
    }
}

}  // namespace
}  // namespace sky
