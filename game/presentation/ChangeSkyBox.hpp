#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class SkyboxControl;

enum class TargetSkyBox { Day = 0, Night = 1 };

// Turns the level's sky to day or night timeDelay seconds of game time after
// the level starts, once.
class ChangeSkyBox final : public Component {
public:
    SkyboxControl* skyboxControl = nullptr;
    TargetSkyBox targetSkyBox = TargetSkyBox::Day;
    float timeDelay = 5;

    void Start() override;
    std::string TypeName() const override { return "ChangeSkyBox"; }

private:
    Routine SwitchLater();
};

}  // namespace sky
