/*
 * Checks how event names are formed, counted, held back and written, and how the analytics starter
 * and the log file behave. Events go in through AnalyticsEvent and are read back by Reported from
 * the service's file. Events raised in the first ten seconds of a run are held, so tests that read
 * the file first move simulated time past that point. The starter's check runs on a thread in real
 * time instead, so its test waits by the steady clock while it steps frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fstream>
#include <sstream>

#include "ads/analytics_event.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "services/analytics/local_analytics.h"
#include "services/tween/tween.h"
#include "shell/scene_changes.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// The event names in the analytics file, in order.
std::vector<std::string> Reported(TestGame& game) {
    // Fetched on each call, as a test may have restarted the game since the last one.
    auto* service = dynamic_cast<analytics::LocalAnalytics*>(analytics::AnalyticsService::Current());
    std::ifstream in(service->File());
    std::vector<std::string> names;
    // What follows the first space is kept: "1970-01-01T00:00:00 Event_39" gives "Event_39".
    // Parameters come after the name and stay in the result, as in "level=7".
    std::string line;
    while (std::getline(in, line)) names.push_back(line.substr(line.find(' ') + 1));
    return names;
}

class AnalyticsTest : public ::testing::Test {
protected:
    // Passes the ten-second hold with half a second to spare, so that later events are written at
    // once.
    void PastStartUp() { game.Run(10.5s); }
    TestGame game;
};

TEST_F(AnalyticsTest, NamesAreTrimmedJoinedAndStartWithALetter) {
    PastStartUp();
    engine::LogCapture log;
    AnalyticsEvent::LogEventName(std::string("  Shop Show  "));
    AnalyticsEvent::LogEventName(std::string("3D Map Show"));
    AnalyticsEvent::LogEventName(std::string(""));
    // Blanks are trimmed away first, so this counts as empty too: two errors are logged and
    // neither call writes an event.
    AnalyticsEvent::LogEventName(std::string("   "));
    // The empty part is dropped before joining, so no double underscore appears.
    AnalyticsEvent::LogEventName(std::vector<std::string>{"Unlock", "", "Vehicle", "car1", "Clicked"});
    AnalyticsEvent::LogUnlockGameModeShowMenu("Night", AnalyticsEvent::_byCoins);
    // A name of 300 characters must come through uncut.
    AnalyticsEvent::LogEventHit(std::string(300, 'x'), "level", 7);
    EXPECT_EQ(log.Count("Error Empty Event Name."), 2u);
    EXPECT_EQ(log.Count("Event Name Start with letter, change from 3D_Map_Show to Event_3D_Map_Show"), 1u);
    EXPECT_EQ(Reported(game),
              (std::vector<std::string>{"Shop_Show", "Event_3D_Map_Show", "Unlock_Vehicle_car1_Clicked",
                                        "GameModeNight_ByCoins_Show_Menu", std::string(300, 'x') + " level=7"}));
    // Unlike the event list above, this keeps empty parts: the trailing space is the separator
    // before the empty third one.
    EXPECT_EQ(AnalyticsEvent::InfoBuilder({"Unlock", "Map", ""}), "Unlock Map ");
}

TEST_F(AnalyticsTest, CountersAreKeptUnderTheirTemplateAndReportedNumbered) {
    PastStartUp();
    // The number replaces {0} in the reported name but not in the settings key. The three calls
    // therefore share one counter and report times_1 to times_3.
    for (int i = 0; i < 3; ++i) AnalyticsEvent::LogEventCount("Pause", "interstitial popup times {0}");
    AnalyticsEvent::LogEventCount("OpenGameList");
    AnalyticsEvent::LogEventCount("OpenGameList");
    AnalyticsEvent::LogEventCount("", "tap times {0}");
    EXPECT_EQ(game->Settings().GetInt("Pause_interstitial popup times {0}"), 3);
    // An empty name must not leave a counter behind under a key that begins with the underscore.
    EXPECT_FALSE(game->Settings().HasKey("_tap times {0}"));
    EXPECT_EQ(Reported(game),
              (std::vector<std::string>{"Pause_interstitial_popup_times_1", "Pause_interstitial_popup_times_2",
                                        "Pause_interstitial_popup_times_3", "OpenGameList_1", "OpenGameList_2"}));
    game.Restart();
    AnalyticsEvent::LogEventCount("OpenGameList");
    // The restart begins a new hold, so this event waits in the queue and the run must go beyond
    // ten seconds again.
    game.Run(12s);
    EXPECT_EQ(Reported(game).back(), "OpenGameList_3") << "counters outlive the run";
}

TEST_F(AnalyticsTest, EventsOfTheFirstTenSecondsWaitAndKeepTheirOrderThroughFadesAndPauses) {
    game->Scenes().LoadNow("Widgets");
    game.Run(4s);
    AnalyticsEvent::LogEventName(std::string("First"));
    // With game time stopped, the hold can end just if it is measured in unscaled time.
    TimeManager::set_scale(0);
    // A texture fade stops every tween and delayed call; the held events must not go with them.
    ChangeScene::StartChange("Yard", 2);
    game.Run(2s);
    ASSERT_EQ(game->Scenes().ActiveName(), "Yard");
    AnalyticsEvent::LogEventName(std::string("Second"));
    game.Run(4s);                                        // 10 s: nothing is reported yet.
    AnalyticsEvent::LogEventName(std::string("Third"));  // Raised after the hold, reported after the held ones.
    // Third was raised at the ten-second mark while the earlier two were still waiting. It has to
    // join the queue, because writing it at once would put it ahead of them.
    EXPECT_TRUE(Reported(game).empty());
    game.Run(1.1s);
    EXPECT_EQ(Reported(game), (std::vector<std::string>{"First", "Second", "Third"}));
    AnalyticsEvent::LogEventName(std::string("Fourth"));
    EXPECT_EQ(Reported(game).back(), "Fourth") << "after the hold, events are handed off at once";
}

TEST_F(AnalyticsTest, TheWorkerThreadsCheckSwitchesCollectionOnAndSetsTheVisit) {
    auto* starter = AnalyticsSington::Sington();
    auto* service = dynamic_cast<analytics::LocalAnalytics*>(analytics::AnalyticsService::Current());
    // The check runs on its own thread in real time, however fast the simulated frames go.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Stepping frames gives the main thread the chance to take up the result, and the short sleep
    // gives the worker time to run. After 20 real seconds the loop gives up and the assertion
    // below fails, so a stuck check cannot hang the test.
    while (!starter->IsInitialised() && std::chrono::steady_clock::now() < deadline) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(starter->IsInitialised());
    EXPECT_EQ(starter->DependencyStatusName(), "Available");
    auto visit = service->CurrentVisit();
    EXPECT_TRUE(visit.collectionEnabled);
    EXPECT_EQ(visit.signUpMethod, "Google");
    EXPECT_EQ(visit.minimumSessionSeconds, 10);
    EXPECT_EQ(visit.sessionTimeoutSeconds, 1800);
    EXPECT_EQ(AnalyticsSington::Sington(), starter) << "one starter a run";
}

TEST_F(AnalyticsTest, QuittingWhileTheCheckRunsIsSafe) {
    // How far the thread has come when the restart hits it varies, so twenty rounds give different
    // timings a chance to occur.
    for (int i = 0; i < 20; ++i) {
        AnalyticsSington::Sington();
        game.Frames(1);  // The check starts before the first frame and may still run.
        game.Restart();
    }
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(AnalyticsTest, TheSampleListsEveryPredefinedName) {
    engine::LogCapture log;
    auto& o = game->CreateObject("Probe");
    o.AddComponent<AnalyticsEvent>().LogSampleAnalytics();
    size_t names = analytics::AnalyticsService::Current()->PredefinedNames().size();
    // Without this, an empty list would pass the next check as 0 equal to 0.
    EXPECT_GT(names, 0u);
    // The full-width colon stands between label and name, so counting it counts the listed names.
    EXPECT_EQ(log.Count("："), names);
    EXPECT_TRUE(log.Contains("UserProperty.SignUpMethod：sign_up_method"));
}

TEST(LocalAnalyticsFile, StaysUnderItsBoundAndKeepsTheFileBefore) {
    // Declared before the service, so it is destroyed after it and the directory outlives its
    // user.
    testing_support::TempDir dir;
    // The clock fixed at 0 gives the 1970 timestamp expected below. A line takes 28 or 29 bytes,
    // so the 40 events come to 1150 bytes and the bound of 400 has to be met by starting a new
    // file more than once.
    analytics::LocalAnalytics service({.file = dir.Path() / "a.log", .maxBytes = 400, .now = [] { return 0; }});
    for (int i = 0; i < 40; ++i) service.LogEvent("Event_" + std::to_string(i));
    EXPECT_LE(std::filesystem::file_size(dir.Path() / "a.log"), 400u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "a.log.1"));
    std::ifstream in(dir.Path() / "a.log");
    std::stringstream all;
    all << in.rdbuf();
    // The newest event must be in the current file and not in the one set aside.
    EXPECT_NE(all.str().find("1970-01-01T00:00:00 Event_39\n"), std::string::npos);
}

}  // namespace
