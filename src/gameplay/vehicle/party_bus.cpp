/*
 * Applies a vehicle's record to the scene: paint colour and wheel texture go into shared
 * materials, steering angle and top speed into the drive component on the same object. This runs
 * once on creation and again on each refresh message, so a changed record shows without rebuilding
 * the vehicle. A second component supplies the noun for a vehicle, with a default for objects that
 * carry none.
 */
#include "gameplay/vehicle/party_bus.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/model.h"
#include "engine/scene/engine.h"
#include "engine/scene/resources.h"
#include "gameplay/data/main.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"

// Reachable by name:
//   PartyBus::FreashPartyBusSurface   also the bus message of that name, posted by the garage

namespace {
constexpr const char* kWheelTextures = "CarTex/";

bool Chosen(const std::shared_ptr<GameDataEditor::GDEItemData>& item) { return item && !item->Key.empty(); }
}  // namespace

void PartyBus::Describe(engine::Type<PartyBus>& type) {
    type.Field("CarName", &PartyBus::CarName)
        .Field("body", &PartyBus::body)
        .Field("wheel", &PartyBus::wheel)
        .Field("nowConnetBody", &PartyBus::nowConnetBody)
        .Field("borads", &PartyBus::borads)
        .Field("boradHolders", &PartyBus::boradHolders)
        .Field("lan", &PartyBus::lan)
        .Method("FreashPartyBusSurface", &PartyBus::FreashPartyBusSurface);
}

void PartyBus::OnCreate() {
    FreashPartyBusSurface();
    services::NotificationCenter::DefaultCenter().AddObserver(*this, "FreashPartyBusSurface");
}

void PartyBus::OnDestroy() { services::NotificationCenter::DefaultCenter().RemoveObserver(*this); }

// Values are worked out afresh from the record and never added to the current ones, so repeated
// refreshes do not stack upgrades.
void PartyBus::FreashPartyBusSurface() {
    auto car = GDEDataExtensions::TryGetCustom<GameDataEditor::GDECarData>(CarName);
    if (!car) return;
    auto* library = engine::ModelLibrary::Find();
    // A record without a chosen paint or wheel keeps the look the vehicle has.
    if (library && !body.empty() && Chosen(car->nowpaint()))
        library->EditMaterial(body).color = car->nowpaint()->paintcolor();
    if (library && !wheel.empty() && Chosen(car->nowwheel())) {
        std::string texture = kWheelTextures + car->nowwheel()->resouce();
        bool found = !car->nowwheel()->resouce().empty() && GetEngine().GetResources().Exists("picture", texture);
        // A missing picture clears the texture name, so the previous wheel's picture does not
        // linger.
        library->EditMaterial(wheel).texture = found ? texture : std::string();
    }
    if (auto* drive = GetComponent<vehicle::VehicleDrive>()) {
        // Linear in the level: a base of 30 with a step of 2 at level 3 gives 36.
        drive->steerAngle = car->handl() + car->handlAdd() * static_cast<float>(car->nowLevel());
        engine::LogInfo("当前转向设置为:" + engine::ShortestText(drive->steerAngle));
        drive->maxspeed = car->speed() + car->speedAdd() * static_cast<float>(car->nowLevel());
        engine::LogInfo("当前速度设置为:" + engine::ShortestText(drive->maxspeed));
    }
}

void VehicleKind::Describe(engine::Type<VehicleKind>& type) { type.Field("noun", &VehicleKind::noun); }

std::string VehicleKind::NounOf(const engine::SceneObject* object) {
    const auto* kind = object ? object->GetComponent<VehicleKind>() : nullptr;
    // A default-built component provides the fallback, which keeps the default word in one place,
    // the member initialiser.
    return kind && !kind->noun.empty() ? kind->noun : VehicleKind().noun;
}
