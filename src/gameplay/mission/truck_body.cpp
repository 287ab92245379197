/*
 * Takes a trailer through one delivery: coupled to the truck, then dropped in its area.
 * GetBodyNode and UnlockBodyNode show their parking area on start, poll its `succeed` flag in
 * Update, and on completion change the camera, play the coupling sound and start the next nodes.
 * The joining itself happens in ParkOK, which records the trailer both in the game rule's
 * `truckBody` and in the truck's `nowConnetBody`; Uncouple later reads the second to find what to
 * release. NodeCalculate raises its total when a GetBodyNode is initialised and its delivered
 * count when an UnlockBodyNode completes.
 */
#include "gameplay/mission/truck_body.h"

#include "engine/core/log.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/widgets/text.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/transporter.h"
#include "gameplay/vehicle/party_bus.h"
#include "services/audio/audio_manager.h"
#include "services/vehicle/vehicle_drive.h"

// Reachable by name: ConnectBodyToTruck::ParkOK (the message of its parking area),
// Trailer::Init (timed), Trailer::SaveData (authoring), NodeCalculate::SumNode and NodeChange.

namespace {
const char* const kCoupledView = "Camera3";
const char* const kDriveView = "Camera1";
const char* const kReverseView = "CarBack";
const char* const kHitch = "Connect";
const char* const kCoupleSound = "BodyConnect";
const char* const kDoorAreaCentre = "center";
constexpr float kTrailerDetach = 0.5f;  ///< Seconds of game time.

void SetArea(const engine::Ref<ParkArea>& area, bool shown) {
    if (area) area->Object().SetActive(shown);
}

/// The level's default view while coupled or not, chosen at once.
void SetDefaultView(const char* view) {
    auto* rules = CarParkGameRule::single->Get();
    if (!rules) return;
    // Slot 0 alone is replaced, so further views keep their places in the list. The index goes
    // back to 0 with it; otherwise it could still point at another view while the camera shows
    // this one.
    if (rules->cameraList.empty())
        rules->cameraList.emplace_back(view);
    else
        rules->cameraList[0] = view;
    rules->nowCameraIndex = 0;
    if (rules->followCamera) rules->followCamera->ChangeCameraByName(view, true);
}
}  // namespace

// ---- GetBodyNode ----

void GetBodyNode::MissionInit() {
    // A transporter is not delivered by uncoupling it: its cars are counted one by one as they
    // are driven off (`UnloadSmallCar`), so coupling one adds nothing to deliver.
    auto* coupling = parkAre ? parkAre->GetComponent<ConnectBodyToTruck>() : nullptr;
    const bool transporter =
        coupling && coupling->body && coupling->body->GetComponentInChildren<ContainInfo>(true) != nullptr;
    if (auto* counter = NodeCalculate::instance(); counter && !transporter) counter->SumNode();
    MissionNode::MissionInit();
    // The area stays hidden from here until MissionStart shows it, so a node later in the chain
    // offers no parking spot ahead of its turn.
    SetArea(parkAre, false);
}

void GetBodyNode::MissionStart() {
    MissionNode::MissionStart();
    SetArea(parkAre, true);
}

void GetBodyNode::Update() {
    if (!isActive || !parkAre || !parkAre->succeed) return;
    MissionComplete();
    SetArea(parkAre, false);
}

void GetBodyNode::MissionComplete() {
    SetDefaultView(kCoupledView);
    audio::AudioManager::PlaySound(kCoupleSound);
    MissionNode::MissionComplete();
    StartNextNodes();
}

void GetBodyNode::Describe(engine::Type<GetBodyNode>& type) {
    type.Base<MissionNode>().Field("parkAre", &GetBodyNode::parkAre);
}

// ---- UnlockBodyNode ----

void UnlockBodyNode::MissionInit() {
    MissionNode::MissionInit();
    SetArea(parckAre, false);
}

void UnlockBodyNode::MissionStart() {
    MissionNode::MissionStart();
    SetArea(parckAre, true);
}

void UnlockBodyNode::Update() {
    if (!isActive || !parckAre || !parckAre->succeed) return;
    MissionComplete();
    Uncouple();
}

// Releases what the truck recorded in `nowConnetBody`, not the object that parked. A marker under
// the truck leads through its root to the PartyBus; a marker on a detached trailer has a root
// without one, so the game rule's `userTruck` is tried instead.
void UnlockBodyNode::Uncouple() {
    auto* rules = CarParkGameRule::single->Get();
    // The trailer's own marker may be the one parked; then the truck is the one the player drives.
    PartyBus* truck = nullptr;
    if (parckAre->center && parckAre->center->target)
        truck = parckAre->center->target->Object().Root()->GetComponent<PartyBus>();
    if (!truck && rules && rules->userTruck) truck = rules->userTruck->GetComponent<PartyBus>();
    if (truck && truck->nowConnetBody) {
        auto& body = *truck->nowConnetBody;
        if (auto* joint = body.GetComponent<engine::CharacterJoint>()) joint->connectedBody = {};
        // With the joint emptied nothing pulls the trailer, and being kinematic it is not moved by
        // forces, so it stays where it was dropped until ParkOK makes it dynamic again.
        if (auto* rb = body.GetComponent<engine::Rigidbody>()) rb->SetKinematic(true);
    }
    if (rules) rules->truckBody = {};
}

void UnlockBodyNode::MissionComplete() {
    audio::AudioManager::PlaySound(kCoupleSound);
    if (auto* counter = NodeCalculate::instance()) counter->NodeChange();
    // Slot 0 of the list gets "Camera1" first, then the follow camera alone is switched to
    // "CarBack". In the reverse order the driving view would replace the reverse view at once.
    SetDefaultView(kDriveView);
    // Backing away from the trailer: the reverse view is the one that stays.
    if (auto* rules = CarParkGameRule::single->Get(); rules && rules->followCamera)
        rules->followCamera->ChangeCameraByName(kReverseView, true);
    SetArea(parckAre, false);
    MissionNode::MissionComplete();
    StartNextNodes();
}

void UnlockBodyNode::Describe(engine::Type<UnlockBodyNode>& type) {
    type.Base<MissionNode>().Field("parckAre", &UnlockBodyNode::parckAre);
}

// ---- ConnectBodyToTruck ----

void ConnectBodyToTruck::ParkOK(const engine::Ref<engine::SceneObject>& marker) {
    if (!marker || !body) return;
    auto& truck = *marker->Root();
    auto& t = truck.GetTransform();
    engine::Vec3 angles = t.EulerAngles();
    // Heading alone is copied; pitch and roll stay the truck's own. A truck at (2, 87, 0) beside a
    // trailer heading 90 ends at (2, 90, 0).
    angles.y = body->GetTransform().EulerAngles().y;
    t.SetRotation(engine::EulerToQuat(angles));
    if (auto* rules = CarParkGameRule::single->Get()) rules->truckBody = body;
    // Has to follow the turn above: the hitch is a child of the truck and swings with it, so a
    // position read earlier would be off. The trailer's origin lands on the hitch, and only then
    // is the joint connected. Without a "Connect" child the trailer is joined from where it
    // stands.
    if (auto* hitch = truck.FindChild(kHitch)) body->GetTransform().SetPosition(hitch->GetTransform().Position());
    auto* truckBody = truck.GetComponent<engine::Rigidbody>();
    if (auto* joint = body->GetComponent<engine::CharacterJoint>())
        joint->connectedBody = engine::Ref<engine::Rigidbody>(truckBody);
    if (auto* bus = truck.GetComponent<PartyBus>()) bus->nowConnetBody = body;
    auto* rb = body->GetComponent<engine::Rigidbody>();
    if (rb && !isTruckBody) {
        rb->SetKinematic(false);
        // The trailer starts off moving with the truck, not with whatever it had before.
        rb->SetVelocity(truckBody ? truckBody->Velocity() : engine::Vec3(0));
        rb->SetAngularVelocity(engine::Vec3(0));
    }
}

void ConnectBodyToTruck::Describe(engine::Type<ConnectBodyToTruck>& type) {
    type.Field("body", &ConnectBodyToTruck::body)
        .Field("isTruckBody", &ConnectBodyToTruck::isTruckBody)
        .Method("ParkOK", &ConnectBodyToTruck::ParkOK);
}

// ---- Trailer ----

void Trailer::Start() {
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        // The position is relative to the parent of `center`, so it matches the body's own space
        // when `center` is a direct child of the trailer.
        if (center) rb->SetCenterOfMass(center->LocalPosition());
        rb->SetKinematic(true);
    }
    // `pos` and `angle` are local to the vehicle, so they must be applied while the trailer is
    // still its child. Init, called by name half a second later, takes it out of the vehicle.
    GetTransform().SetLocalPosition(pos);
    GetTransform().SetLocalEulerAngles(angle);
    Invoke("Init", kTrailerDetach);
}

void Trailer::Init() { GetTransform().SetParent(nullptr, true); }

void Trailer::SaveData() {
    pos = GetTransform().LocalPosition();
    angle = GetTransform().LocalEulerAngles();
}

void Trailer::Describe(engine::Type<Trailer>& type) {
    type.Field("center", &Trailer::center)
        .Field("pos", &Trailer::pos)
        .Field("angle", &Trailer::angle)
        .Method("Init", &Trailer::Init)
        .Method("SaveData", &Trailer::SaveData);
}

// ---- NodeCalculate ----

NodeCalculate* NodeCalculate::instance() {
    // Looks the counter up when it is first needed, so a node initialised before the counter's
    // OnCreate still finds it. The result is null in a scene without one, hence the test at the
    // callers.
    if (!*_instance)
        if (auto* e = engine::Engine::CurrentOrNull())
            *_instance = engine::Ref<NodeCalculate>(e->FindObjectOfType<NodeCalculate>());
    return _instance->Get();
}

void NodeCalculate::OnCreate() {
    if (!*_instance) *_instance = engine::Ref<NodeCalculate>(this);
}

void NodeCalculate::OnDestroy() {
    // A second counter being destroyed must not clear the reference to the one in use.
    if (_instance->Get() == this) *_instance = {};
}

// Two trailers to deliver call this twice and the text reads "0/2"; dropping the first calls
// NodeChange and makes it "1/2".
void NodeCalculate::SumNode() {
    sum += 1;
    UpdateShowNode();
}

void NodeCalculate::NodeChange() {
    currnum += 1;
    UpdateShowNode();
}

void NodeCalculate::UpdateShowNode() {
    // The counts are already updated at this point, so they stay right even with no text to show
    // them.
    if (!showtext) return;
    showtext->SetText(std::to_string(currnum) + "/" + std::to_string(sum));
    // The counter's panel stays hidden in levels that deliver nothing.
    if (auto* panel = showtext->GetTransform().Parent()) panel->Object().SetActive(true);
}

void NodeCalculate::Describe(engine::Type<NodeCalculate>& type) {
    type.State("sum", &NodeCalculate::sum)
        .State("currnum", &NodeCalculate::currnum)
        .Field("showtext", &NodeCalculate::showtext)
        .Method("SumNode", &NodeCalculate::SumNode)
        .Method("NodeChange", &NodeCalculate::NodeChange);
}

// ---- SetParentAsDoor ----

void SetParentAsDoor::OnTriggerEnter(engine::Collider& other) {
    auto& o = other.Object();
    if (o.Name() != kDoorAreaCentre || !Door) return;
    auto* area = o.GetComponentInParent<ParkArea>();
    if (!area || area->isCar || !o.Parent()) return;
    // What moves under the door is the parent of the "center" object, so everything else below
    // that parent travels along.
    o.Parent()->GetTransform().SetParent(Door.Get(), true);
}

void SetParentAsDoor::Describe(engine::Type<SetParentAsDoor>& type) { type.Field("Door", &SetParentAsDoor::Door); }
