#pragma once
#include <string>

namespace sky {

class Button;
class Canvas;
class Entity;
class Text;

// The frame every selection screen shares, on a canvas of its own:
//   Canvas/Background   the sky-blue sheet behind everything (optional)
//   Canvas/Top/Back     the back button, top left
//   Canvas/Top/Title    the screen's name, top middle
//   Canvas/Top/Coins    the coin box, top right (optional): Coins/Value, Coins/Add
// The top row keeps to the screen's edges, so it fits every shape from 4:3 to 21:9.
struct MenuChrome {
    Canvas* canvas = nullptr;
    Entity* root = nullptr;  // the canvas's entity
    Button* back = nullptr;
    Text* title = nullptr;
    Text* coins = nullptr;
    Button* addCoins = nullptr;

    struct Def {
        std::string title;
        bool background = true;  // false: the 3D view behind shows through
        bool coins = false;
    };
    static MenuChrome Make(Entity* sceneRoot, const Def& d);

    // A small card over the screen holding a title, a message and a row of
    // buttons (named by `names`, captioned by `captions`); built hidden.
    struct PanelParts {
        Entity* root = nullptr;
        Text* title = nullptr;
        Text* message = nullptr;
        Button* first = nullptr;
        Button* second = nullptr;
    };
    static PanelParts Panel(Entity& parent, const std::string& name, const std::string& title,
                            const std::string& message, const std::string& firstName, const std::string& firstCaption,
                            const std::string& secondName = {}, const std::string& secondCaption = {},
                            bool warning = false);
};

}  // namespace sky
