#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class AsyncOperation;
class Entity;
class Image;

// A screen in front of a scene change: loads `sceneToLoad` in the background
// from its first frame, runs its bar for `timeToLoad` seconds of game time,
// may show an interstitial, then lets the loaded scene in. It always waits
// the full time, even when the load was quicker, so the advert (and the
// player) gets a steady beat.
class LoadScreen : public Component {
public:
    std::string sceneToLoad;     // editor-set: the scene's name
    float timeToLoad = 4;        // editor-set: seconds the screen stays
    bool showAd = false;         // editor-set; cleared at start when no advert can or may be shown
    Entity* loading = nullptr;   // editor-set: the plain panel
    Entity* loadingAd = nullptr; // editor-set: the panel used when an advert follows
    Image* loadingBar = nullptr; // editor-set: filled by the elapsed share of timeToLoad
    // Editor-set: this screen goes on to the next level inside the same scene,
    // so coming back to the active scene is no restart.
    bool leadsToNextLevel = false;

    float time = 0;  // seconds since the screen started
    std::shared_ptr<AsyncOperation> loadingOperation;

    // Where the interstitial is reported as asked for.
    virtual std::string GetLocation() const;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "LoadScreen"; }

protected:
    // How long the advert gets before the scene comes in.
    virtual double AfterAdSeconds() const { return 0.5; }

private:
    Routine LoadRoutine();
};

}  // namespace sky
