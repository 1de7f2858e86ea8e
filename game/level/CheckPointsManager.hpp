#pragma once
#include <vector>

#include "engine/core/Component.hpp"

namespace sky {

class Entity;
class Transform;

// An ordered route of checkpoints (its children): only the next one shows;
// after the last, Target shows. The control tower comments on the progress.
class CheckPointsManager : public Component {
public:
    Entity* Target = nullptr;
    std::vector<Transform*> checkPoints;  // flying order; collected ones are removed
    int count = 0;                        // collected so far

    // tra is the checkpoint just passed; called by CheckPoint.
    void CheckpointCollected(Transform* tra);

    void Start() override;
    std::string TypeName() const override { return "CheckPointsManager"; }
};

}  // namespace sky
