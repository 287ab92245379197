/*
 * Runs the tween service inside a TestGame and lets tweens read and write plain local variables or
 * transforms, so that a check only has to look at the value after some game time. Checks in the
 * middle of a tween allow a tolerance, since time advances in whole frames, while finished tweens
 * must land on their end value. The last test turns to the NotificationCenter, with Listener as a
 * subscriber whose handler is found by its registered name.
 */
#include <gtest/gtest.h>

#include "services/message_bus/notification_center.h"
#include "services/tween/tween.h"
#include "support/probe.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

// gtest builds a new fixture, and with it a new game, for each test. Tweens() asks for the service
// at every call and keeps no reference to it.
class TweenTest : public ::testing::Test {
protected:
    TestGame game;
    tween::Service& Tweens() { return tween::Service::Get(); }
};

TEST_F(TweenTest, ATweenTakesItsStartWhenItsDelayEndsAndEasesOutQuad) {
    float v = 0;
    // Held, since the service lets go of a tween once it is over.
    auto t = Tweens().To<float>([&] { return v; }, [&](float x) { v = x; }, 10, 1).SetDelay(0.5f).shared_from_this();
    v = 4;  // Changed during the delay: the tween starts from here.
    // The first run uses up the delay, the second covers half of the 1 s tween: 4 + 6 * 0.75 =
    // 8.5. A start taken at creation would give 7.5, outside the tolerance. No ease is set, so
    // this also fixes OutQuad as the default.
    game.Run(0.5s);
    game.Run(0.5s);
    EXPECT_NEAR(v, 4 + 6 * 0.75f, 0.3f) << "OutQuad is three quarters there at half time";
    game.Run(0.6s);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, ScaledTweensStopAtZeroAndUnscaledOnesGoOn) {
    float scaled = 0, unscaled = 0;
    Tweens().To<float>([&] { return scaled; }, [&](float x) { scaled = x; }, 1, 1).SetEase(tween::Ease::Linear);
    Tweens()
        .To<float>([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1, 1)
        .SetEase(tween::Ease::Linear)
        .SetUpdate(true);
    // Scaled time stands still from here, while the tween given SetUpdate(true) goes on and is
    // halfway after 0.5 s.
    game->GetClock().timeScale = 0;
    game.Run(0.5s);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 0.02f);
}

TEST_F(TweenTest, LoopsYoyoAndIncrementalRelativeMoves) {
    float yoyo = 0, inc = 0;
    Tweens()
        .To<float>([&] { return yoyo; }, [&](float x) { yoyo = x; }, 1, 1)
        .SetEase(tween::Ease::Linear)
        .SetLoops(2, tween::LoopType::Yoyo);
    Tweens()
        .To<float>([&] { return inc; }, [&](float x) { inc = x; }, 2, 1)
        .SetEase(tween::Ease::Linear)
        .SetRelative()
        .SetLoops(3, tween::LoopType::Incremental);
    // At 1.5 s the yoyo is halfway back from 1, and the incremental tween has done one round of 2
    // and half of the next, 2 + 1 = 3. They end at 0 and at 3 * 2 = 6.
    game.Run(1.5s);
    EXPECT_NEAR(yoyo, 0.5f, 0.03f);
    EXPECT_NEAR(inc, 3, 0.06f);
    game.Run(1.6s);
    // A loop that restarted from 0 would also have shown 0.5 at 1.5 s; only the end at 0 tells a
    // yoyo apart.
    EXPECT_NEAR(yoyo, 0, 1e-4);
    EXPECT_NEAR(inc, 6, 1e-4);
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsTarget) {
    auto& o = game->CreateObject("Box");
    bool completed = false;
    Tweens().Move(o.GetTransform(), {5, 0, 0}, 1).OnComplete([&] { completed = true; });
    game.Run(0.5s);
    game->Destroy(o);
    // Takes the total to 1.5 s, past the end of the 1 s move, so a missing callback cannot be put
    // down to too little time.
    game.Run(1s);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens().Count(), 0u);
}

TEST_F(TweenTest, SequencesPlaceTweensAndCallbacksOnOneTimeLine) {
    float a = 0, b = 0;
    std::vector<std::string> log;
    auto& seq = Tweens().NewSequence();
    // Append puts each tween at the end so far: a runs from 0 to 1 s, the callback sits at 1 s and
    // takes no time, and b runs from 1 to 2 s. Were b to run on its own, it would already be at 1
    // when checked at 1.5 s.
    seq.Append(Tweens().To<float>([&] { return a; }, [&](float x) { a = x; }, 1, 1).SetEase(tween::Ease::Linear))
        .AppendCallback([&] { log.push_back("middle"); })
        .Append(Tweens().To<float>([&] { return b; }, [&](float x) { b = x; }, 1, 1).SetEase(tween::Ease::Linear))
        .OnComplete([&] { log.push_back("end"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    game.Run(1.5s);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_NEAR(b, 0.5f, 0.03f);
    EXPECT_EQ(log, (std::vector<std::string>{"middle"}));
    game.Run(0.6s);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "end"}));
}

TEST_F(TweenTest, KillingByIdStopsWithoutCompletingAndDelayedCallsWait) {
    float v = 0;
    bool called = false, completed = false;
    Tweens().To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetId("fade").OnComplete([&] {
        completed = true;
    });
    Tweens().DelayedCall(2, [&] { called = true; });
    EXPECT_TRUE(Tweens().IsTweening("fade"));
    EXPECT_EQ(Tweens().Kill("fade"), 1);
    // Long past the 1 s the killed tween would have needed, but just short of the 2 s of the
    // delayed call.
    game.Run(1.9s);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(called);
    game.Run(0.2s);
    EXPECT_TRUE(called);
    // This call would turn the flag back to false, so a flag that is still true shows that KillAll
    // drops delayed calls too.
    Tweens().DelayedCall(1, [&] { called = false; });
    Tweens().KillAll();
    game.Run(2s);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, AShakeEndsWhereItBegan) {
    auto& o = game->CreateObject("Cam");
    // A start away from zero shows a shake that ends at the local origin instead of where it
    // began.
    o.GetTransform().SetLocalPosition({1, 2, 3});
    Tweens().ShakePosition(o.GetTransform(), 0.5f, {0.3f, 0.3f, 0.3f});
    game.Run(0.25s);
    EXPECT_GT(glm::length(o.GetTransform().LocalPosition() - engine::Vec3(1, 2, 3)), 0.001f);
    game.Run(0.4s);
    EXPECT_LT(glm::length(o.GetTransform().LocalPosition() - engine::Vec3(1, 2, 3)), 1e-5f);
}

/// A bus subscriber that counts what reaches it.
class Listener : public engine::Component {
public:
    int parks = 0;
    engine::Ref<engine::Component> lastSender;
    void ParkComplete(const services::Notification& n) {
        ++parks;
        lastSender = n.sender;
        // Unsubscribes while the bus is still delivering, so the bus has to bear its list of
        // observers changing under it.
        if (unsubscribeOnFirst) services::NotificationCenter::DefaultCenter().RemoveObserver(*this, "ParkComplete");
    }
    bool unsubscribeOnFirst = false;
    static void Describe(engine::Type<Listener>& type) { type.Method("ParkComplete", &Listener::ParkComplete); }
};

TEST(MessageBus, DeliversByNamePassingOverTheGoneAndThoseWithoutAHandler) {
    TestGame game;
    engine::TypeOf<Listener>();
    auto& bus = services::NotificationCenter::DefaultCenter();
    auto& o = game->CreateObject("Rules");
    auto& a = o.AddComponent<Listener>();
    auto& b = game->CreateObject("Other").AddComponent<Listener>();
    auto& gone = game->CreateObject("Gone").AddComponent<Listener>();
    auto& deaf = game->CreateObject("Deaf").AddComponent<testing_support::Probe>();
    a.unsubscribeOnFirst = true;
    for (engine::Component* c : std::initializer_list<engine::Component*>{&a, &b, &gone, &deaf})
        bus.AddObserver(*c, "ParkComplete");
    // Destroyed without unsubscribing, so the bus still has an entry for a component that is gone.
    game->DestroyImmediate(gone.Object());
    // Four subscribed, but one is destroyed and one has no such method, which leaves a and b. The
    // second post reaches only b, since a took itself off the list.
    EXPECT_EQ(bus.PostNotification(&deaf, "ParkComplete"), 2);
    EXPECT_EQ(b.lastSender.Get(), &deaf);
    EXPECT_EQ(bus.PostNotification(&deaf, "ParkComplete"), 1) << "a handler unsubscribed while delivering";
    EXPECT_EQ(a.parks, 1);
    EXPECT_EQ(b.parks, 2);
}

}  // namespace
