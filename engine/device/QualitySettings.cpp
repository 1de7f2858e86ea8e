/*
 * Keeps the current quality level as an index into the fixed list of names, refusing any index
 * outside it.
 */
#include "engine/core/ClassState.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"

namespace sky {
namespace {

int& Level() {
    // 2 is the last index of the three names, the same level Reset works out; a change to the list
    // must keep the two in step.
    static int level = 2;
    return level;
}

}  // namespace

int QualitySettings::GetQualityLevel() { return Level(); }

void QualitySettings::SetQualityLevel(int level) {
    int last = static_cast<int>(names().size()) - 1;
    // An invalid level is logged and the old one kept, not clamped to the nearest.
    if (level < 0 || level > last) {
        Log::Warning("QualitySettings: level {} does not exist (0..{}); kept {}", level, last, Level());
        return;
    }
    Level() = level;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n = {"Low", "Medium", "High"};
    return n;
}

void QualitySettings::Reset() { Level() = static_cast<int>(names().size()) - 1; }

const ClassState qualitySettingsState("QualitySettings", &QualitySettings::Reset);

}  // namespace sky
