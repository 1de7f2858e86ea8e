/*
 * Fills in the loaders that lead to the next scene, either one that already exists or a new one
 * added to a freshly made loading view.
 */
#include "scenes/menus/MenuLoader.hpp"

#include "engine/core/Entity.hpp"
#include "game/startup/LoadingScreen.hpp"
#include "scenes/kit/LoadingView.hpp"

namespace sky {

void MenuLoader::Wire(LoadScreen& loader, const std::string& scene, Entity* loading,
                      Entity* loadingAd, Image* bar) {
    loader.sceneToLoad = scene;
    loader.showAd = true;
    loader.loading = loading;
    loader.loadingAd = loadingAd;
    loader.loadingBar = bar;
}

LoadingScreen* MenuLoader::Build(Entity& parent, const std::string& name, const std::string& scene,
                                 const std::string& where) {
    LoadingView v = LoadingView::Make(parent, name, where);
    auto* loader = v.root->AddComponent<LoadingScreen>();
    // The view's root holds the loader, so activating the returned component's entity shows the
    // screen it drives.
    Wire(*loader, scene, v.loading, v.loadingAd, v.bar);
    return loader;
}

}  // namespace sky
