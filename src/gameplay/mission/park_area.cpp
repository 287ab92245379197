#include "gameplay/mission/park_area.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "gameplay/mission/truck_body.h"
#include "services/message_bus/notification_center.h"

// Reachable by name:
//   ParkInfo::SetBar, ParkInfo::SetLabel
//   ParkAreaSetParent::SetParent   3 s after the goods trigger came in

namespace {
constexpr const char* kMarker = "ParkCube";
constexpr const char* kSmallCarMarker = "ParkCube_SmallCar";
constexpr const char* kSmallCarCentre = "center";
constexpr const char* kGoodsTrigger = "GoodsTrigger";
constexpr float kSetParentDelay = 3;  ///< Seconds of game time.
/// A glow the size of a side sensor, drawn over its line while the vehicle stands on it.
constexpr const char* kLitLine = "Visual/ParkLineLit";
}  // namespace

void ParkTriger::Describe(engine::Type<ParkTriger>& type) {
    type.State("hitCount", &ParkTriger::hitCount)
        .State("target", &ParkTriger::target)
        .State("smallCarParkAreaHitCount", &ParkTriger::smallCarParkAreaHitCount)
        .Field("isSmallCar", &ParkTriger::isSmallCar);
}

bool ParkTriger::IsMarker(const engine::SceneObject& o) const {
    return o.Name() == (isSmallCar ? kSmallCarMarker : kMarker);
}

void ParkTriger::OnTriggerEnter(engine::Collider& other) {
    auto& o = other.Object();
    if (IsMarker(o)) {
        hitCount += 1;
        target = engine::Ref<engine::Transform>(&o.GetTransform());
        inside_.push_back(target);
        engine::LogInfo("添加删除车:" + o.Name());
    }
    if (o.Name() == kSmallCarCentre) smallCarParkAreaHitCount += 1;
}

void ParkTriger::OnTriggerExit(engine::Collider& other) {
    auto& o = other.Object();
    if (IsMarker(o)) {
        hitCount -= 1;
        // With two markers inside, the one that stays is the target, not none.
        auto leaving =
            std::find_if(inside_.begin(), inside_.end(), [&](auto& r) { return r.Get() == &o.GetTransform(); });
        if (leaving != inside_.end()) inside_.erase(leaving);
        std::erase_if(inside_, [](auto& r) { return !r; });
        target = inside_.empty() ? engine::Ref<engine::Transform>() : inside_.back();
    }
    if (o.Name() == kSmallCarCentre) smallCarParkAreaHitCount -= 1;
}

void ParkInfo::Describe(engine::Type<ParkInfo>& type) {
    type.Field("bar", &ParkInfo::bar)
        .Field("label", &ParkInfo::label)
        .Method("SetBar", &ParkInfo::SetBar)
        .Method("SetLabel", &ParkInfo::SetLabel);
}

void ParkInfo::SetBar(float t) {
    if (bar) bar->SetFillAmount(t);
}

void ParkInfo::SetLabel(const std::string& text) {
    if (label && label->text != text) label->SetText(text);
}

void ParkArea::Describe(engine::Type<ParkArea>& type) {
    type.Field("center", &ParkArea::center)
        .Field("Sides", &ParkArea::Sides)
        .Field("completeTime", &ParkArea::completeTime)
        .Field("maxSpeed", &ParkArea::maxSpeed)
        .State("time", &ParkArea::time)
        .State("progress", &ParkArea::progress)
        .State("succeed", &ParkArea::succeed)
        .State("targetSpeed", &ParkArea::targetSpeed)
        .Field("parkinfo", &ParkArea::parkinfo)
        .State("bar", &ParkArea::bar)
        .Field("ParkCompleteSendMessge", &ParkArea::ParkCompleteSendMessge)
        .Field("fou", &ParkArea::fou)
        .Field("isCar", &ParkArea::isCar)
        .Field("angle", &ParkArea::angle)
        .Field("needDir", &ParkArea::needDir);
}

const ParkTriger* ParkArea::FirstSideTouched() const {
    for (auto& side : Sides)
        if (side && side->hitCount > 0) return side.Get();
    return nullptr;
}

std::string ParkArea::LineInTheWay(const engine::Transform& marker, const ParkTriger& side,
                                   const engine::Transform& bay) {
    // Which end or flank of the bay the line bounds, seen from the vehicle: the part of the vehicle
    // that sticks out over it. Measured from the bay's middle, not the vehicle's, so that a line
    // running under the vehicle's middle (half of it still outside) is named by the end it bounds.
    engine::Vec3 line = side.GetTransform().Position();
    if (const auto* box = side.Object().GetComponent<engine::BoxCollider>())
        line = side.GetTransform().TransformPoint(box->center);
    engine::Vec3 seen = marker.InverseTransformDirection(line - bay.Position());
    const char* where = std::abs(seen.x) > std::abs(seen.z) ? (seen.x < 0 ? "left side" : "right side")
                                                            : (seen.z < 0 ? "back" : "front");
    return std::string("Your ") + where + " is on the line";
}

void ParkArea::ShowBar() {
    if (bar || parkinfo.empty()) return;
    if (auto* o = GetEngine().Instantiate(parkinfo)) bar = engine::Ref<ParkInfo>(o->GetComponentInChildren<ParkInfo>());
}

void ParkArea::RemoveBar() {
    if (!bar) return;
    GetEngine().Destroy(bar->Object());
    bar = {};
}

void ParkArea::LightLines(bool any) {
    lit_.resize(Sides.size());
    for (size_t i = 0; i < Sides.size(); ++i) {
        auto& side = Sides[i];
        bool on = any && side && side->hitCount > 0;
        if (on && !lit_[i]) {
            auto* box = side->Object().GetComponent<engine::BoxCollider>();
            auto* glow = box ? GetEngine().Instantiate(kLitLine, &side->GetTransform()) : nullptr;
            if (!glow) continue;
            auto& t = glow->GetTransform();
            t.SetLocalPosition(engine::Vec3(box->center.x, 0, box->center.z));
            t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
            t.SetLocalScale(engine::Vec3(box->size.x, 1, box->size.z));
            lit_[i] = engine::Ref<engine::SceneObject>(glow);
        }
        if (lit_[i] && lit_[i]->IsActiveSelf() != on) lit_[i]->SetActive(on);
    }
}

void ParkArea::OnDisable() {
    RemoveBar();
    LightLines(false);
}

void ParkArea::Update() {
    if (succeed) return;
    if (!center || center->hitCount <= 0) {
        RemoveBar();
        LightLines(false);
        return;
    }
    targetSpeed = 0;
    if (center->target) {
        auto* parent = center->target->Parent();
        auto* body = parent ? parent->Object().GetComponent<engine::Rigidbody>() : nullptr;
        if (body) {
            engine::Vec3 v = body->Velocity();
            targetSpeed = glm::length(engine::Vec2(v.x, v.z));
        }
    }
    // The bar shows what counts: empty while a line is touched, with the line lit and named.
    ShowBar();
    const ParkTriger* inTheWay = FirstSideTouched();
    LightLines(inTheWay != nullptr);
    if (inTheWay) {
        time = 0;
        if (bar) {
            bar->SetBar(0);
            bar->SetLabel(center->target ? LineInTheWay(*center->target, *inTheWay, center->GetTransform())
                                         : "Clear the lines");
        }
    } else {
        time += GetEngine().GetClock().DeltaTime();
        float half = completeTime * 0.5f;
        if (targetSpeed >= maxSpeed && time >= half) time = half;
        if (time >= completeTime) Succeed();
        if (bar) {
            bar->SetBar(completeTime > 0 ? time / completeTime : 1);
            bar->SetLabel(kHoldText);
        }
    }
    progress = completeTime > 0 ? time / completeTime : 1;
}

void ParkArea::Succeed() {
    time = completeTime;
    succeed = true;
    RemoveBar();
    LightLines(false);
    engine::SceneObject* marker = center->target ? &center->target->Object() : nullptr;
    std::vector<engine::Value> args{engine::Value::Handle(marker)};
    SendMessage("ParkOK", args, false);
    auto& bus = services::NotificationCenter::DefaultCenter();
    bus.PostNotification(this, "CheckToCloseDoor");
    bus.PostNotification(this, ParkCompleteSendMessge);
    if (fou)
        if (auto* body = fou->GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
}

void ParkAreaSetParent::Describe(engine::Type<ParkAreaSetParent>& type) {
    type.Field("parkArea", &ParkAreaSetParent::parkArea).Method("SetParent", &ParkAreaSetParent::SetParent);
}

void ParkAreaSetParent::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Name() == kGoodsTrigger) Invoke("SetParent", kSetParentDelay);
}

void ParkAreaSetParent::SetParent() {
    auto* trailer = GetEngine().FindObjectOfType<Trailer>();
    if (parkArea && trailer) parkArea->GetTransform().SetParent(&trailer->GetTransform(), true);
}
