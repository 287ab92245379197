#include "gameplay/mission/park_car_node.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/park_area.h"

// Reachable by name: ParkCarNode.SetParent, ParkCarNode.DestroyHide.

namespace {
constexpr float kHideDelay = 0.1f;       ///< Seconds of game time.
constexpr float kSetParentDelay = 2.0f;  ///< Seconds of game time, once the vehicles stand.
}  // namespace

void ParkCarNode::Describe(engine::Type<ParkCarNode>& type) {
    type.Base<MissionNode>()
        .Field("parckAre", &ParkCarNode::parckAre)
        .Field("hide", &ParkCarNode::hide)
        .Field("isTruck", &ParkCarNode::isTruck)
        .Field("isSmallCar", &ParkCarNode::isSmallCar)
        .State("carParkGameRule", &ParkCarNode::carParkGameRule)
        .Field("carPosition", &ParkCarNode::carPosition)
        .Method("SetParent", &ParkCarNode::SetParent)
        .Method("DestroyHide", &ParkCarNode::DestroyHide);
}

void ParkCarNode::Start() {
    if (!carParkGameRule) carParkGameRule = *CarParkGameRule::single;
    if (!carParkGameRule)
        carParkGameRule = engine::Ref<CarParkGameRule>(GetEngine().FindObjectOfType<CarParkGameRule>());
    if (hide) Invoke("DestroyHide", kHideDelay);
}

void ParkCarNode::DestroyHide() {
    if (hide) GetEngine().Destroy(*hide);
    hide = {};
}

void ParkCarNode::MissionInit() {
    MissionNode::MissionInit();
    if (parckAre) parckAre->Object().SetActive(false);
    Invoke("SetParent", kSetParentDelay);
}

void ParkCarNode::SetParent() {
    if (!isSmallCar || !parckAre || !carParkGameRule || !carParkGameRule->FoutruckBody) return;
    parckAre->GetTransform().SetParent(&carParkGameRule->FoutruckBody->GetTransform());
}

void ParkCarNode::MissionStart() {
    MissionNode::MissionStart();
    if (!parckAre) return;
    // The node stands where the bay is, so that the guide arrow points at the bay.
    auto& bay = parckAre->GetTransform();
    const engine::Vec3 at = bay.Position();
    const engine::Quat turn = bay.Rotation();
    GetTransform().SetPosition(at);
    bay.SetPositionAndRotation(at, turn);
    parckAre->Object().SetActive(true);
}

void ParkCarNode::Update() {
    if (!isActive || !parckAre || !parckAre->succeed) return;
    if (isTruck && carParkGameRule) {
        carParkGameRule->truckBody = {};
        if (carParkGameRule->FoutruckBody)
            if (auto* body = carParkGameRule->FoutruckBody->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    }
    MissionComplete();
}

void ParkCarNode::MissionComplete() {
    if (parckAre) parckAre->Object().SetActive(false);
    MissionNode::MissionComplete();
    StartNextNodes();
}
