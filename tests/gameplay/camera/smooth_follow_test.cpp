/*
 * Drives a SmoothFollow rig behind a plain moving object and reads the result from the rig's
 * rotation, its AnchorPoint child and nowFollowData. The fixture fills a list of named views, and
 * tests pick one by name, either snapped or smoothed. A wall test checks that the distance shrinks
 * in the current view only. The last two tests add SmoothFollowCarBack, which changes the view
 * from the target's motion, so there the truck is moved frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "gameplay/camera/smooth_follow.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

// Starts with Camera1 already snapped in, so a test can compare against a settled view 10 back and
// 3 up.
class SmoothFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = &game->CreateObject("Truck");
        rig = &game->CreateObject("Rig");
        // The anchor is a child of the rig and exists before SmoothFollow is added. It carries the
        // distance and offset, while the rig carries the rotation.
        anchor = &game->CreateObject("AnchorPoint", &rig->GetTransform());
        follow = &rig->AddComponent<SmoothFollow>();
        follow->target = engine::Ref<engine::Transform>(&target->GetTransform());
        SmoothFollowData chase;
        chase.name = "Camera1";
        chase.distance = 10;
        chase.positionOffset = {0, 3, 0};
        // Copied from chase, so close and back keep its height offset; close differs only in name
        // and distance.
        SmoothFollowData close = chase;
        close.name = "Camera2";
        close.distance = 4;
        SmoothFollowData back = chase;
        back.name = "CarBack";
        follow->cameraList = {chase, close, back};
        game.Frames(1);
        follow->ChangeCameraByName("Camera1", false);
    }
    // Local to the rig: the view's distance shows up as negative z and its height offset as y.
    Vec3 AnchorLocal() const { return anchor->GetTransform().LocalPosition(); }

    TestGame game;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* rig = nullptr;
    engine::SceneObject* anchor = nullptr;
    SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, ASnappedChangeShowsTheViewAtOnceASmoothOneMovesThere) {
    EXPECT_NEAR(AnchorLocal().z, -10, 1e-4);
    EXPECT_NEAR(AnchorLocal().y, 3, 1e-4);
    follow->ChangeCameraByName("Camera2", true);
    game.Frames(1);
    // The way from -10 to -4 is 6 long, and the first frame may cover less than 2 of it.
    EXPECT_LT(AnchorLocal().z, -8) << "a smooth change takes its time";
    game.Run(2s);
    EXPECT_NEAR(AnchorLocal().z, -4, 0.01);
    engine::LogCapture log;
    follow->ChangeCameraByName("Nowhere", true);
    EXPECT_TRUE(log.Contains("没有这个名字的摄像头."));
    EXPECT_EQ(follow->nowFollowData->name, "Camera2") << "the current view stays";
}

TEST_F(SmoothFollowTest, AZeroDampingHoldsTheAbsoluteAngle) {
    // A copy of the list's entry, so the edits below leave Camera1 as it was.
    SmoothFollowData held = *follow->ReturnCamera("Camera1");
    held.name = "Held";
    held.rotationVec3Damping = {1, 0, 1};
    held.angleOffset = {0, 30, 0};
    follow->cameraList.push_back(held);
    follow->ChangeCameraByName("Held", false);
    // Yaw 90 differs from the offset's 30, so a yaw of 30 can only come from the held angle. Pitch
    // keeps its damping and goes to 10.
    target->GetTransform().SetEulerAngles({10, 90, 0});
    game.Run(5s);
    Vec3 e = rig->GetTransform().EulerAngles();
    EXPECT_NEAR(e.y, 30, 0.5) << "yaw holds the offset, not the target's heading";
    EXPECT_NEAR(e.x, 10, 0.5) << "pitch follows the target";
}

TEST_F(SmoothFollowTest, AWallBetweenPivotAndCameraBringsItIn) {
    SmoothFollowData walled = *follow->ReturnCamera("Camera1");
    walled.name = "Walled";
    // Without the height offset the line from pivot to camera runs straight back along z, through
    // the middle of the wall.
    walled.positionOffset = {0, 0, 0};
    walled.isDetectWall = true;
    walled.cullLayer = ~0;
    follow->cameraList.push_back(walled);
    follow->ChangeCameraByName("Walled", false);
    auto& wall = game->CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, -6});
    wall.AddComponent<engine::BoxCollider>().size = {10, 10, 0.5f};
    game.Run(0.5s);
    // A metre short of the wall's face (5.75 m out), and held there while the wall stands: the
    // camera drawn in does not find the line clear and go out again.
    float nearest = 100, farthest = 0;
    // The extremes over 60 frames are kept because a camera swinging between 4.75 and 10 could
    // look right in a single sample.
    for (int frame = 0; frame < 60; ++frame) {
        game.Frames(1);
        nearest = std::min(nearest, follow->nowFollowData->distance);
        farthest = std::max(farthest, follow->nowFollowData->distance);
    }
    EXPECT_NEAR(nearest, 4.75f, 0.1f);
    EXPECT_NEAR(farthest, 4.75f, 0.1f);
    game->Destroy(wall);
    game.Run(0.5s);
    // The drawn-in distance lives in nowFollowData, which is separate from the list's entry, so
    // the full 10 is still there to return to.
    EXPECT_FLOAT_EQ(follow->nowFollowData->distance, 10) << "back to the set's distance once the line is clear";
    EXPECT_FLOAT_EQ(follow->ReturnCamera("Walled")->distance, 10) << "the list's entry is never changed";
}

TEST_F(SmoothFollowTest, ReversingSwitchesToTheBackViewAndForwardSwitchesBack) {
    auto& carBack = rig->AddComponent<SmoothFollowCarBack>();
    carBack.useCameraList = {"Camera1"};
    follow->ChangeCameraByName("Camera1", true);
    game.Run(0.2s);
    // Moves the truck by speed / 60 a frame, which is speed in metres a second at 60 frames a
    // second. At -5 for half a second it backs up about 2.5 m.
    auto drive = [&](float speed, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            target->GetTransform().Translate({0, 0, speed / 60.0f});
            game.Frames(1);
        }
    };
    drive(-5, 0.5);
    EXPECT_EQ(follow->nowFollowData->name, "CarBack");
    // Slow forward motion is not enough to leave the back view: 1 m/s keeps CarBack, 3 m/s brings
    // Camera1 back.
    drive(1, 0.5);
    EXPECT_EQ(follow->nowFollowData->name, "CarBack") << "no flicker around standstill";
    drive(3, 0.5);
    EXPECT_EQ(follow->nowFollowData->name, "Camera1");
    // Camera2 is missing from useCameraList, so the same reversing that switched Camera1 must
    // leave it alone.
    follow->ChangeCameraByName("Camera2", true);
    drive(-5, 0.5);
    EXPECT_EQ(follow->nowFollowData->name, "Camera2") << "a view outside the list is never replaced";
}

// Leaving the cab view puts the rig back on a point behind the eye: a standing truck must not
// read that jump as reversing.
TEST_F(SmoothFollowTest, ANewTargetIsNoSpeedAndWakesNoBackView) {
    auto& carBack = rig->AddComponent<SmoothFollowCarBack>();
    carBack.useCameraList = {"Camera1"};
    follow->ChangeCameraByName("Camera1", true);
    game.Run(0.2s);
    auto& eye = game->CreateObject("Eye", &target->GetTransform());
    // The eye sits 6 m ahead of the truck's origin. Going back to the truck is a 6 m jump
    // backwards, which over one frame of 1/60 s would read as 360 m/s in reverse.
    eye.GetTransform().SetLocalPosition({0, 2, 6});
    follow->target = engine::Ref<engine::Transform>(&eye.GetTransform());
    game.Run(0.2s);
    follow->target = engine::Ref<engine::Transform>(&target->GetTransform());
    game.Run(0.5s);
    EXPECT_EQ(follow->nowFollowData->name, "Camera1");
    EXPECT_NEAR(glm::length(follow->targetSpeed), 0, 1e-4);
}

}  // namespace
