/*
 * Checks the SynthKit sound helpers by measuring whole buffers: level as root mean square, pitch
 * as a count of sign changes, and smoothness as the largest step between neighbouring samples.
 * Sine supplies known tones for the oscillator and filter tests, while the mixing and level tests
 * compare against small results worked out by hand. The tests share no changing state, so they can
 * run in any order.
 */
#include "engine/audio/SynthKit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sky {
namespace {

using Kit = SynthKit;

// Root mean square from index from to the end, so a test can skip a filter's start. from must be
// below x.size(), as the sum is divided by the number of samples read.
float Rms(const std::vector<float>& x, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < x.size(); ++i) sum += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size() - from)));
}

std::vector<float> Sine(float hz, double seconds) {
    std::vector<float> v(static_cast<std::size_t>(Kit::Samples(seconds)));
    Kit::Phasor osc(hz);
    for (float& s : v) s = osc.Next();
    return v;
}

TEST(SynthKit, Rng_SameSeedSameNoiseAndInItsRange) {
    Kit::Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float x = a.Range(-2, 3);
        EXPECT_EQ(x, b.Range(-2, 3));
        EXPECT_GE(x, -2.0f);
        EXPECT_LT(x, 3.0f);
        differs |= x != c.Range(-2, 3);
    }
    EXPECT_TRUE(differs);
    Kit::Rng zero(0);  // a zero seed would stick at zero in xorshift
    EXPECT_NE(zero.Next(), 0u);
}

// The rotating oscillator must stay a unit sine at its pitch over a long
// music loop, not drift in level or tune.
TEST(SynthKit, Phasor_StaysInTuneAndInLevelOverTwentySeconds) {
    std::vector<float> v = Sine(440, 20);
    int crossings = 0;
    for (std::size_t i = 1; i < v.size(); ++i) crossings += (v[i - 1] < 0) != (v[i] < 0);
    // A sine changes sign twice per period, so 20 s at 440 Hz gives 2 * 440 * 20 = 17600
    // crossings; the slack of 2 covers the ends.
    EXPECT_NEAR(crossings, 2 * 440 * 20, 2);
    const std::size_t lastSecond = v.size() - static_cast<std::size_t>(Kit::kRate);
    EXPECT_NEAR(Rms(v, lastSecond), 1 / std::sqrt(2.0f), 0.01f);
}

TEST(SynthKit, Biquad_PassesItsBandAndCutsTheOther) {
    struct Case {
        const char* what;
        Kit::Biquad filter;
        float passHz, cutHz;
    };
    Case cases[] = {
        {"low pass", Kit::Biquad::LowPass(500), 100, 5000},
        {"high pass", Kit::Biquad::HighPass(2000), 8000, 200},
        {"band pass", Kit::Biquad::BandPass(1000, 4), 1000, 6000},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit::Biquad pass = c.filter, cut = c.filter;
        std::vector<float> a = Sine(c.passHz, 0.5), b = Sine(c.cutHz, 0.5);
        pass.ProcessAll(a);
        cut.ProcessAll(b);
        // Only the second half is measured, after the filter's start-up swing. A unit sine has an
        // RMS of about 0.707, so above 0.6 it passed nearly whole.
        const std::size_t settled = a.size() / 2;
        EXPECT_GT(Rms(a, settled), 0.6f);
        EXPECT_LT(Rms(b, settled), 0.1f);
    }
}

// A filtered loop must join end to start as smoothly as it runs inside.
TEST(SynthKit, Biquad_FilteredLoopHasNoSeam) {
    std::vector<float> loop = Sine(200, 0.5);  // a whole number of periods
    Kit::Rng rng(7);
    for (float& s : loop) s += 0.3f * rng.Noise();
    auto lp = Kit::Biquad::LowPass(300);
    lp.ProcessLoop(loop);
    float maxStep = 0;
    for (std::size_t i = 1; i < loop.size(); ++i) maxStep = std::max(maxStep, std::fabs(loop[i] - loop[i - 1]));
    EXPECT_LE(std::fabs(loop.front() - loop.back()), maxStep);
}

TEST(SynthKit, MixIn_WrapsIntoTheStartOrCutsOff) {
    const std::vector<float> voice{1, 2, 3, 4};
    struct Case {
        int start;
        bool wrap;
        std::vector<float> mix;
    };
    // The gain of 2 turns the voice into 2, 4, 6, 8. From start 4 in a mix of 6, the 2 and 4 land
    // on indexes 4 and 5; wrapping carries 6 and 8 round to 0 and 1, cutting drops them. Starts of
    // -2 and 10 both wrap to 4.
    const Case cases[] = {
        {1, false, {0, 2, 4, 6, 8, 0}},
        {4, false, {0, 0, 0, 0, 2, 4}},
        {4, true, {6, 8, 0, 0, 2, 4}},
        {-2, false, {6, 8, 0, 0, 0, 0}},
        {-2, true, {6, 8, 0, 0, 2, 4}},
        {10, true, {6, 8, 0, 0, 2, 4}},
        {10, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << (c.wrap ? " wrapped" : " cut"));
        std::vector<float> mix(6, 0.0f);
        Kit::MixIn(mix, voice, c.start, 2, c.wrap);
        EXPECT_EQ(mix, c.mix);
    }
    std::vector<float> empty;
    Kit::MixIn(empty, voice, 0, 1, true);  // nothing to mix into: no division by zero
    EXPECT_TRUE(empty.empty());
}

TEST(SynthKit, NormalizeAndFadeEdges_ShapeTheLevel) {
    std::vector<float> v(static_cast<std::size_t>(Kit::kRate), 0.25f);
    v[100] = -0.5f;
    // The peak is taken by magnitude: 0.5 must become 0.8, so everything is scaled by 1.6 and 0.25
    // becomes 0.4.
    Kit::Normalize(v, 0.8f);
    EXPECT_FLOAT_EQ(v[100], -0.8f);
    EXPECT_FLOAT_EQ(v[5000], 0.4f);
    Kit::FadeEdges(v, 0.01f, 0.1f);
    EXPECT_EQ(v.front(), 0.0f);
    EXPECT_EQ(v.back(), 0.0f);
    // Half a second in, the middle lies outside both the 0.01 s fade-in and the 0.1 s fade-out.
    EXPECT_FLOAT_EQ(v[v.size() / 2], 0.4f);
    std::vector<float> silence(10, 0.0f);
    Kit::Normalize(silence, 1);  // silence stays silence
    EXPECT_EQ(silence, std::vector<float>(10, 0.0f));
}

}  // namespace
}  // namespace sky
