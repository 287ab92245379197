#include <gtest/gtest.h>

#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/truck_body.h"
#include "playtest/driver.h"
#include "services/controls/onscreen_controls.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::Vec2;
using engine::Vec3;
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

/// The middle of the yard trailer's wheels, from above.
Vec2 TrailerAxle(TestGame& game) {
    Vec2 sum(0);
    for (const char* name : {"Wheel_1L", "Wheel_1R", "Wheel_2L", "Wheel_2R"}) {
        auto p = game->Find("Trailer")->FindChild(name)->GetTransform().Position();
        sum += Vec2(p.x, p.z) * 0.25f;
    }
    return sum;
}

Vec2 TrailerHeading(TestGame& game) {
    auto p = game->Find("Trailer")->GetTransform().Position();
    return glm::normalize(Vec2(p.x, p.z) - TrailerAxle(game));
}

/// Straight back into the yard's coupling bay, in front of the trailer that stands behind the
/// truck at the start.
playtest::Route::Stretch IntoTheCouplingBay(TestGame& game, vehicle::VehicleDrive& truck) {
    auto& bay = testing_support::On<ParkArea>(game, "CouplingBay");
    // The rear axle goes back until the truck's middle is over the bay's.
    float axle = truck.GetTransform().InverseTransformPoint(truck.rearWheels[0]->GetTransform().Position()).z;
    Vec2 from(truck.GetTransform().Position().x, truck.GetTransform().Position().z);
    Vec2 middle(bay.GetTransform().Position().x, bay.GetTransform().Position().z);
    return {true, 5, Line(from + Vec2(0, axle), middle + Vec2(0, axle))};
}

/// The truck backs into the coupling bay as a player would and stands there until the bay
/// hitches the trailer; false when it never does.
bool HitchTheYardTrailer(TestGame& game, vehicle::VehicleDrive& truck) {
    auto& bay = testing_support::On<ParkArea>(game, "CouplingBay");
    playtest::Route route;
    route.stretches.push_back(IntoTheCouplingBay(game, truck));
    playtest::Driver driver(game.Engine(), route);
    for (int frames = 0; !bay.succeed && frames < 60 * 40; ++frames) {
        driver.Step(truck);
        game.Frames(1);
    }
    driver.Release();
    return bay.succeed;
}

TEST(YardTrailer, StandsBehindTheTruckUntilTheTruckBacksIntoItsBayAndThenIsPulledAround) {
    TestGame game;
    game->Scenes().LoadNow("Yard");
    game.Frames(1);
    auto& truck = testing_support::On<vehicle::VehicleDrive>(game, "Truck");
    auto& trailer = testing_support::On<Trailer>(game, "Trailer");
    auto& body = *trailer.GetComponent<engine::Rigidbody>();
    auto& joint = *trailer.GetComponent<engine::CharacterJoint>();
    // It comes with the truck, at its saved place under it, and waits there held still.
    EXPECT_EQ(trailer.GetTransform().Parent(), &truck.GetTransform());
    EXPECT_LT(glm::length(trailer.GetTransform().LocalPosition() - trailer.pos), 0.01f);
    EXPECT_TRUE(body.IsKinematic());

    game.Run(0.6s);
    // Then it stands on its own behind the truck, a truck's length clear of its hitch.
    EXPECT_EQ(trailer.GetTransform().Parent(), nullptr) << "the trailer is an object of the yard now";
    Vec3 stands = trailer.GetTransform().Position();
    EXPECT_NEAR(stands.x, 2, 0.05f);
    EXPECT_NEAR(stands.z, -20.12f, 0.1f);
    Vec3 hitch = truck.Object().FindChild("Connect")->GetTransform().Position();
    EXPECT_GT(glm::length(hitch - stands), 8) << "not coupled from the start";
    EXPECT_FALSE(joint.connectedBody);
    game.Run(2s);
    EXPECT_LT(glm::length(trailer.GetTransform().Position() - stands), 0.01f) << "it waits where it was set down";

    ASSERT_TRUE(HitchTheYardTrailer(game, truck)) << "the coupling bay took the truck";
    EXPECT_EQ(joint.connectedBody.Get(), truck.Body());
    EXPECT_FALSE(body.IsKinematic());

    // Pulled up the yard and round to the right, the trailer follows on its hitch.
    playtest::Route route;
    std::vector<Vec2> out = Line({2, -10}, {2, 6});
    auto turn = Arc({14, 6}, 12, 180, 90);
    out.insert(out.end(), turn.begin() + 1, turn.end());
    route.stretches.push_back({false, 12, out});
    playtest::Driver driver(game.Engine(), route);
    int frames = 0;
    while (!driver.Step(truck) && frames < 60 * 60) {
        game.Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60 * 60) << "the route was driven to its end";
    Vec3 at = trailer.GetTransform().Position();
    EXPECT_GT(glm::length(at - stands), 20) << "the trailer went with the truck";
    hitch = truck.Object().FindChild("Connect")->GetTransform().Position();
    EXPECT_LT(glm::length(hitch - at), 0.5f) << "still on the hitch";
    EXPECT_GT(TrailerHeading(game).x, 0.5f) << "it came round the corner behind the truck";
    EXPECT_EQ(game->Faults(), 0);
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
    // Back to the trailer to hitch it, ahead to the middle of the yard, a right turn, and
    // straight back a little way.
    route.stretches.push_back(IntoTheCouplingBay(game, *truck));
    std::vector<Vec2> out = Line({2, -12}, {2, 8});
    auto turn = Arc({14, 8}, 12, 180, 90);
    out.insert(out.end(), turn.begin() + 1, turn.end());
    auto on = Line({14, 20}, {30, 20});
    out.insert(out.end(), on.begin() + 1, on.end());
    route.stretches.push_back({false, 12, out});
    route.stretches.push_back({true, 5, Line({16, 20}, {2, 20})});
    playtest::Driver driver(game.Engine(), route);
    int frames = 0;
    while (!driver.Step(*truck) && frames < 60 * 60) {
        game.Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60 * 60) << "the route was driven to its end";
    EXPECT_LT(glm::length(TrailerAxle(game) - Vec2(2, 20)), 1.5f)
        << "it backed the trailer up to the end of the last stretch ";
    EXPECT_LT(truck->speed, 0.5f);
    EXPECT_EQ(game->Faults(), 0);
}

TEST(TestDriverWithATrailer, BacksTheTrailerRoundACornerWithoutFoldingIt) {
    TestGame game;
    game->Scenes().LoadNow("Yard");
    game.Frames(30);
    auto* truck = game->Find("Truck")->GetComponent<vehicle::VehicleDrive>();
    playtest::Route route;
    route.stretches.push_back(IntoTheCouplingBay(game, *truck));
    // Hitched, straight up the yard, then the trailer's axle backs round a right-hand corner and on.
    route.stretches.push_back({false, 10, Line({2, -12}, {2, 22})});
    std::vector<Vec2> back = Line({2, 8}, {2, 0});
    auto corner = Arc({14, 0}, 12, 180, 270);
    back.insert(back.end(), corner.begin() + 1, corner.end());
    auto on = Line({14, -12}, {28, -12});
    back.insert(back.end(), on.begin() + 1, on.end());
    route.stretches.push_back({true, 4, back});
    playtest::Driver driver(game.Engine(), route);
    float worstFold = 0, worstOff = 0;
    int frames = 0;
    while (!driver.Step(*truck) && frames < 60 * 120) {
        game.Frames(1);
        ++frames;
        if (driver.Stretch() != 2) continue;
        auto t = truck->GetTransform().Forward();
        Vec2 h = TrailerHeading(game);
        worstFold = std::max(worstFold, std::abs(std::atan2(t.x * h.y - t.z * h.x, t.x * h.x + t.z * h.y)));
        float off = 1e9f;
        for (Vec2 p : back) off = std::min(off, glm::length(p - TrailerAxle(game)));
        worstOff = std::max(worstOff, off);
    }
    EXPECT_LT(frames, 60 * 120) << "the route was driven to its end";
    EXPECT_LT(glm::length(TrailerAxle(game) - Vec2(28, -12)), 1.5f) << "the trailer's axle is at the end";
    Vec2 h = TrailerHeading(game);
    EXPECT_LT(std::abs(std::atan2(h.y, -h.x)), 12 * engine::kDegToRad) << "the trailer lies along the last stretch";
    EXPECT_LT(worstFold, 50 * engine::kDegToRad) << "it never folded near a jackknife";
    EXPECT_LT(worstOff, 1.5f) << "the axle kept to the route";
    EXPECT_EQ(game->Faults(), 0);
}

// Buttons and tilt: the two layouts a driver steers in small steps.
INSTANTIATE_TEST_SUITE_P(Layouts, TestDriver, ::testing::Values(0, 1, 2));

}  // namespace
