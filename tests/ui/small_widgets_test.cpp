/*
 * Exercises small independent widgets: a typewriter text, a group of tab pictures, a two-state
 * button and a phrase cycler, plus a check of the type registry. Each widget test builds bare
 * objects through Widget, sets the component's fields and then calls it directly or lets game time
 * pass.
 */
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "services/tween/tween.h"
#include "support/test_game.h"
#include "ui/looping_tweens.h"
#include "ui/small_widgets.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

class SmallWidgetsTest : public ::testing::Test {
protected:
    engine::SceneObject& Widget(const std::string& name) {
        auto& o = game->CreateObject(name);
        o.AddComponent<engine::RectTransform>();
        return o;
    }
    TestGame game;
};

TEST_F(SmallWidgetsTest, ATypewriterShowsWholeCharactersAndStopsAtTheEnd) {
    auto& o = Widget("Tip");
    auto& text = o.AddComponent<engine::Text>();
    auto& anim = o.AddComponent<TextAnimation>();
    anim.item = engine::Ref<engine::Text>(&text);
    anim.tipInfo = "PARKING";
    // Counting to 8 gives four letters after half a second. The word has seven, so the last count
    // goes past its end and has to be clamped.
    anim.endValue = 8;
    anim.loopCount = 1;
    game.Frames(1);
    game.Run(0.5s);
    EXPECT_EQ(text.GetText(), "PARK");
    game.Run(0.4s);
    EXPECT_EQ(text.GetText(), "PARKING") << "the count is clamped to the text's length";
    anim.StartTween();
    anim.StartTween();
    EXPECT_EQ(text.GetText(), "");
    // The service is shared by the whole game, so a tween left over from the first StartTween
    // would make this 2.
    EXPECT_EQ(tween::Service::Get().Count(), 1u) << "a restart leaves one tween";
}

TEST_F(SmallWidgetsTest, AGroupShowsOneMemberActive) {
    std::vector<ChangeImage*> members;
    for (const char* name : {"Paint", "UpGrade", "Wheel"}) {
        auto& o = Widget(name);
        o.AddComponent<engine::Image>();
        auto& c = o.AddComponent<ChangeImage>();
        c.TypeName = "Garage";
        c.ImageName = name;
        c.ActivateImage = "UI/TabOn";
        c.NoActivateImage = "UI/TabOff";
        // Called by hand so that the members can be found by type before any frame has run. The
        // frame after the choice must not undo it.
        c.OnCreate();
        members.push_back(&c);
    }
    // Chosen before the members' first frame, as the garage chooses its first tab.
    ChangeImage::ChangeImageState("Garage", "UpGrade");
    game.Frames(1);
    EXPECT_FALSE(members[0]->isActivate);
    EXPECT_TRUE(members[1]->isActivate);
    EXPECT_EQ(members[1]->GetComponent<engine::Image>()->GetSprite(), "UI/TabOn");
    ChangeImage::ChangeImageState("Garage", "Nobody");
    EXPECT_FALSE(members[1]->isActivate) << "no match deactivates every member";
    engine::LogCapture log;
    // An unknown type is logged, unlike an unknown name within a known type, which just switches
    // that group off.
    ChangeImage::ChangeImageState("Shop", "Paint");
    EXPECT_TRUE(log.Contains("不存在该类型--->Shop"));
}

TEST_F(SmallWidgetsTest, ATwoStateButtonSwapsItsPictureAndMayHideItself) {
    auto& o = Widget("Gear");
    auto& image = o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<TwoStateButton>();
    b.icons = {"UI/GearD", "UI/GearDSelected"};
    b.ChangeTo(1);
    EXPECT_EQ(image.GetSprite(), "UI/GearDSelected");
    // With isHide false, state 0 hides the whole object and state 1 brings it back; until then a
    // change just swaps the picture.
    b.isHide = false;
    b.ChangeTo(0);
    EXPECT_FALSE(o.IsActiveSelf());
    b.ChangeTo(1);
    EXPECT_TRUE(o.IsActiveSelf());
}

TEST_F(SmallWidgetsTest, APhraseCyclerFadesEachPhraseIn) {
    auto& o = Widget("Hint");
    auto& text = o.AddComponent<engine::Text>();
    auto& c = o.AddComponent<ChangeText>();
    // With a single phrase the cycler returns to the same text, so the drop in alpha after 2.1 s
    // is what reveals the new round.
    c.strs = {"Mind the kerb!"};
    game.Frames(1);
    EXPECT_EQ(text.GetText(), "Mind the kerb!");
    EXPECT_LT(text.GetAlpha(), 0.1f);
    game.Run(1s);
    EXPECT_FLOAT_EQ(text.GetAlpha(), 1);
    game.Run(1.1s);
    EXPECT_LT(text.GetAlpha(), 0.6f) << "shown again with a fresh fade";
}

TEST(TypeDescriptions, EveryComponentNamesTheDescribedTypeItDerivesFrom) {
    // Registration must come first, because the registry can report missing bases only for types
    // it has been told about.
    kerbside::RegisterAllTypes();
    EXPECT_EQ(engine::TypeRegistry::Global().MissingBases(), std::vector<std::string>{});
}

}  // namespace
