#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class AudioSource;
class Entity;
class Slider;
class Text;

// The main menu's buttons and panels: play, plane selection, the settings
// with their three sliders, the privacy panel and its link, rating the game,
// the exit confirmation and the remove-adverts button. Every setting lives in
// the store and takes effect the moment a slider moves.
class MenuButtons final : public Component {
public:
    // Editor-set.
    Entity* PrivPolicy = nullptr;
    Entity* ExitPanel = nullptr;
    Entity* SettingsPanel = nullptr;
    Entity* loadScreen = nullptr;          // opens mode selection when shown
    Entity* planeLoadingScreen = nullptr;  // opens plane selection when shown
    Entity* removeAds = nullptr;           // may be absent
    Slider* musicSlider = nullptr;
    Slider* soundSlider = nullptr;
    Slider* vibSlider = nullptr;
    AudioSource* NormalSounds = nullptr;
    AudioSource* playBtn = nullptr;
    std::string privacyUrl;
    // Mode selection's back target: Play points it at this menu.
    std::string* backScene = nullptr;
    // A recovered or reset save is told to the player once, on this panel.
    Entity* noticePanel = nullptr;
    Text* noticeText = nullptr;
    // More panels of the menu that take the Back key while they are open.
    std::vector<Entity*> otherPanels;

    // Buttons.
    void Play();
    void PlaneSelection();
    void showSettings();
    void closeSettings();
    void privClicked();
    void PrivAccepted();
    void VisitWeb();
    void Rate();
    void dontExit();
    void Exit();
    void NoticeOk();
    // Sliders.
    void ChangeSound();
    void ChangeMusic();
    void ChangeVib();
    // The result of a remove-adverts purchase: ids 1 and 2 remove the adverts.
    void InappPurchase(int inappID);

    void SetSettings();
    void CheckInApps();

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    std::string TypeName() const override { return "MenuButtons"; }

private:
    void Click();
    void ApplySound(float value);
    Routine ShowBanner();
    Routine DelayPlaneSelection();
};

}  // namespace sky
