#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector3.hpp"
#include "game/level/NavMeshPath.hpp"

namespace sky {

class LineRenderer;
class Transform;

// Draws a guide line from the player to the level's first task, refreshed
// every TimeToUpdatePath seconds.
class ShowPath : public Component {
public:
    float TimeToUpdatePath = 3;
    float ElapsedTime = 0;

    Handle<Transform> source;     // taken at start from GamePlayReferences::Instance->Player
    Vector3 target{};             // the first task's position at start, kept for good
    NavMeshPath path;
    LineRenderer* line = nullptr;  // the line renderer of this entity

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "ShowPath"; }
};

}  // namespace sky
