#pragma once
#include <string>

namespace sky {

class Entity;
class Image;
class LoadScreen;
class LoadingScreen;

// The loaders in front of a scene change, put on the screens that show them.
class MenuLoader {
public:
    // Points `loader` at its screen's panels and bar, to load `scene` with an
    // advert allowed before it.
    static void Wire(LoadScreen& loader, const std::string& scene, Entity* loading,
                     Entity* loadingAd, Image* bar);
    // A menu's loading screen in the kit's look, naming `where` the player goes; built hidden.
    static LoadingScreen* Build(Entity& parent, const std::string& name, const std::string& scene,
                                const std::string& where);
};

}  // namespace sky
