/*
 * Adds three camera components to objects in a bare TestGame, steps frames and reads back their
 * public fields. The orbit camera is driven by queued pointer input and the idle clock, and is
 * reset by a posted notification. The orthographic setter and the layer culling component sit
 * beside an engine Camera on the same object and write their results into it. Fields are set
 * before the first frame, since that frame is where the tests expect them to take effect.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "gameplay/camera/showroom_cameras.h"
#include "services/message_bus/notification_center.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::Vec2;
using engine::Vec3;
using testing_support::TestGame;

namespace {

// The start angle is written after AddComponent but before a frame runs. The pitch test relies on
// this: a reset has to come back to that angle.
CameraTouchCtrl& MakeOrbit(TestGame& game, Vec3 start) {
    auto& pivot = game->CreateObject("Pivot");
    auto& orbit = pivot.AddComponent<CameraTouchCtrl>();
    orbit.angle = start;
    return orbit;
}

TEST(CameraTouchCtrlTest, ADragAcrossTheScreenTurnsAlikeOnEveryWidth) {
    struct Case {
        int width;
        float speed;
    };
    // Width times speed is 640 in the three cases (1280 x 0.5, 2560 x 0.25, 640 x 1), so a
    // full-width drag turns by the same angle.
    for (Case c : {Case{1280, 0.5f}, Case{2560, 0.25f}, Case{640, 1.0f}}) {
        TestGame game;
        engine::Input::Get().SetScreenSize(c.width, 720);
        auto& orbit = MakeOrbit(game, {30, 0, 0});
        game.Frames(1);
        EXPECT_FLOAT_EQ(orbit.speed, c.speed) << c.width << " pixels wide";
    }
}

TEST(CameraTouchCtrlTest, IdleItTurnsThreeDegreesASecond) {
    TestGame game;
    auto& orbit = MakeOrbit(game, {30, 0, 0});
    game.Run(30s);
    EXPECT_NEAR(orbit.angle.y, -90, 0.2) << "3 degrees a second";
    EXPECT_NEAR(orbit.nowAngle.y, orbit.angle.y, 1) << "the smoothed view keeps close behind";
    EXPECT_FLOAT_EQ(orbit.angle.x, 30) << "no drag, no pitch change";
}

TEST(CameraTouchCtrlTest, PitchStaysWithinItsBoundsAndResetSnapsBack) {
    TestGame game;
    auto& orbit = MakeOrbit(game, {30, 45, 0});
    game.Frames(1);
    auto& input = engine::Input::Get();
    // Half a degree a pixel at the default speed: 60 frames of 10 pixels pitch 300 degrees.
    auto drag = [&](float fromY, float dy) {
        // The press gets a frame of its own, so the moves that follow count as a drag from fromY.
        input.QueuePointer(0, {640, fromY}, true);
        game.Frames(1);
        for (int i = 1; i <= 60; ++i) {
            input.QueuePointerMove(0, {640, fromY + dy * static_cast<float>(i)});
            game.Frames(1);
        }
    };
    drag(60, 10);  // up the screen: the pitch drops
    // The drag asks for 30 - 300 = -270 degrees and is held at the lower bound of 2.
    EXPECT_FLOAT_EQ(orbit.angle.x, 2);
    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "ResetCamera");
    EXPECT_EQ(orbit.angle, Vec3(30, 45, 0)) << "a jump, mid-drag";
    EXPECT_EQ(orbit.nowAngle, Vec3(30, 45, 0));
    // Released where the first drag ended, so letting go adds no movement to the second one.
    input.QueuePointer(0, {640, 660}, false);
    game.Frames(1);
    drag(660, -10);
    EXPECT_FLOAT_EQ(orbit.angle.x, 89);
    EXPECT_LT(orbit.angle.y, 45) << "the idle turn goes on from the start view";
}

TEST(OrthoCameraSetterTest, TheVirtualScreenFillsTheView) {
    TestGame game;
    auto& obj = game->CreateObject("UiCamera");
    auto& cam = obj.AddComponent<engine::Camera>();
    auto& setter = obj.AddComponent<OrthoCameraSetter>();
    setter.targetWidth = 800;
    setter.targetHeight = 600;
    game.Frames(1);
    EXPECT_TRUE(cam.orthographic);
    EXPECT_FLOAT_EQ(cam.farClip, 10000);
    // Half the target height, 600 / 2. The position below is the middle of the 800 x 600 area.
    EXPECT_FLOAT_EQ(cam.orthographicSize, 300);
    EXPECT_EQ(obj.GetTransform().Position(), Vec3(400, 300, -1500));
    EXPECT_EQ(OrthoCameraSetter::screenSize(), Vec2(800, 600));
}

TEST(CameraCullByDistanceWithLayerTest, ZeroMeansTheFarPlane) {
    TestGame game;
    auto& obj = game->CreateObject("Cam");
    auto& cam = obj.AddComponent<engine::Camera>();
    cam.farClip = 500;
    auto& cull = obj.AddComponent<CameraCullByDistanceWithLayer>();
    cull.cullDistance[3] = 80;
    cull.cullDistance[4] = -1;
    game.Frames(1);
    ASSERT_EQ(cam.layerCullDistances.size(), 32u);
    EXPECT_FLOAT_EQ(cam.layerCullDistances[3], 80) << "applied before the first frame";

    cull.FreashData();
    // Entries of zero or below take the camera's farClip; DefaultData below overwrites the set 80
    // as well.
    EXPECT_FLOAT_EQ(cull.cullDistance[0], 500);
    EXPECT_FLOAT_EQ(cull.cullDistance[3], 80) << "a set distance stays";
    EXPECT_FLOAT_EQ(cull.cullDistance[4], 500);
    cull.DefaultData();
    EXPECT_FLOAT_EQ(cull.cullDistance[3], 500);
}

}  // namespace
