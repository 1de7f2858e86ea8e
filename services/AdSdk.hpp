#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The advertising network the game shows its adverts from. Nothing leaves
// the machine: a load finds an advert after loadSeconds of real time if the
// format's fill rate says so, and an advert on screen stays for adSeconds and
// then closes by itself (a rewarded one earns its reward when that time is
// up; one closed earlier earns nothing), unless a script holds it open. The
// network's state belongs to the running engine and every callback is
// delivered on the main thread, between the components' updates, never
// inside the call that caused it.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kAdFormats = 5;
const char* AdFormatName(AdFormat format);
// "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open".
std::optional<AdFormat> AdFormatFromName(std::string_view name);

enum class BannerSize { Standard, Smart, MediumRectangle };  // 320x50, full width x 50, 300x250
enum class ScreenAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

// What an advert tells while it lives. Any may be empty.
struct AdEvents {
    std::function<void(std::int64_t valueMicros, const std::string& currency)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToOpen;
};

// A loaded full-screen advert. Owned by whoever loaded it; Destroy() makes it
// inert (no more events), as does dropping the last reference.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    std::string ResponseInfo() const;
    bool CanShow() const;
    // Rewarded formats call `onReward` when the countdown ends.
    void Show(std::function<void()> onReward = {});
    void Destroy();
    bool destroyed() const { return destroyed_; }
    AdEvents events;

    FullScreenAd(AdFormat format, std::string unitId, int serial);

private:
    friend class AdSdk;
    AdFormat format_;
    std::string unitId_;
    int serial_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// A banner strip; it appears once it has loaded and been shown.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string unitId, BannerSize size, ScreenAnchor anchor);
    void Load();
    void Show();
    void Hide();
    void Destroy();
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;

    const std::string& unitId() const { return unitId_; }
    BannerSize size() const { return size_; }
    ScreenAnchor anchor() const { return anchor_; }
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    bool destroyed() const { return destroyed_; }
    // On screen: loaded, shown and alive.
    bool onScreen() const { return loaded_ && visible_ && !destroyed_; }

private:
    friend class AdSdk;
    std::string unitId_;
    BannerSize size_;
    ScreenAnchor anchor_;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

class AdSdk {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    // How the stand-in behaves; the fill rates are shares 0..1 per format.
    struct Tuning {
        double fill[kAdFormats] = {1, 1, 1, 1, 1};
        double loadSeconds = 0.5;
        double adSeconds = 5;
        double initSeconds = 0.3;
    };
    static void Configure(const Tuning& tuning);
    static Tuning& tuning();

    static void SetEventsOnMainThread(bool on);
    static bool eventsOnMainThread();
    // Completes after initSeconds of real time; at once when already done.
    static void Initialize(std::function<void()> onComplete);
    static bool IsInitialized();
    // Runs `fn` on the main thread at the next frame.
    static void RunOnMainThread(std::function<void()> fn);

    static void Load(AdFormat format, const std::string& unitId, LoadCallback done);
    static std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size, ScreenAnchor anchor);

    // For tests and scripts.
    static void SetFill(AdFormat format, double share);
    static void SetFillAll(double share);
    static void FailNextLoad(AdFormat format);
    static void FailNextShow(AdFormat format);
    // Keeps an advert on screen until CloseShowing (no countdown close).
    static void SetHoldOpen(bool hold);
    static bool holdOpen();
    // The advert on screen, or null; its seconds left on the countdown.
    static std::shared_ptr<FullScreenAd> Showing();
    static double SecondsLeft();
    static bool RewardEarned();
    // The player closes the advert (early: no reward) or taps it.
    static void CloseShowing();
    static void ClickShowing();
    // The live banner views, in creation order.
    static std::vector<std::shared_ptr<BannerView>> Banners();
    // Loads asked for so far, per format.
    static int LoadCount(AdFormat format);
};

}  // namespace sky
