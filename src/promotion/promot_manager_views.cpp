// The promotion manager's house banner, interstitials and links.
#include "engine/scene/engine.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_moregames.h"
#include "promotion/promot_placements.h"
#include "promotion/promot_platform.h"

namespace PromotSystem {

namespace {

// What the game last asked of the banner, kept apart from what is on screen: a lock can hide the
// banner while it is still wanted.
struct BannerWish {
    bool wanted = false;
    PromotBannerShowOptions options;
};
engine::RunLocal<BannerWish> bannerWish;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// Returns the stored record itself, so a change made through the reference is remembered for the
// next show.
PromotBannerShowOptions& PromotSystemManagers::preBannerShowOptions() { return bannerWish->options; }

bool PromotSystemManagers::isBannerWantShowNow() { return bannerWish->wanted; }

// Init calls this, so a restart begins with no banner wanted and default options.
void PromotSystemManagers::ResetBannerWish() {
    bannerWish->wanted = false;
    bannerWish->options = PromotBannerShowOptions();
}

// The more-games view is destroyed through the engine, not through PromotItem, so its reference is
// emptied by hand.
void PromotSystemManagers::DestroyPlacements() {
    PromotItem::Destroy(currentPromotBannerItem);
    PromotItem::Destroy(currentPromotInterstital);
    PromotItem::Destroy(currentPromotFullScreenInterstital);
    if (currentPromotMoregames) GetEngine().Destroy(currentPromotMoregames->Object());
    currentPromotMoregames = {};
}

// An existing view isn't enough: it may be kept but switched off.
bool PromotSystemManagers::InShowingPromotMoregames() const {
    return currentPromotMoregames && currentPromotMoregames->Object().IsActive();
}

bool PromotSystemManagers::InShowingInterstitalTypePromotItem() const {
    return (currentPromotInterstital && currentPromotInterstital->Object().IsActive()) ||
           (currentPromotFullScreenInterstital && currentPromotFullScreenInterstital->Object().IsActive());
}

// Drops the locks of destroyed objects before counting, so an object that went away without
// unlocking no longer holds the banner back.
bool PromotSystemManagers::AnyBannerLock() {
    std::erase_if(lockBannerItems, [](const engine::Ref<engine::SceneObject>& o) { return !o; });
    return !lockBannerItems.empty();
}

void PromotSystemManagers::ShowBannerAd() { ShowBannerAd(preBannerShowOptions()); }

// Records the wish, then reuses the current banner or loads another, and hides the result at the
// end if it may not be seen now.
void PromotSystemManagers::ShowBannerAd(const PromotBannerShowOptions& options) {
    bannerWish->wanted = true;
    PromotBannerShowOptions& pre = preBannerShowOptions();
    // The banner is reused only when it exists, has its resources and already has the asked place
    // and size. A change in either one loads it anew.
    if (currentPromotBannerItem && IsPromotBannerReady() && options.Position == pre.Position &&
        options.Size == pre.Size) {
        PromotBanner* banner = PromotItem::Display(currentPromotBannerItem);
        if (banner) {
            banner->nowType = options.Size;
            banner->nowPosition = options.Position;
            banner->FreshLayout();
        }
    } else {
        PromotBannerShowOptions wanted = options;  // The options may be the stored record itself.
        pre.Position = wanted.Position;
        pre.Size = wanted.Size;
        PromotBanner::Load(currentPromotBannerItem, wanted.Size, wanted.Position);
    }
    // Comes last so that the banner is prepared even under a lock. The wish stays set, which lets
    // UnLockBanner bring it back.
    if (AnyBannerLock() || !enablePromot()) PromotItem::Hide(currentPromotBannerItem);
}

// With hide set, the banner is loaded but no longer wanted. Its options stay stored, so
// ShowBannerAd without arguments can use them later.
void PromotSystemManagers::LoadBanner(const PromotBannerShowOptions& options, bool hide) {
    ShowBannerAd(options);
    if (hide) HideBannerAd();
}

// Clearing the wish matters as much as hiding: otherwise the next unlock would show the banner
// again.
void PromotSystemManagers::HideBannerAd() {
    bannerWish->wanted = false;
    PromotItem::Hide(currentPromotBannerItem);
}

void PromotSystemManagers::DestroyBannerAd() {
    bannerWish->wanted = false;
    PromotItem::Destroy(currentPromotBannerItem);
}

// Being wanted is not enough; the banner must also exist, be ready and be under no lock.
bool PromotSystemManagers::IsInShowingBanner() {
    auto* m = Instance();
    if (!m) return false;
    return isBannerWantShowNow() && m->IsPromotBannerReady() && !m->AnyBannerLock() && m->currentPromotBannerItem;
}

// An object holds one lock however often it asks, so a single UnLockBanner releases it.
void PromotSystemManagers::LockBanner(engine::SceneObject& object) {
    auto* m = Instance();
    if (!m) return;
    for (const auto& o : m->lockBannerItems)
        if (o.Get() == &object) return;
    PromotItem::Hide(m->currentPromotBannerItem);
    m->lockBannerItems.emplace_back(&object);
}

void PromotSystemManagers::UnLockBanner(engine::SceneObject& object) {
    auto* m = Instance();
    if (!m) return;
    auto it = std::find_if(m->lockBannerItems.begin(), m->lockBannerItems.end(),
                           [&](const engine::Ref<engine::SceneObject>& o) { return o.Get() == &object; });
    if (it == m->lockBannerItems.end()) return;
    m->lockBannerItems.erase(it);
    // The banner returns only if it is still wanted and this was the last lock. With two holders,
    // the first release changes nothing on screen.
    if (isBannerWantShowNow() && !m->AnyBannerLock()) m->ShowBannerAd();
}

std::string PromotSystemManagers::GetOptionsInfo(const PromotBannerShowOptions& options) {
    return std::string(BannerPositionName(options.Position)) + "," + BannerTypeName(options.Size);
}

void PromotSystemManagers::ShowInterstitialAds() {
    // Read once, so the log line and the decision below rest on the same answer.
    bool ready = IsPromotInterstitialReady();
    PromotDebug::Log(std::string("enablePromot") + TrueFalse(enablePromot()) +
                     " --> IsPromotInterstitialReady:" + TrueFalse(ready));
    if (ready && enablePromot()) PromotItem::Display(currentPromotInterstital);
}

void PromotSystemManagers::ShowFullScreenInterstitialAds() {
    bool ready = IsPromotFullScreenInterstitialReady();
    PromotDebug::Log(std::string("enablePromot") + TrueFalse(enablePromot()) +
                     " --> IsPromotFullScreenInterstitialReady:" + TrueFalse(ready));
    if (ready && enablePromot()) PromotItem::Display(currentPromotFullScreenInterstital);
}

// The publisher's page reports whether it opened. The in-game view has no such answer, so that way
// returns true.
bool PromotSystemManagers::OpenPromotMoreGames(bool isPublisher) {
    bool result = true;
    if (isPublisher)
        result = PromotPlatForm::OpenMarketPage(promotFlag.account_url);
    else
        PromotItem::CheckAndCreate(currentPromotMoregames);
    PromotDebug::Log(std::string("Open Promot MoreGames : isPublisher") + TrueFalse(isPublisher) +
                     " -> result :" + TrueFalse(result));
    return result;
}

bool PromotSystemManagers::OpenGameMarketPage() { return PromotPlatForm::OpenMarketPage(promotFlag.game_url); }

}  // namespace PromotSystem
