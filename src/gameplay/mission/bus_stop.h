#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/type.h"

class DancePeople;
class UITween;

/// The walk from the kerb to a bus's door: on the marker box of every bus.
class BusRoadInfo : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> list;  ///< In order; the last is inside the door.

    static void Describe(engine::Type<BusRoadInfo>& type);
};

/// A bus stop's parking area with its waiting passengers: once the bus has parked they board
/// one by one, and when the last is aboard the stop goes and the bus may drive on.
class BusParkMission : public engine::Component {
public:
    std::vector<engine::Ref<DancePeople>> list;
    engine::Ref<BusRoadInfo> info;
    int nowindex = 0;
    bool detect = false;

    void ParkOK(const engine::Ref<engine::SceneObject>& marker);
    void NextPeople();
    /// While boarding: once everyone is aboard the stop goes and the bus may leave.
    void WatchBoarding();

    static void Describe(engine::Type<BusParkMission>& type);

private:
    void Start() override;
    void Walk(int index);
};

/// A waiting passenger: dances until called, then walks the bus's path to its door and
/// climbs in.
class DancePeople : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> walkPoints;
    int nowPoint = 0;
    bool walkToTarget = false;
    std::vector<std::string> danceArray;

    void WalkToTarget(std::vector<engine::Ref<engine::Transform>> points);
    /// For animation events: back to normal speed.
    void SetSpeed();

    static void Describe(engine::Type<DancePeople>& type);

private:
    void Start() override;
    void Update() override;
};

/// A station gate that lifts its barrier for a vehicle of its layer, and stays open.
class CarStationOpenDoor : public engine::Component {
public:
    engine::LayerMask triggerLayer = engine::LayerMask::Everything();
    engine::Ref<UITween> openanim;
    bool isOpen = false;
    std::vector<engine::Ref<engine::SceneObject>> enterobj;
    engine::Ref<engine::SceneObject> CurrentOBJ;
    float closetime = 0;

    static void Describe(engine::Type<CarStationOpenDoor>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
};
