#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/gfx/Bounds.hpp"
#include "engine/gfx/Gradient.hpp"
#include "engine/gfx/detail/RegistrySlot.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class Material;

// Particles simulated on the CPU once per frame, after LateUpdate, by the
// frame's scaled time (so they freeze at time scale 0 and race at 5). The
// settings are grouped the way effects are authored: main, emission, shape,
// colour and size over life, a trigger volume and how to draw them.
// Random values come from a seeded generator that restarts with each Play,
// so an effect plays out the same way every time.
class ParticleSystem final : public Component {
public:
    // A constant (min = max) or a uniform pick between two constants.
    struct Range {
        float min = 0, max = 0;
        constexpr Range() = default;
        constexpr Range(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a number
        constexpr Range(float lo, float hi) : min(lo), max(hi) {}
    };
    enum class SimulationSpace { Local, World };
    enum class ShapeType { Cone, Sphere, Box };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    enum class TriggerEvent { Enter, Exit };
    enum class TriggerAction { Ignore, Kill, Callback };
    enum class TriggerShape { Box, Sphere };
    enum class RenderMode { Billboard, Stretched };

    struct Particle {
        Vector3 position;  // in the system's simulation space
        Vector3 velocity;
        float startLifetime = 1;
        float remainingLifetime = 1;
        float startSize = 1;
        float size = 1;     // current, after size over lifetime
        Color startColor;
        Color color;        // current, after colour over lifetime
        std::uint32_t randomSeed = 0;
        bool insideTrigger = false;  // where the last step left it
        // 0 at birth, 1 at death.
        float NormalizedAge() const;
    };

    struct Burst {
        float time = 0;        // seconds into each cycle
        int count = 1;
        int cycleCount = 1;    // 0 repeats for as long as the system emits
        float repeatInterval = 1;
    };

    struct MainModule {
        float duration = 5;
        bool looping = true;
        bool playOnAwake = true;
        Range startLifetime = 5;
        Range startSpeed = 5;
        Range startSize = 1;
        Color startColor = Color::white();
        float gravityModifier = 0;  // multiple of the world's gravity (−9.81 on y)
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        bool useUnscaledTime = false;
        std::uint32_t randomSeed = 1;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second; may change every frame
        std::vector<Burst> bursts;
    };
    // Where particles are born, in the entity's frame; they leave along +z
    // (the cone's axis, the box's forward) or straight out of the sphere.
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float angle = 25;   // cone half-angle, degrees
        float radius = 1;   // cone base, sphere
        Vector3 boxSize{1, 1, 1};
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;     // multiplies the start colour
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float startMultiplier = 1;
        float endMultiplier = 0;
    };
    // A volume in world space. Particles crossing its surface are listed
    // for that frame as entering or exiting (when the action is Callback),
    // or killed (Kill).
    struct TriggerModule {
        bool enabled = false;
        TriggerShape shape = TriggerShape::Box;
        Vector3 center;
        Vector3 size{1, 1, 1};  // box
        float radius = 0.5f;    // sphere
        TriggerAction enter = TriggerAction::Ignore;
        TriggerAction exit = TriggerAction::Callback;
        bool Contains(Vector3 worldPoint) const;
    };
    struct RendererModule {
        std::shared_ptr<Material> material;  // none: unlit, coloured by the particle
        RenderMode renderMode = RenderMode::Billboard;
        float lengthScale = 2;  // stretched: length per unit of speed
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    TriggerModule trigger;
    RendererModule renderer;

    ~ParticleSystem() override;

    // Starts a stopped system from the beginning of its cycle (the seed
    // restarts too); resumes a paused one; does nothing while emitting.
    void Play();
    // Ends emission; the living particles play out unless cleared.
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits at once, whether playing or not.
    void Emit(int count);
    // Advances the system by `dt` seconds; the frame does this by itself.
    void Simulate(float dt);

    // From Play until Stop, or until a one-shot's last particle dies.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;
    // World-space box around the living particles (their size included).
    const Bounds& bounds() const { return bounds_; }

    // The particles that crossed the trigger volume in the last step, as
    // copies; change them and hand them back with SetTriggerParticles (same
    // list, same order) to change the living particles.
    int GetTriggerParticles(TriggerEvent type, std::vector<Particle>& out) const;
    void SetTriggerParticles(TriggerEvent type, const std::vector<Particle>& particles);
    // Called after a step that listed particles, while `owner` is active and
    // enabled; dropped when `owner` is destroyed.
    void AddTriggerListener(Component& owner, std::function<void()> handler);
    void RemoveTriggerListeners(const Component& owner);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string DebugInfo() const override;

private:
    friend class RenderRegistry;
    struct Listener {
        Handle<Component> owner;
        std::function<void()> handler;
    };

    float NextRandom();  // 0..1
    float Sample(Range r);
    void Spawn(float age);
    void EmitSpan(float from, float to, float stepOffset, float dt);
    void Advance(Particle& p, float dt, Vector3 gravity) const;
    void Refresh(Particle& p) const;
    void Reseed();
    void NotifyListeners();

    std::vector<Particle> particles_;
    std::vector<std::size_t> entered_, exited_;
    std::vector<Listener> listeners_;
    Bounds bounds_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool started_ = false;
    bool reseed_ = true;
    float time_ = 0;
    double emitCarry_ = 0;
    std::uint64_t rng_ = 0;
    // The emitter's pose, read once per step.
    Vector3 emitterPosition_;
    Quaternion emitterRotation_;
    detail::RegistrySlot slot_;
};

}  // namespace sky
