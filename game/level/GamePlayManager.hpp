#pragma once
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

// Ends a level of the mode-and-level flow: pays the reward, unlocks the next
// level and opens the outcome panels; reports start, completion and failure.
class GamePlayManager : public Component {
public:
    static inline GamePlayManager* instance = nullptr;
    static inline bool isLevelRestarted = false;  // set by the restart button
    static inline const ClassState classState{"GamePlayManager", instance, isLevelRestarted};

    int currentLevel = 0;        // stored current level of the stored mode, read in Awake
    bool levelCompleted = false; // set by each done task, cleared by a crash
    bool isPaused = false;

    // What completing a level pays; the scene builder fills it from the game's data.
    struct Reward {
        int level = 0;
        std::string rewardText, totalText;
        int coins = 0;  // always the total shown, not the reward text
    };
    std::vector<Reward> rewards;

    // Called when the last task's cutscene has ended; does nothing unless levelCompleted.
    void LevelComplete();
    // Every call starts its own failure routine (panel 2 s of real time later).
    void LevelFailed();
    // Pays the reward of the stored current level and writes the reward labels.
    void GiveReward();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GamePlayManager"; }

private:
    Routine FailRoutine();
};

}  // namespace sky
