#pragma once
#include <functional>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class AudioSource;
class Entity;
class Text;

// The menu-side face of the coin balance: shows it, counts it up or down when
// it changes, spends it on purchases and pays coins for a rewarded advert.
// The balance itself lives only in the store ("Coins").
class ManageCoins final : public Component {
public:
    static inline ManageCoins* instance = nullptr;  // the last one created
    static inline const ClassState classState{"ManageCoins", instance};

    static constexpr int kRewardedCoins = 1000;

    Text* coinsText = nullptr;
    float duration = 1.0f;
    Entity* watchAd = nullptr;
    Entity* noInternet = nullptr;
    AudioSource* normalButtonSound = nullptr;

    // Shows a rewarded advert: (success, failure, ad location). The wallet sits
    // below the advertising code, so the scene builder hands it the ad
    // manager's call; left empty, no advert can be shown and the failure runs.
    using RewardedAdCall =
        std::function<void(std::function<void()> success, std::function<void()> failure, const std::string& adLocation)>;
    RewardedAdCall showRewarded;

    ManageCoins();
    ~ManageCoins() override;

    void Start() override;

    void Addcoins(int amount);
    bool Purchase(int amount);

    // Buttons.
    void WatchAdConfirm();
    void showRewardedAd();
    void NoInternetOk();

    // Advert callbacks.
    void rewardGiven();
    void rewardFailed();

    std::string TypeName() const override { return "ManageCoins"; }

private:
    Routine SmoothChangeValue(int startValue, int endValue);
};

}  // namespace sky
