/*
 * Checks how locks held by scene objects and a remembered scale together set the clock's time
 * scale. While a holder remains the scale is zero, and after the last one goes the remembered
 * scale returns in a later frame. The other tests cover a manager that is absent, one that is
 * doubled, and the component that unlocks for its object. The fixture gives each test a game of
 * its own.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    TestGame game;
    float EngineScale() { return game->GetClock().timeScale; }
};

TEST_F(TimeManagerTest, ALockHoldsTheScaleAtZeroUntilItsLastHolderLetsGo) {
    auto& a = game->CreateObject("Pause");
    auto& b = game->CreateObject("Popup");
    TimeManager::FreezeTime(a);
    // Freezing twice with the same holder counts once, so these three calls make two holders and a
    // single unfreeze releases the first.
    TimeManager::FreezeTime(a);
    TimeManager::FreezeTime(b);
    EXPECT_EQ(TimeManager::Instance().lockTimeFreezeItemsCount(), 2);
    // A scale set during a lock is only remembered. It reads as 0 until the lock ends, then 0.5
    // takes effect.
    TimeManager::set_scale(0.5f);
    game.Frames(1);
    EXPECT_EQ(EngineScale(), 0);
    EXPECT_EQ(TimeManager::scale(), 0);
    TimeManager::UnFreezeTime(a);
    game.Frames(1);
    EXPECT_EQ(EngineScale(), 0) << "another screen still holds time";
    engine::LogCapture log;
    TimeManager::UnFreezeTime(b);
    EXPECT_EQ(EngineScale(), 0) << "time resumes in the next frame, not inside the call";
    game.Frames(1);
    EXPECT_FLOAT_EQ(EngineScale(), 0.5f);
    EXPECT_TRUE(log.Contains("Fix TimeSale :0.5"));
}

TEST_F(TimeManagerTest, ADestroyedHolderIsSweptAndTheRememberedScaleReturns) {
    auto& holder = game->CreateObject("Holder");
    TimeManager::FreezeTime(holder);
    game->Destroy(holder);
    game.Frames(1);
    EXPECT_EQ(EngineScale(), 0);
    EXPECT_EQ(TimeManager::scale(), 0) << "it counts until the sweep";
    // The first frame still counts the destroyed holder, the second empties the list, and the
    // third brings the scale back to 1.
    game.Frames(1);
    EXPECT_EQ(TimeManager::Instance().lockTimeFreezeItemsCount(), 0);
    game.Frames(1);
    EXPECT_EQ(EngineScale(), 1);
}

TEST_F(TimeManagerTest, UnlockingBeforeAnyManagerCreatesNone) {
    auto& o = game->CreateObject("Early");
    TimeManager::UnFreezeTime(o);
    EXPECT_EQ(TimeManager::UnSafeInstance(), nullptr);
    EXPECT_TRUE(TimeManager::IsTimeFreeze() == false);
    // A scale of 0.001 still counts as frozen, while 0.0011 does not.
    TimeManager::set_scale(0.001f);
    EXPECT_TRUE(TimeManager::IsTimeFreeze());
    TimeManager::set_scale(0.0011f);
    EXPECT_FALSE(TimeManager::IsTimeFreeze());
}

TEST_F(TimeManagerTest, ASecondManagerDestroysItselfAndTheFirstStays) {
    TimeManager& first = TimeManager::Instance();
    auto& o = game->CreateObject("Later");
    auto& second = o.AddComponent<TimeManager>();
    // The extra manager is marked as soon as it is added, but its object goes only with the next
    // frame.
    EXPECT_TRUE(second.willDestroy);
    game.Frames(1);
    EXPECT_EQ(TimeManager::UnSafeInstance(), &first);
    EXPECT_EQ(game->Find("Later"), nullptr);
}

TEST_F(TimeManagerTest, AFreezerWithoutKeywordsOnlyUnlocks) {
    auto& o = game->CreateObject("Viewer");
    auto& freezer = o.AddComponent<TimeFreezer>();
    freezer.alwaysUnFreeze = true;
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(TimeManager::UnSafeInstance(), nullptr) << "it never locked";
    // The lock is taken by hand for the same object, so that switching it off has something to
    // release.
    TimeManager::FreezeTime(o);
    o.SetActive(false);
    EXPECT_EQ(TimeManager::Instance().lockTimeFreezeItemsCount(), 0);
}

}  // namespace
