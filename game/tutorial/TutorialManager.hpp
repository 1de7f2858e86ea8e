#pragma once
#include <vector>

#include "engine/core/Component.hpp"

namespace sky {

// Walks the player through pairs of a tutorial button and an instruction,
// one pair at a time; after the last the dashboard and the minimap come in.
// Each start of the scene begins the series again ("Tutorial1" … reset).
class TutorialManager : public Component {
public:
    Entity* Dashboard = nullptr;
    Entity* miniMap = nullptr;
    Entity* brakes = nullptr;               // optional
    std::vector<Entity*> tutorialButtons;
    std::vector<Entity*> instructions;      // paired with the buttons by index
    int count = 0;

    void tutorialClicked(int no);
    // The same as a click, with three game seconds before the next pair shows.
    Routine delay(int no);

    void Start() override;
    std::string TypeName() const override { return "TutorialManager"; }

private:
    // Steps 2 to 4 of a click; false when the series ended or the pair was shown before.
    bool Advance(int no, int& next);
    void ShowPair(int next);
};

}  // namespace sky
