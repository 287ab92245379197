/*
 * Checks the parking bay: a centre sensor runs a two-second clock while a vehicle's marker is
 * inside, and four side sensors reset it. The fixture builds a bare bay from boxes with a listener
 * on the same object, and tests move weightless bodies about and read time, progress and succeed.
 * The last test uses the real bay template to check the progress bar, its text and the lit lines.
 * Bodies are moved by setting their position, so a few frames must pass before the sensors notice.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/truck_body.h"
#include "services/message_bus/notification_center.h"
#include "support/test_game.h"

using engine::Vec3;
using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// Counts the bus messages and the "ParkOK" messages it hears.
class ParkListener : public engine::Component {
public:
    int parkComplete = 0;
    // Raised through a message to the bay's own object, whereas parkComplete comes over the
    // notification center.
    int parkOk = 0;
    std::string okMarker;
    void ParkComplete() { parkComplete += 1; }
    void ParkOK(engine::Ref<engine::SceneObject> marker) {
        parkOk += 1;
        if (marker) okMarker = marker->Name();
    }
    // Both messages arrive by name, so a method that is not registered here would not be found.
    static void Describe(engine::Type<ParkListener>& type) {
        type.Method("ParkComplete", &ParkListener::ParkComplete).Method("ParkOK", &ParkListener::ParkOK);
    }
    // Subscribes to the bus message alone; ParkOK needs no subscription because the listener sits
    // on the bay's object.
    void Start() override { services::NotificationCenter::DefaultCenter().AddObserver(*this, "ParkComplete"); }
};

class ParkAreaTest : public ::testing::Test {
protected:
    ParkAreaTest() {
        auto& areaObject = game->CreateObject("Bay");
        area = &areaObject.AddComponent<ParkArea>();
        listener = &areaObject.AddComponent<ParkListener>();
        // The centre covers x from -2 to 2 and z from -6 to 6. The right sensor covers x from 5.5
        // to 6.5, which leaves a gap of 3.5 m where a marker touches neither.
        area->center = engine::Ref<ParkTriger>(&Sensor("Centre", Vec3(0, 0, 0), Vec3(4, 2, 12), areaObject));
        // Sides stand well clear of the centre, so a test reaches them only by driving there.
        area->Sides.emplace_back(&Sensor("Left", Vec3(-6, 0, 0), Vec3(1, 2, 12), areaObject));
        area->Sides.emplace_back(&Sensor("Right", Vec3(6, 0, 0), Vec3(1, 2, 12), areaObject));
        area->Sides.emplace_back(&Sensor("Front", Vec3(0, 0, 10), Vec3(4, 2, 1), areaObject));
        area->Sides.emplace_back(&Sensor("Back", Vec3(0, 0, -10), Vec3(4, 2, 1), areaObject));
    }

    // Makes a trigger box with a ParkTriger as a child of the given parent. The position is in
    // world space, which equals the local one here since the parents stand at the origin.
    ParkTriger& Sensor(const char* name, Vec3 at, Vec3 size, engine::SceneObject& parent) {
        auto& o = game->CreateObject(name, &parent.GetTransform());
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return o.AddComponent<ParkTriger>();
    }

    /// A weightless body carrying a one-metre marker box, placed at `at`.
    engine::Rigidbody& Vehicle(const char* name, Vec3 at) {
        auto& car = game->CreateObject(name);
        car.GetTransform().SetPosition(at);
        auto& body = car.AddComponent<engine::Rigidbody>();
        // There is no ground in this fixture, so a body with gravity would fall out of the
        // sensors.
        body.useGravity = false;
        auto& marker = game->CreateObject("ParkCube", &car.GetTransform());
        marker.AddComponent<engine::BoxCollider>().isTrigger = true;
        return body;
    }

    TestGame game;
    ParkArea* area = nullptr;
    ParkListener* listener = nullptr;
};

// Progress is the held time over two seconds: 1.9 s gives 0.95, and the further 0.15 s carries the
// clock past the end. Each message is sent once.
TEST_F(ParkAreaTest, AVehicleThatStandsStillParksAfterTheHoldTimeOnce) {
    auto& car = Vehicle("Truck", Vec3(0, 0, 0));
    game.Run(1.9s);
    EXPECT_FALSE(area->succeed);
    EXPECT_NEAR(area->progress, 0.95f, 0.02f);
    game.Run(0.15s);
    EXPECT_TRUE(area->succeed);
    EXPECT_FLOAT_EQ(area->progress, 1);
    EXPECT_EQ(listener->parkComplete, 1);
    EXPECT_EQ(listener->parkOk, 1);
    EXPECT_EQ(listener->okMarker, "ParkCube");
    // Leaving and coming back never tests again.
    car.GetTransform().SetPosition(Vec3(0, 0, 40));
    game.Run(0.2s);
    car.GetTransform().SetPosition(Vec3(0, 0, 0));
    // Longer than a full hold, so a bay that still tested would have parked the truck a second
    // time.
    game.Run(3s);
    EXPECT_EQ(listener->parkComplete, 1);
}

// Above some speed between 0.3 and 0.6 m/s the clock stops at half, which is one second. Once the
// truck slows, the second half runs: 0.9 s more is too little, 1.05 s is enough.
TEST_F(ParkAreaTest, ARollingVehicleHoldsAtHalfUntilItSlows) {
    auto& car = Vehicle("Truck", Vec3(0, 0, -4));
    // At this speed it rolls 1.5 m in 2.5 s, from z -4 to -2.5, so it stays in the centre and
    // reaches no side.
    car.SetVelocity(Vec3(0, 0, 0.6f));
    game.Run(2.5s);
    EXPECT_FALSE(area->succeed);
    EXPECT_FLOAT_EQ(area->progress, 0.5f);
    car.SetVelocity(Vec3(0, 0, 0.3f));
    game.Run(0.9s);
    EXPECT_FALSE(area->succeed);
    game.Run(0.15s);
    EXPECT_TRUE(area->succeed);
}

// The two ways to interrupt differ. Leaving the centre freezes the clock and returning resumes it,
// while a touch on a side sets it to zero even when another body causes it.
TEST_F(ParkAreaTest, TouchingASideRestartsTheClockAndLeavingTheCentreKeepsIt) {
    auto& car = Vehicle("Truck", Vec3(0, 0, 0));
    game.Run(1s);
    car.GetTransform().SetPosition(Vec3(0, 0, 30));
    game.Frames(2);  // The exit is heard in the next physics step.
    float before = area->time;
    game.Run(0.5s);
    EXPECT_FLOAT_EQ(area->time, before) << "outside the centre the clock stands";
    car.GetTransform().SetPosition(Vec3(0, 0, 0));
    game.Run(0.5s);
    EXPECT_GT(area->time, before);
    // A second body reaching across into a side sensor.
    auto& other = Vehicle("Trailer", Vec3(6, 0, 0));
    game.Frames(2);
    EXPECT_FLOAT_EQ(area->time, 0);
    other.GetTransform().SetPosition(Vec3(60, 0, 0));
    // With the time held before the touch this would be more than enough; from zero it is 0.1 s
    // short.
    game.Run(1.9s);
    EXPECT_FALSE(area->succeed) << "the clock started again from zero";
    game.Run(0.2s);
    EXPECT_TRUE(area->succeed);
}

// The centre counts markers and also keeps one as target. When one of two leaves, the count falls
// to 1 and the target must be the marker still inside, whichever it was before.
TEST_F(ParkAreaTest, WithTwoMarkersInsideOneLeavingKeepsTheOtherAsTarget) {
    Vehicle("Truck", Vec3(0, 0, -3));
    auto& second = Vehicle("Trailer", Vec3(0, 0, 3));
    game.Frames(2);
    ASSERT_EQ(area->center->hitCount, 2);
    second.GetTransform().SetPosition(Vec3(0, 0, 50));
    game.Frames(2);
    EXPECT_EQ(area->center->hitCount, 1);
    ASSERT_TRUE(area->center->target);
    // The target is the marker box, so the vehicle is its parent.
    EXPECT_EQ(area->center->target->Parent()->Object().Name(), "Truck");
}

// The goods stand in the loading gate from the start, so the delay runs from the first contact: at
// 2.9 s the bay is still a root object, at 3.1 s it is a child of the trailer. Nothing hands the
// trailer over; its Trailer component is all that marks it.
TEST_F(ParkAreaTest, TheBayGoesWithTheTrailerThreeSecondsAfterTheGoodsCameAboard) {
    auto& trailer = game->CreateObject("Fou1");
    trailer.AddComponent<Trailer>();
    auto& gate = Sensor("Loading", Vec3(0, 0, 40), Vec3(4, 2, 4), game->CreateObject("Yard"));
    gate.Object().AddComponent<ParkAreaSetParent>().parkArea = engine::Ref<ParkArea>(area);
    auto& goods = game->CreateObject("GoodsTrigger");
    goods.GetTransform().SetPosition(Vec3(0, 0, 40));
    goods.AddComponent<engine::Rigidbody>().useGravity = false;
    goods.AddComponent<engine::BoxCollider>().isTrigger = true;
    game.Run(2.9s);
    EXPECT_EQ(area->GetTransform().Parent(), nullptr);
    game.Run(0.2s);
    EXPECT_EQ(area->GetTransform().Parent(), &trailer.GetTransform());
}

TEST(ParkAreaBayTest, ALineInTheWayEmptiesTheBarNamesTheSideAndLightsThatLine) {
    TestGame game;
    auto& point = game->InstantiateOrThrow("Items/(停车点)ParkPoint");
    auto* area = point.GetComponentInChildren<ParkArea>();
    ASSERT_NE(area, nullptr);
    // A truck backed into the bay, its right flank over the bay's left line.
    auto& truck = game->CreateObject("Truck");
    truck.GetTransform().SetPosition(Vec3(-1.4f, 0, 0));
    // Turned by 180 degrees, the truck has its right side towards negative x, where the bay's left
    // line lies. The text names the truck's side, while the lit line is named from the bay.
    truck.GetTransform().SetLocalEulerAngles(Vec3(0, 180, 0));
    truck.AddComponent<engine::Rigidbody>().useGravity = false;
    auto& marker = game->CreateObject("ParkCube", &truck.GetTransform());
    auto& box = marker.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    // Around x -1.4 this box reaches from -2.6 to -0.2, so it crosses the left line but not the
    // right one.
    box.size = Vec3(2.4f, 2, 8);
    // A missing glow object counts as unlit, so the check below that finds the left one guards
    // against a wrong path.
    auto lit = [&](const char* side) {
        auto* glow = point.FindChild(std::string("ParkArea/") + side + "/ParkLineLit");
        return glow && glow->IsActive();
    };

    game.Run(1s);
    ASSERT_TRUE(area->bar) << "standing in the bay shows the bar, line or no line";
    // A full second has passed, yet the fill is 0: a touched line holds the clock at zero.
    EXPECT_FLOAT_EQ(area->bar->bar->GetFillAmount(), 0);
    EXPECT_EQ(area->bar->label->text, "Your right side is on the line");
    EXPECT_TRUE(lit("Left"));
    EXPECT_FALSE(lit("Right"));
    EXPECT_FALSE(lit("Front"));
    EXPECT_FALSE(lit("Back"));
    // The lit line lies low on the ground, no wall that hides the bay behind it.
    auto* glow = point.FindChild("ParkArea/Left/ParkLineLit");
    ASSERT_NE(glow, nullptr);
    auto* shape = glow->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(shape, nullptr);
    auto bounds = shape->WorldBounds();
    ASSERT_FALSE(bounds.Empty());
    EXPECT_LT(bounds.max.y - point.GetTransform().Position().y, 0.5f);

    truck.GetTransform().SetPosition(Vec3(0, 0, 0));
    // Half of the two-second hold, hence the fill of 0.5.
    game.Run(1s);
    EXPECT_FALSE(lit("Left"));
    EXPECT_EQ(area->bar->label->text, ParkArea::kHoldText);
    EXPECT_NEAR(area->bar->bar->GetFillAmount(), 0.5f, 0.05f);

    // Forwards and too far in: the front line is in the way.
    truck.GetTransform().SetLocalEulerAngles(Vec3(0, 0, 0));
    // The box is 8 m long, so its front end now lies at z 6.5 and its rear at -1.5.
    truck.GetTransform().SetPosition(Vec3(0, 0, 2.5f));
    game.Frames(3);
    EXPECT_TRUE(lit("Front"));
    EXPECT_FLOAT_EQ(area->bar->bar->GetFillAmount(), 0);
    EXPECT_EQ(area->bar->label->text, "Your front is on the line");
    EXPECT_FALSE(area->succeed);
    // Not far enough in: the back line runs under the truck ahead of its middle, and it is still
    // the back that sticks out.
    truck.GetTransform().SetPosition(Vec3(0, 0, -6.5f));
    game.Frames(3);
    EXPECT_TRUE(lit("Back"));
    EXPECT_EQ(area->bar->label->text, "Your back is on the line");

    // Clear of all lines again, it needs the whole hold from zero, after which the bar is removed.
    truck.GetTransform().SetPosition(Vec3(0, 0, 0));
    game.Run(2.1s);
    EXPECT_TRUE(area->succeed);
    EXPECT_FALSE(area->bar);
    EXPECT_FALSE(lit("Front"));
}

}  // namespace
