/*
 * Parks a bus at a stop and follows the passengers until they have boarded, a message has gone out
 * and the stop has removed itself. The fixture supplies the ground, a listener for the boarding
 * message, and helpers that create the stop and the bus. A stop must be trimmed before its first
 * frame, since that is when it picks who stays. Separate tests cover a passenger's path to the
 * door, a station gate that reacts to a layer, and the animator by itself.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layer_mask.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/bus_stop.h"
#include "gameplay/mission/park_area.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"
#include "ui/ui_tween.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

class BoardingEar : public engine::Component {
public:
    int heard = 0;
    void BusPeopleGoInOver() { heard += 1; }
    static void Describe(engine::Type<BoardingEar>& type) {
        type.Method("BusPeopleGoInOver", &BoardingEar::BusPeopleGoInOver);
    }
};

class BusStopTest : public ::testing::Test {
protected:
    BusStopTest() {
        engine::TypeOf<BoardingEar>();
        auto& ground = game->CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        // A box 1 high centred at -0.5 puts the top of the ground at y = 0, the height passengers
        // are later expected to stand at.
        box.center = Vec3(0, -0.5f, 0);
        box.size = Vec3(400, 1, 400);
        ear = &game->CreateObject("Ear").AddComponent<BoardingEar>();
        services::NotificationCenter::DefaultCenter().AddObserver(*ear, "BusPeopleGoInOver");
    }

    /// The stop, its passengers cut down to `keep` of them before it starts.
    BusParkMission& Stop(size_t keep = 6) {
        auto& o = game->InstantiateOrThrow("Items/(公交站)BusStop");
        auto* stop = o.FindChild("ParkArea")->GetComponent<BusParkMission>();
        // Drops passengers from the end, destroying each object while the list still leads to it.
        // This must happen before a frame runs, as the stop chooses from whatever is listed when
        // it starts.
        while (stop->list.size() > keep) {
            game->DestroyImmediate(stop->list.back()->Object());
            stop->list.pop_back();
        }
        return *stop;
    }

    engine::SceneObject& Bus() {
        auto* bus = game->Instantiate("Bus/car1", Vec3(0, 0.05f, 0), engine::Quat(1, 0, 0, 0));
        // A frame lets the bus start before its dashboards are looked for. The loop that follows
        // ends because DestroyImmediate takes each one out at once, so Find moves on to the next
        // or returns null.
        game.Frames(1);
        while (auto* dashboard = game->Find("MobileCarControl")) game->DestroyImmediate(*dashboard);
        return *bus;
    }

    TestGame game;
    BoardingEar* ear = nullptr;
};

TEST_F(BusStopTest, AStopKeepsTwoOrThreeOfSixAndAlwaysOne) {
    // The bounds agree with a third and a half of the list, rounded down but not below one: 5
    // gives 1 to 2, and 1 stays 1 where division would give 0.
    struct Case {
        size_t listed, fewest, most;
    } cases[] = {{6, 2, 3}, {5, 1, 2}, {3, 1, 1}, {1, 1, 1}};
    // How many stay can differ between runs, so each size is tried six times against its range.
    for (const auto& c : cases)
        for (int run = 0; run < 6; ++run) {
            auto& stop = Stop(c.listed);
            game.Frames(1);
            EXPECT_GE(stop.list.size(), c.fewest) << c.listed;
            EXPECT_LE(stop.list.size(), c.most) << c.listed;
            // The stop component sits on the ParkArea child, so the parent is destroyed to remove
            // the whole template before the next run.
            game->Destroy(*stop.Object().Parent());
            game.Frames(1);
        }
}

TEST_F(BusStopTest, ParkedPassengersBoardOneByOneAndTheStopGoes) {
    auto& stop = Stop();
    engine::Ref<engine::SceneObject> root(stop.Object().Parent());
    Bus();
    game.Frames(1);
    auto area = engine::Ref<ParkArea>(stop.GetComponent<ParkArea>());
    game.Run(2.2s);
    ASSERT_TRUE(area->succeed);
    ASSERT_TRUE(stop.detect);
    // A copy, because the stop disappears during the loop below while the checks after it still
    // need the passengers.
    auto people = stop.list;
    ASSERT_GE(people.size(), 2u);
    EXPECT_TRUE(people[0]->walkToTarget);
    EXPECT_NE(people[0]->GetComponent<engine::Animator>()->CurrentState(), "dance");
    EXPECT_FALSE(people[1]->walkToTarget) << "the next waits two seconds";
    // Each walks in two seconds after the one before.
    std::vector<double> started(people.size(), -1);
    // Ends when the stop is gone, with 24 s as the limit. Sampling once a frame finds each start
    // to about 0.017 s, well inside the 0.05 tolerance used below.
    for (double t = 0; t < 24 && root; t += 1.0 / 60) {
        for (size_t i = 0; i < people.size(); ++i)
            if (started[i] < 0 && people[i] && people[i]->walkToTarget) started[i] = t;
        // The stop may go once the message is out, so its flag is read only before that.
        if (ear->heard == 0) {
            EXPECT_TRUE(stop.detect);
        }
        game.Frames(1);
    }
    // The first passenger was already walking when the loop began, so that start time is not exact
    // and cannot anchor a two-second gap. The second gets an upper bound, and gaps are measured
    // from the third on.
    EXPECT_LT(started[1], 2);
    for (size_t i = 2; i < people.size(); ++i) EXPECT_NEAR(started[i] - started[i - 1], 2, 0.05) << i;
    EXPECT_EQ(ear->heard, 1);
    EXPECT_FALSE(root) << "the stop is gone";
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(BusStopTest, BoardingEndsEvenWhenTheParkingStepSwitchesTheAreaOff) {
    // The object switched off below is the one that carries BusParkMission itself, so boarding has
    // to go on, send its message and remove the parent while that object is inactive.
    auto& stop = Stop();
    engine::Ref<engine::SceneObject> root(stop.Object().Parent());
    Bus();
    game.Run(2.2s);
    ASSERT_TRUE(stop.detect);
    // What a completed parking step does to its area, the moment the bus has parked.
    stop.Object().SetActive(false);
    game.Run(20s);
    EXPECT_EQ(ear->heard, 1);
    EXPECT_FALSE(root) << "the stop is gone";
}

TEST_F(BusStopTest, AStopWithNobodyWaitingLetsTheBusGoAtOnce) {
    auto& stop = Stop(0);
    Bus();
    // Just 0.1 s longer than the 2.2 s other tests allow for parking, which leaves no room for a
    // passenger's two-second wait.
    game.Run(2.3s);
    EXPECT_EQ(ear->heard, 1);
    (void)stop;
}

TEST_F(BusStopTest, APassengerBesideTheDoorWalksOnlyTheLastTwoPoints) {
    auto& bus = Bus();
    auto* path = bus.FindChild("ParkCube")->GetComponent<BusRoadInfo>();
    auto& near = game->InstantiateOrThrow("People/Passenger1");
    near.GetTransform().SetPosition(Vec3(3.5f, 0, 2));
    auto& far = game->InstantiateOrThrow("People/Passenger2");
    far.GetTransform().SetPosition(Vec3(-5, 0, 2));
    game.Frames(1);
    // The path belongs to the bus. Starting beside the door gives index 1; starting on the other
    // side gives index 0 and moves the passenger to that point at once.
    near.GetComponent<DancePeople>()->WalkToTarget(path->list);
    far.GetComponent<DancePeople>()->WalkToTarget(path->list);
    EXPECT_EQ(near.GetComponent<DancePeople>()->nowPoint, 1);
    EXPECT_EQ(far.GetComponent<DancePeople>()->nowPoint, 0);
    Vec3 first = path->list[0]->Position();
    EXPECT_NEAR(far.GetTransform().Position().x, first.x, 1e-4f) << "moved to the first point";
    // Only the ground position comes from the path point; the height must be that of the ground, y
    // = 0.
    EXPECT_NEAR(far.GetTransform().Position().y, 0, 1e-3f) << "and stood on the ground";
}

TEST_F(BusStopTest, TheGateOpensOnlyForItsOneLayerAndStaysOpen) {
    for (bool twoLayers : {false, true}) {
        auto& gate = game->InstantiateOrThrow("Scenery/StationGate");
        auto* sensor = gate.FindChild("Sensor")->GetComponent<CarStationOpenDoor>();
        // The car's own layer is still in this mask, yet the gate stays shut: what matters is that
        // the mask names more than one layer.
        if (twoLayers) sensor->triggerLayer = engine::LayerMask::FromNames({"Vehicle", "NpcCar"});
        auto& car = game->CreateObject("Car");
        car.SetLayer(engine::LayerMask::NameToLayer("Vehicle"));
        car.GetTransform().SetPosition(Vec3(0, 1, -8));
        // Without gravity or any push the car hangs where it was placed, and that spot is already
        // within the sensor's reach.
        car.AddComponent<engine::Rigidbody>().useGravity = false;
        car.AddComponent<engine::BoxCollider>();
        game.Run(1.5s);
        EXPECT_EQ(sensor->isOpen, !twoLayers);
        auto* arm = gate.FindChild("Arm")->GetComponent<UITween>();
        EXPECT_EQ(arm->isShow, !twoLayers);
        car.GetTransform().SetPosition(Vec3(0, 1, 40));
        game.Run(2s);
        EXPECT_EQ(sensor->isOpen, !twoLayers) << "it never closes";
        game->Destroy(gate);
        game->Destroy(car);
        game.Frames(2);
    }
}

TEST(AnimatorTest, PlaysStatesCrossFadesAndFollowsTriggers) {
    TestGame game;
    auto& figure = game->CreateObject("Figure");
    auto& arm = game->CreateObject("Arm", &figure.GetTransform());
    auto& animator = figure.AddComponent<engine::Animator>();
    // The arm turns from 0 to 90 degrees by 0.5 and back to 0 by 1, so after 0.25 s it stands
    // halfway up, at 45.
    engine::AnimationState up{
        "up", 1, true, 1, {{"Arm", {{0, Vec3(0, 0, 0)}, {0.5f, Vec3(90, 0, 0)}, {1, Vec3(0, 0, 0)}}}}};
    engine::AnimationState still{"still", 1, true, 1, {{"Arm", {{0, Vec3(0)}}}}};
    animator.states = {up, still};
    animator.transitions = {{"up", "stop", "still", 0.5f}};
    animator.defaultState = "up";
    game.Run(0.25s);
    EXPECT_EQ(animator.CurrentState(), "up");
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().x, 45, 2);
    EXPECT_FALSE(animator.Play("none"));
    animator.SetTrigger("stop");
    game.Frames(1);
    EXPECT_EQ(animator.CurrentState(), "still");
    EXPECT_TRUE(animator.IsInTransition());
    // One frame into a fade of 0.5 s the arm has hardly left its 45 degrees. A fade that started
    // from the target pose would read 0 here.
    float during = arm.GetTransform().LocalEulerAngles().x;
    EXPECT_GT(during, 10) << "the fade starts from the pose shown";
    game.Run(0.6s);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().x, 0, 0.01f);
    // Starts halfway through, at the 90 degree key. The arm is read with no frame in between, so
    // Play has to apply the pose itself.
    animator.Play("up", -1, 0.5f);
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().x, 90, 0.01f);
}

}  // namespace
