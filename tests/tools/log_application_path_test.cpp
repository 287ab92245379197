/*
 * Runs LogApplicationPath on a list of files to cache and checks what it writes to its text box
 * and to the cache folder. The copying is started by TryToCacheItem and given five frames, after
 * which the log is read from the box. Without a box the lines go to the error log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "promotion/promot_cache.h"
#include "support/test_game.h"
#include "tools/log_application_path.h"

using testing_support::TestGame;
namespace fs = std::filesystem;

namespace {

TEST(LogApplicationPathTest, DeliveredFilesAreCopiedIntoTheCacheAndTheWalkIsLogged) {
    TestGame game;
    auto& o = game->CreateObject("Panel");
    o.AddComponent<engine::RectTransform>();
    auto& box = o.AddComponent<engine::InputField>();
    auto& panel = o.AddComponent<LogApplicationPath>();
    panel.infoText = engine::Ref<engine::InputField>(&box);
    // One entry can be copied, one points outside the delivered files and one does not exist. The
    // count in the log is that of the list, 3, and a failing entry does not stop the walk before
    // its end line.
    panel.ItemPaths = {"data/audio.json", "../outside.txt", "data/missing.json"};
    panel.TryToCacheItem();
    game.Frames(5);
    std::string log = box.GetText();
    EXPECT_EQ(log.rfind("\nStart ToCache Item Count:3 ->Time  ", 0), 0u) << log;
    EXPECT_NE(log.find("Write ToCache File :" + PromotSystem::PromotCache::CachesDir() + "audio.json"),
              std::string::npos);
    // The cached copy keeps the file name and drops the folder: data/audio.json becomes
    // audio.json.
    EXPECT_TRUE(fs::exists(PromotSystem::PromotCache::CachesDir() + "audio.json"));
    EXPECT_NE(log.find("Cannot read"), std::string::npos) << "an entry outside the delivered files is not read";
    EXPECT_NE(log.find("End ToCache Item Count:3"), std::string::npos);

    panel.LogApplicationPathInfo();
    EXPECT_NE(box.GetText().find(" Caculate CachesDir:             " + PromotSystem::PromotCache::CachesDir()),
              std::string::npos);

    engine::LogCapture capture;
    panel.infoText = {};
    panel.AsppendInfo("alone");
    EXPECT_TRUE(capture.Contains("alone ->Time  ")) << "without a text box the line goes to the error log";
}

}  // namespace
