#include <gtest/gtest.h>

#include <thread>

#include "ads/house_ad_widgets.h"
#include "ads/sdk_manager.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/address_opener.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

/// A new-games panel with a root, one item for a shown picture and one for none.
struct Panel {
    explicit Panel(TestGame& game) {
        auto& o = game->CreateObject("NewGames");
        root = &game->CreateObject("Root", &o.GetTransform());
        ready = &game->CreateObject("Ready", &root->GetTransform());
        notReady = &game->CreateObject("NotReady", &root->GetTransform());
        panel = &o.AddComponent<InterstitalHouseAdPanel>();
        panel->itemRoot = engine::Ref<engine::SceneObject>(root);
        panel->newGameReadyItems = {engine::Ref<engine::SceneObject>(ready)};
        panel->newGameNoReadyItems = {engine::Ref<engine::SceneObject>(notReady)};
        game.Frames(1);
    }
    InterstitalHouseAdPanel* panel;
    engine::SceneObject* root;
    engine::SceneObject* ready;
    engine::SceneObject* notReady;
};

}  // namespace

TEST(NewGamesPanel, HandsOverToTheMoreGamesViewsOrShowsItsNotReadyItems) {
    PromoServer::ClearEnvironment();
    TestGame game;
    game->Scenes().LoadNow("Widgets");
    SDKManager::Instance();
    Panel first(game);
    Panel last(game);
    EXPECT_FALSE(first.root->IsActiveSelf()) << "hidden before its first frame";

    size_t opened = engine::OpenedAddresses().size();
    InterstitalHouseAdPanel::Show("title", nullptr, true, false);
    EXPECT_FALSE(last.root->IsActiveSelf()) << "no picture: the more-games views take over";
    EXPECT_EQ(engine::OpenedAddresses().size(), opened + 1) << "with no games, the publisher page";

    int closed = 0;
    InterstitalHouseAdPanel::Show(
        "title", [&] { ++closed; }, false, false);
    EXPECT_TRUE(last.root->IsActiveSelf());
    EXPECT_FALSE(first.root->IsActiveSelf()) << "the panel made last answers";
    EXPECT_TRUE(last.notReady->IsActiveSelf());
    EXPECT_FALSE(last.ready->IsActiveSelf());
    EXPECT_EQ(last.panel->analyticsKeyWord, "title");
    last.panel->OnClickNewGame();
    EXPECT_EQ(engine::OpenedAddresses().size(), opened + 1) << "no link, nothing opened";
    last.panel->CloseNewGamesPanel();
    EXPECT_FALSE(last.root->IsActiveSelf());
    EXPECT_EQ(closed, 1);
}

TEST(MoreGamesButton, ShowsWhetherThePopupListIsReady) {
    PromoServer server;
    server.Export();
    TestGame game;
    game->Scenes().LoadNow("Widgets");
    SDKManager::Instance();
    auto& o = game->CreateObject("MoreGames");
    auto& on = game->CreateObject("On", &o.GetTransform());
    auto& off = game->CreateObject("Off", &o.GetTransform());
    auto& button = o.AddComponent<MoreGameButton>();
    button.promotStateObject = engine::Ref<engine::SceneObject>(&on);
    button.unPromotStateObject = engine::Ref<engine::SceneObject>(&off);
    game.Frames(1);
    EXPECT_FALSE(on.IsActiveSelf());
    EXPECT_TRUE(off.IsActiveSelf());
    for (int i = 0; i < 600 && !button.currentPromotFlag; ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(button.currentPromotFlag) << "the stand-in's games came in";
    EXPECT_TRUE(on.IsActiveSelf());
    EXPECT_FALSE(off.IsActiveSelf());
    PromoServer::ClearEnvironment();
}
