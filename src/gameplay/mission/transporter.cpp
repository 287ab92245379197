#include "gameplay/mission/transporter.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/layer_mask.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/truck_body.h"
#include "gameplay/vehicle/party_bus.h"
#include "gameplay/world/minimap.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/scene_changes.h"
#include "ui/ui_tween.h"

// Reachable by name: the deck's bus messages "CheckToOpenDoor", "CheckToCloseDoor" (no handler),
// "OpenDoor1", "CloseDoor1", "OpenDoor234", "CloseDoor234", "GenerateNewRealCar";
// ChangeCarNode::ChangeToDriveSmallCar (called by the fade at full black).

namespace {
const char* const kSmallCarTag = "SmallCar";
const char* const kSmallCarMarker = "ParkCube_SmallCar";
const char* const kDeckView = "Camera5_SmallCar";
const char* const kCoupledView = "Camera3";
const char* const kModels = "SmallCar_Model/";
const char* const kCars = "SmallCar/";
const char* const kBodies = "Fous/";
constexpr float kFadeTime = 0.3f;        ///< Seconds.
constexpr float kFadeHold = 0.1f;        ///< Seconds.
constexpr float kAlignBelow = 30;        ///< Degrees between car and ramp.
constexpr float kRealignEvery = 0.1f;    ///< Seconds of game time.
constexpr float kFootLook = 3;           ///< Metres above and below the ramp's end it looks for ground.
constexpr float kFootClearance = 0.01f;  ///< Metres the ramp's end stays above the ground.
const char* const kDoorTweens[] = {"TruckDoor1", "TruckDoor2", "TruckDoor3", "TruckDoor4"};

CarParkGameRule* Rules() {
    if (auto* rules = CarParkGameRule::single->Get()) return rules;
    auto* e = engine::Engine::CurrentOrNull();
    return e ? e->FindObjectOfType<CarParkGameRule>() : nullptr;
}

engine::SceneObject& CarOf(engine::Collider& c) {
    if (auto* body = c.AttachedRigidbody()) return body->Object();
    return c.Object();
}

std::string PlayerName() {
    auto* rules = Rules();
    return rules && rules->userCar ? rules->userCar->Object().Name() : std::string();
}

void View(const std::string& name) {
    if (auto* rules = Rules(); rules && rules->followCamera) rules->followCamera->ChangeCameraByName(name, true);
}

void SetArea(const engine::Ref<ParkArea>& area, bool shown) {
    if (area) area->Object().SetActive(shown);
}

engine::Vec3 Flat(engine::Vec3 v) {
    v.y = 0;
    return engine::SafeNormalize(v);
}
}  // namespace

// ---- ContainInfo ----

void ContainInfo::Start() {
    auto& bus = services::NotificationCenter::DefaultCenter();
    for (const char* m : {"CheckToOpenDoor", "CheckToCloseDoor", "OpenDoor1", "CloseDoor1", "OpenDoor234",
                          "CloseDoor234", "GenerateNewRealCar"})
        bus.AddObserver(*this, m);
}

void ContainInfo::OnDestroy() { services::NotificationCenter::DefaultCenter().RemoveObserver(*this); }

void ContainInfo::OpenDoor1() {
    if (isOpened[0]) return;
    UITween::ShowTween(kDoorTweens[0]);
    isOpened[0] = true;
}

void ContainInfo::CloseDoor1() {
    if (!isOpened[0]) return;
    UITween::HideTween(kDoorTweens[0]);
    isOpened[0] = false;
}

void ContainInfo::OpenDoor234() {
    for (size_t i = 1; i < 4; ++i) {
        if (!isOpened[i]) {
            UITween::ShowTween(kDoorTweens[i]);
            isOpened[i] = true;
        }
    }
}

void ContainInfo::CloseDoor234() {
    for (size_t i = 1; i < 4; ++i) {
        if (isOpened[i]) {
            UITween::HideTween(kDoorTweens[i]);
            isOpened[i] = false;
        }
    }
}

void ContainInfo::Replace(const char* folder, bool drivable) {
    size_t cells = std::min(cellTriggers.size(), cellPosition.size());
    for (size_t i = 0; i < cells; ++i) {
        auto& sensor = cellTriggers[i];
        auto& pose = cellPosition[i];
        if (!sensor || !pose || !sensor->target || !sensor->target->Parent()) continue;
        auto& parked = sensor->target->Parent()->Object();
        std::string name = parked.Name();
        parked.SetActive(false);
        auto& copy = GetEngine().InstantiateOrThrow(folder + name, pose->Parent());
        copy.SetName(name);
        copy.GetTransform().SetPositionAndRotation(pose->Position(), pose->Rotation());
        auto* marker = copy.FindChild(kSmallCarMarker);
        sensor->target = engine::Ref<engine::Transform>(marker ? &marker->GetTransform() : nullptr);
        if (drivable)
            if (auto* drive = copy.GetComponent<vehicle::VehicleDrive>()) drive->canControl = false;
    }
}

void ContainInfo::GenerateNewCar() { Replace(kModels, false); }

void ContainInfo::GenerateNewRealCar() { Replace(kCars, true); }

vehicle::VehicleDrive* ContainInfo::GetNowActiveSmallCar() {
    for (auto& sensor : cellTriggers) {
        // A marker that was swapped out stays counted by the sensor; only a live one is a car.
        if (!sensor || sensor->hitCount <= 0 || !sensor->target || !sensor->target->Object().IsActive()) continue;
        auto* parent = sensor->target->Parent();
        auto* drive = parent ? parent->Object().GetComponent<vehicle::VehicleDrive>() : nullptr;
        if (drive) nowActiveCar = engine::Ref<vehicle::VehicleDrive>(drive);
    }
    return nowActiveCar.Get();
}

void ContainInfo::OnTriggerStay(engine::Collider& other) {
    auto& o = CarOf(other);
    auto* rules = Rules();
    bool flag = rules && rules->SmallCarChangeCameraFlag;
    if (!o.CompareTag(kSmallCarTag)) {
        if (!flag) isChangeView = false;
        return;
    }
    if (!isChangeView) {
        if (o.Name() != PlayerName()) return;
        engine::LogInfo("进入大车");
        isChangeView = true;
        NowSamellcar = engine::Ref<engine::SceneObject>(&o);
        tempCameraName.clear();
        if (rules && rules->followCamera && rules->followCamera->nowFollowData)
            tempCameraName = rules->followCamera->nowFollowData->name;
        View(kDeckView);
        return;
    }
    if (NowSamellcar && NowSamellcar->Name() != PlayerName()) {
        engine::LogInfo("不在车内");
        isChangeView = false;
        if (!flag) View(tempCameraName);
    }
}

void ContainInfo::OnTriggerExit(engine::Collider& other) {
    auto& o = CarOf(other);
    if (!o.CompareTag(kSmallCarTag) || !isChangeView || o.Name() != PlayerName()) return;
    isChangeView = false;
    auto* rules = Rules();
    if (rules && rules->SmallCarChangeCameraFlag && !tempCameraName.empty())
        View(tempCameraName);
    else if (rules)
        rules->CameraNextChange(0);
}

void ContainInfo::Describe(engine::Type<ContainInfo>& type) {
    using C = ContainInfo;
    type.Field("cellTriggers", &C::cellTriggers)
        .Field("cellPosition", &C::cellPosition)
        .State("nowActiveCar", &C::nowActiveCar)
        .State("isChangeView", &C::isChangeView)
        .State("tempCameraName", &C::tempCameraName)
        .State("NowSamellcar", &C::NowSamellcar)
        .Method("OpenDoor1", &C::OpenDoor1)
        .Method("CloseDoor1", &C::CloseDoor1)
        .Method("OpenDoor234", &C::OpenDoor234)
        .Method("CloseDoor234", &C::CloseDoor234)
        .Method("GenerateNewCar", &C::GenerateNewCar)
        .Method("GenerateNewRealCar", &C::GenerateNewRealCar)
        .Method("SetFreeze", &C::SetFreeze);
}

// ---- ChangeCarNode ----

void ChangeCarNode::MissionInit() {
    MissionNode::MissionInit();
    if (!SmallCar) return;
    SmallCar->canControl = false;
    // Its own marker shows again once the player takes its wheel.
    auto points = SmallCar->Object().GetComponentsInChildren<MiniMapPoint>(true);
    if (!points.empty()) points.front()->SetEnabled(false);
    SmallCar->GetTransform().SetParent(nullptr, true);
}

void ChangeCarNode::MissionStart() {
    MissionNode::MissionStart();
    FadeEffect::DoFade(kFadeTime, &Object(), "ChangeToDriveSmallCar", kFadeHold);
    if (auto* rules = Rules(); rules && rules->truckBody)
        if (auto* body = rules->truckBody->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
}

void ChangeCarNode::ChangeToDriveSmallCar() {
    engine::Ref<ChangeCarNode> self(this);
    if (auto* rules = Rules()) {
        rules->ChangeUsrCar(SmallCar.Get(), [self] {
            if (self) self->MissionComplete();
        });
    }
}

void ChangeCarNode::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

void ChangeCarNode::Describe(engine::Type<ChangeCarNode>& type) {
    type.Base<MissionNode>()
        .Field("SmallCar", &ChangeCarNode::SmallCar)
        .Method("ChangeToDriveSmallCar", &ChangeCarNode::ChangeToDriveSmallCar);
}

// ---- DriveSmallCarMissionNode ----

void DriveSmallCarMissionNode::MissionInit() {
    MissionNode::MissionInit();
    SetArea(parkAre, false);
}

void DriveSmallCarMissionNode::MissionStart() {
    MissionNode::MissionStart();
    SetArea(parkAre, true);
    if (auto* rules = Rules()) rules->ChangeUsrCar(SmallCar.Get());
}

void DriveSmallCarMissionNode::Update() {
    if (!isActive || !parkAre || !parkAre->succeed) return;
    MissionComplete();
    SetArea(parkAre, false);
}

void DriveSmallCarMissionNode::MissionComplete() {
    if (auto* rules = Rules()) {
        if (rules->cameraList.empty())
            rules->cameraList.emplace_back(kCoupledView);
        else
            rules->cameraList[0] = kCoupledView;
        rules->nowCameraIndex = 0;
    }
    View(kCoupledView);
    MissionNode::MissionComplete();
    StartNextNodes();
}

void DriveSmallCarMissionNode::Describe(engine::Type<DriveSmallCarMissionNode>& type) {
    type.Base<MissionNode>()
        .Field("parkAre", &DriveSmallCarMissionNode::parkAre)
        .Field("SmallCar", &DriveSmallCarMissionNode::SmallCar);
}

// ---- ChangeToDriveTruck ----

void ChangeToDriveTruck::OnCreate() {
    if (!containInfo) containInfo = engine::Ref<ContainInfo>(GetEngine().FindObjectOfType<ContainInfo>());
}

void ChangeToDriveTruck::MissionInit() { MissionNode::MissionInit(); }

void ChangeToDriveTruck::MissionStart() {
    MissionNode::MissionStart();
    auto* rules = Rules();
    if (!rules) return;
    engine::Ref<ChangeToDriveTruck> self(this);
    rules->ChangeUsrCar(rules->userTruck.Get(), [self] {
        if (self) self->MissionComplete();
    });
    auto* truck = rules->userTruck ? rules->userTruck->GetComponent<PartyBus>() : nullptr;
    if (!truck || !truck->nowConnetBody) return;
    auto* body = truck->nowConnetBody.Get();
    auto* rb = body->GetComponent<engine::Rigidbody>();
    if (rb) rb->SetKinematic(false);
    if (rb && (rb->constraints & engine::kFreezeAll) == engine::kFreezeAll) {
        // Frozen for unloading: a fresh body takes its place, hitched again.
        std::string name = body->Name();
        auto* parent = body->GetTransform().Parent();
        engine::Vec3 at = body->GetTransform().Position();
        engine::Quat turn = body->GetTransform().Rotation();
        body->SetActive(false);
        auto& fresh = GetEngine().InstantiateOrThrow(kBodies + name, parent);
        fresh.SetName(name);
        fresh.GetTransform().SetPositionAndRotation(at, turn);
        rules->truckBody = engine::Ref<engine::SceneObject>(&fresh);
        truck->nowConnetBody = rules->truckBody;
        engine::LogError(" Connect type2 ");
        if (auto* joint = fresh.GetComponent<engine::CharacterJoint>())
            joint->connectedBody = engine::Ref<engine::Rigidbody>(rules->userTruck->Body());
        if (auto* freshBody = fresh.GetComponent<engine::Rigidbody>()) freshBody->SetKinematic(false);
    }
    if (containInfo) containInfo->GenerateNewCar();
}

void ChangeToDriveTruck::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

void ChangeToDriveTruck::Describe(engine::Type<ChangeToDriveTruck>& type) {
    type.Base<MissionNode>().Field("containInfo", &ChangeToDriveTruck::containInfo);
}

// ---- StartUnloadSmallCar ----

void StartUnloadSmallCar::MissionStart() {
    MissionNode::MissionStart();
    if (!notificatonName.empty()) services::NotificationCenter::DefaultCenter().PostNotification(this, notificatonName);
    if (auto* ramp = GetEngine().FindObjectOfType<PositionFixedTrigger>())
        if (auto* box = ramp->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    auto* rules = Rules();
    auto* truck = rules && rules->userTruck ? rules->userTruck->GetComponent<PartyBus>() : nullptr;
    if (truck && truck->nowConnetBody)
        if (auto* rb = truck->nowConnetBody->GetComponent<engine::Rigidbody>()) rb->constraints = engine::kFreezeAll;
}

void StartUnloadSmallCar::Update() {
    if (isActive) MissionComplete();
}

void StartUnloadSmallCar::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

void StartUnloadSmallCar::Describe(engine::Type<StartUnloadSmallCar>& type) {
    type.Base<MissionNode>().Field("notificatonName", &StartUnloadSmallCar::notificatonName);
}

// ---- UnloadSmallCar ----

void UnloadSmallCar::OnCreate() {
    if (!containInfo) containInfo = engine::Ref<ContainInfo>(GetEngine().FindObjectOfType<ContainInfo>());
}

void UnloadSmallCar::MissionInit() {
    // Each car driven off the deck into its bay is one delivered.
    if (auto* counter = NodeCalculate::instance()) counter->SumNode();
    MissionNode::MissionInit();
    SetArea(parckAre, false);
}

void UnloadSmallCar::MissionStart() {
    MissionNode::MissionStart();
    auto* rules = Rules();
    if (!rules) return;
    if (!containInfo) containInfo = engine::Ref<ContainInfo>(GetEngine().FindObjectOfType<ContainInfo>());
    engine::Ref<UnloadSmallCar> self(this);
    rules->ChangeUsrCar(containInfo ? containInfo->GetNowActiveSmallCar() : nullptr, [self] {
        if (self) self->ChangeOver();
    });
}

void UnloadSmallCar::ChangeOver() { SetArea(parckAre, true); }

void UnloadSmallCar::Update() {
    if (isActive && parckAre && parckAre->succeed) MissionComplete();
}

void UnloadSmallCar::MissionComplete() {
    if (auto* counter = NodeCalculate::instance()) counter->NodeChange();
    SetArea(parckAre, false);
    MissionNode::MissionComplete();
    StartNextNodes();
}

void UnloadSmallCar::Describe(engine::Type<UnloadSmallCar>& type) {
    type.Base<MissionNode>()
        .Field("parckAre", &UnloadSmallCar::parckAre)
        .Field("containInfo", &UnloadSmallCar::containInfo)
        .Method("ChangeOver", &UnloadSmallCar::ChangeOver);
}

// ---- PositionFixedTrigger ----

void PositionFixedTrigger::Start() {
    for (auto& o : showMesh)
        if (o)
            for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(false);
}

void PositionFixedTrigger::OnTriggerEnter(engine::Collider& other) {
    // Only the car's body counts: its sensors reach far beyond it (the traffic trigger is 80 m
    // across) and would pull a car parked well away onto the ramp's axis.
    if (!IsEnabled() || other.isTrigger) return;
    auto& car = CarOf(other);
    if (!car.Root()->CompareTag(kSmallCarTag) || (frontTrigger && frontTrigger->hitCount > 0)) return;
    target = engine::Ref<engine::SceneObject>(car.Root());
    float off = engine::Angle(other.GetTransform().Forward(), GetTransform().Forward());
    engine::LogInfo("ramp angle " + std::to_string(off));
    if (off >= kAlignBelow) return;
    Align(*target);
    if (auto* body = target->GetComponent<engine::Rigidbody>()) {
        float along = glm::dot(body->Velocity(), target->GetTransform().Forward());
        body->SetAngularVelocity(engine::Vec3(0));
        body->SetVelocity(target->GetTransform().Forward() * along);
    }
}

void PositionFixedTrigger::Update() {
    if (!keep || !target) return;
    times -= GetEngine().GetClock().DeltaTime();
    if (times >= 0) return;
    if (engine::Angle(Flat(target->GetTransform().Forward()), Flat(GetTransform().Forward())) < kAlignBelow)
        Align(*target);
    times = kRealignEvery;
}

void PositionFixedTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.isTrigger && target && CarOf(other).Root() == target.Get()) target = {};
}

void PositionFixedTrigger::Align(engine::SceneObject& car) const {
    auto& t = car.GetTransform();
    engine::Vec3 angles = t.EulerAngles();
    angles.y = GetTransform().EulerAngles().y;
    engine::Vec3 local = GetTransform().InverseTransformPoint(t.Position());
    local.x = 0;
    t.SetPositionAndRotation(GetTransform().TransformPoint(local), engine::EulerToQuat(angles));
}

void PositionFixedTrigger::Describe(engine::Type<PositionFixedTrigger>& type) {
    type.State("target", &PositionFixedTrigger::target)
        .Field("keep", &PositionFixedTrigger::keep)
        .Field("times", &PositionFixedTrigger::times)
        .Field("frontTrigger", &PositionFixedTrigger::frontTrigger)
        .Field("showMesh", &PositionFixedTrigger::showMesh);
}

// ---- RampFoot ----

void RampFoot::Start() {
    if (!door)
        if (auto* parent = GetTransform().Parent())
            door = engine::Ref<UITween>(parent->Object().GetComponent<UITween>());
}

float RampFoot::TipToGround() const {
    const engine::Transform* hinge = GetTransform().Parent();
    if (!hinge) return 0;
    engine::Vec3 pivot = hinge->Position();
    engine::Vec3 end = hinge->TransformPoint(engine::Vec3(0, 0, -length));
    // The ramp comes down on the ground, a kerb or a road, not on a vehicle (its own deck included).
    auto vehicles = engine::LayerMask::FromNames({"Vehicle", "Wheel", "NpcCar", "Ignore Raycast"});
    engine::RaycastHit hit;
    if (!engine::Physics::Of(GetEngine())
             .Raycast(end + engine::kUp * kFootLook, -engine::kUp, hit, 2 * kFootLook, ~vehicles.bits))
        return 0;
    auto drop = [&](float below) { return std::asin(std::clamp(below / length, -1.0f, 1.0f)) * engine::kRadToDeg; };
    float want = drop(pivot.y - hit.point.y - kFootClearance) - drop(pivot.y - end.y);
    return std::clamp(want, -maxTip, maxTip);
}

void RampFoot::AfterUpdate() {
    if (door && door->isShow) {
        // Lowered on a door that has finished opening, so that the ramp swings down as drawn.
        float goal = door->isTweening ? tip : TipToGround();
        float step = tipSpeed * GetEngine().GetClock().DeltaTime();
        tip += std::clamp(goal - tip, -step, step);
    } else {
        tip = 0;
    }
    if (tip == shown_) return;
    shown_ = tip;
    GetTransform().SetLocalEulerAngles(engine::Vec3(-tip, 0, 0));
}

void RampFoot::Describe(engine::Type<RampFoot>& type) {
    type.Field("door", &RampFoot::door)
        .Field("length", &RampFoot::length)
        .Field("maxTip", &RampFoot::maxTip)
        .Field("tipSpeed", &RampFoot::tipSpeed)
        .State("tip", &RampFoot::tip);
}
