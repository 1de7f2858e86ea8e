#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace sky {

// Keeps a row of buttons centred whichever of them are shown, so a choice
// hidden at run time (the last mission has no NEXT) leaves no gap. Each
// shown child keeps its own width and height; the gap goes between them.
class CentredRow final : public Component {
public:
    float gap = 40;  // canvas units between two shown children

    // Lays the row out now (also done in LateUpdate when the shown set changed).
    void Layout();

    void LateUpdate() override;
    std::string TypeName() const override { return "CentredRow"; }

private:
    std::vector<bool> shown_;
};

}  // namespace sky
