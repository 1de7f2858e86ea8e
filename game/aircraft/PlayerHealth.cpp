#include "game/aircraft/PlayerHealth.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collision.hpp"

namespace sky {

// The death test comes before the subtraction: with the defaults the tenth
// hit brings Health to 0 and only the eleventh kills.
void PlayerHealth::OnCollisionEnter(Collision& collision) {
    if (!collision.CompareTag("EWeapon")) return;
    if (Health <= 0) {
        isDead = true;
        if (Animator) Animator->SetTrigger("Death");
    } else {
        Health -= Damage;
    }
}

}  // namespace sky
