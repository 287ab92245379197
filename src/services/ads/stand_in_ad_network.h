#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/subsystem.h"
#include "services/ads/ad_network.h"

namespace engine {
class Engine;
class SceneObject;
class Text;
class Image;
}  // namespace engine

namespace ads {

/// The ad network of a desktop run: it fills its own banner, interstitial and rewarded video
/// with plainly labelled placeholders. It answers every call in a later frame, holds the game's
/// time while a full-screen placeholder covers it, and lets tests make any load or show fail.
class StandInAdNetwork : public AdNetwork, public engine::Subsystem {
public:
    struct Settings {
        bool fill = true;         ///< False: no load is ever filled.
        float loadSeconds = 1;    ///< Real seconds until a filled load answers.
        float noFillSeconds = 8;  ///< Real seconds until a load that cannot be filled answers.
        float videoSeconds = 5;   ///< Length of the rewarded video.
        std::string interstitialTemplate = "StandInAds/Interstitial";
        std::string videoTemplate = "StandInAds/RewardedVideo";
        std::string bannerTemplate = "StandInAds/Banner";
    };

    StandInAdNetwork(engine::Engine& engine, Settings settings);
    ~StandInAdNetwork() override;

    // Failures a test can ask for; each holds until it is cleared.
    bool failBannerLoads = false;
    bool failInterstitialLoads = false;
    bool failVideoLoads = false;
    bool failInterstitialShows = false;
    bool failVideoShows = false;

    void SetClientSideCallbacks(bool on) override { clientSideCallbacks_ = on; }
    std::string AdvertiserId() override { return "00000000-0000-0000-0000-000000000000"; }
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    void SetAdaptersDebug(bool on) override { adaptersDebug_ = on; }
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_ == State::Ready; }
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() const override { return video_ == State::Ready; }
    void ShowRewardedVideo() override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void AddListener(Listener listener) override { listeners_.push_back(std::move(listener)); }

    /// A full-screen placeholder covers the game.
    bool IsShowingFullScreen() const { return interstitial_ == State::Showing || video_ == State::Showing; }
    bool IsBannerOnScreen() const;
    /// The close button of the full-screen placeholder.
    void CloseFullScreen();
    /// Real seconds of video still to watch; 0 when none plays or it has played out.
    float VideoSecondsLeft() const;
    bool IsInitialised() const { return initialised_; }

    void FrameStart() override;
    void Quit() override;

private:
    enum class State { Empty, Loading, Ready, Showing };
    struct Pending {
        double due;
        unsigned long long afterFrame;
        AdEvent event;
    };
    struct Load {
        bool active = false;
        double due = 0;
        bool fills = false;
    };

    void Queue(AdEvent event, double delay = 0);
    void Deliver();
    void StartLoad(Load& load, bool forcedFailure);
    void FinishLoads();
    void StartVideoLoad();
    void PlayVideo();
    void OpenFullScreen(const std::string& templatePath);
    void CloseOverlay();
    void PlaceBanner();
    void Suspend(bool on);
    double Now() const;

    engine::Engine& engine_;
    Settings settings_;
    std::vector<Listener> listeners_;
    std::deque<Pending> pending_;
    bool initialised_ = false;
    bool clientSideCallbacks_ = false;
    bool adaptersDebug_ = false;
    bool paused_ = false;

    State interstitial_ = State::Empty;
    Load interstitialLoad_;
    State video_ = State::Empty;
    Load videoLoad_;
    double videoEnds_ = 0;
    bool videoRewarded_ = false;

    Load bannerLoad_;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    BannerSize bannerSize_ = BannerSize::Smart;
    BannerPosition bannerPosition_ = BannerPosition::Top;

    engine::Ref<engine::SceneObject> fullScreen_;
    engine::Ref<engine::SceneObject> banner_;
};

}  // namespace ads
