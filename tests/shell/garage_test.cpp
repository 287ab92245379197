#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "shell/daily_bonus.h"
#include "shell/dialogs.h"
#include "shell/garage.h"
#include "shell/unlock_panel.h"
#include "support/test_game.h"
#include "ui/ui_tween.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

auto User() { return Main::Sington().GetUserData(); }

bool Active(const engine::Ref<engine::SceneObject>& o) { return o && o->IsActiveSelf(); }

/// The text of the confirm dialog now open, or nothing.
std::string OpenDialog() {
    auto* dialog = InfoWindowsCtrl::sington->Get();
    return dialog && dialog->info ? dialog->info->text : std::string();
}

class GarageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Today's bonus is collected, so that its window stays out of the way.
        game->Settings().SetInt("NowDay", DailyBonusCtrl::Today());
        game->Scenes().LoadNow("Garage");
        game.Run(0.5s);
        garage = game->FindObjectOfType<Garage>();
        ASSERT_NE(garage, nullptr);
        panel = garage->unlockPanel.Get();
        ASSERT_NE(panel, nullptr);
    }
    void Show(const std::string& key) {
        for (size_t i = 0; i < garage->cars.size(); ++i)
            if (garage->cars[i]->Key == key) garage->nowCar = static_cast<int>(i);
        ASSERT_EQ(garage->GetNowCar()->Key, key);
        garage->FreashPage();
        game.Frames(1);
    }
    void CloseDialog() {
        if (auto* dialog = InfoWindowsCtrl::sington->Get()) dialog->OnNo();
        game.Frames(1);
    }
    TestGame game;
    Garage* garage = nullptr;
    UnlockTypePanel* panel = nullptr;
};

TEST_F(GarageTest, TheLockPanelShowsTheWaysThatTheUnlockKeyAllowsWithTheGroupedPrice) {
    struct Case {
        const char* key;
        bool available;
        int price;
        bool ways, cover, coin, coinCover, video, videoCover;
        const char* priceText;
    };
    const Case cases[] = {
        {"WatchAd", false, 0, false, true, false, false, false, true, nullptr},
        {"Coin", true, 999, true, false, true, false, false, false, "999"},
        {"", true, 12500, true, false, true, false, true, false, "12,500"},
        {"CoinAndWatchAd", true, 1234567, true, false, true, false, true, false, "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.key + "'");
        if (panel->coinPriceText) panel->coinPriceText->SetText("-");
        panel->SetUnlockData(c.key, c.available, c.price, nullptr);
        EXPECT_EQ(Active(panel->unlockTypesRoot), c.ways);
        EXPECT_EQ(Active(panel->unlockTypeMaskRoot), c.cover);
        EXPECT_EQ(Active(panel->coinUnlockRoot), c.coin);
        EXPECT_EQ(Active(panel->coinUnlockMaskRoot), c.coinCover);
        EXPECT_EQ(Active(panel->watchUnlockRoot), c.video);
        EXPECT_EQ(Active(panel->watchUnlockMaskRoot), c.videoCover);
        if (c.priceText) {
            EXPECT_EQ(panel->coinPriceText->text, c.priceText);
        }
    }
    // The garage hands the page's vehicle to the panel: the last one is sold both ways.
    Show("car6");
    EXPECT_TRUE(Active(panel->coinUnlockRoot) && Active(panel->watchUnlockRoot));
    EXPECT_EQ(panel->coinPriceText->text, "9,000");
}

TEST_F(GarageTest, OneCoinShortOnlyOffersTheShopAndTheExactPriceBuysTheVehicle) {
    Show("car2");
    auto car = garage->GetNowCar();
    ASSERT_FALSE(car->isunlcok());
    User()->set_money(car->money() - 1);
    panel->UnLockByCashBuy();
    game.Frames(1);
    EXPECT_EQ(OpenDialog(), "Not enough cash!\nDo you want to buy some?");
    EXPECT_EQ(User()->money(), car->money() - 1);
    EXPECT_FALSE(car->isunlcok());
    CloseDialog();

    User()->set_money(car->money());
    panel->UnLockByCashBuy();
    game.Frames(1);
    EXPECT_EQ(OpenDialog(), "");
    EXPECT_EQ(User()->money(), 0);
    EXPECT_TRUE(car->isunlcok());
    EXPECT_FALSE(garage->isnowPageLock) << "the lock panel goes once the vehicle is owned";
    EXPECT_FALSE(Active(panel->unlockTypesRoot));
}

TEST_F(GarageTest, TheFifthUpgradeIsTheLastAndFillsTheBars) {
    Show("car1");
    auto car = garage->GetNowCar();
    car->set_nowLevel(4);
    User()->set_money(car->upDateMoney() - 1);
    garage->UpgradeYes();
    game.Frames(1);
    EXPECT_EQ(OpenDialog(), "Not enough cash!\nDo you want to buy some?");
    EXPECT_EQ(car->nowLevel(), 4);
    EXPECT_EQ(User()->money(), car->upDateMoney() - 1);
    CloseDialog();

    User()->set_money(car->upDateMoney() * 2);
    garage->UpgradeYes();
    game.Run(1s);
    EXPECT_EQ(car->nowLevel(), Garage::kTopLevel);
    EXPECT_EQ(User()->money(), car->upDateMoney());
    EXPECT_FLOAT_EQ(garage->speedLevel->value, garage->speedMaxLevel->value);
    EXPECT_FLOAT_EQ(garage->handlLevel->value, garage->handlMaxLevel->value);
    EXPECT_FALSE(GarageUnlockCheck::CheckUpgrade(*car, 1000000));
    EXPECT_FALSE(Active(game->FindObjectOfType<GarageUnlockCheck>()->upgradeAvailable));
    bool hidden = false;
    for (auto* tween : game->FindObjectsOfType<UITween>(true))
        if (tween->tweenName == "UpgradeButton2") hidden = tween->isHide;
    EXPECT_TRUE(hidden) << "the upgrade button group hides at the top level";

    garage->UpgradeYes();
    EXPECT_EQ(car->nowLevel(), Garage::kTopLevel);
    EXPECT_EQ(User()->money(), car->upDateMoney()) << "nothing is charged past the top";
}

}  // namespace
