#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/type.h"

namespace roads {
class RoadControlPoint;
class RoadSpline;
}  // namespace roads

class CreatCarTrigger;
class NpcCar;

/// The road scene's light traffic, which lives only around the player, and the store of the
/// poses a reset puts the player's vehicle and its trailer back at.
class EasyTrafficSystem : public engine::Component {
public:
    engine::Ref<engine::Transform> roadParent;
    std::vector<engine::Ref<roads::RoadSpline>> roads;
    std::vector<std::string> cars;  ///< Templates of the traffic cars.
    float creatPointDistance = 10;  ///< Metres between spawn triggers along a road.
    engine::Ref<engine::Transform> creatCarTriggerParent;
    std::vector<engine::Ref<NpcCar>> npcList;
    int maxNpc = 10;
    bool canUse = false;
    /// The stored respawn pose of the player's vehicle, already raised by one metre.
    engine::Vec3 oldCarPosition{0}, oldCarAngle{0};
    engine::Vec3 oldFouPosition{0}, oldFouAngle{0};

    /// Authoring: lays the spawn triggers along every road again.
    void CreatPoints();
    void ClearPoints();
    /// May put a traffic car on the road at the trigger.
    void CreatCar(CreatCarTrigger& trigger);
    void FreashPoint(engine::Vec3 position, engine::Vec3 angles);
    void FreashFouPoint(engine::Vec3 position, engine::Vec3 angles);
    void SetCarPoint(engine::Transform& t) const;
    void SetFouPoint(engine::Transform& t) const;

    static void Describe(engine::Type<EasyTrafficSystem>& type);

private:
    void Start() override;
    void HideRoads();
    void AllowSpawning();
};

/// A spawn trigger on a road: traffic may appear here when the player's surroundings reach
/// it, and the player's vehicle passing it records where a reset puts it back.
class CreatCarTrigger : public engine::Component {
public:
    engine::Ref<EasyTrafficSystem> rootSystem;
    engine::Ref<roads::RoadControlPoint> target;  ///< Where cars spawned here drive first.
    std::vector<engine::Ref<engine::SceneObject>> occupyCars;

    /// The first control point of the spline at or beyond `parameter`.
    static roads::RoadControlPoint* GetTarget(const roads::RoadSpline& spline, float parameter);
    void ClearEmpty();

    static void Describe(engine::Type<CreatCarTrigger>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void RecordRespawn(const engine::SceneObject& marker) const;
};

/// A traffic car: drives from control point to control point, hugs the ground, stops for what
/// is ahead, stands a while after being hit, and goes when it leaves the player's surroundings.
class NpcCar : public engine::Component {
public:
    enum class NpcCarState { run = 0, hit = 1, pause = 2 };

    float barrierResumeDelay = 5;  ///< Seconds to wait once the way ahead is clear.
    float barrierResumeDelayLeft = -1;
    engine::Ref<roads::RoadControlPoint> target;
    engine::Ref<engine::Transform> ray;  ///< The probe's origin and direction, at the nose.
    float rayDistance = 0.5f;            ///< Metres.
    float speed = 5;                     ///< Metres a second when cruising.
    float hitSleepTime = 5;              ///< Seconds standing after a hit.
    engine::LayerMask groundLayer;
    engine::LayerMask barrierLayer;
    NpcCarState state = NpcCarState::run;
    float nowSpeed = 0;
    std::vector<engine::Ref<engine::Transform>> wheels;
    engine::Vec3 point1{0}, point2{0};

    void Run();
    bool DetectBarrier();
    bool DetectReachTarget();
    void ChangeToRun();
    void Pause() {}
    void Hit() {}

    static void Describe(engine::Type<NpcCar>& type);

private:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerExit(engine::Collider& other) override;
    void HugGround(float dt);
};

/// At a road's last control point: where traffic may carry on.
class TrafficPointInfo : public engine::Component {
public:
    std::vector<engine::Ref<roads::RoadControlPoint>> nextSegments;

    /// A random way on; null when there is none.
    roads::RoadControlPoint* GetNextTarget() const;

    static void Describe(engine::Type<TrafficPointInfo>& type);
};

template <>
struct engine::EnumNames<NpcCar::NpcCarState> {
    static constexpr const char* names[] = {"run", "hit", "pause"};
};
