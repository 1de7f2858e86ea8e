#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// A fixed-delay loader: six seconds of game time after it starts, the scene
// at build index `sceneToLoad` comes in.
class LoadingScene : public Component {
public:
    int sceneToLoad = 1;  // editor-set: a build index

    void Start() override;
    std::string TypeName() const override { return "LoadingScene"; }

private:
    Routine LoadRoutine();
};

}  // namespace sky
