/*
 * Runs a bus stop from parking to departure, and separately a station gate that opens for a
 * vehicle. ParkOK takes the walking path from the parked bus's marker, then starts two timed
 * chains: NextPeople sends passengers off one at a time, and WatchBoarding polls until they are
 * gone. The two classes share no callback: a DancePeople that finishes its path deactivates its
 * own object, and that inactive state is what WatchBoarding counts as aboard. When everyone is
 * aboard, the bus message is posted and the stop's parent object is destroyed.
 */
#include "gameplay/mission/bus_stop.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "services/message_bus/notification_center.h"
#include "ui/ui_tween.h"

// Reachable by name: BusParkMission::ParkOK (its parking area's message), NextPeople and
// WatchBoarding (timed);
// DancePeople::SetSpeed (animation events). Bus message posted: "BusPeopleGoInOver".

namespace {
constexpr float kBoardingGap = 2;  ///< Seconds of game time between passengers.
/// Seconds of game time between looks at whether everyone is aboard: about a frame.
constexpr float kBoardingWatch = 1.0f / 60;
// Together with the walking speed this sets the tightest turn: 1 m/s at 300 degrees (5.24 radians)
// a second is a circle of about 0.19 m radius, inside the 0.3 m reach. At twice the walking speed
// the radius would be 0.38 m, and a walker could circle a point without reaching it.
constexpr float kTurnRate = 300;  ///< Degrees a second.
constexpr float kWalkSpeed = 1;   ///< Metres a second.
constexpr float kClimbSpeed = 0.5f;
constexpr float kReached = 0.3f;  ///< Metres, on the ground plane.
constexpr float kGroundProbe = 50;
const char* const kDance = "dance";
const char* const kWalk = "IdleWalk";
const char* const kClimb = "UphillWalk";
}  // namespace

void BusRoadInfo::Describe(engine::Type<BusRoadInfo>& type) { type.Field("list", &BusRoadInfo::list); }

// ---- BusParkMission ----

void BusParkMission::Start() {
    // Fewer passengers each play, but a stop that lists few keeps one of them.
    std::erase_if(list, [](const engine::Ref<DancePeople>& p) { return !p; });
    int removals = GetEngine().GetRandom().Range(3, 5);
    // Three passengers allow at most 2 removals. An empty list gives -1, so the loop below doesn't
    // run.
    removals = std::min(removals, static_cast<int>(list.size()) - 1);
    for (int i = 0; i < removals; ++i) {
        size_t k = static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(list.size())));
        auto gone = list[k];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        if (gone) GetEngine().Destroy(gone->Object());
    }
}

// The first passenger leaves at once, the others through NextPeople. A null marker, or one without
// a BusRoadInfo, leaves info empty, and Walk then sends nobody.
void BusParkMission::ParkOK(const engine::Ref<engine::SceneObject>& marker) {
    detect = true;
    info = engine::Ref<BusRoadInfo>(marker ? marker->GetComponent<BusRoadInfo>() : nullptr);
    Walk(nowindex);
    UITween::ShowTween("OpenBusDoor");
    Invoke("NextPeople", kBoardingGap);
    // Timed, not per frame: the parking step that owns this area switches it off as soon as the
    // bus has parked, and the passengers board all the same.
    Invoke("WatchBoarding", kBoardingWatch);
    // Shrinks the area to nothing instead of destroying it, since this component still has its
    // timed calls to run.
    GetTransform().SetLocalScale(engine::Vec3(0));
}

// Re-arms itself until the index passes the end. With 4 passengers they leave at 0, 2, 4 and 6
// seconds, and the call at 8 seconds ends the chain.
void BusParkMission::NextPeople() {
    nowindex += 1;
    if (nowindex >= static_cast<int>(list.size())) return;
    Walk(nowindex);
    Invoke("NextPeople", kBoardingGap);
}

// A passenger that no longer exists is skipped, but its turn still takes up its gap.
void BusParkMission::Walk(int index) {
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) return;
    if (!info || info->list.empty()) return;
    list[static_cast<size_t>(index)]->WalkToTarget(info->list);
}

void BusParkMission::WatchBoarding() {
    if (!detect) return;
    // Destroyed passengers count as aboard, so they can't hold the bus back; an empty list passes
    // at the first look.
    bool aboard = std::all_of(list.begin(), list.end(),
                              [](const engine::Ref<DancePeople>& p) { return !p || !p->Object().IsActiveSelf(); });
    if (!aboard) {
        Invoke("WatchBoarding", kBoardingWatch);
        return;
    }
    // Cleared before the message goes out, so a further call returns at the top and the message is
    // not posted twice for one boarding.
    detect = false;
    UITween::HideTween("OpenBusDoor2");
    services::NotificationCenter::DefaultCenter().PostNotification(this, "BusPeopleGoInOver");
    if (auto* stop = Object().Parent()) GetEngine().Destroy(*stop);
}

void BusParkMission::Describe(engine::Type<BusParkMission>& type) {
    type.Field("list", &BusParkMission::list)
        .State("info", &BusParkMission::info)
        .State("nowindex", &BusParkMission::nowindex)
        .State("detect", &BusParkMission::detect)
        .Method("ParkOK", &BusParkMission::ParkOK)
        .Method("NextPeople", &BusParkMission::NextPeople)
        .Method("WatchBoarding", &BusParkMission::WatchBoarding);
}

// ---- DancePeople ----

void DancePeople::Start() {
    if (auto* animator = GetComponent<engine::Animator>())
        animator->Play(kDance, -1, GetEngine().GetRandom().Range(0.0f, 0.9f));
}

// The path comes by value: dropping empty points here leaves the bus's own list intact for the
// next passenger.
void DancePeople::WalkToTarget(std::vector<engine::Ref<engine::Transform>> points) {
    std::erase_if(points, [](const engine::Ref<engine::Transform>& p) { return !p; });
    if (points.empty()) return;
    walkPoints = std::move(points);
    walkToTarget = true;
    if (auto* animator = GetComponent<engine::Animator>()) animator->CrossFade(kWalk, 0.1f);
    auto& t = GetTransform();
    const auto& last = *walkPoints.back();
    // The test is in the last point's local frame, so it holds whichever way the bus is facing.
    // With 4 points the walk then starts at index 2, from where the passenger stands.
    if (last.InverseTransformPoint(t.Position()).x > 0 && walkPoints.size() >= 2) {
        // Already on the door's side: only the last two points are left.
        nowPoint = static_cast<int>(walkPoints.size()) - 2;
        return;
    }
    nowPoint = 0;
    engine::Vec3 at = t.Position();
    at.x = walkPoints.front()->Position().x;
    at.z = walkPoints.front()->Position().z;
    t.SetPosition(at);
    engine::RaycastHit hit;
    // Drops the passenger onto whatever lies below the first point; with no hit it keeps its old
    // height.
    if (engine::Physics::Of(GetEngine()).Raycast(at, -t.Up(), hit, kGroundProbe)) t.SetPosition(hit.point);
}

void DancePeople::SetSpeed() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->speed = 1;
}

void DancePeople::Update() {
    if (!walkToTarget) return;
    if (nowPoint < 0 || nowPoint >= static_cast<int>(walkPoints.size()) || !walkPoints[static_cast<size_t>(nowPoint)]) {
        walkToTarget = false;
        return;
    }
    float dt = GetEngine().GetClock().DeltaTime();
    auto& t = GetTransform();
    engine::Vec3 goal = walkPoints[static_cast<size_t>(nowPoint)]->Position();
    engine::Vec3 to = goal - t.Position();
    to.y = 0;
    // Almost on top of the goal the direction means nothing, so the heading is kept.
    if (glm::length(to) > 1e-4f) {
        // Yaw 0 faces +z, hence x before z: a goal straight along +x gives 90 degrees. At 60
        // frames a second the turn is capped at 5 degrees a frame, so that takes 18 frames.
        float want = std::atan2(to.x, to.z) * engine::kRadToDeg;
        float yaw = t.EulerAngles().y;
        float step = std::clamp(engine::DeltaAngle(yaw, want), -kTurnRate * dt, kTurnRate * dt);
        t.SetRotation(engine::EulerToQuat(engine::Vec3(0, yaw + step, 0)));
    }
    // Moves along the current heading, not straight at the goal, so the path bends while the turn
    // catches up.
    engine::Vec3 move = t.Forward() * (kWalkSpeed * dt);
    int last = static_cast<int>(walkPoints.size()) - 1;
    // Only the last leg gains height, half a metre for each metre walked.
    if (nowPoint == last) move += engine::kUp * (kClimbSpeed * dt);
    t.SetPosition(t.Position() + move);

    engine::Vec2 flat(goal.x - t.Position().x, goal.z - t.Position().z);
    if (glm::length(flat) >= kReached) return;
    // With 3 points, reaching index 1 starts the climb towards index 2, and reaching index 2 ends
    // the walk.
    nowPoint += 1;
    if (nowPoint == last) {
        if (auto* animator = GetComponent<engine::Animator>()) animator->CrossFade(kClimb, 0.5f);
    } else if (nowPoint > last) {
        walkToTarget = false;
        // This is the signal WatchBoarding waits for.
        Object().SetActive(false);
    }
}

void DancePeople::Describe(engine::Type<DancePeople>& type) {
    type.State("walkPoints", &DancePeople::walkPoints)
        .State("nowPoint", &DancePeople::nowPoint)
        .State("walkToTarget", &DancePeople::walkToTarget)
        .Field("danceArray", &DancePeople::danceArray)
        .Method("SetSpeed", &DancePeople::SetSpeed);
}

// ---- CarStationOpenDoor ----

void CarStationOpenDoor::OnTriggerEnter(engine::Collider& other) {
    auto& o = other.Object();
    // The exact mask of one layer: a gate set to several layers never opens.
    if (triggerLayer != engine::LayerMask::Of(o.Layer()) || isOpen) return;
    // Nothing here sets this back to false, so later vehicles are ignored and CurrentOBJ stays the
    // one that opened the gate.
    isOpen = true;
    if (openanim) openanim->Show();
    CurrentOBJ = engine::Ref<engine::SceneObject>(&o);
    bool known = std::any_of(enterobj.begin(), enterobj.end(),
                             [&](const engine::Ref<engine::SceneObject>& r) { return r.Get() == &o; });
    if (!known) enterobj.emplace_back(&o);
}

void CarStationOpenDoor::Describe(engine::Type<CarStationOpenDoor>& type) {
    type.Field("triggerLayer", &CarStationOpenDoor::triggerLayer)
        .Field("openanim", &CarStationOpenDoor::openanim)
        .State("isOpen", &CarStationOpenDoor::isOpen)
        .State("enterobj", &CarStationOpenDoor::enterobj)
        .State("CurrentOBJ", &CarStationOpenDoor::CurrentOBJ)
        .Field("closetime", &CarStationOpenDoor::closetime);
}
