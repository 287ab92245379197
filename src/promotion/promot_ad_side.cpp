/*
 * Passes each question or request of the ad facade on to the promotion manager, the more-games
 * popup or the platform, and keeps no state of its own. The manager and popup are looked up again
 * on every call, so one that appears later is picked up. While the needed one is absent, queries
 * answer false or an empty string and requests do nothing.
 */
#include "promotion/promot_ad_side.h"

#include "promotion/promot_managers.h"
#include "promotion/promot_more_games_list.h"
#include "promotion/promot_platform.h"

namespace PromotSystem {

namespace {
PromotSystemManagers* Manager() { return PromotSystemManagers::Instance(); }
}  // namespace

bool PromotAdSide::IsEnabled() const {
    auto* m = Manager();
    return m && m->enablePromot();
}

bool PromotAdSide::IsInterstitialReady() const {
    auto* m = Manager();
    return m && m->IsPromotInterstitialReady();
}

bool PromotAdSide::IsFullScreenInterstitialReady() const {
    auto* m = Manager();
    return m && m->IsPromotFullScreenInterstitialReady();
}

void PromotAdSide::ShowInterstitial() {
    if (auto* m = Manager()) m->ShowInterstitialAds();
}

void PromotAdSide::ShowFullScreenInterstitial() {
    if (auto* m = Manager()) m->ShowFullScreenInterstitialAds();
}

bool PromotAdSide::IsMoreGamesListReady() const {
    auto* popup = PromotMoreGamesList::Instance();
    return popup && popup->readyToShow();
}

void PromotAdSide::ShowMoreGamesListNow() {
    if (auto* popup = PromotMoreGamesList::Instance()) popup->ShowAndCheckRightNow(nullptr, nullptr);
}

bool PromotAdSide::HasPromotedGames() const {
    auto* m = Manager();
    return m && m->hasLoadPromotGameList();
}

// Both routes need promotion enabled. Only the splash dialog type uses the popup directly; every
// other type goes through the manager.
void PromotAdSide::OpenGameList(MoreGameDialogType dialogType) {
    auto* m = Manager();
    if (!m || !m->enablePromot()) return;
    if (dialogType != MoreGameDialogType::SplashMoreGameList) {
        m->OpenPromotMoreGames(false);
        return;
    }
    if (auto* popup = PromotMoreGamesList::Instance()) {
        popup->ShowAndCheck(
            nullptr,
            [] {
                // The SDK manager is looked up when the callback runs, not when it is handed over,
                // so it is checked here.
                if (auto* sdk = SDKManager::Instance()) sdk->GoToPublisherPage();
            },
            false);
    }
}

std::string PromotAdSide::GameUrl() const {
    auto* m = Manager();
    return m ? m->promotFlag.game_url : "";
}

std::string PromotAdSide::AccountUrl() const {
    auto* m = Manager();
    return m ? m->promotFlag.account_url : "";
}

void PromotAdSide::OpenGameMarketPage() {
    if (auto* m = Manager()) m->OpenGameMarketPage();
}

// Shares the manager call with OpenGameList, which passes false; the argument alone tells the two
// requests apart.
void PromotAdSide::OpenAccountPage() {
    if (auto* m = Manager()) m->OpenPromotMoreGames(true);
}

void PromotAdSide::OpenMarketPage(const std::string& address) { PromotPlatForm::OpenMarketPage(address); }

}  // namespace PromotSystem
