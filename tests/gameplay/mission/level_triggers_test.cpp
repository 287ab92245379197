/*
 * Checks the triggers that report to a level and the arrow that guides the player through it. The
 * first fixture places bodies and trigger boxes, moves bodies by setting their positions, and
 * counts the messages a listener hears. The second builds a small level of steps and an arrow,
 * then sets the handle's current step directly and reads the arrow's position, heading, lean and
 * scale. In both, frames must run after a change before its effect can be read.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/level_triggers.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using engine::Vec3;
using testing_support::TestGame;

namespace {

/// Counts what the level's triggers tell the level.
class LevelEar : public engine::Component {
public:
    int outSide = 0, complete = 0, goodChanges = 0;
    void OutSide() { ++outSide; }
    void MissionComplete() { ++complete; }
    void GoodChange() { ++goodChanges; }
    // The names here must match those registered in SetUp, or a message would find no counter to
    // raise.
    static void Describe(engine::Type<LevelEar>& type) {
        type.Method("OutSide", &LevelEar::OutSide)
            .Method("MissionComplete", &LevelEar::MissionComplete)
            .Method("GoodChange", &LevelEar::GoodChange);
    }
};

class LevelTriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeOf<LevelEar>();
        ear = &game->CreateObject("Rules").AddComponent<LevelEar>();
        auto& bus = services::NotificationCenter::DefaultCenter();
        for (const char* name : {"OutSide", "MissionComplete", "GoodChange"}) bus.AddObserver(*ear, name);
    }

    /// A body without gravity, with a box collider.
    engine::SceneObject& Body(const std::string& name, const Vec3& at, bool kinematic = true) {
        auto& o = game->CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        // A kinematic body stays where a test puts it, so colliders that overlap do not push it
        // out of place.
        body.SetKinematic(kinematic);
        o.AddComponent<engine::BoxCollider>();
        return o;
    }
    engine::SceneObject& Zone(const Vec3& at) {
        auto& o = game->CreateObject("Zone");
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // Four units across, so zones at z = 10 and z = 20 reach from 8 to 12 and from 18 to 22,
        // and a body at one centre does not touch the other zone.
        box.size = {4, 4, 4};
        return o;
    }

    TestGame game;
    LevelEar* ear = nullptr;
};

TEST_F(LevelTriggersTest, TheRoadsEdgeAndTheFinishHearOnlyThePlayer) {
    Zone({0, 0, 10}).AddComponent<OutSideTriger>();
    Zone({0, 0, 20}).AddComponent<EndTriger>();
    auto& stranger = Body("Van", {0, 0, -20});
    auto& truck = Body("Truck", {0, 0, -10});
    // The tag is the difference that counts between the two bodies, which are otherwise built
    // alike.
    truck.SetTag("Player");
    game.Frames(2);

    stranger.GetTransform().SetPosition({0, 0, 10});
    game.Frames(2);
    stranger.GetTransform().SetPosition({0, 0, 20});
    game.Frames(2);
    // One sum covers both messages: the van has visited both zones, and neither may have reported
    // it.
    EXPECT_EQ(ear->outSide + ear->complete, 0) << "traffic touches the edge freely";

    truck.GetTransform().SetPosition({0, 0, 10});
    game.Frames(2);
    EXPECT_EQ(ear->outSide, 1);
    EXPECT_EQ(ear->complete, 0);
    truck.GetTransform().SetPosition({0, 0, 20});
    game.Frames(2);
    EXPECT_EQ(ear->complete, 1);
}

// Boxes start as children of the truck inside the cargo space. The trigger counts them, detaches
// them, and then keeps the count as they leave and come back.
TEST_F(LevelTriggersTest, TheCargoTriggerCountsTheBoxesAboard) {
    auto& truck = Body("Truck", {0, 0, 0});
    auto& cargo = game->CreateObject("Cargo", &truck.GetTransform());
    auto& space = cargo.AddComponent<engine::BoxCollider>();
    space.isTrigger = true;
    // Reaches from z = -3 to 3 around the truck, which leaves room for all three boxes.
    space.size = {3, 3, 6};
    auto& goods = cargo.AddComponent<GoodTriger>();
    std::vector<engine::SceneObject*> boxes;
    for (int i = 0; i < 3; ++i) {
        auto& box = game->CreateObject("Box", &truck.GetTransform());
        // Gives z = -2, 0 and 2. At 0.8 wide the boxes leave gaps between them, so they do not
        // push each other.
        box.GetTransform().SetLocalPosition({0, 0, -2.0f + 2.0f * static_cast<float>(i)});
        auto& body = box.AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        box.AddComponent<engine::BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        // Each box carries a second, trigger collider on a child named "good", while the list
        // below holds the box's own transform.
        auto& good = game->CreateObject("good", &box.GetTransform());
        good.AddComponent<engine::BoxCollider>().isTrigger = true;
        goods.goods.emplace_back(&box.GetTransform());
        boxes.push_back(&box);
    }
    // Capturing starts before the first frame, because the count is logged as the trigger starts
    // up.
    engine::LogCapture log;
    game.Frames(3);
    EXPECT_TRUE(log.Contains("Now goods num :3"));
    EXPECT_EQ(goods.totleGoods, 3);
    EXPECT_EQ(ear->goodChanges, 3) << "one message for each box found aboard at start";
    for (auto* box : boxes) EXPECT_EQ(box->Parent(), nullptr) << "the boxes ride on physics alone";

    boxes[2]->GetTransform().SetPosition({0, 0, 30});
    game.Frames(3);
    EXPECT_EQ(goods.totleGoods, 2);
    EXPECT_EQ(ear->goodChanges, 4);
    // The truck has not moved from the origin, so world z = 2 is the place this box started from.
    boxes[2]->GetTransform().SetPosition({0, 0, 2});
    game.Frames(3);
    EXPECT_EQ(goods.totleGoods, 3) << "a box pushed back counts again";
}

class MissionArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& level = game->CreateObject("Level");
        handle = &level.AddComponent<MissionHandle>();
        // Both steps exist before InitNodes runs, and End is created after them, which makes it
        // the one that nodes.back() returns.
        ahead = &Step("Ahead", {0, 0, 50});
        right = &Step("Right", {30, 0, 0});
        game->CreateObject("End", &level.GetTransform()).AddComponent<SuccessNode>().nodeName = "End";
        handle->InitNodes();
        truck = &game->CreateObject("Truck");
        arrowObject = game->Instantiate("MissionArrow");
        arrow = arrowObject->GetComponent<MissionArrow>();
        // The target is the vehicle the arrow rides on. The step it points at comes from the
        // handle's nowTarget.
        arrow->target = &truck->GetTransform();
    }
    MissionNode& Step(const std::string& name, const Vec3& at) {
        auto& o = game->CreateObject(name, &handle->GetTransform());
        o.GetTransform().SetPosition(at);
        auto& node = o.AddComponent<NoUseNode>();
        node.nodeName = name;
        node.type = MissionNode::MissionNodeType::Parallel;  // Parallel steps wait: nothing completes them here.
        return node;
    }
    /// Starts a step as the graph would, without it passing on.
    void Point(MissionNode& step) { handle->nowTarget = &step; }
    // Reading x is enough for these tests, where 1 is full size and 0 is how the arrow hides.
    float Scale() const { return arrowObject->GetTransform().LocalScale().x; }
    // Height is dropped before normalizing, so the arrow's lean does not change the heading that
    // is compared.
    Vec3 Heading() const {
        Vec3 f = arrowObject->GetTransform().Forward();
        return engine::SafeNormalize({f.x, 0, f.z});
    }

    TestGame game;
    MissionHandle* handle = nullptr;
    MissionNode* ahead = nullptr;
    MissionNode* right = nullptr;
    engine::SceneObject* truck = nullptr;
    engine::SceneObject* arrowObject = nullptr;
    MissionArrow* arrow = nullptr;
};

TEST_F(MissionArrowTest, RidesOnTheVehicleAndPointsAtTheStepThatStartedLast) {
    truck->GetTransform().SetPosition({0, 1, 0});
    // The truck stands at y = 1 while the arrow stays at the origin, which is how the test sees
    // that it has not begun to follow.
    game.Frames(1);
    EXPECT_EQ(arrowObject->GetTransform().Position(), Vec3(0)) << "no step yet: the arrow waits";

    Point(*ahead);
    game.Frames(2);
    EXPECT_NEAR(glm::length(arrowObject->GetTransform().Position() - Vec3(0, 1, 0)), 0, 1e-4);
    EXPECT_NEAR(Heading().z, 1, 1e-3);
    EXPECT_FLOAT_EQ(Scale(), 1);
    // The lean depends on the direction of the step: about 15 on x for one straight ahead, about
    // 20 on z for one to the right.
    EXPECT_NEAR(arrow->angleOffset.x, 15, 0.1) << "straight ahead tilts it forward";
    EXPECT_NEAR(arrow->angleOffset.z, 0, 0.1);

    Point(*right);
    game.Frames(2);
    EXPECT_NEAR(Heading().x, 1, 1e-2);
    EXPECT_NEAR(arrow->angleOffset.x, 0, 0.5) << "to the side it rolls";
    EXPECT_NEAR(arrow->angleOffset.z, 20, 0.5);
}

// The arrow's model leans so that its top faces the camera: nose up when it points away from a
// camera behind it, nose down when it points back at the camera, its top rolled towards the
// camera when it points across the view. Unleaned, seen from behind and above, an arrow pointing
// back shows only its flat tail end and one pointing across only its edge.
TEST_F(MissionArrowTest, ShowsItsTopToTheCameraWhicheverWayItPoints) {
    auto& eye = game->CreateObject("Eye");
    // The test does not pass the camera to the arrow; the tag marks it as the one to lean towards.
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 8, -24});
    eye.GetTransform().LookAt({0, 0, 0});
    auto& model = arrowObject->FindChild("Model")->GetTransform();
    // The cosine of the angle between the model's up axis and the line to the camera: 1 when the
    // top faces it squarely, 0 when seen edge on. From this camera a level arrow at the origin
    // would score 8 / sqrt(8² + 24²), about 0.32, so the 0.4 asked for below needs a real lean.
    auto top = [&] { return glm::dot(model.Up(), glm::normalize(eye.GetTransform().Position() - model.Position())); };
    auto& left = Step("Left", {-30, 0, 0});
    // Runs again because Left was added after SetUp had already initialized the steps.
    handle->InitNodes();

    Point(*ahead);
    game.Frames(2);
    EXPECT_GT(model.Forward().y, 0.3f) << "pointing away from the camera, nose up";
    // Serves as the yardstick: the other directions may show at most 0.1 less of the top than this
    // one.
    const float away = top();
    EXPECT_GT(away, 0.4f);

    // Moves the step the arrow already points at, so the lean has to follow a changing direction
    // and not just a change of step.
    ahead->GetTransform().SetPosition({0, 0, -50});
    game.Frames(2);
    EXPECT_LT(Heading().z, -0.99f);
    EXPECT_LT(model.Forward().y, -0.3f) << "pointing at the camera, nose down";
    EXPECT_GT(top(), away - 0.1f) << "pointing back at the camera";

    // Both sides are tried because the roll has to go opposite ways to bring the top round to the
    // same camera.
    for (MissionNode* across : {right, &left}) {
        Point(*across);
        game.Frames(2);
        EXPECT_NEAR(std::abs(Heading().x), 1, 0.01f);
        EXPECT_NEAR(model.Forward().y, 0, 0.1) << "across the view it lies level";
        EXPECT_GT(top(), away - 0.1f) << "pointing " << across->nodeName << ", rolled towards the camera";
    }
}

TEST_F(MissionArrowTest, HidesNearTheStepOnTheLastStepAndWhenSwitchedOff) {
    Point(*right);
    truck->GetTransform().SetPosition({19, 0, 0});
    game.Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 1) << "11 m away";
    // The offsets of 8 and 5 give 9.4. With the 6 of height included it would be 11.2, farther
    // than the 11 at which the arrow was just seen.
    truck->GetTransform().SetPosition({22, 6, 5});  // 9.4 m away on the ground: height does not count.
    game.Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 0);

    // Back to 30 m from the step, so distance no longer hides the arrow and the show flag alone
    // decides.
    truck->GetTransform().SetPosition({0, 0, 0});
    arrow->show = false;
    game.Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 0);
    arrow->show = true;
    game.Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    Point(*handle->nodes.back());
    game.Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 0) << "the success step needs no arrow";
}

TEST_F(MissionArrowTest, FollowsTheWheelFromTheTruckToASmallCarAndBack) {
    auto& rules = game->CreateObject("Rules").AddComponent<CarParkGameRule>();
    rules.EditorLevel = true;
    auto& truckDrive = truck->AddComponent<vehicle::VehicleDrive>();
    auto& small = game->CreateObject("SmallCar1");
    auto& smallDrive = small.AddComponent<vehicle::VehicleDrive>();
    truck->GetTransform().SetPosition({0, 1, 0});
    small.GetTransform().SetPosition({-20, 0, 0});
    Point(*ahead);

    rules.userTruck = &truckDrive;
    rules.ChangeUsrCar(&truckDrive, nullptr);
    game.Frames(1);
    EXPECT_NEAR(glm::length(arrowObject->GetTransform().Position() - Vec3(0, 1, 0)), 0, 1e-4);
    const float overTheTruck = Scale();
    EXPECT_FLOAT_EQ(overTheTruck, 1);
    auto modelHeight = [&] { return arrowObject->FindChild("Model")->GetTransform().Position().y; };
    // Takes off the truck's own height of 1. The small car stands at y = 0, so its model height is
    // compared below without a correction.
    const float heightOverTheTruck = modelHeight() - 1;

    rules.ChangeUsrCar(&smallDrive, nullptr);
    game.Frames(1);
    Vec3 at = arrowObject->GetTransform().Position();
    // Compares ground position only; the height is judged by the model further down.
    EXPECT_NEAR(glm::length(Vec3(at.x, 0, at.z) - Vec3(-20, 0, 0)), 0, 1e-4)
        << "over the small car the player now drives";
    // From (-20, 0, 0) the step at (0, 0, 50) lies slightly to the right, so the heading's z is 50
    // / 53.9, about 0.93, and not 1.
    EXPECT_GT(Heading().z, 0.9f) << "still pointing at the step";
    EXPECT_LT(Scale(), 0.7f) << "smaller, in the small car's close view";
    EXPECT_GT(Scale(), 0.4f);
    EXPECT_NEAR(modelHeight(), heightOverTheTruck, 0.25) << "as high above it, clear of the car's own marker";

    rules.ChangeUsrCar(&truckDrive, nullptr);
    game.Frames(1);
    EXPECT_NEAR(glm::length(arrowObject->GetTransform().Position() - Vec3(0, 1, 0)), 0, 1e-4);
    EXPECT_FLOAT_EQ(Scale(), overTheTruck);
}

TEST_F(MissionArrowTest, WithoutAVehicleTheArrowGoes) {
    arrow->target = nullptr;
    Point(*ahead);
    engine::LogCapture log;
    game.Frames(2);
    EXPECT_TRUE(log.Contains("notargetorlevelsingle"));
    // Looked up by name, because the fixture's own arrow pointers must not be used once the object
    // is gone.
    EXPECT_EQ(game->Find("MissionArrow"), nullptr);
}

}  // namespace
