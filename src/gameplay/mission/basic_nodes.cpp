#include "gameplay/mission/basic_nodes.h"

#include "engine/scene/engine.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/level/car_park_game_rule.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"

namespace {
/// Unsmoothed camera steps after a placement, so the view starts behind the vehicle.
constexpr int kCameraSnapSteps = 3;
}  // namespace

void SetCarPositionNode::MissionInit() {
    if (view) view->SetActive(false);
    MissionNode::MissionInit();
}

void SetCarPositionNode::MissionStart() {
    MissionNode::MissionStart();
    auto* rules = CarParkGameRule::single->Get();
    if (!rules || !rules->userCar) return;
    auto& car = rules->userCar->GetTransform();
    car.SetPositionAndRotation(GetTransform().Position() + engine::kUp * rules->carHeighOffset,
                               engine::EulerToQuat(GetTransform().EulerAngles()));
    if (rules->followCamera)
        for (int i = 0; i < kCameraSnapSteps; ++i) rules->followCamera->UpdateCamera(true);
    MissionComplete();
}

void SetCarPositionNode::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

void SetCarPositionNode::Describe(engine::Type<SetCarPositionNode>& type) {
    type.Base<MissionNode>().Field("view", &SetCarPositionNode::view);
}

void SuccessNode::MissionStart() {
    MissionNode::MissionStart();
    services::NotificationCenter::DefaultCenter().PostNotification(this, "MissionComplete");
}

void SuccessNode::Describe(engine::Type<SuccessNode>& type) { type.Base<MissionNode>(); }
