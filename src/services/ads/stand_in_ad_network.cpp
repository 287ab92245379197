/*
 * Plays the part of an ad network inside the engine, with timed loads and scene templates in place
 * of real ads. Calls from the game change an ad's state and queue events; `FrameStart` then
 * finishes the loads that are due, moves a running video on and delivers queued events to the
 * listeners. An interstitial or video goes from loading to ready to showing, and the engine's
 * clock is suspended while one is open. The two share one overlay, and the banner has its own
 * object.
 */
#include "services/ads/stand_in_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

namespace ads {

namespace {

// Codes sent with failure events: `kNoFill` for loads, the other two for shows.
constexpr int kNoFill = 509;
constexpr int kMadeToFail = 520;
constexpr int kNothingToShow = 1023;
constexpr const char* kRewardName = "Reward";
constexpr int kRewardAmount = 1;
/// Canvas units of the banner strip at the 1280 x 720 reference size.
constexpr float kStandardBannerWidth = 640;
constexpr float kBannerHeight = 90;

AdEvent Event(AdEvent::Kind kind) { return AdEvent{.kind = kind}; }

AdEvent Failure(AdEvent::Kind kind, int code, std::string description) {
    AdEvent e{.kind = kind};
    e.code = code;
    e.description = std::move(description);
    return e;
}

}  // namespace

// The newest instance becomes the current network, replacing any earlier one.
StandInAdNetwork::StandInAdNetwork(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
    AdNetwork::SetCurrent(this);
}

StandInAdNetwork::~StandInAdNetwork() {
    // Another network may have taken over since; its registration must stay.
    if (AdNetwork::Current() == this) AdNetwork::SetCurrent(nullptr);
}

double StandInAdNetwork::Now() const { return engine_.GetClock().RealTimeSinceStartup(); }

// Each event carries its due time and the frame it was queued in; `Deliver` checks both.
void StandInAdNetwork::Queue(AdEvent event, double delay) {
    // Never inside the call: at the earliest at the start of the next frame.
    pending_.push_back({Now() + delay, engine_.GetClock().FrameCount(), std::move(event)});
}

void StandInAdNetwork::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    // Later calls are ignored, their ad units too.
    if (initialised_) return;
    initialised_ = true;
    engine::LogInfo("Stand-in ad network: started with " + std::to_string(adUnits.size()) + " ad units" +
                    (settings_.fill ? "" : "; it has no ads to fill them"));
    // Videos are fetched by the network itself, so their first load starts here; interstitials and
    // banners wait for a call from the game.
    if (std::find(adUnits.begin(), adUnits.end(), "rewardedvideo") != adUnits.end()) StartVideoLoad();
}

void StandInAdNetwork::ValidateIntegration() {
    engine::LogInfo(std::string("Stand-in ad network: integration ") + (initialised_ ? "started" : "not started") +
                    ", client-side callbacks " + (clientSideCallbacks_ ? "on" : "off") + ", adapter debugging " +
                    (adaptersDebug_ ? "on" : "off") + ", ads " + (settings_.fill ? "filled" : "never filled"));
}

// The outcome is settled when the load starts. Changing a failure switch while it runs affects
// only the next load.
void StandInAdNetwork::StartLoad(Load& load, bool forcedFailure) {
    load.active = true;
    load.fills = settings_.fill && !forcedFailure;
    // A load that cannot be filled takes its time to say so, as a real network's does.
    load.due = Now() + (load.fills ? settings_.loadSeconds : settings_.noFillSeconds);
}

void StandInAdNetwork::LoadInterstitial() {
    // An interstitial already in hand is announced again, so a caller that waits for the event
    // still gets one. While one is loading or showing, the call does nothing.
    if (interstitial_ == State::Ready) {
        Queue(Event(AdEvent::Kind::InterstitialReady));
        return;
    }
    if (interstitial_ != State::Empty) return;
    interstitial_ = State::Loading;
    StartLoad(interstitialLoad_, failInterstitialLoads);
}

void StandInAdNetwork::ShowInterstitial() {
    if (interstitial_ != State::Ready) {
        Queue(Failure(AdEvent::Kind::InterstitialShowFailed, kNothingToShow, "No interstitial is loaded"));
        return;
    }
    // The interstitial is used up even if the show then fails, so the game has to load another. A
    // video told to fail stays ready instead.
    interstitial_ = State::Empty;
    if (failInterstitialShows) {
        Queue(Failure(AdEvent::Kind::InterstitialShowFailed, kMadeToFail, "The stand-in was told to fail this show"));
        return;
    }
    interstitial_ = State::Showing;
    OpenFullScreen(settings_.interstitialTemplate);
    Queue(Event(AdEvent::Kind::InterstitialOpened));
    Queue(Event(AdEvent::Kind::InterstitialShowSucceeded));
}

void StandInAdNetwork::StartVideoLoad() {
    video_ = State::Loading;
    StartLoad(videoLoad_, failVideoLoads);
}

void StandInAdNetwork::ShowRewardedVideo() {
    if (video_ != State::Ready) {
        Queue(Failure(AdEvent::Kind::RewardedVideoShowFailed, kNothingToShow, "No rewarded video is available"));
        return;
    }
    if (failVideoShows) {
        Queue(Failure(AdEvent::Kind::RewardedVideoShowFailed, kMadeToFail, "The stand-in was told to fail this show"));
        return;
    }
    video_ = State::Showing;
    videoEnds_ = Now() + settings_.videoSeconds;
    // Cleared for each show, as `PlayVideo` stops once the reward has been paid.
    videoRewarded_ = false;
    OpenFullScreen(settings_.videoTemplate);
    AdEvent gone = Event(AdEvent::Kind::RewardedVideoAvailabilityChanged);
    gone.available = false;
    Queue(gone);
    Queue(Event(AdEvent::Kind::RewardedVideoOpened));
    Queue(Event(AdEvent::Kind::RewardedVideoStarted));
}

void StandInAdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    // Removes the old banner and cancels a load still under way, which then reports nothing.
    DestroyBanner();
    bannerSize_ = size;
    bannerPosition_ = position;
    bannerVisible_ = true;  // A banner shows as soon as it has loaded, unless hidden.
    StartLoad(bannerLoad_, failBannerLoads);
}

void StandInAdNetwork::DisplayBanner() {
    // Before the banner has loaded, showing or hiding it only records the wish: `PlaceBanner`
    // returns early, and `FinishLoads` applies the flag when it calls it again.
    bannerVisible_ = true;
    PlaceBanner();
}

void StandInAdNetwork::HideBanner() {
    bannerVisible_ = false;
    PlaceBanner();
}

void StandInAdNetwork::DestroyBanner() {
    bannerLoad_.active = false;
    bannerLoaded_ = false;
    // The object may never have been made, or may be gone already; the flags are reset either way.
    if (auto* o = banner_.Get()) engine_.Destroy(*o);
    banner_ = {};
}

bool StandInAdNetwork::IsBannerOnScreen() const { return bannerLoaded_ && bannerVisible_ && banner_.Get(); }

float StandInAdNetwork::VideoSecondsLeft() const {
    if (video_ != State::Showing) return 0;
    return static_cast<float>(std::max(0.0, videoEnds_ - Now()));
}

void StandInAdNetwork::OpenFullScreen(const std::string& templatePath) {
    CloseOverlay();
    engine::SceneObject* o = engine_.Instantiate(templatePath);
    if (o) {
        // The overlay has to outlast a scene change made while the ad is open.
        engine_.DontDestroyOnLoad(*o);
        if (auto* close = o->FindChild("Card/Close"))
            if (auto* button = close->GetComponent<engine::Button>())
                button->onClick.AddListener([this] { CloseFullScreen(); });
        fullScreen_ = engine::Ref<engine::SceneObject>(o);
    }
    Suspend(true);
}

// Removes the object only. The ad's state and the suspended clock are left to the caller.
void StandInAdNetwork::CloseOverlay() {
    if (auto* o = fullScreen_.Get()) engine_.Destroy(*o);
    fullScreen_ = {};
}

// Runs when the overlay's close button is clicked. With no ad showing it returns before it touches
// the overlay or the clock.
void StandInAdNetwork::CloseFullScreen() {
    if (interstitial_ == State::Showing) {
        interstitial_ = State::Empty;
        Queue(Event(AdEvent::Kind::InterstitialClosed));
    } else if (video_ == State::Showing) {
        // Closed early, the video pays nothing.
        Queue(Event(AdEvent::Kind::RewardedVideoClosed));
        // Moves the video from showing to loading, which also stops `PlayVideo`, so no reward can
        // follow an early close.
        StartVideoLoad();
    } else {
        return;
    }
    CloseOverlay();
    Suspend(false);
}

void StandInAdNetwork::Suspend(bool on) { engine_.GetClock().suspended = on; }

void StandInAdNetwork::PlaceBanner() {
    if (!bannerLoaded_) return;
    // The object is made on first need and reused, so hiding and showing again only switches it on
    // and off.
    if (!banner_.Get()) {
        engine::SceneObject* o = engine_.Instantiate(settings_.bannerTemplate);
        if (!o) return;
        engine_.DontDestroyOnLoad(*o);
        banner_ = engine::Ref<engine::SceneObject>(o);
    }
    engine::SceneObject& root = *banner_.Get();
    root.SetActive(bannerVisible_);
    auto* strip = root.FindChild("Strip");
    auto* rect = strip ? dynamic_cast<engine::RectTransform*>(&strip->GetTransform()) : nullptr;
    if (!rect) return;
    // Anchors and pivot share the same edge, so the strip grows inwards from the top or bottom of
    // the screen. The standard banner is anchored at the centre and has its own width of 640; the
    // smart one is anchored to both sides, where a size delta of 0 means the full width.
    float y = bannerPosition_ == BannerPosition::Top ? 1.0f : 0.0f;
    bool standard = bannerSize_ == BannerSize::Standard;
    rect->anchorMin = {standard ? 0.5f : 0.0f, y};
    rect->anchorMax = {standard ? 0.5f : 1.0f, y};
    rect->pivot = {0.5f, y};
    rect->SetSizeDelta({standard ? kStandardBannerWidth : 0.0f, kBannerHeight});
    rect->SetAnchoredPosition({0, 0});
}

void StandInAdNetwork::FinishLoads() {
    double now = Now();
    // Clearing `active` makes each load finish once; otherwise its event would be queued again
    // every frame.
    auto due = [now](Load& l) {
        if (!l.active || now < l.due) return false;
        l.active = false;
        return true;
    };
    if (due(interstitialLoad_)) {
        if (interstitialLoad_.fills) {
            interstitial_ = State::Ready;
            Queue(Event(AdEvent::Kind::InterstitialReady));
        } else {
            interstitial_ = State::Empty;
            Queue(Failure(AdEvent::Kind::InterstitialLoadFailed, kNoFill, "No ad to fill the interstitial"));
        }
    }
    if (due(videoLoad_)) {
        if (videoLoad_.fills) {
            video_ = State::Ready;
            AdEvent e = Event(AdEvent::Kind::RewardedVideoAvailabilityChanged);
            e.available = true;
            Queue(e);
        } else {
            // No event is sent. The failure switch is read afresh on each try, so turning it off
            // lets a later try succeed.
            StartVideoLoad();  // Videos keep being sought, quietly, as a real network does.
        }
    }
    if (due(bannerLoad_)) {
        if (bannerLoad_.fills) {
            // Must be set before `PlaceBanner`, which does nothing for a banner that has not
            // loaded.
            bannerLoaded_ = true;
            PlaceBanner();
            Queue(Event(AdEvent::Kind::BannerLoaded));
        } else {
            Queue(Failure(AdEvent::Kind::BannerLoadFailed, kNoFill, "No ad to fill the banner"));
        }
    }
}

void StandInAdNetwork::PlayVideo() {
    if (video_ != State::Showing || videoRewarded_) return;
    // In the frame the time runs out this is 0, and the overlay still gets its final text and full
    // bar before the reward is queued.
    float left = VideoSecondsLeft();
    if (auto* o = fullScreen_.Get()) {
        if (auto* t = o->FindChild("Card/Countdown")) {
            // Rounded up, so 4.2 seconds left reads "5 s" and the count never shows 0 while the
            // video runs.
            if (auto* text = t->GetComponent<engine::Text>())
                text->SetText(left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                       : "Reward earned. Close the ad to carry on.");
        }
        // With 4 of 10 seconds left the bar stands at 0.6. The lower bound avoids a division by
        // zero when the video has no length.
        if (auto* f = o->FindChild("Card/Progress/Fill"))
            if (auto* image = f->GetComponent<engine::Image>())
                image->SetFillAmount(1.0f - left / std::max(0.001f, settings_.videoSeconds));
        if (auto* l = o->FindChild("Card/Close/Hint"))
            if (auto* text = l->GetComponent<engine::Text>()) text->SetText(left > 0 ? "Skip: no reward" : "");
    }
    if (left > 0) return;
    // From here on `PlayVideo` returns at once, so the reward is queued once per show, however
    // long the overlay stays open.
    videoRewarded_ = true;
    Queue(Event(AdEvent::Kind::RewardedVideoEnded));
    AdEvent reward = Event(AdEvent::Kind::RewardedVideoRewarded);
    reward.rewardName = kRewardName;
    reward.rewardAmount = kRewardAmount;
    Queue(reward);
}

void StandInAdNetwork::Deliver() {
    double now = Now();
    unsigned long long frame = engine_.GetClock().FrameCount();
    std::vector<AdEvent> ready;
    // An event queued in frame 12 is held back until frame 13, even if it is already due. Only the
    // front is examined: events leave in the order they were queued, and one not yet due holds
    // back those behind it.
    while (!pending_.empty() && pending_.front().due <= now && pending_.front().afterFrame < frame) {
        ready.push_back(std::move(pending_.front().event));
        pending_.pop_front();
    }
    // A listener may call the network again; what that queues waits for a later frame.
    for (const auto& e : ready) {
        // The size is read again on each pass and the listener is copied before the call, so a
        // listener may add another one while it runs. The new one then receives this event too.
        for (size_t i = 0; i < listeners_.size(); ++i) {
            Listener listener = listeners_[i];
            engine_.Guard(nullptr, "ad event", [&] { listener(e); });
        }
    }
}

// Events queued by the first two steps bear this frame's number, so `Deliver` leaves them for a
// later frame.
void StandInAdNetwork::FrameStart() {
    FinishLoads();
    PlayVideo();
    Deliver();
}

// Undelivered events are dropped, and the clock is released in case an ad was still open.
void StandInAdNetwork::Quit() {
    pending_.clear();
    Suspend(false);
}

}  // namespace ads
