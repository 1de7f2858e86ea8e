#pragma once
#include <memory>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class AsyncOperation;
class Entity;
class Menu1;

// The level-scene menu of the scene-per-level flow: replay, resume, next and
// back to the menu, each through the loading panel and a second's delay.
class gamplaymanager final : public Component {
public:
    static inline std::shared_ptr<AsyncOperation> async1;  // the scene being loaded
    static inline const ClassState classState{"gamplaymanager", async1};

    Menu1* CurrentMenu = nullptr;
    Menu1* gamplaymenu = nullptr;  // the in-flight bar
    Menu1* loadingmenu = nullptr;
    // Hidden at start when no mission follows this one (the last mission's
    // clear panel then offers replay and menu only).
    Entity* nextButton = nullptr;
    std::string moreAppsUrl;  // the developer's page in the app store (a setting)

    // Seconds of game time between a button and its load.
    static constexpr float kLoadDelay = 1;

    void Awake() override;
    void Start() override;

    // Buttons; each closes `current_menu` when one is given.
    void Replay(Menu1* current_menu);
    void Resume(Menu1* current_menu);
    void Next(Menu1* current_menu);
    void Mainmenu(Menu1* current_menu);
    void MoreApps();

    // Panel operations.
    void ShowMenu(Menu1* menu);
    void Showothermenu(Menu1* menu);
    void OtherMenu(Menu1* othermenu);
    void OtherMenuopen(Menu1* othermenu);

    // Whether the scene after this one in the build is the next mission.
    static bool HasNextMission();

    std::string TypeName() const override { return "gamplaymanager"; }

private:
    void Leave(Menu1* current_menu);
    void loadlevel();
    void loadnextlevel();
    void levelMenu();
};

}  // namespace sky
