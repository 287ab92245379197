/*
 * Routes the game's requests for banners, interstitials, rewarded videos and store pages to the ad
 * network wrapper, to the registered promotion client, or to the links configured on AppInfos and
 * PublisherInfos. One surviving component holds the two ad switches; OnCreate applies the
 * deployment defaults, then the stored choice, and only then starts the services it depends on.
 * Loading or showing a network banner and showing an interstitial stop at a closed switch, while
 * hiding and destroying a banner do not. Update settles every frame whether the house banner
 * stands in for the network's. Rewarded videos come back through a callback that pays the
 * component remembered when the video was asked for.
 */
#include "ads/sdk_manager.h"

// Reachable by name: the fields "showHouseAdWhileNoInterstitialAds", "isAdmobBannerOpen",
// "isAdmobInterstitialOpen", "publisherInfos", "appInfos"; the switch methods
// "OpenAdMobeBannerAllTheTime", "CloseAdMobeBannerAllTheTime", "OpenAdMobeInterstitialAllTheTime",
// "CloseAdMobeInterstitialAllTheTime", "FreashSDKComponents"; and "ShowGameRatePage",
// "ResetRateme", "GoToPublisherPage", "OpenTwitter", "OpenFacebook".

#include <cmath>
#include <ctime>

#include "ads/ad_network_managers.h"
#include "ads/analytics_event.h"
#include "ads/banner_components.h"
#include "ads/sdk_component.h"
#include "ads/store_links.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/system/address_opener.h"
#include "engine/system/settings_store.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_placements.h"
#include "tools/app_version_action.h"

namespace {

engine::Engine& Game() { return engine::Engine::Current(); }
std::string Text(bool b) { return b ? "True" : "False"; }
float GameTime() { return static_cast<float>(Game().GetClock().Time()); }
// Yields null both when no client has registered and when the registered one is disabled, so
// callers need a single check before they show something. The readiness queries below read the
// pointer themselves and do not ask IsEnabled.
PromotionSide* Promotion() {
    auto& p = *SDKManager::promotion;
    return p && p->IsEnabled() ? p.get() : nullptr;
}
// The enum value is used as an index, so the order of the names has to follow the enum's numbers:
// 0 is InterstitialHouseAd, 1 is InterstitialAd, 2 is FullScreenInterstitialHouseAd.
const char* TypeName(SDKManager::InterstitialAdsType t) {
    return engine::EnumNames<SDKManager::InterstitialAdsType>::names[static_cast<int>(t)];
}

/// Draws of 0 to 50 out of 0 to 99 swap one house kind for the other.
constexpr int kHouseSwapDraws = 51;
constexpr int kDraws = 100;

}  // namespace

// ---- Singleton and start-up ----

SDKManager* SDKManager::Instance() {
    // The quick path once OnCreate has recorded the live component.
    if (auto* live = instance->Get()) return live;
    auto& engine = Game();
    // A facade placed in the scene may be asked for before its own OnCreate has filled instance;
    // finding it here keeps a second one from being created beside it.
    if (auto* found = engine.FindObjectOfType<SDKManager>(true)) {
        *firstInit = false;
        return found;
    }
    // The facade is created at most once in a run. When it has existed and is gone, the answer is
    // null instead of a new object, so callers have to check the result.
    if (!*firstInit) return nullptr;
    *firstInit = false;
    // A template named SDKManager is preferred because it can carry configured references such as
    // appInfos; the bare object made below starts with those references empty.
    engine::SceneObject* o =
        engine.GetResources().Exists("template", "SDKManager") ? engine.Instantiate("SDKManager") : nullptr;
    if (!o) {
        o = &engine.CreateObject("SDKManager");
        o->AddComponent<SDKManager>();
    }
    o->SetName("SDKManager");
    // Nothing here assigns instance. The result relies on OnCreate having run while the object was
    // created, and is null if it has not.
    return instance->Get();
}

void SDKManager::OnCreate() {
    // A second facade, for example one from a newly loaded scene, removes its whole object and
    // returns before it touches the switches or starts the services again.
    if (auto* live = instance->Get(); live && live != this) {
        GetEngine().Destroy(Object());
        return;
    }
    instance = engine::Ref<SDKManager>(this);
    // Keeps the object through scene changes, so the switches and the pending reward target
    // outlive the scene that asked for them.
    GetEngine().DontDestroyOnLoad(Object());
    // The deployment's choice stands where the player has not switched an ad kind.
    if (!switchDefaults->banner) isAdmobBannerOpen = false;
    // Both defaults have to be applied before InitAd, which uses the current field values as the
    // fallback for keys that are not stored. Applied afterwards, they would override the player's
    // own choice.
    if (!switchDefaults->interstitial) isAdmobInterstitialOpen = false;
    InitAd();
    CheckRequireItems();
}

void SDKManager::InitAd() {
    auto& store = GetEngine().Settings();
    // The field itself is the fallback. With a deployment default of off and no stored key, GetInt
    // returns 0 and the switch stays off; with 1 stored, it turns on despite the default. Any
    // stored number other than 1 reads as off.
    isAdmobBannerOpen = store.GetInt(kBannerSwitchKey, isAdmobBannerOpen ? 1 : 0) == 1;
    isAdmobInterstitialOpen = store.GetInt(kInterstitialSwitchKey, isAdmobInterstitialOpen ? 1 : 0) == 1;
}

void SDKManager::CheckRequireItems() {
    // These calls are made for their effect and their results are dropped. OnCreate reaches them
    // after InitAd, so the switches already hold their final values when the services come up.
    AnalyticsSington::Sington();
    AdNetworkManagers::Instance();
    PromotSystem::PromotSystemManagers::Instance();
    GetEngine().CreateObject("AppVersionAction").AddComponent<AppVersionAction>();
}

// ---- Switches ----

void SDKManager::SetSwitch(const char* key, bool on, bool& field, const char* operation) {
    // Stores the choice as 1 or 0, the form InitAd reads back, and updates the field so that the
    // change counts at once. Components are not told: FreashSDKComponents is a separate call, and
    // a banner already on screen is not taken down here.
    GetEngine().Settings().SetInt(key, on ? 1 : 0);
    engine::LogInfo(GetType().Name() + " - " + operation + "() Fired");
    field = on;
}

void SDKManager::OpenAdMobeBannerAllTheTime() {
    SetSwitch(kBannerSwitchKey, true, isAdmobBannerOpen, "OpenAdMobeBannerAllTheTime");
}
void SDKManager::CloseAdMobeBannerAllTheTime() {
    SetSwitch(kBannerSwitchKey, false, isAdmobBannerOpen, "CloseAdMobeBannerAllTheTime");
}
void SDKManager::OpenAdMobeInterstitialAllTheTime() {
    SetSwitch(kInterstitialSwitchKey, true, isAdmobInterstitialOpen, "OpenAdMobeInterstitialAllTheTime");
}
void SDKManager::CloseAdMobeInterstitialAllTheTime() {
    SetSwitch(kInterstitialSwitchKey, false, isAdmobInterstitialOpen, "CloseAdMobeInterstitialAllTheTime");
}

void SDKManager::FreashSDKComponents() {
    for (auto* c : GetEngine().FindObjectsOfType<SDKComponent>(true)) {
        engine::Ref<SDKComponent> alive(c);
        GetEngine().Guard(c, "FreashData", [&] {
            if (auto* live = alive.Get()) live->FreashData();
        });
    }
}

// ---- Readiness ----

bool SDKManager::IsInterstitialAdReady() { return AdNetworkManagers::IsInterstitialAdReady(); }
// False while no promotion client has registered; otherwise the answer is the client's own.
bool SDKManager::IsInterstitialHouseAdReady() {
    auto* p = SDKManager::promotion->get();
    return p && p->IsInterstitialReady();
}
bool SDKManager::IsFullScreenInterstitialHouseAdReady() {
    auto* p = SDKManager::promotion->get();
    return p && p->IsFullScreenInterstitialReady();
}
bool SDKManager::IsBannerAdReady() {
    // Called for its effect ahead of the static query; the returned pointer is not needed.
    AdNetworkManagers::Instance();
    return AdNetworkManagers::IsBannerAdReady();
}
bool SDKManager::IsBannerAdReady(const BannerShowOptions& options) {
    AdNetworkManagers::Instance();
    return AdNetworkManagers::IsBannerAdReady(options);
}
bool SDKManager::IsRewardAdReady() { return AdNetworkManagers::IsRewardAdReady(); }

// ---- Banners ----

void SDKManager::LoadBannerAd(const BannerShowOptions& options, bool hide) {
    engine::LogInfo(engine::Format("LoadBannerAd : {0} --> Hide : {1} --> Time :{2}", Text(isAdmobBannerOpen),
                                   Text(hide), GameTime()));
    // With the banner switch off the request ends here, after the log line, and the network
    // wrapper is not even asked for.
    if (!isAdmobBannerOpen) return;
    if (auto* network = AdNetworkManagers::Instance()) network->LoadBanner(options, hide);
}

void SDKManager::ShowBannerAd(const BannerShowOptions& options) {
    engine::LogInfo("ShowBanner : " + Text(isAdmobBannerOpen) +
                    "--> Time :" + engine::ToText(engine::Value(GameTime())));
    if (!isAdmobBannerOpen) return;
    if (auto* network = AdNetworkManagers::Instance()) network->ShowBannerAd(&options);
}

// Does not look at the banner switch, so a banner that was showing when the switch went off can
// still be removed. DestroyBannerAd follows the same rule.
void SDKManager::HideBannerAd() {
    engine::LogInfo("HideBannerAd : --> Time :" + engine::ToText(engine::Value(GameTime())));
    if (auto* network = AdNetworkManagers::Instance()) network->HideBannerAd();
}

void SDKManager::DestroyBannerAd() {
    engine::LogInfo("DestroyBannerAd : --> Time :" + engine::ToText(engine::Value(GameTime())));
    if (auto* network = AdNetworkManagers::Instance()) network->DestroyBannerAd();
}

// Registers the item as a reason to hold the network banner back, then takes the house banner
// down. When CheckPromotBannerState makes this call, it carries on to its showing step in the same
// pass and can bring the house banner up again.
void SDKManager::LockBanner(engine::SceneObject& item) {
    AdNetworkManagers::LockBanner(item);
    if (auto* promot = PromotSystem::PromotSystemManagers::Instance()) promot->HideBannerAd();
}

void SDKManager::UnLockBanner(engine::SceneObject& item) { AdNetworkManagers::UnLockBanner(item); }

namespace {
// Prints the holder of the special place as it is before the change, so both callers have to log
// first and assign afterwards.
std::string SpecialLog(const char* what, const SDKBannerAdComponent& target, const engine::SceneObject* special) {
    return std::string(what) +
           engine::EnumNames<SDKBannerAdComponent::PromotBannerOption>::names[static_cast<int>(
               target.promotBannerOption)] +
           " --> Pre Special" + (special ? special->Name() : std::string(" null")) + " --> Time " +
           engine::ToText(engine::Value(GameTime()));
}
}  // namespace

void SDKManager::AddSpecialPromotBannerOptionComponent(SDKBannerAdComponent& target) {
    engine::LogInfo(SpecialLog("AddSpecialPromotBannerOption ", target, specialPromotBannerOptionBanenr.Get()));
    // Components with another option are logged but leave the special place alone. The newest
    // ForcePromotBanner component replaces an earlier holder.
    if (target.promotBannerOption == SDKBannerAdComponent::PromotBannerOption::ForcePromotBanner)
        specialPromotBannerOptionBanenr = engine::Ref<engine::SceneObject>(&target.Object());
}

void SDKManager::RemoveSpecialPromotBannerOptionComponent(SDKBannerAdComponent& target) {
    engine::LogInfo(SpecialLog("RemoveSpecialPromotBannerOption ", target, specialPromotBannerOptionBanenr.Get()));
    // Only the present holder can give the place up. If A is added and then B, removing A changes
    // nothing, while removing B unlocks its object and leaves the place empty; A does not get it
    // back.
    if (specialPromotBannerOptionBanenr.Get() != &target.Object()) return;
    UnLockBanner(target.Object());
    specialPromotBannerOptionBanenr = {};
}

bool SDKManager::CheckBannerOptions(ads::BannerPosition position, BannerType size,
                                    PromotSystem::PromotBannerShowOptions& options) {
    using PromotSystem::PromotBannerPosition;
    bool same = true;
    // Top maps to Top, and every other network position falls to Botton.
    PromotBannerPosition wantedPosition =
        position == ads::BannerPosition::Top ? PromotBannerPosition::Top : PromotBannerPosition::Botton;
    if (options.Position != wantedPosition) {
        options.Position = wantedPosition;
        same = false;
    }
    auto wantedSize = static_cast<PromotSystem::PromotBannerType>(static_cast<int>(size));
    if (options.Size != wantedSize) {
        options.Size = wantedSize;
        same = false;
    }
    // False tells the caller that the options were just corrected, so a house banner already on
    // screen has to be shown again to pick them up.
    return same;
}

// Decides once a frame between hiding the house banner, leaving it alone and showing it. It may
// show while the network is still waiting for its own banner, or when a special item claims the
// place and holds the lock. Every other case hides it.
void SDKManager::CheckPromotBannerState(engine::SceneObject* specialitem) {
    using PromotSystem::PromotSystemManagers;
    auto* promot = PromotSystemManagers::Instance();
    // Asks whether a house banner is showing first, so the frames that end in hiding do not repeat
    // the hide call.
    auto hideHouse = [promot] {
        if (promot && PromotSystemManagers::IsInShowingBanner()) promot->HideBannerAd();
    };
    // Reads instance directly, because Instance() could create a facade, which a check that runs
    // each frame must not do.
    SDKManager* sdk = instance->Get();
    if (!sdk || !sdk->isAdmobBannerOpen || !AdNetworkManagers::IsWantShowShowBanner()) {
        hideHouse();
        return;
    }
    // While the network is waiting for its banner, this block is skipped and the house banner can
    // fill the gap without any special item. Once it is not waiting, the special item has to earn
    // the place.
    if (!AdNetworkManagers::IsWaitingLoadingBanner()) {
        if (!specialitem) {
            hideHouse();
            return;
        }
        // With no house banner to put up, the item's lock is released so that it does not hold the
        // network banner back for nothing.
        if (!promot || !promot->IsPromotBannerReady()) {
            UnLockBanner(*specialitem);
            hideHouse();
            return;
        }
        // The first claim takes the lock. If locks already exist, the item goes on only when the
        // network reports that it is waiting because of this very item; otherwise another holder
        // decides and the house banner is hidden.
        if (!AdNetworkManagers::HasLockByItems()) {
            LockBanner(*specialitem);
        } else if (!AdNetworkManagers::IsWaitingBySpecialItem(specialitem)) {
            hideHouse();
            return;
        }
    }
    // Needed for the path that skipped the block above, where promot has not been checked yet.
    if (!promot) return;
    // The comparison also writes the network banner's position and size into the house options, so
    // it must run before ShowBannerAd.
    bool same = CheckBannerOptions(AdNetworkManagers::preBannerPosition(), AdNetworkManagers::preBannerSize(),
                                   PromotSystemManagers::preBannerShowOptions());
    // Shows only on a change or when nothing is up. If the network wants Top and the house options
    // say Botton, same is false and the banner is shown again; on the next frame the options match
    // and no call is made.
    if ((!same || !PromotSystemManagers::IsInShowingBanner()) && promot->IsPromotBannerReady()) promot->ShowBannerAd();
}

void SDKManager::Reset() { Object().SetName("SDKManager"); }

void SDKManager::Update() { CheckPromotBannerState(specialPromotBannerOptionBanenr.Get()); }

// ---- Interstitial choice ----

void SDKManager::ShowInterstitialAdByCheckAllAdTypes(bool ignoreMoreGameList, const std::string& menuAnalyticsName,
                                                     bool allowUseRewardAdForInterstitial) {
    // Offers one ad at most, in a fixed order: network interstitial, more-games list, house
    // interstitial, full-screen house interstitial, rewarded video. When none is ready, nothing
    // happens and nothing is counted.
    SDKManager* sdk = Instance();
    if (!sdk) return;
    auto count = [&](const char* counter) { AnalyticsEvent::LogEventCount(menuAnalyticsName, counter); };
    auto* promotion = SDKManager::promotion->get();
    if (IsInterstitialAdReady()) {
        count("interstitial popup times {0}");
        // Detection is off because readiness was checked just above. Turned on, it could draw a
        // different house kind from the one this chain picked.
        sdk->ShowInterstitialAds(InterstitialAdsType::InterstitialAd, false);
    } else if (!ignoreMoreGameList && promotion && promotion->IsMoreGamesListReady()) {
        count("house-ad page popup times {0}");
        promotion->ShowMoreGamesListNow();
    } else if (IsInterstitialHouseAdReady()) {
        count("house interstitial popup times {0}");
        sdk->ShowInterstitialAds(InterstitialAdsType::InterstitialHouseAd, false);
    } else if (IsFullScreenInterstitialHouseAdReady()) {
        count("house interstitial popup times {0}");
        // Both house kinds share one counter, so the figures do not tell them apart.
        sdk->ShowInterstitialAds(InterstitialAdsType::FullScreenInterstitialHouseAd, false);
    } else if (sdk->isAdmobInterstitialOpen && allowUseRewardAdForInterstitial && IsRewardAdReady()) {
        // WatchRewardAd does not look at the interstitial switch, which is why this branch checks
        // it itself. The null target means that no component is paid for watching.
        count("reward interstitial popup times {0}");
        sdk->WatchRewardAd(nullptr);
    }
}

void SDKManager::ShowInterstitialAds(InterstitialAdsType adType, bool autoDetectAdStateAndChangeType) {
    engine::LogInfo(engine::Format(
        "ShowInterstitialAds : {0} --> ad type :{1}, interstital Ad State: {2}, autoDetectAdStateAndChangeType:{3}, "
        "--> Time : {4}",
        Text(isAdmobInterstitialOpen), TypeName(adType), Text(IsInterstitialAdReady()),
        Text(autoDetectAdStateAndChangeType), GameTime()));
    if (!isAdmobInterstitialOpen) return;
    // Without detection the requested kind is kept, ready or not.
    if (autoDetectAdStateAndChangeType) adType = DetectTargetAdType(adType);
    switch (adType) {
        case InterstitialAdsType::InterstitialHouseAd:
            // House kinds go through Promotion(), so a missing or disabled client makes the
            // request end quietly.
            if (auto* p = Promotion()) p->ShowInterstitial();
            break;
        case InterstitialAdsType::FullScreenInterstitialHouseAd:
            if (auto* p = Promotion()) p->ShowFullScreenInterstitial();
            break;
        case InterstitialAdsType::InterstitialAd:
            if (auto* wrapper = AdNetworkManagers::Instance()) wrapper->ShowInterstitialAds();
            break;
    }
}

// Works from its arguments alone: n, h and f say whether the network, house and full-screen house
// ads are ready. Each source kind has its own order of fallbacks and is returned unchanged when
// nothing is ready. A house kind tries the other house kind before the network.
SDKManager::InterstitialAdsType SDKManager::DetectTargetAdType(InterstitialAdsType source, bool n, bool h, bool f,
                                                               int draw) {
    using T = InterstitialAdsType;
    T result = source;
    switch (source) {
        case T::InterstitialAd:
            result = n ? T::InterstitialAd : h ? T::InterstitialHouseAd : f ? T::FullScreenInterstitialHouseAd : source;
            break;
        case T::InterstitialHouseAd:
            result = h ? T::InterstitialHouseAd : f ? T::FullScreenInterstitialHouseAd : n ? T::InterstitialAd : source;
            break;
        case T::FullScreenInterstitialHouseAd:
            result = f ? T::FullScreenInterstitialHouseAd : h ? T::InterstitialHouseAd : n ? T::InterstitialAd : source;
            break;
    }
    // A network result is not swapped; a house result changes only if the other house kind is
    // ready. With source InterstitialAd, n false, h and f true, the fallback is
    // InterstitialHouseAd: a draw of 20 turns it into the full-screen kind, a draw of 70 leaves
    // it.
    if (result != T::InterstitialAd && draw < kHouseSwapDraws) {
        // The else matters: two separate tests would swap the result and then swap it straight
        // back whenever both house kinds are ready.
        if (result == T::FullScreenInterstitialHouseAd && h)
            result = T::InterstitialHouseAd;
        else if (result == T::InterstitialHouseAd && f)
            result = T::FullScreenInterstitialHouseAd;
    }
    return result;
}

SDKManager::InterstitialAdsType SDKManager::DetectTargetAdType(InterstitialAdsType source) {
    // Each readiness answer is read once, so the logged states are the ones the choice was made
    // from.
    bool n = IsInterstitialAdReady();
    bool h = IsInterstitialHouseAdReady();
    bool f = IsFullScreenInterstitialHouseAdReady();
    InterstitialAdsType result = DetectTargetAdType(source, n, h, f, GetEngine().GetRandom().Range(0, kDraws));
    engine::LogInfo(
        engine::Format("DetectTargetAdType: Ad State {0}, {1}, {2}, SourceType{3}, TargetType {4} -- -> Time : {5}",
                       Text(n), Text(h), Text(f), TypeName(source), TypeName(result), GameTime()));
    return result;
}

bool SDKManager::GetPreLoadInterstitialAdsInfo(std::string&, std::string&) { return false; }

// ---- Rewarded videos ----

void SDKManager::WatchRewardAd(SDKComponent* target) {
    // Recorded before the wrapper is asked, so the target is in place however soon the callback
    // runs. There is one slot: a second request replaces the first one's target.
    rewardResultMessTarget = engine::Ref<SDKComponent>(target);
    auto* wrapper = AdNetworkManagers::Instance();
    if (!wrapper) return;
    // The callback holds a reference that can go empty, not a bare this, so a video that finishes
    // after the facade is gone pays nobody and touches nothing.
    engine::Ref<SDKManager> self(this);
    wrapper->ShowRewardAd([self] {
        if (auto* live = self.Get()) live->WatchRewardAdComplete();
    });
}

void SDKManager::WatchRewardAdComplete() {
    // The target may have been destroyed while the video played, or may have been null from the
    // start; then no reward is given and only the error is logged.
    if (auto* target = rewardResultMessTarget.Get()) {
        target->OnRewardAdCompleted();
        return;
    }
    engine::LogError("Null Error rewardResultMessTarget" + engine::ToText(engine::Value(GameTime())));
}

// ---- Store pages ----

void SDKManager::OpenStorePage(const std::string& address) {
    // Any registered client takes the address, enabled or not. Without one it is opened exactly as
    // configured.
    if (auto* p = SDKManager::promotion->get())
        p->OpenMarketPage(address);
    else
        engine::OpenAddress(address);
}

void SDKManager::ShowGameRatePage() {
    auto* p = SDKManager::promotion->get();
    if (p && !p->GameUrl().empty()) {
        // This path bypasses AppInfos::ShowGameRatePage, which sets the flag itself, so it has to
        // be set here to record that the rate page was opened.
        if (auto* app = appInfos.Get()) app->SetIsRatemeDisabled(true);
        p->OpenGameMarketPage();
    } else if (auto* app = appInfos.Get()) {
        app->ShowGameRatePage();
    }
}

bool SDKManager::IsRatemeDisabled() const {
    auto* app = appInfos.Get();
    // Without an AppInfos the answer is false, meaning that rating counts as still open.
    return app && app->IsRatemeDisabled();
}

void SDKManager::ResetRateme() {
    if (auto* app = appInfos.Get()) app->ResetRateme();
}

std::string SDKManager::GetGameMarketUrl() {
    auto* p = SDKManager::promotion->get();
    // The client's address wins over the configured one, the same order as in ShowGameRatePage.
    // With neither source the result is an empty string.
    if (p && !p->GameUrl().empty()) return p->GameUrl();
    auto* app = appInfos.Get();
    return app ? app->GetGameMarketUrl() : std::string();
}

void SDKManager::OpenMoreGames(bool publisherPageFlag, MoreGameDialogType dialogType, const std::string& keyWrod) {
    if (!keyWrod.empty()) AnalyticsEvent::LogEventCount(keyWrod + " tap times {0}");
    auto* p = SDKManager::promotion->get();
    // The game list needs a client with promoted games; in every other case the publisher page is
    // the fallback, even if the caller asked for the list.
    if (publisherPageFlag || !p || !p->HasPromotedGames())
        GoToPublisherPage();
    else
        OpenGameList(dialogType);
}

void SDKManager::GoToPublisherPage() {
    // A disabled client is passed over here, so the configured publisher page serves in its place.
    auto* p = Promotion();
    if (p && !p->AccountUrl().empty())
        p->OpenAccountPage();
    else if (auto* publisher = publisherInfos.Get())
        publisher->GoToPublisherPage();
}

void SDKManager::OpenGameList(MoreGameDialogType dialogType) {
    engine::LogInfo("OpenGameList");
    if (auto* p = Promotion()) p->OpenGameList(dialogType);
}

bool SDKManager::CheckMoreGameHadLoadPromot(MoreGameDialogType dialogType) {
    auto* p = SDKManager::promotion->get();
    if (!p) return false;
    // The splash list has its own readiness, while the other view only needs promoted games to
    // exist.
    return dialogType == MoreGameDialogType::SplashMoreGameList ? p->IsMoreGamesListReady() : p->HasPromotedGames();
}

void SDKManager::OpenTwitter() {
    // The event is recorded before the link is looked up, so a tap counts even when no
    // PublisherInfos is set. OpenFacebook does the same.
    AnalyticsEvent::LogEventName(std::string("OpenTwitterWebsite"));
    if (auto* publisher = publisherInfos.Get()) publisher->OpenTwitterWebsite();
}

void SDKManager::OpenFacebook() {
    AnalyticsEvent::LogEventName(std::string("OpenFacebookWebsite"));
    if (auto* publisher = publisherInfos.Get()) publisher->OpenFacebookWebsite();
}

// ---- Time ----

int64_t SDKManager::TotalSecondFormTimeStart() { return TotalSecondFormTimeStart(Game().GetClock().NowUnix()); }

int64_t SDKManager::TotalSecondFormTimeStart(int64_t unixSeconds) {
    // As epochStart is 0, this returns the Unix time unchanged; moving the epoch would shift the
    // results of both shorter forms.
    return TotalSecondFormTimeStart(unixSeconds, epochStart);
}

int64_t SDKManager::TotalSecondFormTimeStart(int64_t unixSeconds, int64_t startUnixSeconds) {
    // Negative when the moment lies before the start: 1000 against a start of 1600 gives -600.
    return unixSeconds - startUnixSeconds;
}

std::string SDKManager::DateTimeToFullString(double unixSeconds) {
    auto whole = static_cast<std::time_t>(unixSeconds);
    int millis = static_cast<int>(std::lround((unixSeconds - static_cast<double>(whole)) * 1000));
    // Rounding can reach a full second. For 12.9996 the whole part is 12 and the fraction rounds
    // to 1000, so this carries to 13 and 0; without it the last field would print four digits. The
    // carry must come before gmtime_r, so that it also moves minutes, hours and dates.
    if (millis >= 1000) {
        ++whole;
        millis -= 1000;
    }
    std::tm tm{};
    gmtime_r(&whole, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. An input of 0.5 gives
    // 1970/01/01 00:00:00.500.
    return engine::Format(dateTimeFullStringFormat, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec, millis);
}

void SDKManager::Describe(engine::Type<SDKManager>& type) {
    using S = SDKManager;
    // The quoted names are how these members are reached from outside the code, so their odd
    // spellings must stay as they are unless every user of a name changes with it.
    type.Field("showHouseAdWhileNoInterstitialAds", &S::showHouseAdWhileNoInterstitialAds)
        .Field("isAdmobBannerOpen", &S::isAdmobBannerOpen)
        .Field("isAdmobInterstitialOpen", &S::isAdmobInterstitialOpen)
        .Field("publisherInfos", &S::publisherInfos)
        .Field("appInfos", &S::appInfos)
        .State("rewardResultMessTarget", &S::rewardResultMessTarget)
        .State("specialPromotBannerOptionBanenr", &S::specialPromotBannerOptionBanenr)
        .Method("OpenAdMobeBannerAllTheTime", &S::OpenAdMobeBannerAllTheTime)
        .Method("CloseAdMobeBannerAllTheTime", &S::CloseAdMobeBannerAllTheTime)
        .Method("OpenAdMobeInterstitialAllTheTime", &S::OpenAdMobeInterstitialAllTheTime)
        .Method("CloseAdMobeInterstitialAllTheTime", &S::CloseAdMobeInterstitialAllTheTime)
        .Method("FreashSDKComponents", &S::FreashSDKComponents)
        .Method("IsRewardAdReady", &S::IsRewardAdReady)
        .Method("IsInterstitialAdReady", &S::IsInterstitialAdReady)
        .Method("ShowGameRatePage", &S::ShowGameRatePage)
        .Method("ResetRateme", &S::ResetRateme)
        .Method("Reset", &S::Reset)
        .Method("GetGameMarketUrl", &S::GetGameMarketUrl)
        .Method("GoToPublisherPage", &S::GoToPublisherPage)
        .Method("OpenTwitter", &S::OpenTwitter)
        .Method("OpenFacebook", &S::OpenFacebook);
}
