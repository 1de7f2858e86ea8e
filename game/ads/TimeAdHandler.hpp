#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Entity;
class Text;

// The timed ad break of free flight: every `adTime` seconds of play an
// interstitial, announced by a three-second countdown and a one-second
// loading panel. Stops counting while the adverts are removed.
class TimeAdHandler : public Component {
public:
    float adTime = 60;           // editor-set: seconds between breaks
    Text* CountText = nullptr;   // editor-set, optional: the countdown label
    Entity* loadingAd = nullptr; // editor-set: shown for the second before the advert

    float timeCounter = 0;  // seconds left until the break
    bool showAd = false;    // a break is running
    bool textBool = false;  // the countdown is running

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "TimeAdHandler"; }

private:
    Routine BreakRoutine();
    Routine CountdownRoutine();
};

}  // namespace sky
