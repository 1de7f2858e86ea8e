#pragma once
#include <string>
#include <string_view>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

// Chooses the name of the level event.
enum class GameType : int {
    Game3D = 0,  // "Level"
    Game2D = 1,  // "Scene"
};

// The game's analytics reporter: turns the game's moments into analytics
// events with fixed names and parameter keys, which the analytics service's
// dashboards rely on. One lives from the start-up scene to the end of the run;
// the first one wins and a later copy destroys itself.
class ByteBrewAnalytics : public Component {
public:
    static inline ByteBrewAnalytics* instance = nullptr;
    static inline const ClassState classState{"ByteBrewAnalytics", instance};
    // The registered reporter; else one among the loaded entities; else a new
    // entity "ByteBrewAnalytics" with a new reporter.
    static ByteBrewAnalytics* Instance();

    GameType gameType = GameType::Game3D;  // editor-set
    std::string eventName;                 // "Level" or "Scene", set at Start

    void PlayBtnPress();
    void RateUs();
    void RateUs(std::string_view sceneName);
    void ApplicationQuit(std::string_view sceneName);
    void ExtraCustomEvent(std::string_view eventName);

    // Level numbers and plane numbers are passed as decimal texts.
    void LevelStarted(std::string_view modeName, std::string_view levelNumber, std::string_view planeNumber);
    void LevelCompleted(std::string_view modeName, std::string_view levelNumber);
    void LevelFailed(std::string_view modeName, std::string_view levelNumber);
    void LevelRestarted(std::string_view modeName, std::string_view levelNumber);
    void LevelStarted(std::string_view levelNumber);
    void LevelCompleted(std::string_view levelNumber);
    void LevelFailed(std::string_view levelNumber);
    void LevelRestarted(std::string_view levelNumber);

    void AdmobOpenAppShown();
    void ApplovinOpenApShown();
    void AdmobIntersititalShown(std::string_view adLocation);
    void AdmobIntersititalShown(std::string_view adLocation, std::string_view unitId);
    void PeloraIntersititalShown(std::string_view adLocation);
    void ApplovinIntersititalShown(std::string_view adLocation);
    void AdmobRewardedShown(std::string_view adLocation);
    void AdmobRewardedShown(std::string_view adLocation, std::string_view type);
    void PeloraRewardedShown(std::string_view adLocation);
    void ApplovinRewardedShown(std::string_view adLocation);
    void IAPTrackingEvent();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ByteBrewAnalytics"; }
    std::string DebugInfo() const override { return eventName; }
};

}  // namespace sky
