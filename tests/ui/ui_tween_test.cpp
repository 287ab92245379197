/*
 * Shows and hides interface elements by tween and checks where they start, where they end and
 * which messages they send. Element builds a panel that enters from y = -500, rests at 0 and
 * leaves towards 500, with an Ear counting the messages. Elements are driven directly or through
 * static calls that look them up by id. Waits of 0.6 s outlast one default tween, and 0.25 s lands
 * near its middle.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "support/test_game.h"
#include "ui/ui_tween.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

/// Counts the show and hide messages its element receives.
class Ear : public engine::Component {
public:
    int shows = 0, hides = 0;
    void KOZUUIShow() { ++shows; }
    void KOZUUIHide() { ++hides; }
    // The messages are matched by name, so the strings here must stay equal to the ones the tween
    // sends.
    static void Describe(engine::Type<Ear>& type) {
        type.Method("KOZUUIShow", &Ear::KOZUUIShow).Method("KOZUUIHide", &Ear::KOZUUIHide);
    }
};

class UITweenTest : public ::testing::Test {
protected:
    // Describes Ear before any element is made, so that its two methods are known when a message
    // arrives.
    void SetUp() override { engine::TypeOf<Ear>(); }

    UITween& Element(const std::string& id, const std::string& name = "Panel") {
        auto& o = game->CreateObject(name);
        o.AddComponent<engine::RectTransform>();
        o.AddComponent<engine::Image>();
        o.AddComponent<Ear>();
        auto& t = o.AddComponent<UITween>();
        t.tweenName = id;
        t.showStartPosition = {0, -500, 0};
        t.showTargetPosition = {0, 0, 0};
        t.hidePosition = {0, 500, 0};
        return t;
    }
    Vec3 PositionOf(UITween& t) { return t.GetRectTrandform()->AnchoredPosition3D(); }

    TestGame game;
};

TEST_F(UITweenTest, ShowingByIdMovesEveryActiveElementOfThatIdOnRealTime) {
    UITween& a = Element("winOver");
    UITween& b = Element("winOver");
    UITween& hidden = Element("winOver");
    hidden.Object().SetActive(false);
    game->GetClock().timeScale = 0;  // A paused game: the panels still move.
    UITween::ShowTween("winOver");
    EXPECT_TRUE(UITween::GetIsTweening("winOver"));
    EXPECT_EQ(PositionOf(a).y, -500) << "the show starts from its show-start value";
    game.Run(0.6s);
    EXPECT_NEAR(PositionOf(a).y, 0, 1e-3);
    EXPECT_NEAR(PositionOf(b).y, 0, 1e-3);
    EXPECT_FALSE(UITween::GetIsTweening("winOver"));
    EXPECT_FALSE(hidden.isShow) << "an inactive element is not found by id";
    EXPECT_FALSE(UITween::GetIsTweening("nobody"));
    // Hiding an id that no element has must simply do nothing.
    UITween::HideTween("nobody");
}

// The snap comes while the show is still in its one-second delay. The position must stay at the
// hide value after the delay has passed, yet the message scheduled by Show is still delivered.
TEST_F(UITweenTest, ASnapStopsTheTweenButNotTheDelayedMessage) {
    UITween& t = Element("Star1");
    t.showDelayTime = 1;
    t.Show();
    UITween::SetTweenHide("Star1");
    game.Run(1.6s);
    EXPECT_EQ(PositionOf(t).y, 500) << "snapped to the hide value and stays there";
    EXPECT_TRUE(t.isHide);
    EXPECT_FALSE(t.isTweening);
    EXPECT_EQ(t.GetComponent<Ear>()->shows, 1) << "the show message still arrives";
}

TEST_F(UITweenTest, HidingStartsFromTheTargetAndSendsItsMessageAfterTheDelay) {
    UITween& t = Element("Pause");
    t.hideDelayTime = 0.2f;
    // An arbitrary position that is neither the target nor the hide value, so the jump to 0 can be
    // seen.
    t.GetRectTrandform()->SetAnchoredPosition3D({0, -123, 0});
    t.Hide();
    EXPECT_EQ(PositionOf(t).y, 0) << "a hide first jumps to the show target";
    game.Run(0.1s);
    EXPECT_EQ(t.GetComponent<Ear>()->hides, 0);
    game.Run(0.8s);
    EXPECT_EQ(t.GetComponent<Ear>()->hides, 1);
    EXPECT_NEAR(PositionOf(t).y, 500, 1e-3);
}

TEST_F(UITweenTest, AFinishedShowCanStartTheNextId) {
    UITween& first = Element("winOver", "First");
    UITween& second = Element("winOverButton", "Second");
    first.useTweenOverCall = true;
    first.ShowOverNextIDToPlayer = "winOverButton";
    // The first show ends within 0.6 s and the delay adds 0.5 s, so the second element is still
    // waiting at 0.6 s and has started by 1.1 s.
    first.ShowOverNextIDToPlayerDelay = 0.5f;
    first.Show();
    game.Run(0.6s);
    EXPECT_FALSE(second.isShow);
    game.Run(0.5s);
    EXPECT_TRUE(second.isShow);
    game.Run(0.6s);
    EXPECT_NEAR(PositionOf(second).y, 0, 1e-3);
}

TEST_F(UITweenTest, ARelativeTweenMovesOnFromWhereItIs) {
    UITween& t = Element("Arrow");
    // A relative tween adds the target to the current position and ignores the start value of
    // -500: 20 + 100 = 120, and a second show gives 220.
    t.isRelated = true;
    t.showTargetPosition = {0, 100, 0};
    t.GetRectTrandform()->SetAnchoredPosition3D({0, 20, 0});
    t.Show();
    game.Run(0.6s);
    EXPECT_NEAR(PositionOf(t).y, 120, 1e-3);
    t.Show();
    game.Run(0.6s);
    EXPECT_NEAR(PositionOf(t).y, 220, 1e-3);
}

TEST_F(UITweenTest, AnEndlessShowNeverCompletesAndColourTweensTint) {
    UITween& t = Element("Blink");
    t.tweenType = UITween::UITweenType::uiColor;
    t.showStartColor = {1, 1, 1, 0};
    t.showTargetColor = {1, 1, 1, 1};
    // A loop count of -1 never finishes, so isTweening stays true and the follow-up id is not
    // started.
    t.showLoopTime = -1;
    t.showLoopType = tween::LoopType::Yoyo;
    t.useTweenOverCall = true;
    t.ShowOverNextIDToPlayer = "Never";
    t.Show();
    game.Run(0.25s);
    float a = t.GetImage()->GetAlpha();
    EXPECT_GT(a, 0.3f);
    EXPECT_LT(a, 0.7f);
    game.Run(5s);
    EXPECT_TRUE(t.isTweening);
}

TEST_F(UITweenTest, TheSpriteColourModeTintsTheBillboardInTheWorld) {
    // This object has neither a RectTransform nor an Image. The tween must work on the billboard
    // alone, and the fault count at the end shows that nothing failed on the way.
    auto& o = game->CreateObject("Glow");
    auto& glow = o.AddComponent<engine::Billboard>();
    auto& t = o.AddComponent<UITween>();
    t.tweenType = UITween::UITweenType::uiColor;
    t.isSprite = true;
    t.showStartColor = {1, 0, 0, 0};
    t.showTargetColor = {1, 0, 0, 1};
    t.hideColor = {1, 0, 0, 0};
    t.Show();
    EXPECT_EQ(glow.color.a, 0);
    game.Run(0.25s);
    EXPECT_GT(glow.color.a, 0.3f);
    EXPECT_LT(glow.color.a, 0.7f);
    t.SetHide();
    EXPECT_EQ(glow.color.a, 0);
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(UITweenTest, AnUnknownTypeSendsTheMessageButAnimatesNothing) {
    UITween& t = Element("Odd");
    // A value outside the known types: Show still sets its state and sends the message, but the
    // position stays at 42.
    t.tweenType = static_cast<UITween::UITweenType>(7);
    t.GetRectTrandform()->SetAnchoredPosition3D({0, 42, 0});
    t.Show();
    game.Run(0.6s);
    EXPECT_TRUE(t.isShow);
    EXPECT_EQ(t.GetComponent<Ear>()->shows, 1);
    EXPECT_EQ(PositionOf(t).y, 42);
}

}  // namespace
