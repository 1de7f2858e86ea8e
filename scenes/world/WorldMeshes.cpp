/*
 * Shapes the low-poly world objects out of coloured boxes, cylinders, cones, spheres and gable
 * roofs. Each mesh function fills a local MeshKit with parts placed in the object's own space and
 * ends by building one Mesh from it, so calls share no state and may come in any order. Building
 * takes its measures from the layout, while Target and Boat start from TargetSize and BoatHull, so
 * editing those tables reshapes the drawn object as well as the size told to callers.
 */
#include "scenes/world/WorldMeshes.hpp"

#include <algorithm>

#include "scenes/world/MeshKit.hpp"

namespace sky {
namespace {

using Kind = WorldConfig::BuildingKind;

constexpr Color kWalls[] = {Color::Hex(0xe9e2d0), Color::Hex(0xf2d7a6), Color::Hex(0xd9e6ef), Color::Hex(0xe8c5b5)};
constexpr Color kRoofs[] = {Color::Hex(0xb5503c), Color::Hex(0x8c3b2e), Color::Hex(0x4d6a8a), Color::Hex(0x6b6b6b)};
constexpr Color kWindow = Color::Hex(0x35495e);
constexpr Color kConcrete = Color::Hex(0xb9b6ad);

}  // namespace

Mesh WorldMeshes::Building(const WorldLayout::Building& b) {
    MeshKit kit;
    const float w = b.size.x, h = b.size.y, d = b.size.z;
    // One index picks from both house palettes, which need four entries each. The clamp keeps it
    // inside them: 7 becomes 3 and -1 becomes 0.
    const int v = std::clamp(b.variant, 0, 3);
    switch (b.kind) {
        case Kind::House: {
            float walls = h * 0.72f;
            kit.Box({w, walls, d}, kWalls[v], {0, walls * 0.5f, 0});
            kit.GableRoof(w * 1.08f, d * 1.15f, h - walls, kRoofs[v], {0, walls, 0});
            kit.Box({w * 0.2f, walls * 0.3f, 0.6f}, kWindow, {-w * 0.22f, walls * 0.6f, d * 0.5f});
            kit.Box({w * 0.2f, walls * 0.3f, 0.6f}, kWindow, {w * 0.22f, walls * 0.6f, d * 0.5f});
            break;
        }
        case Kind::Warehouse: {
            float walls = h * 0.8f;
            kit.Box({w, walls, d}, Color::Hex(0xa9a091), {0, walls * 0.5f, 0});
            kit.GableRoof(w * 1.04f, d * 1.06f, h - walls, Color::Hex(0x5e6f62), {0, walls, 0});
            kit.Box({w * 0.3f, walls * 0.6f, 0.8f}, Color::Hex(0x6e5038), {0, walls * 0.3f, d * 0.5f});
            kit.Box({w * 1.0f, 1.5f, 1.0f}, Color::Hex(0x8a8273), {0, walls * 0.85f, d * 0.5f});
            break;
        }
        case Kind::ClockTower: {
            float shaft = h * 0.78f;
            kit.Box({w, shaft, d}, Color::Hex(0xd8c9a8), {0, shaft * 0.5f, 0});
            kit.Box({w * 1.15f, 2, d * 1.15f}, Color::Hex(0xb8a888), {0, shaft, 0});
            // Turned 90 degrees about x, the cylinder shows its flat end as the clock face. It is
            // 1 thick and centred 0.5 out, so its back just meets the wall.
            kit.Cylinder(w * 0.32f, 1, Color::white(), {0, shaft * 0.85f, d * 0.5f + 0.5f}, {90, 0, 0}, 12);
            kit.Cone(w * 0.75f, h - shaft, Color::Hex(0x3f5f4f), {0, shaft + (h - shaft) * 0.5f, 0}, {0, 45, 0}, 4);
            break;
        }
        case Kind::Factory: {
            float walls = h * 0.7f;
            kit.Box({w, walls, d}, Color::Hex(0x9c8f80), {0, walls * 0.5f, 0});
            // A saw-tooth roof: three sheds along the hall.
            for (int i = 0; i < 3; ++i) {
                // With w = 60 the sheds stand at x = -20, 0 and 20, each 20 wide, and cover the
                // hall. The quarter turn is why depth is passed first and shed width second.
                float x = (static_cast<float>(i) - 1) * w / 3;
                kit.GableRoof(d * 1.02f, w / 3, h * 0.2f, Color::Hex(0x707a80), {x, walls, 0}, 90);
            }
            kit.Cylinder(w * 0.05f, h * 1.6f, Color::Hex(0x7a4a3a), {w * 0.4f, h * 0.8f, d * 0.3f});
            kit.Cylinder(w * 0.055f, h * 0.1f, Color::Hex(0xdddddd), {w * 0.4f, h * 1.5f, d * 0.3f});
            break;
        }
        case Kind::Dome: {
            kit.Cylinder(w * 0.5f, h * 0.35f, kConcrete, {0, h * 0.175f, 0}, {}, 16);
            // The sphere sits on the drum's top, stretched in y until its upper half is 0.65 h
            // tall. For w = 40 and h = 30 the scale is 19.5 / 20 = 0.975 and the top lies at 10.5
            // + 19.5 = 30. The width is a divisor here, so it must not be zero.
            kit.Sphere(w * 0.5f, Color::white(), {0, h * 0.35f, 0}, {1, (h * 0.65f) / (w * 0.5f), 1}, 16, 8);
            break;
        }
    }
    return kit.Build(b.name.c_str(), !b.demolishable);
}

// Target scales its parts from these boxes, but trimmings may reach outside them: the mast's lamp
// ends at 145 over a height of 140. A kind the switch does not name gets a 10-unit cube.
Vector3 WorldMeshes::TargetSize(WorldConfig::TargetKind kind) {
    switch (kind) {
        case WorldConfig::TargetKind::Lighthouse: return {26, 110, 26};
        case WorldConfig::TargetKind::Wreck: return {90, 30, 24};
        case WorldConfig::TargetKind::Dome: return {70, 60, 70};
        case WorldConfig::TargetKind::Mast: return {14, 140, 14};
    }
    return {10, 10, 10};
}

Mesh WorldMeshes::Target(WorldConfig::TargetKind kind) {
    MeshKit kit;
    Vector3 s = TargetSize(kind);
    switch (kind) {
        case WorldConfig::TargetKind::Lighthouse: {
            kit.Cylinder(s.x * 0.75f, 8, Color::Hex(0x8d8a80), {0, 4, 0}, {}, 12);
            // Red and white bands up the tower.
            const int bands = 5;
            // The 26 kept back is the foot of 8 plus the gallery, lamp and cap of 2, 9 and 7. With
            // s.y = 110 a band is 84 / 5 = 16.8 high, top comes to 92 and the cap ends exactly at
            // 110.
            float bandH = (s.y - 26) / bands;
            for (int i = 0; i < bands; ++i)
                kit.Cylinder(s.x * 0.5f * (1 - 0.05f * static_cast<float>(i)), bandH,
                             i % 2 ? Color::white() : Color::Hex(0xc8302c), {0, 8 + bandH * (static_cast<float>(i) + 0.5f), 0},
                             {}, 12);
            float top = 8 + bandH * bands;
            kit.Cylinder(s.x * 0.55f, 2, Color::Hex(0x333333), {0, top + 1, 0}, {}, 12);
            kit.Cylinder(s.x * 0.32f, 9, Color::Hex(0xfff3a0), {0, top + 6.5f, 0}, {}, 8);
            kit.Cone(s.x * 0.4f, 7, Color::Hex(0xc8302c), {0, top + 14.5f, 0}, {}, 8);
            break;
        }
        case WorldConfig::TargetKind::Wreck: {
            kit.Box({s.x * 0.8f, s.y * 0.5f, s.z}, Color::Hex(0x6b3f2a), {0, s.y * 0.25f, 0}, {0, 0, 12});
            // Turned -90 degrees about z, the cone points along +x. It starts near x = 32, inside
            // the hull that ends near 36, so the joint is hidden.
            kit.Cone(s.z * 0.5f, s.x * 0.25f, Color::Hex(0x6b3f2a), {s.x * 0.48f, s.y * 0.3f, 0}, {0, 0, -90}, 6);
            kit.Box({s.x * 0.25f, s.y * 0.5f, s.z * 0.6f}, Color::Hex(0x8c6a4a), {-s.x * 0.15f, s.y * 0.6f, 0}, {0, 0, 12});
            kit.Cylinder(1.5f, s.y * 1.4f, Color::Hex(0x4a3a2a), {s.x * 0.1f, s.y * 0.9f, 0}, {0, 0, 25}, 6);
            break;
        }
        case WorldConfig::TargetKind::Dome: {
            kit.Cylinder(s.x * 0.55f, s.y * 0.3f, kConcrete, {0, s.y * 0.15f, 0}, {}, 16);
            kit.Sphere(s.x * 0.5f, Color::Hex(0xf4f4f4), {0, s.y * 0.3f, 0}, {1, (s.y * 0.7f) / (s.x * 0.5f), 1}, 16, 8);
            kit.Cylinder(1, 12, Color::Hex(0xc8302c), {0, s.y + 5, 0}, {}, 6);
            break;
        }
        case WorldConfig::TargetKind::Mast: {
            kit.Box({s.x, 6, s.z}, kConcrete, {0, 3, 0});
            const int parts = 6;
            float partH = (s.y - 6) / parts;
            for (int i = 0; i < parts; ++i)
                kit.Cylinder(s.x * 0.22f, partH, i % 2 ? Color::white() : Color::Hex(0xd9432f),
                             {0, 6 + partH * (static_cast<float>(i) + 0.5f), 0}, {}, 6);
            kit.Sphere(3, Color::Hex(0xff4030), {0, s.y + 2, 0});
            break;
        }
    }
    return kit.Build("Target", false);
}

Mesh WorldMeshes::Pine() {
    MeshKit kit;
    kit.Cylinder(1.6f, 10, Color::Hex(0x6b4a2f), {0, 5, 0}, {}, 5);
    kit.Cone(11, 22, Color::Hex(0x2f6b35), {0, 18, 0}, {}, 7);
    kit.Cone(8, 16, Color::Hex(0x3a7d40), {0, 30, 0}, {}, 7);
    return kit.Build("Pine", true);
}

Mesh WorldMeshes::Palm() {
    MeshKit kit;
    // A leaning trunk and a crown of drooping leaves.
    kit.Cylinder(1.2f, 26, Color::Hex(0x9a7b52), {2, 13, 0}, {0, 0, -9}, 5);
    // The crown's centre (4, 26) is the trunk's top: 26 long, centred on (2, 13) and leaning 9
    // degrees, the trunk ends near (4, 25.8). If its lean or length changes, the crown must move
    // with it.
    for (int i = 0; i < 6; ++i) {
        float yaw = static_cast<float>(i) * 60.0f;
        Quaternion q = Quaternion::Euler(0, yaw, 0);
        Vector3 out = q * Vector3{0, 0, 6};
        kit.Box({2.5f, 0.6f, 13}, Color::Hex(0x3f8f3a), Vector3{4, 26, 0} + out, {22, yaw, 0});
    }
    return kit.Build("Palm", true);
}

Vector3 WorldMeshes::BoatHull(WorldConfig::BoatKind kind) {
    switch (kind) {
        case WorldConfig::BoatKind::Sailboat: return {7, 2.2f, 1.5f};
        case WorldConfig::BoatKind::Ferry: return {26, 7, 3};
        case WorldConfig::BoatKind::Freighter: return {55, 10, 6};
    }
    return {5, 2, 1};
}

Mesh WorldMeshes::Boat(WorldConfig::BoatKind kind) {
    MeshKit kit;
    Vector3 h = BoatHull(kind);
    // BoatHull gives halves, so a sailboat of 7 by 2.2 is drawn 14 long and 4.4 wide. The bow
    // cones are centred on the half length, so their tips reach beyond it: to 8.4 for the
    // sailboat.
    float len = h.x * 2, beam = h.y * 2;
    switch (kind) {
        case WorldConfig::BoatKind::Sailboat:
            kit.Box({beam, 2.5f, len * 0.8f}, Color::white(), {0, 0.2f, 0});
            kit.Cone(beam * 0.5f, len * 0.2f, Color::white(), {0, 0.2f, len * 0.5f}, {90, 0, 0}, 4);
            kit.Cylinder(0.3f, 16, Color::Hex(0x8a6a4a), {0, 9, 1});
            kit.Box({0.3f, 13, 6}, Color::Hex(0xf8f0e0), {0.3f, 9, -2});
            break;
        case WorldConfig::BoatKind::Ferry:
            kit.Box({beam, 6, len * 0.85f}, Color::Hex(0xf0f0f0), {0, 0, 0});
            kit.Cone(beam * 0.5f, len * 0.15f, Color::Hex(0xf0f0f0), {0, 0, len * 0.5f}, {90, 0, 0}, 4);
            kit.Box({beam * 0.9f, 1, len * 0.85f}, Color::Hex(0x2f5f9f), {0, -2, 0});
            kit.Box({beam * 0.8f, 6, len * 0.5f}, Color::Hex(0xdedede), {0, 6, -len * 0.05f});
            kit.Box({beam * 0.7f, 1.5f, len * 0.45f}, Color::Hex(0x35495e), {0, 7, -len * 0.05f});
            kit.Cylinder(2, 7, Color::Hex(0xc8302c), {0, 12, -len * 0.2f}, {}, 8);
            break;
        case WorldConfig::BoatKind::Freighter:
            kit.Box({beam, 9, len * 0.9f}, Color::Hex(0x7a2e2a), {0, 0, 0});
            kit.Cone(beam * 0.5f, len * 0.12f, Color::Hex(0x7a2e2a), {0, 0, len * 0.5f}, {90, 0, 0}, 4);
            kit.Box({beam, 1, len * 0.9f}, Color::Hex(0x333333), {0, -3.5f, 0});
            // With len = 110 the stacks are centred on z = 33, 16.5, 0 and -16.5 and are 15.4
            // long, leaving gaps of 1.1. Their undersides at 4.5 rest on the hull's top.
            for (int i = 0; i < 4; ++i)
                kit.Box({beam * 0.8f, 7, len * 0.14f},
                        i % 2 ? Color::Hex(0x2f7fbf) : Color::Hex(0xd9a23a),
                        {0, 8, len * (0.3f - 0.15f * static_cast<float>(i))});
            kit.Box({beam * 0.9f, 12, len * 0.12f}, Color::white(), {0, 10, -len * 0.36f});
            kit.Cylinder(2.5f, 8, Color::Hex(0x222222), {0, 19, -len * 0.4f}, {}, 8);
            break;
    }
    return kit.Build("Boat", false);
}

// Centre dashes keep 120 clear at both ends: a runway 600 long gets six, centred from z = -180 to
// 120, and one of 240 or less gets none.
Mesh WorldMeshes::Runway(float length, float width) {
    MeshKit kit;
    kit.Box({width, 1, length}, Color::Hex(0x3b3d40), {0, -0.5f, 0});
    // The shoulders as a frame round the tarmac, not a slab under it: a slab
    // would be drawn over the whole runway's area and then hidden again.
    // Their top stands a little over the levelled ground (0.3 under the
    // tarmac), not level with it, where the two flickered through each other.
    constexpr float kShoulder = 8;
    const Color shoulder = Color::Hex(0x8c8a7e);
    // The long strips run 8 past both ends and fill the corners, while the cross strips are only
    // as wide as the tarmac, so none overlap. The tops lie at -0.625 + 0.475 = -0.15.
    for (float side : {-1.0f, 1.0f}) {
        kit.Box({kShoulder, 0.95f, length + 2 * kShoulder}, shoulder, {side * (width + kShoulder) * 0.5f, -0.625f, 0});
        kit.Box({width, 0.95f, kShoulder}, shoulder, {0, -0.625f, side * (length + kShoulder) * 0.5f});
    }
    // Centre-line dashes, threshold bars at both ends.
    for (float z = -length * 0.5f + 120; z < length * 0.5f - 120; z += 60)
        kit.Box({1.5f, 0.1f, 30}, Color::white(), {0, 0.05f, z});
    // Skipping 0 leaves the middle free and gives six bars per end. At a width of 40 they are 2.8
    // wide, 4.8, 9.6 and 14.4 from the middle, so the outer edge at 15.8 stays on the tarmac.
    for (float end : {-1.0f, 1.0f})
        for (int i = -3; i <= 3; ++i)
            if (i != 0)
                kit.Box({width * 0.07f, 0.1f, 40}, Color::white(),
                        {static_cast<float>(i) * width * 0.12f, 0.05f, end * (length * 0.5f - 35)});
    return kit.Build("Runway", true);
}

Mesh WorldMeshes::Tower() {
    MeshKit kit;
    kit.Cylinder(6, 40, Color::Hex(0xe6e1d6), {0, 20, 0}, {}, 8);
    kit.Cylinder(10, 8, Color::Hex(0x35495e), {0, 44, 0}, {}, 8);
    kit.Cylinder(11, 1.5f, Color::Hex(0xf0f0f0), {0, 48.5f, 0}, {}, 8);
    kit.Box({14, 6, 14}, Color::Hex(0xd6d0c4), {10, 3, 0});
    return kit.Build("Tower", true);
}

// The roof cylinder lies along x, centred at the top of the walls. Its radius of 30 is half the
// depth, so the arch springs from the wall tops and peaks at 52.
Mesh WorldMeshes::Hangar() {
    MeshKit kit;
    kit.Box({90, 22, 60}, Color::Hex(0xb3b8bd), {0, 11, 0});
    // A barrel roof from a long half-buried cylinder.
    kit.Cylinder(30, 90, Color::Hex(0x8d969e), {0, 22, 0}, {0, 0, 90}, 12);
    kit.Box({60, 18, 1}, Color::Hex(0x5d646b), {0, 9, 30.2f});
    return kit.Build("Hangar", true);
}

}  // namespace sky
