#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "gameplay/mission/mission_node.h"

class CarParkGameRule;
class ContainInfo;
class ParkArea;

/// Asks the player to park in a bay; done once the bay's test passes.
class ParkCarNode : public MissionNode {
public:
    engine::Ref<ParkArea> parckAre;
    engine::Ref<engine::SceneObject> hide;  ///< An authoring aid, removed as the level starts.
    bool isTruck = false;                   ///< The bay takes the trailer, which stays where it is parked.
    bool isSmallCar = false;                ///< The bay rides on the transporter's body.
    engine::Ref<ContainInfo> containInfo;   ///< The transporter's deck, when the level has one.
    engine::Ref<CarParkGameRule> carParkGameRule;
    engine::Vec3 carPosition{0};

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;
    void SetParent();

    static void Describe(engine::Type<ParkCarNode>& type);

private:
    void Start() override;
    void Update() override;
    void DestroyHide();
    void RideOnDeck();
};
