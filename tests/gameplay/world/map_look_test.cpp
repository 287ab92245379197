#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/model.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "gameplay/data/main.h"
#include "gameplay/vehicle/cockpit.h"
#include "gameplay/world/map_look.h"
#include "support/test_game.h"

using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

class DrawingMapLook : public ::testing::Test {
protected:
    DrawingMapLook() : game(GameOptions{.windowWidth = 320, .windowHeight = 180}) {}

    void StartLevel(int level) { testing_support::LoadLevel(game, level); }
    engine::SkySettings& Sky(const char* path) { return game->Get<engine::ModelLibrary>().EditSky(path); }
    engine::Environment& Env() { return game->Get<engine::Renderer>().GetEnvironment(); }
    std::string WallTexture() { return game->Get<engine::ModelLibrary>().EditMaterial("CityWall1").texture; }
    bool SnowShown(const char* name) {
        auto* changer = game->FindObjectOfType<SceneChanger>();
        auto& snow = name == std::string("Snow1") ? changer->snow1 : changer->snow2;
        return snow && snow->IsActive();
    }

    TestGame game;
};

TEST_F(DrawingMapLook, EachMapShowsItsWeatherSkyAndTextures) {
    struct Case {
        int level;
        const char* sky;
        float startSkyExposure;  ///< The sky the scene starts with takes the weather's exposure.
        const char* wall;
        bool lightSnow, heavySnow;
    } cases[] = {
        {9, "skymat/Sky1", 1.73f, "City/Brick", false, false},   // clear day
        {11, "skymat/Sky2", 0.73f, "City/Panel", false, false},  // cloudy sunset
        {21, "skymat/Sky3", 1.15f, "City/Brick", true, false},   // light snow
        {31, "skymat/Sky4", 1.73f, "City/Panel", false, true},   // heavy snow leaves the start sky alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        game.Restart();
        StartLevel(c.level);
        EXPECT_EQ(Env().skyMaterial, c.sky);
        EXPECT_FLOAT_EQ(Sky("skymat/Sky1").exposure, c.startSkyExposure);
        EXPECT_EQ(WallTexture(), c.wall);
        EXPECT_EQ(SnowShown("Snow1"), c.lightSnow);
        EXPECT_EQ(SnowShown("Snow2"), c.heavySnow);
    }
    // Heavy snow darkens its own sky.
    EXPECT_FLOAT_EQ(Sky("skymat/Sky4").exposure, 0.83f);
}

TEST_F(DrawingMapLook, TheMapSetsTheAmbientLightAndTheSun) {
    // The light snow map with the other texture set.
    game->Settings().SetInt("scene3_TextureIndex", 1);
    StartLevel(21);
    EXPECT_EQ(WallTexture(), "City/Panel");
    EXPECT_TRUE(SnowShown("Snow1"));
    EXPECT_FLOAT_EQ(Env().ambient.intensity, 1.1f);
    EXPECT_NEAR(Env().ambient.sky.b, 0.933f, 1e-3f);
    auto* sun = game->Find("Directional light")->GetComponent<engine::Light>();
    EXPECT_FLOAT_EQ(sun->intensity, 0.9f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.5f);
}

TEST_F(DrawingMapLook, AnUnknownWeatherLeavesTheSkyButAppliesTheRest) {
    game->Settings().SetInt("scene1_itemSkin", 4);
    game->Settings().SetInt("scene1_TextureIndex", 7);  // no such set: the textures stay
    StartLevel(9);
    EXPECT_FLOAT_EQ(Sky("skymat/Sky1").exposure, 1.73f);  // as the sky file has it
    EXPECT_FALSE(SnowShown("Snow1"));
    EXPECT_FALSE(SnowShown("Snow2"));
    EXPECT_EQ(WallTexture(), "City/Brick");
    EXPECT_EQ(Env().skyMaterial, "skymat/Sky1");
    EXPECT_FLOAT_EQ(game->Find("Directional light")->GetComponent<engine::Light>()->intensity, 1.1f);

    // A texture set with fewer pictures than the city has materials is not half applied.
    auto* changer = game->FindObjectOfType<SceneChanger>();
    ASSERT_NE(changer, nullptr);
    changer->SetTexturn(1);
    ASSERT_EQ(WallTexture(), "City/Panel");
    changer->allcitytex[0].pop_back();
    changer->SetTexturn(0);
    EXPECT_EQ(WallTexture(), "City/Panel");
}

TEST_F(DrawingMapLook, SnowFallsAndWrapsRoundTheCamera) {
    StartLevel(26);  // light snow
    engine::Ref<engine::ParticleField> snow(game->FindObjectOfType<engine::ParticleField>());
    ASSERT_TRUE(snow);
    ASSERT_EQ(snow->Positions().size(), static_cast<size_t>(snow->count));
    engine::Vec3 before = snow->Positions().front();
    game.Frames(60);
    ASSERT_TRUE(snow);
    engine::Vec3 after = snow->Positions().front();
    EXPECT_LT(after.y, before.y - snow->fallSpeed * 0.7f);  // at least its slowest fall in a second
    // Wherever the camera goes, each flake is drawn inside the box round it.
    engine::Vec3 eye(1000, 40, -700);
    for (const auto& flake : snow->Positions()) {
        engine::Vec3 p = snow->Around(flake, eye) - eye;
        ASSERT_LE(std::abs(p.x), snow->area.x * 0.5f + 1e-3f);
        ASSERT_LE(std::abs(p.y), snow->area.y * 0.5f + 1e-3f);
        ASSERT_LE(std::abs(p.z), snow->area.z * 0.5f + 1e-3f);
    }
}

TEST_F(DrawingMapLook, SnowCoversTheGroundAndTreesOnlyOnTheSnowMaps) {
    auto material = [&](const char* path) { return game->Get<engine::ModelLibrary>().EditMaterial(path); };
    // From one level to the next in one run, as the level panels do it: through the player record.
    auto play = [&](int level) {
        Main::Sington().GetUserData()->set_nowlevel(level);
        game->Scenes().LoadNow("ingame");
        game.Frames(1);
    };
    const engine::Color grass = material("Grass").color;
    const engine::Color needles = material("PineNeedles").color;
    play(21);  // light snow
    EXPECT_EQ(material("Grass").texture, "Ground/Snow");
    EXPECT_GT(material("Grass").color.r, 0.85f) << "the ground reads as snow, not grass";
    EXPECT_NE(material("PineNeedles").color, needles);
    // The next level on a green map is green again.
    play(9);
    EXPECT_EQ(material("Grass").texture, "Ground/Grass");
    EXPECT_EQ(material("Grass").color, grass);
    EXPECT_EQ(material("PineNeedles").color, needles);
    play(31);  // heavy snow
    EXPECT_EQ(material("Grass").texture, "Ground/Snow");
    EXPECT_GT(material("TreeLeaves").color.g, 0.85f);
}

TEST_F(DrawingMapLook, TheNightBusRunsInTheDarkWithItsHeadlightsOnAndTheMapIsLitAgainAfterIt) {
    auto play = [&](int level) {
        Main::Sington().GetUserData()->set_nowlevel(level);
        game->Scenes().LoadNow("ingame");
        game.Frames(2);
    };
    auto sun = [&] { return game->Find("Directional light")->GetComponent<engine::Light>(); };
    auto cockpit = [&] { return game->FindObjectOfType<CarMachineCtrl>(); };
    play(35);
    EXPECT_EQ(Env().skyMaterial, "skymat/Night");
    EXPECT_LT(Env().ambient.intensity, 0.8f);
    EXPECT_LT(Env().ambient.sky.r, 0.4f);
    EXPECT_LT(sun()->intensity, 0.5f);
    EXPECT_GT(Env().fog.color.a, 0) << "the far streets fade into the dark, not into a bright horizon";
    ASSERT_TRUE(testing_support::FramesUntil(game, [&] { return cockpit() && cockpit()->carLightState == 1; }));
    ASSERT_TRUE(cockpit()->nearLight);
    EXPECT_TRUE(cockpit()->nearLight->IsActive());
    EXPECT_FALSE(cockpit()->farLight->IsActive());
    EXPECT_TRUE(SnowShown("Snow2"));  // still the heavy snow map
    // Another level of the same map is lit by the map again, and drives with its lamps off.
    play(33);
    EXPECT_EQ(Env().skyMaterial, "skymat/Sky4");
    EXPECT_FLOAT_EQ(sun()->intensity, 0.7f);
    EXPECT_FLOAT_EQ(Env().ambient.intensity, 1.2f);
    game.Frames(30);
    ASSERT_TRUE(cockpit());
    EXPECT_EQ(cockpit()->carLightState, 0);
}

}  // namespace
