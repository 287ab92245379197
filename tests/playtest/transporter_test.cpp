#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/value.h"
#include "support/test_game.h"

using engine::Value;

namespace {

/// The harness on the real content, answering one line a command.
std::vector<Value> PlayReal(const std::string& args, const std::string& script) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "script.txt";
    std::ofstream(file) << script;
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-playtest' " +
                      args + " '" + file.string() + "' 2>/dev/null";
    std::vector<Value> answers;
    FILE* p = popen(cmd.c_str(), "r");
    char line[4096];
    while (p && fgets(line, sizeof line, p)) answers.push_back(Value::Parse(line));
    if (p) pclose(p);
    return answers;
}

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

// Level 10, by the test driver: both small cars are driven up the ramp onto the deck, ride on it
// to the showroom and are driven off into their bays. The cars and the transporter are looked at
// every second of the run.
TEST(CarTransporter, TheSmallCarsGoUpTheRampRideOnTheDeckAndComeOff) {
    const int samples = 170;
    std::string script = "wait 1\n";
    for (int i = 0; i < samples; ++i)
        script +=
            "drive 1\nget SmallCar1:Transform.position\nget SmallCar2:Transform.position\n"
            "get Fou1:Transform.position\nget Fou1:Transform.eulerAngles\n";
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
            Pose p = OnTransporter(PoseOf(answers[at + 1 + car]["value"]), body, answers[at + 4]["value"][1].AsFloat());
            // The ramp hangs behind the deck, from its end at 13.2 m behind the hitch down to the ground.
            if (std::abs(p.x) < 1 && p.z < -13.4 && p.z > -17.6 && p.y > -0.75 && p.y < 0.15) onRamp = true;
            // Hauled: the transporter is well away from where it was loaded, with the car on its deck.
            float hauled = std::hypot(body.x - start.x, body.z - start.z);
            if (hauled > 25 && std::abs(p.x) < 1 && p.z < -2.7 && p.z > -13.2 && std::abs(p.y - 0.25) < 0.3)
                riding = true;
        }
        EXPECT_TRUE(onRamp) << "driven up the ramp";
        EXPECT_TRUE(riding) << "carried on the deck";
        Pose last = PoseOf(answers[1 + (samples - 1) * 5 + 1 + car]["value"]);
        EXPECT_LT(std::abs(last.y), 0.2f) << "back on the ground";
        float bay = car == 0 ? 37.5f : 28.5f;  // The last car on is the first off, into the nearer bay.
        EXPECT_LT(std::hypot(last.x - bay, last.z + 18), 1.5f) << "in its showroom bay: " << last.x << ", " << last.z;
    }
}

}  // namespace
