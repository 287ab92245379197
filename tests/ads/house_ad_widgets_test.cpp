/*
 * Checks the new-games panel and the more-games button in two ways. The first tests run the whole
 * game as a separate process: Play writes a script, starts the harness and parses one JSON answer
 * per command, so answers[i] belongs to line i of the script. The others build the widgets by hand
 * in a TestGame and call them directly. The promotion server's environment decides in both whether
 * there are games to offer, and so it is set or cleared before a game starts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "ads/house_ad_widgets.h"
#include "ads/sdk_manager.h"
#include "engine/core/value.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/address_opener.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

/// A new-games panel with a root, one item for a shown picture and one for none.
struct Panel {
    // The root holds both items and is what the panel shows or hides. The references are filled in
    // before the frame is run, because the panel uses them as it starts. The game owns the
    // objects, so a Panel must not be used after its game is gone.
    explicit Panel(TestGame& game) {
        auto& o = game->CreateObject("NewGames");
        root = &game->CreateObject("Root", &o.GetTransform());
        ready = &game->CreateObject("Ready", &root->GetTransform());
        notReady = &game->CreateObject("NotReady", &root->GetTransform());
        panel = &o.AddComponent<InterstitalHouseAdPanel>();
        panel->itemRoot = engine::Ref<engine::SceneObject>(root);
        panel->newGameReadyItems = {engine::Ref<engine::SceneObject>(ready)};
        panel->newGameNoReadyItems = {engine::Ref<engine::SceneObject>(notReady)};
        game.Frames(1);
    }
    InterstitalHouseAdPanel* panel;
    engine::SceneObject* root;
    engine::SceneObject* ready;
    engine::SceneObject* notReady;
};

/// Runs the game in the harness, as a player would play it, and returns its answers.
std::vector<engine::Value> Play(const std::filesystem::path& dir, const std::string& args, const std::string& script) {
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the harness opens it.
    std::ofstream(dir / "script.txt") << script;
    // The GL driver's own allocations outlive the leak check (see tests/CMakeLists.txt).
    std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KERBSIDE_BINARY_DIR) +
                          "/kerbside-playtest' --data-dir '" + (dir / "data").string() + "' " + args + " '" +
                          (dir / "script.txt").string() + "' 2>/dev/null";
    std::vector<engine::Value> answers;
    FILE* out = popen(command.c_str(), "r");
    // An answer has to fit in one buffer, since fgets would hand over a longer line in pieces and
    // each would be parsed alone.
    char line[8192];
    while (out && fgets(line, sizeof line, out)) answers.push_back(engine::Value::Parse(line));
    // If the harness cannot be started the list stays empty, which is why the callers check its
    // size before they index it.
    if (out) pclose(out);
    return answers;
}

// A text counts if it contains the words anywhere, so a label with more around them still matches.
bool Shows(const engine::Value& texts, const std::string& text) {
    for (size_t i = 0; i < texts.Size(); ++i)
        if (texts[i].AsString().find(text) != std::string::npos) return true;
    return false;
}

// This message belongs to the panel and not to the popup, so it tells which of the two is on
// screen.
constexpr const char* kNoGamesMessage = "There are no new games to show right now.";

}  // namespace

TEST(NewGamesPanel, OnLevelSelectionItsButtonOpensThePopupOfTheServersGames) {
    PromoServer server;
    server.Export();
    testing_support::TempDir dir;
    // A player who has been on the title before: the popup's pictures are in the cache.
    auto first = Play(dir.Path(), "", "until scene Cover\nwait 4\n");
    ASSERT_EQ(first.size(), 2u);
    // Both runs use the same data folder, so this one starts with what the first has stored. Of
    // its five answers, number 3 holds the texts and number 4 the stats.
    auto answers = Play(dir.Path(), "--scene LevelSelect",
                        "wait 1\n"
                        "tap New games\n"
                        "wait 1\n"
                        "texts\n"
                        "stats\n");
    // Cleared before the assertions, because a fatal one leaves the test and would skip a later
    // call.
    PromoServer::ClearEnvironment();
    ASSERT_EQ(answers.size(), 5u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].AsBool()) << a.ToJson();
    const engine::Value& texts = answers[3]["value"];
    EXPECT_TRUE(Shows(texts, "More Games")) << texts.ToJson();
    for (const char* game : {"Harbour Crane & Co", "Night Bus", "Snow Plough Pro"})
        EXPECT_TRUE(Shows(texts, game)) << game;
    EXPECT_FALSE(Shows(texts, kNoGamesMessage)) << "the panel itself stays hidden";
    // The popup is part of the game, so opening it must not send the player to an outside address.
    EXPECT_EQ(answers[4]["value"]["opened"].Size(), 0u);
    EXPECT_EQ(answers[4]["value"]["faults"].AsInt(), 0);
}

TEST(NewGamesPanel, WithoutGamesItsButtonGoesToThePublisherOrShowsThePanelsMessage) {
    PromoServer::ClearEnvironment();
    testing_support::TempDir dir;
    // The first tap is made with the button as the level has it. The set command then turns off
    // the way to the publisher, so that the second tap brings up the panel. The answers read below
    // are 1 and 6 for the stats, and 4 and 8 for the texts.
    auto answers = Play(dir.Path(), "--scene LevelSelect",
                        "tap New games\n"
                        "stats\n"
                        "set InterstitalHouseAdPanelButton.showMoreGamesWhileNoReady false\n"
                        "tap New games\n"
                        "texts\n"
                        "tap See our games\n"
                        "stats\n"
                        "tap Close\n"
                        "texts\n");
    ASSERT_EQ(answers.size(), 9u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].AsBool()) << a.ToJson();
    ASSERT_EQ(answers[1]["value"]["opened"].Size(), 1u) << "the publisher's page, as nothing is promoted";
    // An address that starts this way has an empty host between its slashes.
    EXPECT_FALSE(answers[1]["value"]["opened"][0].AsString().starts_with("https:///")) << "it names a host";
    EXPECT_FALSE(Shows(answers[4]["value"], "More Games"));
    EXPECT_TRUE(Shows(answers[4]["value"], kNoGamesMessage));
    // One address again, not two, although a page was opened earlier: the stats list those opened
    // since the previous stats command.
    EXPECT_EQ(answers[6]["value"]["opened"].Size(), 1u) << "its button leads to the publisher's page too";
    EXPECT_FALSE(Shows(answers[8]["value"], kNoGamesMessage)) << "closed";
    EXPECT_TRUE(Shows(answers[8]["value"], "Choose a level"));
}

TEST(NewGamesPanel, HandsOverToTheMoreGamesViewsOrShowsItsNotReadyItems) {
    // With no server there are no games and no pictures, so the outcome does not hang on a
    // download.
    PromoServer::ClearEnvironment();
    TestGame game;
    game->Scenes().LoadNow("Widgets");
    SDKManager::Instance();
    Panel first(game);
    Panel last(game);
    EXPECT_FALSE(first.root->IsActiveSelf()) << "hidden before its first frame";

    // The list may already hold addresses, so the test compares against its length at this point.
    size_t opened = engine::OpenedAddresses().size();
    InterstitalHouseAdPanel::Show("title", nullptr, true, false);
    EXPECT_FALSE(last.root->IsActiveSelf()) << "no picture: the more-games views take over";
    EXPECT_EQ(engine::OpenedAddresses().size(), opened + 1) << "with no games, the publisher page";

    int closed = 0;
    // With the third argument false the panel does not hand over and shows its own root with the
    // not-ready item. The callback counts how often the panel is closed.
    InterstitalHouseAdPanel::Show(
        "title", [&] { ++closed; }, false, false);
    EXPECT_TRUE(last.root->IsActiveSelf());
    EXPECT_FALSE(first.root->IsActiveSelf()) << "the panel made last answers";
    EXPECT_TRUE(last.notReady->IsActiveSelf());
    EXPECT_FALSE(last.ready->IsActiveSelf());
    EXPECT_EQ(last.panel->analyticsKeyWord, "title");
    last.panel->OnClickNewGame();
    EXPECT_EQ(engine::OpenedAddresses().size(), opened + 1) << "no link, nothing opened";
    last.panel->CloseNewGamesPanel();
    EXPECT_FALSE(last.root->IsActiveSelf());
    EXPECT_EQ(closed, 1);
}

TEST(MoreGamesButton, ShowsWhetherThePopupListIsReady) {
    PromoServer server;
    server.Export();
    TestGame game;
    game->Scenes().LoadNow("Widgets");
    SDKManager::Instance();
    auto& o = game->CreateObject("MoreGames");
    auto& on = game->CreateObject("On", &o.GetTransform());
    auto& off = game->CreateObject("Off", &o.GetTransform());
    auto& button = o.AddComponent<MoreGameButton>();
    button.promotStateObject = engine::Ref<engine::SceneObject>(&on);
    button.unPromotStateObject = engine::Ref<engine::SceneObject>(&off);
    // One frame is enough for the button to set its two objects, and too short for the list to
    // have come in.
    game.Frames(1);
    EXPECT_FALSE(on.IsActiveSelf());
    EXPECT_TRUE(off.IsActiveSelf());
    // The list arrives over a real connection, so each frame is paired with a sleep. The loop ends
    // once the flag is set, or after 600 rounds, which is at least 1.2 seconds.
    for (int i = 0; i < 600 && !button.currentPromotFlag; ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(button.currentPromotFlag) << "the stand-in's games came in";
    EXPECT_TRUE(on.IsActiveSelf());
    EXPECT_FALSE(off.IsActiveSelf());
    PromoServer::ClearEnvironment();
}
