/*
 * Builds a plane in code from its PlaneConfig: the mesh is put together from boxes, cylinders,
 * cones and spheres, with no model file. Frame turns length and span into the shared proportions,
 * and the airframe, propellers, gear, colliders and sensor are laid out from them, nose towards +z
 * and the root at the fuselage axis. Build makes the plane that flies, adding the Rigidbody and
 * AirplaneControl first because later parts are handed pointers to them or fill their fields.
 * Spawn reaches Build through the Template from Make, while Showcase draws only the airframe and
 * propellers.
 */
#include "scenes/planes/PlaneBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/EngineSound.hpp"
#include "game/aircraft/Flaps.hpp"
#include "game/aircraft/LandingGearController.hpp"
#include "game/aircraft/RotatePropeller.hpp"
#include "game/aircraft/Sink.hpp"
#include "game/aircraft/SpeedEffect.hpp"
#include "game/aircraft/WheelGrounded.hpp"
#include "scenes/planes/PlaneEffects.hpp"
#include "scenes/world/MeshKit.hpp"

namespace sky {
namespace {

using Engines = PlaneConfig::Engines;

constexpr Color kGlass = Color::Hex(0x2c3e55);
constexpr Color kDark = Color::Hex(0x2a2a2e);
constexpr Color kTyre = Color::Hex(0x1e1e1e);
constexpr Color kMetal = Color::Hex(0x9aa3ab);

// Proportions every plane shares, from its length and span.
struct Frame {
    // Length and span as configured. Offsets along z are fractions of L, with the nose tip at +0.5
    // L and the tail at -0.5 L; offsets along the wing are mostly fractions of S.
    float L, S;
    float R;       // fuselage radius
    float G;       // ground clearance under the fuselage at rest
    float wingY;   // height of the wing
    float chord;
    float travel;  // suspension
    float wheel;   // wheel radius
    float mountY;  // where the wheel rays start
    float track;   // half the distance between the main wheels

    // The order of the assignments matters: G needs R, and travel, wheel and mountY need G. For a
    // length of 10, R is 0.55 and G is 0.495 + 0.4 + 0.4 = 1.295; for 40 they are 2.2 and 3.98.
    explicit Frame(const PlaneConfig& p) : L(p.length), S(p.span) {
        // The floor of 0.55 holds for planes up to a length of 10; above that the radius grows
        // with the length.
        R = std::max(0.55f, 0.055f * L);
        G = 0.9f * R + 0.4f + 0.04f * L;
        wingY = p.wing == PlaneConfig::Wing::High ? 0.8f * R : -0.55f * R;
        chord = std::max(0.14f * L, 0.12f * S);
        // The gear's fractions of G have to add up to one at rest: 0.35 from the belly line down
        // to the mount, 0.3 for half the travel and 0.35 for the wheel radius. Change one alone
        // and RideHeight no longer matches where the tyres touch.
        travel = 0.6f * G;
        wheel = 0.35f * G;
        // At rest a wheel is pressed in about half its travel, so the tyre's
        // bottom is G under the fuselage.
        mountY = -R - 0.35f * G;
        // The floor keeps a short-winged plane from standing on too narrow a base: with a low wing
        // it applies below a span of 8.
        track = std::max(1.2f, (p.wing == PlaneConfig::Wing::High ? 0.13f : 0.15f) * S);
    }
};

// One white material for all planes and parts. The colours are given to the MeshKit shape by
// shape, so a whole airframe needs a single renderer.
std::shared_ptr<Material> PlaneMaterial() {
    static const std::shared_ptr<Material> m = std::make_shared<Material>("Plane", Color::white());
    return m;
}

MeshRenderer* Draw(Entity& e, const MeshKit& kit, const char* name) {
    auto* r = e.AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(kit.Build(name, false));
    r->sharedMaterial = PlaneMaterial();
    return r;
}

// The 90 degree pitch lays the shapes along z. The cone's centre is at 0.65 of the length: half
// the cylinder (0.5) plus half the cone (0.15), so its base meets the cylinder's front. The tip
// ends 0.8 of the length ahead of z, which PropellerHubs counts on.
void Nacelle(MeshKit& kit, const Frame& f, float x, float y, float z, float radius, float length, Color color) {
    kit.Cylinder(radius, length, color, {x, y, z}, {90, 0, 0}, 10);
    kit.Cone(radius, length * 0.3f, color, {x, y, z + length * 0.65f}, {90, 0, 0}, 10);
    (void)f;
}

MeshKit Airframe(const PlaneConfig& p, const Frame& f) {
    MeshKit kit;
    const float L = f.L, S = f.S, R = f.R;
    const bool jet = p.engines == Engines::Intake || p.engines == Engines::WingJets;
    // The three hull pieces join end to end over the full length: the cylinder from -0.29 L to
    // 0.33 L, the nose cone on to 0.5 L, the tail cone back to -0.5 L. Moving or resizing one
    // opens a gap unless its neighbour follows.
    kit.Cylinder(R, 0.62f * L, p.bodyColor, {0, 0, 0.02f * L}, {90, 0, 0}, 12);
    kit.Cone(R, 0.17f * L, p.engines == Engines::Intake ? p.trimColor : p.bodyColor, {0, 0, 0.415f * L}, {90, 0, 0}, 12);
    kit.Cone(R, 0.21f * L, p.bodyColor, {0, 0.2f * R, -0.395f * L}, {-90, 0, 0}, 12);
    // Cockpit, and a cabin window line on the big ones.
    float cockpitZ = p.length > 25 ? 0.38f * L : 0.18f * L;
    kit.Sphere(R * 0.75f, kGlass, {0, 0.55f * R, cockpitZ}, {0.85f, 0.6f, 1.8f}, 10, 6);
    // The window line and the trim stripe are slightly wider than the fuselage (0.05 and 0.04 in
    // all), so they stand proud of its sides instead of vanishing inside.
    if (p.length > 25) kit.Box({2 * R + 0.05f, 0.22f * R, 0.5f * L}, kGlass, {0, 0.25f * R, 0.02f * L});
    kit.Box({2 * R + 0.04f, 0.18f * R, 0.62f * L}, p.trimColor, {0, -0.25f * R, 0.02f * L});

    // Wings, swept on the jets.
    float sweep = jet ? 0.08f * L : 0;
    for (float side : {-1.0f, 1.0f}) {
        // Each wing box starts at R/2, inside the fuselage, so no gap shows at the root, and its
        // length brings the tip to S/2.
        float half = S * 0.5f - R * 0.5f;
        float yaw = jet ? side * -std::atan2(sweep, half) * 57.2958f : 0;
        kit.Box({half, 0.16f * R, f.chord}, p.wingColor, {side * (R * 0.5f + half * 0.5f), f.wingY, 0.04f * L - sweep * 0.5f},
                {0, yaw, 0});
        kit.Box({0.06f * S, 0.17f * R, f.chord * 0.8f}, p.trimColor, {side * (S * 0.5f - 0.03f * S), f.wingY, 0.04f * L - sweep},
                {0, yaw, 0});
    }
    if (p.wing == PlaneConfig::Wing::High) {
        // Struts from the wing down to the fuselage's belly on the light planes.
        if (p.length < 15)
            for (float side : {-1.0f, 1.0f})
                kit.Box({0.3f * S, 0.08f * R, 0.08f * R}, kMetal, {side * 0.17f * S, 0.05f * R, 0.05f * L},
                        {0, 0, side * 18});
    }

    // Tail: the fin, and the stabiliser low or on top of the fin.
    float finH = 0.2f * L;
    kit.Box({0.12f * R, finH, 0.15f * L}, p.trimColor, {0, R * 0.6f + finH * 0.5f, -0.42f * L}, {-12, 0, 0});
    // Build works out the same height again for the elevator, so both must change together. The
    // fin starts at 0.6 R, inside the hull, and a T tail puts the stabiliser at its top, 0.6 R +
    // 0.2 L.
    float stabY = p.tail == PlaneConfig::Tail::T ? R * 0.6f + finH : 0.25f * R;
    kit.Box({0.36f * S * (jet ? 0.9f : 1), 0.1f * R, 0.1f * L}, p.wingColor, {0, stabY, -0.44f * L});

    switch (p.engines) {
        case Engines::Nose:
            kit.Cylinder(R * 0.95f, 0.05f * L, kDark, {0, 0, 0.5f * L - 0.06f * L}, {90, 0, 0}, 12);
            break;
        case Engines::WingProps:
            for (float side : {-1.0f, 1.0f})
                Nacelle(kit, f, side * 0.24f * S, f.wingY - 0.3f * R, 0.06f * L, 0.5f * R, 0.32f * L, p.bodyColor);
            break;
        case Engines::FourProps:
            for (float x : {-0.38f, -0.2f, 0.2f, 0.38f})
                Nacelle(kit, f, x * S, f.wingY - 0.3f * R, 0.06f * L, 0.42f * R, 0.26f * L, p.bodyColor);
            break;
        case Engines::WingJets:
            for (float side : {-1.0f, 1.0f}) {
                float x = side * 0.27f * S, y = f.wingY - 0.85f * R, z = 0.1f * L;
                kit.Cylinder(0.5f * R, 0.2f * L, kMetal, {x, y, z}, {90, 0, 0}, 12);
                kit.Cylinder(0.42f * R, 0.01f * L, kDark, {x, y, z + 0.1f * L}, {90, 0, 0}, 12);
                kit.Box({0.1f * R, 0.6f * R, 0.12f * L}, kMetal, {x, f.wingY - 0.35f * R, z - 0.02f * L});
            }
            break;
        case Engines::Intake:
            for (float side : {-1.0f, 1.0f}) {
                kit.Box({0.5f * R, 0.9f * R, 0.3f * L}, p.bodyColor, {side * 1.05f * R, -0.1f * R, 0.05f * L});
                kit.Box({0.42f * R, 0.75f * R, 0.02f * L}, kDark, {side * 1.05f * R, -0.1f * R, 0.2f * L});
            }
            kit.Cylinder(0.7f * R, 0.04f * L, kDark, {0, 0.1f * R, -0.5f * L}, {90, 0, 0}, 12);
            break;
    }
    return kit;
}

// The propeller hubs: where RotatePropeller entities go.
std::vector<Vector3> PropellerHubs(const PlaneConfig& p, const Frame& f) {
    // The hubs repeat the nacelle figures from Airframe. For two wing engines z is the nacelle's
    // centre (0.06 L), half its length (0.16 L), about its cone (0.1 L) and a gap of 0.1. Jets get
    // an empty list, so the callers' loops make no propeller.
    switch (p.engines) {
        case Engines::Nose: return {{0, 0, 0.5f * f.L + 0.05f}};
        case Engines::WingProps: {
            float y = f.wingY - 0.3f * f.R, z = 0.06f * f.L + 0.16f * f.L + 0.1f * f.L + 0.1f;
            return {{-0.24f * f.S, y, z}, {0.24f * f.S, y, z}};
        }
        case Engines::FourProps: {
            float y = f.wingY - 0.3f * f.R, z = 0.06f * f.L + 0.13f * f.L + 0.08f * f.L + 0.1f;
            return {{-0.38f * f.S, y, z}, {-0.2f * f.S, y, z}, {0.2f * f.S, y, z}, {0.38f * f.S, y, z}};
        }
        default: return {};
    }
}

// A single box through the hub makes both blades, so bladeLength is the radius of the disc and the
// box is twice as tall. Showcase passes a null rb, having no Rigidbody to give.
void Propeller(Entity& body, const PlaneConfig& p, const Frame& f, Vector3 hub, float bladeLength, Rigidbody* rb,
               int index) {
    Entity* e = Entity::Create("Propeller" + std::to_string(index), &body);
    e->transform().SetLocalPosition(hub);
    MeshKit kit;
    kit.Cone(0.35f * f.R, 0.5f * f.R, p.trimColor, {0, 0, 0.2f * f.R}, {90, 0, 0}, 8);
    kit.Box({0.18f * f.R, bladeLength * 2, 0.06f * f.R}, kDark, {0, 0, 0});
    Draw(*e, kit, "Propeller");
    auto* spin = e->AddComponent<RotatePropeller>();
    spin->rigidBody = rb;
}

struct Leg {
    std::string name;
    Vector3 mount;
    Vector3 upEuler;
    bool front;
};

// The nose leg must stay first and the main legs follow in left, right pairs, since BuildGear
// reads legs[0] as the nose and legs[1] as a main leg. rearWheels has to be 2, 4 or 6: an odd
// wheel is dropped by the division, and BuildGear needs at least one pair and has slots for three.
std::vector<Leg> Legs(const PlaneConfig& p, const Frame& f) {
    std::vector<Leg> legs;
    // The last angles are the folded pose: the nose leg swings forward, the main legs swing
    // inwards under the fuselage.
    legs.push_back({"FrontLeg", {0, f.mountY, 0.36f * f.L}, {-90, 0, 0}, true});
    int pairs = p.rearWheels / 2;
    for (int i = 0; i < pairs; ++i) {
        // Pairs stand 0.06 L apart, centred on -0.06 L. Three pairs give -0.12 L, -0.06 L and 0; a
        // single pair sits at -0.06 L itself.
        float z = -0.06f * f.L + (static_cast<float>(i) - static_cast<float>(pairs - 1) * 0.5f) * 0.06f * f.L;
        legs.push_back({"RearLeg" + std::to_string(2 * i + 1), {-f.track, f.mountY, z}, {0, 0, 85}, false});
        legs.push_back({"RearLeg" + std::to_string(2 * i + 2), {f.track, f.mountY, z}, {0, 0, -85}, false});
    }
    return legs;
}

void BuildGear(Entity& root, const PlaneConfig& p, const Frame& f, AirplaneControl& ac) {
    Entity* gear = Entity::Create("Gear", &root);
    std::vector<Leg> legs = Legs(p, f);
    std::vector<LandingGearLeg> animated;
    // Each spring is pressed half its travel by the weight it carries, so
    // the plane sits level: the nose wheel takes the share the centre of
    // mass (at z = 0) puts on it, the main wheels the rest.
    float mainZ = 0;
    for (std::size_t i = 1; i < legs.size(); ++i) mainZ += legs[i].mount.z;
    mainZ /= static_cast<float>(legs.size() - 1);
    // Lever rule about the centre of mass. With the nose leg at 0.36 L and the main legs averaging
    // -0.06 L, the share is 0.06 / 0.42, or one seventh: a plane of mass 1000 puts about 143 on
    // the nose wheel and, with two main wheels, about 429 on each.
    const float noseShare = (0 - mainZ) / (legs[0].mount.z - mainZ);

    auto wheelMesh = std::make_shared<Mesh>(
        MeshKit().Cylinder(f.wheel, f.wheel * 0.7f, kTyre, {}, {}, 10).Build("Wheel", false));
    int rear = 0;
    for (const Leg& leg : legs) {
        Entity* e = Entity::Create(leg.name, gear);
        e->transform().SetLocalPosition(leg.mount);
        auto* wc = e->AddComponent<WheelCollider>();
        const float carried =
            p.mass * (leg.front ? noseShare : (1 - noseShare) / static_cast<float>(legs.size() - 1));
        wc->radius = f.wheel;
        wc->suspensionDistance = f.travel;
        // Stiffness is weight over the wanted sag, half the travel. The damper below is 1.6 times
        // the root of spring times mass, where 2 would be critical damping, so a landing bounce
        // dies out quickly with little overshoot.
        wc->spring = carried * 9.81f / (0.5f * f.travel);
        wc->damper = 1.6f * std::sqrt(wc->spring * carried);
        wc->targetPosition = 0;
        wc->mass = std::max(20.0f, p.mass * 0.002f);

        const float restDrop = f.travel * 0.5f;
        MeshKit strut;
        // The offset runs the strut from half a wheel radius above the mount down to the wheel's
        // centre at rest.
        strut.Cylinder(std::max(0.08f, f.wheel * 0.18f), restDrop + f.wheel * 0.5f, kMetal,
                       {0, -(restDrop + f.wheel * 0.5f) * 0.5f + f.wheel * 0.5f, 0}, {}, 6);
        if (!p.retractableGear)  // fixed gear wears spats
            strut.Sphere(f.wheel * 1.1f, p.bodyColor, {0, -restDrop, 0}, {0.55f, 0.9f, 1.5f}, 8, 5);
        Draw(*e, strut, "Strut");

        // The wheel the flight model spins: the front one about its x axis,
        // the rear ones about their z axis, turned so that z lies along the
        // axle and a forward roll looks forward for every wheel.
        Entity* w = Entity::Create("Wheel", e);
        w->transform().SetLocalPosition({0, -restDrop, 0});
        Transform** slot = nullptr;
        float yaw = 0;
        if (leg.front) {
            slot = &ac.frontWheel;
        } else {
            ++rear;
            // Filled in the order of Legs, so odd slots are left wheels and even ones right. The
            // yaw goes by slot number and not by side: wheel 3 is on the left and gets +90 like
            // wheel 2.
            Transform** rears[] = {&ac.rearWheel1, &ac.rearWheel2, &ac.rearWheel3,
                                   &ac.rearWheel4, &ac.rearWheel5, &ac.rearWheel6};
            slot = rears[rear - 1];
            yaw = (rear == 1 || rear == 5) ? -90.0f : 90.0f;
        }
        w->transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
        Entity* tyre = Entity::Create("Tyre", w);
        // The mesh is a cylinder standing along y. It is tipped onto the axle here, on a child
        // entity, so the Wheel above keeps the plain axes the flight model turns it about.
        tyre->transform().SetLocalRotation(leg.front ? Quaternion::Euler(0, 0, 90) : Quaternion::Euler(90, 0, 0));
        auto* r = tyre->AddComponent<MeshRenderer>();
        r->mesh = wheelMesh;
        r->sharedMaterial = PlaneMaterial();
        *slot = &w->transform();

        // Fixed gear gets the same zero pose for down and up, so the Animator exists for every
        // plane but moves nothing. The leg's name must match its entity under Gear.
        animated.push_back({leg.name, {}, p.retractableGear ? leg.upEuler : Vector3{}});
    }
    ac.landingGearAnim = gear->AddComponent<Animator>(MakeLandingGearController(animated, 1.2f));

    // Touch-down smoke comes off the first pair of main wheels.
    for (int side = 0; side < 2; ++side) {
        Entity* s = Entity::Create(side ? "SmokeRight" : "SmokeLeft", &root);
        // Ground level under the plane at rest. legs[1] belongs to the rearmost pair, as Legs
        // counts pairs from the back.
        s->transform().SetLocalPosition({(side ? 1 : -1) * f.track, -f.R - f.G, legs[1].mount.z});
        (side ? ac.smokePos2 : ac.smokePos1) = &s->transform();
    }
}

void Box(Entity& parent, const char* name, const char* tag, Vector3 center, Vector3 size) {
    Entity* e = Entity::Create(name, &parent);
    e->tag = tag;
    auto* b = e->AddComponent<BoxCollider>();
    b->center = center;
    b->size = size;
}

void Build(Entity& root, const PlaneConfig& p, const PlaneHud& hud) {
    const Frame f(p);
    root.tag = "Player";
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = p.mass;
    rb->drag = p.minDrag;
    rb->angularDrag = 2;
    // Low and a little ahead of the main wheels, so the nose wheel carries
    // a share and the plane sits steady on the ground.
    rb->SetCenterOfMass({0, -0.3f * f.R, 0});

    auto* ac = root.AddComponent<AirplaneControl>();
    ac->maxSpeed = p.maxSpeed;
    ac->retractableGear = p.retractableGear;
    ac->engineTorqueMul = p.engineTorqueMul;
    ac->maxSteerAngle = p.maxSteerAngle;
    ac->maxTakeOffAngle = p.maxTakeOffAngle;
    ac->maxTurnAngle = p.maxTurnAngle;
    ac->minDrag = p.minDrag;
    ac->brakeDrag = p.brakeDrag;
    ac->dragWhileLanding = p.dragWhileLanding;
    ac->lowSpeedCol = p.lowSpeedCol;
    ac->medSpeedCol = p.medSpeedCol;
    ac->highSpeedCol = p.highSpeedCol;
    ac->slider = hud.throttle;
    ac->speedoMeter = hud.speedoMeter;
    ac->landingGearButton = hud.landingGearButton;
    ac->smoke = PlaneEffects::Smoke();
    ac->surfaceSplash = PlaneEffects::SurfaceSplash();
    ac->waterSplash = PlaneEffects::WaterSplash();

    auto* sink = root.AddComponent<Sink>();
    // Added switched off, and handed to AirplaneControl through its sink field.
    sink->SetEnabled(false);
    ac->sink = sink;

    Entity* engine = Entity::Create("Engine", &root);
    auto* sound = root.AddComponent<EngineSound>();
    auto loop = [&](const char* name, const char* clip) {
        auto* s = Entity::Create(name, engine)->AddComponent<AudioSource>();
        s->clip = ClipSynth::Get(clip);
        s->loop = true;
        return s;
    };
    sound->idleEngineSound = loop("Idle", "engine_idle");
    sound->runningSound = loop("Running", "engine_run");
    sound->flyingSound = loop("Flying", "engine_fly");

    // Airframe, propellers and elevator hang on Body, while gear, colliders and sensor hang on the
    // root. Turning Body therefore tilts the look of the plane and leaves its contacts with the
    // world where they were.
    Entity* body = Entity::Create("Body", &root);
    ac->body = &body->transform();
    Draw(*body, Airframe(p, f), "Airframe");
    int index = 0;
    // A nose propeller's radius is R + 0.55 G with its hub R + G above the ground, so the blades
    // clear it by 0.45 G. Showcase repeats the expression; keep the two alike.
    for (Vector3 hub : PropellerHubs(p, f))
        Propeller(*body, p, f, hub, p.engines == Engines::Nose ? f.R + 0.55f * f.G : 0.55f * f.R + 0.2f * f.S * 0.25f,
                  rb, ++index);
    Entity* elevator = Entity::Create("Elevator", body);
    float finTop = f.R * 0.6f + 0.2f * f.L;
    elevator->transform().SetLocalPosition({0, p.tail == PlaneConfig::Tail::T ? finTop : 0.25f * f.R, -0.5f * f.L});
    // The box is shifted back by half its depth so that the entity's origin lies on the front
    // edge, and the elevator turns about that edge like a hinge.
    Draw(*elevator, MeshKit().Box({0.34f * f.S, 0.08f * f.R, 0.05f * f.L}, p.trimColor, {0, 0, -0.025f * f.L}), "Elevator");
    auto* flaps = elevator->AddComponent<Flaps>();
    flaps->rigBody = rb;
    flaps->minValue = {-10, 0, 0};
    flaps->maxValue = {10, 0, 0};

    // Solid colliders: any contact of these is a crash, so they stay clear
    // of the ground while the plane rests on its wheels, and the body's box
    // stops short of the tail cone so a full pull at take-off does not
    // strike the tail on the runway.
    Entity* colliders = Entity::Create("Colliders", &root);
    Box(*colliders, "BodyCollider", "Body", {0, 0, 0.105f * f.L}, {2 * f.R, 1.6f * f.R, 0.71f * f.L});
    Box(*colliders, "WingCollider", "Player", {0, f.wingY, 0.04f * f.L}, {f.S, 0.3f * f.R, f.chord});
    float finH = 0.2f * f.L;
    Box(*colliders, "TailCollider", "Player", {0, f.R * 0.6f + finH * 0.5f, -0.42f * f.L},
        {0.36f * f.S, finH + 0.5f * f.R, 0.15f * f.L});

    BuildGear(root, p, f, *ac);

    // The trigger is centred on the ground line at rest and reaches 0.7 G above and below it. It
    // runs from -0.175 L to 0.375 L, so it takes in the nose wheel at 0.36 L and all the main
    // wheels, yet stays 0.3 G under the fuselage.
    Entity* sensor = Entity::Create("GroundSensor", &root);
    auto* trigger = sensor->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, -f.R - f.G, 0.1f * f.L};
    trigger->size = {2 * f.track + f.wheel * 2, 1.4f * f.G, 0.55f * f.L};
    auto* tyre = sensor->AddComponent<AudioSource>();
    tyre->clip = ClipSynth::Get("tyre_screech");
    auto* grounded = sensor->AddComponent<WheelGrounded>();
    grounded->brakeButton = hud.brakeButton;
    grounded->tutorial = hud.brakePrompt;

    // Streaks of air rushing past, born ahead of the plane and left behind it.
    Entity* lines = Entity::Create("SpeedLines", &root);
    lines->transform().SetLocalPosition({0, 0, f.L * 1.2f});
    lines->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    auto* ps = lines->AddComponent<ParticleSystem>();
    ps->main.startLifetime = {0.25f, 0.45f};
    ps->main.startSpeed = {8, 16};
    ps->main.startSize = {0.08f * f.R, 0.16f * f.R};
    ps->main.startColor = Color{1, 1, 1, 0.5f};
    // Simulated in world space, so streaks stay where they were born instead of travelling with
    // the plane.
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // No streaks until the rate is raised; SpeedEffect below is given both the system and the
    // Rigidbody.
    ps->emission.rateOverTime = 0;
    ps->shape.shapeType = ParticleSystem::ShapeType::Box;
    ps->shape.boxSize = {f.S, f.L * 0.4f, f.L * 0.2f};
    ps->renderer.renderMode = ParticleSystem::RenderMode::Stretched;
    ps->renderer.lengthScale = 0.05f;
    auto* speed = lines->AddComponent<SpeedEffect>();
    speed->plane = rb;
    speed->speedEffect = ps;

    ac->blastObj = PlaneEffects::Blast(root, f.L);
}

}  // namespace

// Height of the root above the ground with the springs pressed in by half. For a length of 10 it
// is 0.55 + 1.295 = 1.845.
float PlaneBuilder::RideHeight(const PlaneConfig& plane) {
    Frame f(plane);
    return f.R + f.G;
}

// The config and the HUD struct are captured by copy, so the template may outlive the arguments.
// The widgets the HUD struct points to must still exist when the template is instantiated.
Template PlaneBuilder::Make(const PlaneConfig& plane, const PlaneHud& hud) {
    return {plane.name, [plane, hud](Entity& root) { Build(root, plane, hud); }};
}

// For display only: no gear, elevator, colliders, sound or control. The root is still lifted by
// the ride height, so it sits as high over its parent as a flying plane does over the runway.
Entity* PlaneBuilder::Showcase(const PlaneConfig& p, Entity* parent) {
    const Frame f(p);
    Entity* root = Entity::Create(p.name, parent);
    root->transform().SetLocalPosition({0, RideHeight(p), 0});
    Entity* body = Entity::Create("Body", root);
    Draw(*body, Airframe(p, f), "Airframe");
    int index = 0;
    for (Vector3 hub : PropellerHubs(p, f))
        Propeller(*body, p, f, hub, p.engines == Engines::Nose ? f.R + 0.55f * f.G : 0.55f * f.R + 0.2f * f.S * 0.25f,
                  nullptr, ++index);
    return root;
}

// ground is the point on the surface under the plane, not the root's position. Adding the ride
// height starts the wheels at their resting sag, so the plane neither drops nor springs up on
// level ground.
Entity* PlaneBuilder::Spawn(const PlaneConfig& plane, const PlaneHud& hud, Vector3 ground, float heading) {
    return Instantiate(Make(plane, hud), ground + Vector3{0, RideHeight(plane), 0}, Quaternion::Euler(0, heading, 0));
}

}  // namespace sky
