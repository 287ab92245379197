#include "gameplay/mission/level_triggers.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/mission_node.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"

// Bus messages posted: "OutSide", "MissionComplete", "GoodChange".

namespace {

const char* const kPlayerTag = "Player";
const char* const kGoodName = "good";
const char* const kMarkerName = "ParkCube";
/// Within this horizontal distance of the step, in metres, the arrow has nothing left to say.
constexpr float kArrowHideDistance = 10;
/// The arrow's size over a small car, against its size over the truck.
constexpr float kSmallCarArrowSize = 0.6f;

void Post(engine::Component& sender, std::string_view name) {
    services::NotificationCenter::DefaultCenter().PostNotification(&sender, name);
}

engine::Vec3 Flat(engine::Vec3 v) {
    v.y = 0;
    float length = glm::length(v);
    return length > 1e-6f ? v / length : engine::Vec3(0);
}

}  // namespace

void OutSideTriger::Describe(engine::Type<OutSideTriger>& type) { (void)type; }

void OutSideTriger::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag(kPlayerTag)) Post(*this, "OutSide");
}

void EndTriger::Describe(engine::Type<EndTriger>& type) { (void)type; }

void EndTriger::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag(kPlayerTag)) Post(*this, "MissionComplete");
}

void DeadZone::Describe(engine::Type<DeadZone>& type) {
    type.Field("color", &DeadZone::color).Field("failReason", &DeadZone::failReason);
}

void DeadZone::OnTriggerEnter(engine::Collider& other) { Fail(other); }
// Leaving fails too: a level may wrap a zone around the start.
void DeadZone::OnTriggerExit(engine::Collider& other) { Fail(other); }

void DeadZone::Fail(engine::Collider& other) {
    if (other.Object().Name() != kMarkerName) return;
    if (auto* rules = CarParkGameRule::single->Get()) {
        if (!rules->IsDecided()) rules->NoteFailReason(failReason);
        rules->CarDead();
    }
}

void GoodTriger::Describe(engine::Type<GoodTriger>& type) {
    type.Field("goods", &GoodTriger::goods).Field("totleGoods", &GoodTriger::totleGoods);
}

void GoodTriger::Start() {
    // The boxes ride on physics alone, so that a hard turn can throw them off.
    for (auto& box : goods)
        if (box) box->SetParent(nullptr, true);
    engine::LogInfo("Now goods num :" + std::to_string(goods.size()));
}

void GoodTriger::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Name() != kGoodName) return;
    ++totleGoods;
    Post(*this, "GoodChange");
}

void GoodTriger::OnTriggerExit(engine::Collider& other) {
    if (other.Object().Name() != kGoodName) return;
    --totleGoods;
    Post(*this, "GoodChange");
}

void MissionArrow::Describe(engine::Type<MissionArrow>& type) {
    type.Field("target", &MissionArrow::target)
        .Field("mission", &MissionArrow::mission)
        .Field("angleOffset", &MissionArrow::angleOffset)
        .Field("value1", &MissionArrow::value1)
        .Field("value2", &MissionArrow::value2)
        .Field("show", &MissionArrow::show)
        .State("point", &MissionArrow::point)
        .State("point2", &MissionArrow::point2);
}

void MissionArrow::AfterUpdate() {
    if (!mission) mission = GetEngine().FindObjectOfType<MissionHandle>();
    // The arrow rides on whatever the player drives: the truck, or a small car it hands over to.
    // The small car's view is close, so there the arrow is smaller and lower, or it would hide the
    // ramp and the bay it points at.
    float size = 1;
    if (auto* rules = CarParkGameRule::single->Get(); rules && rules->userCar) {
        target = engine::Ref<engine::Transform>(&rules->userCar->GetTransform());
        if (rules->userTruck && rules->userCar != rules->userTruck) size = kSmallCarArrowSize;
    }
    if (mission && !mission->nowTarget) return;
    if (!target || !mission) {
        engine::LogWarning("notargetorlevelsingle");
        GetEngine().Destroy(Object());
        return;
    }
    auto& arrow = GetTransform();
    const MissionNode& step = *mission->nowTarget;

    // Made smaller, the arrow keeps its height, above the small car's own marker.
    float lift = 0;
    if (engine::Transform* model = Model()) lift = model->LocalPosition().y * (1 - size);
    arrow.SetPosition(target->Position() + engine::Vec3(0, lift, 0));
    arrow.LookAt(step.GetTransform().Position());
    arrow.SetEulerAngles({0, arrow.EulerAngles().y, 0});
    arrow.Rotate(angleOffset);

    point = step.GetTransform().Position();
    point.y = arrow.Position().y;
    const bool near = glm::length(point - arrow.Position()) < kArrowHideDistance;
    const bool last = !mission->nodes.empty() && mission->nodes.back() == &step;
    arrow.SetLocalScale(engine::Vec3(show && !near && !last ? size : 0.0f));

    const engine::Vec3 a = Flat(target->Forward());
    const engine::Vec3 b = Flat(arrow.Forward());
    point2 = b;
    const float k = std::abs(engine::Angle(a, b) - 90) / 90;
    angleOffset.x = k * value1;
    angleOffset.z = (1 - k) * value2;
    FaceTheView();
}

engine::Transform* MissionArrow::Model() {
    if (!model_)
        if (auto* child = Object().FindChild("Model")) model_ = engine::Ref<engine::Transform>(&child->GetTransform());
    return model_.Get();
}

void MissionArrow::FaceTheView() {
    // The model leans its nose up to show its top to a camera behind it. Pointing back at the
    // camera, the same lean would show its flat tail end, so the lean turns over with the view;
    // pointing across the view it becomes a roll of the top towards the camera.
    engine::Transform* model = Model();
    if (!eye_)
        if (auto* camera = GetEngine().FindWithTag("MainCamera"))
            eye_ = engine::Ref<engine::Transform>(&camera->GetTransform());
    if (!model || !eye_) return;
    auto& t = *model;
    if (!modelLean_) {
        const float lean = t.LocalEulerAngles().x;
        modelLean_ = lean > 180 ? lean - 360 : lean;
    }
    const engine::Vec3 look = Flat(eye_->Forward());
    const float along = glm::dot(Flat(GetTransform().Forward()), look);
    const float across = glm::dot(Flat(GetTransform().Right()), look);
    engine::Vec3 angles = t.LocalEulerAngles();
    angles.x = *modelLean_ * along;
    angles.z = -*modelLean_ * across;
    t.SetLocalEulerAngles(angles);
}
