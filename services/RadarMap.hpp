#pragma once
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {

class Image;
class RectTransform;
class Transform;

// The minimap: a small round radar in the HUD, heading up, centred on the
// target (the player's plane), with a dot for the objective marker that the
// mission points at its next checkpoint, zone or target. The target and the
// objective marker are class-wide, so mission code can set them without a
// reference to the HUD; a radar shows them whenever it is active.
//
// Put it on an interface entity (RectTransform under a canvas); it draws its
// own round face, the player's dot in the middle and the objective dot, which
// sits on the rim when the objective is beyond `range`.
class RadarMap : public Component {
public:
    // Class-wide state of the package.
    static void SetTarget(Transform* target);
    static Transform* target();
    // Points the objective marker at `tracked` (null removes it).
    static void SetObjective(Transform* tracked);
    static Transform* objective();
    // Removes the current target marker: no objective until one is set again.
    static void RemoveTargetMarker();

    // Editor-set.
    float range = 800;  // world units from the centre to the rim
    float dotSize = 14; // canvas units
    Color faceColor = Color(0.05f, 0.12f, 0.16f, 0.75f);
    Color rimColor = Color(0.55f, 0.9f, 0.75f, 0.9f);
    Color playerColor = Color::white();
    Color objectiveColor = Color(1.0f, 0.8f, 0.1f, 1.0f);

    // The objective dot's position on the radar (canvas units from its
    // centre, y pointing where the target heads) and whether it is shown.
    Vector2 objectiveDotPosition() const;
    bool objectiveDotVisible() const;
    // Where a world offset from the target lands on the radar of radius `radius`.
    static Vector2 RadarPoint(float dx, float dz, float headingDegrees, float range, float radius);

    void Awake() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "RadarMap"; }
    std::string DebugInfo() const override;

private:
    static inline Handle<Transform> target_{};
    static inline Handle<Transform> objective_{};
    static inline const ClassState classState{"RadarMap", target_, objective_};
    RectTransform* rect_ = nullptr;
    Image* face_ = nullptr;
    Entity* playerDot_ = nullptr;
    Entity* objectiveDot_ = nullptr;
};

}  // namespace sky
