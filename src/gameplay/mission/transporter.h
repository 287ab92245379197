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
class UITween;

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

/// Lets the transporter's ramp down onto the ground: once its door stands open, the ramp tips on
/// about its hinge until its far end rests on what lies below it, however high the deck stands,
/// so that a small car drives onto it from the ground rather than into a step. It folds back as
/// soon as the door closes. On the ramp's object, at the hinge, its length along -z.
class RampFoot : public engine::Component {
public:
    engine::Ref<UITween> door;  ///< The door the ramp hangs from; its parent's, when unset.
    float length = 4.4f;        ///< Metres from the hinge to the far end.
    float maxTip = 10;          ///< Degrees the ramp may tip beyond the door's own angle, either way.
    float tipSpeed = 8;         ///< Degrees a second, letting down.
    float tip = 0;              ///< Degrees tipped down now.

    static void Describe(engine::Type<RampFoot>& type);

private:
    void Start() override;
    void AfterUpdate() override;
    /// Degrees of tip that bring the far end down onto the ground below it; 0 without ground.
    float TipToGround() const;
    float shown_ = 0;  ///< The tip the ramp was last turned to.
};
