/*
 * Checks components that copy or aim at another object's transform each frame. Each test places a
 * target, wires the follower's pointers and flags, runs one frame and then compares the result, so
 * the wiring has to be complete before that frame.
 */
#include <gtest/gtest.h>

#include "gameplay/world/transform_followers.h"
#include "support/test_game.h"

using engine::Vec3;
using testing_support::TestGame;

namespace {

// One tolerance covers the length of the whole difference. Angles are compared as plain numbers,
// so 359.99 and 0.01 would count as far apart.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::length(a - b), 0, tolerance) << a.x << " " << a.y << " " << a.z;
}

// Each flag multiplies its axis: flags of (-1, 1, 1) turn the target's (4, 3, -6) into (-4, 3,
// -6), and a 0 gives 0 on that axis.
TEST(TransformFollowersTest, TheTrackerCopiesTheAxesItsFlagsAllow) {
    struct Case {
        Vec3 flags;
        Vec3 expected;
    } cases[] = {
        {{1, 0, 1}, {4, 0, -6}},
        {{1, 1, 0}, {4, 3, 0}},
        {{-1, 1, 1}, {-4, 3, -6}},
    };
    for (const Case& c : cases) {
        TestGame game;
        auto& target = game->CreateObject("Truck");
        auto& track = game->CreateObject("Shadow").AddComponent<TransformTrack>();
        track.Reset();
        track.targetTrackPositionTransform = &target.GetTransform();
        track.trackPositionFlag = c.flags;
        target.GetTransform().SetPosition({4, 3, -6});
        game.Frames(1);
        ExpectNear(track.GetTransform().Position(), c.expected);
    }

    TestGame game;
    auto& target = game->CreateObject("Truck");
    auto& track = game->CreateObject("Compass").AddComponent<TransformTrack>();
    // Reset is not called on this tracker, so its own rotation transform is set by hand and the
    // position ones stay unset.
    track.currentRotationTransform = &track.GetTransform();
    track.targetTrackRotationTransform = &target.GetTransform();
    track.trackRotationFlag = {0, 1, 0};
    target.GetTransform().SetEulerAngles({20, 70, 10});
    game.Frames(1);
    ExpectNear(track.GetTransform().EulerAngles(), {0, 70, 0}, 1e-2f);
    ExpectNear(track.GetTransform().Position(), {0, 0, 0});  // No position transforms: position left alone.
}

TEST(TransformFollowersTest, FixedRotatedAndAimedObjectsFollowTheirTargets) {
    TestGame game;
    auto& target = game->CreateObject("Truck");
    target.GetTransform().SetPosition({5, 2, 1});
    target.GetTransform().SetEulerAngles({-10, 45, 0});
    auto& fixed = game->CreateObject("Fixed").AddComponent<FixToTarget>();
    fixed.target = &target.GetTransform();
    auto& pitch = game->CreateObject("Pitch").AddComponent<RotateFollow>();
    pitch.target = &target.GetTransform();
    // The object's own yaw of 90 must be replaced by the result: the target's pitch of -10, read
    // back as 350, with yaw and roll at 0.
    pitch.GetTransform().SetEulerAngles({0, 90, 0});
    auto& root = game->CreateObject("Mirror");
    // The tilt makes the root's up differ from the world's, so the check below can tell which of
    // them the aim uses.
    root.GetTransform().SetEulerAngles({0, 0, 30});
    auto& aim = game->CreateObject("Aim", &root.GetTransform()).AddComponent<AxisForward>();
    aim.targetTransform = &target.GetTransform();
    aim.rotationAdjust = 15;
    auto& idle = game->CreateObject("Idle").AddComponent<AxisForward>();
    game.Frames(1);

    ExpectNear(fixed.GetTransform().Position(), {5, 2, 1});
    ExpectNear(fixed.GetTransform().Forward(), target.GetTransform().Forward());
    ExpectNear(pitch.GetTransform().LocalEulerAngles(), {350, 0, 0}, 1e-2f);
    // The aiming object stands at the origin, so the direction to its target is the target's
    // position scaled to length one.
    ExpectNear(aim.GetTransform().Forward(), engine::SafeNormalize({5, 2, 1}));
    // Upright to its root, then twisted: the up axis leans by the twist from the root's up.
    const Vec3 up = aim.GetTransform().Up();
    const Vec3 rootUp = root.GetTransform().Up();
    // Taking away the part of the root's up that lies along the view direction leaves the up axis
    // the object would have without its twist of 15.
    const Vec3 flat =
        engine::SafeNormalize(rootUp - glm::dot(rootUp, aim.GetTransform().Forward()) * aim.GetTransform().Forward());
    EXPECT_NEAR(engine::Angle(up, flat), 15, 0.1);
    ExpectNear(idle.GetTransform().Forward(), {0, 0, 1});  // No target: nothing moves.
    EXPECT_EQ(game->Faults(), 0);
}

}  // namespace
