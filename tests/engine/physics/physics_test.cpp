/*
 * Checks what the physics world reports and does: trigger events, raycasts, layers that ignore
 * each other and gravity switched at run time. Objects are built in code, and the game runs for
 * some frames after a change so that its effect can be read. In the trigger tests the objects
 * carry a log of what they hear, and the whole log is compared, so a missing, repeated or
 * misplaced event fails alike.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/test_game.h"

using engine::Vec3;
using testing_support::TestGame;

namespace {

/// Writes down the trigger events its object hears.
class TriggerLog : public engine::Component {
public:
    std::vector<std::string> heard;
    static void Describe(engine::Type<TriggerLog>&) {}
    void OnTriggerEnter(engine::Collider& other) override { heard.push_back("enter " + other.Object().Name()); }
    void OnTriggerExit(engine::Collider& other) override { heard.push_back("exit " + other.Object().Name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    TestGame game;
    // A body gets no gravity, so a box stays where it is put and events come from the moves the
    // test makes. The collider keeps its default size, 1 m a side, which the ray distances below
    // rely on.
    engine::SceneObject& Box(const std::string& name, const Vec3& at, bool trigger, bool body, bool kinematic = false) {
        auto& o = game->CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().isTrigger = trigger;
        if (body) {
            auto& rb = o.AddComponent<engine::Rigidbody>();
            rb.useGravity = false;
            rb.SetKinematic(kinematic);
        }
        o.AddComponent<TriggerLog>();
        return o;
    }
    std::vector<std::string>& Heard(engine::SceneObject& o) { return o.GetComponent<TriggerLog>()->heard; }
};

TEST_F(PhysicsTest, TriggersHearWhatEntersWhenOneSideHasABody) {
    struct Case {
        const char* what;
        bool otherTrigger, otherBody, otherKinematic;
        bool heard;
    } cases[] = {
        {"a static collider", false, false, false, false},
        {"a static trigger", true, false, false, false},
        {"a body", false, true, false, true},
        {"a kinematic body", false, true, true, true},
        {"a trigger on a kinematic body", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts a fresh world; otherwise the zone and box of the case before would
        // still be there to meet the new ones.
        game.Restart();
        engine::TypeOf<TriggerLog>();
        auto& zone = Box("Zone", Vec3(0, 0, 0), true, false);
        auto& other = Box("Other", Vec3(0, 0, 5), c.otherTrigger, c.otherBody, c.otherKinematic);
        game.Frames(3);
        // The zone reaches to z = 0.5 and a box at 0.2 starts at -0.3, so the two overlap; at z =
        // 5 they are 4 m apart.
        other.GetTransform().SetPosition(Vec3(0, 0, 0.2f));
        game.Frames(3);
        std::vector<std::string> expected;
        if (c.heard) expected = {"enter Other"};
        EXPECT_EQ(Heard(zone), expected);
        if (c.heard) {
            EXPECT_EQ(Heard(other), (std::vector<std::string>{"enter Zone"})) << "both sides hear it";
        }
        other.GetTransform().SetPosition(Vec3(0, 0, 5));
        game.Frames(3);
        if (c.heard) expected.push_back("exit Other");
        EXPECT_EQ(Heard(zone), expected);
    }
}

TEST_F(PhysicsTest, ATriggerMeetsAStaticMeshOnlyWhereItTouchesATriangle) {
    engine::TypeOf<TriggerLog>();
    // A ramp rising 10 m over 20 m: its bounding box holds much that the ramp does not touch.
    auto& ramp = game->CreateObject("Ramp");
    // The surface follows y = (z + 10) / 2, so at z = -6 it lies at y = 2. The index order makes
    // both triangles face upward, towards the probe.
    ramp.AddComponent<engine::MeshCollider>().SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 10, 10}, {-10, 10, 10}},
                                                      {0, 3, 2, 0, 2, 1});
    ramp.AddComponent<TriggerLog>();
    auto& probe = game->CreateObject("Probe");
    probe.GetTransform().SetPosition(Vec3(0, 8, -6));  // 5.4 m above the slope, inside its box.
    auto& sphere = probe.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 1;
    // The ramp has no body, so the probe must bring one for the events to come; kinematic, it is
    // not pulled down and stays where the test puts it.
    probe.AddComponent<engine::Rigidbody>().SetKinematic(true);
    probe.AddComponent<TriggerLog>();
    game.Frames(3);
    EXPECT_TRUE(Heard(probe).empty());
    probe.GetTransform().SetPosition(Vec3(0, 2.8f, -6));  // 0.63 m from the slope, within its radius.
    game.Frames(3);
    EXPECT_EQ(Heard(probe), (std::vector<std::string>{"enter Ramp"}));
    EXPECT_EQ(Heard(ramp), (std::vector<std::string>{"enter Probe"}));
    probe.GetTransform().SetPosition(Vec3(0, 8, -6));
    game.Frames(3);
    EXPECT_EQ(Heard(probe), (std::vector<std::string>{"enter Ramp", "exit Ramp"}));
}

TEST_F(PhysicsTest, SwitchingAColliderOffRaisesNoExitAndOnAgainAnEnter) {
    engine::TypeOf<TriggerLog>();
    auto& zone = Box("Zone", Vec3(0), true, false);
    auto& car = Box("Car", Vec3(0, 0, 0.3f), false, true, true);
    game.Frames(3);
    car.SetActive(false);
    game.Frames(3);
    EXPECT_EQ(Heard(zone), (std::vector<std::string>{"enter Car"}));
    // Coming back raises a second enter with no exit between them, so a listener that counts
    // enters against exits would be one too high here.
    car.SetActive(true);
    game.Frames(3);
    EXPECT_EQ(Heard(zone), (std::vector<std::string>{"enter Car", "enter Car"}));
}

TEST_F(PhysicsTest, RaysPassThroughTriggersAndTheColliderTheyStartIn) {
    engine::TypeOf<TriggerLog>();
    // The ray starts at the middle of this box, which must not count as a hit, neither forward nor
    // in the backward cast at the end.
    Box("Start", Vec3(0, 0, 0), false, false);
    Box("Mist", Vec3(0, 0, 3), true, false);
    auto& wall = Box("Wall", Vec3(0, 0, 6), false, false);
    Box("Far", Vec3(0, 0, 9), false, false);
    auto& physics = engine::Physics::Of(game.Engine());
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0), engine::kForward, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_FALSE(physics.Raycast(Vec3(0), engine::kForward, 5.0f)) << "too short to reach the wall";
    wall.SetLayer(4);
    // The mask has a bit for each layer and here all but bit 4 are set, so the ray goes on to the
    // box behind, whose near face is at 8.5.
    ASSERT_TRUE(physics.Raycast(Vec3(0), engine::kForward, hit, 100, ~(1u << 4)));
    EXPECT_EQ(hit.collider->Object().Name(), "Far") << "the mask leaves the wall out";
    EXPECT_FALSE(physics.Raycast(Vec3(0), -engine::kForward, 100));
}

TEST_F(PhysicsTest, LayersThatIgnoreEachOtherPassThrough) {
    auto& physics = engine::Physics::Of(game.Engine());
    auto& floor = game->CreateObject("Floor");
    floor.AddComponent<engine::BoxCollider>().size = Vec3(10, 1, 10);
    auto& crate = game->CreateObject("Crate");
    crate.GetTransform().SetPosition(Vec3(0, 2, 0));
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<engine::Rigidbody>();
    game.Run(std::chrono::seconds(2));
    EXPECT_NEAR(crate.GetTransform().Position().y, 1, 0.05f) << "it rests on the floor";
    crate.SetLayer(9);
    // The floor was left on layer 0. The crate is already lying on it, so the new rule has to
    // reach a contact that exists, not just later ones.
    physics.IgnoreLayerCollision(0, 9);
    game.Run(std::chrono::seconds(1));
    EXPECT_LT(crate.GetTransform().Position().y, -1) << "and falls through once the layers ignore each other";
}

}  // namespace

namespace {

TEST(PhysicsGravityTest, GravitySwitchedOffAndOnAgainPullsOnceMore) {
    TestGame game;
    auto& o = game->CreateObject("Ball");
    o.GetTransform().SetPosition({0, 10, 0});
    o.AddComponent<engine::SphereCollider>();
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    game.Run(std::chrono::seconds(1));
    EXPECT_NEAR(o.GetTransform().Position().y, 10, 1e-3f);
    body.useGravity = true;
    game.Run(std::chrono::seconds(1));
    // From rest, falling 4 m in one second takes a pull of 8 m/s² (half of 8 times 1 squared), so
    // the ball, motionless until now, must start falling at once.
    EXPECT_LT(o.GetTransform().Position().y, 6);
}

}  // namespace
