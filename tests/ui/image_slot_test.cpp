/*
 * Tests the gauge: how a new value reaches its fill images, text, needle, tween and warning image.
 * Init sets the range, FreshInfo gives a value, and the frames run afterwards carry the shown
 * level towards it unless the call asks for it at once. The fixture wires every widget by hand,
 * and the tests read currentPercent next to the widgets to see both the level and its display.
 */
#include <gtest/gtest.h>

#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "shell/time_manager.h"
#include "support/test_game.h"
#include "ui/image_slot.h"
#include "ui/ui_tween.h"

using engine::Vec3;
using testing_support::TestGame;
using namespace std::chrono_literals;

namespace {

// Owns the game and keeps plain pointers to the widgets in it, so that tests can read them without
// searching the scene.
class ImageSlotTest : public ::testing::Test {
protected:
    TestGame game;
    ImageSlot* slot = nullptr;
    engine::Text* text = nullptr;
    engine::Image* fill = nullptr;
    engine::Image* targetFill = nullptr;
    UITween* rising = nullptr;

    // Makes an object with a RectTransform first and then the asked widget, and returns the
    // widget.
    template <class T>
    T& Widget(const std::string& name) {
        auto& o = game->CreateObject(name);
        o.AddComponent<engine::RectTransform>();
        return o.AddComponent<T>();
    }
    void SetUp() override {
        auto& gauge = game->CreateObject("Gauge");
        gauge.AddComponent<engine::RectTransform>();
        slot = &gauge.AddComponent<ImageSlot>();
        text = &Widget<engine::Text>("Text");
        fill = &Widget<engine::Image>("Fill");
        targetFill = &Widget<engine::Image>("TargetFill");
        auto& tweenObject = game->CreateObject("Glow");
        tweenObject.AddComponent<engine::RectTransform>();
        tweenObject.AddComponent<engine::Image>();
        rising = &tweenObject.AddComponent<UITween>();
        rising->tweenType = UITween::UITweenType::uiScale;
        // Longer than the whole climb in the test, so when the tween has stopped, it was the
        // arrival that ended it and not its own time running out.
        rising->showTime = 5;
        slot->text = text;
        slot->currentImage = fill;
        slot->currentTargetImage = targetFill;
        slot->upFillTweening = {rising};
        slot->rotationPointer = &game->CreateObject("Needle").GetTransform();
        slot->targetRotationPointerEndRotation = {0, 0, -90};
    }
};

TEST_F(ImageSlotTest, TheShownLevelClimbsToTheValueWhileTheRisingTweenShows) {
    EXPECT_EQ(slot->currentPercent, -1) << "nothing shown before the first Init";
    slot->Init(10, 10);
    EXPECT_EQ(text->text, "0/10t");
    slot->maxDelataSpeed = 0.5f;  // Slow enough to watch.
    // With false the target image jumps to 3 / 10 = 0.3 at once, while currentPercent stays at 0
    // until frames run. The text already tells 3 during the climb.
    slot->FreshInfo(3, false);
    EXPECT_FLOAT_EQ(targetFill->fillAmount, 0.3f);
    EXPECT_EQ(slot->currentPercent, 0);
    game.Frames(6);
    EXPECT_GT(slot->currentPercent, 0);
    EXPECT_LT(slot->currentPercent, 0.3f);
    EXPECT_EQ(text->text, "3/10t");
    EXPECT_TRUE(rising->isTweening);
    game.Run(1s);
    EXPECT_FLOAT_EQ(slot->currentPercent, 0.3f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);
    // The needle turns by the same share of its end rotation: 0.3 * -90 = -27. DeltaAngle is used
    // because the same angle may also be read as 333.
    EXPECT_NEAR(engine::DeltaAngle(0, slot->rotationPointer->LocalEulerAngles().z), -27, 0.1f);
    EXPECT_FALSE(rising->isTweening) << "arrived: the rising tween snaps to its hide values";
}

TEST_F(ImageSlotTest, AValueOverTheMaximumFillsTheGaugeButTheTextTellsTheValue) {
    slot->Init(10, 8);
    // 14 of 8 would be 1.75, so the level is held at 1. With true it is there at once, without a
    // frame being run.
    slot->FreshInfo(14, true);
    EXPECT_EQ(slot->currentPercent, 1);
    EXPECT_EQ(text->text, "14/8t");
    slot->onlyShowCurrent = true;
    slot->trail = " km/h";
    // The two fields changed above reach the text when it is written again, which this call does.
    slot->FreshPercentInfo();
    EXPECT_EQ(text->text, "14 km/h");
}

TEST_F(ImageSlotTest, PausedTheLevelStaysAndTheWarningClockStops) {
    auto& warning = Widget<engine::Image>("Warning");
    slot->warningImage = &warning;
    // The warning shows while the level lies in this range: 0.9 gives it scale 1, and 0.2 at the
    // end gives it scale 0.
    slot->warningFillValue = {0.8f, 1};
    slot->Init(10, 10);
    slot->FreshInfo(9, true);
    game.Frames(1);
    EXPECT_EQ(warning.GetTransform().LocalScale(), Vec3(1));
    float left = slot->warningTimeLeft;
    slot->FreshInfo(2, false);
    // At scale 0 a whole second of frames moves neither the level, still at 0.9 with 0.2 as its
    // target, nor the time left to the warning. Back at scale 1 the same second is enough to
    // arrive.
    TimeManager::set_scale(0);
    game.Run(1s);
    EXPECT_FLOAT_EQ(slot->currentPercent, 0.9f);
    EXPECT_FLOAT_EQ(slot->warningTimeLeft, left);
    TimeManager::set_scale(1);
    game.Run(1s);
    EXPECT_FLOAT_EQ(slot->currentPercent, 0.2f);
    EXPECT_EQ(warning.GetTransform().LocalScale(), Vec3(0));
}

}  // namespace
