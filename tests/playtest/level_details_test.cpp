#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <tuple>

#include "engine/core/value.h"
#include "playtest/play_real.h"
#include "support/test_game.h"

using engine::Value;

// What a player meets on the way through a level, beyond the steps themselves: the bus doors, the
// markers and counters, the camera's moods and the cab. Each run plays real levels in the harness.

namespace {

using testing_support::PlayReal;

bool Contains(const Value& texts, const std::string& part) {
    for (const auto& t : texts.AsArray())
        if (t.AsString().find(part) != std::string::npos) return true;
    return false;
}

/// The door's opening, in degrees either way of shut.
float Opening(const Value& angles) {
    float yaw = angles[1].AsFloat();
    return std::min(std::abs(yaw), std::abs(360 - yaw));
}

}  // namespace

// Level 9, the works bus: the two stops are the level's mission points; at each the door swings
// open while the passengers board and shuts behind the last; once both are served a notice says
// so, and the level is won.
TEST(LevelDetails, TheBusDoorOpensAtEachStopAndTheLastStopServedIsAnnounced) {
    const int samples = 80;
    std::string script = "wait 1\nget CarParkGameRule.missionCount\n";
    for (int i = 0; i < samples; ++i)
        script +=
            "drive 1\nget car2/PassengerDoor:Transform.localEulerAngles\nget CarParkGameRule.missionCount\ntexts\n";
    script += "drive\nget CarParkGameRule.missionCount\nstats\n";
    auto answers = PlayReal("--level 9 --car car2", script);
    ASSERT_EQ(answers.size(), 2u + samples * 4 + 3) << (answers.empty() ? "" : answers.back().ToJson());
    EXPECT_EQ(answers[1]["value"].AsInt(), 2) << "both stops count";

    // Open, then shut, once a stop.
    int openings = 0;
    bool open = false, announced = false, announcedEarly = false;
    for (int i = 0; i < samples; ++i) {
        size_t at = 2 + i * 4;
        if (answers[at]["value"]["result"].AsString() == "won") break;
        bool nowOpen = Opening(answers[at + 1]["value"]) > 60;
        if (nowOpen && !open) ++openings;
        open = nowOpen;
        if (Contains(answers[at + 3]["value"], "All stops served")) {
            announced = true;
            if (answers[at + 2]["value"].AsInt() != 0) announcedEarly = true;
        }
    }
    EXPECT_EQ(openings, 2);
    EXPECT_TRUE(announced);
    EXPECT_FALSE(announcedEarly);
    EXPECT_FALSE(open) << "the door is shut when the bus drives on";

    const Value& result = answers[answers.size() - 3]["value"];
    EXPECT_EQ(result["result"].AsString(), "won") << result.ToJson();
    EXPECT_EQ(answers[answers.size() - 2]["value"].AsInt(), 0);
    EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);
}

// Level 10, the first transporter: the counter shows the cars to deliver; while the player drives a
// small car a marker floats above it, the truck's dashboard folds away, and the cab view hides the
// marker; back in the transporter the marker goes.
TEST(LevelDetails, TheSmallCarBeingDrivenIsMarkedAndTheTruckDashboardFoldsAway) {
    auto answers = PlayReal("--level 10 --car car3",
                            "wait 1\ntexts\nget /UserCarArrow:Transform.localScale\n"
                            "drive 40\nget CarParkGameRule.SmallCarChangeCameraFlag\n"
                            "get /UserCarArrow:Transform.localScale\nget /UserCarArrow:Transform.position\n"
                            "get SmallCar1:Transform.position\nget SmallCar2:Transform.position\n"
                            "get MobileCarControl/Dashboard:Transform.localScale\n"
                            "key C down\nwait 0.1\nkey C up\nwait 0.5\nget /UserCarArrow/Model:Transform.localScale\n"
                            "key C down\nwait 0.1\nkey C up\nwait 0.5\nget /UserCarArrow/Model:Transform.localScale\n"
                            "stats\n");
    ASSERT_EQ(answers.size(), 21u) << (answers.empty() ? "" : answers.back().ToJson());
    EXPECT_TRUE(Contains(answers[1]["value"], "0/3"))
        << "the load and its two cars to deliver: " << answers[1]["value"].ToJson();
    EXPECT_EQ(answers[2]["value"][0].AsFloat(), 0) << "no marker over the transporter";

    ASSERT_TRUE(answers[4]["value"].AsBool()) << "driving a small car by 40 s";
    EXPECT_EQ(answers[5]["value"][0].AsFloat(), 1);
    // Above whichever of the two cars is being driven.
    const Value& marker = answers[6]["value"];
    const Value* driven = nullptr;
    float best = 1e9f;
    for (const Value* car : {&answers[7]["value"], &answers[8]["value"]}) {
        float d = std::hypot(marker[0].AsFloat() - (*car)[0].AsFloat(), marker[2].AsFloat() - (*car)[2].AsFloat());
        if (d < best) best = d, driven = car;
    }
    ASSERT_NE(driven, nullptr);
    EXPECT_NEAR(marker[1].AsFloat() - (*driven)[1].AsFloat(), 3.4, 0.05);
    EXPECT_LT(best, 0.05);
    // The truck's gauges would show the parked truck and cover the small car below them.
    EXPECT_EQ(answers[9]["value"][0].AsFloat(), 0) << "the truck's dashboard is folded away";
    EXPECT_EQ(answers[14]["value"][0].AsFloat(), 0) << "the cab view hides the marker";
    EXPECT_EQ(answers[19]["value"][0].AsFloat(), 1) << "the chase view shows it again";
    EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);
}

// A trailer level counts its delivery: nothing of it at the start, all of it once the trailer is
// dropped. A transporter level counts its load, delivered when the unloading starts, and each car
// driven off its deck; coupling the transporter itself delivers nothing.
TEST(LevelDetails, TheCargoCounterCountsTheTrailerOrTheCarsDelivered) {
    for (auto [level, before, after] : {std::tuple{"8 --car car1", "0/1", "1/1"}, {"24 --car car3", "0/3", "3/3"}}) {
        SCOPED_TRACE(level);
        auto answers = PlayReal(std::string("--level ") + level, "wait 1\ntexts\ndrive\ntexts\nstats\n");
        ASSERT_EQ(answers.size(), 5u) << (answers.empty() ? "" : answers.back().ToJson());
        EXPECT_TRUE(Contains(answers[1]["value"], before)) << answers[1]["value"].ToJson();
        EXPECT_EQ(answers[2]["value"]["result"].AsString(), "won");
        EXPECT_TRUE(Contains(answers[3]["value"], after)) << answers[3]["value"].ToJson();
        EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);
    }
}

// A parking level counts nothing, so its counter stays hidden.
TEST(LevelDetails, AParkingLevelShowsNoCargoCounter) {
    auto answers = PlayReal("--level 3 --car car1", "wait 1\ntexts\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(Contains(answers[1]["value"], "/0")) << answers[1]["value"].ToJson();
}

// Full throttle into the depot building knocks the camera about; reversing fast lifts the view
// over the truck to show the ground behind it, and driving on forwards brings the chase view back.
TEST(LevelDetails, AHardKnockShakesTheCameraAndFastReversingShowsTheGroundBehindWithSidesKept) {
    std::string knock = "wait 1.5\nkey W down\n";
    const int samples = 70;
    for (int i = 0; i < samples; ++i) knock += "wait 0.1\nget SmoothFollow.isShaking\n";
    auto crash = PlayReal("--level 6 --car car3", knock);
    ASSERT_EQ(crash.size(), 2u + samples * 2);
    int shaking = 0;
    for (int i = 0; i < samples; ++i) shaking += crash[3 + i * 2]["value"].AsBool() ? 1 : 0;
    EXPECT_GE(shaking, 2) << "the half-second shake was seen";
    EXPECT_LE(shaking, 12);

    auto reverse = PlayReal("--level 26 --car car3",
                            "wait 1.5\nkey R down\nwait 0.1\nkey R up\nkey W down\nwait 5\n"
                            "get SmoothFollow.nowFollowData\n"
                            "see car3 2.5 0 -8\nsee car3 -2.5 0 -8\n"
                            "key W up\nkey Space down\nwait 2\nkey Space up\n"
                            "key R down\nwait 0.1\nkey R up\nkey W down\nwait 3\n"
                            "get SmoothFollow.nowFollowData\nstats\n");
    ASSERT_EQ(reverse.size(), 20u) << (reverse.empty() ? "" : reverse.back().ToJson());
    EXPECT_EQ(reverse[6]["value"]["name"].AsString(), "CarBack");
    // The reverse view keeps the driver's sides: the ground behind the truck on its right shows
    // on the right of the screen, and the steering keys turn the way they look.
    const Value& right = reverse[7]["value"];
    const Value& left = reverse[8]["value"];
    EXPECT_TRUE(right["inView"].AsBool() && left["inView"].AsBool()) << right.ToJson() << left.ToJson();
    EXPECT_GT(right["screen"][0].AsFloat(), left["screen"][0].AsFloat() + 40);
    EXPECT_EQ(reverse[18]["value"]["name"].AsString(), "Camera1");
    EXPECT_EQ(reverse.back()["value"]["faults"].AsInt(), 0);
}

// Backing up at full pedal on the flat, every vehicle goes clearly past the 4 m/s at which the
// reverse view takes over, and the view comes within a few seconds: a top reverse speed at the
// threshold itself left it to chance. The test yard, backing towards its trailer, has it too.
TEST(LevelDetails, EveryVehicleBackingUpAtFullPedalGetsTheReverseView) {
    for (const char* car :
         {"--level 31 --car car1", "--level 31 --car car2", "--level 31 --car car3", "--level 31 --car car4",
          "--level 31 --car car5", "--level 31 --car car6", "--scene Yard"}) {
        auto answers = PlayReal(car,
                                "wait 1.5\nkey R down\nwait 0.1\nkey R up\nkey W down\nwait 4.5\n"
                                "get SmoothFollow.nowFollowData\nget VehicleDrive.speed\nkey W up\n");
        ASSERT_EQ(answers.size(), 9u) << car << ": " << (answers.empty() ? "" : answers.back().ToJson());
        EXPECT_EQ(answers[6]["value"]["name"].AsString(), "CarBack") << car;
        EXPECT_GT(answers[7]["value"].AsFloat(), 4 * 3.6f * 1.05f) << car << ": reverse speed, km/h";
    }
}

// The cab driver leans with the steering of every layout, tilt included, and the cab's rev
// needle stays within its dial up to the governor.
TEST(LevelDetails, TheCabDriverLeansWithTiltSteeringAndTheRevNeedleStaysOnItsDial) {
    auto answers = PlayReal("--level 3 --car car4",
                            "wait 1\ncall CarControlUI.ChangeCtrl 1\ntilt 0.4\nwait 1\n"
                            "get DriverMan.oldAxis\ntilt -0.4\nwait 1\nget DriverMan.oldAxis\n"
                            "get CarMachineCtrl.EngineRPMs_2\nget VehicleDrive.maxEngineRPM\n");
    ASSERT_EQ(answers.size(), 10u) << (answers.empty() ? "" : answers.back().ToJson());
    EXPECT_GT(answers[4]["value"].AsFloat(), 0.5);
    EXPECT_LT(answers[7]["value"].AsFloat(), -0.5);
    float sweep = answers[8]["value"].AsFloat() * answers[9]["value"].AsFloat() * 1.05f;
    EXPECT_LT(sweep, -120) << "the needle moves visibly";
    EXPECT_GT(sweep, -300) << "and never comes round past its start";
}

// The showroom at the end of level 29 has display lights that cycle through red, green and blue.
TEST(LevelDetails, TheShowroomDisplayLightsCycleTheirColours) {
    const int samples = 24;
    std::string script = "wait 0.5\n";
    for (int i = 0; i < samples; ++i) script += "wait 0.125\nget DisplayLights:Light.color\n";
    auto answers = PlayReal("--level 29 --car car3", script);
    ASSERT_EQ(answers.size(), 1u + samples * 2);
    int strongest[3] = {0, 0, 0};
    for (int i = 0; i < samples; ++i) {
        const Value& c = answers[2 + i * 2]["value"];
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (c[k].AsFloat() > c[best].AsFloat()) best = k;
        ++strongest[best];
    }
    EXPECT_GT(strongest[0], 0);
    EXPECT_GT(strongest[1], 0);
    EXPECT_GT(strongest[2], 0);
}

// Off the edge of the level's ground is a crash: reversing off the end of the ski lodge's approach
// ends the level there. The last delivery of the trailer swap ends at the yard's exit, and driving
// through it wins.
TEST(LevelDetails, DrivingOffTheGroundIsACrashAndTheExitEndsTheLevel) {
    auto off = PlayReal("--level 22 --car car3",
                        "wait 1.5\nkey R down\nwait 0.1\nkey R up\nkey W down\nwait 8\n"
                        "get CarParkGameRule.isFail\ntexts\nget SmoothFollow.nowFollowData\nstats\n");
    ASSERT_EQ(off.size(), 10u) << (off.empty() ? "" : off.back().ToJson());
    EXPECT_TRUE(off[6]["value"].AsBool());
    EXPECT_TRUE(Contains(off[7]["value"], "Your vehicle crashed!")) << off[7]["value"].ToJson();
    EXPECT_EQ(off[8]["value"]["name"].AsString(), "Dead");
    EXPECT_EQ(off.back()["value"]["faults"].AsInt(), 0);

    auto exit = PlayReal("--level 38 --car car3", "wait 1\ndrive\nget MissionHandle.nowTarget\nstats\n");
    ASSERT_EQ(exit.size(), 4u) << (exit.empty() ? "" : exit.back().ToJson());
    EXPECT_EQ(exit[1]["value"]["result"].AsString(), "won") << exit[1]["value"].ToJson();
    EXPECT_NE(exit[2]["value"].AsString().find("EndPoint"), std::string::npos) << exit[2]["value"].ToJson();
    EXPECT_EQ(exit.back()["value"]["faults"].AsInt(), 0);
}

// The night-shift warehouse rolls up its loading door once the trailer is coupled, and rolls it
// down again behind the delivery; the transporter shuts its back door for the haul and opens it
// again to unload.
TEST(LevelDetails, TheWarehouseDoorOpensForTheDeliveryAndTheTransporterShutsItsBackDoorToHaul) {
    auto dock = PlayReal("--level 32 --car car3",
                         "wait 1\nget Level32/LoadingDoor/Shutter:Transform.localScale\nstore DoorIsOpened\n"
                         "drive last-bay\nget Level32/LoadingDoor/Shutter:Transform.localScale\nstore DoorIsOpened\n"
                         "drive\nstore DoorIsOpened\nstats\n");
    ASSERT_EQ(dock.size(), 9u) << (dock.empty() ? "" : dock.back().ToJson());
    EXPECT_NEAR(dock[1]["value"][1].AsFloat(), 1, 0.01) << "shut at the start";
    EXPECT_EQ(dock[2]["value"].AsInt(), 0);
    EXPECT_EQ(dock[3]["value"]["result"].AsString(), "at last bay");
    EXPECT_LT(dock[4]["value"][1].AsFloat(), 0.1) << "rolled up while the trailer is backed in";
    EXPECT_EQ(dock[5]["value"].AsInt(), 1);
    EXPECT_EQ(dock[6]["value"]["result"].AsString(), "won");
    EXPECT_EQ(dock[7]["value"].AsInt(), 0) << "shut again behind the delivery";
    EXPECT_EQ(dock.back()["value"]["faults"].AsInt(), 0);

    const int samples = 30;
    std::string script = "wait 1\n";
    for (int i = 0; i < samples; ++i) script += "drive 4\nget Door1:UITween.isShow\n";
    auto haul = PlayReal("--level 10 --car car3", script);
    ASSERT_EQ(haul.size(), 1u + samples * 2);
    std::string doors;  // o open, s shut, a letter a change
    for (int i = 0; i < samples; ++i) {
        char now = haul[2 + i * 2]["value"].AsBool() ? 'o' : 's';
        if (doors.empty() || doors.back() != now) doors += now;
    }
    EXPECT_EQ(doors, "soso") << "open to load, shut to haul, open to unload";
}

// At the showroom the entrance door flashes red, green and yellow; the marker of the level's edge
// is hidden in play. A trailer is held still until the truck couples it and then rolls free.
TEST(LevelDetails, TheShowroomDoorFlashesTheEdgeIsUnseenAndACoupledTrailerRollsFree) {
    const int samples = 12;
    std::string script = "wait 0.5\nget EdgeWall:MeshRenderer.enabled\n";
    for (int i = 0; i < samples; ++i) script += "wait 0.1\nget ColorDoor.color\n";
    auto show = PlayReal("--level 29 --car car3", script + "stats\n");
    ASSERT_EQ(show.size(), 3u + samples * 2u) << (show.empty() ? "" : show.back().ToJson());
    EXPECT_FALSE(show[1]["value"].AsBool());
    bool red = false, green = false, yellow = false;
    for (int i = 0; i < samples; ++i) {
        const Value& c = show[3 + i * 2]["value"];
        float r = c[0].AsFloat(), g = c[1].AsFloat(), b = c[2].AsFloat();
        red |= r > 0.4f && g < 0.1f;
        green |= g > 0.4f && r < 0.1f;
        yellow |= r > 0.4f && g > 0.4f && b < 0.1f && r < 0.55f;  // at half strength
    }
    EXPECT_TRUE(red && green && yellow);
    EXPECT_EQ(show.back()["value"]["faults"].AsInt(), 0);

    auto haul = PlayReal("--level 13 --car car3",
                         "wait 1\nget RigidbodyisKinematicChecker.preIskinematicState\ndrive 25\n"
                         "get RigidbodyisKinematicChecker.preIskinematicState\ndrive\nstats\n");
    ASSERT_EQ(haul.size(), 6u) << (haul.empty() ? "" : haul.back().ToJson());
    EXPECT_TRUE(haul[1]["value"].AsBool()) << "held before coupling";
    EXPECT_FALSE(haul[3]["value"].AsBool()) << "free once coupled";
    EXPECT_EQ(haul[4]["value"]["result"].AsString(), "won");
    EXPECT_EQ(haul.back()["value"]["faults"].AsInt(), 0);
}

// Reversing onto the trailer of level 8, in each of the chase views, the ground from the truck's
// rear bumper to six metres behind it is in sight and clear of every control, on screens from 4:3
// to 21:9.
TEST(LevelDetails, ReversingToTheTrailerTheGroundBehindTheTruckIsInSightAtEverySize) {
    const float rear = -4.12f;  // car1's rear bumper, metres behind its middle
    const char* views[] = {"Camera1", "Camera2", "Camera3"};
    std::string script = "drive 34\n";
    for (const char* view : views) {
        script += std::string("call SmoothFollow.ChangeCameraByName \"") + view + "\" false\nwait 0.3\n";
        for (float back : {1.0f, 3.5f, 6.0f})
            for (float side : {-1.1f, 0.0f, 1.1f})
                script += "see car1 " + std::to_string(side) + " 0 " + std::to_string(rear - back) + "\n";
    }
    for (const char* size : {"1024x768", "1280x720", "1920x1080", "1680x720", "2560x1080"}) {
        auto answers = PlayReal(std::string("--level 8 --car car1 --size ") + size, script);
        ASSERT_EQ(answers.size(), 1u + 3 * 11) << size;
        EXPECT_EQ(answers[0]["value"]["result"].AsString(), "driving") << size;
        for (size_t v = 0; v < 3; ++v)
            for (size_t i = 0; i < 9; ++i) {
                const Value& seen = answers[1 + v * 11 + 2 + i]["value"];
                EXPECT_TRUE(seen["inView"].AsBool()) << size << " " << views[v] << ": " << seen.ToJson();
                EXPECT_TRUE(seen["under"].AsArray().empty()) << size << " " << views[v] << ": " << seen.ToJson();
            }
    }
}

// Where the next step of a level comes into sight, no gauge, map or label of the interface
// covers it: cases where one of them once did.
TEST(LevelDetails, TheNextTargetInSightIsClearOfTheInterface) {
    struct Case {
        int level;
        const char* seconds;
        const char* size;
    } cases[] = {
        {4, "8", "1024x768"},    // the minimap
        {6, "2", "1280x720"},    // the speedometer
        {6, "8", "1280x720"},    // the minimap
        {10, "2", "2560x1080"},  // the speedometer
        {14, "8", "1280x720"},   // the best-time line
        {15, "2", "2560x1080"},  // the best-time line
    };
    for (const auto& c : cases) {
        std::string where = "level " + std::to_string(c.level) + " at " + c.size;
        auto seen = PlayReal("--level " + std::to_string(c.level) + " --size " + c.size,
                             std::string("drive ") + c.seconds + "\nsee MissionArrow.point\n");
        ASSERT_EQ(seen.size(), 2u) << where;
        EXPECT_TRUE(seen[1]["value"]["inView"].AsBool()) << where << ": " << seen[1]["value"].ToJson();
        EXPECT_TRUE(seen[1]["value"]["under"].AsArray().empty()) << where << ": " << seen[1]["value"].ToJson();
    }
}

// Level 3 stores its steps as a saved list, not as placed objects: the level rules rebuild them from
// the list when the level starts, and the level plays through them to the win.
TEST(LevelDetails, ALevelStoredAsASavedStepListIsRebuiltAndWon) {
    Value level = Value::Parse(
        testing_support::ReadFile(std::string(KERBSIDE_SOURCE_DIR) + "/content/templates/Level/Level3.json"));
    const Value& saved = level["components"][0]["nodesSave"];
    ASSERT_EQ(saved.Size(), 5u);
    for (const auto& child : level["children"].AsArray())
        EXPECT_FALSE(child["from"].IsString() && child["from"].AsString().rfind("Items/", 0) == 0)
            << "no step is placed beside the saved list";

    auto answers =
        PlayReal("--level 3 --car car1",
                 "wait 1\nget Level3:MissionHandle.nodes\nget (引导点)GuidePoint--Running...:Transform.position\n"
                 "drive\nstats\n");
    ASSERT_EQ(answers.size(), 5u) << (answers.empty() ? "" : answers.back().ToJson());
    const Value& nodes = answers[1]["value"];
    ASSERT_EQ(nodes.Size(), 5u);
    EXPECT_TRUE(nodes[0].IsNull()) << "the start step is spent once the vehicle is placed";
    EXPECT_EQ(nodes[4].AsString(), "Level3/(完成任务)MissionComplete:SuccessNode");
    const Value& ring = answers[2]["value"];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ring[i].AsFloat(), saved[1]["position"][i].AsFloat(), 0.01);
    EXPECT_EQ(answers[3]["value"]["result"].AsString(), "won");
    EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);
}

// A running engine goes quiet while the game is paused and hums again on resume; the small cars
// on a transporter have steering wheels that follow the steering.
TEST(LevelDetails, TheEngineFallsSilentInThePauseAndTheSmallCarsWheelFollowsTheSteering) {
    auto pause = PlayReal("--level 3 --car car1",
                          "wait 1.5\nget engineSound:AudioSource.mute\ntap PauseButton\nwait 0.5\n"
                          "get engineSound:AudioSource.mute\ntap Resume\nwait 0.5\nget engineSound:AudioSource.mute\n");
    ASSERT_EQ(pause.size(), 8u) << (pause.empty() ? "" : pause.back().ToJson());
    EXPECT_FALSE(pause[1]["value"].AsBool());
    EXPECT_TRUE(pause[4]["value"].AsBool()) << "silent in the pause";
    EXPECT_FALSE(pause[7]["value"].AsBool()) << "and back on resume";

    auto steer = PlayReal("--level 10 --car car3",
                          "wait 1\nget SmallCar1/SteeringWheel:Transform.localEulerAngles\nkey D down\nwait 0.5\n"
                          "get SmallCar1/SteeringWheel:Transform.localEulerAngles\nkey D up\n");
    ASSERT_EQ(steer.size(), 6u) << (steer.empty() ? "" : steer.back().ToJson());
    EXPECT_NEAR(steer[1]["value"][2].AsFloat(), 0, 0.5);
    EXPECT_NEAR(steer[4]["value"][2].AsFloat(), 150, 5) << "300 degrees a second towards full lock";
}

// Levels 2 and 4 open on a tip of their own: the game stands still under it, a press in its first
// second does nothing, the next closes it for good, and the level plays on to the win.
TEST(LevelDetails, ATipPanelStopsTheLevelAtItsStartUntilItIsReadAndTappedAway) {
    for (auto [level, tip, title] :
         {std::tuple{"2 --car car1", "Tip2", "Beat the clock"}, {"4 --car car5", "Tip1", "Mind the kerbs"}}) {
        SCOPED_TRACE(level);
        auto answers = PlayReal(std::string("--level ") + level,
                                "wait 0.5\ntexts\nkey Return down\nwait 0.1\nkey Return up\nwait 1.5\ntexts\n"
                                "key Return down\nwait 0.1\nkey Return up\nwait 0.5\ntexts\nstore TipRead_" +
                                    std::string(tip) + "\ndrive\nstats\n");
        ASSERT_EQ(answers.size(), 15u) << (answers.empty() ? "" : answers.back().ToJson());
        const Value& first = answers[1]["value"];
        EXPECT_TRUE(Contains(first, title)) << first.ToJson();
        // Under the panel the clock stands and the early press is lost; only the card's hint has
        // come up since, now that a press counts.
        const char* hint = "Click or press Enter to continue";
        EXPECT_FALSE(Contains(first, hint)) << first.ToJson();
        Value later = answers[6]["value"];
        EXPECT_TRUE(Contains(later, hint)) << later.ToJson();
        auto& shown = later.AsArray();
        std::erase_if(shown, [&](const Value& t) { return t.AsString() == hint; });
        EXPECT_EQ(later.ToJson(), first.ToJson());
        EXPECT_FALSE(Contains(answers[11]["value"], title)) << answers[11]["value"].ToJson();
        EXPECT_EQ(answers[12]["value"].AsInt(), 1) << "read once is enough";
        EXPECT_EQ(answers[13]["value"]["result"].AsString(), "won") << answers[13]["value"].ToJson();
        EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);
    }
}

// The tight reversing yards (levels 6, 18 and 33) offer a high view over the yard in place of the
// low chase view as the camera button's third press; other levels keep the chase view there.
TEST(LevelDetails, TheTightYardsOfferAnOverheadViewInTheCameraCycle) {
    const std::string script =
        "wait 1.5\nget CarParkGameRule.cameraList\n"
        "key C down\nkey C up\nwait 0.2\nkey C down\nkey C up\nwait 2\nget SmoothFollow.nowFollowData\n";
    for (int level : {6, 18, 33}) {
        auto tight = PlayReal("--level " + std::to_string(level) + " --car car3", script);
        ASSERT_EQ(tight.size(), 9u) << level;
        EXPECT_EQ(tight[1]["value"].ToJson(), R"(["Camera1","Camera2","Overhead","Camera4"])") << level;
        const Value& view = tight[8]["value"];
        EXPECT_EQ(view["name"].AsString(), "Overhead") << level;
        EXPECT_GT(view["angleOffset"][0].AsFloat(), 45) << "it looks down on the yard";
    }
    auto open = PlayReal("--level 3 --car car3", script);
    ASSERT_EQ(open.size(), 9u);
    EXPECT_EQ(open[8]["value"]["name"].AsString(), "Camera3");
}

namespace {

/// Where a transform's forward axis points, from its Euler angles (z, then x, then y; degrees).
std::array<double, 3> Forward(const Value& euler) {
    const double rad = 3.14159265358979 / 180, x = euler[0].AsDouble() * rad, y = euler[1].AsDouble() * rad;
    return {std::sin(y) * std::cos(x), -std::sin(x), std::cos(y) * std::cos(x)};
}

/// Degrees between an axis and the line from one position to another.
double AimError(const std::array<double, 3>& axis, const Value& from, const Value& to) {
    double d[3], len = 0, dot = 0;
    for (int i = 0; i < 3; ++i) {
        d[i] = to[i].AsDouble() - from[i].AsDouble();
        len += d[i] * d[i];
    }
    for (int i = 0; i < 3; ++i) dot += axis[i] * d[i] / std::sqrt(len);
    return std::acos(std::clamp(dot, -1.0, 1.0)) * 180 / 3.14159265358979;
}

}  // namespace

// The transporter's ramp hangs on a hydraulic ram each side: the cylinder on the frame and the rod
// on the ramp stay aimed at each other as the ramp swings.
TEST(LevelDetails, TheTransporterRampsRamsStayAimedAsItSwings) {
    const std::string ram = "Level10/Fou1/RamL", rod = "Level10/Fou1/Door1/Ramp/RamRodL";
    std::string script = "wait 1\n";
    const int samples = 8;
    for (int i = 0; i < samples; ++i)
        script += "drive 3\nget " + ram + ":Transform.position\nget " + ram + ":Transform.eulerAngles\nget " + rod +
                  ":Transform.position\nget " + rod + ":Transform.eulerAngles\n";
    auto answers = PlayReal("--level 10 --car car2", script);
    ASSERT_EQ(answers.size(), 1u + samples * 5) << (answers.empty() ? "" : answers.back().ToJson());
    double lowest = 360, highest = -360;
    for (int i = 0; i < samples; ++i) {
        SCOPED_TRACE(i);
        const Value &ramAt = answers[2 + i * 5]["value"], &ramAngles = answers[3 + i * 5]["value"];
        const Value &rodAt = answers[4 + i * 5]["value"], &rodAngles = answers[5 + i * 5]["value"];
        EXPECT_LT(AimError(Forward(ramAngles), ramAt, rodAt), 1) << "the cylinder points at the rod's end";
        EXPECT_LT(AimError(Forward(rodAngles), rodAt, ramAt), 1) << "the rod points back at the cylinder";
        double pitch = std::remainder(ramAngles[0].AsDouble(), 360);
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    EXPECT_GT(highest - lowest, 30) << "the ram swung with the ramp";
}

// The try-out yard, where a level's steps are tried by hand: the step that waits for the key A
// holds the level, sign shown, until A is pressed; the other steering key does not count. Then the
// level carries on to its guide point and is won.
TEST(LevelDetails, TheTryOutYardsKeyStepHoldsTheLevelUntilAIsPressed) {
    const std::string step = "TryOutLevel/(按键继续)PressKey--Running...:MClickMissionNode";
    auto answers =
        PlayReal("--scene MissionTryOut --car car1",
                 "wait 1\nget MissionHandle.nowTarget\ntexts\n"
                 "key D down\nwait 3\nkey D up\nget MissionHandle.nowTarget\nget CarParkGameRule.isGameOver\n"
                 "key A down\nwait 0.2\nkey A up\nget MissionHandle.nowTarget\ntexts\n"
                 "drive\nstats\n");
    ASSERT_EQ(answers.size(), 15u) << (answers.empty() ? "" : answers.back().ToJson());
    EXPECT_EQ(answers[1]["value"].AsString(), step);
    EXPECT_TRUE(Contains(answers[2]["value"], "Press A to go on"));
    EXPECT_EQ(answers[6]["value"].AsString(), step) << "steering right does not go on";
    EXPECT_FALSE(answers[7]["value"].AsBool());
    EXPECT_EQ(answers[11]["value"].AsString(), "TryOutLevel/(引导点)GuidePoint--Running...:GuidePointNode");
    EXPECT_FALSE(Contains(answers[12]["value"], "Press A to go on")) << "the sign goes with the step";
    EXPECT_EQ(answers[13]["value"]["result"].AsString(), "won");
    EXPECT_EQ(answers.back()["value"]["faults"].AsInt(), 0);
}
