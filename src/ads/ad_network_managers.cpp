/*
 * Starts the ad network, passes banner, interstitial and rewarded-video requests to it, and lets
 * the network's events come back through one listener that updates state or starts reloads. Banner
 * behaviour rests on shared run-wide values: whether the game wants the banner, whether one has
 * loaded, and the options last asked for. Objects in a lock list can keep the banner hidden
 * without changing that wish. OnCreate registers the live component and starts the network before
 * the first loads go out. Without a network, requests still update the banner state and the log.
 */
#include "ads/ad_network_managers.h"

// Reachable by name: the fields "appKey", "autoRefetchWhileFetchFail", "showDebugLog",
// "lockBannerItems"; the methods "FetchIntrstitialAd", "ShowInterstitialAds", "FetchAds",
// "HideBannerAd", "DestroyBannerAd", "FetchBannerAd", "validateIntegration".

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/version.h"
#include "engine/scene/engine.h"

namespace {

// For the static methods, which have no component whose GetEngine they could call.
engine::Engine& Game() { return engine::Engine::Current(); }
std::string Text(bool b) { return b ? "True" : "False"; }
const std::vector<std::string> kAdUnits = {"rewardedvideo", "interstitial", "banner"};

}  // namespace

// Any type other than Banner gives the Smart size.
ads::BannerSize BannerShowOptions::GetBannerSize(const BannerShowOptions& options) {
    return options.Size == BannerType::Banner ? ads::BannerSize::Standard : ads::BannerSize::Smart;
}

// ---- Singleton and start ----

AdNetworkManagers* AdNetworkManagers::Instance() {
    // Returns the registered component, else one found in the scene, else a newly created one. The
    // result can be null, so callers must check it.
    if (auto* live = instance->Get()) return live;
    auto& engine = Game();
    // A component can be found here before its OnCreate has registered it. It is returned without
    // setting the instance, which stays OnCreate's job.
    if (auto* found = engine.FindObjectOfType<AdNetworkManagers>(true)) {
        *firstInit = false;
        found->Object().SetName(GetTargetName());
        return found;
    }
    // Creation is tried at most once a run: after the wrapper was found or created and later
    // destroyed, this returns null instead of building another. The flag is cleared before
    // Instantiate, so a nested call during creation cannot start a second one.
    if (!*firstInit) return nullptr;
    *firstInit = false;
    engine::SceneObject* o = engine.Instantiate(GetTargetName());
    if (!o) return nullptr;
    o->SetName(GetTargetName());
    // Creation made it the instance, unless another one was live.
    return o->GetComponent<AdNetworkManagers>();
}

// Looks at the registered instance directly, so that renaming never creates a wrapper.
void AdNetworkManagers::RenameInstance() {
    if (auto* live = instance->Get()) live->Object().SetName(GetTargetName());
}

void AdNetworkManagers::OnCreate() {
    auto& engine = GetEngine();
    // A second wrapper, or one already marked as inited, removes its whole scene object and
    // returns before it can start the network again or replace the live instance.
    if (inited || (instance->Get() && instance->Get() != this)) {
        engine.Destroy(Object());
        return;
    }
    inited = true;
    instance = engine::Ref<AdNetworkManagers>(this);
    engine.DontDestroyOnLoad(Object());
    if (auto* network = Network()) {
        network->SetClientSideCallbacks(true);
        network->AdvertiserId();
        Append(std::string("Engine version ") + engine::EngineVersion());
        Append("Initialising the ad network");
        network->Init(appKey, kAdUnits);
        AddListenerEvents();
        if (showDebugLog) network->SetAdaptersDebug(true);
    } else {
        Append("No ad network in this run");
    }
    // These run without a network too. The banner fetch then still records its state, and
    // bannerLoaded stays false.
    FetchIntrstitialAd();
    FetchBannerAd();
}

// With showDebugLog off, neither the log nor the additionLogInfo listeners get the line, so a
// console fed by that event goes quiet as well.
void AdNetworkManagers::Append(const std::string& text) {
    if (!showDebugLog) return;
    std::string line = engine::Format("{0}.{1} --> Time:{2}", GetTargetName(), text,
                                      static_cast<float>(GetEngine().GetClock().RealTimeSinceStartup()));
    engine::LogInfo(line);
    additionLogInfo.Invoke(line);
}

// ---- Interstitial ----

void AdNetworkManagers::FetchIntrstitialAd() {
    Append("Fetch IntrstitialAd");
    if (auto* n = Network()) n->LoadInterstitial();
}

// Shows an interstitial that is ready; otherwise it just starts a load. The ready event does not
// show the ad later, so the caller has to ask again.
void AdNetworkManagers::ShowInterstitialAds() {
    Append("ShowInterstitialAds");
    auto* n = Network();
    if (n && n->IsInterstitialReady())
        n->ShowInterstitial();
    else
        FetchIntrstitialAd();
}

bool AdNetworkManagers::IsInterstitialAdReady() {
    // Called for its effect: it finds or creates the wrapper, whose OnCreate starts the network
    // that is asked next.
    Instance();
    auto* n = Network();
    return n && n->IsInterstitialReady();
}

void AdNetworkManagers::ShowInterstitialHouseAd() { Append("ShowInterstitialHouseAd"); }

void AdNetworkManagers::FetchAds() {
    FetchIntrstitialAd();
    FetchBannerAd();
}

// ---- Rewarded video ----

void AdNetworkManagers::ShowRewardAd(std::function<void()> rewardCallback) {
    // Replaces a callback that is still waiting, so at most one requester is remembered.
    rewardVideoCompleteCallBack = std::move(rewardCallback);
    bool available = IsRewardAdReady();
    Append("ShowRewardVideo : " + Text(available));
    // Network() needs no null check here, because IsRewardAdReady returns true only when there is
    // a network.
    if (available) Network()->ShowRewardedVideo();
}

bool AdNetworkManagers::IsRewardAdReady() {
    Instance();
    auto* n = Network();
    return n && n->IsRewardedVideoAvailable();
}

void AdNetworkManagers::CompleteRewardVideo() {
    Append("ShowRewardVideo : Complete  ");
    if (!rewardVideoCompleteCallBack) return;
    // The callback is taken out and the field cleared before the call. The callback can therefore
    // request another video and store a new callback without losing it, and a second reward event
    // finds nothing to run.
    auto callback = std::move(rewardVideoCompleteCallBack);
    rewardVideoCompleteCallBack = nullptr;
    callback();
}

// ---- Banner ----

void AdNetworkManagers::ShowBannerAd(const BannerShowOptions* options) {
    *isBannerWantShowNow = true;
    // Null means the options last asked for, which start as Top and SmartBanner. The copy keeps
    // the request independent of the shared options overwritten below.
    BannerShowOptions wanted = options ? *options : *preBannerShowOptions;
    Append("Show Banner Ad:" + GetOptionsInfo(wanted));
    auto* n = Network();
    // A loaded banner with the same position and size is simply displayed. If Top/SmartBanner is
    // loaded and Bottom/SmartBanner is asked for, the positions differ, so the old banner is
    // destroyed and a new one is loaded at the bottom.
    if (*bannerLoaded && CompareShowOptions(wanted, *preBannerShowOptions)) {
        if (n) n->DisplayBanner();
    } else {
        // Logged before CopyShowOptions, while the stored options still describe the previous
        // request.
        Append("DestroyBannerAd To Reload:Banner Loaded " + Text(*bannerLoaded) + " --> PreOption :" +
               GetOptionsInfo(*preBannerShowOptions) + " --> now Option " + GetOptionsInfo(wanted));
        if (n) n->DestroyBanner();
        CopyShowOptions(*preBannerShowOptions, wanted);
        if (n) n->LoadBanner(BannerShowOptions::GetBannerSize(wanted), wanted.Position);
    }
    // Comes last because both branches above may bring the banner up. It hides through the network
    // and not through HideBannerAd, so the wish to show survives until UnLockBanner.
    if (CheckIsLockBanner() && n) n->HideBanner();
}

// Leaves bannerLoaded alone, so a later request with the same options can display the banner
// without a reload.
void AdNetworkManagers::HideBannerAd() {
    *isBannerWantShowNow = false;
    Append("HideBannerAd:");
    if (auto* n = Network()) n->HideBanner();
}

// Clears the loaded flag as well as the wish, so the next ShowBannerAd takes the reload path.
void AdNetworkManagers::DestroyBannerAd() {
    Append("DestroyBannerAd:");
    *isBannerWantShowNow = false;
    *bannerLoaded = false;
    if (auto* n = Network()) n->DestroyBanner();
}

void AdNetworkManagers::LoadBanner(const BannerShowOptions& options, bool hide) {
    ShowBannerAd(&options);
    if (hide) HideBannerAd();
}

void AdNetworkManagers::FetchBannerAd() {
    Append("Fetch FetchBannerAd");
    if (*bannerLoaded) return;
    // Read before ShowBannerAd, which sets the wish to true. If it was false, HideBannerAd puts it
    // back to false, so a fetch loads a banner without asking for it to be seen.
    bool wanted = *isBannerWantShowNow;
    ShowBannerAd();
    if (!wanted) HideBannerAd();
}

void AdNetworkManagers::LockBanner(engine::SceneObject& item) {
    auto* self = Instance();
    if (!self) return;
    auto& list = self->lockBannerItems;
    // Locks are not counted: an object that locks twice has one entry, and a single unlock
    // releases it.
    if (std::find(list.begin(), list.end(), &item) != list.end()) return;
    if (auto* n = Network()) n->HideBanner();
    list.emplace_back(&item);
}

// Uses the registered instance and creates none, since without a wrapper there is no lock to
// remove.
void AdNetworkManagers::UnLockBanner(engine::SceneObject& item) {
    auto* self = instance->Get();
    if (!self) return;
    auto& list = self->lockBannerItems;
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    list.erase(it);
    // With two objects locking, the first unlock leaves one entry and shows nothing; the second
    // empties the list and shows the banner, provided it is still wanted. An object that held no
    // lock has already returned above.
    if (*isBannerWantShowNow && list.empty()) self->ShowBannerAd();
}

// Drops references to destroyed objects, so that one destroyed without unlocking does not count as
// a lock.
void AdNetworkManagers::ClearNullLockBannerItems() {
    std::erase_if(lockBannerItems, [](const auto& r) { return !r.IsAlive(); });
}

bool AdNetworkManagers::CheckIsLockBanner() {
    ClearNullLockBannerItems();
    return !lockBannerItems.empty();
}

// True when the list has exactly one entry and it is this item. Null gives false, as does a second
// entry beside the item.
bool AdNetworkManagers::CheckIsOnlyLockBySpecialItem(const engine::SceneObject* item) {
    return item && lockBannerItems.size() == 1 && lockBannerItems.front().Get() == item;
}

bool AdNetworkManagers::HasLockByItems() {
    auto* self = instance->Get();
    return self && self->CheckIsLockBanner();
}

// This and IsInShowingBanner exclude each other through bannerLoaded. Both are false while the
// banner is locked or not wanted.
bool AdNetworkManagers::IsWaitingLoadingBanner() { return *isBannerWantShowNow && !*bannerLoaded && !HasLockByItems(); }

bool AdNetworkManagers::IsInShowingBanner() { return *isBannerWantShowNow && *bannerLoaded && !HasLockByItems(); }

bool AdNetworkManagers::IsWaitingBySpecialItem(const engine::SceneObject* item) {
    auto* self = instance->Get();
    return *isBannerWantShowNow && self && self->CheckIsOnlyLockBySpecialItem(item);
}

bool AdNetworkManagers::IsBannerAdReady(const BannerShowOptions& options) {
    return CompareShowOptions(*preBannerShowOptions, options) && *bannerLoaded;
}

// Together with CopyShowOptions and GetOptionsInfo this covers both fields of the options. A new
// field has to be added to all three, or a change in it would not lead to a reload.
bool AdNetworkManagers::CompareShowOptions(const BannerShowOptions& a, const BannerShowOptions& b) {
    return a.Position == b.Position && a.Size == b.Size;
}

void AdNetworkManagers::CopyShowOptions(BannerShowOptions& target, const BannerShowOptions& value) {
    target.Position = value.Position;
    target.Size = value.Size;
}

// The default options give "TOP,SmartBanner".
std::string AdNetworkManagers::GetOptionsInfo(const BannerShowOptions& options) {
    return engine::Format("{0},{1}", options.Position == ads::BannerPosition::Top ? "TOP" : "BOTTOM",
                          options.Size == BannerType::Banner ? "Banner" : "SmartBanner");
}

// ---- Other ----

void AdNetworkManagers::SetAdaptersDebug(bool on) {
    if (auto* n = Network()) n->SetAdaptersDebug(on);
}

void AdNetworkManagers::validateIntegration() {
    Append("validateIntegration");
    if (auto* n = Network()) n->ValidateIntegration();
}

void AdNetworkManagers::OnApplicationPause(bool paused) {
    Append("OnApplicationPause = " + Text(paused));
    if (auto* n = Network()) n->OnApplicationPause(paused);
}

void AdNetworkManagers::AddListenerEvents() {
    // The listener holds a reference and not a bare this, so events arriving after the component
    // is destroyed are ignored. The caller must have checked that a network exists.
    engine::Ref<AdNetworkManagers> self(this);
    Network()->AddListener([self](const ads::AdEvent& e) {
        if (auto* live = self.Get()) live->OnNetworkEvent(e);
    });
}

void AdNetworkManagers::OnNetworkEvent(const ads::AdEvent& e) {
    using K = ads::AdEvent::Kind;
    // Load and show failures differ in spacing: code 5 begins "code: 5" in the first and "code :
    // 5" in the second.
    std::string failure = "code: " + std::to_string(e.code) + ", description : " + e.description;
    std::string showFailure = "code :  " + std::to_string(e.code) + ", description : " + e.description;
    switch (e.kind) {
        case K::BannerLoaded:
            Append("BannerAdLoadedEvent:" + GetOptionsInfo(*preBannerShowOptions));
            *bannerLoaded = true;
            // A lock may have been taken while the banner was loading, so it is hidden again on
            // arrival.
            if (CheckIsLockBanner()) Network()->HideBanner();
            break;
        case K::BannerLoadFailed:
            Append("BannerAdLoadFailedEvent, " + failure);
            *bannerLoaded = false;
            // The loaded flag has to be false by now, because FetchBannerAd returns at once when
            // it is true. The fetch also keeps the current wish to show.
            if (autoRefetchWhileFetchFail) FetchBannerAd();
            break;
        case K::BannerClicked:
            Append("BannerAdClickedEvent");
            break;
        case K::BannerScreenPresented:
            Append("BannerAdScreenPresentedEvent");
            break;
        case K::BannerScreenDismissed:
            Append("BannerAdScreenDismissedEvent");
            break;
        case K::BannerLeftApplication:
            Append("BannerAdLeftApplicationEvent");
            break;
        case K::InterstitialReady:
            Append("InterstitialAdReadyEvent");
            break;
        case K::InterstitialLoadFailed:
            Append("InterstitialAdLoadFailedEvent, " + failure);
            if (autoRefetchWhileFetchFail) FetchIntrstitialAd();
            break;
        case K::InterstitialShowSucceeded:
            Append("InterstitialAdShowSucceededEvent");
            break;
        case K::InterstitialShowFailed:
            Append("InterstitialAdShowFailEvent, " + showFailure);
            // After a failed show or a close the next interstitial is fetched whatever
            // autoRefetchWhileFetchFail says; that flag governs failed loads.
            FetchIntrstitialAd();
            break;
        case K::InterstitialClicked:
            Append("InterstitialAdClickedEvent");
            break;
        case K::InterstitialOpened:
            Append("InterstitialAdOpenedEvent");
            break;
        case K::InterstitialClosed:
            Append("InterstitialAdClosedEvent");
            FetchIntrstitialAd();
            break;
        case K::InterstitialRewarded:
            Append("InterstitialAdRewardedEvent");
            break;
        case K::RewardedVideoRewarded:
            Append("RewardedVideoAdRewardedEvent, amount = " + std::to_string(e.rewardAmount) +
                   " name = " + e.rewardName);
            // The reward is paid on this event. The closed and ended events below only write to
            // the log.
            CompleteRewardVideo();
            break;
        case K::RewardedVideoShowFailed:
            Append("RewardedVideoAdShowFailedEvent, " + showFailure);
            break;
        case K::RewardedVideoClicked:
            Append("RewardedVideoAdClickedEvent, name = " + e.rewardName);
            break;
        case K::RewardedVideoOpened:
            Append("RewardedVideoAdOpenedEvent");
            break;
        case K::RewardedVideoClosed:
            Append("RewardedVideoAdClosedEvent");
            break;
        case K::RewardedVideoAvailabilityChanged:
            // Nothing is stored, since IsRewardAdReady asks the network afresh on each call.
            Append("RewardedVideoAvailabilityChangedEvent, value = " + Text(e.available));
            break;
        case K::RewardedVideoStarted:
            Append("RewardedVideoAdStartedEvent");
            break;
        case K::RewardedVideoEnded:
            Append("RewardedVideoAdEndedEvent");
            break;
    }
}

void AdNetworkManagers::Describe(engine::Type<AdNetworkManagers>& type) {
    using A = AdNetworkManagers;
    // The strings are the names by which these members are reached, so their spelling, such as
    // "FetchIntrstitialAd", must stay in step with whatever uses them.
    type.Field("appKey", &A::appKey)
        .Field("autoRefetchWhileFetchFail", &A::autoRefetchWhileFetchFail)
        .Field("showDebugLog", &A::showDebugLog)
        .State("lockBannerItems", &A::lockBannerItems)
        .State("inited", &A::inited)
        .Method("FetchIntrstitialAd", &A::FetchIntrstitialAd)
        .Method("ShowInterstitialAds", &A::ShowInterstitialAds)
        .Method("FetchAds", &A::FetchAds)
        .Method("HideBannerAd", &A::HideBannerAd)
        .Method("DestroyBannerAd", &A::DestroyBannerAd)
        .Method("FetchBannerAd", &A::FetchBannerAd)
        .Method("validateIntegration", &A::validateIntegration);
}
