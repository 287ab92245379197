/*
 * Checks the house ad banner against a local server, from the request and the picture to the
 * click, and then the rule that spaces out how often something is shown. A banner test exports the
 * server's address, builds a game and a banner, and lets Settle finish the transfers before it
 * looks at the result. Clicks are judged by the server's counter and by the list of opened
 * addresses. The spacing test needs no server, as ShowSpacing keeps its state in the game's
 * settings under the two keys it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ads/house_ad_banner.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/address_opener.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "support/house_ad_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::HouseAdServer;
using testing_support::TestGame;

namespace {

void Settle(TestGame& game) { testing_support::SettleTransfers(game); }

houseadnew& NewBanner(TestGame& game) {
    auto& o = game->CreateObject("Banner");
    // The picture component comes first, so that it is already on the object when the banner is
    // added.
    o.AddComponent<engine::RawImage>();
    return o.AddComponent<houseadnew>();
}

bool Opened(const std::string& address) {
    const auto& all = engine::OpenedAddresses();
    return std::find(all.begin(), all.end(), address) != all.end();
}

}  // namespace

TEST(HouseAdBanner, ShowsTheServersPictureAndOpensItsTargetOnAClick) {
    HouseAdServer server;
    server.Export();
    TestGame game;
    game->Scenes().LoadNow("Widgets");
    houseadnew& banner = NewBanner(game);
    banner.OnClick();  // Before the picture: nothing.
    Settle(game);
    EXPECT_EQ(server.Clicks(), 0);
    EXPECT_EQ(banner.Object().Name(), "housead");
    // The query is compared as a whole, so the order of its parameters counts as well. Just s and
    // o are filled in from the banner and the settings.
    EXPECT_EQ(server.LastQuery(),
              "s=" + banner.bannerid + "&o=" + HouseAdSettings::Current().account +
                  "&rt=android_app&u=Mozilla&o2=null&t=0&connection_type=null&listads=&c.mraid=1&sdk=banner&u_wv="
                  "MozillaAndroid");
    auto* image = banner.GetComponent<engine::RawImage>();
    ASSERT_NE(banner.bannerimg, nullptr);
    EXPECT_EQ(banner.bannerimg->width, houseadnew::kWidth);
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_EQ(image->GetColor().a, 1);

    banner.OnClick();
    Settle(game);
    EXPECT_EQ(server.Clicks(), 1);
    EXPECT_TRUE(Opened(HouseAdServer::kTarget));
    HouseAdServer::ClearEnvironment();
}

TEST(HouseAdBanner, BadAnswersShowNothingAndOpenNothing) {
    struct Case {
        HouseAdServer::Fault fault;
        bool pictureFetched;
        bool shows;
    };
    // The cases differ in how far the banner gets. With ClickFails the picture is shown and the
    // click request fails; a small picture is fetched but not shown; with the last two faults no
    // picture is even asked for.
    for (Case c :
         {Case{HouseAdServer::Fault::ClickFails, true, true}, Case{HouseAdServer::Fault::SmallPicture, true, false},
          Case{HouseAdServer::Fault::FewFields, false, false},
          Case{HouseAdServer::Fault::LocalPicture, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Server and game are made anew for each case, and the game, declared later, is destroyed
        // first.
        HouseAdServer server(c.fault);
        server.Export();
        TestGame game;
        game->Scenes().LoadNow("Widgets");
        houseadnew& banner = NewBanner(game);
        Settle(game);
        EXPECT_EQ(server.Pictures() > 0, c.pictureFetched);
        EXPECT_EQ(banner.GetComponent<engine::RawImage>()->IsEnabled(), c.shows);
        banner.OnClick();
        Settle(game);
        EXPECT_FALSE(Opened(HouseAdServer::kTarget)) << "a failed click request opens nothing";
    }
    HouseAdServer::ClearEnvironment();
}

TEST(HouseAdBanner, WithoutAServerNothingIsSent) {
    // The server does run, but its address is taken out of the environment before the game starts.
    // Its count of zero therefore shows that no request was sent.
    HouseAdServer server;
    HouseAdServer::ClearEnvironment();
    TestGame game;
    houseadnew& banner = NewBanner(game);
    Settle(game);
    EXPECT_EQ(banner.RequestAddress(), "");
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_FALSE(banner.GetComponent<engine::RawImage>()->IsEnabled());
}

TEST(ShowSpacing, ShowsFirstThenEveryThirdThenEverySixthForGood) {
    TestGame game;
    std::string shown;
    for (int i = 0; i < 16; ++i) shown += ShowSpacing::Apply(1, {0, 2, 5}, "aT", "aI") ? 'S' : '-';
    // The steps 0, 2 and 5 are the numbers of hidden creations before a show: none, then two, then
    // five, and the last step repeats. That makes 1 + 3 + 6 + 6 = 16 calls.
    EXPECT_EQ(shown, "S--S-----S-----S");

    auto& store = game->Settings();
    store.SetInt("bI", 7);  // A step from a longer list of an older version.
    store.SetInt("bT", 0);
    // Index 7 lies outside the two steps, so the last one, 1, is used: one creation is hidden and
    // the next is shown.
    EXPECT_FALSE(ShowSpacing::Apply(1, {0, 1}, "bT", "bI")) << "the last step stands";
    EXPECT_TRUE(ShowSpacing::Apply(1, {0, 1}, "bT", "bI"));
    EXPECT_EQ(store.GetInt("bI", -1), 7) << "an index outside the list is not moved further";

    EXPECT_TRUE(ShowSpacing::Apply(1, {0}, "cT", "cI"));
    EXPECT_TRUE(ShowSpacing::Apply(1, {0}, "cT", "cI"));
    EXPECT_EQ(store.GetInt("cT", -1), 0);
    EXPECT_EQ(store.GetInt("cI", 0), 0) << "one step: nothing to advance to";

    int hidden = 0;
    for (int i = 0; i < 20; ++i) hidden += ShowSpacing::Apply(0, {3}, "dT", "dI") ? 0 : 1;
    EXPECT_EQ(hidden, 20);
    // The key was never written, so the default of -1 comes back.
    EXPECT_EQ(store.GetInt("dT", -1), -1) << "a creation hidden by chance does not count";
}
