/*
 * Draws a small fixture scene to check effects that show only in rendering: a light pool switched
 * by visibility and a door that flashes through colours. The fixture loads the scene into a 160 by
 * 90 window, and Box and Eye look their objects up again on each call.
 */
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/scene_manager.h"
#include "gameplay/world/scenery_effects.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// The fixture scene "Lit": a camera looking at a box on a plain.
class DrawingSceneryEffects : public ::testing::Test {
protected:
    DrawingSceneryEffects() : game({.fixtures = true, .windowWidth = 160, .windowHeight = 90}) {
        game->Scenes().LoadNow("Lit");
    }
    engine::SceneObject& Box() { return *game->Find("Box"); }
    engine::Transform& Eye() { return game->Find("Camera")->GetTransform(); }

    TestGame game;
};

TEST_F(DrawingSceneryEffects, ALampLightsItsPoolOnlyWhileACameraSeesIt) {
    auto& pool = game->CreateObject("Pool", &Box().GetTransform()).AddComponent<engine::Projector>();
    auto& cull = Box().AddComponent<LampCull>();
    cull.light = engine::Ref<engine::Projector>(&pool);
    game.Frames(1);
    EXPECT_FALSE(pool.IsEnabled()) << "off until it is seen";
    // The plain frame above left the pool off; it is Shot, which draws the camera's view, that
    // lets LampCull notice the lamp.
    game.Shot();
    EXPECT_TRUE(pool.IsEnabled());
    // Half a turn about the up axis puts the box behind the camera, and the second half turn below
    // restores the first view.
    Eye().SetRotation(Eye().Rotation() * engine::AngleAxis(180, engine::kUp));
    game.Shot();
    EXPECT_FALSE(pool.IsEnabled()) << "looked away from";
    Eye().SetRotation(Eye().Rotation() * engine::AngleAxis(180, engine::kUp));
    game.Shot();
    EXPECT_TRUE(pool.IsEnabled());
}

TEST_F(DrawingSceneryEffects, AFlashingDoorChangesItsOwnMaterialOnly) {
    auto* renderer = Box().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const auto shared = renderer->GetModel()->submeshes.front().material;
    // The colour is copied before ColorDoor is added, so a later write to the shared material
    // would show up in the comparison.
    const engine::Color before = shared->color;
    auto& door = Box().AddComponent<ColorDoor>();
    game.Run(0.3s);
    ASSERT_TRUE(door.mat);
    // Red at half strength after its first step, alpha halved too.
    EXPECT_NEAR(door.mat->color.r, 0.5f, 0.05f);
    EXPECT_LT(door.mat->color.g, 0.1f);
    EXPECT_NEAR(door.mat->color.a, 0.5f, 0.05f);
    EXPECT_EQ(shared->color, before);
    // The renderer now draws with the door's own material, so the flash is visible although the
    // shared one keeps its colour.
    EXPECT_EQ(renderer->GetModel()->submeshes.front().material.get(), door.mat.get());
    game.Run(0.3s);  // then green
    EXPECT_LT(door.mat->color.r, 0.1f);
    EXPECT_NEAR(door.mat->color.g, 0.5f, 0.05f);
}

}  // namespace
