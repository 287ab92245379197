#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

namespace fs = std::filesystem;

/// Names of the JSON files under a content folder, without the extension, with '/' between folders.
std::vector<std::string> Names(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Content, EverySceneLoadsAndRunsASecondWithoutAFault) {
    TestGame game;
    const fs::path scenes = game->Config().contentDir / "scenes";
    for (const auto& name : Names(scenes)) {
        SCOPED_TRACE(name);
        TestGame run;
        EXPECT_NO_THROW(run->Scenes().LoadNow(name));
        run.Frames(60);
        EXPECT_EQ(run->Faults(), 0);
    }
}

TEST(Content, EveryTemplateMakesAnObject) {
    TestGame game;
    const fs::path templates = game->Config().contentDir / "templates";
    for (const auto& name : Names(templates)) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(game->InstantiateOrThrow(name));
    }
    game.Frames(2);
}

}  // namespace
