#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/world/minimap.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// The level's HUD carries the minimap; the level rules give it the driven vehicle's icon.
TEST(MinimapPanel, ShowsTheDrivenVehicleInTheMiddleAndTheNextStop) {
    TestGame game;
    game->Settings().SetInt("UserData_nowlevel", 9);
    game->Scenes().LoadNow("ingame");
    game.Run(1s);
    auto* rules = game->FindObjectOfType<CarParkGameRule>();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(rules->userCarMapPoint);
    EXPECT_TRUE(rules->userCarMapPoint->IsEnabled());
    EXPECT_EQ(rules->userCarMapPoint->type, MiniMapPoint::MiniPointType::Player);

    MiniMap* map = MiniMap::single->Get();
    ASSERT_NE(map, nullptr);
    int players = 0, others = 0;
    for (const auto& p : map->points) (p->type == MiniMapPoint::MiniPointType::Player ? players : others) += 1;
    EXPECT_EQ(players, 1);
    // Only the step under way shows: the first stop, not the second stop or the bay.
    EXPECT_EQ(others, 1);

    // The player's icon sits in the middle of the panel, however far the bus has come.
    auto& icon = rules->userCarMapPoint->inMiniMapUI->GetTransform();
    auto& panel = map->GetTransform();
    EXPECT_NEAR(icon.Position().x, panel.Position().x, 0.5f);
    EXPECT_NEAR(icon.Position().y, panel.Position().y, 0.5f);
}

}  // namespace
