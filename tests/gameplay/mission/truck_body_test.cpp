/*
 * Drives mission nodes and trailers through a running test game. A coupling area has to turn a
 * stopped truck in line with its trailer and join the two, and a drop area has to part them again.
 * The fixture supplies level ground, the rules object and a level object under which the nodes are
 * created. A node gets MissionInit, then MissionStart, and then needs game time for the truck to
 * stand in its area. Two free-standing tests check how a trailer leaves its vehicle's hierarchy
 * and how a parking area is handed over to a door.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/widgets/text.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/truck_body.h"
#include "gameplay/vehicle/party_bus.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

class CouplingTest : public ::testing::Test {
protected:
    CouplingTest() {
        auto& ground = game->CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.center = Vec3(0, -0.5f, 0);
        // Centred half a metre down and one metre thick, the box has its top face at y = 0, so the
        // heights given to trucks and trailers are heights above the ground.
        box.size = Vec3(400, 1, 400);
        rules = &game->CreateObject("Rules").AddComponent<CarParkGameRule>();
        rules->EditorLevel = true;
        level = &game->CreateObject("Level");
        level->AddComponent<MissionHandle>();
    }

    /// The truck, standing at `at` with heading `yaw`, with the dashboard's pedals taken away.
    vehicle::VehicleDrive& Truck(Vec3 at, float yaw) {
        auto* o = game->Instantiate("Bus/car1", at, engine::EulerToQuat(Vec3(0, yaw, 0)));
        auto& drive = *o->GetComponent<vehicle::VehicleDrive>();
        // A frame runs before the search so that a dashboard made during start-up can be found.
        // The loop ends because DestroyImmediate takes the object away at once; with a deferred
        // destroy, Find could return the same one for ever.
        game.Frames(1);
        while (auto* dashboard = game->Find("MobileCarControl")) game->DestroyImmediate(*dashboard);
        return drive;
    }

    // The quaternion is the identity, so the trailer faces along +z. That is why the coupling test
    // expects the truck's yaw to come to 0.
    engine::SceneObject& Trailer(Vec3 eye) { return *game->Instantiate("Fous/Trailer", eye, engine::Quat(1, 0, 0, 0)); }

    GetBodyNode& Coupling(engine::SceneObject& trailer, Vec3 at) {
        auto& o = game->InstantiateOrThrow("Items/(挂车)GetBody", &level->GetTransform());
        o.GetTransform().SetPosition(at);
        // The area learns here which trailer it hands over, before a test initialises or starts
        // the node.
        o.FindChild("ParkArea")->GetComponent<ConnectBodyToTruck>()->body = engine::Ref<engine::SceneObject>(&trailer);
        return *o.GetComponent<GetBodyNode>();
    }

    TestGame game;
    CarParkGameRule* rules = nullptr;
    engine::SceneObject* level = nullptr;
};

// The truck starts 0.3 m aside, 0.4 m ahead and 8 degrees off, so both position and heading have
// to be corrected. A joint closed across that gap would pull the trailer hard, which the speed and
// separation checks below would show.
TEST_F(CouplingTest, ASkewedTruckIsTurnedToTheTrailerAndCoupledWithoutAJolt) {
    auto& trailer = Trailer(Vec3(0, 1.0f, -5.0f));
    auto& node = Coupling(trailer, Vec3(0, 0, 0));
    auto& truck = Truck(Vec3(0.3f, 0.05f, 0.4f), 8);
    game.Run(1s);  // Everything settles on its wheels.
    node.MissionInit();
    node.MissionStart();
    game.Run(2.5s);
    ASSERT_FALSE(node.isActive) << "the truck stood in the area for its hold time";
    // DeltaAngle compares across the wrap: a yaw of 359.8 counts as 0.2 degrees off, not as 359.8.
    EXPECT_NEAR(engine::DeltaAngle(truck.GetTransform().EulerAngles().y, 0), 0, 0.5f);
    auto* joint = trailer.GetComponent<engine::CharacterJoint>();
    ASSERT_TRUE(joint->connectedBody);
    EXPECT_EQ(joint->connectedBody.Get(), truck.Body());
    EXPECT_EQ(truck.GetComponent<PartyBus>()->nowConnetBody.Get(), &trailer);
    EXPECT_EQ(rules->truckBody.Get(), &trailer);
    EXPECT_EQ(rules->cameraList.at(0), "Camera3");
    auto* body = trailer.GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    // The coupled trailer stays put: no kick, no hop.
    Vec3 before = trailer.GetTransform().Position();
    // The peak over 120 frames is kept, because a short kick could have died away before a single
    // reading at the end.
    float fastest = 0;
    for (int i = 0; i < 120; ++i) {
        game.Frames(1);
        fastest = std::max(fastest, glm::length(body->Velocity()));
    }
    EXPECT_LT(fastest, 0.6f);
    EXPECT_LT(glm::length(trailer.GetTransform().Position() - before), 0.15f);
    EXPECT_LT(joint->Separation(), 0.05f);
    // And it follows the truck away.
    truck.canControl = true;
    truck.throttleInput = 1;
    game.Run(5s);
    truck.throttleInput = 0;
    // The truck now heads along +z, so pulling away shows in z alone. Eight metres is far more
    // than the 0.15 m of settling allowed above.
    EXPECT_GT(trailer.GetTransform().Position().z, before.z + 8);
    EXPECT_LT(joint->Separation(), 0.05f);
    EXPECT_EQ(game->Faults(), 0);
}

// One coupling and one drop together move the counter by one, from 0/3 to 1/3. The drop must also
// undo what the coupling set: the joint, the body's dynamic state, the rules' trailer and the
// first camera.
TEST_F(CouplingTest, TheDropAreaUncouplesTheTrailerAndTheCounterCountsIt) {
    auto& hud = game->CreateObject("Counter");
    auto& text = game->CreateObject("Text", &hud.GetTransform()).AddComponent<engine::Text>();
    auto& counter = hud.AddComponent<NodeCalculate>();
    counter.showtext = engine::Ref<engine::Text>(&text);

    auto& trailer = Trailer(Vec3(0, 1.0f, -5.0f));
    auto& couple = Coupling(trailer, Vec3(0, 0, 0));
    // This coupling stands 40 m away and is never started. It is there to raise the total, which
    // shows that the count covers the whole level and not just the nodes in use.
    auto& second = Coupling(Trailer(Vec3(40, 1.0f, -5.0f)), Vec3(40, 0, 0));
    (void)second;
    auto& unload = game->CreateObject("Unload", &level->GetTransform()).AddComponent<StartUnload>();
    auto& dropObject = game->InstantiateOrThrow("Items/(卸车)UnlockBody", &level->GetTransform());
    dropObject.GetTransform().SetPosition(Vec3(0, 0, 0));
    auto& drop = *dropObject.GetComponent<UnlockBodyNode>();
    // The nodes are all in place under the level before the first is initialised, and the
    // counter's text is read after the last.
    for (auto* n : level->GetComponentsInChildren<MissionNode>(true)) n->MissionInit();
    EXPECT_EQ(text.GetText(), "0/3") << "two couplings and one unloading to do";
    (void)unload;

    auto& truck = Truck(Vec3(0, 0.05f, 0), 0);
    rules->userTruck = engine::Ref<vehicle::VehicleDrive>(&truck);
    game.Run(1s);
    couple.MissionStart();
    game.Run(2.5s);
    ASSERT_TRUE(trailer.GetComponent<engine::CharacterJoint>()->connectedBody);
    drop.MissionStart();
    game.Run(2.5s);
    EXPECT_FALSE(drop.isActive);
    EXPECT_FALSE(trailer.GetComponent<engine::CharacterJoint>()->connectedBody);
    // Kinematic again, the parked trailer is no longer moved by forces or contacts.
    EXPECT_TRUE(trailer.GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(rules->truckBody);
    EXPECT_EQ(rules->cameraList.at(0), "Camera1");
    EXPECT_EQ(text.GetText(), "1/3");
}

// The saved pose is local to the vehicle. With the truck at (10, 0, 5) and yaw 90, the local
// offset (0, 1, -7) lands at about (3, 1, 5), and the yaws add up to 100.
TEST(TrailerTest, ATrailerTakesItsSavedPoseUnderItsVehicleAndThenGoesItsOwnWay) {
    TestGame game;
    auto& truck = game->CreateObject("Truck");
    truck.GetTransform().SetPositionAndRotation(Vec3(10, 0, 5), engine::EulerToQuat(Vec3(0, 90, 0)));
    auto& o = game->CreateObject("Trailer", &truck.GetTransform());
    o.AddComponent<engine::BoxCollider>().size = Vec3(2, 2, 8);
    auto& body = o.AddComponent<engine::Rigidbody>();
    // There is no ground in this test, so gravity could pull the body down once it is released and
    // spoil the position checks.
    body.useGravity = false;
    auto& centre = game->CreateObject("Centre", &o.GetTransform());
    centre.GetTransform().SetLocalPosition(Vec3(0, 0.5f, 1.5f));
    auto& trailer = o.AddComponent<Trailer>();
    trailer.center = engine::Ref<engine::Transform>(&centre.GetTransform());
    trailer.pos = Vec3(0, 1, -7);
    trailer.angle = Vec3(0, 10, 0);
    game.Frames(1);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_NEAR(glm::length(body.CenterOfMass() - Vec3(0, 0.5f, 1.5f)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(o.GetTransform().LocalPosition() - trailer.pos), 0, 1e-4f);
    Vec3 world = o.GetTransform().Position();
    float yaw = o.GetTransform().EulerAngles().y;
    EXPECT_NEAR(engine::DeltaAngle(yaw, 100), 0, 0.01f);
    // Reading at 0.4 s and again at 0.6 s brackets the moment of release without fixing it to a
    // frame.
    game.Run(0.4s);
    EXPECT_EQ(o.GetTransform().Parent(), &truck.GetTransform()) << "still under the vehicle";
    game.Run(0.2s);
    EXPECT_EQ(o.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - world), 0, 1e-3f) << "where it stood";
    truck.GetTransform().SetPosition(Vec3(30, 0, 5));
    game.Frames(2);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - world), 0, 1e-3f) << "no longer moved by the vehicle";
    // With no parent left, local and world position are the same. SaveData copies the local
    // position back into pos.
    o.GetTransform().SetLocalPosition(Vec3(1, 2, 3));
    trailer.SaveData();
    EXPECT_EQ(trailer.pos, Vec3(1, 2, 3));
}

// A fresh game per pass keeps the two cases apart. The area itself changes parent, although the
// collider that meets the door sits on its child.
TEST(SetParentAsDoorTest, ABayThatComesIntoTheDoorTravelsWithIt) {
    for (bool isCar : {false, true}) {
        TestGame game;
        auto& door = game->CreateObject("Door");
        auto& inside = game->CreateObject("Inside", &door.GetTransform());
        auto& box = inside.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(2, 2, 2);
        inside.AddComponent<engine::Rigidbody>().SetKinematic(true);
        inside.AddComponent<SetParentAsDoor>().Door = engine::Ref<engine::Transform>(&door.GetTransform());
        auto& bay = game->CreateObject("Bay");
        // The boxes reach 1 m and 0.5 m from their centres, so they touch below 1.5 m. At 6 m the
        // bay is clear of the door; at 0 it is well inside.
        bay.GetTransform().SetPosition(Vec3(0, 0, 6));
        auto& area = game->CreateObject("ParkArea", &bay.GetTransform());
        area.AddComponent<ParkArea>().isCar = isCar;
        auto& centre = game->CreateObject("center", &area.GetTransform());
        auto& sensor = centre.AddComponent<engine::BoxCollider>();
        sensor.isTrigger = true;
        sensor.size = Vec3(1, 1, 1);
        game.Frames(2);
        EXPECT_EQ(area.GetTransform().Parent(), &bay.GetTransform());
        bay.GetTransform().SetPosition(Vec3(0, 0, 0));
        game.Frames(2);
        if (isCar) {
            EXPECT_EQ(area.GetTransform().Parent(), &bay.GetTransform()) << "a car's bay stays where it is";
        } else {
            ASSERT_EQ(area.GetTransform().Parent(), &door.GetTransform());
            // The area sits at height 0 under the door, so lifting the door by 3 must put it at y
            // = 3.
            door.GetTransform().SetPosition(Vec3(0, 3, 0));
            EXPECT_NEAR(area.GetTransform().Position().y, 3, 1e-4f) << "it goes where the door goes";
        }
    }
}

}  // namespace
