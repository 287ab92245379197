#include <gtest/gtest.h>

#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "playtest/driver.h"
#include "services/controls/onscreen_controls.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using engine::Vec2;
using testing_support::TestGame;

namespace {

/// Points a metre apart along a line, then along a quarter circle.
std::vector<Vec2> Line(Vec2 from, Vec2 to) {
    std::vector<Vec2> out;
    int n = std::max(1, static_cast<int>(glm::length(to - from)));
    for (int i = 0; i <= n; ++i) out.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

std::vector<Vec2> Arc(Vec2 centre, float radius, float fromDeg, float toDeg) {
    std::vector<Vec2> out;
    int n = std::max(2, static_cast<int>(std::abs(toDeg - fromDeg) * engine::kDegToRad * radius));
    for (int i = 0; i <= n; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) * engine::kDegToRad;
        out.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

class TestDriver : public ::testing::TestWithParam<int> {};

TEST_P(TestDriver, FollowsARouteWithATurnAndBacksUpAfterACusp) {
    TestGame game;
    game->Settings().SetInt("CtrlType", GetParam());  // The steering the player has chosen.
    game->Scenes().LoadNow("Yard");
    game.Frames(30);
    auto* truck = game->Find("Truck")->GetComponent<vehicle::VehicleDrive>();
    // Each layout shows its own steering; the driver must find the one on screen.
    EXPECT_EQ(game->FindObjectOfType<services::TouchSteeringWheel>() != nullptr, GetParam() == 2);
    playtest::Route route;
    // Ahead to the middle of the yard, a right turn, and straight back a little way.
    std::vector<Vec2> out = Line({2, -2}, {2, 8});
    auto turn = Arc({14, 8}, 12, 180, 90);
    out.insert(out.end(), turn.begin() + 1, turn.end());
    auto on = Line({14, 20}, {30, 20});
    out.insert(out.end(), on.begin() + 1, on.end());
    route.stretches.push_back({false, 12, out});
    route.stretches.push_back({true, 5, Line({22, 20}, {16, 20})});
    playtest::Driver driver(game.Engine(), route);
    int frames = 0;
    while (!driver.Step(*truck) && frames < 60 * 60) {
        game.Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60 * 60) << "the route was driven to its end";
    Vec2 rear(0);
    for (const auto& w : truck->rearWheels)
        rear += Vec2(w->GetTransform().Position().x, w->GetTransform().Position().z) * 0.5f;
    EXPECT_LT(glm::length(rear - Vec2(16, 20)), 1.5f) << "it backed up to the end of the last stretch";
    EXPECT_LT(truck->speed, 0.5f);
    EXPECT_EQ(game->Faults(), 0);
}

// Buttons and tilt: the two layouts a driver steers in small steps.
INSTANTIATE_TEST_SUITE_P(Layouts, TestDriver, ::testing::Values(0, 1, 2));

}  // namespace
