#pragma once

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "gameplay/mission/mission_node.h"

namespace engine {
class Text;
}

class ParkArea;

/// Couple the trailer: done once the truck has parked in the area in front of it.
class GetBodyNode : public MissionNode {
public:
    engine::Ref<ParkArea> parkAre;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<GetBodyNode>& type);

private:
    void Update() override;
};

/// Drop the trailer: done once it is parked in its drop area, where it is uncoupled.
class UnlockBodyNode : public MissionNode {
public:
    engine::Ref<ParkArea> parckAre;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<UnlockBodyNode>& type);

private:
    void Update() override;
    void Uncouple();
};

/// The coupling area in front of a trailer: when the truck parks in it, the truck is turned to
/// the trailer's heading and the trailer's drawbar is put on the truck's hitch and joined.
class ConnectBodyToTruck : public engine::Component {
public:
    engine::Ref<engine::SceneObject> body;
    bool isTruckBody = false;  ///< A body that stays kinematic when coupled.

    void ParkOK(const engine::Ref<engine::SceneObject>& marker);

    static void Describe(engine::Type<ConnectBodyToTruck>& type);
};

/// A trailer that comes with a vehicle template: it takes its saved pose under the vehicle and
/// then goes its own way as an object of the scene.
class Trailer : public engine::Component {
public:
    engine::Ref<engine::Transform> center;  ///< Centre of mass.
    engine::Vec3 pos{0};
    engine::Vec3 angle{0};

    void Init();
    /// Authoring: keeps the present local pose.
    void SaveData();

    static void Describe(engine::Type<Trailer>& type);

private:
    void Start() override;
};

/// The HUD's cargo counter: bodies delivered against bodies to deliver.
class NodeCalculate : public engine::Component {
public:
    static inline engine::RunLocal<engine::Ref<NodeCalculate>> _instance;

    int sum = 0;
    int currnum = 0;
    engine::Ref<engine::Text> showtext;

    static NodeCalculate* instance();
    void SumNode();
    void NodeChange();

    static void Describe(engine::Type<NodeCalculate>& type);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void UpdateShowNode();
};

/// Inside a truck's door: a parking area that drives into it travels with the door.
class SetParentAsDoor : public engine::Component {
public:
    engine::Ref<engine::Transform> Door;

    static void Describe(engine::Type<SetParentAsDoor>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
};
