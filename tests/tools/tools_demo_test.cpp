// The authoring tools' demo scene, opened as a tester opens it (--scene ToolsDemo) and driven:
// every tool in it does its work on what the scene holds.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "support/test_game.h"
#include "tools/easy_prefab.h"
#include "tools/extensity_method.h"
#include "tools/layout_helpers.h"
#include "tools/log_application_path.h"
#include "tools/replace_tools.h"
#include "tools/selector.h"

using namespace std::chrono_literals;
using testing_support::On;
using testing_support::TestGame;

namespace {

std::vector<std::string> Names(const std::vector<engine::Ref<engine::Component>>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(c ? c->Object().Name() : "none");
    return out;
}

}  // namespace

TEST(DrawingToolsDemo, EveryToolInTheDemoSceneDoesItsWork) {
    testing_support::GameOptions options;
    options.windowWidth = 640;
    options.windowHeight = 360;
    TestGame game(options);
    engine::LogCapture log;
    game->Scenes().LoadNow("ToolsDemo");
    game.Run(1.5s);

    // The placeholder turned into a cone; the search helpers found every model under the props.
    EXPECT_EQ(game->Find("Props/ConeSpot"), nullptr);
    EXPECT_NE(game->Find("Props/Cone"), nullptr);
    auto& demo = On<DemoScript1>(game, "Props");
    EXPECT_EQ(demo.list.size(), 4u);
    ASSERT_TRUE(demo.current);
    EXPECT_EQ(demo.current->Object().Name(), "ConeNear");

    // Colliders, tagged, nearer than 3 m: the near cone alone.
    On<SelectorComponentCondition>(game, "Selection").CullResultWithResearch();
    On<SelectorTagAndLayerCondition>(game, "Selection").CullResult();
    On<SelectorTransformCondition>(game, "Selection").CullTranformLocalPositionZ();
    EXPECT_EQ(Names(On<GameObjectSelector>(game, "Selection").results), (std::vector<std::string>{"ConeNear"}));
    On<SelectorMeshFilterCondition>(game, "ModelSelection").CullResultWithResearch();
    EXPECT_EQ(Names(On<GameObjectSelector>(game, "ModelSelection").results), (std::vector<std::string>{"Crate"}));

    // Among the canvas's pictures the coin alone; among its labels the bold one on the button.
    On<SelectorImageCondition>(game, "ImageSelection").CullResultWithResearch();
    EXPECT_EQ(Names(On<GameObjectSelector>(game, "ImageSelection").results), (std::vector<std::string>{"Swatch"}));
    On<SelectorTextCondition>(game, "TextSelection").CullResultWithResearch();
    EXPECT_EQ(Names(On<GameObjectSelector>(game, "TextSelection").results), (std::vector<std::string>{"Label"}));

    // The cone row was built from its stored nodes at the start: a crate with a small cone on
    // it and two cones behind. A rebuild replaces them with one new set.
    auto row = [&] {
        std::vector<engine::SceneObject*> live;
        for (auto* c : game->Find("ConeRow")->Children())
            if (!c->IsDestroying()) live.push_back(c);
        return live;
    };
    ASSERT_EQ(row().size(), 3u);
    EXPECT_EQ(row()[0]->Name(), "Crate");
    auto* small = row()[0]->GetTransform().Find("Cone");
    ASSERT_NE(small, nullptr);
    EXPECT_NEAR(small->LocalScale().x, 0.6f, 1e-5f);
    EXPECT_EQ(row()[2]->GetTransform().LocalPosition(), engine::Vec3(0, 0, 3));
    On<EasyPrefabNode>(game, "ConeRow").LoadAsset();
    game.Frames(1);
    EXPECT_EQ(game->Find("ConeRow")->Children().size(), 3u);

    // The dancer's states are played and cross-faded from the preview.
    auto& preview = On<AnimatorStatePreview>(game, "DancerPreview");
    auto& animator = On<engine::Animator>(game, "Dancer");
    EXPECT_EQ(animator.CurrentState(), "dance");
    preview.PlayState("IdleWalk");
    EXPECT_EQ(animator.CurrentState(), "IdleWalk");
    preview.CrossState("UphillWalk", preview.crossfadeTime);
    game.Run(0.1s);
    EXPECT_TRUE(animator.IsInTransition());
    game.Run(0.6s);
    EXPECT_EQ(animator.CurrentState(), "UphillWalk");
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_THROW(preview.PlayState("Fly"), engine::ContentError);

    auto& list = On<SceneObjectPrefabList>(game, "Swaps");
    list.SortPrefabList();
    EXPECT_EQ(list.prefabs, (std::vector<std::string>{"Props/Cone", "Props/Crate", "Props/Crate"}));
    EXPECT_TRUE(log.Contains("SwapsError name Conflict with element index 1 and 2"));

    // The far cone is swapped for a swapped that takes its name, its place among the props and its pose.
    auto* far = game->Find("Props/ConeFar");
    ASSERT_NE(far, nullptr);
    int place = far->GetTransform().SiblingIndex();
    engine::Vec3 at = far->GetTransform().LocalPosition();
    On<SceneObjectPrefabReplace>(game, "Swaps").ReplaceObject(engine::Ref<engine::Transform>(&far->GetTransform()));
    auto* swapped = game->Find("Props/ConeFar");
    ASSERT_NE(swapped, nullptr);
    ASSERT_NE(swapped->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(swapped->GetComponent<engine::MeshRenderer>()->model, "Crate");
    EXPECT_EQ(swapped->GetTransform().SiblingIndex(), place);
    EXPECT_EQ(swapped->GetTransform().LocalPosition(), at);

    // The grid lays its cones out in rows of three, two metres apart.
    auto grid = game->Find("Grid")->Children();
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[2]->GetTransform().LocalPosition(), engine::Vec3(4, 0, 0));
    EXPECT_EQ(grid[3]->GetTransform().LocalPosition(), engine::Vec3(0, 0, 2));

    // The shelf moves to its parent's origin on z and x is kept; the crate on it stays put.
    engine::Vec3 crate = game->Find("Shelf/OnShelf")->GetTransform().Position();
    On<AnchorLocalPosition>(game, "Shelf").SetToAnchorPositionWithoutChangeChildren();
    EXPECT_EQ(game->Find("Shelf")->GetTransform().LocalPosition(), engine::Vec3(6, 0, 0));
    EXPECT_EQ(game->Find("Shelf/OnShelf")->GetTransform().Position(), crate);
    // The loose crate was placed by the shelf but left its hierarchy at the start, where it stood,
    // so the shelf moves without it.
    EXPECT_EQ(game->Find("Shelf/Loose"), nullptr);
    engine::SceneObject* loose = game->Find("Loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetTransform().Parent(), nullptr);
    engine::Vec3 stood = loose->GetTransform().Position();
    EXPECT_NEAR(stood.x, 6, 0.05);
    EXPECT_NEAR(stood.z, 9.5, 0.05);
    game->Find("Shelf")->GetTransform().SetLocalPosition(engine::Vec3(6, 0, -10));
    EXPECT_EQ(loose->GetTransform().Position(), stood);
    EXPECT_EQ(game->Find("Shelf/OnShelf")->GetTransform().Position().z, crate.z - 10);

    // The ball was pushed off at the start and rolled through the gate's trigger.
    EXPECT_GT(game->Find("Ball")->GetTransform().Position().x, -8);
    EXPECT_TRUE(log.Contains("hhhhhh"));

    auto& viewer = On<RectTransformInfoViewer>(game, "Canvas/Swatch");
    EXPECT_EQ(viewer.valueInfo.sizeDelta, engine::Vec2(96, 96));
    EXPECT_NEAR(viewer.valueInfo.inParentAnchor.x, 0.9375f, 1e-4f);
    auto& colours = On<ColorShow>(game, "Canvas/Swatch");
    ASSERT_EQ(colours.maxR.size(), 3u);
    EXPECT_EQ(colours.maxR[0].colorRGBValue.x, 255);

    // The folder panel: a running clock and, on its button, the folders listed.
    EXPECT_EQ(On<engine::Text>(game, "Canvas/Clock").text.back(), 's');
    On<engine::Button>(game, "Canvas/TestButton").onClick.Invoke();
    EXPECT_TRUE(log.Contains(" Caculate CachesDir:             " + LogApplicationPath::CachesDir()));

    // The snow buttons in the top left switch one effect on at a time.
    auto press = [&](int row) {
        float h = 360 * 0.07f, gap = h * 0.25f;
        engine::Vec2 at{gap + 20, 360 - gap - static_cast<float>(row) * (h + gap) - h / 2};
        auto& input = engine::Input::Get();
        input.QueuePointer(0, at, true);
        game.Frames(1);
        input.QueuePointer(0, at, false);
        game.Frames(1);
    };
    auto& weather = game->Find("Weather")->GetTransform();
    auto active = [&](const char* name) { return weather.Find(name)->Object().IsActiveSelf(); };
    EXPECT_FALSE(active("Blizzard") || active("FastSnow") || active("FluffySnow"));
    press(2);
    EXPECT_TRUE(active("FluffySnow"));
    EXPECT_FALSE(active("Blizzard"));
    EXPECT_EQ(game->Faults(), 0);
}
