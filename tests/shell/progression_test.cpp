/*
 * Drives whole scenes of a test game to check what the player earns and keeps: flying coins, the
 * daily bonus, the video cool-down, level wins and damaged saves. Most tests write settings or set
 * the clock first, load a scene, run game time up to just before or after an event, then compare
 * the balance with the stored values. Tests about a sudden end open the settings file a second
 * time or restart the game, so they see what was really saved. The order matters, because scenes
 * act on the settings and date they find when they load.
 */
#include <gtest/gtest.h>

#include <limits>

#include <functional>

#include "ads/analytics_event.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_system.h"
#include "gameplay/data/main.h"
#include "gameplay/level/car_park_game_rule.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/coins.h"
#include "shell/daily_bonus.h"
#include "shell/garage.h"
#include "shell/watch_ad_reward.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

// The balance in the user data, which can differ from the coin label while coins are flying.
int Money() { return Main::Sington().GetUserData()->money(); }

// ---- Coins held while they fly ----

class FlyingCoins : public ::testing::Test {
protected:
    // Leaves the shop loaded with its reward component found. The animation parts are asserted
    // because the tests below are about coins in flight, and without them there would be no flight
    // to wait for or cut short.
    void SetUp() override {
        game->Scenes().LoadNow("Shop");
        game.Run(0.5s);
        rewards = game->FindObjectOfType<RewardResponses>();
        ASSERT_NE(rewards, nullptr);
        ASSERT_TRUE(rewards->cashAnim && rewards->cashAnimText) << "the shop's reward flies";
    }
    TestGame game;
    RewardResponses* rewards = nullptr;
};

TEST_F(FlyingCoins, ReachTheLabelWhenItHasFlown) {
    auto* label = game->FindObjectOfType<Coins>();
    ASSERT_TRUE(label && label->text);
    int before = Money();
    rewards->CoinReward(500);
    game.Run(1.5s);
    // The label is checked at 1.5 s and again at 2.1 s, so the flight has to end between the two.
    EXPECT_EQ(label->text->GetText(), std::to_string(before)) << "the coin label waits for them";
    game.Run(0.6s);
    EXPECT_EQ(label->text->GetText(), std::to_string(before + 500));
    // Three more seconds would bring out a second payment made after the animation.
    game.Run(3s);
    EXPECT_EQ(Money(), before + 500) << "paid once";
}

// A kill while they fly: what the file holds is what the next start finds.
TEST_F(FlyingCoins, AreSavedInTheSameFrameAsTheWatchThatEarnedThem) {
    auto* button = game->FindObjectOfType<WatchAdGetReward>();
    ASSERT_NE(button, nullptr);
    int before = Money();
    button->OnRewardAdCompleted();  // The shop's video pays through its reward event.
    // A single frame is run, far less than the flight takes, so the coins must be saved without
    // waiting for the animation.
    game.Frames(1);
    // A second store on the same file sees what was written to it, not what the running game holds
    // in memory.
    auto saved = engine::SettingsStore::Open(game->Settings().File());
    EXPECT_EQ(saved->GetInt(button->keyWord + "CanWatchTimes"), 1) << "the watch is counted";
    EXPECT_EQ(saved->GetInt("UserData_money"), before + 10000) << "and its coins with it";
}

TEST_F(FlyingCoins, ArriveAtOnceWhenTheSceneIsLeftSooner) {
    int before = Money();
    rewards->CoinReward(10000);
    game.Run(0.3s);
    // At 0.3 s the coins are still in the air, and loading another scene takes away the shop that
    // was showing them.
    game->Scenes().LoadNow("Cover");
    game.Run(0.1s);
    EXPECT_EQ(Money(), before + 10000);
    game.Run(3s);
    EXPECT_EQ(Money(), before + 10000) << "paid once";
}

TEST_F(FlyingCoins, ArriveWhenTheGameIsLeftSooner) {
    int before = Money();
    rewards->CoinReward(10000);
    game.Run(0.3s);
    // The restart comes in mid-flight, so the balance read next has to come from what the game
    // kept on its way out.
    game.Restart();
    EXPECT_EQ(Money(), before + 10000);
}

// ---- Daily bonus ----

/// What was stored before today (day 60 of the year), and which cell today pays.
struct BonusDay {
    const char* name;
    int lastCell;  ///< -2: nothing stored.
    // Day of the year of that collection; not used when lastCell is -2.
    int lastDay;
    int paidCell;  ///< -1: nothing paid.
};

// GoogleTest finds this function by the argument's type and prints the case name in failure
// messages instead of the raw bytes.
void PrintTo(const BonusDay& d, std::ostream* os) { *os << d.name; }

class DailyBonus : public ::testing::TestWithParam<BonusDay> {};

TEST_P(DailyBonus, PaysTheCellOfTheDayAndMarksItInTheSameFrame) {
    const BonusDay& d = GetParam();
    TestGame game;  // 2026-03-01: day 60.
    auto& store = game->Settings();
    // With -2 both keys stay absent, as on a first start.
    if (d.lastCell != -2) {
        store.SetInt(DailyBonusCtrl::kCellKey, d.lastCell);
        store.SetInt(DailyBonusCtrl::kDayKey, d.lastDay);
    }
    int before = Money();
    game->Scenes().LoadNow("Garage");
    game.Frames(1);  // The garage opens the window before its first frame.
    auto* window = game->FindObjectOfType<DailyBonusCtrl>();
    // The wait of three seconds is longer than the two a payment takes, so an unwanted one would
    // show in the balance.
    if (d.paidCell < 0) {
        game.Run(3s);
        EXPECT_EQ(window, nullptr) << "the garage does not open the window again";
        EXPECT_EQ(Money(), before);
        return;
    }
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->list.size(), 5u);
    // The amount is read from the cell itself, so changing the prizes does not break the test.
    int coins = window->list[static_cast<size_t>(d.paidCell)]->coins;
    // The two runs bracket the payment at 2 s: nothing at about 1.9 s, paid and marked by about
    // 2.1 s.
    game.Run(1.9s);
    EXPECT_EQ(Money(), before);
    EXPECT_FALSE(DailyBonusCtrl::IsGot()) << "not marked before it is paid";
    game.Run(0.2s);
    EXPECT_EQ(Money(), before + coins);
    EXPECT_EQ(store.GetInt(DailyBonusCtrl::kCellKey, -1), d.paidCell);
    EXPECT_TRUE(DailyBonusCtrl::IsGot());
    // Cells before the paid one were collected earlier in the streak. With paidCell 0 the loop
    // does not run.
    for (int i = 0; i < d.paidCell; ++i)
        EXPECT_FALSE(window->list[static_cast<size_t>(i)]->image->IsEnabled()) << "cell " << i << " shows collected";
    EXPECT_EQ(game->Faults(), 0);
}

// The window comes up a second into the garage, just as a player may be clicking Play: a click
// that was on its way when the window showed still reaches Play, and the bonus is left for the
// next visit; once the window has been up for a moment, it holds the clicks beside it.
TEST(DailyBonusWindow, AClickOnPlayAsTheWindowShowsStillPlaysButAStandingWindowHoldsClicks) {
    struct Case {
        std::chrono::milliseconds afterShowing;
        const char* scene;
    };
    // The first two clicks land 100 and 300 ms after the window is up and get through; the one at
    // 800 ms is held. The switch may therefore lie anywhere between 300 and 800 ms.
    for (const Case& c : {Case{100ms, "LevelSelect"}, Case{300ms, "LevelSelect"}, Case{800ms, "Garage"}}) {
        SCOPED_TRACE(c.afterShowing.count());
        TestGame game;
        game->Scenes().LoadNow("Garage");
        game.Frames(1);
        auto* window = game->FindObjectOfType<DailyBonusCtrl>();
        ASSERT_NE(window, nullptr);
        game.Run(1s);
        ASSERT_NEAR(window->GetTransform().LocalPosition().y, 0, 1) << "the window is up";
        game.Run(c.afterShowing);
        auto* play = game->Find("Play");
        ASSERT_NE(play, nullptr);
        auto& widgets = game->Get<engine::WidgetSystem>();
        // The layout is brought up to date first, because the click position is worked out from
        // the button's rectangle.
        widgets.Layout();
        engine::Vec2 at = widgets.ScreenCenter(*play->GetComponent<engine::RectTransform>());
        auto& input = game->Get<engine::Input>();
        // Press and release are queued a frame apart, so the game sees the pointer go down and
        // then up, as in a real click.
        input.QueuePointer(0, at, true);
        game.Frames(1);
        input.QueuePointer(0, at, false);
        game.Run(3s);
        EXPECT_EQ(game->Scenes().ActiveName(), c.scene);
        // Checked only when the click got through. In the other case the garage stays open for
        // three more seconds, long enough for the bonus to be paid.
        if (std::string(c.scene) == "LevelSelect") {
            EXPECT_FALSE(DailyBonusCtrl::IsGot()) << "left for next time";
        }
        EXPECT_EQ(game->Faults(), 0);
    }
}

// Today is day 60 and the cells run from 0 to 4. Cell 2 on day 59 leads to cell 3; cell 4 on day
// 59 wraps to 0; cell 2 on day 58 has a gap and restarts at 0; day 60 itself pays nothing. Stored
// cells 9 and -7 are outside the range and also restart at 0.
INSTANTIATE_TEST_SUITE_P(Streaks, DailyBonus,
                         ::testing::Values(BonusDay{"first_start", -2, 0, 0}, BonusDay{"next_day", 2, 59, 3},
                                           BonusDay{"after_the_fifth", 4, 59, 0}, BonusDay{"day_missed", 2, 58, 0},
                                           BonusDay{"same_day", 2, 60, -1},
                                           BonusDay{"stored_cell_past_the_end", 9, 59, 0},
                                           BonusDay{"stored_cell_below_none", -7, 59, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyBonusLeft, BeforeItPaysStaysToCollect) {
    TestGame game;
    int before = Money();
    game->Scenes().LoadNow("Garage");
    game.Run(1.5s);  // The window is up; the cell pays at 2 s.
    game->Scenes().LoadNow("Cover");
    game.Run(1s);
    // Leaving at 1.5 s must drop the pending payment altogether: another second in the next scene
    // passes the 2 s mark and the balance is still unchanged.
    EXPECT_EQ(Money(), before);
    EXPECT_FALSE(DailyBonusCtrl::IsGot());
    game->Scenes().LoadNow("Garage");
    game.Run(2.5s);
    EXPECT_GT(Money(), before) << "collected on the next visit";
    EXPECT_TRUE(DailyBonusCtrl::IsGot());
}

// ---- Video cool-down ----

WatchAdGetReward& ShopButton(TestGame& game) {
    // Loads the shop anew and returns its video button. The reference is good only while that
    // scene lives, so callers fetch it again after a restart. A missing button is thrown, because
    // GoogleTest's fatal assertions work only in functions that return void.
    game->Scenes().LoadNow("Shop");
    game.Run(0.5s);
    auto* button = game->FindObjectOfType<WatchAdGetReward>();
    if (!button) throw std::runtime_error("the shop has no video button");
    return *button;
}

TEST(VideoCoolDown, ACoolDownOverNewYearLastsNoLongerThanItsWaitTime) {
    GameOptions options;
    options.date = 1798761480;  // 2026-12-31 23:58 UTC.
    TestGame game(options);
    auto* button = &ShopButton(game);
    // Using up the allowed number of videos is what starts the cool-down.
    for (int i = 0; i < button->watchTimes; ++i) {
        button->OnRewardAdCompleted();
        game.Run(0.6s);
    }
    ASSERT_TRUE(button->wait);
    game.Restart();
    // The day of the year drops from 365 to 1 here, so a cool-down measured by day number and time
    // of day would go wrong.
    game->GetClock().SetDate(1798761780);  // 2027-01-01 00:03: five minutes later.
    button = &ShopButton(game);
    EXPECT_TRUE(button->wait);
    EXPECT_TRUE(button->waitAdButton->Object().IsActiveSelf());
    ASSERT_TRUE(button->text);
    // The last reward came two seconds after 23:58, so five minutes and a bit are left.
    EXPECT_EQ(button->text->GetText().substr(0, 3), "05:") << button->text->GetText();
    // The cool-down ends ten minutes after the last reward, at about 00:08:02, and this run goes a
    // few seconds past that.
    game.Run(5min + 5s);
    EXPECT_FALSE(button->wait) << "over when the ten minutes are";
}

TEST(VideoCoolDown, AClockPutBackStartsItAgainRatherThanEndingIt) {
    struct Case {
        int64_t back;
        const char* left;  ///< Minutes left just after: a minute back gives a minute more.
    };
    // Two of the ten minutes have passed when the clock moves. Put back 60 s, nine minutes are
    // left, and a second later the label reads 08:59. Put back an hour, 68 minutes would be left,
    // more than the full wait, so it starts again at ten and reads 09:59. The 200 days go the same
    // way.
    for (Case c : {Case{60, "08:"}, Case{3600, "09:"}, Case{86400 * 200, "09:"}}) {
        int64_t back = c.back;
        SCOPED_TRACE("put back " + std::to_string(back) + " s");
        TestGame game;
        auto* button = &ShopButton(game);
        for (int i = 0; i < button->watchTimes; ++i) {
            button->OnRewardAdCompleted();
            game.Run(0.6s);
        }
        ASSERT_TRUE(button->wait);
        game.Run(2min);
        game->GetClock().SetDate(game->GetClock().NowUnix() - back);
        game.Run(1s);
        EXPECT_TRUE(button->wait) << "still cooling down";
        EXPECT_EQ(button->text->GetText().substr(0, 3), c.left) << button->text->GetText();
        // No case may wait longer than ten minutes from the change, so this run outlasts all
        // three.
        game.Run(10min + 2s);
        EXPECT_FALSE(button->wait) << "over after its wait time, not when the old date comes round";
    }
}

TEST(VideoCoolDown, AnUnreadableEndMeansNoCoolDown) {
    TestGame game;
    // Both values are stored before the shop loads, so the button meets an end time that cannot be
    // read as a date.
    game->Settings().SetInt("ShopCanWatch", 0);
    game->Settings().SetString("ShopLastReTime", "soon");
    auto& button = ShopButton(game);
    EXPECT_FALSE(button.wait);
    EXPECT_FALSE(button.waitAdButton->Object().IsActiveSelf());
    // The stored flag is set back to 1 as well, so the bad value does not merely go unshown.
    EXPECT_EQ(game->Settings().GetInt("ShopCanWatch", 0), 1);
}

// ---- Stored indices that the game data does not have ----

TEST(StoredIndices, ThatDoNotExistLeaveEveryMenuAndTheLevelWorking) {
    // Each save names things the game data does not have: too high, below zero, or empty.
    const std::vector<std::function<void(engine::SettingsStore&)>> saves = {
        [](engine::SettingsStore& store) {
            store.SetString("UserData_nowcar", "car99");
            store.SetInt("UserData_nowlevel", 999);
            store.SetString("UserData_nowScene", "scene17");
            store.SetString("car1_nowpaint", "car1_Paint42");
            store.SetString("car1_nowwheel", "nothing");
            store.SetInt("DailyBouns", 12);
            store.SetInt("NowDay", 59);
            store.SetInt("CtrlType", 7);
        },
        [](engine::SettingsStore& store) {
            store.SetString("UserData_nowcar", "");
            store.SetInt("UserData_nowlevel", -3);
            store.SetString("UserData_nowScene", "");
            store.SetString("car1_nowpaint", "");
            // This wheel is named after another vehicle, unlike the plainly unknown names in the
            // first save.
            store.SetString("car1_nowwheel", "car2_Wheel1");
            store.SetInt("car1_nowLevel", -2);
            store.SetInt("DailyBouns", -5);
            store.SetInt("CtrlType", -1);
        },
    };
    for (size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE("save " + std::to_string(i));
        TestGame game;
        // The save is applied before a scene is loaded, so each scene starts from the odd values.
        saves[i](game->Settings());
        for (const char* scene : {"Cover", "Garage", "LevelSelect", "ingame", "Shop"}) {
            game->Scenes().LoadNow(scene);
            game.Run(3s);
            EXPECT_EQ(game->Scenes().ActiveName(), scene);
            // Faults are checked after each scene, so a failure names the scene that caused it.
            EXPECT_EQ(game->Faults(), 0) << scene;
        }
        // The loop ended in the shop, so the level is loaded again to look at its vehicle.
        game->Scenes().LoadNow("ingame");
        game.Run(1s);
        auto* rules = game->FindObjectOfType<CarParkGameRule>();
        ASSERT_TRUE(rules && rules->userCar) << "a level is played, in a vehicle";
        game->Scenes().LoadNow("Garage");
        game.Run(0.5s);
        auto* garage = game->FindObjectOfType<Garage>();
        ASSERT_NE(garage, nullptr);
        EXPECT_EQ(garage->nowCar, 0) << "an unknown vehicle shows the first";
        EXPECT_EQ(game->Faults(), 0);
    }
}

}  // namespace

namespace {

TEST(LockedVehicle, StaysInTheGarage) {
    TestGame game;
    // A new game does not own car3, so the stored choice names a vehicle that exists but is
    // locked. The level has to fall back to car1.
    game->Settings().SetString("UserData_nowcar", "car3");
    game->Scenes().LoadNow("ingame");
    game.Run(1s);
    auto* rules = game->FindObjectOfType<CarParkGameRule>();
    ASSERT_TRUE(rules && rules->userCar);
    EXPECT_EQ(rules->userCar->Object().Name(), "car1") << "the level is driven in an owned vehicle";
}

}  // namespace

// ---- Coins that would not fit, and stored values out of range ----

namespace {

struct OddSave {
    const char* name;
    // Applied to the settings before the level is loaded.
    std::function<void(engine::SettingsStore&)> save;
    long long paidAtMost;  ///< Coins the win may pay (level 5: 75 a star, 2 a second, 99 s).
};

void PrintTo(const OddSave& c, std::ostream* os) { *os << c.name; }

class WinPays : public ::testing::TestWithParam<OddSave> {};

}  // namespace

TEST_P(WinPays, WhatTheLevelPaysAndTheBalanceNeverWraps) {
    TestGame game;
    GetParam().save(game->Settings());
    // Held as long long so that the difference taken below cannot itself overflow.
    long long before = Money();
    Main::Sington().GetUserData()->set_nowlevel(5);
    game->Scenes().LoadNow("ingame");
    game.Frames(2);
    auto* rule = CarParkGameRule::single->Get();
    ASSERT_NE(rule, nullptr);
    services::Notification win{};
    rule->MissionComplete(win);
    game.Run(6s);  // Past the win panel and its figures.
    long long after = Money();
    // A sum that wrapped past INT32_MAX would turn up here as a negative balance.
    EXPECT_GE(after, 0) << "never negative";
    EXPECT_GE(after, std::min<long long>(before, INT32_MAX)) << "a win never takes coins";
    // An ordinary win on level 5 pays at most 3 * 75 + 2 * 99 = 423 coins, which fits under the
    // 500 of two cases. A limit of a billion seconds at 2 coins each would come to two billion
    // without a cap, far over the 10000 allowed.
    EXPECT_LE(after - before, GetParam().paidAtMost);
    auto level = Main::Sington().GetNowLevelData(5);
    // The stars must end up between 0 and 3 even when the save held -1000.
    EXPECT_GE(level->nowStars(), 0);
    EXPECT_LE(level->nowStars(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, WinPays,
    ::testing::Values(
        OddSave{"a_full_balance", [](engine::SettingsStore& s) { s.SetInt("UserData_money", INT32_MAX); }, 0},
        OddSave{"stars_below_zero", [](engine::SettingsStore& s) { s.SetInt("level5_nowStars", -1000); }, 500},
        OddSave{"a_time_limit_of_a_billion", [](engine::SettingsStore& s) { s.SetFloat("level5_Time", 1e9); }, 10000},
        OddSave{"coins_per_second_below_zero", [](engine::SettingsStore& s) { s.SetInt("level5_exmoney", -1000); },
                500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Coins, AFullBalanceStaysFullWhateverIsAdded) {
    TestGame game;
    game->Settings().SetInt("UserData_money", INT32_MAX - 5);
    // Only 5 coins fit below the maximum, so the other 995 are dropped instead of wrapping the
    // balance to a negative number.
    Main::AddMoney(1000);
    EXPECT_EQ(Money(), INT32_MAX);
    // The cast comes before the multiplication, which would overflow in int. The amount is far
    // beyond the int range, and the balance must stop at 0.
    Main::AddMoney(-static_cast<long long>(INT32_MAX) * 4);
    EXPECT_EQ(Money(), 0);
    game->Settings().SetInt("Pause_interstitial popup times {0}", INT32_MAX);
    // The event counter follows the same rule: one more than INT32_MAX stays at INT32_MAX.
    EXPECT_EQ(AnalyticsEvent::AddAndGetCountValue("Pause_interstitial popup times {0}"), INT32_MAX);
}

TEST(Coins, APriceStoredBelowZeroIsReadAsFree) {
    TestGame game;
    game->Settings().SetInt("car2_money", -1000);
    game->Settings().SetInt("car2_upDateMoney", -50);
    auto car = GDEDataExtensions::TryGetCustom<GameDataEditor::GDECarData>("car2");
    ASSERT_NE(car, nullptr);
    // Subtracting a price of -1000 would add 1000 coins, so the getter has to return 0 for it.
    EXPECT_EQ(car->money(), 0) << "buying it adds no coins";
    EXPECT_EQ(car->upDateMoney(), 0);
}

// ---- A win is paid when it is decided ----

TEST(WinPaid, QuittingBeforeItsPanelKeepsTheWinItsStarsAndTheNextLevel) {
    TestGame game;
    Main::Sington().GetUserData()->set_nowlevel(5);
    int before = Money();
    game->Scenes().LoadNow("ingame");
    game.Frames(2);
    auto* rule = CarParkGameRule::single->Get();
    ASSERT_NE(rule, nullptr);
    rule->MissionComplete(services::Notification{});
    // One frame is all the win gets before the file is read, well ahead of the panel.
    game.Frames(1);
    // Killed here: the file holds what the next start finds.
    auto saved = engine::SettingsStore::Open(game->Settings().File());
    EXPECT_GT(saved->GetInt("UserData_money"), before) << "the win's coins";
    EXPECT_GT(saved->GetInt("level5_nowStars"), 0) << "its stars";
    EXPECT_EQ(saved->GetInt("level6_isunlcok"), 1) << "the next level";
    game.Run(6s);
    // After the panel has run its course the live balance still equals the saved one, so the panel
    // only shows the win.
    EXPECT_EQ(Money(), saved->GetInt("UserData_money")) << "the panel pays nothing more";
}

// ---- The daily bonus counts whole dates ----

namespace {

struct BonusDate {
    const char* name;
    int64_t lastCollected;  ///< Unix seconds (UTC, as the tests read dates).
    // The cell collected on the first date. The test stores one less, so that the first visit pays
    // this one.
    int lastCell;
    int64_t today;
    int paidCell;  ///< -1: nothing paid.
};

void PrintTo(const BonusDate& d, std::ostream* os) { *os << d.name; }

class DailyBonusDates : public ::testing::TestWithParam<BonusDate> {};

constexpr int64_t kDec31_2026 = 1798718400;  // 12:00 UTC.
constexpr int64_t kOneDay = 86400;

}  // namespace

TEST_P(DailyBonusDates, PaysTheCellOfTheWholeDate) {
    const BonusDate& d = GetParam();
    GameOptions options;
    options.date = d.lastCollected;
    TestGame game(options);
    // For lastCell 2 this stores cell 1 and yesterday's day number, so the first garage visit
    // continues the streak and pays cell 2. The date key is removed so that no stored date has a
    // say in it.
    game->Settings().SetInt(DailyBonusCtrl::kCellKey, d.lastCell - 1);
    game->Settings().SetInt(DailyBonusCtrl::kDayKey, DailyBonusCtrl::Today() - 1);
    game->Settings().DeleteKey(DailyBonusCtrl::kDateKey);
    // Collect on the first date, as the garage does.
    game->Scenes().LoadNow("Garage");
    game.Run(2.5s);
    // Confirms the starting point; without it a wrong first payment would look like a fault of the
    // second date.
    ASSERT_EQ(game->Settings().GetInt(DailyBonusCtrl::kCellKey, -1), d.lastCell);
    game.Restart();
    // The date is changed after the restart and before the garage loads, since the garage decides
    // at that point whether to open the window.
    game->GetClock().SetDate(d.today);
    int before = Money();
    game->Scenes().LoadNow("Garage");
    game.Frames(1);
    auto* window = game->FindObjectOfType<DailyBonusCtrl>();
    game.Run(2.5s);
    if (d.paidCell < 0) {
        EXPECT_EQ(window, nullptr) << "the garage does not open the window";
        EXPECT_EQ(Money(), before) << "nothing new is paid";
        return;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(game->Settings().GetInt(DailyBonusCtrl::kCellKey, -1), d.paidCell);
    EXPECT_GT(Money(), before);
}

// From December 31 to January 1 the day of the year falls from 365 to 1, yet the streak goes on
// from cell 2 to 3. In the last case 365 days lead from June 14 to June 14, the same day number,
// so a check by day number alone would take it for already collected; it pays cell 0, as the
// streak is long broken.
INSTANTIATE_TEST_SUITE_P(
    Dates, DailyBonusDates,
    ::testing::Values(BonusDate{"new_year_goes_on_with_the_streak", kDec31_2026, 2, kDec31_2026 + kOneDay, 3},
                      BonusDate{"the_clock_put_back_a_day_pays_nothing", kDec31_2026, 2, kDec31_2026 - kOneDay, -1},
                      BonusDate{"the_same_date_a_year_later_pays", kDec31_2026 - 200 * kOneDay, 2,
                                kDec31_2026 - 200 * kOneDay + 365 * kOneDay, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored collection date from a damaged or edited save, however far off, starts the streak
// afresh rather than counting days across it.
TEST(DailyBonusDamagedDate, AFarOffStoredDateStartsTheStreakAgain) {
    GameOptions options;
    options.date = kDec31_2026;
    TestGame game(options);
    game->Settings().SetInt(DailyBonusCtrl::kCellKey, 2);
    // The smallest long long is the harshest value: subtracting it from today's date would
    // overflow.
    game->Settings().SetInt(DailyBonusCtrl::kDateKey, std::numeric_limits<long long>::min());
    int before = Money();
    game->Scenes().LoadNow("Garage");
    game.Run(2.5s);
    ASSERT_NE(game->FindObjectOfType<DailyBonusCtrl>(), nullptr);
    // A streak that had carried on from the stored cell 2 would give 3 here.
    EXPECT_EQ(game->Settings().GetInt(DailyBonusCtrl::kCellKey, -1), 0);
    EXPECT_GT(Money(), before);
}
