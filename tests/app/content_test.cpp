/*
 * Loads every scene and makes every template found on disk, so a new JSON file is covered without
 * being listed here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_setup.h"
#include "engine/scene/scene_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

namespace fs = std::filesystem;

/// Every file of a content folder, by the name the game loads it with.
std::vector<std::string> NamesIn(const std::string& folder) {
    fs::path root = fs::path(kerbside::ContentDir()) / folder;
    std::vector<std::string> names;
    // Names are relative to the folder, without extension and with '/' on every platform:
    // templates/Level/Level3.json becomes "Level/Level3".
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Content, EverySceneLoadsAndRunsWithoutAFault) {
    auto scenes = NamesIn("scenes");
    // Without a lower bound, an empty folder would pass with nothing checked.
    ASSERT_GE(scenes.size(), 8u);
    for (const auto& name : scenes) {
        // A new game for each scene keeps one scene's faults out of the next one's count.
        TestGame game;
        try {
            game->Scenes().LoadNow(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        game.Run(1.5s);
        EXPECT_EQ(game->Faults(), 0) << name;
    }
}

TEST(Content, EveryTemplateCanBeMade) {
    TestGame game;
    game->Scenes().LoadNow("Loading");
    auto templates = NamesIn("templates");
    ASSERT_GE(templates.size(), 20u);
    for (const auto& name : templates) {
        try {
            engine::SceneObject* made = game->Instantiate(name);
            EXPECT_NE(made, nullptr) << name;
            if (made) game->Destroy(*made);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // The frame runs after a failed template too.
        game.Frames(1);
    }
}

}  // namespace
