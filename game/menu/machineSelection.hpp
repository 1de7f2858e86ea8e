#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class AudioSource;
class Button;
class Entity;
class Image;
class Scrollbar;
class ScrollRect;
class Text;

// The plane shop: one plane at a time with its name, information sheet and,
// while locked, its price; next and previous step through them, a locked
// plane is bought with coins, an open one is chosen and flown.
class machineSelection final : public Component {
public:
    Entity* camera = nullptr;             // the preview camera
    std::vector<Entity*> machines;        // display models in plane order; the name is the plane's
    std::vector<int> machinePrices;       // coins per plane, same order
    std::vector<Image*> infoPanel;        // information sheets, same order
    Text* machineName = nullptr;
    Text* machinePrice = nullptr;
    ScrollRect* scrollRect = nullptr;     // its vertical bar follows the shown plane
    Entity* loadScreen = nullptr;         // on to mode selection
    Button* nextBtn = nullptr;
    Button* prevBtn = nullptr;
    Button* playBtn = nullptr;
    Entity* locked = nullptr;             // over a locked plane: price and buy button
    Entity* buyPanel = nullptr;
    Entity* congratsPanel = nullptr;
    Entity* notEnoughCoins = nullptr;
    Entity* watchAd = nullptr;
    Entity* noInternet = nullptr;
    AudioSource* clickSound = nullptr;
    AudioSource* playBtnSound = nullptr;
    AudioSource* arrowButton = nullptr;   // the previous button's sound

    int count = 1;  // the shown plane, 1-based
    Scrollbar* scrollBar = nullptr;

    void Start() override;
    void OnApplicationQuit() override;

    // Buttons.
    void next();
    void prev();
    void play();
    void backBtn();
    void BuyRobot();
    void showRewardedAd();
    void ShowDropDown(Entity* panel);

    // Advert callbacks.
    void rewardGiven();
    void rewardFailed();

    // Whether the plane with 0-based index c is open.
    static bool IsUnlocked(int c);

    std::string TypeName() const override { return "machineSelection"; }
    std::string DebugInfo() const override;

private:
    void Show(bool stepped);
    void manageLock(int c);
    void UnlockMachine();
    Routine wait(int c);
};

}  // namespace sky
