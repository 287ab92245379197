#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/text.h"
#include "engine/core/value.h"
#include "support/test_game.h"

using engine::Value;
using testing_support::TempDir;

namespace {

struct Session {
    std::vector<Value> answers;
    int status = -1;
};

/// Runs the harness with a script, the way an acceptance script would: on the real content, or on
/// the test fixtures.
Session Run(const std::string& args, const std::string& script, bool fixtures) {
    TempDir dir;
    auto file = dir.Path() / "script.txt";
    std::ofstream(file) << script;
    // The GL driver's own allocations outlive the leak check (see tests/CMakeLists.txt).
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ";
    if (fixtures) cmd += "KERBSIDE_CONTENT='" + testing_support::FixturesDir().string() + "' ";
    cmd +=
        "'" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-playtest' " + args + " '" + file.string() + "' 2>/dev/null";
    Session run;
    FILE* p = popen(cmd.c_str(), "r");
    char line[4096];
    while (p && fgets(line, sizeof line, p)) run.answers.push_back(Value::Parse(line));
    int status = p ? pclose(p) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Session Play(const std::string& args, const std::string& script) { return Run(args, script, true); }
Session PlayReal(const std::string& args, const std::string& script) { return Run(args, script, false); }

TEST(PlaytestHarness, AnswersEachCommandWithOneLine) {
    Session run = Play("--scene Other --seed 3",
                       "scene\n"
                       "wait 0.5\n"
                       "store UserData_money 250\n"
                       "store UserData_money\n"
                       "store nothing\n"
                       "get Lonely:Transform.position\n"
                       "set Lonely:Transform.position '[1, 2, 3]'\n"
                       "call Lonely:Transform.SetSiblingIndex 0\n"
                       "stats\n");
    ASSERT_EQ(run.answers.size(), 9u);
    for (const auto& a : run.answers) EXPECT_TRUE(a["ok"].AsBool()) << a.ToJson();
    EXPECT_EQ(run.answers[0]["value"].AsString(), "Other");
    EXPECT_EQ(run.answers[3]["value"].AsInt(), 250);
    EXPECT_TRUE(run.answers[4]["value"].IsNull());
    EXPECT_EQ(run.answers[5]["value"].ToJson(), "[0,5,-10]");
    EXPECT_EQ(run.answers[6]["value"].ToJson(), "[1,2,3]");
    EXPECT_EQ(run.answers[8]["value"]["faults"].AsInt(), 0);
    EXPECT_EQ(run.status, 0);
}

TEST(PlaytestHarness, AFailedCommandAnswersWithItsErrorAndExitStatusOne) {
    Session run = Play("--scene Other", "scene\nget NoSuchType.field\nscene\n");
    ASSERT_EQ(run.answers.size(), 2u) << "the harness stops at the first failure";
    EXPECT_FALSE(run.answers[1]["ok"].AsBool());
    EXPECT_NE(run.answers[1]["error"].AsString().find("NoSuchType"), std::string::npos);
    EXPECT_EQ(run.status, 1);
}

TEST(PlaytestHarness, UntilSceneGivesUpAfterSixtySeconds) {
    Session run = Play("--scene Other", "until scene Small\n");
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_FALSE(run.answers[0]["ok"].AsBool());
    EXPECT_NE(run.answers[0]["error"].AsString().find("60 s"), std::string::npos);
}

}  // namespace

namespace {

TEST(PlaytestHarness, TheSameSeedAndScriptGiveTheSamePoseWithAndWithoutDrawing) {
    const std::string script =
        "wait 0.5\nkey Up down\nkey Right down\nwait 2.5\nkey Right up\nkey Left down\nwait 1\nkey Up up\n"
        "key Space down\nwait 1\nget Truck:Transform.position\nget Trailer:Transform.eulerAngles\nstats\n";
    Session plain = PlayReal("--scene Yard --seed 5", script);
    Session drawn = PlayReal("--scene Yard --seed 5 --draw", script);
    ASSERT_EQ(plain.answers.size(), drawn.answers.size());
    size_t n = plain.answers.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(plain.answers[n - 3].ToJson(), drawn.answers[n - 3].ToJson());
    EXPECT_EQ(plain.answers[n - 2].ToJson(), drawn.answers[n - 2].ToJson());
    EXPECT_GT(std::abs(plain.answers[n - 3]["value"][2].AsDouble() + 6), 1) << "the truck did drive";
    EXPECT_EQ(plain.answers[n - 1]["value"]["faults"].AsInt(), 0);
    EXPECT_GT(drawn.answers[n - 1]["value"]["triangles"].AsInt(), 1000) << "frames were drawn";
}

TEST(Game, WithoutADisplayItSaysSoInOneSentenceAndExitsWithOne) {
    TempDir dir;
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(KERBSIDE_BINARY_DIR) +
                      "/kerbside' --data-dir '" + dir.Path().string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(out, "Kerbside needs a display to draw on, and none could be opened.\n");
}

}  // namespace

namespace {

/// Every level with a route for the test driver, found in the routes folder, so a new level is
/// driven as soon as its route is written (the list is read when the tests are built).
std::vector<int> RoutedLevels(int from = 1) {
    std::vector<int> levels;
    for (int n = from; n <= 40; ++n)
        if (std::filesystem::exists(std::filesystem::path(KERBSIDE_SOURCE_DIR) / "tests/playtest/routes" /
                                    ("Level" + std::to_string(n) + ".json")))
            levels.push_back(n);
    return levels;
}

/// The vehicle a level is driven in here: the six take turns along the levels, so each is proven
/// on a sixth of them (all 240 pairs are driven by scripts/drive-all).
std::string TurnVehicle(int level) { return "car" + std::to_string((level - 1) % 6 + 1); }

class DrivenLevel : public ::testing::TestWithParam<int> {};

TEST_P(DrivenLevel, TheTestDriverWinsItAndTheWinIsSaved) {
    int n = GetParam();
    // Winning the last level stores a flag for a level 41 that no screen lists.
    std::string next = "level" + std::to_string(n + 1) + "_isunlcok";
    Session run = PlayReal("--level " + std::to_string(n) + " --car " + TurnVehicle(n),
                           "wait 1\ndrive\nstore level" + std::to_string(n) + "_nowStars\nstore " + next + "\nstats\n");
    ASSERT_EQ(run.answers.size(), 5u);
    const Value& result = run.answers[1]["value"];
    EXPECT_EQ(result["result"].AsString(), "won") << TurnVehicle(n) << ": " << result.ToJson();
    EXPECT_GE(result["stars"].AsInt(), 1);
    EXPECT_EQ(result["collisions"].AsInt(), 0);
    EXPECT_EQ(run.answers[2]["value"].AsInt(), result["stars"].AsInt());
    EXPECT_EQ(run.answers[3]["value"].AsInt(), 1) << "the next level is unlocked";
    EXPECT_EQ(run.answers[4]["value"]["faults"].AsInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, DrivenLevel, ::testing::ValuesIn(RoutedLevels()), [](const auto& info) {
    return "level" + std::to_string(info.param) + "_" + TurnVehicle(info.param);
});

}  // namespace

namespace {

/// A way to lose, played through the controls: which level, what the player does after the
/// first tip, and the banner that says why.
struct Loss {
    const char* name;
    int level;
    const char* play;
    const char* banner;  ///< Empty where the panel opens at once.
};

void PrintTo(const Loss& loss, std::ostream* os) { *os << loss.name; }

class LosingByPlaying : public ::testing::TestWithParam<Loss> {};

TEST_P(LosingByPlaying, OpensTheFailPanelOnceAndPaysNothing) {
    const Loss& loss = GetParam();
    const std::string tip = "wait 3.5\ndrag 640 300 641 300 0.1\nwait 0.5\n";
    Session run = PlayReal("--level " + std::to_string(loss.level),
                           "store UserData_money\n" + tip + loss.play +
                               "wait 6\ntexts\nget CarParkUICtrl.isShowFail\nget CarParkGameRule.isGameOver\n"
                               "wait 4\ntexts\nstore UserData_money\nstats\n");
    ASSERT_GE(run.answers.size(), 8u) << loss.name;
    auto at = [&](int fromEnd) -> const Value& { return run.answers[run.answers.size() - fromEnd]["value"]; };
    auto count = [](const Value& texts, const std::string& text) {
        int n = 0;
        for (size_t i = 0; i < texts.Size(); ++i) n += texts[i].AsString() == text;
        return n;
    };
    EXPECT_EQ(count(at(7), "Level failed"), 1) << loss.name << ": " << at(7).ToJson();
    if (*loss.banner) {
        EXPECT_EQ(count(at(7), loss.banner), 1) << loss.name << ": " << at(7).ToJson();
    }
    EXPECT_TRUE(at(6).AsBool()) << loss.name;
    EXPECT_FALSE(at(5).AsBool()) << loss.name << ": a lost level is not won";
    EXPECT_EQ(count(at(3), "Level failed"), 1) << loss.name << ": the panel stays one panel";
    EXPECT_EQ(at(2).ToJson(), run.answers[0]["value"].ToJson()) << loss.name << ": nothing is paid";
    EXPECT_EQ(at(1)["faults"].AsInt(), 0) << loss.name;
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevels, LosingByPlaying,
    ::testing::Values(Loss{"time", 1, "wait 72\n", "Time Out!"},
                      // Hard left from the start, then straight on over the yard's kerb.
                      Loss{"crash", 3, "key Up down\nkey Left down\nwait 4\nkey Left up\nwait 4\n",
                           "Your vehicle crashed!"},
                      // Ahead, then a touch of left into the fenced-off concrete.
                      Loss{"dead zone", 3, "key Up down\nwait 3.6\nkey Left down\nwait 0.6\nkey Left up\nwait 2\n", ""},
                      // Flat out up the yard with the crates, then a hard right and left.
                      Loss{"goods", 16,
                           "key Up down\nwait 9.5\nkey Right down\nwait 2.5\nkey Right up\n"
                           "key Left down\nwait 1.5\nkey Left up\nkey Up up\nkey Space down\nwait 2\n",
                           "All the goods lost!"}),
    [](const ::testing::TestParamInfo<Loss>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace

namespace {

TEST(Dashboard, EveryButtonTappedDoesSomethingToSeeOrHear) {
    // Each tap goes through real hit testing; each is followed by the question that shows its effect.
    const std::string sw = "MobileCarControl/Dashboard/Switches/";
    struct Step {
        std::string tap, ask, expect;
    } steps[] = {
        {sw + "LeftFlash", "get CarMachineCtrl.backFlashType", "1"},
        {sw + "RightFlash", "get CarMachineCtrl.backFlashType", "2"},
        {sw + "TwoFlash", "get CarMachineCtrl.backFlashType", "3"},
        {sw + "Wiper", "get CarMachineCtrl.swperOn", "true"},
        {sw + "CarLight", "get CarMachineCtrl.carLightState", "1"},
        {sw + "Trumpet", "call AudioManager.PlayingCount TruckSiren", "1"},
        {sw + "Engine", "get VehicleDrive.engineRunning", "false"},
        {sw + "Engine", "get VehicleDrive.engineRunning", "true"},
        {"MobileCarControl/Gear", "get DirCtrl.isD", "false"},
        {"MobileCarControl/Gear", "get DirCtrl.isD", "true"},
        {"MusicButton", "get HUD/MusicButton/MusicText:Text.text", "\"MUSIC 1\""},
        {"ViewButton", "get CarParkGameRule.nowCameraIndex", "1"},
        {"PauseButton", "get CarParkGameRule.gameState", "1"},
    };
    std::string script = "wait 3.5\ndrag 640 300 641 300 0.1\nwait 0.5\n";
    for (const auto& s : steps) script += "tap " + s.tap + "\nwait 0.2\n" + s.ask + "\n";
    Session run = PlayReal("--level 1", script + "stats\n");
    ASSERT_EQ(run.answers.size(), 3 + std::size(steps) * 3 + 1);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Value& tapped = run.answers[3 + i * 3];
        EXPECT_TRUE(tapped["ok"].AsBool()) << steps[i].tap << ": " << tapped.ToJson();
        EXPECT_EQ(run.answers[3 + i * 3 + 2]["value"].ToJson(), steps[i].expect) << steps[i].tap;
    }
    EXPECT_EQ(run.answers.back()["value"]["faults"].AsInt(), 0);
}

TEST(Dashboard, TheControlsAnswerAsSoonAsThePauseIsLifted) {
    // The panel slides away while the game already runs on: a key pressed then must not be lost.
    Session run = PlayReal("--level 1",
                           "wait 3.5\ndrag 640 300 641 300 0.1\nwait 0.5\nkey Escape down\nkey Escape up\nwait 0.5\n"
                           "tap Resume\nkey R down\nwait 0.05\nkey R up\nwait 0.1\nget DirCtrl.isD\n");
    ASSERT_EQ(run.answers.size(), 12u);
    EXPECT_TRUE(run.answers[6]["ok"].AsBool()) << run.answers[6].ToJson();
    EXPECT_EQ(run.answers[11]["value"].ToJson(), "false") << "R put it in reverse";
}

TEST(Dashboard, TheResetButtonPutsTheTruckBackAtTheStart) {
    Session run = PlayReal("--level 1",
                           "wait 3.5\ndrag 640 300 641 300 0.1\nwait 0.5\nget car1:Transform.position\n"
                           "key Up down\nwait 3\nkey Up up\nget car1:Transform.position\n"
                           "tap ResetButton\nwait 1\nget car1:Transform.position\n");
    ASSERT_EQ(run.answers.size(), 11u);
    auto z = [&](size_t i) { return run.answers[i]["value"][2].AsFloat(); };
    EXPECT_GT(z(7) - z(3), 5) << "it drove off";
    EXPECT_NEAR(z(10), z(3), 0.5f) << "and is back where it started";
}

}  // namespace

namespace {

/// The answers' values by the index of the command that asked.
std::string ValueOf(const Session& run, size_t i) {
    return i < run.answers.size() ? run.answers[i]["value"].ToJson() : "missing";
}

/// After half a second, the walker turns for `turn` seconds with `key` (A left, D right), then walks
/// ahead for `ahead` seconds: seven answers.
std::string Walk(const std::string& key, const std::string& turn, const std::string& ahead) {
    return "wait 0.5\nkey " + key + " down\nwait " + turn + "\nkey " + key + " up\nkey W down\nwait " + ahead +
           "\nkey W up\n";
}

/// Turns the walker towards the buggy, walks up beside it and gets in with V: seven answers on the
/// way and four for getting in, the ride settled.
const std::string kIntoTheBuggy = Walk("A", "0.4", "0.9") + "key V down\nwait 0.1\nkey V up\nwait 2.2\n";

/// Turns the walker towards the helicopter and walks up beside it: seven answers.
const std::string kToTheHelicopter = Walk("D", "0.575", "3.75");

TEST(Playground, ByTheControlsAloneTheWalkerGetsInDrivesAndGetsOut) {
    // Turn towards the buggy and walk up to it; V gets in, the gas drives, C gets out.
    Session run = PlayReal("--scene Playground",
                           kIntoTheBuggy +
                               "get Playground.mode\n"                                                     // 11
                               "key W down\nwait 2\nkey W up\nkey Space down\nwait 2\nkey Space up\n"      // 12-17
                               "get Buggy:Transform.position\nkey C down\nwait 0.1\nkey C up\nwait 2.2\n"  // 18-22
                               "get Playground.mode\nget Walker:Player.state\nstats\n");                   // 23-25
    ASSERT_EQ(run.answers.size(), 26u);
    EXPECT_EQ(ValueOf(run, 11), "\"Drive\"");
    Value at = run.answers[18]["value"];
    EXPECT_GT(std::hypot(at[0].AsDouble() + 5, at[2].AsDouble()), 4) << "it drove off: " << at.ToJson();
    EXPECT_EQ(ValueOf(run, 23), "\"Walk\"");
    EXPECT_EQ(run.answers[25]["value"]["faults"].AsInt(), 0);
    EXPECT_EQ(run.status, 0);
}

// The weather buttons bring the light snow, then the blizzard that covers the ground; neither is
// there before.
TEST(Playground, TheWeatherButtonsBringSnowAndThenABlizzard) {
    Session clear = PlayReal("--scene Playground", "wait 0.5\nget ParticleField.count\n");
    ASSERT_EQ(clear.answers.size(), 2u);
    EXPECT_FALSE(clear.answers[1]["ok"].AsBool()) << "no snow on a clear day";

    Session snow = PlayReal("--scene Playground",
                            "wait 0.5\ntap SNOW\nwait 0.5\nget ParticleField.count\nget SnowCover.materials\n");
    ASSERT_EQ(snow.answers.size(), 5u);
    EXPECT_EQ(snow.answers[3]["value"].AsInt(), 700);
    EXPECT_FALSE(snow.answers[4]["ok"].AsBool()) << "light snow leaves the ground green";

    Session blizzard = PlayReal("--scene Playground",
                                "wait 0.5\ntap SNOW\ntap BLIZZARD\nwait 0.5\n"
                                "get Weather/Snow2:ParticleField.count\nget SnowCover.materials\nstats\n");
    ASSERT_EQ(blizzard.answers.size(), 7u) << (blizzard.answers.empty() ? "" : blizzard.answers.back().ToJson());
    EXPECT_EQ(blizzard.answers[4]["value"].AsInt(), 2200);
    EXPECT_EQ(blizzard.answers[5]["value"][0].AsString(), "Grass");
    EXPECT_EQ(blizzard.answers[6]["value"]["faults"].AsInt(), 0);
}

// While the buggy drives, its rear wheels report their turning and the driven wheels' models roll on.
TEST(Playground, TheBuggysWheelsReportAndRollWhileItDrives) {
    Session run = PlayReal("--scene Playground",
                           kIntoTheBuggy +
                               "get Buggy:VehicleController.Wheels\n"                               // 11
                               "key W down\nwait 1.5\nget Buggy/Wheel_RL:WheelColliderInfos.rpm\n"  // 12-14
                               "get Buggy/Wheel_RL:WheelColliderInfos.motorTorque\n"                // 15
                               "get Buggy:VehicleController.Wheels\nkey W up\nstats\n");            // 16-18
    ASSERT_EQ(run.answers.size(), 19u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    EXPECT_GT(run.answers[14]["value"].AsDouble(), 10) << "the driven wheel turns";
    EXPECT_GT(run.answers[15]["value"].AsDouble(), 0) << "under the engine's torque";
    double before = run.answers[11]["value"][2]["Rotation"].AsDouble();
    double after = run.answers[16]["value"][2]["Rotation"].AsDouble();
    EXPECT_GT(after - before, 100) << "the rear wheel's model rolled forwards";
    EXPECT_EQ(run.answers[18]["value"]["faults"].AsInt(), 0);
}

// The buggy's roll-bar lamp swings a little into each bend, ten degrees at full lock.
TEST(Playground, TheBuggysLampSwingsWithTheSteering) {
    Session run =
        PlayReal("--scene Playground",
                 kIntoTheBuggy +
                     "get Buggy/SpotLamp:TLJHear.nowangel\n"                                           // 11
                     "key D down\nwait 0.5\nget Buggy/SpotLamp:TLJHear.nowangel\nkey D up\n"           // 12-15
                     "key A down\nwait 0.5\nget Buggy/SpotLamp:TLJHear.nowangel\nkey A up\nstats\n");  // 16-20
    ASSERT_EQ(run.answers.size(), 21u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    EXPECT_EQ(run.answers[11]["value"].AsFloat(), 0);
    EXPECT_FLOAT_EQ(run.answers[14]["value"].AsFloat(), 10);
    EXPECT_FLOAT_EQ(run.answers[18]["value"].AsFloat(), -10);
    EXPECT_EQ(run.answers[20]["value"]["faults"].AsInt(), 0);
}

// Beside the tractor, V climbs up into it, not into the buggy; it drives off under the same
// controls, and C climbs down again.
TEST(Playground, TheWalkerClimbsUpIntoTheTractorDrivesItAndClimbsDown) {
    Session run =
        PlayReal("--scene Playground",
                 Walk("D", "1.463", "0.75") +                                                              // 0-6
                     "wait 0.3\ntexts\nkey V down\nwait 0.1\nkey V up\nwait 2.2\n"                         // 7-12
                     "get Playground.mode\nget Playground.riding\nget Buggy:VehicleController.isCanUse\n"  // 13-15
                     "get Tractor:Transform.position\nkey W down\nwait 2\nkey W up\n"                      // 16-19
                     "get Tractor:Transform.position\nkey C down\nwait 0.1\nkey C up\nwait 2.2\n"          // 20-24
                     "get Playground.mode\nget Tractor:VehicleController.isCanUse\n"                       // 25-26
                     "get Walker:Player.state\nstats\n");                                                  // 27-28
    ASSERT_EQ(run.answers.size(), 29u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    EXPECT_NE(ValueOf(run, 8).find("Press V to climb up"), std::string::npos) << ValueOf(run, 8);
    EXPECT_EQ(ValueOf(run, 13), "\"Drive\"");
    EXPECT_EQ(ValueOf(run, 14), "\"Tractor:VehicleController\"");
    EXPECT_EQ(ValueOf(run, 15), "false") << "the buggy stays parked";
    const Value &from = run.answers[16]["value"], &to = run.answers[20]["value"];
    EXPECT_GT(std::hypot(to[0].AsDouble() - from[0].AsDouble(), to[2].AsDouble() - from[2].AsDouble()), 3)
        << "it drove off";
    EXPECT_EQ(ValueOf(run, 25), "\"Walk\"");
    EXPECT_EQ(ValueOf(run, 26), "false");
    EXPECT_EQ(run.answers[28]["value"]["faults"].AsInt(), 0);
}

// The buggy's gas pedal drives the way its gear switch says: R puts it in reverse, and letting
// go of the pedal takes the throttle off.
TEST(Playground, TheBuggysGearSwitchTurnsTheGasPedalIntoReverse) {
    const std::string getIn = kIntoTheBuggy + "get Buggy:Transform.position\n";  // 0-11
    Session run = PlayReal("--scene Playground",
                           getIn +
                               "key W down\nwait 1.5\nkey W up\nget Buggy:Transform.position\n"        // 12-15
                               "key Space down\nwait 1.5\nkey Space up\nkey R down\nkey R up\n"        // 16-20
                               "get Controls/DriveControls/Gear:Toggle.isOn\n"                         // 21
                               "get Buggy/Wheel_RL:WheelCollider.motorTorque\n"                        // 22
                               "key W down\nwait 1.5\nget Buggy/Wheel_RL:WheelCollider.motorTorque\n"  // 23-25
                               "key W up\nget Buggy:Transform.position\nstats\n");                     // 26-28
    ASSERT_EQ(run.answers.size(), 29u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    auto at = [&](size_t i) {
        const Value& v = run.answers[i]["value"];
        return std::pair<double, double>(v[0].AsDouble(), v[2].AsDouble());
    };
    auto [x0, z0] = at(11);
    auto [x1, z1] = at(15);
    auto [x2, z2] = at(27);
    double ahead = (x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0);
    EXPECT_GT(ahead, 4) << "the pedal drove it";
    EXPECT_FALSE(run.answers[21]["value"].AsBool()) << "R switched to reverse";
    EXPECT_EQ(run.answers[22]["value"].AsDouble(), 0) << "a released pedal gives no throttle";
    EXPECT_LT(run.answers[25]["value"].AsDouble(), 0);
    EXPECT_LT((x2 - x1) * (x1 - x0) + (z2 - z1) * (z1 - z0), -1) << "in reverse the same pedal backs it up";
    EXPECT_EQ(run.answers[28]["value"]["faults"].AsInt(), 0);
}

// With tilt steering chosen on the title, the buggy steers by the device's tilt (here the
// harness's, as a phone would give it), and the steering buttons give way to the tilt sign; with
// the buttons chosen, tilting does nothing.
TEST(Playground, TheBuggySteersByTiltWhenTiltIsTheChosenControl) {
    const std::string script = kIntoTheBuggy +
                               "tilt 0.3\nwait 0.2\n"                                                // 11-12
                               "get Buggy/Wheel_FL:WheelCollider.steerAngle\ntilt -0.6\nwait 0.2\n"  // 13-15
                               "get Buggy/Wheel_FL:WheelCollider.steerAngle\ntexts\nstats\n";        // 16-18
    Session tilt = PlayReal("--scene Playground", "store CtrlType 1\n" + script);
    ASSERT_EQ(tilt.answers.size(), 20u) << (tilt.answers.empty() ? "" : tilt.answers.back().ToJson());
    EXPECT_NEAR(tilt.answers[14]["value"].AsDouble(), 28 * 0.3 / 0.6, 0.5);
    EXPECT_NEAR(tilt.answers[17]["value"].AsDouble(), -28, 0.5);
    std::string shown = tilt.answers[18]["value"].ToJson();
    EXPECT_NE(shown.find("Tilt to steer"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("STEER"), std::string::npos) << shown;
    EXPECT_EQ(tilt.answers[19]["value"]["faults"].AsInt(), 0);

    Session buttons = PlayReal("--scene Playground", "store CtrlType 0\n" + script);
    ASSERT_EQ(buttons.answers.size(), 20u);
    EXPECT_EQ(buttons.answers[14]["value"].AsDouble(), 0);
    EXPECT_EQ(buttons.answers[17]["value"].AsDouble(), 0);
}

// Seated in the buggy, the driver's right hand goes to the gear lever, over half a second each
// time he gets in, while the left stays on the wheel.
TEST(Playground, TheBuggyDriversRightHandReachesForTheGearLeverEachTimeHeGetsIn) {
    const std::string weight = "get Buggy/Driver:SetIKPosition.weight\n";
    std::string script = "wait 0.5\nkey A down\nwait 0.4\nkey A up\nkey W down\nwait 0.9\nkey W up\n";  // 0-6
    script += "key V down\nwait 0.1\nkey V up\nwait 1.05\n" + weight + "wait 0.6\n" + weight;           // 7-13
    script +=
        "get Buggy/Driver/Torso/ArmR/ForearmR/HandR:Transform.position\n"          // 14
        "get Buggy/GearLever/Knob:Transform.position\n"                            // 15
        "get Buggy/Driver/Torso/ArmL/ForearmL/HandL:Transform.position\n"          // 16
        "get Buggy/Steering/SteeringWheel/HandL:Transform.position\n";             // 17
    script += "wait 1\nkey C down\nwait 0.1\nkey C up\nwait 2.2\n";                // 18-22
    script += "key V down\nwait 0.1\nkey V up\nwait 1.05\n" + weight + "stats\n";  // 23-28
    Session run = PlayReal("--scene Playground", script);
    ASSERT_EQ(run.answers.size(), 29u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    auto apart = [&](size_t a, size_t b) {
        const Value &p = run.answers[a]["value"], &q = run.answers[b]["value"];
        return std::hypot(p[0].AsDouble() - q[0].AsDouble(), p[1].AsDouble() - q[1].AsDouble(),
                          p[2].AsDouble() - q[2].AsDouble());
    };
    float blending = run.answers[11]["value"].AsFloat();
    EXPECT_GT(blending, 0);
    EXPECT_LT(blending, 0.9) << "the hand moves over, not at once";
    EXPECT_FLOAT_EQ(run.answers[13]["value"].AsFloat(), 1);
    EXPECT_LT(apart(14, 15), 0.02) << "the right hand holds the lever's knob";
    EXPECT_LT(apart(16, 17), 0.02) << "the left hand holds the wheel";
    EXPECT_LT(run.answers[27]["value"].AsFloat(), 0.9) << "getting in again reaches over again";
    EXPECT_EQ(run.answers[28]["value"]["faults"].AsInt(), 0);
}

// In the air, a ring on the ground under the helicopter shows where it would come down and, by its
// chevron, which way it faces: it follows the helicopter's x, z and heading and stays on the ground.
TEST(Playground, TheHelicoptersLandingMarkFollowsItAlongTheGround) {
    std::string script = kToTheHelicopter +
                         "tap Board\nwait 0.3\n"                                                                // 0-8
                         "key Q down\nwait 5.5\nkey Q up\nkey Z down\nwait 1\nkey Z up\nkey W down\nwait 1\n";  // 9-16
    for (int i = 0; i < 2; ++i)
        script +=
            "wait 0.5\nget Helicopter:Transform.position\nget Helicopter:Transform.eulerAngles\n"
            "get LandingMark:Transform.position\nget LandingMark:Transform.eulerAngles\n";  // +5 each
    Session run = PlayReal("--scene Playground", script + "key W up\nstats\n");
    ASSERT_EQ(run.answers.size(), 29u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Value &heli = run.answers[18 + i * 5]["value"], &heliAngles = run.answers[19 + i * 5]["value"];
        const Value &mark = run.answers[20 + i * 5]["value"], &markAngles = run.answers[21 + i * 5]["value"];
        EXPECT_GT(heli[1].AsDouble(), 5) << "in the air";
        EXPECT_FLOAT_EQ(mark[0].AsFloat(), heli[0].AsFloat());
        EXPECT_EQ(mark[1].AsFloat(), 0) << "on the ground";
        EXPECT_FLOAT_EQ(mark[2].AsFloat(), heli[2].AsFloat());
        EXPECT_NEAR(markAngles[1].AsDouble(), heliAngles[1].AsDouble(), 0.01) << "facing its way";
        EXPECT_EQ(markAngles[0].AsDouble(), 0);
        EXPECT_EQ(markAngles[2].AsDouble(), 0);
    }
    EXPECT_NE(run.answers[18]["value"].ToJson(), run.answers[23]["value"].ToJson()) << "it flew on meanwhile";
    EXPECT_EQ(run.answers.back()["value"]["faults"].AsInt(), 0);
}

TEST(Playground, ByTheControlsAloneTheHelicopterSpinsUpTakesOffFliesAndLands) {
    Session run = PlayReal("--scene Playground",
                           kToTheHelicopter +                                                       // 0-6
                               "texts\ntap Board\nwait 0.3\nget Playground.mode\n"                  // 7-10
                               "key Q down\nwait 5.5\nkey Q up\nget Helicopter:Helicopter.state\n"  // 11-14
                               "get Helicopter:Transform.position\nkey W down\nwait 2\nkey W up\n"  // 15-18
                               "key E down\nwait 5\nkey E up\nget Helicopter:Helicopter.state\n"    // 19-22
                               "wait 1\nget Helicopter:Transform.position\ntap Leave\nwait 0.3\n"   // 23-26
                               "get Playground.mode\nstats\n");                                     // 27-28
    ASSERT_EQ(run.answers.size(), 29u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    EXPECT_NE(run.answers[7]["value"].ToJson().find("Tap BOARD to fly"), std::string::npos)
        << "beside the helicopter the hint says how to board: " << run.answers[7]["value"].ToJson();
    EXPECT_EQ(ValueOf(run, 10), "\"Fly\"");
    EXPECT_EQ(ValueOf(run, 14), "\"Fly\"");
    EXPECT_GT(run.answers[15]["value"][1].AsDouble(), 3) << "it rose";
    EXPECT_EQ(ValueOf(run, 22), "\"Land\"");
    Value down = run.answers[24]["value"];
    EXPECT_LT(down[1].AsDouble(), 0.5) << down.ToJson();
    EXPECT_LT(down[0].AsDouble(), 15) << "it flew forward, away from its pad";
    EXPECT_EQ(ValueOf(run, 27), "\"Walk\"");
    EXPECT_EQ(run.answers[28]["value"]["faults"].AsInt(), 0);
}
}  // namespace

namespace {

class PedalOnly : public ::testing::TestWithParam<int> {};

TEST_P(PedalOnly, HoldingTheGasWithNoSteeringWinsNothing) {
    Session run = PlayReal("--level " + std::to_string(GetParam()),
                           "wait 3\ndrag 640 300 641 300 0.1\nkey Up down\nwait 90\nget CarParkGameRule.isGameOver\n"
                           "get CarParkGameRule.isFail\n");
    ASSERT_EQ(run.answers.size(), 6u);
    EXPECT_FALSE(run.answers[4]["value"].AsBool()) << "level " << GetParam() << " was won without steering";
}

INSTANTIATE_TEST_SUITE_P(Levels, PedalOnly, ::testing::ValuesIn(RoutedLevels(3)),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace

namespace {

TEST(Trailer, CouplesWithoutAJoltAndAResetKeepsItCoupledOnTheRoad) {
    // The driver backs up to the box trailer of level 8; the trailer is looked at every half second
    // around the coupling, then the reset button is pressed on the way to the drop and the drive ends.
    const std::string look =
        "get Trailer:CharacterJoint.connectedBody\nget Trailer:Rigidbody.velocity\n"
        "get Trailer:Rigidbody.angularVelocity\nget Trailer:Transform.eulerAngles\n";
    std::string script = "wait 1\ndrive 34\n";
    const int samples = 32;
    for (int i = 0; i < samples; ++i) script += "drive 0.5\n" + look;
    script +=
        "drive 6\ntap ResetButton\nwait 1.5\nget Trailer:CharacterJoint.connectedBody\n"
        "get Trailer:Transform.position\nget Trailer:Transform.eulerAngles\nget car1/Connect:Transform.position\n"
        // The reset is to the start of the yard; from there the truck pulls the trailer away.
        "key Left up\nkey Right up\nkey Space up\nkey Up down\nwait 5\nkey Up up\n"
        "get Trailer:Transform.position\nget Trailer:CharacterJoint.connectedBody\nstats\n";
    Session run = PlayReal("--level 8", script);
    const size_t sampled = 2 + samples * 5;
    ASSERT_EQ(run.answers.size(), sampled + 16) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    auto tilt = [](const Value& angles, int axis) {
        float a = std::fmod(angles[axis].AsFloat() + 360.0f, 360.0f);
        return std::min(a, 360.0f - a);
    };
    int coupledAt = -1;
    for (int i = 0; i < samples; ++i) {
        size_t at = 2 + i * 5;
        bool coupled = run.answers[at + 1]["value"].IsString();
        if (coupled && coupledAt < 0) coupledAt = i;
        if (coupled) {
            EXPECT_EQ(run.answers[at + 1]["value"].AsString(), "car1:Rigidbody");
            const Value& v = run.answers[at + 2]["value"];
            const Value& w = run.answers[at + 3]["value"];
            EXPECT_LT(std::abs(v[1].AsFloat()), 0.5f) << "thrown up or down, sample " << i;
            EXPECT_LT(std::hypot(v[0].AsFloat(), v[2].AsFloat()), 3.0f) << "jolted, sample " << i;
            EXPECT_LT(std::hypot(w[0].AsFloat(), w[1].AsFloat(), w[2].AsFloat()), 0.6f) << "spun, sample " << i;
            EXPECT_LT(tilt(run.answers[at + 4]["value"], 0), 4) << "pitched, sample " << i;
            EXPECT_LT(tilt(run.answers[at + 4]["value"], 2), 4) << "rolled, sample " << i;
        }
    }
    ASSERT_GE(coupledAt, 1) << "the trailer is coupled during the looks, not before them";
    ASSERT_LT(coupledAt, samples - 8) << "and early enough to watch it after";

    size_t reset = sampled + 3;
    EXPECT_EQ(ValueOf(run, reset), "\"car1:Rigidbody\"") << "still coupled after the reset";
    const Value& trailer = run.answers[reset + 1]["value"];
    const Value& hitch = run.answers[reset + 3]["value"];
    EXPECT_LT(std::hypot(trailer[0].AsFloat() - hitch[0].AsFloat(), trailer[2].AsFloat() - hitch[2].AsFloat()), 0.5f)
        << trailer.ToJson() << " " << hitch.ToJson();
    EXPECT_NEAR(trailer[1].AsFloat(), hitch[1].AsFloat(), 0.4f) << "on its wheels, at the hitch's height";
    EXPECT_LT(tilt(run.answers[reset + 2]["value"], 0), 4);
    EXPECT_LT(tilt(run.answers[reset + 2]["value"], 2), 4);
    const Value& pulled = run.answers[reset + 10]["value"];
    EXPECT_GT(std::hypot(pulled[0].AsFloat() - trailer[0].AsFloat(), pulled[2].AsFloat() - trailer[2].AsFloat()), 3)
        << "the trailer follows the truck: " << pulled.ToJson();
    EXPECT_EQ(ValueOf(run, reset + 11), "\"car1:Rigidbody\"");
    EXPECT_EQ(run.answers.back()["value"]["faults"].AsInt(), 0);
}

TEST(Trailer, DriveToTheLastBayStopsInTheDropBayNotTheCouplingOne) {
    // Level 8 has two bays: the trailer is coupled in the first and dropped in the last.
    Session run = PlayReal("--level 8 --car car2",
                           "wait 1\ndrive last-bay\nget GetBodyNode.isActive\nget UnlockBodyNode.isActive\n"
                           "get CarParkGameRule.isGameOver\nget Trailer:CharacterJoint.connectedBody\ndrive\n");
    ASSERT_EQ(run.answers.size(), 7u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    EXPECT_EQ(run.answers[1]["value"]["result"].AsString(), "at last bay");
    EXPECT_EQ(run.answers[1]["value"]["collisions"].AsInt(), 0);
    EXPECT_EQ(ValueOf(run, 2), "false") << "the coupling is done";
    EXPECT_EQ(ValueOf(run, 3), "true") << "the drop is the running step";
    EXPECT_EQ(ValueOf(run, 4), "false") << "stopped before the bay's bar filled";
    EXPECT_TRUE(run.answers[5]["value"].IsString()) << "still coupled, standing in the drop bay";
    EXPECT_EQ(run.answers[6]["value"]["result"].AsString(), "won") << "the drive goes on from there";
}

}  // namespace

namespace {

/// Every vehicle, buses and trucks alike, can be taken into any level: the test driver wins the
/// first three in each.
class EveryVehicle : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(EveryVehicle, TheTestDriverWinsTheFirstLevelsInIt) {
    auto [car, level] = GetParam();
    Session run =
        PlayReal("--level " + std::to_string(level) + " --car " + car, "wait 1\nget PartyBus.CarName\ndrive\nstats\n");
    ASSERT_EQ(run.answers.size(), 4u);
    EXPECT_EQ(run.answers[1]["value"].AsString(), car) << "the level starts with the vehicle asked for";
    const Value& result = run.answers[2]["value"];
    EXPECT_EQ(result["result"].AsString(), "won") << car << " in level " << level << ": " << result.ToJson();
    EXPECT_EQ(run.answers[3]["value"]["faults"].AsInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryVehicle,
                         ::testing::Combine(::testing::Values("car1", "car2", "car3", "car4", "car5", "car6"),
                                            ::testing::Values(1, 2, 3)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_level" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace

namespace {

/// A new player's first session, played only by taps, keys and the test driver: the menus, two
/// won levels, the shop's video, a vehicle bought, upgraded, painted and re-wheeled; then the
/// game is left through its exit dialog and started again on the same data folder.
TEST(FirstSession, EverythingBoughtAndWonIsThereAfterARestart) {
    TempDir data;
    const std::string args = "--date 2026-03-01T12:00:00 --data-dir '" + data.Path().string() + "'";
    const std::string lock = "Canvas/CarLock/Ways/Coin", buy = "Canvas/FWindow/WatchAdToUnlockItem/Frame/Buy";
    Session first =
        PlayReal(args,
                 "until scene Cover\ntap Play\nuntil scene Help\ntexts\ntap Play\n"
                 // The daily bonus pays its first day two seconds after the window opens.
                 "until scene Garage\nuntil text Collect\nwait 2.5\ntap Collect\nstore UserData_money\n"
                 "tap Play\nuntil scene LevelSelect\ntap 1\nuntil scene ingame\ndrive\n"
                 "until text Next\ntap Next\nuntil scene Garage\nstore UserData_money\n"
                 "tap Canvas/Coins\nuntil scene Shop\ntap Watch a video\nuntil text Close the ad\ntap Close\n"
                 "wait 2.5\nstore UserData_money\ntap Canvas/Back\nuntil scene Garage\n"
                 "tap Right\ntap " +
                     lock +
                     "\n"  // The lock panel's coin way buys at once.
                     "tap Upgrade\ntap Canvas/UpgradeButton/Buy/Upgrade\ntap Yes\n"
                     "tap Paint\ntap 400\ntap " +
                     buy + "\ntap Wheels\ntap 600\ntap " + buy +
                     "\n"
                     "tap Play\nuntil scene LevelSelect\ntap 2\nuntil scene ingame\ndrive\n"
                     "get CarParkGameRule.userCar\nuntil text Next\ntap Next\nuntil scene Garage\nwait 1\n"
                     "store UserData_money\nstats\nkey Escape down\nkey Escape up\ntap Leave\n"
                     "scene\n");
    ASSERT_EQ(first.status, 0) << first.answers.back().ToJson();
    for (const auto& a : first.answers) EXPECT_TRUE(a["ok"].AsBool()) << a.ToJson();
    // The answers follow the script line by line.
    auto value = [&](size_t line) -> const Value& { return first.answers.at(line - 1)["value"]; };
    EXPECT_NE(value(4).ToJson().find("How to play"), std::string::npos) << "the first play shows the help";
    int start = value(10).AsInt();
    EXPECT_EQ(start, 500 + 100) << "the first day's bonus";
    EXPECT_EQ(value(15)["result"].AsString(), "won");
    int afterLevel1 = value(19).AsInt();
    EXPECT_GT(afterLevel1, start);
    EXPECT_EQ(value(26).AsInt(), afterLevel1 + 10000) << "the shop's video pays";
    EXPECT_EQ(value(44)["result"].AsString(), "won");
    EXPECT_EQ(value(45).AsString(), "car2:VehicleDrive") << "level 2 is played in the new vehicle";
    int saved = value(50).AsInt();
    EXPECT_EQ(value(51)["faults"].AsInt(), 0);
    EXPECT_EQ(first.answers.size(), 54u) << "the game ends at the exit dialog's Leave";

    Session second = PlayReal(args,
                              "until scene Cover\ntap Play\nuntil scene Garage\nwait 3\ntexts\nget Garage.nowCar\n"
                              "store car2_isunlcok\nstore car2_nowLevel\nstore car2_nowpaint\nstore car2_nowwheel\n"
                              "store level3_isunlcok\nstore UserData_money\nstats\n");
    ASSERT_EQ(second.answers.size(), 13u);
    auto again = [&](size_t line) -> const Value& { return second.answers.at(line - 1)["value"]; };
    EXPECT_NE(again(5).ToJson().find(std::to_string(saved)), std::string::npos) << "the balance shows as it was";
    EXPECT_EQ(again(5).ToJson().find("Daily bonus"), std::string::npos) << "today's bonus is paid already";
    EXPECT_EQ(again(6).AsInt(), 1) << "the garage opens on the vehicle last played";
    EXPECT_EQ(again(7).AsInt(), 1);
    EXPECT_EQ(again(8).AsInt(), 1);
    EXPECT_EQ(again(9).AsString(), "car2_Paint2");
    EXPECT_EQ(again(10).AsString(), "car2_Wheel3");
    EXPECT_EQ(again(11).AsInt(), 1) << "level 3 is open";
    EXPECT_EQ(again(12).AsInt(), saved);
    EXPECT_EQ(again(13)["faults"].AsInt(), 0);
}

}  // namespace

namespace {

/// A screen, what the player does there to leave or close it, and where that leads.
struct WayBack {
    std::string name;
    std::string args;
    std::string play;
    std::string scene;  ///< Where the player ends up.
    std::string gone;   ///< A text no longer seen there.
};

void PrintTo(const WayBack& w, std::ostream* os) { *os << w.name; }

class EveryScreen : public ::testing::TestWithParam<WayBack> {};

TEST_P(EveryScreen, HasAWayBack) {
    const WayBack& w = GetParam();
    Session run = PlayReal("--date 2026-03-01T12:00:00 " + w.args, w.play + "wait 1\nscene\ntexts\nstats\n");
    ASSERT_EQ(run.status, 0) << w.name << ": " << (run.answers.empty() ? "" : run.answers.back().ToJson());
    size_t n = run.answers.size();
    EXPECT_EQ(run.answers[n - 3]["value"].AsString(), w.scene) << w.name;
    if (!w.gone.empty()) {
        EXPECT_EQ(run.answers[n - 2]["value"].ToJson().find(w.gone), std::string::npos) << w.name;
    }
    EXPECT_EQ(run.answers[n - 1]["value"]["faults"].AsInt(), 0) << w.name;
}

const std::string kCollect = "until text Collect\nwait 2.5\ntap Collect\n";
const std::string kTipAway = "wait 3.5\ndrag 640 300 641 300 0.1\nwait 0.5\n";

INSTANTIATE_TEST_SUITE_P(
    Menus, EveryScreen,
    ::testing::Values(
        WayBack{"help", "--scene Help", "tap Canvas/Back\nuntil scene Cover\n", "Cover", ""},
        WayBack{"garage", "--scene Garage", kCollect + "tap Canvas/Back\nuntil scene Cover\n", "Cover", ""},
        WayBack{"level_grid", "--scene LevelSelect", "tap Canvas/Back\nuntil scene Garage\n", "Garage", ""},
        WayBack{"shop", "--scene Cover", "tap Canvas/Coins\nuntil scene Shop\ntap Canvas/Back\nuntil scene Cover\n",
                "Cover", ""},
        // The shop's own coin label leaves the way back as it was (found by the random player, seed 1).
        WayBack{"shop_coins_in_shop", "--scene Cover",
                "tap Canvas/Coins\nuntil scene Shop\nwait 1\ntap Canvas/Coins\nwait 2\ntap Canvas/Back\nuntil scene "
                "Cover\n",
                "Cover", ""},
        WayBack{"settings", "--scene Cover", "tap Settings\nuntil text Steering\ntap CloseSetting\n", "Cover",
                "Steering"},
        WayBack{"map_cards", "--scene Cover", "tap Maps\nuntil text Choose a map\ntap CloseMaps\n", "Cover",
                "Choose a map"},
        WayBack{"exit_dialog", "--scene Cover", "key Escape down\nkey Escape up\nuntil text Leave\ntap Stay\n", "Cover",
                "Leave the game?"},
        WayBack{"pause", "--level 1", kTipAway + "tap PauseButton\ntap Menu\nuntil scene Cover\n", "Cover", ""},
        WayBack{"failed_level", "--level 1", kTipAway + "wait 72\ntap FailMenu\nuntil scene Cover\n", "Cover", ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
namespace {

TEST(LockedVehicle, ItsPlayButtonIsCoveredByTheLockPanel) {
    Session run = PlayReal("--date 2026-03-01T12:00:00 --scene Garage",
                           "until text Collect\nwait 2.5\ntap Collect\ntap Right\ntexts\n"
                           "key Return down\nkey Return up\nwait 1\nscene\ntap Play\n");
    ASSERT_EQ(run.answers.size(), 10u);
    EXPECT_NE(run.answers[4]["value"].ToJson().find("Locked"), std::string::npos);
    EXPECT_EQ(run.answers[8]["value"].AsString(), "Garage") << "the Return key does not start a locked vehicle";
    EXPECT_NE(run.answers[9]["error"].AsString().find("covered"), std::string::npos) << run.answers[9].ToJson();
}

// Each of the garage's tabs has its own view of the vehicle: the camera glides there in half a
// second (close to the wheels for the wheels, further back for the upgrades) and back for paint.
TEST(Garage, EachTabGlidesTheShowroomCameraToItsView) {
    const std::string camera = "get \"Orbit/Main Camera:Transform.localPosition\"\n";
    std::string script = "until text Collect\nwait 2.5\ntap Collect\nwait 1\n" + camera;  // 0-4
    for (const char* tab : {"WheelTab", "UpgradeTab", "BoardTab", "PaintButton"})
        script += std::string("tap ") + tab + "\nwait 0.2\n" + camera + "wait 0.6\n" + camera;  // +5 each
    Session run = PlayReal("--date 2026-03-01T12:00:00 --scene Garage", script + "stats\n");
    ASSERT_EQ(run.answers.size(), 26u) << (run.answers.empty() ? "" : run.answers.back().ToJson());
    auto z = [&](size_t i) { return run.answers[i]["value"][2].AsDouble(); };
    EXPECT_NEAR(z(4), -14, 0.01) << "paint is the view the garage opens on";
    const double views[] = {-11.5, -16, -12, -14};
    double from = z(4);
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        double mid = z(7 + t * 5), end = z(9 + t * 5);
        EXPECT_NEAR(end, views[t], 0.01);
        EXPECT_GT(std::abs(mid - from), 0.1) << "on its way";
        EXPECT_GT(std::abs(end - mid), 0.05) << "not there at once";
        from = end;
    }
    EXPECT_EQ(run.answers.back()["value"]["faults"].AsInt(), 0);
}

}  // namespace

namespace {

/// A script that remembers which of its lines asked what, so the answers can be read back by name.
struct Script {
    std::string text;
    int lines = 0;
    int Add(const std::string& line) {
        text += line + "\n";
        return lines++;
    }
};

/// The whole game from an empty data folder, as a player goes through it: every level won in order
/// through the real menus in the vehicle the game starts with. Within the first map the win panel's
/// Next leads to the garage; past it, to the level grid, which opens on the page of the level just
/// played, so the player turns the page where a map ends.
TEST(Career, FromAnEmptyFolderThroughTheMenusEveryLevelIsWonInOrder) {
    TempDir data;
    Script s;
    for (const char* line : {"until scene Cover", "tap Play", "until scene Help", "tap Play", "until scene Garage",
                             "until text Collect", "wait 2.5", "tap Collect", "tap Play", "until scene LevelSelect"})
        s.Add(line);
    std::vector<int> drives;
    for (int n = 1; n <= 40; ++n) {
        s.Add("wait 1");
        if (n > 1 && (n - 1) % 10 == 0) s.Add("tap Canvas/PageNext");
        s.Add("tap " + std::to_string(n));
        s.Add("until scene ingame");
        s.Add("wait 1");
        drives.push_back(s.Add("drive"));
        s.Add("wait 3");
        s.Add("tap-if No");  // The rating prompt comes up now and then.
        s.Add("until text Next");
        s.Add("tap Next");
        if (n < 10) {
            s.Add("until scene Garage");
            s.Add("tap Play");
        }
        s.Add("until scene LevelSelect");
    }
    int after = s.Add("scene");
    int stats = s.Add("stats");

    Session run = PlayReal("--date 2026-03-01T12:00:00 --data-dir '" + data.Path().string() + "'", s.text);
    ASSERT_FALSE(run.answers.empty());
    ASSERT_EQ(static_cast<int>(run.answers.size()), s.lines) << run.answers.back().ToJson();
    for (int n = 1; n <= 40; ++n) {
        const Value& result = run.answers[drives[n - 1]]["value"];
        EXPECT_EQ(result["result"].AsString(), "won") << "level " << n << ": " << result.ToJson();
        EXPECT_GE(result["stars"].AsInt(), 1) << "level " << n << ": " << result.ToJson();
    }
    EXPECT_EQ(run.answers[after]["value"].AsString(), "LevelSelect") << "after the last level, the level grid";
    EXPECT_EQ(run.answers[stats]["value"]["faults"].AsInt(), 0);
}

}  // namespace
