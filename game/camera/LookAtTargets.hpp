#pragma once
#include <vector>

#include "engine/core/Component.hpp"

namespace sky {

class Entity;

// Keeps its entity turned toward the last active entity of `targets`; with
// none active it keeps looking at the previous one.
class LookAtTargets final : public Component {
public:
    std::vector<Entity*> targets;  // editor-set
    Transform* target = nullptr;   // editor-set start value

    void Update() override;
    std::string TypeName() const override { return "LookAtTargets"; }
};

}  // namespace sky
