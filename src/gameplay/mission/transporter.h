#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "gameplay/mission/mission_node.h"

namespace vehicle {
class VehicleDrive;
}

class CarParkGameRule;
class ParkArea;
class ParkTriger;

/// The car transporter's deck: a parking sensor a cell, the four door animations, the swap of
/// parked cars between drivable ones and models, and the camera while the player's small car
/// is on the deck.
class ContainInfo : public engine::Component {
public:
    std::vector<engine::Ref<ParkTriger>> cellTriggers;
    std::vector<engine::Ref<engine::Transform>> cellPosition;
    engine::Ref<vehicle::VehicleDrive> nowActiveCar;
    std::array<bool, 4> isOpened{};
    std::array<bool, 6> haveGoods{};
    bool isChangeView = false;
    std::string tempCameraName;
    engine::Ref<engine::SceneObject> NowSamellcar;

    void OpenDoor1();
    void CloseDoor1();
    void OpenDoor234();
    void CloseDoor234();
    /// Parked cars become models that ride on the deck.
    void GenerateNewCar();
    /// And back into drivable cars, still without control.
    void GenerateNewRealCar();
    /// The car in the last occupied cell.
    vehicle::VehicleDrive* GetNowActiveSmallCar();
    void SetFreeze() {}

    static void Describe(engine::Type<ContainInfo>& type);

private:
    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Replace(const char* folder, bool drivable);
};

/// Hands the wheel to a small car, through a short fade.
class ChangeCarNode : public MissionNode {
public:
    engine::Ref<vehicle::VehicleDrive> SmallCar;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;
    void ChangeToDriveSmallCar();

    static void Describe(engine::Type<ChangeCarNode>& type);
};

/// Drive the small car into its cell on the deck.
class DriveSmallCarMissionNode : public MissionNode {
public:
    engine::Ref<ParkArea> parkAre;
    engine::Ref<vehicle::VehicleDrive> SmallCar;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<DriveSmallCarMissionNode>& type);

private:
    void Update() override;
};

/// Back to the transporter's wheel; the parked cars become models.
class ChangeToDriveTruck : public MissionNode {
public:
    engine::Ref<ContainInfo> containInfo;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<ChangeToDriveTruck>& type);

private:
    void OnCreate() override;
};

/// At the destination: tells the deck to give back drivable cars and holds the transporter
/// still while they are driven off.
class StartUnloadSmallCar : public MissionNode {
public:
    std::string notificatonName;

    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<StartUnloadSmallCar>& type);

private:
    void Update() override;
};

/// Drive the last loaded car off the deck into its bay.
class UnloadSmallCar : public MissionNode {
public:
    engine::Ref<ParkArea> parckAre;
    engine::Ref<ContainInfo> containInfo;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;
    void ChangeOver();

    static void Describe(engine::Type<UnloadSmallCar>& type);

private:
    void OnCreate() override;
    void Update() override;
};

/// On the ramp: squares a small car that drives on nearly straight with the ramp and centres
/// it, so that it does not drop off the side.
class PositionFixedTrigger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    bool keep = false;
    float times = 0.5f;  ///< Seconds to the next correction.
    engine::Ref<ParkTriger> frontTrigger;
    std::vector<engine::Ref<engine::SceneObject>> showMesh;

    static void Describe(engine::Type<PositionFixedTrigger>& type);

private:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Align(engine::SceneObject& car) const;
};
