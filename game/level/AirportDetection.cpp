#include "game/level/AirportDetection.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/ILandingPlane.hpp"
#include "game/tutorial/TutorialScript.hpp"

namespace sky {

void AirportDetection::Start() { touch = false; }

void AirportDetection::OnTriggerEnter(Collider& other) {
    Entity* root = &other.entity();
    while (root->parent()) root = root->parent();
    ILandingPlane* plane = root->GetComponent<ILandingPlane>();
    if (!plane) return;
    // Every collider of the plane asks again: a fast plane touches down once
    // per collider, a slow one with its gear down changes nothing.
    plane->Land();
    GameplayControl::airportID = tag();
    if (tag() == "Airport2" && !touch && tut && SceneManager::GetActiveScene().name == "Level1") {
        touch = true;
        tut->StoppingTutorial();
    }
}

}  // namespace sky
