/*
 * Plays picture sequences on an image and checks their timing, number of passes, finish call and
 * per-picture listeners. Make builds an animation that waits for the test to start it; the test
 * then counts frames at 60 a second, five to a picture. The play and its wait routine follow real
 * time, so pausing through TimeManager must not hold them up.
 */
#include <gtest/gtest.h>

#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "shell/time_manager.h"
#include "support/test_game.h"
#include "ui/ui_animation.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

class UiAnimationTest : public ::testing::Test {
protected:
    UiAnimation& Make(int frames, int loop) {
        auto& o = game->CreateObject("Anim");
        o.SetActive(false);  // Its values are set before it wakes, as content would set them.
        o.AddComponent<engine::RectTransform>();
        // Each call replaces image, so the pointer belongs to the animation made last.
        image = &o.AddComponent<engine::Image>();
        auto& a = o.AddComponent<UiAnimation>();
        for (int i = 0; i < frames; ++i) a.lSprites.push_back("UI/frame" + std::to_string(i));
        a.loop = loop;
        a.aotoPlay = false;
        a.SetNativeSize = false;
        o.SetActive(true);
        return a;
    }
    TestGame game;
    engine::Image* image = nullptr;
};

TEST_F(UiAnimationTest, EachPictureStaysFiveFramesAndThePassesEndWithTheFinishCall) {
    UiAnimation& a = Make(10, 2);
    game.Frames(1);
    int finished = 0;
    a.StartPlay();
    a.PlayOnce([&] { ++finished; }, false);
    EXPECT_EQ(image->GetSprite(), "UI/frame0");
    game.Frames(5);
    EXPECT_EQ(image->GetSprite(), "UI/frame1") << "0.083 s is passed on the fifth frame at 60 a second";
    // Together with the five frames above this is 145, the point where the last of 3 * 10 pictures
    // begins. The ten frames after it pass the end at 150.
    game.Frames(5 * 29 - 5);
    EXPECT_TRUE(a.doPlay) << "three passes of ten pictures";
    game.Frames(10);
    EXPECT_FALSE(a.doPlay);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(image->IsEnabled()) << "the image hides when the play stops";
}

TEST_F(UiAnimationTest, ItRunsOnRealTimeWhileTheGameIsPausedAndCallsEachFramesListeners) {
    UiAnimation& a = Make(3, 0);
    game.Frames(1);
    int atStart = 0;
    a.RegistMovieEvent(0, [&] { ++atStart; });
    TimeManager::set_scale(0);
    game.Frames(1);
    a.PlayOnce([] {}, true);
    EXPECT_EQ(atStart, 1);
    // Three pictures of five frames each, played once because loop is 0.
    game.Frames(15);
    EXPECT_FALSE(a.doPlay) << "a paused game does not stop it";
    EXPECT_TRUE(image->IsEnabled()) << "finishShow keeps the last picture";
    EXPECT_EQ(image->GetSprite(), "UI/frame2");
    TimeManager::set_scale(1);

    UiAnimation& empty = Make(0, 3);
    empty.StartPlay();
    EXPECT_FALSE(empty.doPlay) << "an empty list stops at once";
}

TEST_F(UiAnimationTest, TheRealTimeWaitEndsAfterItsSecondsWhileTheGameIsPaused) {
    UiAnimation& a = Make(1, 0);
    game.Frames(1);
    TimeManager::set_scale(0);
    bool done = false;
    // The routine keeps a reference to done, so that variable has to outlive the frames run below.
    // Half a second is 30 frames; the checks come after 25 and 35.
    auto wait = [](bool& flag) -> engine::Routine {
        co_await UiAnimation::WaitForRealSeconds(0.5f);
        flag = true;
    };
    a.StartRoutine(wait(done));
    game.Frames(25);
    EXPECT_FALSE(done);
    game.Frames(10);
    EXPECT_TRUE(done) << "half a second of real time at 60 frames a second";
}

}  // namespace

namespace {

class UiAnimationAfterAPlay : public UiAnimationTest {};

// After a finished play, StartPlay depends on loop: with 0 it ends at once and calls the finish a
// second time, with 2 it plays again from the first picture.
TEST_F(UiAnimationAfterAPlay, AStartBeginsAfterTheEndNotAtTheLastPicture) {
    struct Case {
        int loop;
        bool playsAgain;  ///< Else it stops at once and calls the finish again.
    };
    for (Case c : {Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE("loop " + std::to_string(c.loop));
        UiAnimation& a = Make(3, c.loop);
        game.Frames(1);
        int finished = 0;
        a.PlayOnce([&] { ++finished; }, true);
        // All passes plus one spare picture time: 20 frames for loop 0 and 50 for loop 2.
        game.Frames(5 * 3 * (c.loop + 1) + 5);
        ASSERT_FALSE(a.doPlay);
        ASSERT_EQ(finished, 1);
        a.StartPlay();
        if (c.playsAgain) {
            EXPECT_TRUE(a.doPlay);
            EXPECT_EQ(image->GetSprite(), "UI/frame0") << "a new play starts at the first picture";
        } else {
            EXPECT_FALSE(a.doPlay) << "no pass left: it does not show the last picture again";
            EXPECT_EQ(finished, 2);
        }
        // The finish callback refers to this round's finished, and with loop 2 the animation is
        // still playing. Destroying it here keeps the callback from outliving the variable.
        game->DestroyImmediate(a.Object());
    }
}

TEST_F(UiAnimationTest, UnregisteringTakesOutTheCallbackGivenAndNoOther) {
    UiAnimation& a = Make(3, 0);
    game.Frames(1);
    std::vector<std::string> calls;
    // Made alike, as a caller registering one per item does.
    auto make = [&calls](std::string name) -> UiAnimation::delegateMovieEvent {
        return [&calls, name] { calls.push_back(name); };
    };
    // Both callbacks come from the same lambda and differ only in the captured name, so comparing
    // their types could not tell them apart.
    UiAnimation::delegateMovieEvent first = make("first");
    UiAnimation::delegateMovieEvent second = make("second");
    a.RegistMovieEvent(0, first);
    a.RegistMovieEvent(0, second);
    a.UnregistMovieEvent(0, second);
    a.UnregistMovieEvent(0, make("never registered"));
    a.PlayOnce([] {}, true);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

}  // namespace
