#include "playtest/driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/layer_mask.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/mission_node.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/park_car_node.h"
#include "gameplay/mission/transporter.h"
#include "gameplay/mission/truck_body.h"
#include "gameplay/vehicle/touch_tilt_controls.h"
#include "services/controls/onscreen_controls.h"
#include "services/vehicle/vehicle_drive.h"

namespace playtest {

using engine::Vec2;

namespace {

/// Look-ahead of the steering, metres: a little at walking pace, more at speed.
constexpr float kMinLookAhead = 3.5f;
constexpr float kLookAheadPerMs = 0.8f;
constexpr float kMaxLookAhead = 12;
/// Metres from the last point at which a stretch counts as driven.
constexpr float kArrive = 0.6f;
/// The same where the next stretch is another vehicle's: this one is left standing there, in a bay
/// that gives it half a metre either way, and on a deck sloping up it does not roll on.
constexpr float kArriveToStand = 0.15f;
/// Deceleration the driver plans with, metres a second squared.
constexpr float kComfortBrake = 1.0f;
/// Below this speed, km/h, the vehicle stands.
constexpr float kStill = 0.3f;
/// Metres past the end of its stretch beyond which a vehicle rolling on into a bay is braked: a
/// small car on the deck stands little more than that short of the deck's front wall.
constexpr float kOvershoot = 0.3f;
/// How far the steering may be off the wanted share before a button is pressed.
constexpr float kButtonSlack = 0.04f;
/// Share of full lock the driver uses at most while backing up.
constexpr float kReverseSteer = 0.35f;
/// Backing a trailer: the sharpest fold the driver asks for, radians, and how quickly it closes
/// the gap to the fold it wants, per metre driven.
constexpr float kMaxFold = 0.85f;
constexpr float kFoldGain = 0.8f;
/// How strongly the driver draws the front axle onto the last straight, per metre off it.
constexpr float kLineGain = 1.2f;
/// Metres a point may lie off the last segment's line and still belong to the last straight.
constexpr float kStraightSlack = 0.25f;
/// Frames a gear change holds its key.
constexpr int kShiftFrames = 6;
/// Pixels from the middle of the on-screen wheel at which the driver holds it.
constexpr float kWheelGrip = 50;
/// The pointer that holds the on-screen wheel; the pedals are keys.
constexpr int kWheelPointer = 0;
/// Traffic ahead: how far the driver looks, the gap it keeps, and km/h it allows a metre beyond.
constexpr float kTrafficLookAhead = 35;
constexpr float kTrafficGap = 8;
constexpr float kTrafficKmhPerMetre = 2;
constexpr float kTrafficDip = 0.1f;  ///< Of the lower look: metres down a metre ahead.
constexpr float kHalfWidth = 1.2f;   ///< Metres either side of the middle that the driver keeps clear ahead.
/// The small cars' tag: they drive only the stretches that name them.
const char* const kSmallCarTag = "SmallCar";
/// Frames a key is held without the game feeling it before the driver presses it again.
constexpr int kUnfeltFrames = 12;
/// Seconds the driver stands at a bay whose bar does not start before it comes round again, and
/// how near the end of the stretch it drove that bay lies, metres.
constexpr float kGiveUpWaiting = 3;
constexpr float kBayReach = 25;
/// Coming round again: metres backed off beyond where the vehicle stood, at least, and the speed
/// of both ways, km/h.
constexpr float kRunUp = 2.5f;
constexpr float kRetrySpeed = 4;
/// Seconds on the gas without moving before the driver backs off, how far, metres, and how often
/// it tries a stretch so before it leaves it for the next.
constexpr float kStallTime = 2.5f;
constexpr float kBackOff = 3;
constexpr int kBackOffs = 3;

Vec2 Flat(const engine::Vec3& v) { return {v.x, v.z}; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

/// The angle from a to b, radians, positive clockwise seen from above (to the right).
float Turn(Vec2 a, Vec2 b) { return std::atan2(-Cross(a, b), glm::dot(a, b)); }

/// Whether every point from `from` on lies on the line of the stretch's last segment.
bool OnLastStraight(const Route::Stretch& s, size_t from) {
    if (s.points.size() < 2) return false;
    Vec2 end = s.points.back();
    Vec2 along = glm::normalize(end - s.points[s.points.size() - 2]);
    for (size_t i = from; i < s.points.size(); ++i)
        if (std::abs(Cross(along, s.points[i] - end)) > kStraightSlack) return false;
    return true;
}

/// Points about a metre apart from one point to another.
std::vector<Vec2> Line(Vec2 from, Vec2 to) {
    int n = std::max(1, static_cast<int>(std::ceil(glm::length(to - from))));
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) out.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

/// Whether the stretch is the vehicle's to drive.
bool Drives(const Route::Stretch& s, const vehicle::VehicleDrive& drive) {
    return s.car.empty() ? !drive.Object().CompareTag(kSmallCarTag) : drive.Object().Name() == s.car;
}

}  // namespace

ParkArea* BayOf(MissionNode& node) {
    ParkArea* bay = nullptr;
    if (auto* n = dynamic_cast<ParkCarNode*>(&node)) bay = n->parckAre.Get();
    if (auto* n = dynamic_cast<GetBodyNode*>(&node)) bay = n->parkAre.Get();
    if (auto* n = dynamic_cast<UnlockBodyNode*>(&node)) bay = n->parckAre.Get();
    if (auto* n = dynamic_cast<UnloadSmallCar*>(&node)) bay = n->parckAre.Get();
    if (auto* n = dynamic_cast<DriveSmallCarMissionNode*>(&node)) bay = n->parkAre.Get();
    return bay ? bay : node.Object().GetComponent<ParkArea>();
}

Route Route::FromValue(const engine::Value& v) {
    Route r;
    for (const auto& s : v["stretches"].AsArray()) {
        Stretch stretch;
        stretch.reverse = s["reverse"].IsBool() && s["reverse"].AsBool();
        if (s["car"].IsString()) stretch.car = s["car"].AsString();
        if (s["frame"].IsString()) stretch.frame = s["frame"].AsString();
        if (s["wait"].IsNumber()) stretch.wait = s["wait"].AsFloat();
        if (s["speed"].IsNumber()) stretch.speed = s["speed"].AsFloat();
        for (const auto& p : s["points"].AsArray()) stretch.points.emplace_back(p[0].AsFloat(), p[1].AsFloat());
        if (stretch.points.empty()) throw engine::ContentError("a stretch of a route has no points");
        r.stretches.push_back(std::move(stretch));
    }
    return r;
}

Driver::Driver(engine::Engine& engine, Route route) : engine_(engine), route_(std::move(route)) {}

Driver::Axles Driver::Measure(vehicle::VehicleDrive& drive) const {
    auto middle = [](const auto& wheels) {
        Vec2 sum(0);
        int n = 0;
        for (const auto& w : wheels)
            if (w) sum += Flat(w->GetTransform().Position()), ++n;
        return n ? sum / static_cast<float>(n) : Vec2(0);
    };
    Axles a{middle(drive.frontWheels), middle(drive.rearWheels), 0};
    a.wheelbase = std::max(1.0f, glm::length(a.front - a.rear));
    return a;
}

std::optional<Driver::Towed> Driver::MeasureTrailer(vehicle::VehicleDrive& drive) const {
    const engine::Rigidbody* body = drive.Body();
    if (!body) return std::nullopt;
    for (const auto* joint : engine_.FindObjectsOfType<engine::CharacterJoint>()) {
        if (joint->connectedBody.Get() != body) continue;
        const auto* towed = joint->GetComponent<vehicle::TowedWheels>();
        if (!towed) continue;
        Vec2 sum(0);
        int n = 0;
        for (const auto& w : towed->wheels)
            if (w) sum += Flat(w->GetTransform().Position()), ++n;
        if (!n) continue;
        Towed t{Flat(joint->GetTransform().Position()), sum / static_cast<float>(n), 0};
        t.length = glm::length(t.axle - t.hitch);
        if (t.length > 0.5f) return t;
    }
    return std::nullopt;
}

float Driver::BackTrailer(const Axles& axles, const Towed& trailer, Vec2 goal,
                          const vehicle::VehicleDrive& drive) const {
    // Backing up, the trailer's axle leads and the truck pushes its hitch. The fold (the truck's
    // heading less the trailer's) sets which way the trailer turns: pick the fold that carries
    // the axle through the goal, then steer the truck to close the gap to it. The fold grows by
    // itself in reverse, so the steering first holds it where it is.
    Vec2 truck = glm::normalize(axles.front - axles.rear);
    Vec2 heading = glm::normalize(trailer.hitch - trailer.axle);
    float fold = Turn(heading, truck);
    Vec2 to = goal - trailer.axle;
    float distance = std::max(0.1f, glm::length(to));
    float curve = 2 * std::sin(Turn(-heading, to)) / distance;  // Of the axle's way back, to the right.
    float want = std::asin(std::clamp(-trailer.length * curve, -std::sin(kMaxFold), std::sin(kMaxFold)));
    // Hitch behind the truck's rear axle, and how the steering moves the fold per metre.
    float overhang = glm::dot(axles.rear - trailer.hitch, truck);
    float effect = (1 + overhang * std::cos(fold) / trailer.length) / axles.wheelbase;
    float tanSteer = (std::sin(fold) / trailer.length - kFoldGain * (want - fold)) / std::max(0.05f, effect);
    return std::atan(tanSteer) / (drive.steerAngle * engine::kDegToRad);
}

bool Driver::InReverse(vehicle::VehicleDrive& drive) const {
    // The gear switch shows the gear the pedal will drive in.
    if (auto* gear = engine_.FindObjectOfType<DirCtrl>()) return !gear->isD;
    return drive.IsReversing();
}

void Driver::Press(const char* key, bool down) { engine::Input::Get().QueueKey(key, down); }

void Driver::Hold(Key& key, bool down, bool felt) {
    if (down != key.down) {
        Press(key.name, key.down = down);
        key.unfelt = 0;
    } else if (!down || felt) {
        key.unfelt = 0;
    } else if (++key.unfelt >= kUnfeltFrames) {
        // Let go now; the next frame presses again.
        Press(key.name, key.down = false);
        key.unfelt = 0;
    }
}

void Driver::Pedals(vehicle::VehicleDrive& drive, bool gas, bool brake) {
    Hold(gas_, gas, drive.throttleInput != 0);
    Hold(brake_, brake, drive.brakeInput > 0);
}

void Driver::Steer(float share) {
    share = std::clamp(share, -1.0f, 1.0f);
    // The steering buttons ease towards full lock while held and back while let go: hold the
    // button while the steering is short of the wanted share.
    if (auto* buttons = engine_.FindObjectOfType<MobileButtonDirHandle>()) {
        float now = buttons->nowValue;
        bool right = share > now + kButtonSlack || (share > kButtonSlack && now < share);
        bool left = share < now - kButtonSlack || (share < -kButtonSlack && now > share);
        Hold(right_, right, buttons->isAdd);
        Hold(left_, left, buttons->isSub);
        return;
    }
    // The wheel layout: hold the wheel at its rim and turn it, as a thumb would.
    if (auto* wheel = engine_.FindObjectOfType<services::TouchSteeringWheel>()) {
        SteerWheel(*wheel, share);
        return;
    }
    // The tilt layout turns the sideways tilt into steering.
    float multiplier = 2;
    if (auto* tilt = engine_.FindObjectOfType<AccelerometerAxis>()) multiplier = tilt->gyroTiltMultiplier;
    engine::Input::Get().SetTilt(share / std::max(0.1f, multiplier));
}

void Driver::SteerWheel(services::TouchSteeringWheel& wheel, float share) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&wheel.GetTransform());
    if (!rect) return;
    Vec2 centre = engine_.Get<engine::WidgetSystem>().ScreenCenter(*rect);
    auto at = [&](float degrees) {
        // The wheel reads clockwise as positive, from the pointer's angle about its middle.
        float a = -degrees * engine::kDegToRad;
        return centre + kWheelGrip * Vec2(std::cos(a), std::sin(a));
    };
    auto& input = engine::Input::Get();
    if (!wheelHeld_) {
        // Take hold at the top of the rim; where the wheel stands now is where the hand is.
        wheelGrab_ = -90 - (wheel.axis ? wheel.axis->RawValue() * wheel.maxAngle : 0);
        input.QueuePointer(kWheelPointer, at(-90), true);
        wheelHeld_ = true;
        return;
    }
    input.QueuePointerMove(kWheelPointer, at(std::clamp(share, -1.0f, 1.0f) * wheel.maxAngle + wheelGrab_));
}

void Driver::Release() {
    if (wheelHeld_) {
        if (auto* wheel = engine_.FindObjectOfType<services::TouchSteeringWheel>())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&wheel->GetTransform()))
                engine::Input::Get().QueuePointer(kWheelPointer,
                                                  engine_.Get<engine::WidgetSystem>().ScreenCenter(*rect), false);
        wheelHeld_ = false;
    }
    engine::Input::Get().SetTilt(std::nullopt);
    for (Key* key : {&right_, &left_, &gas_, &brake_}) Hold(*key, false, false);
    stalled_ = 0;
}

bool Driver::ParkingUnderWay() const {
    for (const ParkArea* area : engine_.FindObjectsOfType<ParkArea>())
        if (!area->succeed && area->time > 0) return true;
    return false;
}

bool Driver::Overshot(vehicle::VehicleDrive& drive) const {
    if (stretch_ == 0) return false;
    const Route::Stretch& done = route_.stretches[stretch_ - 1];
    if (done.points.size() < 2) return false;
    Axles axles = Measure(drive);
    Vec2 reference = done.reverse ? axles.rear : axles.front;
    Vec2 end = done.points.back();
    Vec2 along = glm::normalize(end - done.points[done.points.size() - 2]);
    return glm::dot(reference - end, along) > kOvershoot;
}

float Driver::ClearWay(vehicle::VehicleDrive& drive, Vec2 from, Vec2 motion) const {
    // A player slows for the car in front rather than run into it, and for one that pulls across
    // the vehicle's front corner as well as for one dead ahead; over a crest the car ahead sits
    // lower, so one look goes level and one a little down. Both follow the road's slope under the
    // vehicle: down a hill, the car in front sits lower still.
    engine::Vec3 origin(from.x, drive.GetTransform().Position().y + 1.0f, from.y);
    engine::Vec3 level(motion.x, 0, motion.y);
    engine::Vec3 right(motion.y, 0, -motion.x);
    engine::Vec3 forward = drive.GetTransform().Forward();
    float flat = glm::length(Vec2(forward.x, forward.z));
    float slope = flat > 0 ? forward.y / flat : 0;  // metres up a metre ahead
    if (glm::dot(Vec2(forward.x, forward.z), motion) < 0) slope = -slope;
    auto mask = engine::LayerMask::FromNames({"NpcCar"});
    float nearest = kTrafficLookAhead;
    for (float side : {-kHalfWidth, 0.0f, kHalfWidth})
        for (float dip : {0.0f, kTrafficDip}) {
            engine::Vec3 direction = glm::normalize(level + engine::kUp * (slope - dip));
            engine::RaycastHit hit;
            if (engine::Physics::Of(engine_).Raycast(origin + level * 2.0f + right * side, direction, hit,
                                                     kTrafficLookAhead, mask.bits))
                nearest = std::min(nearest, hit.distance);
        }
    return nearest;
}

ParkArea* Driver::MissedBay() const {
    if (stretch_ == 0) return nullptr;
    Vec2 end = route_.stretches[stretch_ - 1].points.back();
    for (MissionNode* node : engine_.FindObjectsOfType<MissionNode>()) {
        ParkArea* bay = node->isActive ? BayOf(*node) : nullptr;
        if (!bay || bay->succeed || !bay->IsActiveAndEnabled() || !bay->center) continue;
        if (glm::length(Flat(bay->center->GetTransform().Position()) - end) < kBayReach) return bay;
    }
    return nullptr;
}

ParkArea* Driver::GivenUpWaiting(vehicle::VehicleDrive& drive) {
    ParkArea* bay = drive.speed < kStill ? MissedBay() : nullptr;
    // A bar that fills, even slowly, is worth the wait.
    if (!bay || bay->time != lastBayTime_) {
        lastBayTime_ = bay ? bay->time : 0;
        stood_ = 0;
        return nullptr;
    }
    stood_ += engine_.GetClock().DeltaTime();
    return stood_ > kGiveUpWaiting ? bay : nullptr;
}

float Driver::BayShift(vehicle::VehicleDrive& drive, const ParkArea& bay, Vec2 along) const {
    const auto* centre = bay.center ? bay.center->GetComponent<engine::BoxCollider>() : nullptr;
    if (!centre) return 0;
    // Extents along the line, from the middle of a box on an object.
    auto extent = [&](const engine::Transform& t, const engine::BoxCollider& box) {
        float middle = glm::dot(Flat(t.TransformPoint(box.center)), along);
        float half = std::abs(glm::dot(Flat(t.Forward()), along)) * box.size.z / 2 +
                     std::abs(glm::dot(Flat(t.Right()), along)) * box.size.x / 2;
        return Vec2(middle - half, middle + half);
    };
    Vec2 bayExtent = extent(bay.center->GetTransform(), *centre);
    // The markers the bay tests: the vehicle's and its trailer's (a small car's has a name of its
    // own). The one that lies the most in the bay is the one to park: a truck may stand beyond a
    // bay that its trailer is parked in.
    std::vector<const engine::SceneObject*> holders{&drive.Object()};
    const engine::Rigidbody* body = drive.Body();
    for (const auto* joint : engine_.FindObjectsOfType<engine::CharacterJoint>())
        if (body && joint->connectedBody.Get() == body) holders.push_back(&joint->Object());
    float most = 0, shift = 0;
    for (const auto* holder : holders)
        for (const char* name : {"ParkCube", "ParkCube_SmallCar"}) {
            const engine::SceneObject* marker = holder->FindChild(name);
            const auto* box = marker ? marker->GetComponent<engine::BoxCollider>() : nullptr;
            if (!box) continue;
            Vec2 e = extent(marker->GetTransform(), *box);
            float in = std::min(e.y, bayExtent.y) - std::max(e.x, bayExtent.x);
            if (in <= most) continue;
            most = in;
            shift = (bayExtent.x + bayExtent.y) / 2 - (e.x + e.y) / 2;
        }
    return shift;
}

Vec2 Driver::Leading(vehicle::VehicleDrive& drive, bool reverse) const {
    Axles axles = Measure(drive);
    if (!reverse) return axles.front;
    std::optional<Towed> trailer = MeasureTrailer(drive);
    return trailer ? trailer->axle : axles.rear;
}

void Driver::TryAgain(vehicle::VehicleDrive& drive, const ParkArea& bay) {
    // Straight back along the line the vehicle came in on, as far past where it stands as it
    // rolled on, and in again slowly, to stand with its markers (a trailer's too) in the middle of
    // the bay.
    const Route::Stretch done = route_.stretches[stretch_ - 1];
    Axles axles = Measure(drive);
    Vec2 heading = glm::normalize(axles.front - axles.rear);
    Vec2 came = done.points.size() > 1 ? glm::normalize(done.points.back() - done.points[done.points.size() - 2])
                                       : (done.reverse ? -heading : heading);
    Vec2 end = done.points.back() + came * BayShift(drive, bay, came);
    float runUp = std::max(0.0f, glm::dot(Leading(drive, done.reverse) - end, came)) + kRunUp;
    Vec2 from = end + came * glm::dot(Leading(drive, !done.reverse) - end, came);
    const std::string& car = drive.Object().Name();
    Route::Stretch away{!done.reverse, kRetrySpeed, Line(from, from - came * runUp), car};
    Route::Stretch in{done.reverse, std::min(done.speed, kRetrySpeed), Line(end - came * runUp, end), car};
    route_.stretches.insert(route_.stretches.begin() + static_cast<std::ptrdiff_t>(stretch_), {away, in});
    engine::LogInfo("test driver: the bay does not take " + car + "; coming round again, " + std::to_string(runUp) +
                    " m back and in to (" + std::to_string(end.x) + ", " + std::to_string(end.y) + ")");
    progress_ = 0;
    waited_ = 0;
    stood_ = 0;
    phase_ = Phase::Stopping;
}

void Driver::NextStretch() {
    ++stretch_;
    progress_ = 0;
    waited_ = 0;
    stood_ = 0;
    stalled_ = 0;
    phase_ = Phase::Stopping;
}

void Driver::BackOff(vehicle::VehicleDrive& drive) {
    Route::Stretch& s = route_.stretches[stretch_];
    s.from = progress_;
    Axles axles = Measure(drive);
    Vec2 motion = glm::normalize(axles.front - axles.rear) * (s.reverse ? -1.0f : 1.0f);
    Vec2 leading = Leading(drive, !s.reverse);
    Route::Stretch back{!s.reverse, kRetrySpeed, Line(leading, leading - motion * kBackOff), s.car};
    back.backingOff = true;
    engine::LogInfo("test driver: " + drive.Object().Name() + " does not move on the gas; backing off");
    route_.stretches.insert(route_.stretches.begin() + static_cast<std::ptrdiff_t>(stretch_), back);
    progress_ = 0;
    stalled_ = 0;
    phase_ = Phase::Stopping;
}

bool Driver::Step(vehicle::VehicleDrive& drive) {
    // The controls are elsewhere a while: passengers boarding, a hand-over to another vehicle.
    if (!drive.canControl) {
        Release();
        return false;
    }
    if (stretch_ >= route_.stretches.size()) {
        Pedals(drive, false, true);
        if (ParkArea* bay = GivenUpWaiting(drive)) TryAgain(drive, *bay);
        return drive.speed < kStill;
    }
    Route::Stretch& s = route_.stretches[stretch_];
    // The next stretch is another vehicle's: this one was driven all but to the end of its own, and
    // lets go there. It could roll on out of the bay's far end (or down a sloping deck into its
    // front wall), so once a little past the end of its stretch the driver brakes.
    if (!Drives(s, drive)) {
        // Once it has come to rest, the driver holds it there, on a sloping deck too.
        rested_ = rested_ || drive.speed < kStill;
        if (Overshot(drive) || rested_) {
            Steer(0);
            Pedals(drive, false, true);
        } else {
            Release();
        }
        if (ParkArea* bay = GivenUpWaiting(drive)) TryAgain(drive, *bay);
        return false;
    }
    if (!s.frame.empty()) {
        auto* frame = engine_.Find(s.frame);
        if (!frame) throw engine::ContentError("a route stretch is drawn on \"" + s.frame + "\", which is not there");
        for (auto& p : s.points) p = Flat(frame->GetTransform().TransformPoint(engine::Vec3(p.x, 0, p.y)));
        s.frame.clear();
    }
    if (waited_ < s.wait) {
        waited_ += engine_.GetClock().DeltaTime();
        Steer(0);
        Pedals(drive, false, true);
        return false;
    }
    if (InReverse(drive) != s.reverse && phase_ == Phase::Driving) phase_ = Phase::Stopping;

    if (phase_ == Phase::Stopping) {
        Steer(0);
        Pedals(drive, false, true);
        // Standing in a bay whose bar is filling, a player waits for it before driving on.
        if (drive.speed < kStill && !ParkingUnderWay()) {
            if (InReverse(drive) != s.reverse) {
                Press("R", true);
                shiftFrames_ = kShiftFrames;
                phase_ = Phase::Shifting;
            } else {
                phase_ = Phase::Driving;
                progress_ = std::max(progress_, s.from);
            }
        }
        return false;
    }
    if (phase_ == Phase::Shifting) {
        if (--shiftFrames_ == kShiftFrames / 2) Press("R", false);
        // A change the gear switch did not show is made again, from standing.
        if (shiftFrames_ <= 0) {
            phase_ = InReverse(drive) == s.reverse ? Phase::Driving : Phase::Stopping;
            progress_ = std::max(progress_, s.from);
        }
        return false;
    }

    // The axle that leads the way: the rear one backing up (the trailer's, towing one), else the
    // front one.
    Axles axles = Measure(drive);
    std::optional<Towed> trailer = s.reverse ? MeasureTrailer(drive) : std::nullopt;
    Vec2 reference = s.reverse ? (trailer ? trailer->axle : axles.rear) : axles.front;
    Vec2 heading = glm::normalize(axles.front - axles.rear);
    Vec2 motion = s.reverse ? -heading : heading;

    for (size_t i = progress_; i < s.points.size(); ++i)
        if (glm::length(s.points[i] - reference) < glm::length(s.points[progress_] - reference)) progress_ = i;
    Vec2 end = s.points.back();
    float toEnd = glm::length(end - reference);
    bool passed = s.points.size() > 1 && glm::dot(end - reference, end - s.points[s.points.size() - 2]) < 0;
    bool handsOver =
        stretch_ + 1 < route_.stretches.size() ? !Drives(route_.stretches[stretch_ + 1], drive) : !s.car.empty();
    float arrive = handsOver ? kArriveToStand : kArrive;
    if (progress_ + 1 >= s.points.size() && (toEnd < arrive || passed)) {
        if (!s.backingOff) backOffs_ = 0;
        engine::LogInfo("test driver: stretch " + std::to_string(stretch_) + " of " +
                        (s.car.empty() ? drive.Object().Name() : s.car) + " driven at " +
                        std::to_string(engine_.GetClock().Time()) + " s");
        rested_ = false;
        NextStretch();
        return false;
    }

    float ms = drive.speed / 3.6f;
    float lookAhead = std::clamp(kMinLookAhead + kLookAheadPerMs * ms, kMinLookAhead, kMaxLookAhead);
    // A trailer backs up steadier aimed further off.
    if (trailer) lookAhead = std::max(lookAhead, trailer->length);
    Vec2 goal = end;
    for (size_t i = progress_; i < s.points.size(); ++i)
        if (glm::length(s.points[i] - reference) >= lookAhead) {
            goal = s.points[i];
            break;
        }
    // Near the end the aim goes on past it along the last stretch, so that the vehicle (and its
    // trailer) comes in straight rather than swinging onto the last point.
    if (goal == end && s.points.size() > 1 && toEnd < lookAhead)
        goal = end + glm::normalize(end - s.points[s.points.size() - 2]) * (lookAhead - toEnd);
    Vec2 to = goal - reference;
    float distance = std::max(0.1f, glm::length(to));
    // The turn that carries the leading axle through the goal.
    float alpha = std::atan2(-Cross(motion, to), glm::dot(motion, to));
    float delta = std::atan2(2 * axles.wheelbase * std::sin(alpha), distance);
    // On the straight that ends a stretch forwards, the driver lines the whole vehicle up with it
    // (a long one would otherwise come into the bay askew): the heading is turned onto the line and
    // the front axle drawn onto it.
    if (!s.reverse && OnLastStraight(s, progress_)) {
        Vec2 along = glm::normalize(end - s.points[s.points.size() - 2]);
        Vec2 toLine = (end - reference) - along * glm::dot(end - reference, along);
        delta = Turn(motion, along) + std::atan(kLineGain * -Cross(motion, toLine) / (ms + 1));
    }
    float share = delta / (drive.steerAngle * engine::kDegToRad);
    // Backing up, small moves go a long way: steer gently.
    if (s.reverse) share = -std::clamp(share, -kReverseSteer, kReverseSteer);
    if (trailer) share = BackTrailer(axles, *trailer, goal, drive);
    Steer(share);

    // Slow down in time for the end of the stretch, and for the traffic in the way, ahead or behind.
    float remaining = toEnd;
    float want = std::min(s.speed, std::sqrt(2 * kComfortBrake * std::max(0.0f, remaining - arrive)) * 3.6f + 1.5f);
    Vec2 tail = s.reverse ? axles.rear : axles.front;
    want = std::min(want, (ClearWay(drive, tail, motion) - kTrafficGap) * kTrafficKmhPerMetre);
    bool gas = drive.speed<want - 0.5f, brake = drive.speed> want + 1.5f;
    Pedals(drive, gas, brake);
    // Flat out and not moving: something holds the vehicle. A player backs off and tries again.
    stalled_ =
        gas_.down && drive.throttleInput != 0 && drive.speed < kStill ? stalled_ + engine_.GetClock().DeltaTime() : 0;
    if (stalled_ > kStallTime) {
        if (++backOffs_ < kBackOffs) {
            BackOff(drive);
        } else {
            engine::LogInfo("test driver: " + drive.Object().Name() + " gives up on a stretch held up again and again");
            backOffs_ = 0;
            NextStretch();
        }
    }
    return false;
}

}  // namespace playtest
