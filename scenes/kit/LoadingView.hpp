#pragma once
#include <string>

namespace sky {

class Entity;
class Image;
struct Spot;

// The look of a loading screen: a full-screen sheet that takes every tap,
// its plain panel, the panel shown when an advert follows, and the bar under
// both. Built hidden; the scene puts its loader on `root`.
struct LoadingView {
    Entity* root = nullptr;
    Entity* loading = nullptr;
    Entity* loadingAd = nullptr;
    Image* bar = nullptr;

    // `where` names the screen that comes ("LEVELS", "HANGAR" …), under the word LOADING.
    static LoadingView Make(Entity& parent, const std::string& name, const std::string& where);
    // The bar alone, empty, at `spot` on `screen`: for a loading screen of another look.
    static Image* Bar(Entity& screen, const Spot& spot);
};

}  // namespace sky
