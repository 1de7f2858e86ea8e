#pragma once

namespace sky {

// The game's icon names ("coin", "lock", "settings", …) and the drawing each
// one shows. Registered once at start, before any screen is drawn.
class GameIcons {
public:
    // Safe to call again: the same names get the same drawings.
    static void Register();
};

}  // namespace sky
