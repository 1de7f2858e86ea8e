#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// A task zone without the crash check and without a latch; it works only
// while isCalled is set and must sit inside the current task's entity.
class taskComplete : public Component {
public:
    float minTime = 10;
    float maxSpeed = 100;
    bool isCalled = false;
    float stayTime = 0;

    void OnTriggerStay(Collider& other) override;
    std::string TypeName() const override { return "taskComplete"; }

private:
    float countedStep_ = -1;  // Time::fixedTime of the step already counted
};

}  // namespace sky
