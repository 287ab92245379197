#include "gameplay/mission/park_car_node.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/transporter.h"
#include "services/vehicle/vehicle_drive.h"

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
        .State("containInfo", &ParkCarNode::containInfo)
        .State("carParkGameRule", &ParkCarNode::carParkGameRule)
        .Field("carPosition", &ParkCarNode::carPosition)
        .Method("SetParent", &ParkCarNode::SetParent)
        .Method("DestroyHide", &ParkCarNode::DestroyHide);
}

void ParkCarNode::Start() {
    containInfo = engine::Ref<ContainInfo>(GetEngine().FindObjectOfType<ContainInfo>());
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
    } else if (!isTruck) {
        RideOnDeck();
    }
    MissionComplete();
}

void ParkCarNode::MissionComplete() {
    if (parckAre) parckAre->Object().SetActive(false);
    MissionNode::MissionComplete();
    StartNextNodes();
}

void ParkCarNode::RideOnDeck() {
    // The parked car rides along with the transporter that carries the deck.
    auto* marker = parckAre->center ? parckAre->center->target.Get() : nullptr;
    auto* car = marker ? marker->Parent() : nullptr;
    auto* carrier = containInfo ? containInfo->GetTransform().Parent() : nullptr;
    if (!car || !carrier) return;
    // The transporter itself, parked in a bay, must not be hung below its own load.
    if (carParkGameRule && carParkGameRule->userTruck && &carParkGameRule->userTruck->GetTransform() == car) return;
    car->SetParent(carrier, true);
}
