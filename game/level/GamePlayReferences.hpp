#pragma once
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class BookReadingScript;
class Canvas;
class Entity;
class SmoothCameraFollow;
class Text;
class Transform;

// Sets the gameplay scene up for the stored mode, level and plane, then holds
// the panels, labels and load screens the other level components reach
// through Instance.
class GamePlayReferences : public Component {
public:
    static inline GamePlayReferences* Instance = nullptr;
    static inline const ClassState classState{"GamePlayReferences", Instance};

    // 1-based; 0 takes the stored choice. Overwritten in Awake with the value used.
    int selectedPlayer = 0;
    int selectedLevel = 0;

    std::vector<Entity*> players;   // element n-1 is plane n, inactive in the scene
    SmoothCameraFollow* smoothCameraFollow = nullptr;
    std::vector<Entity*> levels;    // element n-1 is level n's content, inactive in the scene
    std::vector<Transform*> startPos;  // start point per level number

    Canvas* controlls = nullptr;
    Canvas* mainCanvas = nullptr;

    Entity* levelComplete = nullptr;
    Entity* lastLevelComplete = nullptr;
    Entity* levelFailed = nullptr;
    Entity* pausePanel = nullptr;
    Entity* rateUsPanel = nullptr;
    Entity* watchAd = nullptr;
    Entity* noInternet = nullptr;
    Entity* storyPanel = nullptr;
    Entity* okButton = nullptr;
    Entity* nextModePanel = nullptr;
    Entity* menuLoadScreen = nullptr;
    Entity* restartLoadScreen = nullptr;
    Entity* NextLevelLoadScreen = nullptr;

    BookReadingScript* bookReadingScript = nullptr;
    std::string taskText;  // the story typed on the story panel
    Text* rewardText = nullptr;
    Text* totallRewardText = nullptr;
    Entity* fadeImage = nullptr;
    Text* speedText = nullptr;
    Entity* Player = nullptr;  // where the guide path starts

    // The start position of the selected level; the argument is not used.
    Vector3 SetPosition(int playerNo);
    // Remove-adverts handlers (ids 1 and 2 remove the adverts).
    void InappPurchase(int inappID);
    void CheckInApps();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GamePlayReferences"; }

private:
    Routine StoryPanelRoutine();
};

}  // namespace sky
