/*
 * Presses the on-screen buttons of a 1280 by 720 game by their scene paths and follows a
 * screenshot from capture through the popup to the gallery. Results are read from the saved file,
 * the stored picture counter, the time scale and, for the gallery, a rendered frame. The order
 * matters: a capture comes first, a frame then lets the popup open, Keep or Discard answers it,
 * and more time has to run before the popup is gone and the lock is released. The fixture starts
 * in the "ingame" scene, while the demo test builds its own game on another scene.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_system.h"
#include "screenshots/mobile_screenshot_auto_show.h"
#include "screenshots/mobile_screenshot_manager.h"
#include "screenshots/mobile_screenshot_scroll_view.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using namespace MobileScreenshot;
namespace fs = std::filesystem;

namespace {

/// The blue square of the logo's parking sign, in the logo's own pixels from its lower left.
constexpr int kLogoWidth = 330;
// With the logo flush right in a 1280 wide picture, the tested point lies in column 1280 - 330 +
// 24 = 974, 60 rows above the bottom.
constexpr int kSignX = 24, kSignY = 60;

// Tests ranges of red, green and blue rather than one exact colour, so the same check serves the
// saved file and the resized view in the gallery.
bool IsSignBlue(const uint8_t* px) { return px[2] > 180 && px[0] < 110 && px[1] > 90 && px[1] < 170; }

class DrawingScreenshotTest : public ::testing::Test {
protected:
    // The manager is looked up only after the scene has loaded and two frames have run. The tests
    // still check it for null first.
    DrawingScreenshotTest() : game({.windowWidth = 1280, .windowHeight = 720}) {
        game->Settings().SetInt("UserData_nowlevel", 1);
        game->Scenes().LoadNow("ingame");
        game.Frames(2);
        manager = MobileScreenshotManager::Instance();
    }
    // A failed ASSERT_NE leaves only this helper: the missing path is reported and nothing is
    // pressed, but the calling test goes on.
    void Press(const std::string& path) {
        engine::SceneObject* o = game->Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->Press();
    }
    /// Takes a screenshot with the HUD's camera button; the popup opens over the game.
    ScreenshotData::Ptr Capture() {
        Press("HUD/ScreenshotButton");
        game.Frames(1);
        return manager->currnetScreenshotData;
    }
    // The directory iterator promises no order, so use the result for its size, not for positions.
    std::vector<fs::path> Files() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(MobileScreenshotManager::GetScreenshotFolder()))
            out.push_back(e.path());
        return out;
    }
    testing_support::TestGame game;
    // A plain pointer taken from Instance(); the fixture does not delete it.
    MobileScreenshotManager* manager = nullptr;
};

}  // namespace

TEST_F(DrawingScreenshotTest, AKeptPictureRaisesTheBadgeAndShowsInTheGalleryTheRightWayUp) {
    ASSERT_NE(manager, nullptr);
    auto shot = Capture();
    ASSERT_FALSE(ScreenshotData::IsNullOrEmpty(shot));
    auto* popup = manager->screenshotAutoShow.Get();
    // While the popup waits for an answer the capture stays locked and the game stands still.
    EXPECT_TRUE(popup->Object().IsActive());
    EXPECT_TRUE(manager->inProcess);
    EXPECT_EQ(TimeManager::scale(), 0);

    // Saved at the screen's size, stamped in the lower right: rows count from the bottom.
    auto saved = ScreenshotData::LoadTextureByIO(shot->path, {});
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width, 1280);
    EXPECT_EQ(saved->height, 720);
    // Four bytes a pixel: column 974 starts at byte 3896 of the row.
    EXPECT_TRUE(IsSignBlue(saved->Row(kSignY) + static_cast<size_t>(1280 - kLogoWidth + kSignX) * 4));
    // The mirrored row, 720 - 1 - 60 = 659, must not be blue, or a picture saved upside down could
    // pass.
    EXPECT_FALSE(IsSignBlue(saved->Row(720 - 1 - kSignY) + static_cast<size_t>(1280 - kLogoWidth + kSignX) * 4));

    Press("MobileScreenshotManager/MobileScreenshotAutoShow/Keep");
    // Closing takes time, so the popup, the lock and the counter are checked only after two
    // seconds have run.
    game.Run(2s);
    EXPECT_FALSE(popup->Object().IsActive());
    EXPECT_FALSE(manager->inProcess);
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 1);
    EXPECT_EQ(game->Find("HUD/GalleryButton/Badge")->GetTransform().LocalScale(), engine::Vec3(1));

    Press("HUD/GalleryButton");
    game.Frames(2);
    auto* gallery = manager->scrollViewCanvas.Get();
    ASSERT_TRUE(gallery->Object().IsActive());
    // Opening the gallery counts as seeing the pictures and clears the counter.
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 0);
    engine::Picture frame = game.Shot();
    auto corners = game->Get<engine::WidgetSystem>().ScreenCorners(
        dynamic_cast<engine::RectTransform&>(gallery->currentElement()->GetTransform()));
    // Maps picture pixels to screen pixels. A view drawn 960 wide gives 960 / 1280 = 0.75, so the
    // sign is sought 974 * 0.75 = 730 pixels from its left edge and 45 above its lower one.
    float scale = (corners[2].x - corners[0].x) / 1280.0f;
    int x = static_cast<int>(corners[0].x + static_cast<float>(1280 - kLogoWidth + kSignX) * scale);
    int y = static_cast<int>(corners[0].y + static_cast<float>(kSignY) * scale);
    EXPECT_TRUE(IsSignBlue(frame.Row(y) + static_cast<size_t>(x) * 4)) << x << ", " << y;
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(DrawingScreenshotTest, ADiscardedPictureIsDeletedAndTheGameRunsOn) {
    ASSERT_NE(manager, nullptr);
    auto shot = Capture();
    ASSERT_TRUE(fs::exists(shot->path));
    Press("MobileScreenshotManager/MobileScreenshotAutoShow/Discard");
    // The file is gone as soon as the press returns, whereas the popup needs time to close.
    EXPECT_FALSE(fs::exists(shot->path));
    game.Run(1.5s);
    EXPECT_FALSE(manager->screenshotAutoShow->Object().IsActive());
    EXPECT_FALSE(manager->inProcess);
    EXPECT_TRUE(game->Find("HUD/ScreenshotButton")->GetComponent<engine::Button>()->IsEnabled());
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 0);
    EXPECT_TRUE(Files().empty());
    // The next capture works as the first did.
    EXPECT_FALSE(ScreenshotData::IsNullOrEmpty(Capture()));
    // Exactly one file: the discarded picture has not come back beside the new one.
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(game->Faults(), 0);
}

TEST(DrawingScreenshotDemo, CamerasAreCapturedOneRequestAtATimeAndClearingEmptiesTheFolder) {
    testing_support::TestGame game({.windowWidth = 1280, .windowHeight = 720});
    game->Scenes().LoadNow("ScreenshotDemo");
    game.Frames(2);
    auto press = [&](const char* path) {
        engine::SceneObject* o = game->Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->Press();
    };
    auto files = [] {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(MobileScreenshotManager::GetScreenshotFolder()))
            out.push_back(e.path());
        return out;
    };
    // Fetched before the press, so that one button can be followed through lock and unlock.
    auto* both = game->Find("Canvas/BothCameras")->GetComponent<engine::Button>();

    press("Canvas/BothCameras");
    auto* manager = MobileScreenshotManager::Instance();
    ASSERT_NE(manager, nullptr);
    // No frame has run since the press: in this scene the record and its file exist when the press
    // returns, and only the popup needs another frame.
    auto shot = manager->currnetScreenshotData;
    ASSERT_FALSE(ScreenshotData::IsNullOrEmpty(shot));
    auto saved = ScreenshotData::LoadTextureByIO(shot->path, {});
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width, 1280);
    EXPECT_EQ(saved->height, 720);
    EXPECT_TRUE(manager->inProcess);
    EXPECT_FALSE(both->IsEnabled());
    EXPECT_EQ(TimeManager::scale(), 0);
    game.Frames(1);
    EXPECT_TRUE(manager->screenshotAutoShow->Object().IsActive());

    // A second request while the popup is up is dropped.
    press("Canvas/OneCamera");
    // The same record and a single file show that the second request neither replaced the first
    // nor saved anything.
    EXPECT_EQ(manager->currnetScreenshotData, shot);
    EXPECT_EQ(files().size(), 1u);

    press("MobileScreenshotManager/MobileScreenshotAutoShow/Keep");
    game.Run(2s);
    EXPECT_FALSE(manager->inProcess);
    EXPECT_TRUE(both->IsEnabled());
    EXPECT_EQ(TimeManager::scale(), 1);
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 1);

    press("Canvas/Clear");
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 0);
    EXPECT_EQ(game->Faults(), 0);
}
