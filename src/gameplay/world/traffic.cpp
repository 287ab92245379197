/*
 * Runs light road traffic around the player and keeps the poses a reset uses. Spawn triggers are
 * laid along the road splines beforehand, each linked to the system and to a control point ahead.
 * In play, when the player's surroundings reach a trigger with no traffic in it, the system may
 * create a car there, which steers from control point to control point until a road offers no way
 * on or the surroundings leave it. The same triggers store respawn poses in the system when the
 * player's marker enters. Spawning stays shut until a timed step after Start opens it.
 */
#include "gameplay/world/traffic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "gameplay/level/car_park_game_rule.h"
#include "services/roads/road_spline.h"
#include "services/vehicle/vehicle_drive.h"

// Reachable by name: EasyTrafficSystem::CreatPoints, ClearPoints (authoring), the timed steps
// "HideRoads" and "AllowSpawning"; NpcCar::ChangeToRun (timed, after a hit).

namespace {

const char* const kTriggerTemplate = "CarTriggerPoint";
// Surroundings and marker are recognised by exact object name, so renaming either in a scene stops
// spawning or pose recording without an error.
const char* const kSurroundings = "CarMainTrigger";
const char* const kMarker = "ParkCube";
const char* const kTrafficLayer = "NpcCar";
constexpr float kHideRoadsAfter = 0.1f;  ///< Seconds of game time.
constexpr float kSpawningAfter = 1;      ///< Seconds of game time.
constexpr int kSpawnThreshold = 30;      ///< A draw of 0..99 above this spawns.
constexpr float kRespawnLift = 1;        ///< Metres.
constexpr float kSteerRate = 2;          ///< Share of the way to the target heading a second.
constexpr float kGroundRayLift = 10;     ///< Metres above the car the ground ray starts.
constexpr float kGroundRayLength = 20;   ///< Metres.
constexpr float kTiltRate = 5;           ///< Share of the way to the ground's tilt a second.
constexpr float kArrival = 6;            ///< Metres, on the ground plane.
constexpr float kHardStop = 60;          ///< Metres a second squared.
constexpr float kPullAway = 3;           ///< Metres a second squared.
constexpr float kWheelTurn = 100;        ///< Degrees of wheel turn a metre.

/// The traffic car a collider belongs to: its body's object, or its own.
engine::SceneObject& CarOf(engine::Collider& c) {
    // Colliders may sit on child objects; going through the body gives them one identity, which
    // the occupancy list compares by address.
    if (auto* body = c.AttachedRigidbody()) return body->Object();
    return c.Object();
}

bool OnTrafficLayer(const engine::SceneObject& o) {
    int layer = engine::LayerMask::NameToLayer(kTrafficLayer);
    // A negative index stands for an unknown layer name, and then no object counts as traffic.
    return layer >= 0 && o.Layer() == layer;
}

float Yaw(const engine::Transform& t) { return t.EulerAngles().y; }

}  // namespace

// ---- EasyTrafficSystem ----

void EasyTrafficSystem::Start() {
    // Both steps are looked up by name, so the strings must match the names bound in Describe.
    Invoke("HideRoads", kHideRoadsAfter);
    Invoke("AllowSpawning", kSpawningAfter);
}

void EasyTrafficSystem::HideRoads() {
    // Traffic needs only where the control points are, not the roads' own objects.
    for (auto& road : roads)
        if (road) road->Object().SetActive(false);
}

void EasyTrafficSystem::AllowSpawning() { canUse = true; }

void EasyTrafficSystem::ClearPoints() {
    if (!creatCarTriggerParent) return;
    // Every trigger below the parent, however deep; one inside another goes with it.
    auto& parent = creatCarTriggerParent->Object();
    // Collected first and destroyed afterwards, so the hierarchy doesn't change while it is
    // searched. References are kept because a nested trigger may already be gone when its turn
    // comes.
    std::vector<engine::Ref<engine::SceneObject>> old;
    for (auto* trigger : parent.GetComponentsInChildren<CreatCarTrigger>(true))
        if (&trigger->Object() != &parent) old.emplace_back(&trigger->Object());
    for (auto& o : old)
        if (o) GetEngine().DestroyImmediate(*o);
}

void EasyTrafficSystem::CreatPoints() {
    ClearPoints();
    roads.clear();
    if (roadParent)
        for (auto* spline : roadParent->Object().GetComponentsInChildren<roads::RoadSpline>(true))
            roads.emplace_back(spline);
    // A spacing of zero or less would never move `d` forward, and the loop below would not end. By
    // now the old triggers are already removed and the road list is rebuilt.
    if (!creatCarTriggerParent || creatPointDistance <= 0) return;
    for (auto& road : roads) {
        road->Refresh();
        for (float d = 0;; d += creatPointDistance) {
            // Stepping in metres keeps the spacing even along the road. At 10 m, a 35 m road gets
            // triggers at 0, 10, 20 and 30 m; at 40 m the parameter has reached 1 and the road is
            // done.
            float t = road->DistanceToParameter(d);
            if (t >= 1) break;
            auto& o = GetEngine().InstantiateOrThrow(kTriggerTemplate, creatCarTriggerParent.Get());
            o.SetName(kTriggerTemplate);
            auto& trigger = o.GetOrAddComponent<CreatCarTrigger>();
            trigger.rootSystem = engine::Ref<EasyTrafficSystem>(this);
            // Null when no control point lies at or beyond `t`; such a trigger spawns nothing but
            // can still record a respawn pose.
            trigger.target = engine::Ref<roads::RoadControlPoint>(CreatCarTrigger::GetTarget(*road, t));
            o.GetTransform().SetPositionAndRotation(road->Position(t), engine::LookRotation(road->Tangent(t)));
        }
    }
}

void EasyTrafficSystem::CreatCar(CreatCarTrigger& trigger) {
    if (!canUse || cars.empty()) return;
    // Draws 0 to 30 give up and 31 to 99 go on, so about 69 attempts in 100 get past this line.
    if (GetEngine().GetRandom().Range(0, 100) <= kSpawnThreshold) return;
    // Destroyed cars leave null references; dropping them first keeps them from using up `maxNpc`.
    std::erase_if(npcList, [](const engine::Ref<NpcCar>& c) { return !c; });
    if (static_cast<int>(npcList.size()) >= maxNpc) return;
    const std::string& model =
        cars[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(cars.size())))];
    auto& car = GetEngine().InstantiateOrThrow(model);
    car.GetTransform().SetPositionAndRotation(trigger.GetTransform().Position(),
                                              engine::LookRotation(trigger.GetTransform().Forward()));
    auto* npc = car.GetComponent<NpcCar>();
    // The car is already in the scene at this point, so it has to be removed again; it never
    // enters `npcList`.
    if (!npc) {
        engine::LogError("traffic car \"" + model + "\" has no NpcCar");
        GetEngine().Destroy(car);
        return;
    }
    npc->target = trigger.target;
    npcList.emplace_back(npc);
}

void EasyTrafficSystem::FreashPoint(engine::Vec3 position, engine::Vec3 angles) {
    // The lift is stored with the pose: a height of 2 m is kept as 3 m. SetCarPoint applies it as
    // it stands, so callers must not add it again.
    oldCarPosition = position + engine::kUp * kRespawnLift;
    oldCarAngle = angles;
    engine::LogInfo("记录点");
}

void EasyTrafficSystem::FreashFouPoint(engine::Vec3 position, engine::Vec3 angles) {
    oldFouPosition = position + engine::kUp * kRespawnLift;
    oldFouAngle = angles;
}

void EasyTrafficSystem::SetCarPoint(engine::Transform& t) const {
    t.SetPositionAndRotation(oldCarPosition, engine::EulerToQuat(oldCarAngle));
}

void EasyTrafficSystem::SetFouPoint(engine::Transform& t) const {
    t.SetPositionAndRotation(oldFouPosition, engine::EulerToQuat(oldFouAngle));
}

void EasyTrafficSystem::Describe(engine::Type<EasyTrafficSystem>& type) {
    using T = EasyTrafficSystem;
    type.Field("roadParent", &T::roadParent)
        .Field("roads", &T::roads)
        .Field("cars", &T::cars)
        .Field("creatPointDistance", &T::creatPointDistance)
        .Field("creatCarTriggerParent", &T::creatCarTriggerParent)
        .State("npcList", &T::npcList)
        .Field("maxNpc", &T::maxNpc)
        .State("canUse", &T::canUse)
        .State("oldCarPosition", &T::oldCarPosition)
        .State("oldCarAngle", &T::oldCarAngle)
        .State("oldFouPosition", &T::oldFouPosition)
        .State("oldFouAngle", &T::oldFouAngle)
        .Method("CreatPoints", &T::CreatPoints)
        .Method("ClearPoints", &T::ClearPoints)
        .Method("FreashPoint", &T::FreashPoint)
        .Method("FreashFouPoint", &T::FreashFouPoint)
        .Method("HideRoads", &T::HideRoads)
        .Method("AllowSpawning", &T::AllowSpawning);
}

// ---- CreatCarTrigger ----

roads::RoadControlPoint* CreatCarTrigger::GetTarget(const roads::RoadSpline& spline, float parameter) {
    // Relies on the control points coming in rising parameter order. With points at 0, 0.5 and 1,
    // a parameter of 0.3 gives the one at 0.5.
    for (auto* p : spline.ControlPoints())
        if (p->parameter >= parameter) return p;
    return nullptr;
}

void CreatCarTrigger::ClearEmpty() {
    std::erase_if(occupyCars, [](const engine::Ref<engine::SceneObject>& o) { return !o; });
}

void CreatCarTrigger::OnTriggerEnter(engine::Collider& other) {
    const auto& o = other.Object();
    // Only the traffic half needs a target; the marker check further down runs without one.
    if (target) {
        auto& car = CarOf(other);
        if (OnTrafficLayer(car)) {
            // A car with several colliders may enter more than once but is listed a single time.
            bool known = std::any_of(occupyCars.begin(), occupyCars.end(),
                                     [&](const engine::Ref<engine::SceneObject>& r) { return r.Get() == &car; });
            if (!known) occupyCars.emplace_back(&car);
        } else if (o.Name() == kSurroundings) {
            // A car destroyed inside the trigger leaves a null reference that would make the place
            // look occupied.
            ClearEmpty();
            if (occupyCars.empty() && rootSystem) rootSystem->CreatCar(*this);
        }
    }
    if (o.Name() == kMarker) RecordRespawn(o);
}

void CreatCarTrigger::OnTriggerExit(engine::Collider& other) {
    auto& car = CarOf(other);
    if (!OnTrafficLayer(car)) return;
    std::erase_if(occupyCars, [&](const engine::Ref<engine::SceneObject>& r) { return r.Get() == &car; });
}

void CreatCarTrigger::RecordRespawn(const engine::SceneObject& marker) const {
    auto* rules = CarParkGameRule::single->Get();
    if (!rules || !rootSystem) return;
    // The trigger's own pose serves a vehicle without a truck body. Otherwise the actual poses of
    // both parts are stored further down, each raised by the same metre, so they go back in the
    // same position relative to each other.
    if (rules->SmallCarChangeCameraFlag || !rules->truckBody) {
        // The pose faces the way the vehicle drives, with or against the road.
        const auto& t = GetTransform();
        engine::Vec3 angles = t.EulerAngles();
        // With the trigger at yaw 10 and the marker at 200, the difference is 170, so 190 is
        // stored. Up to 90 degrees apart, the trigger's yaw is kept.
        if (std::abs(engine::DeltaAngle(Yaw(marker.GetTransform()), angles.y)) > 90) angles.y += 180;
        rootSystem->FreashPoint(t.Position(), angles);
        return;
    }
    if (rules->userCar)
        rootSystem->FreashPoint(rules->userCar->GetTransform().Position(),
                                rules->userCar->GetTransform().EulerAngles());
    rootSystem->FreashFouPoint(rules->truckBody->GetTransform().Position(),
                               rules->truckBody->GetTransform().EulerAngles());
}

void CreatCarTrigger::Describe(engine::Type<CreatCarTrigger>& type) {
    type.Field("rootSystem", &CreatCarTrigger::rootSystem)
        .Field("target", &CreatCarTrigger::target)
        .State("occupyCars", &CreatCarTrigger::occupyCars);
}

// ---- NpcCar ----

void NpcCar::Start() { nowSpeed = speed; }

void NpcCar::Update() {
    // In any other state the whole step is skipped: no steering, wheel turn or countdown.
    if (state == NpcCarState::run) Run();
}

void NpcCar::Run() {
    float dt = GetEngine().GetClock().DeltaTime();
    if (dt <= 0) return;
    // The car is moved by writing its transform, so the body is put to sleep each frame to keep
    // physics from moving it as well.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->Sleep();
    auto& t = GetTransform();
    if (target) {
        engine::Vec3 to = engine::SafeNormalize(target->GetTransform().Position() - t.Position());
        // Turns gradually: in a frame of 0.02 s the heading goes 4% of the way to the target. A
        // blend that cancels out to zero gives no direction, and the rotation is then kept.
        engine::Vec3 forward = engine::SafeNormalize(engine::Lerp(t.Forward(), to, kSteerRate * dt));
        if (forward != engine::Vec3(0)) t.SetRotation(engine::LookRotation(forward, t.Up()));
    }
    HugGround(dt);
    // Uses the speed settled in the previous frame; the barrier check below sets the one for the
    // next.
    t.SetPosition(t.Position() + t.Forward() * (nowSpeed * dt));
    // True only with a live target, so `reached` isn't null inside.
    if (DetectReachTarget()) {
        auto* reached = target.Get();
        roads::RoadControlPoint* next = nullptr;
        if (reached->IsLast()) {
            if (auto* info = reached->GetComponent<TrafficPointInfo>()) next = info->GetNextTarget();
        } else {
            next = reached->Next();
        }
        if (!next) {
            // The road ends here with no way on: the car leaves the road rather than stand.
            GetEngine().Destroy(Object());
            return;
        }
        target = engine::Ref<roads::RoadControlPoint>(next);
    }
    // While the way is blocked the delay is refilled every frame, so the wait is counted from the
    // moment it clears. Below zero the countdown rests, which is also how a new car starts.
    if (DetectBarrier())
        barrierResumeDelayLeft = barrierResumeDelay;
    else if (barrierResumeDelayLeft >= 0)
        barrierResumeDelayLeft -= dt;
    // From 5 m/s the car stops in about 0.08 s, but needs about 1.7 s to get back to that speed.
    if (barrierResumeDelayLeft > 0)
        nowSpeed = engine::MoveTowards(nowSpeed, 0, kHardStop * dt);
    else
        nowSpeed = engine::MoveTowards(nowSpeed, speed, kPullAway * dt);
    // At 5 m/s a frame of 0.02 s covers 0.1 m and turns each wheel by 10 degrees.
    for (auto& w : wheels)
        if (w) w->Rotate(engine::Vec3(nowSpeed * dt * kWheelTurn, 0, 0));
}

void NpcCar::HugGround(float dt) {
    auto& t = GetTransform();
    engine::RaycastHit hit;
    // The ray covers 10 m above to 10 m below the car along its own up axis. A miss leaves the
    // pose unchanged.
    engine::Vec3 origin = t.Position() + t.Up() * kGroundRayLift;
    if (!engine::Physics::Of(GetEngine()).Raycast(origin, -t.Up(), hit, kGroundRayLength, groundLayer.bits)) return;
    engine::Vec3 forward = t.Forward();
    // Takes out the part of the heading along the ground normal, leaving the direction along the
    // slope. It is zero when the car points straight along the normal.
    engine::Vec3 flat = engine::SafeNormalize(forward - hit.normal * glm::dot(forward, hit.normal));
    if (flat == engine::Vec3(0)) return;
    engine::Quat goal = engine::LookRotation(flat, hit.normal);
    // The position snaps to the ground at once while the tilt eases in; the clamp stops frames
    // longer than 0.2 s from overshooting.
    t.SetPositionAndRotation(hit.point, glm::slerp(t.Rotation(), goal, std::clamp(kTiltRate * dt, 0.0f, 1.0f)));
}

bool NpcCar::DetectReachTarget() {
    if (!target) return false;
    point1 = GetTransform().Position();
    point2 = target->GetTransform().Position();
    // Height is ignored, so a point above or below the car can still be reached: 3 m off on one
    // axis and 4 m on the other is 5 m, within the 6 m limit.
    point1.y = point2.y = 0;
    return glm::length(point1 - point2) < kArrival;
}

bool NpcCar::DetectBarrier() {
    if (!ray) return false;
    return engine::Physics::Of(GetEngine()).Raycast(ray->Position(), ray->Forward(), rayDistance, barrierLayer.bits);
}

void NpcCar::ChangeToRun() { state = NpcCarState::run; }

void NpcCar::OnCollisionEnter(const engine::Collision& collision) {
    // A car already standing ignores further hits, so its timer isn't started twice. Contact with
    // something that has no rigidbody doesn't stop it.
    if (state != NpcCarState::run || !collision.rigidbody) return;
    // Two traffic cars touching nose to tail: only the one behind stands. Were both to stand, they
    // would wake into each other every time and stand for good, and the road with them.
    if (auto* other = collision.rigidbody->Object().GetComponent<NpcCar>()) {
        engine::Vec3 toOther = other->GetTransform().Position() - GetTransform().Position();
        // A negative product puts the other car behind, so this one drives on. Head-on, each has
        // the other in front and both stand.
        if (glm::dot(toOther, GetTransform().Forward()) < 0) return;
    }
    state = NpcCarState::hit;
    // From zero, the car pulls away gradually once ChangeToRun lets it move again.
    nowSpeed = 0;
    Invoke("ChangeToRun", hitSleepTime);
}

void NpcCar::OnTriggerExit(engine::Collider& other) {
    // `npcList` isn't touched here; CreatCar drops the dead reference before it next counts the
    // cars.
    if (other.Object().Name() == kSurroundings) GetEngine().Destroy(Object());
}

void NpcCar::Describe(engine::Type<NpcCar>& type) {
    type.Field("barrierResumeDelay", &NpcCar::barrierResumeDelay)
        .State("barrierResumeDelayLeft", &NpcCar::barrierResumeDelayLeft)
        .State("target", &NpcCar::target)
        .Field("ray", &NpcCar::ray)
        .Field("rayDistance", &NpcCar::rayDistance)
        .Field("speed", &NpcCar::speed)
        .Field("hitSleepTime", &NpcCar::hitSleepTime)
        .Field("groundLayer", &NpcCar::groundLayer)
        .Field("barrierLayer", &NpcCar::barrierLayer)
        .State("state", &NpcCar::state)
        .State("nowSpeed", &NpcCar::nowSpeed)
        .Field("wheels", &NpcCar::wheels)
        .Method("ChangeToRun", &NpcCar::ChangeToRun)
        .Method("Pause", &NpcCar::Pause)
        .Method("Hit", &NpcCar::Hit);
}

// ---- TrafficPointInfo ----

roads::RoadControlPoint* TrafficPointInfo::GetNextTarget() const {
    std::vector<roads::RoadControlPoint*> ways;
    // Unset entries are left out before the draw, so each remaining way has an equal chance. With
    // none left, the null result makes NpcCar::Run remove the car.
    for (const auto& s : nextSegments)
        if (s) ways.push_back(s.Get());
    if (ways.empty()) return nullptr;
    return ways[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(ways.size())))];
}

void TrafficPointInfo::Describe(engine::Type<TrafficPointInfo>& type) {
    type.Field("nextSegments", &TrafficPointInfo::nextSegments);
}
