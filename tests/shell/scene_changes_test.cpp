/*
 * Checks the three ways of changing what is on screen: a texture fade that loads a scene, a black
 * fade that calls a method on an object, and a loading scene that goes on to its target. The tests
 * step game time to just before and just after the turning point of each, so they depend on the
 * durations passed in.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/widgets/graphic.h"
#include "services/tween/tween.h"
#include "shell/scene_changes.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// Answers the black fade's message.
class Receiver : public engine::Component {
public:
    int calls = 0;
    void FadeChange() { ++calls; }
    // The fade is given the method as a string, so it has to be registered under that name.
    static void Describe(engine::Type<Receiver>& type) { type.Method("FadeChange", &Receiver::FadeChange); }
};

class SceneChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets up the type description of Receiver before a fade looks for its method.
        engine::TypeOf<Receiver>();
        game->Scenes().LoadNow("Yard");
    }
    TestGame game;
};

TEST_F(SceneChangesTest, TheTextureFadeCoversLoadsAndUncoversOnRealTime) {
    // Starts as true and is cleared only if the delayed call runs.
    bool killed = true;
    tween::Service::Get().DelayedCall(5, [&] { killed = false; });
    game->GetClock().timeScale = 0;  // A paused game changes scene all the same.
    ChangeScene::StartChange("Loading", 2);
    ChangeScene::StartChange("Widgets", 2);  // Dropped while the first one runs.
    game.Run(0.45s);
    auto* changer = game->Find("changer")->GetComponent<ChangeScene>();
    // At speed 2 the cover takes half a second: alpha is about 0.9 after 0.45 s, and the scene
    // changes by 0.55 s.
    EXPECT_GT(changer->nowalpha, 0.8f);
    EXPECT_EQ(game->Scenes().ActiveName(), "Yard");
    game.Run(0.1s);
    EXPECT_EQ(game->Scenes().ActiveName(), "Loading");
    EXPECT_EQ(*ChangeScene::lastSceneName, "Yard");
    game.Run(0.6s);
    EXPECT_EQ(game->Find("changer"), nullptr) << "it removes itself once uncovered";
    game.Run(5s);
    EXPECT_TRUE(killed) << "a texture fade kills pending delayed calls";
}

TEST_F(SceneChangesTest, TheBlackFadeCallsItsReceiverAtFullBlackAndLeavesDelayedCallsAlone) {
    auto& o = game->CreateObject("Rig");
    auto& receiver = o.AddComponent<Receiver>();
    bool called = false;
    tween::Service::Get().DelayedCall(1.5f, [&] { called = true; });
    FadeEffect::DoFade(0.5f, &o, "FadeChange", 0.2f);
    FadeEffect::DoFade(0.5f, &o, "FadeChange", 0.2f);  // Dropped.
    // The half-second fade is black between the checks at 0.4 s and 0.6 s. A second fade that was
    // not dropped would raise the count to 2.
    game.Run(0.4s);
    EXPECT_EQ(receiver.calls, 0);
    game.Run(0.2s);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_NE(game->Find("FadeCanvas"), nullptr);
    game.Run(1s);
    EXPECT_EQ(game->Find("FadeCanvas"), nullptr);
    EXPECT_TRUE(called);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(SceneChangesTest, AReceiverGoneBeforeFullBlackGetsNothingAndTheFadeEnds) {
    auto& o = game->CreateObject("Rig");
    o.AddComponent<Receiver>();
    FadeEffect::DoFade(0.5f, &o, "FadeChange", 0);
    // The object goes before full black, so the fade must notice that its target no longer exists
    // and still remove its canvas.
    game->Destroy(o);
    game.Run(1.2s);
    EXPECT_EQ(game->Find("FadeCanvas"), nullptr);
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(SceneChangesTest, TheLoadingSceneLoadsItsTargetWithTheBar) {
    // Starting from a stopped clock shows that the loading scene restores the scale itself.
    TimeManager::set_scale(0);
    Loading::LoadScene("Widgets", "Loading");
    game.Run(1s);
    ASSERT_EQ(game->Scenes().ActiveName(), "Loading");
    EXPECT_FLOAT_EQ(game->GetClock().timeScale, 1) << "the loading scene sets the time scale back to 1";
    EXPECT_FALSE(game->FindObjectOfType<Loading>()->isAsync) << "the game's loading bar runs for a set time";
    game.Run(3s);
    EXPECT_EQ(game->Scenes().ActiveName(), "Widgets");

    // The loading component's other mode follows the true progress of an asynchronous load.
    // Held by a handle: the scene change it makes destroys it.
    engine::Ref<Loading> async(&game->CreateObject("AsyncLoading").AddComponent<Loading>());
    // A newly added component is asynchronous by default, unlike the one placed in the loading
    // scene.
    ASSERT_TRUE(async->isAsync);
    *Loading::loadName = "Loading";
    game.Run(1.5s);
    // The handle is tested before it is used, because the load may already have destroyed the
    // component.
    EXPECT_TRUE((async && async->isStart) || game->Scenes().ActiveName() == "Loading");
    EXPECT_EQ(game->Scenes().ActiveName(), "Loading");
}

}  // namespace
