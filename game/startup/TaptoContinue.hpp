#pragma once
#include <memory>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class Animator;
class AsyncOperation;

// A button's loader into the main menu: starts loading it in the background
// and opens a loading panel whose label follows the load.
class TaptoContinue final : public Component {
public:
    static inline std::shared_ptr<AsyncOperation> async1;  // empty until LoadMenu runs
    static inline const ClassState classState{"TaptoContinue", async1};

    // The loading panel's animator. Opening a panel of the menus is setting
    // its "isOpen" flag, and the menus' folder comes after this one, so the
    // loader holds the animator itself.
    Animator* LoadingScreen = nullptr;

    void LoadMenu();

    std::string TypeName() const override { return "TaptoContinue"; }
};

}  // namespace sky
