/*
 * Checks the screenshot code from the bottom up: pixel operations on tiny pictures, folder and
 * file names, saving and listing, then the gallery, the popup and the components' Reset.
 * ScreenshotFilesTest owns a game and makes sample pictures, and the gallery and popup fixtures
 * derive from it. There is no window here, so pictures are built in memory or written straight to
 * the folder instead of being captured from the screen. Tests move time on by hand, and a result
 * that needs loading, scrolling or fading is read only after enough frames have run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "gameplay/level/car_park_game_rule.h"
#include "screenshots/mobile_screenshot_auto_show.h"
#include "screenshots/mobile_screenshot_manager.h"
#include "screenshots/mobile_screenshot_scroll_view.h"
#include "screenshots/texture_utility.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace MobileScreenshot;
using testing_support::TestGame;
namespace fs = std::filesystem;

namespace {

engine::Picture Filled(int w, int h, engine::Color c) { return TextureUtility::CreateColorTexture(c, w, h); }

// Returns red, green, blue and alpha; row 0 is the bottom one. The position is not checked, so x
// and y must lie inside the picture.
std::array<uint8_t, 4> PixelOf(const engine::Picture& p, int x, int y) {
    const uint8_t* px = p.Row(y) + static_cast<size_t>(x) * 4;
    return {px[0], px[1], px[2], px[3]};
}

// The string starts as n zero bytes, so a missing or short file gives zeros at the end and fails
// the comparison.
std::string FirstBytes(const fs::path& file, size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    return s;
}

// Opening bytes that tell the format from the content, whatever the file is called. Their lengths,
// 3 and 4, must match the counts passed to FirstBytes.
const std::string kJpegMagic = "\xFF\xD8\xFF";
const std::string kPngMagic = "\x89PNG";

}  // namespace

// 2400 has to shrink to 1920, a factor of 0.8, and 1080 * 0.8 = 864 is already 108 * 8. 1366 by
// 768 is within the limit, so only its width is trimmed, to 170 * 8 = 1360.
TEST(ScreenshotPixels, TheFitSizeShrinksInStepsAndKeepsMultiplesOfEight) {
    struct Case {
        engine::Vec2 screen, fit;
    } cases[] = {{{2400, 1080}, {1920, 864}},
                 {{1280, 720}, {1280, 720}},
                 {{1366, 768}, {1360, 768}},
                 {{1920, 1080}, {1920, 1080}}};
    for (const auto& c : cases)
        EXPECT_EQ(TextureUtility::FitScreenshotSize(c.screen, {1920, 1080}), c.fit) << c.screen.x;
}

TEST(ScreenshotPixels, TheLogoSitsFlushInItsCornerAndBlendsByItsAlpha) {
    engine::Picture shot = Filled(40, 20, {0, 0, 1, 1});
    shot.Row(0)[3] = 128;  // The picture's own alpha survives the stamp.
    engine::Picture logo = Filled(4, 3, {1, 0, 0, 1});
    engine::Picture stamped = TextureUtility::CombineTexture(shot, &logo, engine::TextAnchor::LowerRight, 1);
    // A 4 by 3 logo in the lower right of a 40 by 20 picture covers columns 36 to 39 and rows 0 to
    // 2. Two of its corners must be red, and the pixels just left of it and just above it still
    // blue.
    EXPECT_EQ(PixelOf(stamped, 39, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(stamped, 36, 2), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(stamped, 35, 0), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(stamped, 39, 3), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    engine::Picture upperLeft = TextureUtility::CombineTexture(shot, &logo, engine::TextAnchor::UpperLeft, 1);
    // From the upper left the logo covers rows 17 to 19, so the bottom left pixel lies outside it
    // and keeps its alpha of 128.
    EXPECT_EQ(PixelOf(upperLeft, 0, 19)[0], 255);
    EXPECT_EQ(PixelOf(upperLeft, 0, 0)[0], 0);
    EXPECT_EQ(PixelOf(upperLeft, 0, 0)[3], 128);
    // No opacity leaves the picture as it was; the source itself is never changed.
    EXPECT_EQ(TextureUtility::CombineTexture(shot, &logo, engine::TextAnchor::LowerRight, 0).rgba, shot.rgba);
    EXPECT_EQ(PixelOf(shot, 39, 0)[0], 0);
}

// With a logo of 10 by 9 on a picture of 6 by 4, a right-hand anchor would start at column 6 - 10
// = -4. The stamp has to skip what falls outside, or it would write beyond the rows.
TEST(ScreenshotPixels, ALogoLargerThanThePictureIsCutAtEveryAnchor) {
    engine::Picture shot = Filled(6, 4, {0, 0, 0, 1});
    engine::Picture logo = Filled(10, 9, {1, 1, 1, 1});
    for (int a = 0; a < 9; ++a) {
        engine::Picture out = TextureUtility::CombineTexture(shot, &logo, static_cast<engine::TextAnchor>(a), 1);
        ASSERT_EQ(out.rgba.size(), shot.rgba.size());
        // White in two opposite corners shows that the logo reaches across the whole picture at
        // this anchor.
        EXPECT_EQ(PixelOf(out, 0, 0)[0], 255) << a;
        EXPECT_EQ(PixelOf(out, 5, 3)[0], 255) << a;
    }
}

TEST(ScreenshotPixels, ScalingSamplesBetweenPixels) {
    engine::Picture two = Filled(2, 1, {0, 0, 0, 1});
    // Byte 4 is the red channel of the second pixel.
    two.Row(0)[4] = 255;  // Left black, right red.
    engine::Picture wide = TextureUtility::ScaleTexture(two, 8, 2);
    ASSERT_EQ(wide.width, 8);
    ASSERT_EQ(wide.height, 2);
    EXPECT_EQ(PixelOf(wide, 0, 0)[0], 0);
    EXPECT_EQ(PixelOf(wide, 7, 1)[0], 255);
    // A column near the middle must be a mix. Copying the nearest pixel would give 0 or 255, and
    // both fail these bounds.
    EXPECT_GT(PixelOf(wide, 4, 0)[0], 60);
    EXPECT_LT(PixelOf(wide, 4, 0)[0], 200);
}

// On a phone the part of the data path before "Android/data" is kept, and the picture folders and
// the product name are added, without the characters ':' and '?'. A data path of another shape
// gets the product name appended directly. On the desktop the given picture folder is used as it
// is. The results end in a slash, so a file name can be appended.
TEST(ScreenshotFolder, APhoneKeepsThemBesideItsAppFolderAndTheDesktopInThePictures) {
    EXPECT_EQ(MobileScreenshotManager::ScreenshotFolderFor(engine::Platform::Android,
                                                           "/storage/emulated/0/Android/data/com.x.kerbside/files",
                                                           "/unused", "Kerb:side?"),
              "/storage/emulated/0/Pictures/Screenshots/Kerbside/");
    EXPECT_EQ(
        MobileScreenshotManager::ScreenshotFolderFor(engine::Platform::Android, "/data/files", "/unused", "Kerbside"),
        "/data/files/Kerbside/");
    EXPECT_EQ(MobileScreenshotManager::ScreenshotFolderFor(engine::Platform::Desktop, "/home/a/.local/share/kerbside",
                                                           "/home/a/Pictures/Kerbside", "Kerbside"),
              "/home/a/Pictures/Kerbside/");
}

class ScreenshotFilesTest : public ::testing::Test {
protected:
    fs::path Folder() { return MobileScreenshotManager::GetScreenshotFolder(); }
    // Makes a new picture on each call, so saves in one test share no pixels.
    std::shared_ptr<engine::Picture> Shot() {
        return std::make_shared<engine::Picture>(Filled(16, 9, {0.2f, 0.5f, 0.9f, 1}));
    }
    TestGame game;
};

// No frame runs between the saves, so the three names fall in the same second of the game's clock
// and need a suffix to stay apart.
TEST_F(ScreenshotFilesTest, CapturesInOneSecondKeepTheirOwnNamesNewestFirst) {
    std::vector<std::string> saved;
    for (int i = 0; i < 3; ++i) {
        auto record = MobileScreenshotManager::TextureToFile(Shot(), MobileScreenshotManager::GetFullFileName("jpg"));
        ASSERT_FALSE(ScreenshotData::IsNullOrEmpty(record));
        saved.push_back(record->path);
    }
    EXPECT_EQ(fs::path(saved[0]).filename(), "20260301120000.jpg");
    EXPECT_EQ(fs::path(saved[1]).filename(), "20260301120000_01.jpg");
    auto listed = MobileScreenshotManager::LoadScreenshotPaths();
    // Newest first also holds within one second. It agrees with sorting the names in descending
    // order, since '_' comes after '.'.
    EXPECT_EQ(listed, (std::vector<std::string>{saved[2], saved[1], saved[0]}));
}

TEST_F(ScreenshotFilesTest, TheExtensionDecidesTheFormat) {
    // The folder name contains "png" although a JPEG is saved in it, so a search of the whole path
    // for the format would be caught. The test does not create the folder; the save has to.
    fs::path odd = Folder() / "png shots";
    auto jpg = MobileScreenshotManager::TextureToFile(Shot(), (odd / "a.jpg").string());
    auto png = MobileScreenshotManager::TextureToFile(Shot(), (Folder() / "b.png").string());
    EXPECT_EQ(FirstBytes(jpg->path, 3), kJpegMagic);
    EXPECT_EQ(FirstBytes(png->path, 4), kPngMagic);
    // An empty extension means jpg, and one that is not supported, such as bmp, becomes png.
    // Cutting off the folder's length leaves the bare name because the folder ends in a separator.
    EXPECT_EQ(MobileScreenshotManager::GetFullFileName("").substr(Folder().string().size()), "20260301120000.jpg");
    EXPECT_EQ(fs::path(MobileScreenshotManager::GetFullFileName("bmp")).extension(), ".png");
}

TEST_F(ScreenshotFilesTest, AFailedSaveGivesARecordWithoutAPathAndNoFile) {
    // A plain file stands where the path needs a folder, so the save fails whatever rights the
    // user running the test has.
    fs::path blocked = Folder() / "blocked";
    std::ofstream(blocked) << "a file where a folder should be";
    engine::LogCapture log;
    auto record = MobileScreenshotManager::TextureToFile(Shot(), (blocked / "x.jpg").string());
    EXPECT_TRUE(ScreenshotData::IsNullOrEmpty(record));
    // A failed save still returns a record, not null; it just has neither path nor picture.
    // Callers test it with IsNullOrEmpty.
    EXPECT_EQ(record->tex, nullptr);
    EXPECT_TRUE(log.Contains("cannot write"));
    EXPECT_TRUE(ScreenshotData::IsNullOrEmpty(MobileScreenshotManager::TextureToFile(Shot(), "")));
}

// In the fallback, pictures land in the data folder next to the saved settings, so listing and
// clearing must pick out screenshots and not take whatever the folder holds.
TEST(ScreenshotFolderFallback, AnUnreachableFolderFallsBackAndClearingSparesTheSavedGame) {
    // Declared before the game so that it is destroyed after it, and the folder outlives the game
    // using it.
    testing_support::TempDir dir;
    TestGame game({.dataDir = dir.Path()});
    game->Settings().SetInt("kept", 1);
    // Writes the settings to disk, so there is a file that clearing could wrongly delete.
    game->Settings().Commit();
    // Where the pictures should go there is a file, so the folder cannot be made.
    fs::remove_all(game->Config().folders.pictures);
    std::ofstream(game->Config().folders.pictures) << "not a folder";
    engine::LogCapture log;
    std::string folder = MobileScreenshotManager::GetScreenshotFolder();
    // Appending "" adds the trailing separator; paths with and without it do not compare equal.
    EXPECT_EQ(fs::path(folder), game->Config().folders.data / "");
    EXPECT_TRUE(log.Contains("Access Denied!"));
    std::ofstream(fs::path(folder) / "notes.txt") << "mine";
    auto record =
        MobileScreenshotManager::TextureToFile(std::make_shared<engine::Picture>(Filled(8, 8, engine::kWhite)),
                                               MobileScreenshotManager::GetFullFileName("png"));
    // The text file and the settings share the folder but must not be listed.
    EXPECT_EQ(MobileScreenshotManager::LoadScreenshotPaths(), std::vector<std::string>{record->path});
    MobileScreenshotManager::Instance()->ClearAllScreenshots();
    EXPECT_FALSE(fs::exists(record->path));
    EXPECT_TRUE(fs::exists(game->Config().folders.SettingsFile()));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "notes.txt"));
}

TEST_F(ScreenshotFilesTest, WithoutAPictureTheCaptureUnlocksAndTheGameRunsOn) {
    // No window: nothing can be read back, so the save fails.
    auto* manager = MobileScreenshotManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto& button = game->CreateObject("Camera");
    auto& b = button.AddComponent<engine::Button>();
    // Starts from a running game, so the 1 expected at the end shows that the stop was undone.
    TimeManager::set_scale(1);
    ScreenshotData::Ptr got;
    manager->GetScreenshot(&button, [&](const ScreenshotData::Ptr& d) { got = d; });
    // The lock and the disabled button take effect within the call, while the callback comes only
    // as frames run.
    EXPECT_TRUE(manager->inProcess);
    EXPECT_FALSE(b.IsEnabled());
    // Its callback must not run at all: a request made during a capture is dropped, not queued.
    manager->GetScreenshot(nullptr, [&](const ScreenshotData::Ptr&) { FAIL() << "a second capture is dropped"; });
    game.Frames(2);
    // The callback is called on failure too, with an empty record, so a caller waiting for it is
    // not left hanging.
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(ScreenshotData::IsNullOrEmpty(got));
    EXPECT_FALSE(manager->inProcess);
    EXPECT_TRUE(b.IsEnabled());
    EXPECT_EQ(TimeManager::scale(), 1);
    EXPECT_FALSE(manager->screenshotAutoShow->Object().IsActive());
    // The cast selects the overload that takes a camera. A null camera gives a null record.
    EXPECT_EQ(manager->GetScreenshot(static_cast<engine::Camera*>(nullptr), nullptr), nullptr);
}

class GalleryTest : public ScreenshotFilesTest {
protected:
    /// Saves `n` small pictures, the i-th a second after the one before.
    std::vector<std::string> SavePictures(int n, int from = 0) {
        // Oldest first, the reverse of the gallery's order: the last path returned is on the first
        // page.
        std::vector<std::string> paths;
        for (int i = from; i < from + n; ++i) {
            // Five digits fill the name up to the usual fourteen, so 11 ends it in 00011, and a
            // higher number sorts as a newer picture.
            fs::path p = Folder() / fmt::format("202603011{:05}.jpg", i);
            EXPECT_TRUE(engine::SavePicture(Filled(16, 9, {0.1f * static_cast<float>(i % 10), 0.4f, 0.6f, 1}), p));
            paths.push_back(p.string());
        }
        return paths;
    }
    // Pages count from 0, the newest picture. The frames after Show give the gallery time to load
    // the page before a test looks at it.
    void Open(int page = 0) {
        manager = MobileScreenshotManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->Show(page);
        gallery = manager->scrollViewCanvas.Get();
        game.Frames(2);
    }
    std::string Counter() { return gallery->pageIndexText->text; }
    MobileScreenshotManager* manager = nullptr;
    MobileScreenshotScrollView* gallery = nullptr;
};

TEST_F(GalleryTest, OpensNewestFirstAndPagesRoundInBothDirections) {
    SavePictures(12);
    game->Settings().SetInt(MobileScreenshotBrowerButton::kCountKey, 3);
    // elementCount is static and outlives a single game, so it is set together with the stored
    // value to keep the two in step.
    MobileScreenshotBrowerButton::elementCount = 3;
    Open();
    EXPECT_TRUE(gallery->Object().IsActive());
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 0);
    // The page number is padded to as many digits as the total has.
    EXPECT_EQ(Counter(), "01 / 12");
    EXPECT_EQ(fs::path(gallery->currentData()->path).filename(), "20260301100011.jpg");
    gallery->PageStep(2);
    game.Run(std::chrono::milliseconds(500));
    EXPECT_EQ(Counter(), "03 / 12");
    EXPECT_EQ(gallery->CurrentDataIndex(), 2);
    // From index 2, three steps back lead to -1, which wraps to 11, the twelfth and oldest
    // picture.
    gallery->PageStep(-3);
    game.Run(std::chrono::milliseconds(500));
    EXPECT_EQ(Counter(), "12 / 12");
    // Three views, whatever the number of pictures; the one in the middle shows the page.
    EXPECT_EQ(gallery->screenshotElementList.size(), 3u);
    EXPECT_EQ(gallery->currentElement()->data, gallery->currentData());
    EXPECT_TRUE(gallery->currentElement()->HasSprite());
    // The record passed in is a new object with the same path, so views are matched by path and
    // not by identity.
    EXPECT_TRUE(manager->CheckPreloadScreenshotFlag(gallery->screenshotElementList,
                                                    std::make_shared<ScreenshotData>(gallery->currentData()->path)));
    EXPECT_FALSE(manager->CheckPreloadScreenshotFlag(gallery->screenshotElementList,
                                                     std::make_shared<ScreenshotData>("elsewhere.jpg")));
    EXPECT_EQ(TimeManager::scale(), 0);
    manager->Hide();
    EXPECT_FALSE(gallery->Object().IsActive());
    EXPECT_EQ(TimeManager::scale(), 1);
}

TEST_F(GalleryTest, OnlyTheWindowRoundThePageIsDecodedInEveryLap) {
    SavePictures(40);
    Open();
    // The shipped gallery keeps five pictures: the page and two on each side.
    EXPECT_EQ(gallery->preLoadDataLimit, 5);
    EXPECT_LE(gallery->LoadedCount(), 5);
    // 130 steps back through 40 pictures make more than three laps, so the window is checked
    // across the wrap several times.
    for (int step = 0; step < 130; ++step) {
        // With true the page changes at once instead of scrolling, so a single frame is enough
        // before the checks.
        gallery->PageStep(-1, true);
        game.Frames(1);
        ASSERT_LE(gallery->LoadedCount(), 5) << "step " << step;
        ASSERT_TRUE(gallery->currentElement()->HasSprite()) << "step " << step;
    }
    // The target index runs past the ends while looping but has to stay within a fixed number of
    // laps, not grow with each step.
    EXPECT_LE(std::abs(gallery->TargetDataIndex()), 40 * gallery->loopClampCount);
}

TEST_F(GalleryTest, FilesReplacedOneForOneAreShownAfresh) {
    auto first = SavePictures(3);
    Open();
    manager->Hide();
    // One file goes and one comes, so the count stays at three and comparing counts alone would
    // miss the change.
    fs::remove(first[0]);
    auto added = SavePictures(1, 50);
    Open();
    std::vector<std::string> shown;
    for (auto& d : manager->dataList) shown.push_back(d->path);
    // Number 50 is newer than the first batch, so it leads, followed by the two remaining files,
    // newest first.
    EXPECT_EQ(shown, (std::vector<std::string>{added[0], first[2], first[1]}));
}

TEST_F(GalleryTest, OpensOnTheWrappedPageAndCountsThePictures) {
    SavePictures(3);
    Open(7);
    // Page 7 of three wraps to 7 mod 3 = 1, shown as 2 because the counter starts at one.
    EXPECT_EQ(Counter(), "2 / 3");
    EXPECT_TRUE(gallery->leftButton->Object().IsActive());
    EXPECT_FALSE(gallery->emptyListTip->IsActive());
}

TEST_F(GalleryTest, AnEmptyFolderShowsTheTipAndNoButtons) {
    Open();
    EXPECT_EQ(Counter(), "0 / 0");
    EXPECT_TRUE(gallery->emptyListTip->IsActive());
    EXPECT_FALSE(gallery->leftButton->Object().IsActive());
    EXPECT_FALSE(gallery->rightButton->Object().IsActive());
    // The spinner is hidden by a scale of zero, so its scale is what gets checked.
    EXPECT_EQ(gallery->loadingFlag->LocalScale(), engine::Vec3(0));
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(GalleryTest, ADamagedPictureShowsAnEmptyFrameWithoutASpinner) {
    SavePictures(2);
    // The high number makes this the newest name, so the gallery opens right on the unreadable
    // file.
    std::ofstream(Folder() / "20260301999999.jpg") << "not a picture";
    Open();
    EXPECT_EQ(fs::path(gallery->currentData()->path).filename(), "20260301999999.jpg");
    // The failed decode is remembered in the record. The spinner must stop as well, though no
    // sprite ever arrives.
    EXPECT_TRUE(gallery->currentData()->broken);
    EXPECT_FALSE(gallery->currentElement()->HasSprite());
    EXPECT_EQ(gallery->currentElement()->image->color, gallery->elementEmptyColor);
    EXPECT_EQ(gallery->loadingFlag->LocalScale(), engine::Vec3(0));
    gallery->PageStep(1, true);
    game.Frames(1);
    EXPECT_TRUE(gallery->currentElement()->HasSprite());
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(GalleryTest, WithoutLoopingTheEndButtonsStopAndTheBadgePageOpensTheGallery) {
    SavePictures(5);
    manager = MobileScreenshotManager::Instance();
    manager->scrollViewCanvas->loop = false;
    // Three pictures kept since the gallery was last opened: it opens on the fourth newest.
    MobileScreenshotBrowerButton::FreshElementCount(3);
    auto& badge = game->CreateObject("Gallery").AddComponent<MobileScreenshotBrowerButton>();
    // Opens the gallery through the button instead of Open(), because the start page comes from
    // the count: three fresh pictures give index 3, shown as "4 / 5".
    badge.ShowScreenshotBrowserWithIndex();
    gallery = manager->scrollViewCanvas.Get();
    game.Frames(2);
    EXPECT_EQ(Counter(), "4 / 5");
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 0);
    struct Case {
        int page;
        bool left, right;
    } cases[] = {{0, false, true}, {2, true, true}, {4, true, false}};
    for (const auto& c : cases) {
        gallery->ShowPageElement(c.page, true);
        EXPECT_EQ(gallery->leftButton->interactable, c.left) << c.page;
        EXPECT_EQ(gallery->rightButton->interactable, c.right) << c.page;
    }
}

class ScreenshotPopupTest : public ScreenshotFilesTest {
protected:
    ScreenshotPopupTest() {
        manager = MobileScreenshotManager::Instance();
        popup = manager->screenshotAutoShow.Get();
        // Sets a running game, so the tests can expect 1 again once the popup has closed.
        TimeManager::set_scale(1);
    }
    /// A saved picture handed to the popup as a capture hands it.
    void Capture() {
        // The lock comes first because the popup's closing is what releases it. Null means there
        // is no button to disable.
        manager->LockScreenshotProcess(nullptr);
        manager->CheckAutoShowScreenshotElement(
            MobileScreenshotManager::TextureToFile(Shot(), MobileScreenshotManager::GetFullFileName("jpg")));
    }
    bool ButtonsShown() {
        // Asks for each button's own switch, so the answer does not depend on whether the popup
        // around it is active. An empty list counts as shown.
        return std::all_of(popup->buttons.begin(), popup->buttons.end(),
                           [](const engine::Ref<engine::SceneObject>& b) { return b->IsActiveSelf(); });
    }
    MobileScreenshotManager* manager = nullptr;
    MobileScreenshotAutoShow* popup = nullptr;
};

TEST_F(ScreenshotPopupTest, InAutoHideModeItKeepsThePictureByItself) {
    popup->autoHide = true;
    Capture();
    EXPECT_TRUE(popup->Object().IsActive());
    // Just short of the four seconds the popup stays up. The time scale is 0 meanwhile, so the
    // wait cannot run on scaled time.
    game.Run(std::chrono::milliseconds(3900));
    EXPECT_TRUE(popup->Object().IsActive());
    EXPECT_FALSE(ButtonsShown());
    EXPECT_EQ(popup->canvasGroup->alpha, 1);
    EXPECT_EQ(TimeManager::scale(), 0);
    // After twice the base time it fades out, no faster than 0.02 s a frame, while the picture
    // flies into the gallery button.
    game.Run(std::chrono::milliseconds(300));
    EXPECT_TRUE(popup->Object().IsActive());
    EXPECT_GT(popup->canvasGroup->alpha, 0);
    EXPECT_LT(popup->canvasGroup->alpha, 1);
    game.Run(std::chrono::milliseconds(500));
    EXPECT_FALSE(popup->Object().IsActive());
    EXPECT_FALSE(manager->inProcess);
    EXPECT_EQ(TimeManager::scale(), 1);
    // The popup is gone and the game runs, but the counter is read only after another second,
    // which leaves the flying picture time to arrive.
    game.Run(std::chrono::milliseconds(1000));
    EXPECT_EQ(game->Settings().GetInt(MobileScreenshotBrowerButton::kCountKey), 1);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(ScreenshotPopupTest, ADelayedPopupComesUpFilledAndASwitchedOffOneUnlocksAtOnce) {
    popup->delayShow = 0.5f;
    Capture();
    EXPECT_FALSE(popup->Object().IsActive());
    // The lock covers the delay too, so no second capture can start before the popup is visible.
    EXPECT_TRUE(manager->inProcess);
    game.Run(std::chrono::milliseconds(600));
    EXPECT_TRUE(popup->Object().IsActive());
    EXPECT_EQ(popup->canvasGroup->alpha, 1);
    EXPECT_TRUE(popup->showElement->HasSprite());
    // With true the popup closes without a fade and unlocks within the call.
    popup->Hide(true);
    EXPECT_FALSE(manager->inProcess);

    // Capture() still takes the lock, so a popup that is switched off has to release it itself,
    // without being shown.
    popup->enableAutoShow = false;
    Capture();
    EXPECT_FALSE(popup->Object().IsActive());
    EXPECT_FALSE(manager->inProcess);
}

TEST_F(ScreenshotPopupTest, ClosedOverALevelThatEndedBehindItTheGameStaysStopped) {
    Main::Sington().GetUserData()->set_nowlevel(5);  // No tips that stop the game.
    game->Scenes().LoadNow("ingame");
    game.Run(std::chrono::seconds(1));
    ASSERT_EQ(TimeManager::scale(), 1) << "the level runs";
    auto* rule = CarParkGameRule::single->Get();
    ASSERT_NE(rule, nullptr);
    // Fetched again, since the constructor's pointers were taken before this scene was loaded.
    manager = MobileScreenshotManager::Instance();
    popup = manager->screenshotAutoShow.Get();
    Capture();
    game.Frames(2);
    ASSERT_TRUE(popup->Object().IsActive());
    EXPECT_EQ(TimeManager::scale(), 0);
    // The clock ran out on real time while the popup was up: the fail panel opens behind it.
    rule->ShowFail();
    // Closing must not simply set the scale back to 1, as the fail panel now needs the game
    // stopped.
    popup->Hide(true);
    game.Run(std::chrono::seconds(1));
    EXPECT_EQ(TimeManager::scale(), 0) << "the game does not run on under the fail panel";
    // Checks the engine's clock as well, so that TimeManager's value and the real speed cannot
    // differ unnoticed.
    EXPECT_EQ(game->GetClock().timeScale, 0);
    EXPECT_EQ(game->Faults(), 0);
}

// The counterpart of the test above: with no panel behind the popup the same Hide(true) starts the
// game again.
TEST_F(ScreenshotPopupTest, ClosedOverARunningLevelTheGameGoesOn) {
    Main::Sington().GetUserData()->set_nowlevel(5);
    game->Scenes().LoadNow("ingame");
    game.Run(std::chrono::seconds(1));
    ASSERT_EQ(TimeManager::scale(), 1) << "the level runs";
    manager = MobileScreenshotManager::Instance();
    popup = manager->screenshotAutoShow.Get();
    Capture();
    game.Frames(2);
    EXPECT_EQ(TimeManager::scale(), 0);
    popup->Hide(true);
    game.Frames(2);
    EXPECT_EQ(TimeManager::scale(), 1);
}

TEST(GalleryPages, PageIndicesRoundHalfTowardZero) {
    TestGame game;
    auto* gallery = MobileScreenshotManager::Instance()->scrollViewCanvas.Get();
    ASSERT_NE(gallery, nullptr);
    // The shipped page is 960 wide with 40 between pages.
    ASSERT_EQ(gallery->pageDistance(), 1000);
    struct Case {
        float position;
        int page;
    } cases[] = {{-1500, 1}, {-1501, 2}, {500, 0}, {501, -1}, {0, 0}, {-12000, 12}};
    for (const auto& c : cases) EXPECT_EQ(gallery->CaculatePageIndex(c.position), c.page) << c.position;
    // Negative indices wrap from the end, so -1 of 3 is 2. A count of zero gives 0, which spares
    // an empty gallery a division by zero.
    EXPECT_EQ(MobileScreenshotScrollView::RepeatIndex(-1, 3), 2);
    EXPECT_EQ(MobileScreenshotScrollView::RepeatIndex(7, 3), 1);
    EXPECT_EQ(MobileScreenshotScrollView::RepeatIndex(5, 0), 0);
}

namespace {

TEST(ScreenshotEditorReset, NamesTheObjectsAndFillsTheOwnParts) {
    TestGame game;
    using namespace MobileScreenshot;
    // The objects get unrelated names, so the names expected below can only come from Reset().
    auto& manager = game->CreateObject("A").AddComponent<MobileScreenshotManager>();
    auto& popup = game->CreateObject("B").AddComponent<MobileScreenshotAutoShow>();
    auto& gallery = game->CreateObject("C").AddComponent<MobileScreenshotScrollView>();
    manager.Reset();
    popup.Reset();
    gallery.Reset();
    EXPECT_EQ(manager.Object().Name(), "MobileScreenshotManager");
    EXPECT_EQ(popup.Object().Name(), "MobileScreenshotAutoShow");
    EXPECT_EQ(gallery.Object().Name(), "MobileScreenshotScrollView");

    auto& buttonObject = game->CreateObject("Gallery");
    auto& rect = buttonObject.AddComponent<engine::RectTransform>();
    auto& button = buttonObject.AddComponent<MobileScreenshotBrowerButton>();
    // The parts are added before Reset(), which looks for them on the component's own object.
    // Comparing addresses proves that it found exactly these.
    button.Reset();
    EXPECT_EQ(button.rootTransform.Get(), &rect);

    auto& view = game->CreateObject("View");
    auto& picture = view.AddComponent<engine::RawImage>();
    auto& element = view.AddComponent<MobileScreenshotElement>();
    element.Reset();
    EXPECT_EQ(element.image.Get(), &picture);
}

}  // namespace
