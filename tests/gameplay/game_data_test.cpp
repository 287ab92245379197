/*
 * Checks the keyed game records together with the settings store that holds their saved values. A
 * record is looked up by item key, reads a saved value in preference to the data file, and its
 * setters write changes straight to the store under the item key, an underscore and the field
 * name. Main holds on to one player record, while TryGetCustom builds a new one per call. The last
 * test restarts the game to separate what is saved from what lives for one run.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/system/settings_store.h"
#include "gameplay/data/gde_item_keys.h"
#include "gameplay/data/main.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace GameDataEditor;
using testing_support::TestGame;

namespace {

// The first test counts on finding no saved values, so a game and its store must not be shared
// between tests.
class GameDataTest : public ::testing::Test {
protected:
    TestGame game;
    engine::SettingsStore& Store() { return game->Settings(); }
};

TEST_F(GameDataTest, AFreshInstallReadsTheDataFileAndSettersWriteThrough) {
    auto user = Main::Sington().GetUserData();
    EXPECT_EQ(user->money(), 500);
    EXPECT_EQ(user->nowcar(), "car1");
    user->set_money(750);
    EXPECT_EQ(Store().GetInt("UserData_money"), 750);
    // Looked up after the setter ran, so 750 can only have come through the store.
    auto fresh = GDEDataExtensions::TryGetCustom<GDEUserDataData>("UserData");
    EXPECT_EQ(fresh->money(), 750) << "a new lookup sees the saved value";
    EXPECT_NE(fresh, user) << "every lookup yields a fresh record";
    EXPECT_EQ(Main::Sington().GetUserData(), user) << "Main keeps the player record";
}

TEST_F(GameDataTest, SettingTheSameValueWritesNothing) {
    auto level = Main::Sington().GetNowLevelData(1);
    // level1 is unlocked in the data file already, so this is no change and no key appears. Two
    // stars below are a change and are written.
    level->set_isunlcok(true);
    EXPECT_FALSE(Store().HasKey("level1_isunlcok"));
    level->set_nowStars(2);
    EXPECT_EQ(Store().GetInt("level1_nowStars"), 2);
}

TEST_F(GameDataTest, AnUnknownLevelIsAnEmptyKeyedRecordThatStillSaves) {
    // The data holds 40 levels, so 41 has no entry; its fields read as false and 0 until something
    // is saved under its key.
    auto level = Main::Sington().GetNowLevelData(41);
    EXPECT_EQ(level->Key, "level41");
    EXPECT_FALSE(level->isunlcok());
    EXPECT_EQ(level->Time(), 0);
    level->set_isunlcok(true);
    EXPECT_EQ(Store().GetInt("level41_isunlcok"), 1);
    EXPECT_TRUE(Main::Sington().GetNowLevelData(41)->isunlcok());
}

TEST_F(GameDataTest, ReferencesSaveTheItemKeyAndResolveToFreshRecords) {
    auto car = GDEDataExtensions::TryGetCustom<GDECarData>("car2");
    EXPECT_EQ(car->nowpaint()->Key, "car2_Paint1");
    EXPECT_EQ(car->unlockType()->Key, "Coin");
    ASSERT_EQ(car->paint_list.size(), 5u);
    // The list counts from 0 and the paint keys from 1, so entry 3 is car2_Paint4. Only that key
    // string is stored, and the next lookup turns it back into a record.
    car->set_nowpaint(car->paint_list[3]);
    EXPECT_EQ(Store().GetString("car2_nowpaint"), "car2_Paint4");
    auto again = GDEDataExtensions::TryGetCustom<GDECarData>("car2");
    EXPECT_EQ(again->nowpaint()->Key, "car2_Paint4");
    EXPECT_FLOAT_EQ(again->nowpaint()->paintcolor().b, car->paint_list[3]->paintcolor().b);
    Store().SetInt("car2_isunlcok", 7);
    EXPECT_FALSE(GDEDataExtensions::TryGetCustom<GDECarData>("car2")->isunlcok()) << "true only when it equals 1";
}

TEST_F(GameDataTest, ListHelpersFindByKeyAndReportHoles) {
    EXPECT_EQ(GDEDataExtensions::SchemaOf("GDECarData"), "Car");
    auto cars = GDEDataExtensions::GetDataList<GDECarData>();
    ASSERT_EQ(cars.size(), 6u);
    EXPECT_EQ(GDEDataExtensions::GetKeysList(cars).front(), "car1");
    engine::LogCapture log;
    EXPECT_EQ(GDEDataExtensions::GetElementIndex(cars, std::string()), -1);
    EXPECT_TRUE(log.Contains("Data Key is null"));
    // A hole is logged and skipped but still takes up its place, so car3 stays at index 2.
    cars[0] = nullptr;
    EXPECT_EQ(GDEDataExtensions::GetElementIndex(cars, std::string("car3")), 2);
    EXPECT_TRUE(log.Contains("Error : list[0] is null!"));
    EXPECT_FALSE(GDEDataExtensions::ExistKey("car9"));
    EXPECT_TRUE(log.Contains("Null Item Of Target Key:car9"));
    EXPECT_EQ(GDEDataExtensions::GetKeysList<GDELevelDataData>().size(), 40u);
    EXPECT_STREQ(GDEItemKeys::Item_car1_Paint1, "car1_Paint1");
    EXPECT_STREQ(GDEItemKeys::UnlockType_Coin, "Coin");
}

TEST_F(GameDataTest, QuittingAndStartingAgainKeepsTheSaveWithEverySingletonNew) {
    Main::Sington().GetUserData()->set_money(42);
    TimeManager::set_scale(0.5f);
    // These references turn false once their object is gone, which plain C++ references could not
    // show after the restart.
    engine::Ref<Main> oldMain(&Main::Sington());
    engine::Ref<TimeManager> oldTime(&TimeManager::Instance());
    game.Frames(1);
    game.Restart();
    EXPECT_FALSE(oldMain);
    EXPECT_FALSE(oldTime);
    // Asked before scale(): a null here shows that no TimeManager has been carried over or made
    // yet.
    EXPECT_EQ(TimeManager::UnSafeInstance(), nullptr) << "run-local state starts afresh";
    EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
    EXPECT_EQ(Main::Sington().GetUserData()->money(), 42);
}

}  // namespace
