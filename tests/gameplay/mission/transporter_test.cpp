/*
 * Covers the car transporter: its doors, the cells that know which car stands in them, the swap
 * between drivable cars and plain models, the ramp that straightens an arriving car, and the steps
 * that hand control from one vehicle to another. The first fixture assembles decks and ramps from
 * simple boxes on flat ground. The later ones load the real transporters and drive cars up with
 * throttle and physics. Sensors need simulated time to notice a car, so most checks follow a short
 * run.
 */
#include <gtest/gtest.h>

#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/transporter.h"
#include "gameplay/world/minimap.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"
#include "ui/ui_tween.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

class TransporterTest : public ::testing::Test {
protected:
    // The ground's upper face lies at y 0, so heights in the tests are heights above it.
    TransporterTest() {
        auto& ground = game->CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.center = Vec3(0, -0.5f, 0);
        box.size = Vec3(400, 1, 400);
    }

    /// A ramp's squaring trigger, 4 m deep, 10 m ahead of the origin.
    PositionFixedTrigger& Ramp() {
        auto& ramp = game->CreateObject("Ramp");
        ramp.GetTransform().SetPosition(Vec3(0, 0, 10));
        auto& box = ramp.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.center = Vec3(0, 1, 0);
        // In the world the trigger covers x from -1.5 to 1.5 and z from 8 to 12.
        box.size = Vec3(3, 2, 4);
        return ramp.AddComponent<PositionFixedTrigger>();
    }

    /// A deck of two cells standing on the ground, its cells 6 m apart along z.
    ContainInfo& Deck() {
        auto& deck = game->CreateObject("Deck");
        auto& info = deck.AddComponent<ContainInfo>();
        for (int i = 0; i < 2; ++i) {
            auto& cell = game->CreateObject("Cell" + std::to_string(i), &deck.GetTransform());
            // With triggers 5 m long the cells cover z from -2.5 to 2.5 and from 3.5 to 8.5. The
            // gap of 1 m keeps a car from filling both.
            cell.GetTransform().SetPosition(Vec3(0, 0, 6.0f * static_cast<float>(i)));
            auto& trigger = cell.AddComponent<engine::BoxCollider>();
            trigger.isTrigger = true;
            trigger.center = Vec3(0, 1, 0);
            trigger.size = Vec3(2.4f, 2, 5);
            auto& sensor = cell.AddComponent<ParkTriger>();
            // Marks the sensor as one for small cars, unlike the bay sensors that wait for the
            // truck.
            sensor.isSmallCar = true;
            // The two lists run in parallel: index i must mean the same cell in both.
            info.cellTriggers.emplace_back(&sensor);
            info.cellPosition.emplace_back(&cell.GetTransform());
        }
        return info;
    }

    vehicle::VehicleDrive& SmallCar(const char* model, Vec3 at, float yaw = 0) {
        auto* car = game->Instantiate(std::string("SmallCar/") + model, at, engine::EulerToQuat(Vec3(0, yaw, 0)));
        // The first frame comes before the cleanup so that car controls created at start are there
        // to be found. The loop goes on until none is left, as Find returns one at a time.
        game.Frames(1);
        while (auto* dashboard = game->Find("MobileCarControl")) game->DestroyImmediate(*dashboard);
        return *car->GetComponent<vehicle::VehicleDrive>();
    }

    TestGame game;
};

// isOpened remembers each door, whatever its tween is doing. The tween is hidden by hand while the
// flag stays set, so a second OpenDoor1 that did anything would show it again. The combined call
// sets flags 1 to 3 and leaves flag 0 alone.
TEST_F(TransporterTest, EachDoorOpensAndClosesOnceWhateverTheMessagesRepeat) {
    auto& deck = Deck();
    auto& door = game->CreateObject("Door1");
    auto& tween = door.AddComponent<UITween>();
    // The deck is given no reference to the door; the tween is reached by this name.
    tween.tweenName = "TruckDoor1";
    tween.tweenType = UITween::UITweenType::uiRotate;
    tween.isTransfromPosition = true;
    tween.showTargetAngle = Vec3(-60, 0, 0);
    game.Frames(1);
    deck.OpenDoor1();
    game.Run(1s);
    EXPECT_TRUE(tween.isShow);
    tween.SetTweenHide("TruckDoor1");
    deck.OpenDoor1();
    game.Run(1s);
    EXPECT_FALSE(tween.isShow) << "an open door is not opened again";
    deck.CloseDoor1();
    deck.CloseDoor1();
    EXPECT_FALSE(deck.isOpened[0]);
    deck.OpenDoor234();
    EXPECT_TRUE(deck.isOpened[1] && deck.isOpened[2] && deck.isOpened[3]);
    EXPECT_FALSE(deck.isOpened[0]);
}

// The search favours the highest occupied cell: with both filled the answer is the car at z 6, and
// once that is destroyed it falls back to the one at z 0.
TEST_F(TransporterTest, TheActiveCarIsTheOneInTheLastOccupiedCell) {
    auto& deck = Deck();
    auto& first = SmallCar("SmallCar1", Vec3(0, 0.1f, 0));
    auto& second = SmallCar("SmallCar2", Vec3(0, 0.1f, 6));
    game.Run(0.5s);
    EXPECT_EQ(deck.GetNowActiveSmallCar(), &second);
    game->Destroy(second.Object());
    // Time for the destroy to take effect and for the cell to drop its target.
    game.Run(0.2s);
    EXPECT_EQ(deck.GetNowActiveSmallCar(), &first);
}

// GenerateNewCar switches the real car off and puts a model without VehicleDrive in its cell.
// GenerateNewRealCar then makes a new drivable car under the same name, with control off so that
// it does not answer to the player.
TEST_F(TransporterTest, ParkedCarsRideAsModelsAndComeBackDrivableButIdle) {
    auto& deck = Deck();
    auto& car = SmallCar("SmallCar3", Vec3(0, 0.1f, 6));
    engine::Ref<engine::SceneObject> original(&car.Object());
    game.Run(0.5s);
    deck.GenerateNewCar();
    EXPECT_FALSE(original->IsActiveSelf());
    // No frame is run after the swap, so the cell's target must already point into the model here.
    auto* model = deck.cellTriggers[1]->target->Parent();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Object().Name(), "SmallCar3");
    EXPECT_EQ(model->Object().GetComponent<vehicle::VehicleDrive>(), nullptr);
    deck.GenerateNewRealCar();
    // The cell has to sense the new car before the deck can report it as active.
    game.Run(0.3s);
    auto* again = deck.GetNowActiveSmallCar();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(&again->Object(), original.Get());
    EXPECT_EQ(again->Object().Name(), "SmallCar3");
    EXPECT_FALSE(again->canControl);
    EXPECT_EQ(game->Faults(), 0);
}

// The ramp straightens a car only within a limit that lies between 20 and 40 degrees. The steeper
// car is still sensed and becomes the target, but its heading is left alone.
TEST_F(TransporterTest, TheRampSquaresACarThatComesNearlyStraightAndKeepsItsSpeed) {
    struct Case {
        float yaw;
        bool aligned;
    } cases[] = {{20, true}, {40, false}};
    for (const auto& c : cases) {
        auto& fixer = Ramp();
        auto& ramp = fixer.Object();
        // Its nose just at the ramp's near edge: a car without the player's hands on it brakes.
        auto& car = SmallCar("SmallCar1", Vec3(1.0f, 0.05f, 6.2f), c.yaw);
        // At 20 degrees about 2.8 of the 3 m/s already point along the ramp, so a forward speed
        // above 2 after the turn shows that the car was not stopped.
        car.Body()->SetVelocity(car.GetTransform().Forward() * 3.0f);
        // Waits for first contact, at most 120 frames, and reads the pose at once, before the car
        // rolls on and drifts.
        for (int i = 0; i < 120 && !fixer.target; ++i) game.Frames(1);
        ASSERT_TRUE(fixer.target) << c.yaw;
        float yaw = car.GetTransform().EulerAngles().y;
        // Sideways distance in the ramp's own frame; the car starts 1 m off and must end on the
        // centre line.
        float x = ramp.GetTransform().InverseTransformPoint(car.GetTransform().Position()).x;
        if (c.aligned) {
            EXPECT_NEAR(engine::DeltaAngle(yaw, 0), 0, 0.5f);
            EXPECT_NEAR(x, 0, 0.01f);
            EXPECT_GT(glm::dot(car.Body()->Velocity(), engine::kForward), 2.0f) << "it keeps its speed";
        } else {
            EXPECT_GT(std::abs(engine::DeltaAngle(yaw, 0)), 30);
        }
        game->Destroy(ramp);
        game->Destroy(car.Object());
        // Both must be gone before the next case, which puts a new ramp and car in the same place.
        game.Frames(2);
    }
}

// MissionInit readies the car for waiting: no control, no map marker, no parent. MissionStart
// later gives all of it to the player and makes the car the rule's userCar.
TEST_F(TransporterTest, ACarWaitingForItsTurnHasNoPlayerMarkerUntilItIsDriven) {
    auto& rules = game->CreateObject("Rules").AddComponent<CarParkGameRule>();
    rules.EditorLevel = true;
    auto& level = game->CreateObject("Level");
    level.AddComponent<MissionHandle>();
    auto& car = SmallCar("SmallCar1", Vec3(0, 0.1f, 0));
    auto& holder = game->CreateObject("Holder");
    // Given a parent so that there is something for MissionInit to undo; the marker and control
    // are switched on below for the same reason.
    car.GetTransform().SetParent(&holder.GetTransform(), true);
    // The true argument includes inactive objects, as the marker may be switched off at this
    // point.
    auto* marker = car.Object().GetComponentsInChildren<MiniMapPoint>(true).front();
    marker->SetEnabled(true);
    car.canControl = true;
    auto& node = game->CreateObject("Change", &level.GetTransform()).AddComponent<ChangeCarNode>();
    node.SmallCar = engine::Ref<vehicle::VehicleDrive>(&car);
    node.MissionInit();
    EXPECT_FALSE(car.canControl);
    EXPECT_FALSE(marker->IsEnabled());
    EXPECT_EQ(car.GetTransform().Parent(), nullptr) << "it stands on its own in the scene";
    node.MissionStart();
    game.Run(1s);  // Through the fade.
    EXPECT_EQ(rules.userCar.Get(), &car);
    EXPECT_TRUE(car.canControl);
    EXPECT_TRUE(marker->IsEnabled()) << "the player's marker moves onto it";
    EXPECT_FALSE(node.isActive);
}

// A yaw of 10 degrees is one the ramp would straighten, so distance alone must keep this car out:
// it stands 12 m to the side of a trigger that ends at x -1.5.
TEST_F(TransporterTest, ACarParkedWellAwayIsNotPulledOntoTheRamp) {
    // Its sensors reach the ramp (the traffic trigger is 80 m across); its body does not.
    auto& fixer = Ramp();
    auto& car = SmallCar("SmallCar1", Vec3(-12, 0.05f, 8), 10);
    game.Frames(30);
    EXPECT_FALSE(fixer.target);
    EXPECT_NEAR(car.GetTransform().Position().x, -12, 0.05f);
}

// Returning to the truck can turn parked cars into models, but this scene has no Trailer. The car
// in the cell must stay active while control still goes back to the truck.
TEST_F(TransporterTest, BackToTheTruckWithoutATrailerSwapsNoCars) {
    auto& rules = game->CreateObject("Rules").AddComponent<CarParkGameRule>();
    rules.EditorLevel = true;
    auto& deck = Deck();
    auto& car = SmallCar("SmallCar1", Vec3(0, 0.1f, 0));
    auto* truck = game->Instantiate("Bus/car1", Vec3(20, 0.05f, 0), engine::Quat(1, 0, 0, 0));
    rules.userTruck = engine::Ref<vehicle::VehicleDrive>(truck->GetComponent<vehicle::VehicleDrive>());
    rules.ChangeUsrCar(&car);
    // The cell must hold the car before the step begins, or there would be nothing to swap and the
    // check would prove nothing.
    game.Run(0.5s);
    auto& level = game->CreateObject("Level");
    level.AddComponent<MissionHandle>();
    auto& node = game->CreateObject("Back", &level.GetTransform()).AddComponent<ChangeToDriveTruck>();
    node.containInfo = engine::Ref<ContainInfo>(&deck);
    node.MissionInit();
    node.MissionStart();
    game.Frames(1);
    EXPECT_TRUE(car.Object().IsActiveSelf()) << "the car in the cell stays a car";
    EXPECT_EQ(rules.userCar.Get(), rules.userTruck.Get());
    EXPECT_FALSE(node.isActive);
}

}  // namespace

namespace {

/// The transporter as a level brings it: on its wheels, not yet coupled, its ramp opened.
class TransporterRampTest : public TransporterTest {
protected:
    // Returns the real transporter with its first door down. The frame after creation lets its
    // components start before the door is told to open, and 2.5 s lets the door finish moving.
    engine::SceneObject& Transporter() {
        auto& fou = *game->Instantiate("Fous/Fou1", Vec3(0, 0.95f, 0), engine::Quat(1, 0, 0, 0));
        game.Frames(1);
        fou.FindChild("Deck")->GetComponent<ContainInfo>()->OpenDoor1();
        game.Run(2.5s);
        return fou;
    }
};

// The car starts 0.4 m off centre and 4 degrees askew, so it can end within 0.3 m of the middle
// only if the ramp straightens it on the way.
TEST_F(TransporterRampTest, ASmallCarDrivesUpTheRampIntoTheFrontCellAndStaysThere) {
    auto& fou = Transporter();
    auto& car = SmallCar("SmallCar1", Vec3(0.4f, 0.05f, -24), 4);
    auto& front = *fou.FindChild("Deck/Cell1")->GetComponent<ParkTriger>();
    car.canControl = true;
    car.throttleInput = 0.5f;
    // Drives until the car reaches z -5.4 or 20 s have passed, so a stuck car fails the checks
    // below instead of hanging the test.
    for (int i = 0; i < 60 * 20 && car.GetTransform().Position().z < -5.4f; ++i) game.Frames(1);
    car.throttleInput = 0;
    car.brakeInput = 1;
    game.Run(2s);
    engine::Vec3 at = car.GetTransform().Position();
    EXPECT_NEAR(at.y, 1.2f, 0.1f) << "on the deck, not under it";
    EXPECT_NEAR(at.x, 0, 0.3f) << "the ramp squared it up";
    // One hit means that the car is counted once, and the target's parent shows that it is this
    // car.
    EXPECT_EQ(front.hitCount, 1);
    EXPECT_EQ(front.target->Parent(), &car.GetTransform());
    EXPECT_EQ(game->Faults(), 0);
}

/// A transporter, a small car and how the deck stands: coupled to a truck whose hitch sits low,
/// the deck tips nose down and its ramp's hinge rises.
struct RampCase {
    const char* transporter;
    const char* car;
    float height;  ///< Of the hitch, metres.
    float pitch;   ///< Degrees, nose down.
};

// The test framework finds this overload through the type's namespace and uses it to describe a
// case when it fails, so it must stay beside RampCase.
void PrintTo(const RampCase& c, std::ostream* os) {
    *os << c.transporter << " " << c.car << " at " << c.height << " m, " << c.pitch << " degrees";
}

class EveryRamp : public TransporterTest, public ::testing::WithParamInterface<RampCase> {};

// Half throttle and a running start could hide a step at the ramp's foot or at the hinge. Here the
// car stands still close behind the ramp and has to climb from rest on each deck angle.
TEST_P(EveryRamp, TakesASmallCarUpFromAStandingStart) {
    const RampCase& c = GetParam();
    auto& fou = *game->Instantiate(std::string("Fous/") + c.transporter, Vec3(0, c.height, 0),
                                   engine::EulerToQuat(Vec3(c.pitch, 0, 0)));
    game.Frames(1);
    fou.FindChild("Deck")->GetComponent<ContainInfo>()->OpenDoor1();
    game.Run(3.5s);  // The door swings down, and the ramp settles on the ground.
    const engine::Transform& hinge = fou.FindChild("Door1")->GetTransform();
    // Measured only after the door has settled, because the foot's place depends on the deck's
    // height and tilt. The car is then placed relative to it.
    engine::Vec3 foot = fou.FindChild("Door1/Ramp")->GetTransform().TransformPoint(Vec3(0, 0, -4.4f));
    EXPECT_LT(foot.y, 0.05f) << "the ramp's end rests on the ground";
    // Standing square behind the ramp's end, then full throttle.
    auto& car = SmallCar(c.car, Vec3(0, 0.05f, foot.z - 3.5f));
    game.Run(1s);
    car.canControl = true;
    car.throttleInput = 1;
    float hingeZ = hinge.Position().z;
    // Ends once the car is 2 m past the hinge or after 10 s, and the position then tells how far
    // it got.
    for (int i = 0; i < 60 * 10 && car.GetTransform().Position().z < hingeZ + 2; ++i) game.Frames(1);
    engine::Vec3 at = car.GetTransform().Position();
    EXPECT_GT(at.z, hingeZ + 2) << "up the ramp and onto the deck within 10 s, stopped at " << at.z;
    // The hinge's height is the measure because it changes with the pitch; 0.2 m allows for the
    // slope of the deck.
    EXPECT_GT(at.y, hinge.Position().y - 0.2f) << "on the deck, not under it";
    EXPECT_EQ(game->Faults(), 0);
}

// Two transporters, three cars and three deck poses make 18 cases, each pose pairing a height with
// its own pitch.
INSTANTIATE_TEST_SUITE_P(
    SmallCars, EveryRamp, ::testing::ValuesIn([] {
        std::vector<RampCase> cases;
        for (const char* transporter : {"Fou1", "Fou2"})
            for (const char* car : {"SmallCar1", "SmallCar2", "SmallCar3"})
                for (auto [height, pitch] : {std::pair{0.95f, 0.0f}, std::pair{0.89f, 0.9f}, std::pair{0.97f, -0.4f}})
                    cases.push_back({transporter, car, height, pitch});
        return cases;
    }()),
    [](const auto& info) {
        // Test names must be unique and may hold only letters, digits and underscores, so the
        // pitch is given as a word, as in "Fou1_SmallCar2_nose_down". This works while the poses
        // differ in the sign of their pitch; two nose-down poses would share a name.
        const RampCase& c = info.param;
        return std::string(c.transporter) + "_" + c.car + "_" +
               (c.pitch > 0   ? "nose_down"
                : c.pitch < 0 ? "nose_up"
                              : "level");
    });

}  // namespace
