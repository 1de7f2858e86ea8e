#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// A landing zone: the plane must stay long and slowly enough in it; fires once.
class Task_Complete : public Component {
public:
    float minTime = 10;    // seconds inside, added up over visits
    float maxSpeed = 100;  // velocity length the plane must be below
    float stayTime = 0;
    bool isOnce = false;

    void OnTriggerStay(Collider& other) override;
    std::string TypeName() const override { return "Task_Complete"; }

private:
    float countedStep_ = -1;  // Time::fixedTime of the step already counted
};

}  // namespace sky
