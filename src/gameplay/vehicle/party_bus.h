#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// Dresses a player vehicle in the garage choices of its record: paint, wheels, and the
/// steering and top speed of its upgrade level.
class PartyBus : public engine::Component {
public:
    std::string CarName = "car1";  ///< Key of the vehicle's record.
    std::string body;              ///< Shared material of the body paint.
    std::string wheel;             ///< Shared material of the wheel rims.
    engine::Ref<engine::SceneObject> nowConnetBody;
    std::vector<engine::Ref<engine::SceneObject>> borads;
    std::vector<engine::Ref<engine::SceneObject>> boradHolders;
    engine::Ref<engine::Transform> lan;

    void FreashPartyBusSurface();
    static void Describe(engine::Type<PartyBus>& type);
    void OnCreate() override;
    void OnDestroy() override;
};

/// What a player vehicle is, in the words the level's tips use for it.
class VehicleKind : public engine::Component {
public:
    std::string noun = "vehicle";  ///< "bus", "truck"...

    /// The noun of the vehicle `object` is, or of any vehicle.
    static std::string NounOf(const engine::SceneObject* object);
    static void Describe(engine::Type<VehicleKind>& type);
};
