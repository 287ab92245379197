/*
 * Drives traffic cars along spline roads on a flat ground and checks how they follow, stop, get
 * hit and spawn. The fixture gives each test an EasyTrafficSystem wired to a parent for roads and
 * a parent for spawn triggers; Road, Car and Obstacle fill the scene. A test either places a car
 * by hand with a target point, or calls CreatPoints after its roads exist and then spawns through
 * the triggers. Time passes only through game.Frames and game.Run, so positions and speeds are
 * read between those calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layer_mask.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/world/traffic.h"
#include "services/roads/road_spline.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using engine::Vec3;
using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

class TrafficTest : public ::testing::Test {
protected:
    TrafficTest() {
        auto& ground = game->CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        // The centre is half the height below zero, so the top of the ground lies at y = 0, the
        // height the cars are expected to ride at.
        box.center = Vec3(0, -0.5f, 0);
        box.size = Vec3(800, 1, 800);
        roadParent = &game->CreateObject("Roads");
        triggers = &game->CreateObject("Triggers");
        auto& systemObject = game->CreateObject("Traffic");
        system = &systemObject.AddComponent<EasyTrafficSystem>();
        // CreatPoints collects the roads below the first parent and lays its triggers below the
        // second, so both must be set before a test calls it.
        system->roadParent = engine::Ref<engine::Transform>(&roadParent->GetTransform());
        system->creatCarTriggerParent = engine::Ref<engine::Transform>(&triggers->GetTransform());
        system->cars = {"Traffic/Car1"};
    }

    // Point names restart at P0 on each road, so a name tells the place along a road but not which
    // road it is. The points are created before Refresh so that the spline can measure them.
    roads::RoadSpline& Road(const char* name, std::initializer_list<Vec3> points) {
        auto& o = game->CreateObject(name, &roadParent->GetTransform());
        int i = 0;
        for (const Vec3& p : points) {
            auto& c = game->CreateObject("P" + std::to_string(i++), &o.GetTransform());
            c.GetTransform().SetPosition(p);
            c.AddComponent<roads::RoadControlPoint>();
        }
        auto& spline = o.AddComponent<roads::RoadSpline>();
        spline.Refresh();
        return spline;
    }

    // Puts a car on the road without going through the system, so npcList does not count it. The
    // target must not be null or lie at the same place, since the car is turned along the
    // direction to it.
    NpcCar& Car(Vec3 at, roads::RoadControlPoint* target) {
        auto& o = game->InstantiateOrThrow("Traffic/Car1");
        o.GetTransform().SetPositionAndRotation(at, engine::LookRotation(target->GetTransform().Position() - at));
        auto* car = o.GetComponent<NpcCar>();
        car->target = engine::Ref<roads::RoadControlPoint>(target);
        return *car;
    }

    /// A box on the player's layer standing in the lane.
    engine::SceneObject& Obstacle(Vec3 at) {
        auto& o = game->CreateObject("Player");
        o.SetLayer(engine::LayerMask::NameToLayer("Vehicle"));
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        // A centre at half the height stands the box on the ground. Its length of 8 puts the near
        // face 4 short of the given z.
        box.center = Vec3(0, 1.5f, 0);
        box.size = Vec3(2.5f, 3, 8);
        return o;
    }

    TestGame game;
    engine::SceneObject* roadParent = nullptr;
    engine::SceneObject* triggers = nullptr;
    EasyTrafficSystem* system = nullptr;
};

TEST_F(TrafficTest, ARoadIsMeasuredByLengthAndItsPointsKnowTheirOrder) {
    auto& road = Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 50), Vec3(0, 0, 100)});
    EXPECT_NEAR(road.Length(), 100, 0.01f);
    // The parameter runs from 0 to 1 by length: 25 of 100 gives 0.25, and the middle point at 50
    // gives 0.5.
    EXPECT_NEAR(road.DistanceToParameter(25), 0.25f, 1e-4f);
    Vec3 quarter = road.Position(0.25f);
    EXPECT_NEAR(quarter.z, 25, 0.05f);
    EXPECT_NEAR(road.Tangent(0.5f).z, 1, 1e-3f);
    auto points = road.ControlPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1]->parameter, 0.5f);
    EXPECT_EQ(points[0]->Next(), points[1]);
    EXPECT_FALSE(points[1]->IsLast());
    EXPECT_TRUE(points[2]->IsLast());
    EXPECT_EQ(points[2]->Next(), nullptr);
}

TEST_F(TrafficTest, SpawnTriggersLieAlongEveryRoadButNotAtItsEnd) {
    Road("North", {Vec3(0, 0, 0), Vec3(0, 0, 45), Vec3(0, 0, 95)});
    // This road is 40 long, so a trigger at 40 would sit on its end and is left out.
    Road("East", {Vec3(20, 0, 0), Vec3(60, 0, 0)});
    system->CreatPoints();
    ASSERT_EQ(system->roads.size(), 2u);
    auto placed = triggers->GetComponentsInChildren<CreatCarTrigger>();
    // 0, 10, ... 90 on the first road; 0, 10, 20, 30 on the second.
    ASSERT_EQ(placed.size(), 14u);
    // The point P1 at 45 is already behind this trigger, so the next one ahead is P2 at 95.
    const auto* fifth = placed[5];  // 50 m up the first road: drives to its last point.
    EXPECT_NEAR(fifth->GetTransform().Position().z, 50, 0.1f);
    EXPECT_EQ(fifth->target->Object().Name(), "P2");
    EXPECT_NEAR(fifth->GetTransform().Forward().z, 1, 1e-3f);
    // The first road takes indices 0 to 9, so index 10 is the first trigger of the second road.
    EXPECT_EQ(placed[10]->target->Object().Name(), "P0") << "the start of a road points at its first point";
    EXPECT_NEAR(placed[11]->GetTransform().Forward().x, 1, 1e-3f);
    system->CreatPoints();
    EXPECT_EQ(triggers->GetComponentsInChildren<CreatCarTrigger>().size(), 14u) << "laid again, not twice";
}

TEST_F(TrafficTest, ACarKeepsToItsRoadCarriesOnAtAJunctionAndLeavesAtADeadEnd) {
    auto& first = Road("First", {Vec3(0, 0, 0), Vec3(0, 0, 40), Vec3(0, 0, 80)});
    auto& second = Road("Second", {Vec3(0, 0, 90), Vec3(30, 0, 120), Vec3(60, 0, 130)});
    auto last = first.ControlPoints().back();
    // The second road starts 10 beyond the end of the first, so the link through nextSegments is
    // what carries the car over the gap.
    last->Object().AddComponent<TrafficPointInfo>().nextSegments.emplace_back(second.ControlPoints().front());
    auto& car = Car(Vec3(0, 0, 2), first.ControlPoints()[1]);
    // The car is expected to be destroyed during the loop, which would leave the plain reference
    // dangling. This handle turns false then and is tested before each use.
    engine::Ref<NpcCar> alive(&car);
    float worst = 0;
    bool onSecond = false;
    for (int i = 0; i < 60 * 25 && alive; ++i) {
        game.Frames(1);
        if (!alive) break;
        Vec3 p = car.GetTransform().Position();
        // Stops measuring 2 short of the road's end, where the turn towards the second road may
        // begin.
        if (p.z < 78) worst = std::max(worst, std::abs(p.x));
        if (car.target && car.target->Spline() == &second) onSecond = true;
        EXPECT_NEAR(p.y, 0, 0.05f) << "it rides on the ground";
    }
    EXPECT_LT(worst, 0.3f) << "it keeps to the straight road's line";
    EXPECT_TRUE(onSecond) << "the junction handed it to the next road";
    EXPECT_FALSE(alive) << "at the end of the second road it has no way on and goes";
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(TrafficTest, ACarStopsBehindTheVehicleAheadAndDrivesOnFiveSecondsAfterItClears) {
    auto& road = Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 200), Vec3(0, 0, 400)});
    auto& car = Car(Vec3(0, 0, 2), road.ControlPoints()[1]);
    auto& block = Obstacle(Vec3(0, 0, 40));
    game.Run(10s);
    float stoppedAt = car.GetTransform().Position().z;
    EXPECT_FLOAT_EQ(car.nowSpeed, 0);
    // The block's near face is at 40 - 4 = 36. The car's position has to end up between 26 and 34,
    // so it neither touches the block nor stops far too early.
    EXPECT_LT(stoppedAt, 40 - 4 - 2) << "it stands clear of the vehicle";
    EXPECT_GT(stoppedAt, 40 - 4 - 2 - 8);
    game->Destroy(block);
    game.Run(4.8s);
    EXPECT_FLOAT_EQ(car.GetTransform().Position().z, stoppedAt) << "it waits after the way clears";
    // Six seconds have now passed since the block went. Five are spent waiting, which leaves about
    // one second of speeding up at 3 m/s each second, so at most about 3.
    game.Run(1.2s);
    EXPECT_GT(car.nowSpeed, 0);
    EXPECT_LT(car.nowSpeed, 3 * 1.0f + 0.1f) << "and pulls away at 3 m/s a second";
    game.Run(3s);
    // The speed ends exactly at car.speed, so the ramp must be cut off there and not overshoot.
    EXPECT_FLOAT_EQ(car.nowSpeed, car.speed);
}

// The player's own truck, not a stand-in box: the car comes up behind it while it waits with the
// brakes held, stands clear of its tail, and follows once it has driven away.
TEST_F(TrafficTest, ACarStopsBehindThePlayersTruckAndFollowsItWhenItDrivesOn) {
    auto& road = Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 300), Vec3(0, 0, 600)});
    auto* truckObject = game->Instantiate("Bus/car1", Vec3(0, 0.1f, 45), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(truckObject, nullptr);
    auto& truck = *truckObject->GetComponent<vehicle::VehicleDrive>();
    // The loop below needs DestroyImmediate: with a destroy put off until later in the frame, Find
    // would keep returning the same object and the loop would not end.
    game.Frames(1);
    while (auto* dashboard = game->Find("MobileCarControl")) game->DestroyImmediate(*dashboard);
    auto& car = Car(Vec3(0, 0, 2), road.ControlPoints()[1]);
    game.Run(12s);
    // Finds the truck's rearmost point as the smallest world z over the corners of its solid
    // boxes. The truck moves, so it is worked out anew on each call.
    auto tail = [&] {
        float rear = truck.Body()->Position().z;
        for (auto* box : truckObject->GetComponentsInChildren<engine::BoxCollider>()) {
            if (box->isTrigger) continue;
            // The three bits of the number pick the sign on x, y and z: corner 5 is binary 101,
            // which gives +x, -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                Vec3 local = box->center +
                             box->size * 0.5f * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
                rear = std::min(rear, box->GetTransform().TransformPoint(local).z);
            }
        }
        return rear;
    };
    float stoppedAt = car.GetTransform().Position().z;
    // Measured from the car's position, not from its front, so the allowed 2 to 12 includes the
    // part of the car ahead of that point.
    float gap = tail() - stoppedAt;
    EXPECT_FLOAT_EQ(car.nowSpeed, 0) << "it waits behind the truck";
    EXPECT_GT(gap, 2) << "clear of the truck's tail";
    EXPECT_LT(gap, 12);

    truck.canControl = true;
    truck.throttleInput = 0.6f;
    game.Run(6s);
    truck.throttleInput = 0;
    truck.brakeInput = 1;
    // Without this gain of 12 the way would not have cleared, and the checks on the following car
    // would prove nothing.
    ASSERT_GT(truck.Body()->Position().z, 45 + 12) << "the truck drove on";
    // The truck is braking by now and the car may be standing behind it again at the end, so the
    // highest speed is kept and not the last.
    float fastest = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        game.Frames(1);
        fastest = std::max(fastest, car.nowSpeed);
    }
    EXPECT_GT(fastest, 0) << "the car drives on after it";
    EXPECT_GT(car.GetTransform().Position().z, stoppedAt + 10);
    EXPECT_LT(std::abs(car.GetTransform().Position().x), 0.3f) << "in its lane";
    EXPECT_LT(car.GetTransform().Position().z, tail()) << "behind the truck, never through it";
    EXPECT_EQ(game->Faults(), 0);
}

// A stop line at a crossing: a roadblock across the lane holds the traffic back and lets the
// player's truck drive through it.
TEST_F(TrafficTest, ARoadblockStopsTheTrafficButNotThePlayer) {
    auto& road = Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 300), Vec3(0, 0, 600)});
    auto& line = game->CreateObject("StopLine");
    // The layer is what sets this box apart from Obstacle's, which stands on Vehicle: traffic must
    // stop for it while the truck passes.
    line.SetLayer(engine::LayerMask::NameToLayer("Roadblock"));
    line.GetTransform().SetPosition(Vec3(0, 0, 40));
    auto& box = line.AddComponent<engine::BoxCollider>();
    box.center = Vec3(0, 1, 0);
    box.size = Vec3(3.6f, 1, 0.3f);

    auto* truckObject = game->Instantiate("Bus/car1", Vec3(0, 0.1f, 25), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(truckObject, nullptr);
    game.Frames(1);
    while (auto* dashboard = game->Find("MobileCarControl")) game->DestroyImmediate(*dashboard);
    auto& truck = *truckObject->GetComponent<vehicle::VehicleDrive>();
    game.Run(2s);
    truck.canControl = true;
    truck.throttleInput = 0.6f;
    game.Run(8s);
    // The line is at 40 and the truck started at 25, so a truck held by the box could not get to
    // 55.
    EXPECT_GT(truck.Body()->Position().z, 55) << "the truck drove on through the line";
    // With the truck gone, the line is the one thing left in the lane for the car to stop at.
    game->Destroy(*truckObject);

    auto& car = Car(Vec3(0, 0, 2), road.ControlPoints()[1]);
    game.Run(10s);
    EXPECT_FLOAT_EQ(car.nowSpeed, 0) << "the car waits at the line";
    EXPECT_LT(car.GetTransform().Position().z, 40);
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(TrafficTest, AHitCarStandsForItsSleepTimeThenRuns) {
    auto& road = Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 200)});
    auto& car = Car(Vec3(0, 0, 2), road.ControlPoints()[1]);
    game.Run(0.5s);
    auto& ram = game->CreateObject("Ram");
    // The ram starts 3 to the side and moves at 8 m/s towards the car, enough to cover 4 in the
    // half second that follows. Without gravity it stays at the height of the car's body.
    ram.GetTransform().SetPosition(car.GetTransform().Position() + Vec3(3, 0.8f, 0));
    auto& body = ram.AddComponent<engine::Rigidbody>();
    body.mass = 2000;
    body.useGravity = false;
    ram.AddComponent<engine::BoxCollider>().size = Vec3(1);
    body.SetVelocity(Vec3(-8, 0, 0));
    game.Run(0.5s);
    EXPECT_EQ(car.state, NpcCar::NpcCarState::hit);
    // Removed so that it cannot touch the car again and disturb the timing of the sleep.
    game->Destroy(ram);
    game.Run(4s);
    EXPECT_EQ(car.state, NpcCar::NpcCarState::hit);
    // The hit fell within the half second before. The car still stands at least 4 s after it and
    // runs again no later than 5.7 s after it.
    game.Run(1.2s);
    EXPECT_EQ(car.state, NpcCar::NpcCarState::run);
}

// A car that runs into the one in front (over a crest it does not see it) stands; the one in front
// drives on, or the two would wake into each other every five seconds for good.
TEST_F(TrafficTest, ACarRunIntoFromBehindDrivesOn) {
    auto& road = Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 400)});
    auto& front = Car(Vec3(0, 0, 12), road.ControlPoints()[1]);
    auto& behind = Car(Vec3(0, 0, 6), road.ControlPoints()[1]);
    behind.rayDistance = 0.01f;  // it does not see the car in front
    behind.speed = 14;
    game.Run(12s);
    // Starting at 12, the front car has to cover 48 in 12 s, an average of 4 m/s with the knock
    // included.
    EXPECT_GT(front.GetTransform().Position().z, 60) << "the car in front drives on";
}

TEST_F(TrafficTest, SpawningWaitsASecondKeepsTheCapAndComesAboutTwoTimesInThree) {
    Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 100)});
    system->CreatPoints();
    auto* trigger = triggers->GetComponentsInChildren<CreatCarTrigger>().front();
    game.Frames(1);
    system->CreatCar(*trigger);
    EXPECT_TRUE(system->npcList.empty()) << "not in the first second";
    game.Run(1.1s);
    // Raised above the 400 tries so that the cap cannot cut the count short.
    system->maxNpc = 1000;
    // No frame runs between these calls, so the cars pile up on one trigger without it noticing
    // that it is occupied.
    for (int i = 0; i < 400; ++i) system->CreatCar(*trigger);
    int spawned = static_cast<int>(system->npcList.size());
    // Two thirds of 400 is about 267; the limits of 240 and 312 leave room for chance.
    EXPECT_GT(spawned, 400 * 60 / 100);
    EXPECT_LT(spawned, 400 * 78 / 100);
    for (auto& c : system->npcList) game->Destroy(c->Object());
    // The frame lets the destroys take effect. The dead entries are still in npcList until
    // CreatCar prunes them.
    game.Frames(1);
    system->maxNpc = 10;
    for (int i = 0; i < 200; ++i) system->CreatCar(*trigger);
    EXPECT_EQ(system->npcList.size(), 10u) << "destroyed cars are pruned before the cap is tested";
}

TEST_F(TrafficTest, ATriggerWithATrafficCarInsideSpawnsNone) {
    auto& road = Road("Road", {Vec3(0, 0, 0), Vec3(0, 0, 100)});
    system->CreatPoints();
    auto* trigger = triggers->GetComponentsInChildren<CreatCarTrigger>()[2];
    // A speed of 0 keeps the car inside the trigger for the whole test.
    Car(trigger->GetTransform().Position(), road.ControlPoints()[1]).speed = 0;
    // Runs past the first second, in which nothing spawns anyway and an empty list would prove
    // nothing.
    game.Run(1.2s);
    ASSERT_EQ(trigger->occupyCars.size(), 1u);
    auto& surroundings = game->CreateObject("CarMainTrigger");
    surroundings.GetTransform().SetPosition(trigger->GetTransform().Position());
    surroundings.AddComponent<engine::Rigidbody>().SetKinematic(true);
    surroundings.AddComponent<engine::BoxCollider>().isTrigger = true;
    for (int i = 0; i < 30; ++i) {
        // Switching the volume off and on makes it enter the trigger afresh each round. At two
        // chances in three, 30 entries without a spawn cannot be put down to luck.
        surroundings.SetActive(false);
        game.Frames(1);
        surroundings.SetActive(true);
        game.Frames(2);
    }
    EXPECT_TRUE(system->npcList.empty());
}

TEST_F(TrafficTest, APassedTriggerStoresTheRespawnPoseFacingTheWayTheVehicleDrove) {
    game->CreateObject("Rules").AddComponent<CarParkGameRule>().EditorLevel = true;
    auto& trigger = game->InstantiateOrThrow("CarTriggerPoint");
    // This trigger was not laid by CreatPoints, so it has to be given its system by hand.
    trigger.GetComponent<CreatCarTrigger>()->rootSystem = engine::Ref<EasyTrafficSystem>(system);
    trigger.GetTransform().SetPositionAndRotation(Vec3(10, 0, 5), engine::EulerToQuat(Vec3(0, 350, 0)));
    // The stored yaw is the trigger's own 350 or its opposite 170, whichever is nearer the
    // marker's heading. A heading of 10 is 20 away from 350 and keeps it; 250 is 100 away and
    // gives 170.
    struct Case {
        float heading;
        float stored;
    } cases[] = {{10, 350}, {150, 170}, {250, 170}, {300, 350}};
    for (const auto& c : cases) {
        auto& marker = game->CreateObject("ParkCube");
        marker.GetTransform().SetPositionAndRotation(Vec3(30, 0, 5), engine::EulerToQuat(Vec3(0, c.heading, 0)));
        marker.AddComponent<engine::Rigidbody>().SetKinematic(true);
        marker.AddComponent<engine::BoxCollider>().isTrigger = true;
        game.Frames(2);
        // The marker first stands 20 to the side for two frames, so this move is a real entry into
        // the trigger.
        marker.GetTransform().SetPosition(Vec3(10, 0.5f, 5));
        game.Frames(3);
        EXPECT_NEAR(engine::WrapAngle(system->oldCarAngle.y), c.stored, 0.01f) << c.heading;
        // The metre is added to the trigger's height of 0, not to the marker's 0.5.
        EXPECT_NEAR(system->oldCarPosition.y, 1, 1e-4f) << "raised by a metre";
        game->Destroy(marker);
        game.Frames(1);
    }
}

}  // namespace
