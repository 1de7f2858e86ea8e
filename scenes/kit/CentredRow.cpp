/*
 * Each frame the children's active flags are compared with those of the last layout, so a resized
 * child or a changed gap needs its own Layout call.
 */
#include "scenes/kit/CentredRow.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/RectTransform.hpp"

namespace sky {

void CentredRow::LateUpdate() {
    std::vector<bool> shown;
    for (Entity* child : entity().children()) shown.push_back(child->activeSelf());
    if (shown != shown_) Layout();
}

void CentredRow::Layout() {
    shown_.clear();
    std::vector<RectTransform*> row;
    float width = 0;
    for (Entity* child : entity().children()) {
        shown_.push_back(child->activeSelf());
        auto* rect = child->GetComponent<RectTransform>();
        if (!child->activeSelf() || !rect) continue;
        width += rect->sizeDelta.x + (row.empty() ? 0 : gap);
        row.push_back(rect);
    }
    // Two shown children 260 wide with a gap of 40 make 560, so their centres land at -150 and
    // 150.
    float x = -width * 0.5f;
    for (RectTransform* rect : row) {
        rect->anchoredPosition.x = x + rect->sizeDelta.x * 0.5f;
        x += rect->sizeDelta.x + gap;
    }
}

}  // namespace sky
