/*
 * Damages real content files and checks that the game either takes the result or refuses it in an
 * orderly way. The suite works in one temporary copy of the content: each case writes its damage
 * there, starts a new game on the copy, loads what depends on the file, and puts the original back
 * for the cases that follow. Pictures are damaged in memory and handed straight to the decoder.
 * Random generators are seeded from the file's name, so a numbered mutation can be repeated with
 * the same standard library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/render/model.h"
#include "engine/render/picture.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "support/mutate.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestGame;

namespace {

// One file and the action that makes the game read it. The name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
struct ContentCase {
    const char* name;
    const char* file;  ///< Under the content folder.
    std::function<void(TestGame&)> load;
};

/// A copy of the real content, one file of which each case damages.
class MutatedContent : public ::testing::TestWithParam<ContentCase> {
protected:
    static void SetUpTestSuite() {
        copy = new TempDir();
        // This game is started only to learn where the real content lies.
        TestGame game;
        fs::copy(game->Config().contentDir, copy->Path() / "content", fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete copy;
        copy = nullptr;
    }
    static TempDir* copy;
};
TempDir* MutatedContent::copy = nullptr;

// Damaged versions tried for each content file. Pictures get three times as many, 24 each.
constexpr int kMutations = 8;

TEST_P(MutatedContent, LoadsOrFailsWithAnErrorNamingTheFile) {
    const ContentCase& c = GetParam();
    fs::path root = copy->Path() / "content";
    fs::path file = root / c.file;
    const std::string original = testing_support::ReadFile(file);
    // An empty text would mean a wrong path or an unreadable file, and there would be nothing to
    // damage.
    ASSERT_FALSE(original.empty()) << file;
    std::mt19937_64 rng(std::hash<std::string>()(c.file));
    // Messages are searched for the bare file name, so templates/Bus/car1.json counts as named
    // when car1.json appears.
    const std::string name = fs::path(c.file).filename().string();
    int refused = 0;
    for (int i = 0; i < kMutations; ++i) {
        SCOPED_TRACE("mutation " + std::to_string(i));
        std::string damaged = testing_support::Mutate(original, rng);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        testing_support::GameOptions options;
        options.contentDir = root;
        // Set up before the game, so that errors logged while the game starts are caught too.
        engine::LogCapture log;
        // Built outside the try block: a ContentError thrown during the start itself fails the
        // test and is not counted as a refusal.
        TestGame game(options);
        try {
            c.load(game);
            // A few frames run inside the try block as well, so damage that shows only when the
            // loaded objects are updated is handled in the same way.
            game.Frames(3);
        } catch (const engine::ContentError& e) {
            ++refused;
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            continue;
        }
        // Read at start, the game's data is refused in the log and the game goes on without it.
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error && line.text.find(name) != std::string::npos) {
                // Counted once per mutation, however many lines name the file. The check for
                // faults below still runs.
                ++refused;
                break;
            }
        EXPECT_EQ(game->Faults(), 0);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    // One refusal in eight is enough, since some damage leaves a file that is still valid.
    EXPECT_GT(refused, 0) << "no damage was noticed at all, so the file was hardly read";
}

engine::ModelLibrary& Models(TestGame& game) { return game->Get<engine::ModelLibrary>(); }

// The load actions name a resource without its folder and extension: scenes/Help.json is loaded as
// Help.
INSTANTIATE_TEST_SUITE_P(
    Files, MutatedContent,
    ::testing::Values(
        ContentCase{"bus_template", "templates/Bus/car1.json", [](TestGame& g) { g->InstantiateOrThrow("Bus/car1"); }},
        ContentCase{"dialog_template", "templates/Dialog.json", [](TestGame& g) { g->InstantiateOrThrow("Dialog"); }},
        ContentCase{"title_scene", "scenes/Cover.json", [](TestGame& g) { g->Scenes().LoadNow("Cover"); }},
        ContentCase{"help_scene", "scenes/Help.json", [](TestGame& g) { g->Scenes().LoadNow("Help"); }},
        ContentCase{"material", "materials/Car1Body.json", [](TestGame& g) { Models(g).LoadMaterial("Car1Body"); }},
        ContentCase{"model", "models/Bus2.json", [](TestGame& g) { Models(g).Load("Bus2"); }},
        ContentCase{"game_data", "data/gde_data.json", [](TestGame& g) { g->Scenes().LoadNow("Garage"); }}),
    [](const auto& info) { return std::string(info.param.name); });

/// Pictures are drawn or left out: a damaged one is refused and the game goes on.
TEST(MutatedPictures, AreReadOrRefusedWithoutHarm) {
    TestGame game;
    for (const char* name : {"Icon/Wheel1.svg", "Icon/Map1.svg", "Screenshots/logo.svg", "City/Brick.svg"}) {
        SCOPED_TRACE(name);
        std::string original = testing_support::ReadFile(game->Config().contentDir / "pictures" / name);
        ASSERT_FALSE(original.empty());
        std::mt19937_64 rng(std::hash<std::string>()(name));
        for (int i = 0; i < 3 * kMutations; ++i) {
            std::string damaged = testing_support::Mutate(original, rng);
            auto picture = engine::DecodePicture(std::vector<uint8_t>(damaged.begin(), damaged.end()));
            // No picture is an accepted answer. Only a picture that does come back has to be
            // consistent.
            if (picture) {
                EXPECT_FALSE(picture->Empty());
                // Four bytes for each pixel: a picture 2 wide and 3 high must hold 24. Both sides
                // are widened before multiplying, so a large size cannot overflow an int.
                EXPECT_EQ(picture->rgba.size(),
                          static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4);
            }
        }
    }
}

}  // namespace
