#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Animator;

// Counts weapon hits ("EWeapon") on a character; dies at the hit after Health runs out.
class PlayerHealth final : public Component {
public:
    int Damage = 10;
    sky::Animator* Animator = nullptr;  // has a trigger "Death"
    int Health = 100;
    bool isDead = false;

    void OnCollisionEnter(Collision& collision) override;
    std::string TypeName() const override { return "PlayerHealth"; }
};

}  // namespace sky
