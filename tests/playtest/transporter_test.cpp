#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/value.h"
#include "playtest/play_real.h"
#include "support/test_game.h"

using engine::Value;

namespace {

using testing_support::PlayReal;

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

// Level 10, by the test driver: both small cars are driven up the ramp onto the deck and ride on it
// to the showroom; the level is won only once each is driven off into its bay there. The cars and
// the transporter are looked at every second of the run.
TEST(CarTransporter, TheSmallCarsGoUpTheRampRideOnTheDeckAndComeOff) {
    // The cars are driven on as themselves; once they are parked, the transporter takes the wheel
    // and models of them ride on the deck (by 50 s in this vehicle).
    const int samples = 170, loaded = 55;
    std::string script = "wait 1\n";
    for (int i = 0; i < samples; ++i) {
        const char* cars = i < loaded ? "/" : "Level10/Fou1/Deck/";
        script += "drive 1\nget " + std::string(cars) + "SmallCar1:Transform.position\nget " + cars +
                  "SmallCar2:Transform.position\nget Fou1:Transform.position\nget Fou1:Transform.eulerAngles\n";
    }
    script += "drive\nstats\n";
    auto answers = PlayReal("--level 10 --car car2", script);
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

}  // namespace
