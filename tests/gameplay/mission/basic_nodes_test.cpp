/*
 * Starts mission steps one at a time or in short chains and checks what they leave behind: active
 * flags, object names, bus messages, stored settings and the time scale. The fixture puts a
 * MissionHandle on a Level object and registers a listening component for four message names.
 * Tests create their steps under Level, then start one and advance frames or game time until it
 * passes. Where steps must lead to each other or prepare themselves, InitNodes runs after the last
 * of them is created and before the first MissionStart.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/truck_body.h"
#include "services/audio/audio_manager.h"
#include "services/message_bus/notification_center.h"
#include "shell/time_manager.h"
#include "support/test_game.h"
#include "ui/ui_tween.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

/// Hears the level's messages on the bus.
class BusEar : public engine::Component {
public:
    // Names in order of arrival. Tests compare the whole vector, so an extra or repeated message
    // fails them just as a lacking one does.
    std::vector<std::string> heard;
    void MissionComplete() { heard.push_back("MissionComplete"); }
    void OpenDoor1() { heard.push_back("OpenDoor1"); }
    void CloseDoor1() { heard.push_back("CloseDoor1"); }
    void StartUnloadCars() { heard.push_back("StartUnloadCars"); }
    // Ties each message name to its handler. The names repeat the strings SetUp registers, so a
    // new message needs a handler, an entry here and a place in that list.
    static void Describe(engine::Type<BusEar>& type) {
        type.Method("MissionComplete", &BusEar::MissionComplete)
            .Method("OpenDoor1", &BusEar::OpenDoor1)
            .Method("CloseDoor1", &BusEar::CloseDoor1)
            .Method("StartUnloadCars", &BusEar::StartUnloadCars);
    }
};

class BasicNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeOf<BusEar>();
        game->CreateObject("TimeManager").AddComponent<TimeManager>();
        level = &game->CreateObject("Level");
        handle = &level->AddComponent<MissionHandle>();
        ear = &game->CreateObject("Ear").AddComponent<BusEar>();
        auto& bus = services::NotificationCenter::DefaultCenter();
        for (const char* name : {"MissionComplete", "OpenDoor1", "CloseDoor1", "StartUnloadCars"})
            bus.AddObserver(*ear, name);
    }

    /// A level's node from its template, or a bare one of type T.
    template <class T>
    T& Node(const std::string& name, const char* templatePath = nullptr) {
        engine::SceneObject& o = templatePath ? game->InstantiateOrThrow(templatePath, &level->GetTransform())
                                              : game->CreateObject(name, &level->GetTransform());
        // A component that came with the template is kept, along with the settings the template
        // gave it; one is added only when the lookup finds none.
        auto* node = o.GetComponent<T>();
        if (!node) node = &o.AddComponent<T>();
        // A templated object is not renamed here, so the name goes into the node. Tests later read
        // it back as the start of the object's name, as in "Tip-Finish".
        node->nodeName = name;
        return *node;
    }
    /// The last node, which the guide arrow ignores and which never completes.
    void End() { Node<SuccessNode>("End"); }

    // Press and release each get a frame of their own, so one tap also moves the game on by two
    // frames, which count towards the waits in the tests.
    void Tap() {
        auto& input = engine::Input::Get();
        input.QueuePointer(0, {640, 360}, true);
        game.Frames(1);
        input.QueuePointer(0, {640, 360}, false);
        game.Frames(1);
    }

    TestGame game;
    // Set in SetUp and borrowed from the game's scene, which owns the objects behind all three
    // pointers.
    engine::SceneObject* level = nullptr;
    MissionHandle* handle = nullptr;
    BusEar* ear = nullptr;
};

// Arriving is tried twice at the same spot, first with the bumper alone and then with ParkCube.
// The second arrival sets off the whole chain: Guide passes, Next runs and passes, and End starts
// and posts MissionComplete.
TEST_F(BasicNodesTest, AGuidePointShowsItsMarkerAndPassesWhenTheVehiclesMarkerDrivesIn) {
    auto& guide = Node<GuidePointNode>("Guide", "Items/(引导点)GuidePoint");
    auto& next = Node<NoUseNode>("Next");
    End();
    guide.GetTransform().SetPosition({0, 0, 20});
    handle->InitNodes();
    EXPECT_FALSE(guide.view->IsActiveSelf()) << "hidden until its step comes";

    auto& truck = game->CreateObject("Truck");
    auto& body = truck.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the truck stays exactly where SetPosition puts it, so the
    // outcome depends on which child collider is active and not on motion.
    body.useGravity = false;
    body.SetKinematic(true);
    auto& bumper = game->CreateObject("Bumper", &truck.GetTransform());
    bumper.AddComponent<engine::BoxCollider>().isTrigger = true;
    auto& marker = game->CreateObject("ParkCube", &truck.GetTransform());
    marker.AddComponent<engine::BoxCollider>().isTrigger = true;
    // Switched off for the first arrival, so that the bumper is the one trigger under the truck
    // that can touch the guide.
    marker.SetActive(false);

    guide.MissionStart();
    EXPECT_TRUE(guide.view->IsActiveSelf());
    truck.GetTransform().SetPosition({0, 0.5f, 20});
    game.Frames(3);
    EXPECT_TRUE(guide.isActive) << "a bumper is not the marker";

    marker.SetActive(true);
    game.Frames(3);
    EXPECT_FALSE(guide.isActive);
    EXPECT_FALSE(guide.view->IsActiveSelf());
    EXPECT_EQ(next.Object().Name(), "Next-Finish") << "the next step ran and passed";
    EXPECT_EQ(handle->nowTarget->nodeName, "End");
    EXPECT_EQ(ear->heard, std::vector<std::string>{"MissionComplete"});
    EXPECT_EQ(handle->nowTarget->Object().Name(), "End--Running...") << "the success step stays running";
}

// The message is out as soon as MissionStart returns, yet the step stays active until one frame
// has run. Both halves are checked, because later steps must not start in the same call.
TEST_F(BasicNodesTest, MessageStepsPostTheirNameAndPassAtTheirNextUpdate) {
    struct Case {
        const char* templatePath;
        std::vector<std::string> heard;
    } cases[] = {
        {"Items/(开卡车后门)OpenTruckDoor1", {"OpenDoor1"}},
        {"Items/(关卡车后门)CloseTruckDoor1", {"CloseDoor1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatePath);
        ear->heard.clear();
        auto& step = Node<MissionNode>("Step", c.templatePath);
        step.MissionStart();
        EXPECT_EQ(ear->heard, c.heard);
        EXPECT_TRUE(step.isActive);
        game.Frames(1);
        EXPECT_FALSE(step.isActive);
        // Removed at once, so the next case does not share the level with a step that has already
        // passed.
        game->DestroyImmediate(step.Object());
    }
    for (bool unload : {false, true}) {
        ear->heard.clear();
        // StartUnload is handled through its PostNotificationNode base, so one set of checks shows
        // that the derived step still posts and passes like the plain one.
        PostNotificationNode& step = unload ? Node<StartUnload>("Unload") : Node<PostNotificationNode>("Post");
        step.notificatonName = "StartUnloadCars";
        step.MissionStart();
        game.Frames(1);
        EXPECT_EQ(ear->heard, std::vector<std::string>{"StartUnloadCars"});
        EXPECT_FALSE(step.isActive);
    }
    auto& silent = Node<PostNotificationNode>("Silent");
    silent.MissionStart();
    game.Frames(1);
    EXPECT_FALSE(silent.isActive) << "an empty name is posted to nobody and the step passes";
    EXPECT_EQ(game->Faults(), 0);
}

// The load that an unloading step starts is one delivery: counted to do at the start, counted
// done when the step passes, and once only when a parallel run starts the step again.
TEST_F(BasicNodesTest, AnUnloadingStepIsOneDeliveryOnTheCounter) {
    auto& hud = game->CreateObject("Counter");
    auto& text = game->CreateObject("Text", &hud.GetTransform()).AddComponent<engine::Text>();
    // The counter is given its text before InitNodes, whose effect is read from that text as
    // "0/1": one StartUnload makes the total 1, and End adds nothing to it.
    hud.AddComponent<NodeCalculate>().showtext = engine::Ref<engine::Text>(&text);
    auto& unload = Node<StartUnload>("Unload");
    End();
    handle->InitNodes();
    EXPECT_EQ(text.GetText(), "0/1");
    unload.MissionStart();
    EXPECT_EQ(text.GetText(), "0/1") << "delivered once the step passes, not before";
    game.Frames(1);
    EXPECT_FALSE(unload.isActive);
    EXPECT_EQ(text.GetText(), "1/1");
    // Starts a step that has already passed. Counting it again would show "2/1" instead of "1/1".
    unload.MissionStart();
    game.Frames(1);
    EXPECT_EQ(text.GetText(), "1/1");
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(BasicNodesTest, TheGateOpensOnceAndClosesOnlyWhenOpen) {
    auto& gate = game->CreateObject("Gate");
    gate.AddComponent<engine::RectTransform>();
    gate.AddComponent<engine::Image>();
    // No step is handed this tween. The door steps reach it by themselves, and its isShow and
    // isHide flags tell whether they moved it.
    auto& tween = gate.AddComponent<UITween>();
    tween.tweenName = "Door";
    tween.tweenType = UITween::UITweenType::uiScale;
    tween.showTargetScale = {1, 1, 1};
    auto& open1 = Node<DoorNode>("Open1", "Items/(开门)OpenTheDoor");
    auto& open2 = Node<DoorNode>("Open2", "Items/(开门)OpenTheDoor");
    auto& close = Node<DoorNode>("Close", "Items/(关门)CloseTheDoor");
    // Whether the gate is open is kept in the settings, 0 for closed and 1 for open, and not in a
    // step. That is how three separate nodes agree on it, and why the test sets a known start
    // value.
    game->Settings().SetInt(DoorNode::kStateKey, 0);
    game.Frames(1);

    close.MissionStart();
    EXPECT_EQ(game->Settings().GetInt(DoorNode::kStateKey), 0) << "closing a closed gate does nothing";
    EXPECT_FALSE(tween.isHide);
    open1.MissionStart();
    // Started with no frame after open1, so the stored state must already be 1 when MissionStart
    // returns; otherwise the sound would play twice.
    open2.MissionStart();
    EXPECT_EQ(game->Settings().GetInt(DoorNode::kStateKey), 1);
    EXPECT_EQ(audio::AudioManager::PlayingCount("Door_Open"), 1) << "the second opening is silent";
    game.Run(1s);
    EXPECT_TRUE(tween.isShow);
    close.MissionStart();
    EXPECT_EQ(game->Settings().GetInt(DoorNode::kStateKey), 0);
    game.Run(1s);
    EXPECT_TRUE(tween.isHide);
    EXPECT_FALSE(open1.isActive || open2.isActive || close.isActive) << "door steps pass at once";
}

// Follows one panel through its life: hidden under its step, moved to the top of the scene while
// time stands still, then closed by a tap and put back under the step.
TEST_F(BasicNodesTest, ATipStopsTheGameUntilATapAfterItWasRead) {
    auto& guide = Node<GuidePointNode>("Guide", "Items/(引导点)GuidePoint");
    auto& tip = Node<TipNode>("Tip", "Items/(Level1Tip1)");
    auto& after = Node<NoUseNode>("After");
    End();
    handle->InitNodes();
    ASSERT_EQ(tip.type, MissionNode::MissionNodeType::Parallel);
    // Held from the start because the panel changes its parent while shown; the checks go on
    // following the same object.
    engine::Ref<engine::SceneObject> panel = tip.tip;
    EXPECT_FALSE(panel->IsActiveSelf());

    guide.MissionStart();
    tip.MissionStart();
    EXPECT_EQ(handle->nowTarget.Get(), &guide) << "the arrow keeps pointing at the step the tip explains";
    // Runs of 0.9 s and 0.2 s bracket the delay: still hidden at 0.9 s, shown by 1.1 s.
    game.Run(0.9s);
    EXPECT_FALSE(panel->IsActiveSelf()) << "a tip waits its delay in game time";
    game.Run(0.2s);
    ASSERT_TRUE(panel->IsActive());
    EXPECT_EQ(panel->Parent(), nullptr) << "shown at the top of the scene, over everything";
    EXPECT_EQ(TimeManager::scale(), 0);

    // The panel has been up for 0.2 s at most, so another 0.5 s and the two frames of the tap stay
    // below one second. The 0.6 s further down takes it past. The time scale is 0 throughout, so
    // this wait cannot be counted in game time.
    game.Run(0.5s);
    Tap();
    EXPECT_TRUE(panel->IsActive()) << "a tap in the first second is not taken";
    EXPECT_FALSE(panel->FindChild("Card/Hint")->IsActiveSelf()) << "and the card does not yet ask for one";
    game.Run(0.6s);
    EXPECT_TRUE(panel->FindChild("Card/Hint")->IsActive()) << "from when a press counts, it says so";
    Tap();
    EXPECT_FALSE(panel->IsActiveSelf());
    EXPECT_EQ(panel->Parent(), &tip.Object());
    EXPECT_EQ(TimeManager::scale(), 1);
    EXPECT_EQ(tip.Object().Name(), "Tip-Finish");
    // Both halves are needed: a NoUseNode passes as soon as it runs, so isActive alone would miss
    // one that had started and finished.
    EXPECT_FALSE(after.isActive || after.Object().Name() == "After-Finish") << "a tip ends its branch";
    Tap();
    EXPECT_EQ(TimeManager::scale(), 1);
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(BasicNodesTest, AStandAloneTipClosesOnTheFirstTapAfterASecond) {
    // The reference turns false once the tip is destroyed. Unlike a tip step's panel, which is
    // hidden and kept, this one goes away when closed.
    engine::Ref<engine::SceneObject> tip = game->InstantiateOrThrow("Tip1");
    game.Frames(2);
    EXPECT_EQ(TimeManager::scale(), 0);
    Tap();
    EXPECT_TRUE(tip);
    game.Run(1s);
    Tap();
    EXPECT_FALSE(tip) << "gone";
    EXPECT_EQ(TimeManager::scale(), 1);
}

// At the keyboard, Enter or Space goes on from a tip as a click does, and brakes nothing.
TEST_F(BasicNodesTest, EnterOrSpaceClosesATipLikeATap) {
    // A tip once read is not shown again, so each key has a tip of its own.
    for (auto [key, name] : {std::pair{"Return", "Tip1"}, std::pair{"Space", "Tip2"}}) {
        SCOPED_TRACE(key);
        engine::Ref<engine::SceneObject> tip = game->InstantiateOrThrow(name);
        game.Frames(2);
        auto& input = engine::Input::Get();
        input.QueueKey(key, true);
        game.Frames(1);
        // Released so that the later press counts as a new one and not as a key still held.
        input.QueueKey(key, false);
        game.Frames(1);
        EXPECT_TRUE(tip) << "not in its first second";
        game.Run(1s);
        input.QueueKey(key, true);
        game.Frames(1);
        EXPECT_FALSE(tip) << "gone";
        // Asked while the key is still down, before its release is queued, so a false answer means
        // the tip consumed the press.
        EXPECT_FALSE(input.GetKeyDown(key)) << "the press is taken";
        input.QueueKey(key, false);
        game.Frames(1);
        EXPECT_EQ(TimeManager::scale(), 1);
    }
}

TEST_F(BasicNodesTest, TheTestStepWaitsForTheKeyA) {
    auto& click = Node<MClickMissionNode>("Click");
    auto& sign = game->CreateObject("Sign");
    // Assigned before InitNodes, because that call is what hides the sign; MissionStart shows it
    // and passing the step hides it again.
    click.s = &sign;
    End();
    handle->InitNodes();
    EXPECT_FALSE(sign.IsActiveSelf());
    EXPECT_EQ(click.Object().Name(), "Click") << "its own init leaves the name as it was";
    click.MissionStart();
    EXPECT_TRUE(sign.IsActiveSelf());
    engine::Input::Get().QueueKey("B", true);
    game.Frames(1);
    EXPECT_TRUE(click.isActive);
    engine::Input::Get().QueueKey("A", true);
    game.Frames(1);
    EXPECT_FALSE(click.isActive);
    EXPECT_FALSE(sign.IsActiveSelf());
    EXPECT_EQ(ear->heard, std::vector<std::string>{"MissionComplete"});
}

TEST_F(BasicNodesTest, AShowStepRidesOnTheTrailer) {
    auto& trailer = game->CreateObject("Fou1");
    trailer.GetTransform().SetPosition({3, 0, 0});
    // The step gets no reference to the trailer. InitNodes looks for it and makes the step its
    // child.
    auto& show = Node<CarShowNode>("Show");
    show.GetTransform().SetPosition({3, 1, 2});
    // A second level with its own handle, so that its InitNodes can run later, when the trailer no
    // longer exists.
    auto& lonely = game->CreateObject("Level2").AddComponent<MissionHandle>();
    auto& stray = game->CreateObject("Show2", &lonely.GetTransform()).AddComponent<CarShowNode>();
    handle->InitNodes();
    EXPECT_EQ(show.Object().Parent(), &trailer);
    // The step keeps its world place when adopted. Both stood at x = 3, an offset of 0, so moving
    // the trailer to 10 brings the step to 10; had 3 been kept as a local value, it would be at
    // 13.
    trailer.GetTransform().SetPosition({10, 0, 0});
    EXPECT_NEAR(show.GetTransform().Position().x, 10, 1e-4);

    game->DestroyImmediate(trailer);
    engine::LogCapture log;
    lonely.InitNodes();
    EXPECT_TRUE(log.Contains("未找到拖车！"));
    EXPECT_EQ(stray.Object().Parent(), &lonely.Object());
}

}  // namespace
