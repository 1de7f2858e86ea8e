#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class AsyncOperation;
class Text;

// A label that shows how far a background scene load has come ("45%"). The
// load is one held in a class-wide field of the component that started it;
// this one follows the mission menu's load. The menus sit above this folder,
// so the builder points `watched` at that field.
class LoadingPercentage : public Component {
public:
    Text* _MyText = nullptr;
    float Fill_Amount = 0;  // the last progress read, 0..1
    const std::shared_ptr<AsyncOperation>* watched = nullptr;

    void Start() override;
    void Update() override;

    std::string TypeName() const override { return "LoadingPercentage"; }
    std::string DebugInfo() const override;

    // "45%" for a progress of 0.456: the whole percent reached, never rounded up.
    static std::string PercentText(float progress);

protected:
    bool logsFill_ = true;  // this label also writes "Fill: " and the progress each frame
};

}  // namespace sky
