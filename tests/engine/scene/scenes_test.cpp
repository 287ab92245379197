/*
 * Loads scenes into a running game and checks which one is active and which objects exist
 * afterwards. Load and LoadAsync take effect as frames run, while LoadNow has finished when it
 * returns, so tests use it to set up a starting scene. Objects found by name serve as the evidence
 * of what was loaded or dropped.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "support/probe.h"
#include "support/test_game.h"

using engine::SceneObject;
using testing_support::Probe;
using testing_support::TestGame;

namespace {

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::TypeOf<Probe>(); }
    TestGame game{{.fixtures = true}};
};

TEST_F(ScenesTest, ASceneLoadsAtTheEndOfTheFrameAndReplacesTheLastOne) {
    auto& scenes = game->Scenes();
    scenes.Load("Small");
    // The request is only noted until the frame ends, so no scene is active yet.
    EXPECT_EQ(scenes.ActiveName(), "");
    game.Frames(1);
    EXPECT_EQ(scenes.ActiveName(), "Small");
    EXPECT_EQ(scenes.Active()->Roots().size(), 8u);
    EXPECT_DOUBLE_EQ(scenes.Active()->Settings()["fog"].AsDouble(), 0.01);
    SceneObject* ground = game->Find("Ground");
    EXPECT_EQ(ground->GetComponent<Probe>()->other.Get(), game->Find("Camera"));

    SceneObject& keeper = game->CreateObject("Keeper");
    game->DontDestroyOnLoad(keeper);
    // The raw pointer cannot tell that the ground was destroyed with its scene; the Ref can.
    engine::Ref<SceneObject> groundRef(ground);
    scenes.Load("Other");
    game.Frames(1);
    EXPECT_FALSE(groundRef);
    EXPECT_EQ(scenes.ActiveName(), "Other");
    EXPECT_EQ(game->Find("Keeper"), &keeper);
    EXPECT_EQ(scenes.LastLoaded(), "Other");
}

TEST_F(ScenesTest, AnAdditiveLoadKeepsTheActiveScene) {
    game->Scenes().LoadNow("Other");
    // Both scenes' objects exist side by side afterwards.
    game->Scenes().LoadNow("Small", engine::LoadMode::Additive);
    EXPECT_EQ(game->Scenes().ActiveName(), "Other");
    EXPECT_NE(game->Find("Lonely"), nullptr);
    EXPECT_NE(game->Find("Ground"), nullptr);
}

TEST_F(ScenesTest, AnAsynchronousLoadHeldBackStopsAtNinetyPerCent) {
    game->Scenes().LoadNow("Other");
    auto op = game->Scenes().LoadAsync("Small");
    // Must be set before the first frame, or the load could go through to activation.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        game.Frames(1);
        progress.push_back(op->Progress());
    }
    EXPECT_LT(progress.front(), 0.9f) << "the load is spread over frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(game->Scenes().ActiveName(), "Other");
    EXPECT_EQ(game->Find("Ground"), nullptr) << "nothing of the new scene is awake yet";
    // Releasing the hold lets the next frame activate the scene and take progress from 0.9 to 1.
    op->allowSceneActivation = true;
    game.Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1);
    EXPECT_EQ(game->Scenes().ActiveName(), "Small");
    EXPECT_NE(game->Find("Ground"), nullptr);
}

TEST_F(ScenesTest, AMissingSceneIsReportedAndTheGameGoesOn) {
    game->Scenes().LoadNow("Other");
    game->Scenes().Load("Nowhere");
    game.Frames(1);
    EXPECT_EQ(game->Scenes().ActiveName(), "Other");
    auto op = game->Scenes().LoadAsync("Nowhere");
    game.Frames(2);
    // A failed load also counts as done, so waiting code does not hang; Error tells it from
    // success.
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Error().empty());
}

}  // namespace
