/*
 * Plays levels from load to win or loss and checks what the rules, the HUD and the saved settings
 * show for it. Levels are chosen through the saved level number or LoadLevel, then outcomes are
 * forced by posting a message, moving an object or changing the remaining time. The game runs for
 * some seconds afterwards, because panels and payments come later than the event that causes them.
 * Tests that need several levels, screens or vehicles build a new TestGame for each case, so no
 * saved value leaks into the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_system.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/data/main.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/level_triggers.h"
#include "gameplay/vehicle/cockpit.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/sound_setting.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

// For tests that need one game. A failed ASSERT in StartLevel leaves only that helper, so the test
// itself goes on.
class LevelRulesTest : public ::testing::Test {
protected:
    void StartLevel(int level) {
        testing_support::LoadLevel(game, level);
        rules = game->FindObjectOfType<CarParkGameRule>();
        ASSERT_NE(rules, nullptr);
    }
    TestGame game;
    CarParkGameRule* rules = nullptr;
};

TEST(LevelClock, FormatsTimeAsMinutesAndSeconds) {
    // The two formats differ from an hour on: the clock wraps its minutes, so 3600 s reads 00:00,
    // while the best time reads 60:00. Fractions are cut, not rounded (75.9 gives 01:15), and a
    // time just below zero reads as zero.
    struct Case {
        float seconds;
        const char* clock;
        const char* best;
    } cases[] = {{125, "02:05", "02:05"},
                 {3599.4f, "59:59", "59:59"},
                 {3600, "00:00", "60:00"},
                 {75.9f, "01:15", "01:15"},
                 {-0.02f, "00:00", "00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CarParkUICtrl::ClockString(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(CarParkUICtrl::GetTimeString(c.seconds), c.best) << c.seconds;
    }
}

TEST_F(LevelRulesTest, AWinPaysStarsAndTimeOnceAndUnlocksTheNextLevel) {
    StartLevel(1);
    // The success step's message, one frame into the 70 s: 69 whole seconds are left.
    const int paidForTime = static_cast<int>(rules->time) * 2;
    // Posting the message stands in for finishing the missions, so the time left is known exactly.
    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "MissionComplete");
    game.Run(5s);
    EXPECT_TRUE(rules->isGameOver);
    EXPECT_FALSE(rules->isFail);
    // 70 s beats 7, 21 and 35: three stars at 55, and the time left at 2 a second.
    EXPECT_EQ(game->Settings().GetInt("level1_nowStars"), 3);
    // 500 to begin with, 3 x 55 = 165 for the stars and 69 x 2 = 138 for the time: 803 in all.
    EXPECT_EQ(game->Settings().GetInt("UserData_money"), 500 + 165 + paidForTime);
    EXPECT_EQ(paidForTime, 138);
    EXPECT_EQ(rules->uiCtrl->timeInfo->GetText(), "x69    x2");
    EXPECT_EQ(game->Settings().GetInt("level2_isunlcok"), 1);
    // A second win message changes nothing, and a failure after the win is ignored.
    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "MissionComplete");
    // Sent after the win has been paid, so the same total below shows that nothing was paid twice
    // and no fail panel came up.
    rules->CarDead();
    game.Run(4s);
    EXPECT_EQ(game->Settings().GetInt("UserData_money"), 500 + 165 + paidForTime);
    EXPECT_FALSE(rules->uiCtrl->isShowFail);
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(LevelRulesTest, TheStartHandsTheTruckToThePlayerWithTheBigVehicleViews) {
    StartLevel(1);
    ASSERT_TRUE(rules->userCar);
    EXPECT_FALSE(rules->SmallCarChangeCameraFlag) << "car1 is no small car";
    // Both references lead to the same vehicle component.
    EXPECT_EQ(rules->userCar.Get(), rules->userTruck.Get());
}

TEST_F(LevelRulesTest, TheMusicButtonStopsAndRestartsTheCabRadio) {
    StartLevel(3);  // No tip holds the time.
    auto* cab = rules->userTruck->Object().GetComponent<CarMachineCtrl>();
    ASSERT_TRUE(cab && cab->radioui);
    // The radio has no flag to read here, so its moving bars are measured: a tallest bar of 0
    // means that it stands still.
    auto tallest = [&] {
        float h = 0;
        for (auto& bar : cab->radioui->bars) h = std::max(h, bar->SizeDelta().y);
        return h;
    };
    game.Run(1s);
    EXPECT_GT(tallest(), 0) << "the radio plays from the start";
    // Ten tracks, then the eleventh press stops the music and the radio with it.
    for (int press = 0; press < 11; ++press) rules->ChangeMusic();
    game.Run(1s);
    EXPECT_EQ(tallest(), 0);
    // The twelfth press starts the music again, and the bars must rise with it.
    rules->ChangeMusic();
    game.Run(1s);
    EXPECT_GT(tallest(), 0);
}

TEST_F(LevelRulesTest, ALevelsCameraDataGivesTheViewsTheCameraButtonCycles) {
    StartLevel(3);
    auto& o = game->CreateObject("Views");
    // Kept inactive while the list is filled, so the component becomes active with its views in
    // place and can hand them to the rules.
    o.SetActive(false);
    o.AddComponent<CameraSpcData>().list = {"Camera1", "Camera3"};
    o.SetActive(true);
    EXPECT_EQ(rules->cameraList, (std::vector<std::string>{"Camera1", "Camera3"}));
}

TEST(LevelHud, TheGoodsCounterShowsOnlyInLevelsWithGoodsAndCountsThoseAboard) {
    struct Case {
        int level;
        const char* shown;  ///< Empty: no counter.
    };
    for (Case c : {Case{16, "6/6"}, Case{1, ""}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TestGame game;
        // The scene reads the level number as it loads, so it has to be stored first.
        game->Settings().SetInt("UserData_nowlevel", c.level);
        game->Scenes().LoadNow("ingame");
        game.Run(1s);
        auto* ui = game->FindObjectOfType<CarParkUICtrl>();
        ASSERT_TRUE(ui && ui->goodText);
        auto& widgets = game->Get<engine::WidgetSystem>();
        bool visible = widgets.IsVisible(ui->goodText->Object());
        EXPECT_EQ(visible, *c.shown != 0);
        if (visible) {
            EXPECT_EQ(ui->goodText->GetText(), c.shown);
            // Checked on its own, since a correct text says nothing about the picture beside it.
            auto* crate = game->Find("HUD/Goods/Crate");
            ASSERT_NE(crate, nullptr) << "the count comes with its crate";
            EXPECT_TRUE(widgets.IsVisible(*crate));
        }
    }
}

TEST(LevelHud, NoTwoControlsOverlapFromFourByThreeToTwentyOneByNine) {
    // The widths over heights are about 1.33, 1.78 and 2.37.
    for (auto [width, height] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TestGame game;
        // Set before the scene loads, so the HUD is laid out for this screen from the start.
        game->Get<engine::Input>().SetScreenSize(width, height);
        // Level 16 carries goods, so the counter is there to be checked with the buttons.
        game->Settings().SetInt("UserData_nowlevel", 16);
        game->Scenes().LoadNow("ingame");
        game.Run(1s);
        auto& widgets = game->Get<engine::WidgetSystem>();
        struct Box {
            engine::SceneObject* object;
            engine::Vec2 lo, hi;
        };
        std::vector<Box> boxes;
        for (auto* control : game->FindObjectsOfType<engine::Selectable>()) {
            // Null for a control whose transform is not a RectTransform; such a control has no
            // screen box and is skipped.
            auto* rect = dynamic_cast<engine::RectTransform*>(&control->GetTransform());
            if (!rect || !widgets.IsVisible(control->Object())) continue;
            auto c = widgets.ScreenCorners(*rect);
            // Corners 0 and 2 lie opposite each other. Taking the minimum and maximum gives a
            // proper box whichever of them is the lower one.
            boxes.push_back({&control->Object(), glm::min(c[0], c[2]), glm::max(c[0], c[2])});
        }
        // The goods counter is no button, but it must not sit under one either.
        auto* goods = game->Find("HUD/Goods");
        ASSERT_TRUE(goods && widgets.IsVisible(*goods));
        auto gc = widgets.ScreenCorners(dynamic_cast<engine::RectTransform&>(goods->GetTransform()));
        boxes.push_back({goods, glm::min(gc[0], gc[2]), glm::max(gc[0], gc[2])});
        // With few boxes the loops below would pass without comparing much, so a HUD that failed
        // to come up is caught here.
        ASSERT_GT(boxes.size(), 10u);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            // One pixel of slack on each side allows for rounding in the layout.
            EXPECT_TRUE(a.lo.x >= -1 && a.lo.y >= -1 && a.hi.x <= width + 1 && a.hi.y <= height + 1)
                << a.object->Path() << " leaves the screen";
            // Starting after i compares a pair once and never a box with itself.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                // A control nested in another is meant to lie on top of it, so such pairs are left
                // out.
                if (a.object->GetTransform().IsChildOf(b.object->GetTransform()) ||
                    b.object->GetTransform().IsChildOf(a.object->GetTransform()))
                    continue;
                // Two boxes are apart when they are separated along at least one axis. An overlap
                // of up to a pixel is let through: a right edge at 100.5 against a left edge at
                // 100 passes, since 100.5 <= 101.
                bool apart =
                    a.hi.x <= b.lo.x + 1 || b.hi.x <= a.lo.x + 1 || a.hi.y <= b.lo.y + 1 || b.hi.y <= a.lo.y + 1;
                EXPECT_TRUE(apart) << a.object->Path() << " overlaps " << b.object->Path();
            }
        }
    }
}

TEST_F(LevelRulesTest, ALostLevelCannotBeWonAndTheFailPanelOpensOnce) {
    StartLevel(1);
    // Five seconds of plain play first, so the loss comes from CarDead and not from the start of
    // the level.
    game.Run(5s);
    ASSERT_FALSE(rules->isGameOver) << "the level is still being played";
    rules->CarDead();
    // Read without running a frame: the loss counts at once, although the panel comes later.
    EXPECT_TRUE(rules->isFail);
    // A second cause of failure and then a win message arrive while the loss is being handled;
    // neither may change the outcome.
    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "OutSide");
    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "MissionComplete");
    game.Run(6s);
    EXPECT_FALSE(rules->isGameOver);
    EXPECT_TRUE(rules->uiCtrl->isShowFail);
    EXPECT_TRUE(rules->uiCtrl->fail->IsActive());
}

TEST(LevelFailPanel, EveryWayToLoseSaysItsReasonOnThePanel) {
    // One way to lose: way labels the failure output, lose brings it about in a running level, and
    // reason is the exact text expected on the panel.
    struct Case {
        const char* way;
        int level;
        std::function<void(engine::Engine&, CarParkGameRule&)> lose;
        const char* reason;
    };
    // Puts the vehicle right on the zone's position, so the zone itself has to notice it and
    // report the loss. A failed ASSERT leaves only this lambda; the check for the fail panel
    // further down then stops the test.
    auto driveInto = [](engine::Engine& game, CarParkGameRule& rules, engine::Component* zone) {
        ASSERT_NE(zone, nullptr);
        rules.userCar->GetTransform().SetPosition(zone->GetTransform().Position());
        (void)game;
    };
    // The lambdas capture driveInto by reference, so it has to outlive this table.
    const Case cases[] = {
        {"time out", 3, [](engine::Engine&, CarParkGameRule& rules) { rules.time = 0.3f; },
         CarParkGameRule::kTimeOutReason},
        {"off the yard", 3,
         [&](engine::Engine& game, CarParkGameRule& rules) {
             driveInto(game, rules, game.FindObjectOfType<OutSideTriger>());
         },
         CarParkGameRule::kCrashReason},
        {"wet concrete", 3,
         [&](engine::Engine& game, CarParkGameRule& rules) {
             driveInto(game, rules, game.FindObjectOfType<DeadZone>());
         },
         "You drove onto wet concrete."},
        {"goods lost", 16,
         [](engine::Engine& game, CarParkGameRule&) {
             auto* cargo = game.FindObjectOfType<GoodTriger>();
             ASSERT_NE(cargo, nullptr);
             // Moves the boxes 60 m along z, well away from the vehicle that carried them.
             for (auto& box : cargo->goods) box->SetPosition(box->Position() + engine::Vec3(0, 0, 60));
         },
         CarParkGameRule::kGoodsReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        TestGame game;
        game->Settings().SetInt("UserData_nowlevel", c.level);
        game->Scenes().LoadNow("ingame");
        game.Run(1s);
        auto* rules = game->FindObjectOfType<CarParkGameRule>();
        ASSERT_TRUE(rules && rules->userCar && rules->uiCtrl && rules->uiCtrl->failReason);
        c.lose(game.Engine(), *rules);
        // Long enough for the 0.3 s left in the time-out case to run down and for the panel to
        // open after it.
        game.Run(6s);
        ASSERT_TRUE(rules->uiCtrl->isShowFail);
        auto& reason = *rules->uiCtrl->failReason;
        EXPECT_EQ(reason.GetText(), c.reason);
        // The text could be right on a hidden label, so visibility is checked as well.
        EXPECT_TRUE(game->Get<engine::WidgetSystem>().IsVisible(reason.Object()));
    }
}

TEST(LevelTips, ATipIsWordedForTheVehicleAndIsNotShownAgainOnARetry) {
    struct Case {
        const char* car;
        const char* words;
    };
    for (Case c : {Case{"car2", "over your bus points"}, Case{"car1", "over your truck points"}}) {
        SCOPED_TRACE(c.car);
        TestGame game;
        game->Settings().SetInt("UserData_nowlevel", 1);
        game->Settings().SetString("UserData_nowcar", c.car);
        // Stored under the vehicle's own key, for example car2_isunlcok, beside the choice of that
        // vehicle.
        game->Settings().SetInt(std::string(c.car) + "_isunlcok", 1);
        // Searches anew on each call, so the lambda still works after the level is loaded again,
        // when the earlier nodes are gone. Null when no node has the name, which shown() turns
        // into false.
        auto tip = [&](const char* name) -> TipNode* {
            for (auto* node : game->FindObjectsOfType<TipNode>(true))
                if (node->nodeName == name) return node;
            return nullptr;
        };
        auto shown = [&](const char* name) {
            auto* node = tip(name);
            return node && node->tip && node->tip->IsActive();
        };
        auto tapAway = [&] {
            // This wait passes while the tip holds the time scale at 0, so the tip's first second
            // cannot be counted in scaled time.
            game.Run(1.2s);  // A tip takes no tap in its first second.
            engine::Input::Get().QueuePointer(0, engine::Vec2(400, 300), true);
            // The press and the release get a frame each, so the tap is seen as two events.
            game.Frames(1);
            engine::Input::Get().QueuePointer(0, engine::Vec2(400, 300), false);
            game.Frames(1);
        };

        game->Scenes().LoadNow("ingame");
        game.Run(1.5s);
        ASSERT_TRUE(shown("(Level1Tip1)")) << "the first tip comes while the vehicle stands at the start";
        EXPECT_EQ(TimeManager::scale(), 0);
        tapAway();

        // Through the first guide ring at speed: the next tip waits until the vehicle stands.
        auto* rules = game->FindObjectOfType<CarParkGameRule>();
        ASSERT_TRUE(rules && rules->userCar && rules->userCar->Body());
        auto* body = rules->userCar->Body();
        GuidePointNode* ring = nullptr;
        // Picks the guide point that is active now, which is the one the mission is waiting for.
        for (auto* node : game->FindObjectsOfType<GuidePointNode>())
            if (node->isActive) ring = node;
        ASSERT_NE(ring, nullptr);
        // Starts 2 m short of the ring and half a metre up, so that moving along z carries the
        // vehicle through it.
        rules->userCar->GetTransform().SetPosition(ring->GetTransform().Position() + engine::Vec3(0, 0.5f, -2));
        for (int i = 0; i < 150; ++i) {  // 2.5 s at 8 m/s
            // Set again each frame, so that drag or brakes cannot bring the vehicle to a stop
            // early. At 8 m/s for 2.5 s it covers about 20 m and ends well past the ring.
            body->SetVelocity(engine::Vec3(0, 0, 8));
            game.Frames(1);
            ASSERT_FALSE(shown("(Level1Tip2)")) << "no tip while the vehicle rolls";
        }
        // Standing still is the only thing that changes here, so it must be what lets the tip
        // appear.
        body->SetVelocity(engine::Vec3(0));
        game.Run(0.5s);
        ASSERT_TRUE(shown("(Level1Tip2)")) << "the tip comes once the vehicle stands";
        auto* words = tip("(Level1Tip2)")->tip->FindChild("Card/Body");
        ASSERT_TRUE(words && words->GetComponent<engine::Text>());
        // Looks for a phrase inside the text, so the rest of the wording can change without
        // breaking the test.
        EXPECT_NE(words->GetComponent<engine::Text>()->text.find(c.words), std::string::npos)
            << words->GetComponent<engine::Text>()->text;
        tapAway();
        EXPECT_EQ(TimeManager::scale(), 1);

        // Retry: the tips read are not shown again, and the game runs on.
        game->Scenes().LoadNow("ingame");
        game.Run(3s);
        EXPECT_FALSE(shown("(Level1Tip1)"));
        EXPECT_FALSE(shown("(Level1Tip2)"));
        // A tip that is skipped must not leave the clock stopped.
        EXPECT_EQ(TimeManager::scale(), 1);
    }
}

TEST_F(LevelRulesTest, AStoredLayoutOutsideTheThreeLeavesTheControlsAlone) {
    game->Settings().SetInt("CtrlType", 7);
    // The stored 7 is read back as it is and rejected by IsLayout, so a caller has to ask IsLayout
    // before acting on the value.
    EXPECT_FALSE(CtrlChoose::IsLayout(CtrlChoose::TypeId_PrefsValue()));
    game->Settings().SetInt("CtrlType", 2);
    EXPECT_TRUE(CtrlChoose::IsLayout(CtrlChoose::TypeId_PrefsValue()));
}

TEST_F(LevelRulesTest, SoundSwitchesAreOnUntilFirstChangedAndThenSaved) {
    StartLevel(1);
    // Nothing has been saved yet, so both switches must start out as not muted.
    EXPECT_FALSE(SoundSetting::MixerMuted());
    EXPECT_FALSE(SoundSetting::MusicMuted());
    SoundSetting::SetMixerMuted(true);
    EXPECT_TRUE(SoundSetting::MixerMuted());
    // The fallback passed here is 1, so a result of 0 proves that muting wrote a volume to the
    // store.
    EXPECT_FLOAT_EQ(game->Settings().GetFloat("MA_sfxVolume", 1), 0);
}

}  // namespace
