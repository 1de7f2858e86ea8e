#include "game/startup/LoadingPercentage.hpp"

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace sky {

std::string LoadingPercentage::PercentText(float progress) {
    // In float, as the progress is kept: 0.9 read back as a double is a hair
    // below and would show 89%.
    return std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%";
}

void LoadingPercentage::Start() {
    Fill_Amount = 0;
    if (_MyText) _MyText->text = "0%";
    if (auto* image = GetComponent<Image>()) Fill_Amount = image->fillAmount();
}

void LoadingPercentage::Update() {
    if (!watched || !*watched) return;
    Fill_Amount = (*watched)->progress();
    if (_MyText) _MyText->text = PercentText(Fill_Amount);
    if (logsFill_) Log::Info("Fill: {}", Fill_Amount);
}

std::string LoadingPercentage::DebugInfo() const { return PercentText(Fill_Amount); }

}  // namespace sky
