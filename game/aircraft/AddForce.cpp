#include "game/aircraft/AddForce.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/physics/Rigidbody.hpp"

namespace sky {

namespace {

// Seeded, so a wreck scatters the same way on every run.
std::mt19937& Generator() {
    static std::mt19937 gen(20240611u);
    return gen;
}

// Uniform in -limit..+limit, both ends included.
float Spread(float limit) {
    const float lo = std::min(-limit, limit), hi = std::max(-limit, limit);
    if (lo == hi) return lo;
    std::uniform_real_distribution<float> d(lo, std::nextafter(hi, std::numeric_limits<float>::infinity()));
    return std::min(d(Generator()), hi);
}

Vector3 Spread(Vector3 limit) { return {Spread(limit.x), Spread(limit.y), Spread(limit.z)}; }

}  // namespace

void AddForce::Start() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    if (RandomForce) Force = Spread(Force);
    rb->AddForce(Force);
    if (RandomTurque) TurqueForce = Spread(TurqueForce);
    rb->AddTorque(TurqueForce);
}

}  // namespace sky
