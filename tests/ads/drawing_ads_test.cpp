/*
 * Renders the dialogs and the ad placeholders and tests single pixels of the resulting pictures.
 * Shot steps the game, captures a frame and writes it as a PNG. At then finds a pixel by its place
 * in fractions of the picture, and Light, Dark or a local test judges its colour. The game is a
 * member of the fixture, so each test draws in a fresh one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ad_network_managers.h"
#include "ads/sdk_manager.h"
#include "engine/render/picture.h"
#include "engine/scene/scene_manager.h"
#include "services/ads/stand_in_ad_network.h"
#include "shell/dialogs.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

/// Draws the dialogs and the stand-in's placeholders at 1280 x 720 and keeps each picture in
/// the build folder for a person to look at.
class DrawingAdsAndDialogs : public ::testing::Test {
protected:
    DrawingAdsAndDialogs() : game(GameOptions{.ads = "all", .windowWidth = 1280, .windowHeight = 720}) {
        game->Scenes().LoadNow("Yard");
        game->Instantiate("UI/FWindow");
        network = dynamic_cast<ads::StandInAdNetwork*>(ads::AdNetwork::Current());
    }
    /// The frame, saved under its name; the colour at a point given in fractions of the screen.
    engine::Picture Shot(const std::string& name) {
        // A few frames pass first, so that what the test has just opened is laid out and drawn
        // before the capture.
        game.Frames(3);
        engine::Picture p = game.Shot();
        auto dir = std::filesystem::path(KERBSIDE_BINARY_DIR) / "shots";
        std::filesystem::create_directories(dir);
        engine::SavePicture(p, dir / (name + ".png"));
        return p;
    }
    static const uint8_t* At(const engine::Picture& p, float x, float y) {
        // Scaling by the size less one keeps 1.0 on the last pixel. In a 1280 x 720 picture the
        // point (0.5, 0.62) is column 639 of row 445, and the column is multiplied by the 4 bytes
        // of a pixel. The result points into the picture, which must outlive it.
        return p.Row(static_cast<int>(y * static_cast<float>(p.height - 1))) +
               static_cast<size_t>(x * static_cast<float>(p.width - 1)) * 4;
    }
    // The three colour channels must each pass and the fourth byte is ignored. A mid grey such as
    // 128, 128, 128 is neither light nor dark.
    static bool Light(const uint8_t* c) { return c[0] > 220 && c[1] > 220 && c[2] > 220; }
    static bool Dark(const uint8_t* c) { return c[0] < 70 && c[1] < 70 && c[2] < 70; }
    TestGame game;
    ads::StandInAdNetwork* network = nullptr;
};

TEST_F(DrawingAdsAndDialogs, EveryDialogFormDrawsItsWhiteCardOverADimmedScene) {
    auto& caller = game->CreateObject("Caller");
    InfoWindowsCtrl::AddInfo(&caller, InfoWindowsCtrl::notAdCheckinternet, "", true, "");
    auto tip = Shot("dialog_tip");
    InfoWindowsCtrl::AddInfo(&caller, "Do you wanna upgrade this vehicle?", "UpgradeYes", false, "");
    auto question = Shot("dialog_question");
    // The info window is put away here, or it would still be in the message box pictures.
    InfoWindowsCtrl::sington->Get()->Object().SetActive(false);
    MessageBox::ShowTip("this is a tip!", "Get it", nullptr);
    auto boxTip = Shot("messagebox_tip");
    MessageBox::ShowYesNoDialog("Do you want to have a test!", "Yes", nullptr, "No", nullptr);
    auto boxYesNo = Shot("messagebox_yesno");
    MessageBox::ShowOptions("Which one would you choose?", "Die", nullptr, "Live", nullptr, [] {});
    auto boxOptions = Shot("messagebox_options");
    MessageBox::ShowRatepanel("Kerbside");
    auto rate = Shot("messagebox_rate");
    for (const auto* p : {&tip, &question, &boxTip, &boxYesNo, &boxOptions, &rate}) {
        EXPECT_TRUE(Light(At(*p, 0.5f, 0.62f))) << "the card behind the message";
        EXPECT_FALSE(Light(At(*p, 0.05f, 0.5f))) << "the dimmed scene beside it";
    }
}

TEST_F(DrawingAdsAndDialogs, ThePlaceholdersCoverTheScreenOrItsTopStrip) {
    SDKManager::Instance();
    game.Run(1.2s);
    auto* wrapper = AdNetworkManagers::Instance();
    wrapper->ShowBannerAd();
    auto banner = Shot("ad_banner");
    // The limits fall from red to blue, so a cream such as 240, 230, 180 passes here although
    // Light would refuse it.
    auto pale = [](const uint8_t* c) { return c[0] > 230 && c[1] > 220 && c[2] > 170; };
    // Rows count from the bottom: 0.95 is row 683 of 720, near the top edge, and 0.8 is row 575,
    // already below the strip.
    EXPECT_TRUE(pale(At(banner, 0.2f, 0.95f))) << "the banner's pale strip at the top";
    EXPECT_FALSE(pale(At(banner, 0.2f, 0.8f)));
    wrapper->HideBannerAd();

    wrapper->ShowInterstitialAds();
    auto interstitial = Shot("ad_interstitial");
    EXPECT_TRUE(Dark(At(interstitial, 0.05f, 0.5f)));
    // The interstitial has to be closed before the video can have the screen.
    network->CloseFullScreen();
    game.Run(1.2s);

    SDKManager::Instance()->WatchRewardAd(nullptr);
    game.Run(2s);
    auto video = Shot("ad_rewarded_video");
    EXPECT_TRUE(Dark(At(video, 0.05f, 0.5f)));
    // The video was still running in the picture taken after 2 seconds; the further 3.5 seconds
    // bring it to its finished state, which is saved without a pixel check.
    game.Run(3.5s);
    Shot("ad_rewarded_video_done");
}

}  // namespace
