/*
 * Draws a fixture scene into a small window and checks the result in two ways: by the colour of
 * single pixels and by the triangle and draw call counts of the last frame. The scene is loaded
 * anew for each test, so changes to the box, camera or fog do not carry over between tests. Plain
 * frames are not drawn, so the helper that counts triangles takes a shot first. Other tests cover
 * static merging, drawing into a picture and the scene's sky and fog settings.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "engine/scene/scene_manager.h"
#include "support/test_game.h"

namespace {

using namespace engine;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// A pixel takes four bytes, of which the first three are kept. Row 0 is the bottom of the picture,
// and x and y must lie within it.
Rgb PixelAt(const Picture& p, int x, int y) {
    const uint8_t* px = p.Row(y) + static_cast<size_t>(x) * 4;
    return {px[0], px[1], px[2]};
}

/// The fixture scene "Lit": a camera looking at a box turned 45 degrees on a green plain,
/// the sun shining from the left.
class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() : game({.fixtures = true, .windowWidth = kWidth, .windowHeight = kHeight}) {
        game->Scenes().LoadNow("Lit");
    }
    int Triangles() {
        game.Shot();
        return game->Get<Renderer>().LastFrame().triangles;
    }
    /// Found once: a search does not find it while it is inactive.
    SceneObject& Box() {
        if (!box) box = game->Find("Box");
        return *box;
    }
    Camera& MainCamera() { return *game->Find("Camera")->GetComponent<Camera>(); }
    FogSettings& Fog() { return game->Get<Renderer>().GetEnvironment().fog; }

    testing_support::TestGame game;
    SceneObject* box = nullptr;
};

TEST_F(DrawingTest, TheSkyTheGroundAndTheSunlitSideOfABoxAreWhereTheyShouldBe) {
    Picture shot = game.Shot();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    Rgb sky = PixelAt(shot, kWidth / 2, kHeight - 4);  // Rows count from the bottom.
    EXPECT_GT(sky.b, sky.r + 60) << "the top of the view is blue sky";
    Rgb ground = PixelAt(shot, kWidth / 2, 4);
    EXPECT_GT(ground.g, ground.r + 40) << "the bottom of the view is the green plain";
    EXPECT_GT(ground.g, ground.b + 40);
    // The box's middle lies a little above the screen's; its left face looks towards the sun.
    int y = kHeight / 2 + 10;
    // Turned by 45 degrees, the box shows the camera an edge with a face on either side, so 18
    // pixels left and right of the middle land on different faces.
    Rgb lit = PixelAt(shot, kWidth / 2 - 18, y);
    Rgb shaded = PixelAt(shot, kWidth / 2 + 18, y);
    EXPECT_GT(lit.Sum(), shaded.Sum() + 120) << "lit " << lit.Sum() << ", shaded " << shaded.Sum();
    EXPECT_NEAR(lit.r, lit.g, 30) << "the box is grey, not the colour of sky or grass";
    // Those who draw after the scene see the same camera.
    EXPECT_TRUE(MainView().valid);
    EXPECT_EQ(MainView().width, kWidth);
}

TEST_F(DrawingTest, WhatTheCameraCannotSeeIsNotDrawn) {
    const int all = Triangles();
    // The first use of Box() here looks it up while it is active; the inactive case below relies
    // on that kept pointer. This place is also the one each case starts from.
    Box().GetTransform().SetPosition({0, 1, 4});
    ASSERT_EQ(Triangles(), all);
    // The box has six sides of two triangles, so leaving it out costs exactly 12.
    const int withoutBox = all - 12;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    const Case cases[] = {
        {"behind the camera",
         [&] {
             Box().GetTransform().SetPosition({0, 1, -10});
         },
         false},
        {"far to the side",
         [&] {
             Box().GetTransform().SetPosition({40, 1, 4});
         },
         false},
        // The view is 4:3: a box just past its side is in sight of one as wide as 16:9.
        {"just past the side of the view",
         [&] {
             Box().GetTransform().SetPosition({9.2f, 1, 4});
         },
         false},
        {"just past the side, with the view kept as wide as 16:9",
         [&] {
             Box().GetTransform().SetPosition({9.2f, 1, 4}), MainCamera().minAspect = 16.0f / 9;
         },
         true},
        {"beyond the far plane", [&] { MainCamera().farClip = 6; }, false},
        {"on a layer outside the mask", [&] { Box().SetLayer(3), MainCamera().cullingMask = ~(1 << 3); }, false},
        {"beyond its layer's distance",
         [&] {
             // The list is indexed by layer, so its last entry, for layer 3, is the one that
             // concerns the box: about 7 m off, it is dropped at 5 and kept at 20.
             Box().SetLayer(3), MainCamera().layerCullDistances = {0, 0, 0, 5};
         },
         false},
        {"within its layer's distance",
         [&] {
             Box().SetLayer(3), MainCamera().layerCullDistances = {0, 0, 0, 20};
         },
         true},
        {"inactive", [&] { Box().SetActive(false); }, false},
        // Seven metres off, where fog this thick leaves nothing to see but its colour.
        {"hidden by the fog",
         [&] {
             Fog() = {true, {0, 0, 0, 0}, 0.5f};
         },
         false},
        {"in a fog of its own colour, which the sky behind it does not share",
         [&] {
             // The box is lost in the fog here too, but the fog paints it white against the sky,
             // so leaving it out would change the picture.
             Fog() = {true, {1, 1, 1, 1}, 0.5f};
         },
         true},
    };
    for (const auto& c : cases) {
        // All that a case may change is put back first, so no case depends on the one before. A
        // mask of -1 has every layer's bit set, and minAspect 0 asks for no widening.
        Box().GetTransform().SetPosition({0, 1, 4});
        Box().SetLayer(0);
        Box().SetActive(true);
        MainCamera().farClip = 1000;
        MainCamera().minAspect = 0;
        MainCamera().cullingMask = -1;
        MainCamera().layerCullDistances.clear();
        Fog().enabled = false;
        c.change();
        EXPECT_EQ(Triangles(), c.drawn ? all : withoutBox) << c.what;
    }
}

TEST_F(DrawingTest, StaticSceneryIsMergedAndRebuiltWhenAPieceGoes) {
    game.Shot();
    // A copy, since the next frame brings new numbers.
    const RenderStats before = game->Get<Renderer>().LastFrame();
    std::vector<SceneObject*> rocks;
    for (int i = 0; i < 10; ++i) {
        SceneObject& rock = game->CreateObject("Rock" + std::to_string(i));
        rock.GetTransform().SetPosition({-4.0f + static_cast<float>(i), 0.5f, 10});
        auto& r = rock.AddComponent<MeshRenderer>();
        r.model = "Block";
        r.isStatic = true;
        rocks.push_back(&rock);
    }
    game.Shot();
    const RenderStats merged = game->Get<Renderer>().LastFrame();
    EXPECT_EQ(merged.triangles, before.triangles + 10 * 12);
    EXPECT_LE(merged.drawCalls, before.drawCalls + 2) << "one chunk, drawn and casting its shadow";
    rocks[3]->SetActive(false);
    // Nine rocks of 12 triangles are left, so the merged mesh must be built again without the
    // missing piece.
    EXPECT_EQ(Triangles(), before.triangles + 9 * 12);
}

TEST_F(DrawingTest, ACameraCanDrawIntoAPicture) {
    SceneObject& eye = game->CreateObject("Eye");
    eye.GetTransform().SetPosition({0, 1, 0});
    auto& camera = eye.AddComponent<Camera>();
    camera.clearFlags = ClearFlags::Color;
    camera.backgroundColor = {1, 0, 1, 1};
    auto target = std::make_shared<RenderTarget>(64, 48);
    camera.SetTarget(target);
    game.Shot();
    Picture picture = target->Read();
    Rgb box = PixelAt(picture, 25, 24);  // The sunlit face of the box straight ahead.
    EXPECT_NEAR(box.r, box.b, 30) << "grey, not the background";
    // The magenta background also has equal red and blue, so it is the green that tells the face
    // apart from it.
    EXPECT_GT(box.g, 100);
    Rgb top = PixelAt(picture, 32, 46);
    EXPECT_EQ(top.r, 255) << "the background colour above the box";
    EXPECT_EQ(top.g, 0);
    // The screen still shows the main camera.
    EXPECT_EQ(MainView().width, kWidth);
}

TEST_F(DrawingTest, AFrameIsDrawnOnlyWhenAskedFor) {
    game.Frames(1);
    EXPECT_FALSE(game->Get<Renderer>().IsDrawing());
    game.Shot();
    EXPECT_TRUE(game->Get<Renderer>().IsDrawing());
    EXPECT_GT(game->Get<Renderer>().LastFrame().drawCalls, 2);
}

TEST_F(DrawingTest, TheSceneSettingsGiveTheSkyAndAWrongOneNamesItsPlace) {
    const Environment& env = game->Get<Renderer>().GetEnvironment();
    EXPECT_FALSE(env.fog.enabled);
    EXPECT_FLOAT_EQ(env.sun.intensity, 1.2f);
    Value settings = Value::Parse(R"({ "sky": { "top": "#2050c0", "brightness": 2 } })");
    try {
        // This call has to throw; coming back from it is reported as a failure. The path in the
        // message starts at the file and leads down to the wrong key.
        Environment::FromSettings(settings, "scenes/Lit.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "scenes/Lit.json: settings.sky.brightness: no field \"brightness\" on SkySettings");
    }
    // A bare number for the fog is its density, as older scenes write it.
    EXPECT_FLOAT_EQ(Environment::FromSettings(Value::Parse(R"({ "fog": 0.02 })"), "x").fog.density, 0.02f);
}

}  // namespace
