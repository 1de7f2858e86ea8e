#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// The landing test on an airport's volume: a plane that flies or rolls into
// it is asked to land, and the flight model decides between a touch-down and
// a crash. Put on each World/Airports/<name>/Volume of the level scene.
class AirportLanding final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "AirportLanding"; }
};

}  // namespace sky
