#include "game/core/ManageCoins.hpp"

#include "game/core/_PlayerPrefs.hpp"

namespace sky {

// Placeholder body so the menus can be built against the wallet; the counting
// display and the rewarded advert come with the plane shop.
ManageCoins::ManageCoins() { instance = this; }
ManageCoins::~ManageCoins() {
    if (instance == this) instance = nullptr;
}
void ManageCoins::Start() {}
void ManageCoins::Addcoins(int amount) { _PlayerPrefs::SetCoins(_PlayerPrefs::GetCoins() + amount); }
bool ManageCoins::Purchase(int amount) {
    if (_PlayerPrefs::GetCoins() < amount) return false;
    _PlayerPrefs::SetCoins(_PlayerPrefs::GetCoins() - amount);
    return true;
}
void ManageCoins::WatchAdConfirm() {}
void ManageCoins::showRewardedAd() {}
void ManageCoins::NoInternetOk() {}
void ManageCoins::rewardGiven() { Addcoins(kRewardedCoins); }
void ManageCoins::rewardFailed() {}
Routine ManageCoins::SmoothChangeValue(int, int) { co_return; }

}  // namespace sky
