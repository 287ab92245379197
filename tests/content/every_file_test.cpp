#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/value.h"
#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/level_triggers.h"
#include "gameplay/world/traffic.h"
#include "services/roads/road_spline.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

namespace fs = std::filesystem;

/// Names of the JSON files under a content folder, without the extension, with '/' between folders.
std::vector<std::string> Names(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Builds every level template in turn, hands it to `check` with its name, and takes it down.
template <class F>
void ForEveryLevel(TestGame& game, F&& check) {
    const fs::path levels = game->Config().contentDir / "templates" / "Level";
    for (const auto& name : Names(levels)) {
        SCOPED_TRACE(name);
        auto& level = game->InstantiateOrThrow("Level/" + name);
        check(level, name);
        game->DestroyImmediate(level);
    }
}

TEST(Content, EverySceneLoadsAndRunsASecondWithoutAFault) {
    TestGame game;
    const fs::path scenes = game->Config().contentDir / "scenes";
    for (const auto& name : Names(scenes)) {
        SCOPED_TRACE(name);
        TestGame run;
        EXPECT_NO_THROW(run->Scenes().LoadNow(name));
        run.Frames(60);
        EXPECT_EQ(run->Faults(), 0);
    }
}

TEST(Content, EveryTemplateMakesAnObject) {
    TestGame game;
    const fs::path templates = game->Config().contentDir / "templates";
    for (const auto& name : Names(templates)) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(game->InstantiateOrThrow(name));
    }
    game.Frames(2);
}

// Traffic comes to life only at the spawn points the authoring tool lays along the roads
// (`CreatPoints`); a level whose traffic system has roads but no points stays empty.
TEST(Content, EveryLevelWithTrafficHasSpawnPointsOnItsRoads) {
    TestGame game;
    int withTraffic = 0;
    ForEveryLevel(game, [&](engine::SceneObject& level, const std::string&) {
        for (auto* traffic : level.GetComponentsInChildren<EasyTrafficSystem>(true)) {
            ++withTraffic;
            ASSERT_TRUE(traffic->creatCarTriggerParent);
            EXPECT_FALSE(
                traffic->creatCarTriggerParent->Object().GetComponentsInChildren<CreatCarTrigger>(true).empty());
        }
    });
    EXPECT_GE(withTraffic, 6);
}

// A traffic car drives its lane's control points in order and sets off from a spawn point towards
// the first of them: a lane whose points double back sends its cars the wrong way down the road.
TEST(Content, EveryTrafficLaneRunsOneWayFromItsSpawnPoints) {
    TestGame game;
    auto flat = [](engine::Vec3 v) { return engine::Vec2(v.x, v.z); };
    ForEveryLevel(game, [&](engine::SceneObject& level, const std::string&) {
        for (auto* road : level.GetComponentsInChildren<roads::RoadSpline>(true)) {
            auto points = road->ControlPoints();
            for (size_t i = 1; i + 1 < points.size(); ++i) {
                engine::Vec2 in = flat(points[i]->GetTransform().Position() - points[i - 1]->GetTransform().Position());
                engine::Vec2 out =
                    flat(points[i + 1]->GetTransform().Position() - points[i]->GetTransform().Position());
                EXPECT_GT(glm::dot(in, out), -0.9f * glm::length(in) * glm::length(out))
                    << road->Object().Name() << " turns straight back at " << points[i]->Object().Name();
            }
        }
        for (auto* spawn : level.GetComponentsInChildren<CreatCarTrigger>(true)) {
            if (!spawn->target) continue;
            engine::Vec2 to = flat(spawn->target->GetTransform().Position() - spawn->GetTransform().Position());
            if (glm::length(to) < 1) continue;
            EXPECT_GT(glm::dot(to, flat(spawn->GetTransform().Forward())), 0)
                << "a spawn point faces away from " << spawn->target->Object().Path();
        }
    });
}

// Leaving a level's ground is a crash: every level is ringed by edge triggers, and the way the
// test driver takes, from the start on, stays inside the ring.
TEST(Content, EveryLevelIsRingedByEdgesThatItsRouteStaysInside) {
    TestGame game;
    const fs::path routes = fs::path(KERBSIDE_SOURCE_DIR) / "tests/playtest/routes";
    constexpr float kReach = 1000;   // metres
    constexpr float kStep = 0.5f;    // metres, under the edges' thickness
    constexpr float kClearance = 4;  // metres from the leading axle to an edge
    ForEveryLevel(game, [&](engine::SceneObject& level, const std::string& name) {
        std::vector<engine::BoxCollider*> edges;
        for (auto* edge : level.GetComponentsInChildren<OutSideTriger>(true))
            if (auto* box = edge->Object().GetComponent<engine::BoxCollider>(); box && box->isTrigger)
                edges.push_back(box);
        auto onEdge = [&](engine::Vec3 p) {
            for (auto* box : edges) {
                engine::Vec3 local = box->GetTransform().InverseTransformPoint(p) - box->center;
                engine::Vec3 half = box->size * 0.5f;
                if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z) return true;
            }
            return false;
        };
        std::vector<engine::Vec3> way;
        for (auto* start : level.GetComponentsInChildren<SetCarPositionNode>(true))
            way.push_back(start->GetTransform().Position());
        std::ifstream file(routes / (name + ".json"));
        ASSERT_TRUE(file) << "a route for the test driver";
        std::stringstream text;
        text << file.rdbuf();
        // Every few metres of the way is close enough to tell.
        const engine::Value route = engine::Value::Parse(text.str());
        for (const auto& stretch : route["stretches"].AsArray()) {
            // A small car's ways and those on a moving deck are not the player's vehicle's.
            if (stretch["car"].IsString() || stretch["frame"].IsString()) continue;
            const auto& points = stretch["points"].AsArray();
            for (size_t i = 0; i < points.size(); ++i)
                if (i % 3 == 0 || i + 1 == points.size())
                    way.push_back({points[i][0].AsFloat(), 0, points[i][1].AsFloat()});
        }
        ASSERT_GT(way.size(), 1u);
        for (const auto& p : way) {
            ASSERT_FALSE(onEdge(p)) << p.x << ", " << p.z;
            for (engine::Vec3 dir :
                 {engine::Vec3(1, 0, 0), engine::Vec3(-1, 0, 0), engine::Vec3(0, 0, 1), engine::Vec3(0, 0, -1)}) {
                float hit = 0;
                for (float d = kStep; d < kReach && hit == 0; d += kStep)
                    if (onEdge(p + dir * d)) hit = d;
                ASSERT_GT(hit, 0) << "no edge beyond " << p.x << ", " << p.z;
                EXPECT_GE(hit, kClearance) << p.x << ", " << p.z;
            }
        }
    });
}

// The level rules and the transporter's deck tell a small car by its name: one named otherwise is
// driven with the transporter's views, and the deck view flickers on and off under it.
TEST(Content, EverySmallCarInALevelIsNamedAsOne) {
    TestGame game;
    int smallCars = 0;
    ForEveryLevel(game, [&](engine::SceneObject& level, const std::string&) {
        for (auto* car : level.GetComponentsInChildren<vehicle::VehicleDrive>(true)) {
            if (!car->Object().CompareTag("SmallCar")) continue;
            ++smallCars;
            EXPECT_NE(car->Object().Name().find("SmallCar"), std::string::npos) << car->Object().Path();
        }
    });
    EXPECT_GE(smallCars, 12);
}

}  // namespace

// The try-out yard is made from the in-game scene: it has every root of it, the level rules set to
// place no level of their own but the yard's steps, and the in-game scene itself is untouched.
TEST(Content, TheTryOutYardIsTheInGameSceneWithItsOwnSteps) {
    TestGame game;
    auto rootNames = [&] {
        std::vector<std::string> names;
        for (auto* r : game->Scenes().Active()->Roots()) names.push_back(r->Name());
        return names;
    };
    game->Scenes().LoadNow("ingame");
    std::vector<std::string> ingame = rootNames();
    auto* rules = game->FindObjectOfType<CarParkGameRule>();
    ASSERT_NE(rules, nullptr);
    EXPECT_FALSE(rules->EditorLevel);

    game->Scenes().LoadNow("MissionTryOut");
    std::vector<std::string> yard = rootNames();
    // The in-game scene's own roots come first in both (the level it places follows them there).
    ASSERT_GE(yard.size(), 8u);
    ASSERT_GT(ingame.size(), yard.size() - 1);
    EXPECT_TRUE(std::equal(yard.begin(), yard.end() - 1, ingame.begin()));
    EXPECT_EQ(yard.back(), "TryOutLevel");
    rules = game->FindObjectOfType<CarParkGameRule>();
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(rules->EditorLevel) << "changed, not added: one set of level rules";
    ASSERT_TRUE(rules->gameStart);
    EXPECT_EQ(rules->gameStart->Object().Name(), "TryOutLevel");
    EXPECT_EQ(game->Faults(), 0);
}
