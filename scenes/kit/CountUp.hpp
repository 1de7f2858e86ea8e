#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Text;

// A figure that counts to its target instead of jumping there (coins won,
// a total), over `seconds` of real time, so it runs on a paused screen too.
class CountUp final : public Component {
public:
    Text* text = nullptr;
    float seconds = 0.8f;
    std::string prefix, suffix;

    // Counts from the figure shown now to `value`.
    void CountTo(int value);
    // Shows `value` at once.
    void Jump(int value);
    int target() const { return target_; }
    int shown() const { return shown_; }
    bool counting() const { return shown_ != target_; }

    void LateUpdate() override;
    std::string TypeName() const override { return "CountUp"; }
    std::string DebugInfo() const override;

private:
    void Write();
    int from_ = 0, target_ = 0, shown_ = 0;
    float elapsed_ = 0;
};

}  // namespace sky
