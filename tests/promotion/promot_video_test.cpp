/*
 * Plays a generated clip through the promotion video player and checks what the picture shows at
 * each point: black without a video, the video's own frame once it runs, and black again after a
 * stop or a file that fails. The fixture makes the clip, builds a picture and a waiting sign, and
 * joins both to the looks that the player switches between. Decoding takes time, so tests that
 * need a frame or an error wait for it with FramesUntil instead of counting frames. The remaining
 * tests need no clip and cover the sizing of the picture and a demo panel.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/audio/video_player.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "promotion/promot_video_player.h"
#include "support/make_clip.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using PromotSystem::PromotVideoPlayer;
using PromotSystem::PromotVideoPlayerStates;
using testing_support::FramesUntil;
using testing_support::TempDir;
using testing_support::TestGame;

namespace {

// The black picture is a single pixel, so the size check tells it from a dark video frame, which
// has the clip's size. Alpha is not looked at, and a missing picture does not count as black.
bool IsBlack(const std::shared_ptr<const engine::Picture>& p) {
    return p && p->width == 1 && p->height == 1 && p->rgba[0] == 0 && p->rgba[1] == 0 && p->rgba[2] == 0;
}

class PromotVideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip = dir.Path() / "4_g1_r4.mp4";
        // A failed assertion in SetUp keeps the test body from running, so no test goes on with a
        // clip that was not made.
        ASSERT_TRUE(testing_support::MakeClip(clip, 2, 1.0, 160, 90, false));
        auto& canvas = game->CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        auto& screen = game->CreateObject("Screen", &canvas.GetTransform());
        screen.AddComponent<engine::RectTransform>();
        image = &screen.AddComponent<engine::RawImage>();
        ctrl = &screen.AddComponent<engine::VideoPlayer>();
        auto& waiting = game->CreateObject("Waiting", &canvas.GetTransform());
        auto& looks = canvas.AddComponent<PromotVideoPlayerStates>();
        // The waiting sign is switched as a whole object and the picture as a component, which is
        // why tests ask one for IsActiveSelf() and the other for IsEnabled().
        looks.unAvailableItems = {&waiting};
        looks.availableBehaviours = {image};
        player = &canvas.AddComponent<PromotVideoPlayer>();
        player->videoRawImage = image;
        player->videoCtrl = ctrl;
        player->playerState = {&looks};
        this->waiting = &waiting;
    }
    // Declared before the game, so it is destroyed after it: the clip's folder outlives the player
    // that reads from it.
    TempDir dir;
    std::filesystem::path clip;
    TestGame game;
    engine::RawImage* image = nullptr;
    engine::VideoPlayer* ctrl = nullptr;
    PromotVideoPlayer* player = nullptr;
    engine::SceneObject* waiting = nullptr;
};

}  // namespace

TEST_F(PromotVideoPlayerTest, PlaysThePathItIsGivenAndStopsOnAnEmptyOne) {
    game.Frames(1);
    EXPECT_TRUE(IsBlack(image->RuntimePicture())) << "black while there is no video";
    EXPECT_TRUE(waiting->IsActiveSelf());
    EXPECT_FALSE(image->IsEnabled());

    player->SetVideoFilePath(clip.string());
    EXPECT_EQ(ctrl->url, "file://" + clip.string());
    EXPECT_FALSE(waiting->IsActiveSelf()) << "the available look shows at once";
    EXPECT_TRUE(image->IsEnabled());
    ASSERT_TRUE(FramesUntil(game, [&] { return ctrl->frame() >= 6; })) << ctrl->error();
    // Compares pointers, not pixels: the image shares the video's current picture.
    EXPECT_EQ(image->RuntimePicture(), ctrl->texture()) << "the picture shows the video's frame";
    EXPECT_EQ(image->RuntimePicture()->width, 160);

    // A restart would take the frame number back to the beginning, so a number that has not fallen
    // shows that the clip ran on.
    int64_t frame = ctrl->frame();
    player->SetVideoFilePath(clip.string());
    EXPECT_GE(ctrl->frame(), frame) << "the same path again does not restart the video";
    EXPECT_TRUE(ctrl->isPlaying());

    // The checks follow with no frame in between, so an empty path has to stop the video within
    // the call.
    player->SetVideoFilePath("");
    EXPECT_FALSE(ctrl->isPlaying());
    EXPECT_TRUE(IsBlack(image->RuntimePicture()));
    EXPECT_TRUE(waiting->IsActiveSelf());
    EXPECT_EQ(player->preVideoFilePath, "");
}

TEST_F(PromotVideoPlayerTest, AFileThatDoesNotPlayStaysBlack) {
    auto bad = dir.Path() / "4_bad.mp4";
    // Named like a video, but its text is a playlist that points at the playable clip. The player
    // has to report an error rather than follow the reference.
    std::ofstream(bad) << "#EXTM3U\nfile://" << clip.string() << "\n";
    player->SetVideoFilePath(bad.string());
    ASSERT_TRUE(FramesUntil(game, [&] { return !ctrl->error().empty(); }));
    // Two more frames would reveal a picture that is replaced only after the error.
    game.Frames(2);
    EXPECT_TRUE(IsBlack(image->RuntimePicture()));
}

TEST_F(PromotVideoPlayerTest, MuteGoesToTheTracksAudioSources) {
    auto& sound = ctrl->Object().AddComponent<engine::AudioSource>();
    EXPECT_FALSE(PromotVideoPlayer::GetMute(ctrl)) << "no track has a source yet";
    ctrl->targetAudioSources = {&sound};
    player->mute(true);
    EXPECT_TRUE(sound.mute);
    EXPECT_TRUE(PromotVideoPlayer::GetMute(ctrl));
    // In this mode the sound does not pass through audio sources, so unmuting leaves the source
    // muted while GetMute() reads false. A null player reads as not muted too.
    ctrl->audioOutputMode = engine::VideoAudioOutputMode::Direct;
    player->mute(false);
    EXPECT_TRUE(sound.mute) << "a player that does not feed audio sources is left alone";
    EXPECT_FALSE(PromotVideoPlayer::GetMute(ctrl));
    EXPECT_FALSE(PromotVideoPlayer::GetMute(nullptr));
}

TEST(PromotVideoAspectAdjustTest, FitsTheSourceToTheAreaByEachRule) {
    TestGame game;
    auto& area = game->CreateObject("Area");
    auto& areaRect = area.AddComponent<engine::RectTransform>();
    areaRect.sizeDelta = {300, 200};
    auto& picture = game->CreateObject("Picture", &area.GetTransform());
    auto& pictureRect = picture.AddComponent<engine::RectTransform>();
    auto& image = picture.AddComponent<engine::RawImage>();
    auto& adjust = area.AddComponent<PromotVideoAspectAdjust>();
    // Fills the references by search: the area is the component's own rectangle and the image is
    // found on the child.
    adjust.Reset();
    EXPECT_EQ(adjust.limitAreaRect.Get(), &areaRect);
    EXPECT_EQ(adjust.videoImage.Get(), &image);

    adjust.FreshImageSize();
    EXPECT_EQ(adjust.targetSize, engine::Vec2(300, 200)) << "no source yet: the last known size, 100 x 100, stretched";
    adjust.adjustType = AspectAdjustType::FitInside;
    adjust.FreshImageSize();
    // A 100 x 100 source in 300 x 200 could grow 3 times by width and 2 times by height; the
    // smaller factor fits inside and gives 200 x 200.
    EXPECT_EQ(adjust.targetSize, engine::Vec2(200, 200));

    image.SetPicture(
        std::make_shared<engine::Picture>(engine::Picture{1200, 400, std::vector<uint8_t>(1200 * 400 * 4)}));
    struct Case {
        AspectAdjustType type;
        engine::Vec2 size;
    };
    // A 1200 x 400 source fits 300 x 200 at 0.25 by width and 0.5 by height. Inside takes the
    // smaller factor, outside the larger, and between the two takes their mean, 0.375, which gives
    // 450 x 150. The horizontal and vertical rules fix one axis and here agree with inside and
    // outside. NoScaling takes the area's size and ignores the source's shape.
    const Case cases[] = {{AspectAdjustType::FitInside, {300, 100}},
                          {AspectAdjustType::FitHorizontally, {300, 100}},
                          {AspectAdjustType::FitOutside, {600, 200}},
                          {AspectAdjustType::FitVertically, {600, 200}},
                          {AspectAdjustType::FitBetweenInsideAndOutSide, {450, 150}},
                          {AspectAdjustType::NoScaling, {300, 200}}};
    for (const auto& c : cases) {
        adjust.adjustType = c.type;
        adjust.FreshImageSize();
        EXPECT_EQ(adjust.targetSize, c.size) << static_cast<int>(c.type);
        EXPECT_EQ(pictureRect.Size(), c.size);
    }
    // Left by the last case, NoScaling, where the axes differ: 300 / 1200 and 200 / 400.
    EXPECT_EQ(adjust.sizeScale, engine::Vec3(0.25f, 0.5f, 1));

    image.SetPicture(std::make_shared<engine::Picture>(engine::Picture{0, 0, {}}));
    adjust.FreshImageSize();
    EXPECT_EQ(adjust.videoSourceSize, engine::Vec2(1200, 400)) << "an empty picture keeps the last size";
    EXPECT_FALSE(std::isnan(adjust.targetSize.x));
}

TEST(MedaiPlayerTestDemoTest, ListsTheFolderClipsAndStepsThroughTheSpeeds) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "sub");
    // The ending is matched in either case and subfolders are searched. Names come back sorted and
    // relative to the scanned folder.
    for (const char* name : {"b.MP4", "a.mp4", "notes.txt", "sub/c.mp4", "noext"})
        std::ofstream(dir.Path() / name) << "x";
    TestGame game;
    auto& o = game->CreateObject("Panel");
    auto& demo = o.AddComponent<MedaiPlayerTestDemo>();
    demo.ScanVideoFile(dir.Path().string() + "/");
    EXPECT_EQ(demo.videoFiles, (std::vector<std::string>{"a.mp4", "b.MP4", "sub/c.mp4"}));
    // A folder that does not exist empties the list instead of leaving the earlier clips in it.
    demo.ScanVideoFile((dir.Path() / "missing").string());
    EXPECT_TRUE(demo.videoFiles.empty());

    struct Case {
        float from, to;
    };
    // 4 is the last step and wraps to 0.5; 3 is not a step and falls back to 0.5 as well.
    for (auto [from, to] : {Case{0.5f, 1}, Case{1, 2}, Case{4, 0.5f}, Case{3, 0.5f}}) {
        demo.currentSpeed = from;
        demo.NextSpeed();
        EXPECT_EQ(demo.currentSpeed, to) << from;
    }
}
