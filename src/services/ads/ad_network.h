#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace ads {

enum class BannerPosition { Top = 1, Bottom = 2 };
/// Standard: the fixed 320 x 50 banner; Smart: screen-wide, its height adapted to the screen.
enum class BannerSize { Standard, Smart };

/// Everything an ad network tells the game. Events arrive on the main thread, at the start of
/// a later frame than the call that caused them.
struct AdEvent {
    enum class Kind {
        BannerLoaded,
        BannerLoadFailed,
        BannerClicked,
        BannerScreenPresented,
        BannerScreenDismissed,
        BannerLeftApplication,
        InterstitialReady,
        InterstitialLoadFailed,
        InterstitialShowSucceeded,
        InterstitialShowFailed,
        InterstitialClicked,
        InterstitialOpened,
        InterstitialClosed,
        InterstitialRewarded,
        RewardedVideoRewarded,
        RewardedVideoShowFailed,
        RewardedVideoClicked,
        RewardedVideoOpened,
        RewardedVideoClosed,
        RewardedVideoAvailabilityChanged,
        RewardedVideoStarted,
        RewardedVideoEnded,
    };
    Kind kind;
    int code = 0;             ///< Failures: the network's error code.
    std::string description;  ///< Failures: what went wrong.
    std::string rewardName;   ///< Rewards and clicks: the placement's reward.
    int rewardAmount = 0;     ///< Rewards.
    bool available = false;   ///< Availability changes.
};

/// An ad network as the game uses it: banners, interstitials and rewarded videos. A network
/// keeps one banner, one interstitial and its own supply of rewarded videos.
class AdNetwork {
public:
    using Listener = std::function<void(const AdEvent&)>;
    virtual ~AdNetwork() = default;

    /// The network of this run, or null when it has none.
    static AdNetwork* Current();
    static void SetCurrent(AdNetwork* network);

    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual std::string AdvertiserId() = 0;
    /// Starts the network with the game's key and the ad units it uses.
    virtual void Init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    /// Writes the network's own report on its set-up to the log.
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    /// Receives every event from now on.
    virtual void AddListener(Listener listener) = 0;
};

}  // namespace ads
