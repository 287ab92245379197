#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "gameplay/camera/showroom_cameras.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/world/traffic.h"
#include "playtest/driver.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/scene_changes.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

constexpr int kHumanLayer = 21;
constexpr int kNpcCarLayer = 22;

// The level's camera leaves traffic out beyond its layer's culling distance, well inside the fog,
// and draws it nearer. A traffic car, as the road's traffic makes them, is held still at each
// distance ahead.
TEST(DrawingLevelCamera, TrafficBeyondItsCullingDistanceIsNotDrawn) {
    TestGame game(GameOptions{.windowWidth = 320, .windowHeight = 180});
    game->Settings().SetInt("UserData_nowlevel", 11);
    game->Scenes().LoadNow("ingame");
    game.Run(3s);

    auto* eye = game->FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    auto* cam = eye->GetComponent<engine::Camera>();
    ASSERT_NE(eye->GetComponent<CameraCullByDistanceWithLayer>(), nullptr);
    const float reach = cam->CullDistance(kNpcCarLayer);
    EXPECT_LT(reach, cam->farClip);

    for (const char* kind : {"Traffic/Car1", "Traffic/Car2", "Traffic/Car3"}) {
        auto& c = game->InstantiateOrThrow(kind);
        for (auto* r : c.GetComponentsInChildren<engine::MeshRenderer>())
            EXPECT_EQ(r->Object().Layer(), kNpcCarLayer) << kind << ": every part is culled as one";
        game->Destroy(c);
    }
    EXPECT_LT(cam->CullDistance(kHumanLayer), reach) << "people, being small, go first";
    for (const char* kind : {"People/Passenger1", "People/Passenger2", "People/Passenger3"}) {
        auto& p = game->InstantiateOrThrow(kind);
        for (auto* r : p.GetComponentsInChildren<engine::MeshRenderer>())
            EXPECT_EQ(r->Object().Layer(), kHumanLayer) << kind << ": every part is culled as one";
        game->Destroy(p);
    }

    auto& car = game->InstantiateOrThrow("Traffic/Car1");
    if (auto* body = car.GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    car.GetComponent<NpcCar>()->SetEnabled(false);
    auto trianglesWithCarAt = [&](float distance) {
        auto& t = eye->GetTransform();
        engine::Vec3 ahead = t.Forward();
        ahead.y = 0;
        car.GetTransform().SetPosition(t.Position() + engine::SafeNormalize(ahead) * distance);
        game.Shot();
        return game->Get<engine::Renderer>().LastFrame().triangles;
    };
    const int far = trianglesWithCarAt(reach + 60);
    const int near = trianglesWithCarAt(reach - 60);
    EXPECT_GT(near, far) << "drawn inside its distance, left out beyond it";

    cam->layerCullDistances.clear();
    EXPECT_EQ(trianglesWithCarAt(reach + 60), near) << "without the layer's distance the fog alone would show it";
}

// A level's scenery (fences, trees, buildings, kerbs) is drawn merged into a few batches: the
// camera on level 28 looks along a fence line and past a wood, which, drawn piece by piece,
// costs over a hundred more draw calls.
TEST(DrawingLevelCamera, TheScenerysPiecesAreDrawnMergedIntoBatches) {
    TestGame game(GameOptions{.windowWidth = 320, .windowHeight = 180});
    game->Settings().SetInt("UserData_nowlevel", 28);
    game->Scenes().LoadNow("ingame");
    game.Run(3s);
    game.Shot();
    const int merged = game->Get<engine::Renderer>().LastFrame().drawCalls;

    int pieces = 0;
    for (auto* batch : game->FindObjectsOfType<BatchScene>())
        for (auto* r : batch->Object().GetComponentsInChildren<engine::MeshRenderer>(true)) {
            EXPECT_TRUE(r->isStatic) << r->Object().Name();
            r->isStatic = false;
            ++pieces;
        }
    EXPECT_GT(pieces, 100) << "the level's fences, trees and buildings";
    game.Shot();
    EXPECT_GT(game->Get<engine::Renderer>().LastFrame().drawCalls, merged + 100);
}

/// What stands between the vehicle and the main camera, by name; empty when the camera sees it.
/// Vehicles, traffic, people and the unseen edge walls do not count.
std::string InTheWay(TestGame& game, vehicle::VehicleDrive& vehicle) {
    auto* eye = game->FindWithTag("MainCamera");
    if (!eye) return "no camera";
    const engine::Vec3 from = vehicle.GetTransform().Position() + engine::Vec3(0, 2, 0);
    const engine::Vec3 line = eye->GetTransform().Position() - from;
    if (glm::length(line) < 0.5f) return "";
    uint32_t mask = engine::kDefaultRaycastLayers;
    for (const char* layer : {"Vehicle", "GuardRail"})
        mask &= ~engine::LayerMask::Of(engine::LayerMask::NameToLayer(layer)).bits;
    mask &= ~((1u << kHumanLayer) | (1u << kNpcCarLayer));
    engine::RaycastHit hit;
    if (!game->Get<engine::Physics>().Raycast(from, glm::normalize(line), hit, glm::length(line), mask)) return "";
    return hit.transform ? hit.transform->Object().Name() : "?";
}

// At the start of every level the chase camera, once settled behind the vehicle, sees it: no
// building stands between them, and the camera is not inside one (level 14's truck started with
// its camera in the depot's office, which showed only dark walls). Vehicles, traffic, people
// and the unseen edge walls do not count.
class LevelStartView : public ::testing::TestWithParam<int> {};

TEST_P(LevelStartView, TheCameraSeesTheVehicleOnceItHasSettled) {
    TestGame game;
    testing_support::LoadLevel(game, GetParam());
    game.Run(3s);
    auto* rules = CarParkGameRule::single->Get();
    ASSERT_TRUE(rules && rules->userCar);
    auto* eye = game->FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(InTheWay(game, *rules->userCar), "");
}

// Level 5 ends by backing the truck up to the warehouse's dock, where the chase camera, behind
// the truck, stood inside the warehouse and showed a grey wall for the last twelve seconds. The
// camera now comes in short of the building and the truck stays in sight all the way in.
TEST(LevelDetails, TheTruckStaysInSightWhileItBacksUpToTheWarehouseDock) {
    TestGame game;
    testing_support::LoadLevel(game, 5);
    const std::string route =
        testing_support::ReadFile(std::filesystem::path(KERBSIDE_SOURCE_DIR) / "tests/playtest/routes/Level5.json");
    playtest::Driver driver(game.Engine(), playtest::Route::FromValue(engine::Value::Parse(route)));
    auto* rules = CarParkGameRule::single->Get();
    ASSERT_TRUE(rules && rules->userCar);
    auto& rig = testing_support::On<SmoothFollow>(game, "CameraRig");
    int seen = 0;
    for (int frame = 0; frame < 60 * 90 && !driver.Step(*rules->userCar); ++frame) {
        game.Frames(1);
        if (frame % 30 != 0) continue;
        ++seen;
        const std::string what = InTheWay(game, *rules->userCar);
        EXPECT_EQ(what, "") << "at " << frame / 60.0f << " s, in the view "
                            << (rig.nowFollowData ? rig.nowFollowData->name : std::string());
    }
    driver.Release();
    EXPECT_GT(seen, 60) << "the route took over half a minute";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartView, ::testing::Range(1, 41),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

}  // namespace
