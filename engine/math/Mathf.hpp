/*
 * Scalar float helpers for clamping, interpolation, stepping and angles, nearly all defined inline
 * and free of state. The angle functions work in degrees and build on one another: Repeat wraps a
 * value, DeltaAngle turns that into a shortest turn, and LerpAngle and MoveTowardsAngle apply the
 * turn to the starting angle. SmoothDamp is the exception that carries something between calls,
 * through the caller's velocity.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace sky {

// Scalar helpers in the game's own vocabulary. Lerp clamps t to 0..1; the
// unclamped form is LerpUnclamped.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The gap between 1 and the next larger float, about 1.2e-7, not the smallest positive float.
    static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // The equality test avoids dividing by zero. A descending range works as well: InverseLerp(10,
    // 0, 2.5) is 0.75.
    static float InverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    // Hermite ease between from and to; t clamped.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The slope is zero at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Wraps t into 0..length.
    static float Repeat(float t, float length) {
        // floor rounds down, so negatives wrap upward: Repeat(-30, 360) is 330. The clamp absorbs
        // rounding error at the ends; length must be positive.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        // Folds a double-length cycle back on itself: PingPong(5, 3) gives 3 - |5 - 3| = 1.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles in degrees, -180..180.
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays
        // positive.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    // The result is not wrapped: LerpAngle(350, 10, 0.5) is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        // Within reach, the target is returned as given; otherwise the result may pass 360, as 350
        // towards 10 by 15 gives 365.
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance scales with the larger value, while the Epsilon term keeps it from
        // shrinking to nothing near zero.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float f) { return std::fabs(f); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    static int RoundToInt(float f) { return static_cast<int>(std::lround(f)); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // Critically damped spring toward target; velocity is carried by the caller.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);
};

}  // namespace sky
