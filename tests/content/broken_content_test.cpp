/*
 * Breaks single files in a temporary copy of the game's content and checks that the failure is
 * reported with the file's name. Break() swaps a file's text and remembers the old one, and
 * TearDown() puts it back, so the copy made for the suite serves all its tests. A file has to be
 * broken before the game that reads it is built: OnCopy() points a TestGame at the copy, while the
 * start tests pass it to a separate process through KERBSIDE_CONTENT. The expected report is a
 * ContentError on a direct load, one sentence and exit status 1 at start, and a message box on the
 * title scene during play.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/errors.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "shell/dialogs.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestGame;

namespace {

/// A copy of the real content for the tests of this file to break.
class BrokenContent : public ::testing::Test {
protected:
    // Runs once per suite, not once per test. BrokenAtStart is a suite of its own and gets a new
    // copy through the same static pointer, which is free again because suites run one after
    // another.
    static void SetUpTestSuite() {
        copy = new TempDir();
        // Needed only to learn where the real content lies.
        TestGame game;
        fs::copy(game->Config().contentDir, Root(), fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete copy;
        copy = nullptr;
    }
    static fs::path Root() { return copy->Path() / "content"; }

    /// Replaces a content file for the length of the test.
    void Break(const std::string& file, const std::string& text) {
        fs::path path = Root() / file;
        std::ifstream in(path, std::ios::binary);
        // A file that does not exist yet cannot be opened and is saved as an empty text, which
        // TearDown() takes as the sign to remove it. The folder must exist already, since ofstream
        // does not create one.
        saved_.emplace_back(path, std::string(std::istreambuf_iterator<char>(in), {}));
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // game is started.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    void TearDown() override {
        // Files are restored in the order they were broken, so break a file only once between
        // restores: a second Break() would save the first broken text. This is why the tests that
        // loop over cases call TearDown() after each one.
        for (auto& [path, text] : saved_) {
            if (text.empty())
                fs::remove(path);
            else
                std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        }
        // Makes a further call do nothing, since gtest calls TearDown() again after a test that
        // has called it itself.
        saved_.clear();
    }
    testing_support::GameOptions OnCopy() {
        testing_support::GameOptions options;
        options.contentDir = Root();
        return options;
    }

    static TempDir* copy;

private:
    std::vector<std::pair<fs::path, std::string>> saved_;
};
TempDir* BrokenContent::copy = nullptr;

// ---- Enumerations ----

struct EnumCase {
    const char* type;
    const char* field;
    // Raw JSON, put into the file without quotes, so "7" becomes the number 7.
    const char* value;
};

TEST_F(BrokenContent, AnEnumValueOutsideItsNamesIsAnErrorNamingTheFileAndField) {
    const EnumCase cases[] = {
        {"RotationAnimation", "rotateMode", "7"},
        {"RotationAnimation", "rotateMode", "-1"},
        {"SDKBannerAdComponent", "promotBannerOption", "2"},
        {"InterstitialAdStateButton", "adType", "3"},
        {"InterstitialAdStateButton", "adType", "100000"},
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
        // The first case writes a component { "type": "RotationAnimation", "rotateMode": 7 }.
        Break("templates/OddEnum.json", std::string(R"({ "name": "OddEnum", "components": [ { "type": ")") + c.type +
                                            R"(", ")" + c.field + R"(": )" + c.value + " } ] }");
        TestGame game(OnCopy());
        try {
            game->InstantiateOrThrow("OddEnum");
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("OddEnum.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
        TearDown();
    }
}

// A scene made from another that goes round in a circle, from a scene that is not there, or from
// something that is not a scene's name fails to load with the file named, and leaves nothing built.
TEST_F(BrokenContent, ASceneMadeFromABadBaseIsAnErrorNamingTheFile) {
    // Each pair holds the scene's text and words the error must contain. The first scene names
    // itself as its base, which is the shortest circle.
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "from": "Odd", "objects": [] })", "too deep"},
        {R"({ "from": "NoSuchScene" })", "NoSuchScene"},
        {R"({ "from": 3 })", "names a scene"},
        {R"({ "from": "ingame", "objects": {} })", "must be a list"},
    };
    for (const auto& [text, cause] : cases) {
        SCOPED_TRACE(text);
        Break("scenes/Odd.json", text);
        TestGame game(OnCopy());
        // Without an active scene the count is 0, both here and after the failed load.
        size_t before = game->Scenes().Active() ? game->Scenes().Active()->Roots().size() : 0;
        try {
            game->Scenes().LoadNow("Odd");
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Odd.json"), std::string::npos) << what;
            EXPECT_NE(what.find(cause), std::string::npos) << what;
        }
        EXPECT_EQ(game->Scenes().Active() ? game->Scenes().Active()->Roots().size() : 0, before);
        TearDown();
    }
}

TEST_F(BrokenContent, EveryNamedValueStillLoadsByNumberAndByName) {
    // One field is given by number and the other by name, so both ways of reading an enum are
    // used.
    Break("templates/OddEnum.json",
          R"({ "name": "OddEnum", "components": [ { "type": "RotationAnimation", "rotateMode": 3 },
               { "type": "InterstitialAdStateButton", "adType": "FullScreenInterstitialHouseAd" } ] })");
    TestGame game(OnCopy());
    EXPECT_NO_THROW(game->InstantiateOrThrow("OddEnum"));
}

// ---- Broken files found at start: one sentence, exit status 1 ----

struct StartCase {
    const char* name;
    const char* file;
    const char* args;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class BrokenAtStart : public BrokenContent, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BrokenAtStart, TheGameSaysSoInOneSentenceAndExitsWithOne) {
    const StartCase& c = GetParam();
    // The text serves both as a scene, through "objects", and as a template, through "components",
    // so one text suits every case; either way the reader meets the unknown component.
    Break(c.file, R"({ "objects": [ { "name": "Odd", "components": [ { "type": "NoSuchComponent" } ] } ],
                       "name": "Odd", "components": [ { "type": "NoSuchComponent" } ] })");
    // A data folder of its own keeps saved progress from elsewhere out of the run.
    TempDir data;
    // Bounded, so that a game stuck at the splash fails the test rather than hanging it.
    std::string cmd = "echo 'until scene LevelSelect' | env KERBSIDE_CONTENT='" + Root().string() + "' timeout 120 '" +
                      std::string(KERBSIDE_BINARY_DIR) + "/kerbside-playtest' --data-dir '" + data.Path().string() +
                      "' " + c.args + " 2>&1 >/dev/null";
    // In the command, `2>&1` comes before `>/dev/null`, so standard error goes into the pipe and
    // standard output is dropped. The status is that of the last command in the pipeline, and a
    // run stopped by `timeout` gives 124, which does not pass for 1.
    FILE* p = popen(cmd.c_str(), "r");
    std::string out, sentence;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) {
        out += buf;
        if (std::string(buf).rfind("kerbside: ", 0) == 0) sentence += buf;
    }
    int status = p ? pclose(p) : -1;
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << out;
    // The harness logs to standard error as well; the game's own sentence is one line.
    EXPECT_EQ(std::count(sentence.begin(), sentence.end(), '\n'), 1) << out;
    EXPECT_NE(sentence.find(fs::path(c.file).filename().string()), std::string::npos) << out;
}

// The names become part of the test names, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, BrokenAtStart,
                         ::testing::Values(StartCase{"the_title_after_the_splash", "scenes/Cover.json", ""},
                                           StartCase{"a_scene_asked_for", "scenes/Garage.json", "--scene Garage"},
                                           StartCase{"a_level_asked_for", "templates/Level/Level3.json", "--level 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Broken files found in play: back to the title, told why ----

TEST_F(BrokenContent, ABrokenLevelTakesThePlayerBackToTheTitleWithAMessage) {
    Break("templates/Level/Level3.json", R"({ "name": "Level3", "components": [ { "type": "NoSuchComponent" } ] })");
    TestGame game(OnCopy());
    kerbside::Options options;
    options.scene = "Cover";
    kerbside::StartFirstScene(game.Engine(), options);
    game.Frames(3);
    ASSERT_EQ(game->Scenes().ActiveName(), "Cover");
    // Chooses the broken level before the in-game scene is loaded, as that scene places the level.
    Main::Sington().GetUserData()->set_nowlevel(3);
    game->Scenes().Load("ingame");
    game.Run(std::chrono::seconds(3));
    // Unlike a broken file at start, one found in play must not end the game.
    EXPECT_FALSE(game->QuitRequested());
    EXPECT_EQ(game->Scenes().ActiveName(), "Cover");
    auto* box = game->FindObjectOfType<MessageBox>();
    ASSERT_NE(box, nullptr) << "the player is told";
    ASSERT_TRUE(box->messageText);
    EXPECT_NE(box->messageText->text.find("back at the title"), std::string::npos) << box->messageText->text;
    EXPECT_NE(box->messageText->text.find("Level3.json"), std::string::npos) << box->messageText->text;
}

}  // namespace
