#include "gameplay/mission/basic_nodes.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/text.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/transporter.h"
#include "gameplay/mission/truck_body.h"
#include "gameplay/vehicle/party_bus.h"
#include "services/audio/audio_manager.h"
#include "services/message_bus/notification_center.h"
#include "services/tween/tween.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/time_manager.h"
#include "ui/ui_tween.h"

// Reachable by name: TipNode.ShowTip; the MissionNode operations of every node type.
// Bus messages posted: "MissionComplete", "OpenDoor1", "CloseDoor1" and each node's notificatonName.

namespace {

const char* const kMarkerName = "ParkCube";
const char* const kTrailerName = "Fou1";
const char* const kDoorTween = "Door";
const char* const kDoorSound = "Door_Open";
const char* const kTestKey = "A";
/// A shown tip ignores taps this long, in seconds of real time, so that it is read.
constexpr float kTipReadSeconds = 1;
/// Unsmoothed camera steps after placing the vehicle, so that the view starts behind it.
constexpr int kCameraSnapSteps = 3;
/// The ground search of FixedToGround, in metres.
constexpr float kGroundRayStart = 20, kGroundRayRange = 1000;
/// A tip waits for the player's vehicle to stand: slower than this, in metres a second.
constexpr float kTipStandSpeed = 0.8f;
/// Seconds of game time between two looks at whether the vehicle stands.
constexpr float kTipStandCheck = 0.2f;
/// In a tip's text, the player's vehicle: "bus", "truck"...
constexpr std::string_view kVehicleWord = "{vehicle}";

/// The settings key that remembers a tip as read, so that a retry does not show it again.
std::string TipReadKey(const std::string& name) { return "TipRead_" + name; }

bool TipRead(engine::Engine& game, const std::string& name) { return game.Settings().GetInt(TipReadKey(name), 0) != 0; }

void RememberTipRead(engine::Engine& game, const std::string& name) { game.Settings().SetInt(TipReadKey(name), 1); }

/// The vehicle the player drives now, when the level has one.
vehicle::VehicleDrive* PlayerVehicle() {
    auto* rules = CarParkGameRule::single->Get();
    return rules && rules->userCar ? rules->userCar.Get() : nullptr;
}

bool PlayerMoving() {
    auto* car = PlayerVehicle();
    auto* body = car ? car->Body() : nullptr;
    return body && glm::length(body->Velocity()) > kTipStandSpeed;
}

/// Words every text of a tip for the vehicle the player drives.
void WordTip(engine::SceneObject& tip) {
    auto* rules = CarParkGameRule::single->Get();
    std::string noun = VehicleKind::NounOf(rules && rules->userTruck ? &rules->userTruck->Object() : nullptr);
    for (auto* text : tip.GetComponentsInChildren<engine::Text>(true)) {
        std::string s = text->text;
        for (size_t at = s.find(kVehicleWord); at != std::string::npos; at = s.find(kVehicleWord, at + noun.size()))
            s.replace(at, kVehicleWord.size(), noun);
        if (s != text->text) text->SetText(s);
    }
}

void Post(engine::Component& sender, std::string_view name) {
    services::NotificationCenter::DefaultCenter().PostNotification(&sender, name);
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

/// A press of the mouse's button or of a finger this frame, or of a key that a player at the
/// keyboard reaches for to go on; that key is taken, so it does nothing else.
bool PrimaryPointerPressed() {
    auto& input = engine::Input::Get();
    for (const auto& pointer : input.Pointers())
        if (pointer.pressedThisFrame) return true;
    for (const char* key : {"Return", "Keypad Enter", "Space"})
        if (input.GetKeyDown(key)) {
            input.TakeKey(key);
            return true;
        }
    return false;
}

/// The line on a tip's card that says how to go on.
constexpr const char* kTipHint = "Card/Hint";

/// Sets `readOver` after the read time has passed in real time, while `owner` lives. Until then
/// the card's hint is hidden, so that a player who presses at once sees why nothing happened and
/// when a press will count.
template <class T>
void MarkReadLater(T& owner, engine::SceneObject& panel) {
    engine::Ref<T> self(&owner);
    engine::SceneObject* found = panel.FindChild(kTipHint);
    engine::Ref<engine::SceneObject> hint(found);
    if (found) found->SetActive(false);
    tween::Service::Get().DelayedCall(kTipReadSeconds, [self, hint] {
        if (!self) return;
        self->readOver = true;
        if (hint) hint->SetActive(true);
    });
}

}  // namespace

// ---- SetCarPositionNode ----

void SetCarPositionNode::Describe(engine::Type<SetCarPositionNode>& type) {
    type.Base<MissionNode>()
        .Field("view", &SetCarPositionNode::view)
        .Method("FixedToGround", &SetCarPositionNode::FixedToGround);
}

void SetCarPositionNode::MissionInit() {
    SetShown(view, false);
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

void SetCarPositionNode::FixedToGround() {
    auto& t = GetTransform();
    engine::RaycastHit hit;
    if (!GetEngine().Get<engine::Physics>().Raycast(t.Position() + t.Up() * kGroundRayStart, -t.Up(), hit,
                                                    kGroundRayRange))
        return;
    // Upright on the ground, still heading where it did.
    const engine::Vec3 forward = t.Forward() - glm::dot(t.Forward(), hit.normal) * hit.normal;
    t.SetPosition(hit.point);
    t.SetRotation(engine::LookRotation(forward, hit.normal));
}

// ---- GuidePointNode ----

void GuidePointNode::Describe(engine::Type<GuidePointNode>& type) {
    type.Base<MissionNode>().Field("view", &GuidePointNode::view);
}

void GuidePointNode::MissionInit() {
    MissionNode::MissionInit();
    SetShown(view, false);
}

void GuidePointNode::MissionStart() {
    MissionNode::MissionStart();
    SetShown(view, true);
}

void GuidePointNode::MissionComplete() {
    SetShown(view, false);
    MissionNode::MissionComplete();
    StartNextNodes();
}

void GuidePointNode::OnTriggerEnter(engine::Collider& other) {
    if (isActive && other.Object().Name() == kMarkerName) MissionComplete();
}

// ---- SuccessNode, NoUseNode ----

void SuccessNode::Describe(engine::Type<SuccessNode>& type) { type.Base<MissionNode>(); }

void SuccessNode::MissionStart() {
    MissionNode::MissionStart();
    Post(*this, "MissionComplete");
}

void NoUseNode::Describe(engine::Type<NoUseNode>& type) { type.Base<MissionNode>(); }

void NoUseNode::MissionStart() {
    MissionNode::MissionStart();
    MissionComplete();
}

void NoUseNode::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

// ---- PostNotificationNode and its kin ----

void PostNotificationNode::Describe(engine::Type<PostNotificationNode>& type) {
    type.Base<MissionNode>().Field("notificatonName", &PostNotificationNode::notificatonName);
}

void PostNotificationNode::MissionStart() {
    MissionNode::MissionStart();
    Post(*this, notificatonName);
}

void PostNotificationNode::Update() {
    if (isActive) MissionComplete();
}

void PostNotificationNode::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

void CloseBackDoor::Describe(engine::Type<CloseBackDoor>& type) {
    type.Base<PostNotificationNode>().State("containInfo", &CloseBackDoor::containInfo);
}

void CloseBackDoor::Start() { containInfo = engine::Ref<ContainInfo>(GetEngine().FindObjectOfType<ContainInfo>()); }

void StartUnload::Describe(engine::Type<StartUnload>& type) {
    type.Base<PostNotificationNode>().State("delivered", &StartUnload::delivered_);
}

void StartUnload::MissionInit() {
    if (auto* counter = NodeCalculate::instance()) counter->SumNode();
    PostNotificationNode::MissionInit();
}

void StartUnload::MissionStart() {
    PostNotificationNode::MissionStart();
    // The cars leave the deck down the ramp, which must not square them up the other way.
    if (auto* ramp = GetEngine().FindObjectOfType<PositionFixedTrigger>()) ramp->SetEnabled(false);
}

void StartUnload::MissionComplete() {
    if (!delivered_)
        if (auto* counter = NodeCalculate::instance()) counter->NodeChange();
    delivered_ = true;
    PostNotificationNode::MissionComplete();
}

// ---- OpenDoorNode, DoorNode ----

void OpenDoorNode::Describe(engine::Type<OpenDoorNode>& type) {
    type.Base<MissionNode>().Field("isOpenDoor", &OpenDoorNode::isOpenDoor);
}

void OpenDoorNode::MissionStart() {
    MissionNode::MissionStart();
    Post(*this, isOpenDoor ? "OpenDoor1" : "CloseDoor1");
}

void OpenDoorNode::Update() {
    if (isActive) MissionComplete();
}

void OpenDoorNode::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

void DoorNode::Describe(engine::Type<DoorNode>& type) { type.Base<MissionNode>().Field("isOpen", &DoorNode::isOpen); }

void DoorNode::MissionStart() {
    MissionNode::MissionStart();
    auto& store = GetEngine().Settings();
    const int state = store.GetInt(kStateKey, 0);
    if (isOpen && state == 0) {
        store.SetInt(kStateKey, 1);
        UITween::ShowTween(kDoorTween);
        audio::AudioManager::PlaySound(kDoorSound);
    } else if (!isOpen && state == 1) {
        store.SetInt(kStateKey, 0);
        UITween::HideTween(kDoorTween);
    }
    MissionComplete();
}

void DoorNode::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

// ---- CarShowNode ----

void CarShowNode::Describe(engine::Type<CarShowNode>& type) { type.Base<MissionNode>(); }

void CarShowNode::MissionInit() {
    MissionNode::MissionInit();
    if (auto* trailer = GetEngine().Find(kTrailerName))
        GetTransform().SetParent(&trailer->GetTransform(), true);
    else
        engine::LogWarning(Object().Name() + "未找到拖车！");
}

void CarShowNode::MissionStart() {
    MissionNode::MissionStart();
    MissionComplete();
}

void CarShowNode::MissionComplete() {
    MissionNode::MissionComplete();
    StartNextNodes();
}

// ---- TipNode, Tip ----

void TipNode::Describe(engine::Type<TipNode>& type) {
    type.Base<MissionNode>()
        .Field("tip", &TipNode::tip)
        .Field("delayTime", &TipNode::delayTime)
        .State("readOver", &TipNode::readOver)
        .Method("ShowTip", &TipNode::ShowTip);
}

void TipNode::MissionInit() {
    MissionNode::MissionInit();
    SetShown(tip, false);
}

void TipNode::MissionStart() {
    // Not the base: the guide arrow keeps pointing at the step the tip explains.
    MarkRunning();
    readOver = false;
    // Read once is enough: a retry goes straight to the driving.
    if (TipRead(GetEngine(), nodeName)) {
        MissionNode::MissionComplete();
        return;
    }
    Invoke("ShowTip", delayTime);
}

void TipNode::ShowTip() {
    if (!isActive || !tip) return;
    // A tip stops the game, so it waits until the vehicle stands rather than freeze it at speed.
    if (PlayerMoving()) {
        Invoke("ShowTip", kTipStandCheck);
        return;
    }
    WordTip(*tip);
    // Out of the level's tree, so that the panel is drawn on its own canvas above everything.
    tip->GetTransform().SetParent(nullptr, true);
    tip->SetActive(true);
    TimeManager::set_scale(0);
    MarkReadLater(*this, *tip);
}

void TipNode::Update() {
    if (!isActive || !readOver || !PrimaryPointerPressed()) return;
    RememberTipRead(GetEngine(), nodeName);
    MissionComplete();
}

void TipNode::MissionComplete() {
    MissionNode::MissionComplete();
    CancelInvoke("ShowTip");
    readOver = false;
    if (tip) {
        tip->SetActive(false);
        tip->GetTransform().SetParent(&GetTransform(), true);
    }
    TimeManager::set_scale(1);
}

void Tip::Describe(engine::Type<Tip>& type) { type.State("readOver", &Tip::readOver); }

void Tip::Start() {
    if (TipRead(GetEngine(), Object().Name())) {
        closed_ = true;
        GetEngine().Destroy(Object());
        return;
    }
    WordTip(Object());
    TimeManager::set_scale(0);
    MarkReadLater(*this, Object());
}

void Tip::Update() {
    if (closed_ || !readOver || !PrimaryPointerPressed()) return;
    closed_ = true;
    RememberTipRead(GetEngine(), Object().Name());
    GetEngine().Destroy(Object());
    TimeManager::set_scale(1);
}

// ---- MClickMissionNode ----

void MClickMissionNode::Describe(engine::Type<MClickMissionNode>& type) {
    type.Base<MissionNode>().Field("s", &MClickMissionNode::s);
}

void MClickMissionNode::MissionInit() { SetShown(s, false); }

void MClickMissionNode::MissionStart() {
    MissionNode::MissionStart();
    SetShown(s, true);
}

void MClickMissionNode::Update() {
    if (!isActive) return;
    // The key also steers, and the steering button under it takes the press; the step still
    // counts it, taken or not.
    const auto& down = engine::Input::Get().KeysDown();
    if (std::find(down.begin(), down.end(), kTestKey) != down.end()) MissionComplete();
}

void MClickMissionNode::MissionComplete() {
    MissionNode::MissionComplete();
    SetShown(s, false);
    StartNextNodes();
}
