#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class AsyncOperation;
class Entity;
class Menu1;
class Text;

// The mission menu of the scene-per-level flow: the choice of thirty missions
// (a mission past "levelscleared" shows its lock instead of the start button),
// the model shop paid in "Cash", the sound toggle, graphics quality and quit.
// Its panels are Menu1 panels; one of them is current at a time.
class MenuManger final : public Component {
public:
    static inline std::shared_ptr<AsyncOperation> async2;  // the mission being loaded
    static inline bool txt_bool = true;    // the sound label's state ...
    static inline bool sound_bool = true;  // ... and the sound's; they flip together
    static inline const ClassState classState{"MenuManger", async2, txt_bool, sound_bool};

    Menu1* StoreMenu = nullptr;  // opens when the cash is short
    std::vector<Entity*> Models;
    Entity* Model = nullptr;  // the model display
    int Length_Model = 0;
    int i_Model = 0;
    int Cur_Model = 0;
    Menu1* CurrentMenu = nullptr;
    Menu1* loading = nullptr;
    Entity* LockImage = nullptr;
    Entity* AcceptBtn = nullptr;
    Entity* LockGun = nullptr;
    Entity* AcceptGun = nullptr;
    std::vector<Entity*> GraphicArray;  // one preview per mission
    // The padlocks on the mission buttons, by mission: shown at start on
    // every mission past "levelscleared", so the closed ones read as closed
    // before a player picks one.
    std::vector<Entity*> missionLocks;
    Text* WorthText = nullptr;
    Text* sound = nullptr;
    Text* cashText = nullptr;  // the shop's "CASH" figure, so a short purchase explains itself
    std::string moreAppsUrl;  // the developer's page in the app store (a setting)

    // Seconds of game time between the start button and the load.
    static constexpr float kLoadDelay = 3;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons.
    void Level_selected(int selected);
    void Load_Level1();
    void Next_Model();
    void Prev_Model();
    void BuyBtn();
    void Sound();
    void High_Quality();
    void Med_Quality();
    void Low_Quality();
    void Quit();
    void MoreApps();

    // Panel operations.
    void ShowMenu(Menu1* menu);
    void Showothermenu(Menu1* menu);
    void othermenuopen(Menu1* menu);
    void OtherMenu(Menu1* othermenu);

    std::string TypeName() const override { return "MenuManger"; }

private:
    void level1load();
    void ShowModel();
    void ShowOnly(const std::vector<Entity*>& entities, int index);
};

}  // namespace sky
