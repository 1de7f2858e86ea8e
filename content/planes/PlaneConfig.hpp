#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// One plane as data/planes.json describes it: its flight tuning (the
// flight model's editor-set values and the rigid body's mass) and its look.
struct PlaneConfig {
    enum class Wing { High, Low };
    enum class Engines { Nose, WingProps, FourProps, WingJets, Intake };
    enum class Tail { Low, T };

    std::string name;
    std::string role;  // shown in menus: "Trainer", "Airliner" …
    // Coins the hangar asks for it; the first plane is always open, so its price is never asked.
    int price = 0;

    // Flight tuning.
    float mass = 20000;
    float maxSpeed = 300;
    float engineTorqueMul = 1;
    float maxSteerAngle = 30;
    float maxTakeOffAngle = 15;
    float maxTurnAngle = 40;
    float minDrag = 0.4f;
    float brakeDrag = 3;
    float dragWhileLanding = 1;
    Color lowSpeedCol{0.3f, 0.8f, 1, 1};
    Color medSpeedCol{0.3f, 1, 0.4f, 1};
    Color highSpeedCol{1, 0.35f, 0.25f, 1};
    bool retractableGear = true;
    int rearWheels = 2;  // 2, 4 or 6

    // Look.
    float length = 12;  // nose to tail
    float span = 14;    // wing tip to wing tip
    Wing wing = Wing::Low;
    Engines engines = Engines::Nose;
    Tail tail = Tail::Low;
    Color bodyColor = Color::white();
    Color wingColor = Color::white();
    Color trimColor = Color::red();

    // Where the chase camera sits, in the plane's own axes.
    Vector3 cameraOffset{0, 8, -30};

    bool propeller() const { return engines == Engines::Nose || engines == Engines::WingProps || engines == Engines::FourProps; }
};

}  // namespace sky
