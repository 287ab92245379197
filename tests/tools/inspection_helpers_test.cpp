/*
 * Drives the layout and preview components one by one: model offset to the ground, anchor
 * conversion of rectangles, strongest colours of a picture, and playing of animator states. Each
 * test builds its own objects in a TestGame, sets the public fields a component reads, calls its
 * methods by hand and checks both the component's fields and the object it acts on. Failures are
 * checked as well, some as a thrown ContentError and some as lines in the log.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "support/test_game.h"
#include "tools/layout_helpers.h"

using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using testing_support::TestGame;

TEST(PivotBottomOffset, MeasuresTheModelAndPutsItOnTheGround) {
    TestGame game;
    auto& cone = game->CreateObject("Cone");
    cone.AddComponent<engine::MeshRenderer>().model = "Cone";
    cone.GetTransform().SetPosition({3, 2, 1});
    auto& pivot = cone.AddComponent<PivotBottomOffset>();
    pivot.CaculateOffset();
    // The cone's model stands on its origin, so its lowest point is at 0 in model space.
    EXPECT_NEAR(pivot.lowest, 0.0f, 1e-4);
    // The offset is the object's height less the lowest point of its model: with y at 2 and a
    // lowest point of 0 it is 2.
    EXPECT_FLOAT_EQ(pivot.offset, 2.0f - pivot.lowest);

    pivot.lowest = -0.25f;  // as a model whose pivot sits a quarter metre above its base
    // The ground is at y = 0, so the pivot has to stand at 0 - (-0.25) = 0.25 for the base to
    // touch it. The value written to lowest above is used as it is, without measuring the model
    // again.
    pivot.SetGroudPosition();
    EXPECT_NEAR(cone.GetTransform().Position().y, 0.25f, 1e-5);
    auto* adjust = cone.GetComponent<TransformAdjust>();
    ASSERT_NE(adjust, nullptr) << "a TransformAdjust is added to do the move";
    EXPECT_EQ(adjust->targetSpace, TransformAdjustSpace::World);
    // Moves the object down by the same quarter metre, from 0.25 to 0, so now the pivot itself is
    // on the ground. x keeps the 3 it was given at the start.
    pivot.MoveLower();
    EXPECT_NEAR(cone.GetTransform().Position().y, 0.0f, 1e-5);
    EXPECT_EQ(cone.GetTransform().Position().x, 3.0f);

    auto& bare = game->CreateObject("Bare");
    auto& nothing = bare.AddComponent<PivotBottomOffset>();
    EXPECT_THROW(nothing.CaculateOffset(), engine::ContentError) << "an object without a model is reported";
    EXPECT_EQ(nothing.lowest, 0.0f) << "and its fields are left alone";
}

TEST(RectTransformInfoViewer, AnchorArithmeticAndReanchoring) {
    // The result is the pivot's place as a fraction of the parent: anchor 0.5 plus 50 / 200 gives
    // 0.75. With a parent size of 0 there is nothing to divide by, and the anchor's own 0.5 comes
    // back.
    EXPECT_FLOAT_EQ(RectTransformInfoViewer::CaculateAnchorPosition(50, 200, 0.5f, 0.5f, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(RectTransformInfoViewer::CaculateAnchorPosition(50, 0, 0.5f, 0.5f, 0.5f), 0.5f);
    // Stretched between 0 and 1 with its pivot at the middle: the pivot sits at the middle.
    EXPECT_FLOAT_EQ(RectTransformInfoViewer::CaculateAnchorPosition(0, 200, 0, 1, 0.5f), 0.5f);

    TestGame game;
    auto& parentObject = game->CreateObject("Panel");
    auto& parent = parentObject.AddComponent<engine::RectTransform>();
    parent.sizeDelta = {200, 100};
    auto& child = game->CreateObject("Button", &parent);
    auto& rect = child.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {40, 20};
    // In a parent of 200 by 100 this puts the pivot at 0.5 + 50 / 200 = 0.75 across and 0.5 + 10 /
    // 100 = 0.6 up, the two fractions checked below.
    rect.SetAnchoredPosition({50, 10});
    auto& viewer = child.AddComponent<RectTransformInfoViewer>();
    // Reset points the viewer at the rectangle on its own object, and Update then fills valueInfo
    // from it.
    viewer.Reset();
    ASSERT_EQ(viewer.targetRect.Get(), &rect);
    viewer.Update();
    EXPECT_FLOAT_EQ(viewer.valueInfo.inParentAnchor.x, 0.75f);
    EXPECT_FLOAT_EQ(viewer.valueInfo.inParentAnchor.y, 0.6f);
    EXPECT_EQ(viewer.valueInfo.rectSize, Vec2(40, 20));

    // Re-anchoring trades anchored position for anchors: x goes from anchor 0.5 with 50 units to
    // anchor 0.75 with 0 units. The world position is kept here to show that the rectangle does
    // not move on the screen.
    Vec3 before = rect.Position();
    viewer.SetHorizontalToParentAnchor();
    EXPECT_EQ(rect.anchorMin.x, 0.75f);
    EXPECT_EQ(rect.anchorMax.x, 0.75f);
    EXPECT_EQ(rect.AnchoredPosition().x, 0.0f);
    EXPECT_EQ(rect.anchorMin.y, 0.5f) << "the vertical anchors are untouched";
    EXPECT_EQ(rect.Size(), Vec2(40, 20));
    EXPECT_NEAR(glm::length(rect.Position() - before), 0.0f, 1e-4);

    // Measured again after the horizontal change, x is 0.75 + 0 / 200 and so still 0.75. Setting
    // both axes then changes y alone, from 0.5 to 0.6.
    viewer.Update();
    viewer.SetAllAnchorToParentAnchor();
    EXPECT_EQ(rect.anchorMin, Vec2(0.75f, 0.6f));
    EXPECT_NEAR(glm::length(rect.Position() - before), 0.0f, 1e-4);

    // Without a parent rectangle the pivot counts as the middle; without an element, an error.
    EXPECT_EQ(RectTransformInfoViewer::CaculateInParentAnchor(parent), Vec2(0.5f));
    engine::LogCapture log;
    // Both calls must return without touching the null target. The call for both axes reports
    // under the same text as the one for a single axis, which is why the count is 2.
    RectTransformInfoViewer::SetToParentAnchorByAxis(nullptr, {0.1f, 0.1f}, 0);
    RectTransformInfoViewer::SetToParentAnchorBothAxis(nullptr, {0.1f, 0.1f});
    EXPECT_EQ(log.Count("SetToParentAnchorByAxis Null targetRect value"), 2u);
}

TEST(ColorShow, KeepsTheStrongestPixelsOfEachChannel) {
    TestGame game;
    auto& o = game->CreateObject("Swatch");
    auto& label = o.AddComponent<engine::Text>();
    label.color = engine::Color(1, 0.5f, 0, 1);
    auto& show = o.AddComponent<ColorShow>();
    show.targetTexture = "Icon/Wheel1";
    show.targetText = Ref<engine::Text>(&label);
    show.listCount = 2;
    show.Update();
    EXPECT_EQ(show.preTexture, "Icon/Wheel1");
    ASSERT_EQ(show.maxR.size(), 2u);
    ASSERT_EQ(show.maxG.size(), 2u);
    // Both places hold the same value, so equally strong pixels are not merged into one entry.
    for (size_t i = 0; i < 2; ++i) {
        // The wheel's lightest grey, #C9CFDA, holds the strongest red, green and blue.
        EXPECT_EQ(show.maxR[i].color.r, 0xC9);
        EXPECT_EQ(show.maxG[i].color.g, 0xCF);
        EXPECT_EQ(show.maxB[i].color.b, 0xDA);
        EXPECT_EQ(show.maxB[i].colorRGBValue.z, 0xDA);
    }
    // The label's 0.5 green becomes 128, as 0.5 * 255 = 127.5 is rounded up.
    EXPECT_EQ(show.currentMax.color, engine::Color32(255, 128, 0, 255));
    EXPECT_EQ(show.currentMax.colorRGBValue, Vec3(255, 128, 0));
    show.targetTexture = "Icon/NoSuchPicture";
    EXPECT_THROW(show.Update(), engine::ContentError);
    EXPECT_NO_THROW(show.Update()) << "a missing picture is reported once, not every frame";

    // The order is descending: a larger first argument gives -1 and so sorts to the front.
    EXPECT_EQ(ColorShow::FloatCompare(2, 1), -1);
    EXPECT_EQ(ColorShow::FloatCompare(1, 2), 1);
    EXPECT_EQ(ColorShow::FloatCompare(1, 1), 0);
}

TEST(AnimatorStatePreview, PlaysAndCrossFadesStates) {
    TestGame game;
    auto& figure = game->CreateObject("Figure");
    auto& animator = figure.AddComponent<engine::Animator>();
    animator.states = {{"Idle", 1, true, 1, {}}, {"Walk", 1, true, 1, {}}};
    animator.defaultState = "Idle";
    game.Frames(1);
    auto& preview = figure.AddComponent<AnimatorStatePreview>();
    EXPECT_EQ(preview.crossfadeTime, 0.5f);
    preview.targetAnimator = Ref<engine::Animator>(&animator);
    preview.CrossState("Walk", 0.5f);
    // During a cross-fade CurrentState already names the state being faded to, so IsInTransition
    // is what tells that the fade is still running.
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_TRUE(animator.IsInTransition());
    // PlayState switches at once and ends the fade that was under way.
    preview.PlayState("Idle");
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_THROW(preview.PlayState("Dance"), engine::ContentError) << "an unknown state is reported";

    struct Case {
        const char* source;
        const char* name;
    };
    // The name is what follows the last separator of either kind, so a\b/c gives c. A text without
    // a separator comes back whole.
    for (const Case& c : {Case{"Anim/Walk/run.anim", "run.anim"}, Case{"Anim\\Walk\\run.anim", "run.anim"},
                          Case{"a\\b/c", "c"}, Case{"run", "run"}})
        EXPECT_EQ(AnimatorStatePreview::GetFileName(c.source), c.name) << c.source;
    EXPECT_TRUE(preview.GetSelectedTypeObject<engine::Animator>().empty());
}
