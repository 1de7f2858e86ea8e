/*
 * Moves the coin balance and animates its label. Addcoins and Purchase both read the stored
 * balance, start a count from the old value to the new one and write the new value to the store.
 * The advert path runs from WatchAdConfirm through showRewardedAd to either rewardGiven, which
 * pays through Addcoins, or rewardFailed.
 */
#include "game/core/ManageCoins.hpp"

#include <exception>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/_PlayerPrefs.hpp"

namespace sky {

namespace {

constexpr const char* kAdLocation = "RewardedCoins_PlaneSelection";

void Play(AudioSource* sound) {
    if (sound) sound->Play();
}

}  // namespace

ManageCoins::ManageCoins() { instance = this; }

ManageCoins::~ManageCoins() {
    // A newer component may already have taken over instance, so only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void ManageCoins::Start() {
    if (coinsText) coinsText->text = std::to_string(_PlayerPrefs::GetCoins());
}

void ManageCoins::Addcoins(int amount) {
    try {
        const int start = _PlayerPrefs::GetCoins();
        StartCoroutine(SmoothChangeValue(start, amount + start));
        // The store is written before the count has shown anything: a player
        // who leaves the screen mid-count keeps the coins.
        _PlayerPrefs::SetCoins(amount + start);
    } catch (const std::exception& e) {
        Log::Error("ManageCoins: adding {} coins failed, the balance is unchanged: {}", amount, e.what());
    }
}

bool ManageCoins::Purchase(int amount) {
    const int balance = _PlayerPrefs::GetCoins();
    // A price equal to the balance is accepted: 1000 coins buy a 1000-coin item and leave 0. A
    // refusal touches neither store nor label.
    if (balance < amount) return false;
    StartCoroutine(SmoothChangeValue(balance, balance - amount));
    _PlayerPrefs::SetCoins(balance - amount);
    return true;
}

Routine ManageCoins::SmoothChangeValue(int startValue, int endValue) {
    // The label may go with its screen while the count runs.
    Handle<Text> label(coinsText);
    float elapsedTime = 0;
    do {
        // A zero duration jumps straight to the end value instead of dividing by zero. With
        // duration 1, counting from 500 to 1500 shows 750 after 0.25 s.
        const float fraction = Mathf::Clamp01(duration != 0 ? elapsedTime / duration : 1.0f);
        const auto shown = static_cast<int>(static_cast<float>(startValue) +
                                            static_cast<float>(endValue - startValue) * fraction);
        if (Text* t = label.get()) t->text = std::to_string(shown);
        elapsedTime += Time::deltaTime;
        co_await Wait::NextFrame();
    } while (elapsedTime < 1.0f);
    // The stored balance, not endValue: two overlapping counts settle on the truth.
    if (Text* t = label.get()) t->text = std::to_string(_PlayerPrefs::GetCoins());
}

void ManageCoins::WatchAdConfirm() {
    if (!watchAd) return;
    watchAd->SetActive(true);
    Play(normalButtonSound);
}

void ManageCoins::showRewardedAd() {
    Play(normalButtonSound);
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        if (noInternet) noInternet->SetActive(true);
        return;
    }
    // Calling an empty std::function would throw, so this case takes the failure path directly.
    if (!showRewarded) {
        Log::Warning("ManageCoins on '{}': no advert manager to show a rewarded advert", entity().Path());
        rewardFailed();
        return;
    }
    // The advert may outlast this screen; the callbacks hold a handle and do nothing once the
    // component is gone.
    Handle<ManageCoins> self(this);
    showRewarded(
        [self] {
            if (self) self->rewardGiven();
        },
        [self] {
            if (self) self->rewardFailed();
        },
        kAdLocation);
}

void ManageCoins::NoInternetOk() {
    Play(normalButtonSound);
    if (watchAd) watchAd->SetActive(false);
    if (noInternet) noInternet->SetActive(false);
}

void ManageCoins::rewardGiven() {
    if (watchAd) watchAd->SetActive(false);
    Addcoins(kRewardedCoins);
}

void ManageCoins::rewardFailed() {
    // A failed advert opens the same panel as a missing connection, and NoInternetOk closes it
    // together with the advert prompt.
    if (noInternet) noInternet->SetActive(true);
}

}  // namespace sky
