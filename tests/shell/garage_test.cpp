/*
 * Plays the garage through the methods behind its buttons and checks coins, ownership and what the
 * screen shows. The fixture loads the garage and keeps pointers to it and its unlock panel; Show
 * turns to a vehicle by key, and OpenDialog and CloseDialog deal with the confirm dialog. The
 * purchase tests set the balance exactly, act, let a frame pass and then compare. The wheel test
 * goes further and compares pixels of the icon with pixels of the texture on the vehicle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/model.h"
#include "engine/render/picture.h"
#include "engine/scene/resources.h"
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

// An unset reference counts as not active. Only the object's own flag is read, not that of its
// parents.
bool Active(const engine::Ref<engine::SceneObject>& o) { return o && o->IsActiveSelf(); }

/// The text of the confirm dialog now open, or nothing.
std::string OpenDialog() {
    // Gives an empty string both when no dialog is open and when it has no text object.
    auto* dialog = InfoWindowsCtrl::sington->Get();
    return dialog && dialog->info ? dialog->info->text : std::string();
}

class GarageTest : public ::testing::Test {
protected:
    // The day has to be stored before the garage loads. A failed assertion here keeps the test
    // body from running, so the tests use both pointers without checking them.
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
    // Sets the page index directly and has the page redrawn. With an unknown key the index stays
    // as it was, and the assertion reports it.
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
    // One row: the arguments for SetUnlockData, then which roots must be active. A null priceText
    // means the price is not compared.
    struct Case {
        const char* key;
        bool available;
        int price;
        bool ways, cover, coin, coinCover, video, videoCover;
        const char* priceText;
    };
    // The prices cover the grouping of digits: 999 has no comma, 12500 has one and 1234567 has
    // two.
    const Case cases[] = {
        {"WatchAd", false, 0, false, true, false, false, false, true, nullptr},
        {"Coin", true, 999, true, false, true, false, false, false, "999"},
        {"", true, 12500, true, false, true, false, true, false, "12,500"},
        {"CoinAndWatchAd", true, 1234567, true, false, true, false, true, false, "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.key + "'");
        // The text is overwritten first, so a price left from the row before cannot pass for the
        // new one.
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
    // The price is read from the vehicle, so the test holds whatever it costs: one coin less must
    // change nothing, the exact sum must leave 0.
    User()->set_money(car->money() - 1);
    panel->UnLockByCashBuy();
    game.Frames(1);
    EXPECT_EQ(OpenDialog(), "Not enough cash!\nDo you want to buy some?");
    EXPECT_EQ(User()->money(), car->money() - 1);
    EXPECT_FALSE(car->isunlcok());
    // The dialog has to be closed here, or the check for no dialog after the purchase would still
    // find it.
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
    // Starts at level 4, so that a single upgrade reaches kTopLevel.
    car->set_nowLevel(4);
    User()->set_money(car->upDateMoney() - 1);
    garage->UpgradeYes();
    game.Frames(1);
    EXPECT_EQ(OpenDialog(), "Not enough cash!\nDo you want to buy some?");
    EXPECT_EQ(car->nowLevel(), 4);
    EXPECT_EQ(User()->money(), car->upDateMoney() - 1);
    CloseDialog();

    // Twice the price pays for this upgrade and leaves enough for one more. The refusal at the end
    // is then due to the level and not to a lack of coins.
    User()->set_money(car->upDateMoney() * 2);
    garage->UpgradeYes();
    game.Run(1s);
    EXPECT_EQ(car->nowLevel(), Garage::kTopLevel);
    EXPECT_EQ(User()->money(), car->upDateMoney());
    EXPECT_FLOAT_EQ(garage->speedLevel->value, garage->speedMaxLevel->value);
    EXPECT_FLOAT_EQ(garage->handlLevel->value, garage->handlMaxLevel->value);
    // Even with a million coins no upgrade is on offer at the top level.
    EXPECT_FALSE(GarageUnlockCheck::CheckUpgrade(*car, 1000000));
    EXPECT_FALSE(Active(game->FindObjectOfType<GarageUnlockCheck>()->upgradeAvailable));
    // The button group is found by its tween's name; if no tween has that name, the flag stays
    // false and the check fails.
    bool hidden = false;
    for (auto* tween : game->FindObjectsOfType<UITween>(true))
        if (tween->tweenName == "UpgradeButton2") hidden = tween->isHide;
    EXPECT_TRUE(hidden) << "the upgrade button group hides at the top level";

    garage->UpgradeYes();
    EXPECT_EQ(car->nowLevel(), Garage::kTopLevel);
    EXPECT_EQ(User()->money(), car->upDateMoney()) << "nothing is charged past the top";
}

/// The colour at (x, y) of an SVG drawn at `size` pixels, y counted from the top as the file does
/// and both wrapped as a repeating texture wraps.
engine::Color PixelOf(engine::Engine& game, const std::string& picture, int size, float x, float y) {
    // Gives the default colour if the picture cannot be found or drawn.
    auto file = game.GetResources().Locate("picture", picture);
    auto drawn = file ? engine::LoadPicture(*file, size, size) : std::nullopt;
    if (!drawn) return {};
    // The second remainder brings negative values into range: at size 256, -32.3 is floored to
    // -33, and wraps to 223.
    auto wrap = [size](float v) { return (static_cast<int>(std::floor(v)) % size + size) % size; };
    // Rows are stored from the bottom up, so y from the top is turned over: at size 64, y = 39 is
    // row 24. Each pixel takes four bytes, of which the first three are used.
    const uint8_t* p = drawn->Row(size - 1 - wrap(y)) + wrap(x) * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
}

TEST_F(GarageTest, ABoughtWheelIsWornByTheVehicleAndLooksLikeItsIcon) {
    // The wheel costs 400, so 600 of these coins must be left after the purchase.
    User()->set_money(1000);
    Show("car1");
    // Entries in the list may be empty or lack the button component; both are passed over.
    ItemBuyButton* item = nullptr;
    for (auto& o : garage->wheels->list)
        if (auto* b = o ? o->GetComponent<ItemBuyButton>() : nullptr; b && b->data->Key == "car1_Wheel2") item = b;
    ASSERT_NE(item, nullptr);
    // The click comes first, as a player would do it, and BuyYes then stands for the yes in the
    // dialog.
    item->OnClick();
    item->BuyYes();
    game.Frames(1);
    EXPECT_EQ(User()->money(), 600);
    EXPECT_EQ(garage->GetNowCar()->nowwheel()->Key, "car1_Wheel2");
    EXPECT_EQ(engine::ModelLibrary::Find()->EditMaterial("Car1Wheel").texture, "CarTex/Wheel2");

    // The rim the vehicle wears has the colour of the rim on the item's icon. The icon draws the
    // wheel round its middle; the texture round its corner, which is where a wheel's face maps.
    const int spokes[] = {5, 6, 8, 10, 12};
    // Wheels are numbered from 1 and the spoke counts from 0, hence the n - 1 below.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("wheel " + std::to_string(n));
        std::string name = "Wheel" + std::to_string(n);
        // Halfway between two spokes, on the rim below and above the first one.
        float gap = 3.14159f / static_cast<float>(spokes[n - 1]);
        // Half the angle between two spokes keeps the sample off the spokes. Wheel 1 has five, so
        // the gap is 36 degrees: the icon is read at pixel (41, 39), and the texture at (44, 32).
        // For the negative angle the texture's y of -32.3 wraps to 223.
        for (float angle : {gap, -gap}) {
            // The icon is drawn at 64 pixels with its middle at 32, and the rim is met at 12
            // pixels from there.
            engine::Color icon =
                PixelOf(game.Engine(), "Icon/" + name, 64, 32 + 12 * std::cos(angle), 32 + 12 * std::sin(angle));
            // The texture has the wheel's centre at (0, 0), so points with a negative y lie across
            // the edge and rely on the wrapping in PixelOf.
            engine::Color worn =
                PixelOf(game.Engine(), "CarTex/" + name, 256, 55 * std::cos(angle), 55 * std::sin(angle));
            // The pictures are drawn at different sizes, so the colours may differ a little: 0.08
            // is about 20 steps of 255.
            EXPECT_NEAR(icon.r, worn.r, 0.08f);
            EXPECT_NEAR(icon.g, worn.g, 0.08f);
            EXPECT_NEAR(icon.b, worn.b, 0.08f);
        }
    }
}

}  // namespace
