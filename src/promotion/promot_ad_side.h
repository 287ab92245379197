#pragma once

#include "ads/sdk_manager.h"

namespace PromotSystem {

/// What the ad facade asks of the promotion client, answered by the promotion manager and the
/// more-games popup.
class PromotAdSide : public PromotionSide {
public:
    bool IsEnabled() const override;
    bool IsInterstitialReady() const override;
    bool IsFullScreenInterstitialReady() const override;
    void ShowInterstitial() override;
    void ShowFullScreenInterstitial() override;
    bool IsMoreGamesListReady() const override;
    void ShowMoreGamesListNow() override;
    bool HasPromotedGames() const override;
    void OpenGameList(MoreGameDialogType dialogType) override;
    std::string GameUrl() const override;
    std::string AccountUrl() const override;
    void OpenGameMarketPage() override;
    void OpenAccountPage() override;
    void OpenMarketPage(const std::string& address) override;
};

}  // namespace PromotSystem
