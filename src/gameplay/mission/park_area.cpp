#include "gameplay/mission/park_area.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "gameplay/mission/truck_body.h"
#include "services/message_bus/notification_center.h"

// Reachable by name:
//   ParkInfo::SetBar
//   ParkAreaSetParent::SetParent   3 s after the goods trigger came in

namespace {
constexpr const char* kMarker = "ParkCube";
constexpr const char* kSmallCarMarker = "ParkCube_SmallCar";
constexpr const char* kSmallCarCentre = "center";
constexpr const char* kGoodsTrigger = "GoodsTrigger";
constexpr float kSetParentDelay = 3;  ///< Seconds of game time.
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
    type.Field("bar", &ParkInfo::bar).Method("SetBar", &ParkInfo::SetBar);
}

void ParkInfo::SetBar(float t) {
    if (bar) bar->SetFillAmount(t);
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

bool ParkArea::AnySideTouched() const {
    return std::any_of(Sides.begin(), Sides.end(), [](auto& s) { return s && s->hitCount > 0; });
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

void ParkArea::Update() {
    if (succeed) return;
    if (!center || center->hitCount <= 0) {
        RemoveBar();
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
    if (AnySideTouched()) {
        time = 0;
    } else {
        ShowBar();
        time += GetEngine().GetClock().DeltaTime();
        float half = completeTime * 0.5f;
        if (targetSpeed >= maxSpeed && time >= half) time = half;
        if (time >= completeTime) Succeed();
        if (bar) bar->SetBar(completeTime > 0 ? time / completeTime : 1);
    }
    progress = completeTime > 0 ? time / completeTime : 1;
}

void ParkArea::Succeed() {
    time = completeTime;
    succeed = true;
    RemoveBar();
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
