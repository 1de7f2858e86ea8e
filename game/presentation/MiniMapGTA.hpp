#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {

class Image;
class RectTransform;
class Transform;

// The rotating corner minimap: the map image turns with the camera and
// slides so the player's arrow stays in the middle of the view, and every
// tracked target has an icon that waits on the rim, pointing its way, while
// the target is out of sight. Reads world positions, writes interface
// transforms only.
//
// Layout it expects: the view area centred on its pivot and anchored at its
// parent's bottom-left corner by half its size (so iX = iY = 1 puts the
// player in the middle); the map image and the dummy icon under maskRect;
// the player icon on the map; the target icons children of the view area,
// anchored at its centre.
class MiniMapGTA final : public Component {
public:
    struct targetObjects {
        Handle<Transform> transform;
        Image* icon = nullptr;
    };

    RectTransform* miniMapRect = nullptr;  // the map image, taken from the own entity
    RectTransform* viewArea = nullptr;
    RectTransform* maskRect = nullptr;
    Image* playerIcon = nullptr;
    Image* dummyIcon = nullptr;
    Handle<Transform> player;
    std::vector<targetObjects> targets;
    Vector2 terrainScale{1000, 1000};  // world units across the whole map image, x and z
    bool cirularView = true;
    bool invertX_Axis = false;
    bool invertY_Axis = false;
    int iX = 1, iY = 1;

    void Awake() override;
    void Start() override;
    // After the camera has followed the plane, so the map turns with the picture.
    void LateUpdate() override;
    std::string TypeName() const override { return "MiniMapGTA"; }

    // Where a world point lands on the map image, from its pivot.
    Vector2 MapPoint(float x, float z) const;
    // A view-area point of a target, brought inside the view: onto the circle
    // of half the view's width, or into the rectangle.
    Vector2 ClampToView(Vector2 local) const;

private:
    void PlacePlayer();
    void PlaceTarget(targetObjects& t);
};

}  // namespace sky
