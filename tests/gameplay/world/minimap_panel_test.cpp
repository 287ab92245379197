#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/world/minimap.h"
#include "gameplay/world/traffic.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// Opens level `n` in the HUD scene and lets it settle for a second.
void OpenLevel(TestGame& game, int n) {
    game->Settings().SetInt("UserData_nowlevel", n);
    game->Scenes().LoadNow("ingame");
    game.Run(1s);
}

/// The level's HUD carries the minimap; the level rules give it the driven vehicle's icon.
TEST(MinimapPanel, ShowsTheDrivenVehicleInTheMiddleAndTheNextStop) {
    TestGame game;
    OpenLevel(game, 9);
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

int IconsOn(const MiniMap& map, const engine::SceneObject& vehicle, MiniMapPoint::MiniPointType type) {
    int n = 0;
    for (const auto& p : map.points)
        if (p && p->type == type && p->inMiniMapUI && p->Object().GetTransform().IsChildOf(vehicle.GetTransform())) ++n;
    return n;
}

/// The small cars waiting to be loaded have a mark; the one the player takes over gets the
/// player's arrow, and the truck's arrow goes.
TEST(MinimapPanel, SmallCarsHaveAMarkAndTheDrivenOneTheArrow) {
    TestGame game;
    OpenLevel(game, 10);
    auto* rules = game->FindObjectOfType<CarParkGameRule>();
    MiniMap* map = MiniMap::single->Get();
    ASSERT_TRUE(rules && map && rules->userCar);
    engine::SceneObject* small = game->Find("SmallCar1");
    ASSERT_NE(small, nullptr);
    using Type = MiniMapPoint::MiniPointType;
    EXPECT_EQ(IconsOn(*map, *small, Type::Other), 1);
    EXPECT_EQ(IconsOn(*map, *small, Type::Player), 0);
    engine::SceneObject& truck = rules->userCar->Object();
    rules->ChangeUsrCar(small->GetComponent<vehicle::VehicleDrive>());
    game.Frames(2);
    EXPECT_EQ(IconsOn(*map, *small, Type::Player), 1);
    EXPECT_EQ(IconsOn(*map, truck, Type::Player), 0);
    int players = 0;
    for (const auto& p : map->points) players += p->type == Type::Player;
    EXPECT_EQ(players, 1) << "one arrow at a time";
}

TEST(MinimapPanel, ATrafficCarShowsOnlyNearTheMiddle) {
    TestGame game;
    OpenLevel(game, 26);
    MiniMap* map = MiniMap::single->Get();
    auto* rules = game->FindObjectOfType<CarParkGameRule>();
    ASSERT_TRUE(map && rules && rules->userCar);
    engine::Vec3 at = rules->userCar->GetTransform().Position();
    engine::SceneObject* car =
        game->Instantiate("Traffic/Car1", at + engine::Vec3(0, 0, 400), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr);
    game.Frames(2);
    EXPECT_EQ(IconsOn(*map, *car, MiniMapPoint::MiniPointType::Other), 1) << "traffic has its icon";
    // Far away it is not held at the panel's edge as the targets are: it leaves the panel.
    auto* point = car->GetComponentInChildren<MiniMapPoint>();
    ASSERT_TRUE(point && point->inMiniMapUI);
    engine::Vec3 middle = map->center ? map->center->Position() : map->GetTransform().Position();
    EXPECT_GT(glm::distance(point->inMiniMapUI->GetTransform().Position(), middle), map->range * 1.5f)
        << "a car 400 m off is not pinned to the edge";
    game->Destroy(*car);
    game.Frames(2);
    EXPECT_EQ(std::count_if(map->points.begin(), map->points.end(), [](const auto& p) { return !p; }), 0)
        << "a car that leaves takes its icon along";
}
/// Whether a panel point lies within the visible panel's four edges.
bool Inside(const MiniMap& map, engine::Vec3 v) {
    const float e = 0.5f;
    return v.y <= map.limits[0]->Position().y + e && v.y >= map.limits[1]->Position().y - e &&
           v.x >= map.limits[2]->Position().x - e && v.x <= map.limits[3]->Position().x + e;
}

bool OnEdge(const MiniMap& map, engine::Vec3 v) {
    const float e = 0.5f;
    return std::abs(v.y - map.limits[0]->Position().y) < e || std::abs(v.y - map.limits[1]->Position().y) < e ||
           std::abs(v.x - map.limits[2]->Position().x) < e || std::abs(v.x - map.limits[3]->Position().x) < e;
}

/// Targets far off are held at the panel's edge (in the rectangle and in the circle), others
/// leave it; an icon goes with its point's enabling, and a point registered twice shows once.
TEST(MinimapPanel, FarTargetsStayOnTheEdgeAndIconsFollowTheirPoints) {
    TestGame game;
    OpenLevel(game, 9);
    MiniMap* map = MiniMap::single->Get();
    auto* rules = game->FindObjectOfType<CarParkGameRule>();
    ASSERT_TRUE(map && rules && rules->userCar && map->limits.size() == 4 && map->center);
    engine::Vec3 at = rules->userCar->GetTransform().Position();

    auto& held = game->CreateObject("FarTarget");
    held.GetTransform().SetPosition(at + engine::Vec3(500, 0, 300));
    auto& heldPoint = held.AddComponent<MiniMapPoint>();
    auto& loose = game->CreateObject("FarCar");
    loose.GetTransform().SetPosition(at + engine::Vec3(500, 0, 300));
    auto& loosePoint = loose.AddComponent<MiniMapPoint>();
    loosePoint.alwaysShow = false;
    game.Frames(2);
    ASSERT_TRUE(heldPoint.inMiniMapUI && loosePoint.inMiniMapUI);
    engine::Vec3 edge = heldPoint.inMiniMapUI->GetTransform().Position();
    EXPECT_TRUE(Inside(*map, edge) && OnEdge(*map, edge));
    EXPECT_FALSE(Inside(*map, loosePoint.inMiniMapUI->GetTransform().Position()));

    map->useRange = true;
    map->range = 60;
    game.Frames(1);
    engine::Vec3 c = map->center->Position();
    EXPECT_NEAR(glm::distance(heldPoint.inMiniMapUI->GetTransform().Position(), c), 60, 0.5f);
    EXPECT_GT(glm::distance(loosePoint.inMiniMapUI->GetTransform().Position(), c), 60);
    // The held icon points the way the target lies from the player's icon, as the loose one does.
    engine::Vec3 held2 = heldPoint.inMiniMapUI->GetTransform().Position() - c;
    engine::Vec3 loose2 = loosePoint.inMiniMapUI->GetTransform().Position() - c;
    EXPECT_GT(glm::dot(engine::SafeNormalize(held2), engine::SafeNormalize(loose2)), 0.99f);

    size_t before = map->points.size();
    map->AddPoint(heldPoint);
    EXPECT_EQ(map->points.size(), before) << "registered once";
    heldPoint.SetEnabled(false);
    game.Frames(1);
    EXPECT_FALSE(heldPoint.inMiniMapUI);
    EXPECT_EQ(map->points.size(), before - 1);
    heldPoint.SetEnabled(true);
    game.Frames(1);
    EXPECT_TRUE(heldPoint.inMiniMapUI);
    EXPECT_EQ(map->points.size(), before);
}

/// A block is drawn beneath the icons where its object stands, and once disabled it is gone
/// for good.
TEST(MinimapPanel, ABlockIsDrawnUnderTheIconsAndGoesForGoodWhenDisabled) {
    TestGame game;
    OpenLevel(game, 9);
    MiniMap* map = MiniMap::single->Get();
    ASSERT_TRUE(map && map->map);
    auto& o = game->CreateObject("Block");
    o.GetTransform().SetPosition(engine::Vec3(40, 0, -70));
    o.GetTransform().SetEulerAngles(engine::Vec3(0, 90, 0));
    auto& block = o.AddComponent<MiniMapKuai>();
    block.offset = engine::Vec2(5, 0);
    game.Frames(1);
    ASSERT_TRUE(block.inMiniMapUI);
    auto& rect = static_cast<engine::RectTransform&>(block.inMiniMapUI->GetTransform());
    EXPECT_EQ(rect.SiblingIndex(), 0);
    EXPECT_NEAR(rect.AnchoredPosition().x, 45, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -70, 0.01f);
    EXPECT_NEAR(engine::DeltaAngle(rect.LocalEulerAngles().z, -90), 0, 0.01f);
    size_t children = map->map->Object().Children().size();
    block.SetEnabled(false);
    game.Frames(1);
    block.SetEnabled(true);
    game.Frames(1);
    EXPECT_FALSE(block.inMiniMapUI);
    EXPECT_EQ(map->map->Object().Children().size(), children - 1);

    // A flashing icon fades out over a second and back in over the next, again and again.
    auto& flash = game->CreateObject("Flashing").AddComponent<MiniMapPoint>();
    flash.flashPoint = true;
    game.Frames(1);
    ASSERT_TRUE(flash.inMiniMapUI);
    for (float alpha : {0.0f, 1.0f, 0.0f}) {
        game.Run(1s);
        EXPECT_NEAR(flash.inMiniMapUI->GetAlpha(), alpha, 0.05f);
    }
}
}  // namespace
