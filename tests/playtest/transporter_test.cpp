#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/park_area.h"
#include "playtest/play_real.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using engine::Value;

namespace {

using testing_support::PlayReal;
using testing_support::TestGame;

/// Where the show car stands on the rack over the front deck cell, in the transporter's own axes.
constexpr float kSeatY = 2.15f, kSeatZ = -5.3f;

struct Pose {
    float x, y, z;
};

Pose PoseOf(const Value& v) { return {v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat()}; }

/// A point in the transporter's own axes: x to its right, z ahead, y above its origin.
Pose OnTransporter(const Pose& p, const Pose& body, float yawDegrees) {
    float yaw = yawDegrees * 3.14159265f / 180;
    float dx = p.x - body.x, dz = p.z - body.z;
    return {dx * std::cos(yaw) - dz * std::sin(yaw), p.y - body.y, dx * std::sin(yaw) + dz * std::cos(yaw)};
}

/// Level 10 in the bus, driven by the test driver `step` seconds at a time for `samples` steps,
/// with the questions `ask(i)` after step i, then on to the end and `tail`; the answers in order,
/// one a command, after the first `wait`.
std::vector<Value> DriveLevel10Sampled(int samples, const std::string& step, const std::function<std::string(int)>& ask,
                                       const std::string& tail) {
    std::string script = "wait 1\n";
    for (int i = 0; i < samples; ++i) script += "drive " + step + "\n" + ask(i);
    return PlayReal("--level 10 --car car2", script + "drive\n" + tail);
}

// Level 10, by the test driver: both small cars are driven up the ramp onto the deck and ride on it
// to the showroom; the level is won only once each is driven off into its bay there. The cars and
// the transporter are looked at every second of the run.
TEST(CarTransporter, TheSmallCarsGoUpTheRampRideOnTheDeckAndComeOff) {
    // The cars are driven on as themselves; once they are parked, the transporter takes the wheel
    // and models of them ride on the deck (by 50 s in this vehicle).
    const int samples = 170, loaded = 55;
    auto answers = DriveLevel10Sampled(
        samples, "1",
        [&](int i) {
            const std::string cars = i < loaded ? "/" : "Level10/Fou1/Deck/";
            return "get " + cars + "SmallCar1:Transform.position\nget " + cars +
                   "SmallCar2:Transform.position\nget Fou1:Transform.position\nget Fou1:Transform.eulerAngles\n";
        },
        "stats\n");
    ASSERT_EQ(answers.size(), 1u + samples * 5 + 2) << (answers.empty() ? "" : answers.back().ToJson());

    const Value& result = answers[answers.size() - 2]["value"];
    EXPECT_EQ(result["result"].AsString(), "won") << result.ToJson();
    EXPECT_EQ(result["collisions"].AsInt(), 0);
    EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);

    const Pose start = PoseOf(answers[3]["value"]);
    for (int car = 0; car < 2; ++car) {
        SCOPED_TRACE("SmallCar" + std::to_string(car + 1));
        bool onRamp = false, riding = false;
        for (int i = 0; i < samples; ++i) {
            size_t at = 1 + i * 5;
            Pose body = PoseOf(answers[at + 3]["value"]);
            float yaw = answers[at + 4]["value"][1].AsFloat();
            Pose p = OnTransporter(PoseOf(answers[at + 1 + car]["value"]), body, yaw);
            // The ramp hangs behind the deck, from its end 13.2 m behind the hitch down to the ground.
            if (i < loaded && std::abs(p.x) < 1 && p.z < -13.4 && p.z > -17.6 && p.y > -0.75 && p.y < 0.15)
                onRamp = true;
            // Hauled: the transporter is well away from where it was loaded, with the car on its deck.
            float hauled = std::hypot(body.x - start.x, body.z - start.z);
            if (i >= loaded && hauled > 25 && std::abs(p.x) < 1 && p.z < -2.7 && p.z > -13.2 &&
                std::abs(p.y - 0.25) < 0.3)
                riding = true;
        }
        EXPECT_TRUE(onRamp) << "driven up the ramp";
        EXPECT_TRUE(riding) << "carried on the deck";
    }
}

// Levels 10, 24 and 39 carry a show car on the two-car transporter's rack, over the front cell:
// a model only, so that it neither bumps the tractor nor counts as a car parked in a cell.
TEST(CarTransporter, AShowCarRidesOnTheRackAndTouchesNothing) {
    for (int level : {10, 24, 39}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TestGame game;
        testing_support::LoadLevel(game, level);
        game.Run(std::chrono::seconds(1));
        auto* show = game->FindObjectOfType<CarShowNode>();
        ASSERT_NE(show, nullptr);
        ASSERT_NE(show->Object().Parent(), nullptr);
        EXPECT_EQ(show->Object().Parent()->Name(), "Fou1");
        EXPECT_FALSE(show->isActive) << "passed at once";
        engine::Vec3 seat = show->GetTransform().LocalPosition();
        EXPECT_NEAR(seat.x, 0, 0.01f);
        EXPECT_NEAR(seat.y, kSeatY, 0.01f);
        EXPECT_NEAR(seat.z, kSeatZ, 0.01f);
        engine::Vec3 turn = show->GetTransform().LocalEulerAngles();
        EXPECT_NEAR(std::min(turn.y, 360 - turn.y), 0, 0.1f);
        auto& rack = testing_support::On<engine::Transform>(game, "Level" + std::to_string(level) + "/Fou1/Rack");
        EXPECT_TRUE(show->Object().GetComponentsInChildren<engine::Collider>(true).empty());
        EXPECT_TRUE(rack.Object().GetComponentsInChildren<engine::Collider>(true).empty());
        for (auto* cell : show->Object().Parent()->GetComponentsInChildren<ParkTriger>(true))
            EXPECT_EQ(cell->hitCount, 0) << cell->Object().Name() << " counts nothing before a car is driven on";
        // Where the level loads only two cars, the show car is neither of them, so that the player
        // never takes it for the car still to be driven on.
        if (level != 39) {
            auto* body = show->Object().FindChild("ShowCar");
            ASSERT_NE(body, nullptr);
            const std::string look = body->GetComponent<engine::MeshRenderer>()->model;
            for (auto* car : game->FindObjectsOfType<vehicle::VehicleDrive>()) {
                if (!car->Object().CompareTag("SmallCar")) continue;
                for (auto* part : car->Object().GetComponentsInChildren<engine::MeshRenderer>(true))
                    EXPECT_NE(part->model, look) << car->Object().Name() << " looks like the show car";
            }
        }
        EXPECT_EQ(game->Faults(), 0);
    }
}

// Level 10 in the bus, by the test driver: the show car keeps its seat on the rack through the
// whole haul, and the counter counts the load and its two cars, the load as the unloading starts.
TEST(CarTransporter, TheShowCarTravelsWithTheTransporterAndTheCounterCountsTheLoadAndItsCars) {
    const int samples = 40;
    auto answers = DriveLevel10Sampled(
        samples, "4",
        [](int) {
            return "get \"Level10/Fou1/(汽车摆设1)CarDecorate-Finish:Transform.position\"\n"
                   "get Fou1:Transform.position\nget Fou1:Transform.eulerAngles\ntexts\n";
        },
        "texts\nstats\n");
    ASSERT_EQ(answers.size(), 1u + samples * 5 + 3) << (answers.empty() ? "" : answers.back().ToJson());
    const Value& result = answers[answers.size() - 3]["value"];
    ASSERT_EQ(result["result"].AsString(), "won") << result.ToJson();
    EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);

    const Pose start = PoseOf(answers[3]["value"]);
    float farthest = 0;
    std::vector<std::string> counts;
    for (int i = 0; i < samples; ++i) {
        size_t at = 1 + i * 5;
        if (answers[at]["value"]["result"].AsString() == "won") break;
        Pose body = PoseOf(answers[at + 2]["value"]);
        Pose seat = OnTransporter(PoseOf(answers[at + 1]["value"]), body, answers[at + 3]["value"][1].AsFloat());
        EXPECT_NEAR(seat.x, 0, 0.05f) << "at " << (i + 1) * 4 << " s";
        EXPECT_NEAR(seat.y, kSeatY, 0.2f) << "at " << (i + 1) * 4 << " s";
        EXPECT_NEAR(seat.z, kSeatZ, 0.2f) << "at " << (i + 1) * 4 << " s";
        farthest = std::max(farthest, std::hypot(body.x - start.x, body.z - start.z));
        for (const auto& t : answers[at + 4]["value"].AsArray())
            if (t.AsString().size() == 3 && t.AsString().substr(1) == "/3" &&
                (counts.empty() || counts.back() != t.AsString()))
                counts.push_back(t.AsString());
    }
    EXPECT_GT(farthest, 25) << "hauled to the showroom";
    bool full = false;
    for (const auto& t : answers[answers.size() - 2]["value"].AsArray()) full |= t.AsString() == "3/3";
    EXPECT_TRUE(full) << "full at the win: " << answers[answers.size() - 2]["value"].ToJson();
    if (full && (counts.empty() || counts.back() != "3/3")) counts.push_back("3/3");
    EXPECT_EQ(counts, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
}

}  // namespace
