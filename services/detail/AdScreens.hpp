#pragma once
#include <string>

#include "engine/core/Object.hpp"

namespace sky {
class Entity;
class Text;
}  // namespace sky

namespace sky::detail {

class AdState;

// What the stand-in networks put on the screen, drawn with the interface kit
// on one layer above every scene: the full-screen test advert with its
// countdown and close button, the banner strips at their anchors, and the
// consent form. Kept in step with the networks' state once a frame. Paths:
//   Adverts/FullScreen/Card/{Title,Kind,Countdown,Close}
//   AdBanners/Banners/<unit id>#<n>/Label (a layer below the adverts)
//   Adverts/Consent/Card/{Title,Message,Accept,Decline}
class AdScreens {
public:
    void Sync(AdState& state);

private:
    void BuildFullScreen(const std::string& kind, bool rewarded);
    void BuildBanners(AdState& state);
    void BuildConsent();
    static Entity* Layer(Handle<Entity>& layer, const char* name, int order);

    Handle<Entity> layer_;
    Handle<Entity> bannerLayer_;
    Handle<Entity> fullScreen_;
    Handle<Entity> banners_;
    Handle<Entity> consent_;
    Handle<Text> countdown_;
    std::string fullScreenKey_;
    std::string bannersKey_;
    bool rewarded_ = false;
};

}  // namespace sky::detail
