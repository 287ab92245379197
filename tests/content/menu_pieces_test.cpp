// The small pieces of the menus and the level, each where it stands in the real content: played
// through the scenes the game loads, and checked by what a player would see or hear.

#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "gameplay/level/car_park_game_rule.h"
#include "services/audio/audio_manager.h"
#include "shell/coins.h"
#include "shell/garage.h"
#include "shell/level_select.h"
#include "shell/map_select.h"
#include "shell/scene_changes.h"
#include "shell/unlock_panel.h"
#include "support/test_game.h"
#include "ui/small_widgets.h"
#include "ui/ui_tween.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

// Throws where Find would return null, so callers can chain on the result, and a wrong path ends
// the test with that path in the message.
engine::SceneObject& Object(TestGame& game, const std::string& path) {
    engine::SceneObject* o = game->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

// Fails in the same way for a missing component. The reference points into the game's own object,
// so it must not be used after that object's scene is gone.
template <class T>
T& Get(TestGame& game, const std::string& path) {
    T* c = Object(game, path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
}

std::string TextOf(TestGame& game, const std::string& path) { return Get<engine::Text>(game, path).text; }

}  // namespace

TEST(MenuPieces, TheMapCardsPreviewTheChosenMapAndPopTheCardTapped) {
    TestGame game;
    game->Scenes().LoadNow("Cover");
    game.Run(0.5s);
    // The panel is opened by its tween's name. Its sound is looked for two frames later, and its
    // contents once half a second has passed.
    UITween::ShowTween("MapCards");
    game.Frames(2);
    EXPECT_GT(audio::AudioManager::PlayingCount("UIShow"), 0) << "the panel's show sound";
    game.Run(0.5s);
    // The first map is chosen and open at the start, so the preview carries its name and no lock.
    EXPECT_EQ(TextOf(game, "Canvas/MapCards/Preview/Name"), "SUNNY HARBOUR");
    EXPECT_FALSE(Get<engine::Image>(game, "Canvas/MapCards/Preview/Lock").IsEnabled());

    auto* amber = game->Find("Canvas/MapCards/Cards/Card_1");
    ASSERT_NE(amber, nullptr);
    amber->GetComponent<engine::Button>()->onClick.Invoke();
    // The pop is short, so the smallest scale over twelve frames is kept. A single reading could
    // fall before or after the dip.
    float smallest = 1;
    for (int i = 0; i < 12; ++i) {
        game.Frames(1);
        smallest = std::min(smallest, Object(game, "Canvas/MapCards/Cards/Card_1/View").GetTransform().LocalScale().x);
    }
    EXPECT_EQ(TextOf(game, "Canvas/MapCards/Preview/Name"), "AMBER HILLS");
    EXPECT_TRUE(Get<engine::Image>(game, "Canvas/MapCards/Preview/Lock").IsEnabled()) << "a locked map";
    EXPECT_LT(smallest, 0.9f) << "the tapped card pops";
    // A second later the card must be back at full size, so the pop leaves no lasting change.
    game.Run(1s);
    EXPECT_NEAR(Object(game, "Canvas/MapCards/Cards/Card_1/View").GetTransform().LocalScale().x, 1, 0.02f);
}

TEST(MenuPieces, ThePlayButtonBreathesEvenWhileTheGameIsPaused) {
    TestGame game;
    game->Scenes().LoadNow("Cover");
    game.Frames(2);
    auto& play = Object(game, "Canvas/Play").GetTransform();
    // Samples the button's scale 60 times, two frames apart, and returns the extremes. Both start
    // values lie outside the range, so the first sample replaces them.
    auto swing = [&] {
        float low = 10, high = 0;
        for (int i = 0; i < 60; ++i) {
            game.Frames(2);
            low = std::min(low, play.LocalScale().x);
            high = std::max(high, play.LocalScale().x);
        }
        return std::pair{low, high};
    };
    auto [low, high] = swing();
    EXPECT_LT(low, 1.01f);
    EXPECT_GT(high, 1.05f);
    // The peak is 1.06, and the last digit leaves room for float rounding.
    EXPECT_LE(high, 1.0601f);
    // The pulse must leave depth alone.
    EXPECT_FLOAT_EQ(play.LocalScale().z, 1);
    // A time scale of 0 stops scaled game time while frames go on. A pulse driven by scaled time
    // would stand still, and its high and low would be equal.
    game->GetClock().timeScale = 0;
    auto [pausedLow, pausedHigh] = swing();
    EXPECT_GT(pausedHigh - pausedLow, 0.04f) << "the pulse runs on unscaled time";
    game->GetClock().timeScale = 1;

    // The maps button keeps the panel's tween at hand for whoever lays the panel out.
    EXPECT_EQ(Get<TweenSaver>(game, "Canvas/Round/Maps").tween.Get(), &Get<UITween>(game, "Canvas/MapCards"));
}

TEST(MenuPieces, TheSettingsMarkSoundOnAndOff) {
    TestGame game;
    game->Scenes().LoadNow("Cover");
    game.Run(0.5s);
    auto& sound = Object(game, "Canvas/Setting/Sound").GetTransform();
    // Both marks are looked up once and held by reference, so they can be read again after either
    // has been switched off.
    auto& on = sound.Find("On")->Object();
    auto& off = sound.Find("Off")->Object();
    EXPECT_TRUE(on.IsActiveSelf());
    EXPECT_FALSE(off.IsActiveSelf());
    Get<engine::Toggle>(game, "Canvas/Setting/Sound").SetIsOn(false);
    game.Frames(2);
    // Both marks are checked on each side of the change. Lighting one without putting out the
    // other would show the player two answers.
    EXPECT_FALSE(on.IsActiveSelf());
    EXPECT_TRUE(off.IsActiveSelf());
}

TEST(MenuPieces, TheLoadingBarRunsForItsTimeAndABlackFadeCarriesTheChange) {
    TestGame game;
    // The first name is where the change ends and the second is the scene shown meanwhile, as the
    // two waits for the active scene confirm.
    Loading::LoadScene("Garage", "Loading");
    ASSERT_TRUE(testing_support::FramesUntil(game, [&] { return game->Scenes().ActiveName() == "Loading"; }));
    auto* loading = game->FindObjectOfType<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isAsync);
    auto* hop = game->FindObjectOfType<loadinterludeAnim>();
    ASSERT_NE(hop, nullptr);
    auto& truck = hop->Object().GetTransform();
    // Starts at full size and keeps the smallest scale seen in 40 frames, which catches the squash
    // of a hop wherever it falls.
    float lowest = 1;
    for (int i = 0; i < 40; ++i) {
        game.Frames(1);
        lowest = std::min(lowest, truck.LocalScale().x);
    }
    EXPECT_LT(lowest, 0.95f) << "the truck hops";
    // After those 40 frames the bar must be well under way but not full, so it can neither jump to
    // its end nor stand still.
    EXPECT_GT(loading->value, 0.2f);
    EXPECT_LT(loading->value, 1);
    // The fade is awaited before the garage, because the name of the scene it leads to has to be
    // read while the fade exists.
    ASSERT_TRUE(testing_support::FramesUntil(
        game, [&] { return FadeEffect::single->Get() != nullptr; }, 120));
    EXPECT_EQ(FadeEffect::single->Get()->SceneName, "Garage");
    ASSERT_TRUE(testing_support::FramesUntil(game, [&] { return game->Scenes().ActiveName() == "Garage"; }));
}

TEST(MenuPieces, TheGarageGreysTheOtherTabsForSideRailsAndItsCoinButtonBuysThroughThePanel) {
    TestGame game;
    game->Scenes().LoadNow("Garage");
    game.Run(0.5s);
    auto* garage = game->FindObjectOfType<Garage>();
    ASSERT_NE(garage, nullptr);
    auto& paint = Get<engine::Graphic>(game, "Canvas/PaintButton");
    // Choosing the side rails halves the paint tab's colour, and choosing paint brings it back to
    // full. Only the red channel is read, as grey changes all three alike.
    garage->BoardClick();
    EXPECT_FLOAT_EQ(paint.GetColor().r, 0.5f);
    garage->PaintClick();
    EXPECT_FLOAT_EQ(paint.GetColor().r, 1);

    // The daily bonus pays today's cell, whose caption gets its outline.
    game.Run(2.5s);
    // Stays false if no caption reads TODAY, so the check below fails both for a missing caption
    // and for one without an outline.
    bool outlined = false;
    // The test does not assume which day is paid. It searches all five cells for the caption.
    for (int d = 1; d <= 5; ++d)
        if (TextOf(game, "Canvas/DailyHolder/DailyBonus/Frame/Day" + std::to_string(d) + "/Caption") == "TODAY")
            outlined =
                Get<engine::Text>(game, "Canvas/DailyHolder/DailyBonus/Frame/Day" + std::to_string(d) + "/Caption")
                    .outlineWidth > 0;
    EXPECT_TRUE(outlined);

    garage->OnRight();  // A vehicle still locked.
    game.Frames(2);
    auto& panel = Get<UnlockTypePanel>(game, "Canvas/CarLock");
    // One coin below the panel's price is the largest balance that must still be refused. With a
    // price of 500 it would be 499.
    game->Settings().SetInt("UserData_money", panel.coin - 1);
    Object(game, "Canvas/CarLock/Ways/Coin").GetComponent<engine::Button>()->onClick.Invoke();
    game.Frames(2);
    bool shortOfCash = false;
    // The message is searched for by its text among all labels, so the test does not depend on
    // where the dialog is placed.
    for (auto* t : game->FindObjectsOfType<engine::Text>())
        shortOfCash |= t->text == "Not enough cash!\nDo you want to buy some?";
    EXPECT_TRUE(shortOfCash) << "the panel's own coin way, without the purchase question";
}

TEST(MenuPieces, TheShopsFlyingCoinsShowAndItsCoinTurns) {
    TestGame game;
    game->Scenes().LoadNow("Shop");
    game.Run(0.5s);
    auto& coin = Object(game, "Canvas/Offer/Coin").GetTransform();
    // Only a difference in angle is asked for, so the coin may turn either way and at any speed.
    float y0 = coin.LocalEulerAngles().y;
    game.Run(0.3s);
    EXPECT_NE(coin.LocalEulerAngles().y, y0);

    // The reward is given directly, without an ad, and the amount passed has to appear in the
    // label as +500.
    game->FindObjectOfType<RewardResponses>()->CoinReward(500);
    game.Frames(2);
    bool flying = false;
    // The right text is not enough. The label's object must also be active, or the player would
    // see nothing.
    for (auto* t : game->FindObjectsOfType<engine::Text>()) flying |= t->text == "+500" && t->Object().IsActive();
    EXPECT_TRUE(flying) << "the +500 label is seen";
}

TEST(MenuPieces, TheHelpHeadingTypesItselfOut) {
    TestGame game;
    game->Scenes().LoadNow("Help");
    // Twenty frames in, the heading must still be shorter than its eleven characters. A heading
    // set all at once would fail here, and one that never finished would fail a second later.
    game.Frames(20);
    std::string partial = TextOf(game, "Canvas/Heading");
    EXPECT_LT(partial.size(), std::string("How to play").size());
    game.Run(1s);
    EXPECT_EQ(TextOf(game, "Canvas/Heading"), "How to play");
    auto& play = Get<engine::RectTransform>(game, "Canvas/Play");
    // Two readings 0.3 seconds apart are compared, and a move in either direction counts.
    float y0 = play.AnchoredPosition().y;
    game.Run(0.3s);
    EXPECT_NE(play.AnchoredPosition().y, y0) << "the Play button nudges";
}

TEST(MenuPieces, LevelSelectionLightsTheMapOfTheOpenPage) {
    TestGame game;
    game->Scenes().LoadNow("LevelSelect");
    game.Run(0.5s);
    EXPECT_EQ(Get<engine::Image>(game, "Canvas/MapTabs/Map1").GetSprite(), "UI/button_primary");
    EXPECT_EQ(Get<engine::Image>(game, "Canvas/MapTabs/Map2").GetSprite(), "UI/tab_off");
    game->FindObjectOfType<LevelTurnPage>()->TurnPage(1);
    game.Run(0.5s);
    // After the page turn the two tabs must have traded sprites. Checking both catches a new tab
    // being lit while the old one stays lit.
    EXPECT_EQ(Get<engine::Image>(game, "Canvas/MapTabs/Map1").GetSprite(), "UI/tab_off");
    EXPECT_EQ(Get<engine::Image>(game, "Canvas/MapTabs/Map2").GetSprite(), "UI/button_primary");
}

TEST(MenuPieces, TheMusicButtonShowsOffAfterTheLastTrackAndThePausePanelSounds) {
    TestGame game;
    // The level number is stored before the scene loads, because the scene takes its level from
    // this setting.
    game->Settings().SetInt("UserData_nowlevel", 1);
    game->Scenes().LoadNow("ingame");
    game.Run(1s);
    auto& off = Object(game, "HUD/MusicButton/MusicOff").GetTransform();
    auto* button = Object(game, "HUD/MusicButton").GetComponent<engine::Button>();
    // The off mark is hidden by a scale of 0 and shown by a scale of 1, so its scale is read here
    // and not whether it is active.
    EXPECT_EQ(off.LocalScale().x, 0);
    // Counting from 0 through 10 makes eleven presses, which end on the silent state. The twelfth
    // press, further down, starts again at the first track.
    for (int i = 0; i <= 10; ++i) button->onClick.Invoke();
    game.Run(0.5s);
    EXPECT_EQ(off.LocalScale().x, 1) << "the music is off";
    auto& label = Get<engine::Text>(game, "HUD/MusicButton/MusicText");
    EXPECT_EQ(label.text, "MUSIC OFF") << "the label says so too, not the number of a track";
    button->onClick.Invoke();
    game.Run(0.5s);
    EXPECT_EQ(off.LocalScale().x, 0) << "and plays again";
    EXPECT_EQ(label.text, "MUSIC 1");

    // The panel is switched on before its tween is shown, and its sound is looked for two frames
    // later.
    Object(game, "HUD").GetTransform().Find("PausePanel")->Object().SetActive(true);
    UITween::ShowTween("Pause");
    game.Frames(2);
    EXPECT_GT(audio::AudioManager::PlayingCount("UIShow"), 0);
}

TEST(MenuPieces, TheHarbourWaterSoundsWhileItsLevelRuns) {
    TestGame game;
    // Level 40 lies on the harbour map, which has the water.
    game->Settings().SetInt("UserData_nowlevel", 40);
    game->Scenes().LoadNow("ingame");
    game.Run(0.5s);
    EXPECT_GT(audio::AudioManager::PlayingCount("Water_OceanLoop"), 0);
    game->Scenes().LoadNow("Garage");
    game.Frames(2);
    // Leaving the level must bring the count to zero within two frames, so the water cannot be
    // heard in the garage.
    EXPECT_EQ(audio::AudioManager::PlayingCount("Water_OceanLoop"), 0);
}
