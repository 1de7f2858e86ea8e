/*
 * Runs a particle emitter step by step. Simulate moves the living particles, has EmitSpan spawn
 * those that fall due, then drops the dead, tests the trigger volume, rebuilds the bounds and
 * calls the listeners. Spawn and the trigger test use the pose cached in emitterPosition_ and
 * emitterRotation_, so Simulate and Emit refresh it before spawning. The entered and exited lists
 * hold indices into particles_ and last until the next unpaused Simulate or a Clear.
 */
#include "engine/gfx/ParticleSystem.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/RenderRegistry.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {
namespace {

constexpr float kGravity = -9.81f;
constexpr std::uint64_t kPcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kPcgIncrement = 1442695040888963407ULL;

// Steps the 64-bit state linearly and scrambles the old state into 32 bits, its top five bits
// choosing how far to rotate right. When rot is 0, the & 31 turns a left shift by 32, which is
// undefined, into a shift by 0.
std::uint32_t Pcg(std::uint64_t& state) {
    std::uint64_t old = state;
    state = old * kPcgMultiplier + kPcgIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace

float ParticleSystem::Particle::NormalizedAge() const {
    // A particle with 0.5 s left of 2 s is at 0.75; one without a positive lifetime counts as
    // fully aged, which also avoids dividing by zero.
    return startLifetime > 0 ? Mathf::Clamp01(1.0f - remainingLifetime / startLifetime) : 1.0f;
}

bool ParticleSystem::TriggerModule::Contains(Vector3 p) const {
    if (shape == TriggerShape::Sphere) return (p - center).sqrMagnitude() <= radius * radius;
    return Bounds(center, size).Contains(p);
}

ParticleSystem::~ParticleSystem() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

void ParticleSystem::Start() {
    started_ = true;
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Get().Add(*this);
    // The first time, Start decides, so settings made right after the
    // component was added still count.
    if (started_ && main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (slot_.registry) slot_.registry->Remove(*this);
    Stop(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Play() {
    // Resuming only lifts the pause: cycle time, emission carry and random state go on from where
    // they stood.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    // The generator is reseeded at the next Emit or Simulate, so a randomSeed set just after Play
    // still counts.
    reseed_ = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    playing_ = emitting_ = paused_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    // Pausing a stopped system must do nothing, or the next Play would take its resume path and
    // never start emission.
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
    // These lists index into particles_, so they have to be emptied with it.
    entered_.clear();
    exited_.clear();
    bounds_ = Bounds(emitterPosition_, {});
}

void ParticleSystem::Reseed() {
    // Two steps around the seed, as the generator's authors start it.
    rng_ = 0;
    Pcg(rng_);
    rng_ += main.randomSeed;
    Pcg(rng_);
    reseed_ = false;
}

// The top 24 bits fit a float exactly, so the result runs from 0 up to, but never reaching, 1.
float ParticleSystem::NextRandom() { return static_cast<float>(Pcg(rng_) >> 8) * (1.0f / 16777216.0f); }

// A range with equal ends draws no random number, so widening it shifts every later draw of the
// sequence.
float ParticleSystem::Sample(Range r) { return r.min == r.max ? r.min : r.min + (r.max - r.min) * NextRandom(); }

void ParticleSystem::Refresh(Particle& p) const {
    float age = p.NormalizedAge();
    p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(age) : p.startColor;
    p.size = sizeOverLifetime.enabled
                 ? p.startSize * Mathf::LerpUnclamped(sizeOverLifetime.startMultiplier, sizeOverLifetime.endMultiplier, age)
                 : p.startSize;
}

void ParticleSystem::Advance(Particle& p, float dt, Vector3 gravity) const {
    if (dt > 0) {
        p.remainingLifetime -= dt;
        // Velocity changes first and the move uses the new value: from rest, 0.1 s at -9.81 gives
        // a speed of -0.981 and a drop of 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    Refresh(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == SimulationSpace::World) return p.position;
    return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::Spawn(float age) {
    // At the limit the particle is dropped before any random number is drawn.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 local, dir = Vector3::forward();
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ShapeType::Cone: {
                // Uniform over the base disc; the further out, the more the
                // direction leans out, up to the cone's angle at the rim.
                float r = std::sqrt(NextRandom());
                float phi = 2.0f * Mathf::PI * NextRandom();
                // A draw of 0.25 gives r = 0.5, since half the radius holds a quarter of the disc;
                // with an angle of 30 the direction then leans 15 degrees.
                float tilt = r * shape.angle * Mathf::Deg2Rad;
                local = {std::cos(phi) * r * shape.radius, std::sin(phi) * r * shape.radius, 0};
                dir = {std::cos(phi) * std::sin(tilt), std::sin(phi) * std::sin(tilt), std::cos(tilt)};
                break;
            }
            case ShapeType::Sphere: {
                float z = 2.0f * NextRandom() - 1.0f;
                float phi = 2.0f * Mathf::PI * NextRandom();
                float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {ring * std::cos(phi), ring * std::sin(phi), z};
                // The cube root spreads points evenly through the volume: a draw of 0.125 lands at
                // half the radius, which encloses an eighth of the ball.
                local = dir * (shape.radius * std::cbrt(NextRandom()));
                break;
            }
            case ShapeType::Box: {
                float x = NextRandom() - 0.5f, y = NextRandom() - 0.5f, z = NextRandom() - 0.5f;
                local = Vector3::Scale({x, y, z}, shape.boxSize);
                break;
            }
        }
    }
    Particle p;
    float speed = Sample(main.startSpeed);
    // The lower limit keeps startLifetime above zero, so a particle spawned with age 0 is not dead
    // at once.
    p.startLifetime = p.remainingLifetime = std::max(Sample(main.startLifetime), 1e-4f);
    p.startSize = Sample(main.startSize);
    p.startColor = main.startColor;
    p.randomSeed = Pcg(rng_);
    Vector3 gravity{0, kGravity * main.gravityModifier, 0};
    if (main.simulationSpace == SimulationSpace::World) {
        p.position = emitterPosition_ + emitterRotation_ * local;
        p.velocity = emitterRotation_ * dir * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
        // Local particles move in the emitter's frame, so gravity is turned into it and still
        // pulls down in the world when the emitter is tilted.
        gravity = Quaternion::Inverse(emitterRotation_) * gravity;
    }
    // Born part-way through the step: it has already lived the rest of it.
    Advance(p, age, gravity);
    if (p.remainingLifetime <= 0) return;
    if (trigger.enabled) {
        Vector3 world = main.simulationSpace == SimulationSpace::World ? p.position
                                                                       : emitterPosition_ + emitterRotation_ * p.position;
        // Recording the state at birth means a particle born inside the volume does not count as
        // entering it.
        p.insideTrigger = trigger.Contains(world);
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (reseed_) Reseed();
    emitterPosition_ = transform().position();
    emitterRotation_ = transform().rotation();
    for (int i = 0; i < count; ++i) Spawn(0);
}

// Spawns what falls due in the cycle time from `from` up to but not including `to`, so a burst on
// the border of two spans fires once. stepOffset is the part of dt used by earlier spans. With dt
// 0.1, offset 0 and from 1.0, a birth at 1.04 gets age 0.06.
void ParticleSystem::EmitSpan(float from, float to, float stepOffset, float dt) {
    if (!emission.enabled) return;
    auto ageAt = [&](double cycleTime) {
        return static_cast<float>(std::max(0.0, static_cast<double>(dt) - (stepOffset + cycleTime - from)));
    };
    for (const Burst& b : emission.bursts) {
        int cycles = b.cycleCount <= 0 ? INT_MAX : b.cycleCount;
        // Without a positive interval all repeats would fall at the same moment, so the burst
        // fires once.
        if (b.repeatInterval <= 0) cycles = 1;
        // Skip the repeats already behind us instead of walking them.
        int first = 0;
        if (b.repeatInterval > 0 && from > b.time)
            first = static_cast<int>(std::min<double>(std::ceil((from - b.time) / b.repeatInterval), INT_MAX));
        // Starting one repeat early guards against rounding in the division; the check against
        // `from` discards the extra one. With time 0, interval 0.5 and from 1.2, first is 3, the
        // loop starts at 2 (1.0, skipped) and goes on to 1.5.
        for (int c = std::max(0, first - 1); c < cycles; ++c) {
            double at = b.time + static_cast<double>(c) * b.repeatInterval;
            if (at >= to) break;
            if (at < from) continue;
            for (int k = 0; k < b.count; ++k) Spawn(ageAt(at));
        }
    }
    float rate = emission.rateOverTime;
    if (rate <= 0) return;
    double before = emitCarry_;
    // The fraction is kept for the next span: a rate of 10 over 0.25 s adds 2.5, giving two
    // particles and leaving 0.5.
    emitCarry_ += static_cast<double>(rate) * (to - from);
    double whole = std::floor(emitCarry_);
    emitCarry_ -= whole;
    // Particles cut off here have already left the carry, so they are lost rather than postponed.
    int n = static_cast<int>(std::min<double>(whole, main.maxParticles));
    for (int k = 0; k < n; ++k) {
        // The k-th particle of this span was due when the carry crossed k + 1.
        double due = (k + 1 - before) / rate;
        Spawn(ageAt(from + due));
    }
}

void ParticleSystem::Simulate(float dt) {
    if (paused_) return;
    if (reseed_) Reseed();
    // Written as a negation so that NaN becomes 0 too.
    if (!(dt > 0)) dt = 0;
    entered_.clear();
    exited_.clear();
    emitterPosition_ = transform().position();
    emitterRotation_ = transform().rotation();

    Vector3 gravity{0, kGravity * main.gravityModifier, 0};
    if (main.simulationSpace == SimulationSpace::Local) gravity = Quaternion::Inverse(emitterRotation_) * gravity;
    // This must come before emission, because Spawn already advances a newborn by its own age and
    // it would otherwise move twice.
    for (Particle& p : particles_) Advance(p, dt, gravity);

    if (emitting_ && dt > 0) {
        // The minimum keeps a looping system with zero duration from taking empty spans forever.
        float duration = std::max(main.duration, 0.01f);
        float remaining = dt, offset = 0;
        while (emitting_ && remaining > 0) {
            // A span ends at the end of the cycle: with duration 1, time_ 0.9 and dt 0.3, a
            // looping system emits for 0.1, wraps, then emits for 0.2 at offset 0.1.
            float span = std::clamp(duration - time_, 0.0f, remaining);
            EmitSpan(time_, time_ + span, offset, dt);
            time_ += span;
            offset += span;
            remaining -= span;
            if (time_ >= duration) {
                if (main.looping) {
                    time_ = 0;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }

    // Drop the dead and see who crossed the trigger volume, in one pass that
    // keeps the survivors in birth order.
    std::size_t kept = 0;
    Vector3 lo, hi;
    float biggest = 0;
    for (std::size_t r = 0; r < particles_.size(); ++r) {
        Particle p = particles_[r];
        // A particle that expires inside the volume goes without an exit event.
        if (p.remainingLifetime <= 0) continue;
        Vector3 world = main.simulationSpace == SimulationSpace::World ? p.position
                                                                       : emitterPosition_ + emitterRotation_ * p.position;
        if (trigger.enabled) {
            bool inside = trigger.Contains(world);
            bool was = p.insideTrigger;
            p.insideTrigger = inside;
            if (inside && !was) {
                if (trigger.enter == TriggerAction::Kill) continue;
                // `kept` is the index this particle will have after compaction, so it is noted
                // before the increment below.
                if (trigger.enter == TriggerAction::Callback) entered_.push_back(kept);
            } else if (!inside && was) {
                if (trigger.exit == TriggerAction::Kill) continue;
                if (trigger.exit == TriggerAction::Callback) exited_.push_back(kept);
            }
        }
        lo = kept == 0 ? world : Vector3::Min(lo, world);
        hi = kept == 0 ? world : Vector3::Max(hi, world);
        biggest = std::max(biggest, std::fabs(p.size));
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (kept == 0) {
        bounds_ = Bounds(emitterPosition_, {});
    } else {
        bounds_ = Bounds::FromMinMax(lo, hi);
        // lo and hi enclose only the particle centres, so the box is grown by the largest size.
        bounds_.Expand(biggest);
    }

    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Listeners run last, when indices and bounds are final, so a handler can read and write back
    // the trigger particles.
    if (!entered_.empty() || !exited_.empty()) NotifyListeners();
}

int ParticleSystem::GetTriggerParticles(TriggerEvent type, std::vector<Particle>& out) const {
    const auto& list = type == TriggerEvent::Enter ? entered_ : exited_;
    out.clear();
    out.reserve(list.size());
    for (std::size_t i : list) out.push_back(particles_[i]);
    return static_cast<int>(out.size());
}

void ParticleSystem::SetTriggerParticles(TriggerEvent type, const std::vector<Particle>& given) {
    const auto& list = type == TriggerEvent::Enter ? entered_ : exited_;
    if (given.size() != list.size()) {
        Log::Error("particle system on '{}': SetTriggerParticles: {} particles given for the {} that {} this step; "
                   "pass back the list GetTriggerParticles filled",
                   entity().name, given.size(), list.size(), type == TriggerEvent::Enter ? "entered" : "exited");
        return;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        Particle& live = particles_[list[k]];
        bool inside = live.insideTrigger;
        live = given[k];
        // The live flag is kept whatever the caller passes, so a particle moved across the border
        // is noticed by the next trigger test.
        live.insideTrigger = inside;
        // Colour and size are worked out again from the start values, so edits to them are
        // overwritten; change startColor or startSize instead.
        Refresh(live);
    }
}

void ParticleSystem::AddTriggerListener(Component& owner, std::function<void()> handler) {
    listeners_.push_back({Handle<Component>(&owner), std::move(handler)});
}

void ParticleSystem::RemoveTriggerListeners(const Component& owner) {
    // Entries whose owner is gone are cleared out along the way.
    std::erase_if(listeners_, [&](const Listener& l) { return !l.owner || l.owner.get() == &owner; });
}

void ParticleSystem::NotifyListeners() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    // A handler may add or remove listeners: walk a copy.
    std::vector<Listener> now = listeners_;
    for (const Listener& l : now)
        if (Component* c = l.owner.get(); c && c->isActiveAndEnabled()) l.handler();
}

std::string ParticleSystem::DebugInfo() const {
    return fmt::format("{}, {} particles, {}/s", isPlaying() ? (isEmitting() ? "playing" : "playing out") : "stopped",
                       particles_.size(), emission.rateOverTime);
}

}  // namespace sky
