#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "gameplay/mission/mission_node.h"

/// The level's start: places the player's vehicle on its marker and moves on at once.
class SetCarPositionNode : public MissionNode {
public:
    engine::Ref<engine::SceneObject> view;  ///< The start marker.

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<SetCarPositionNode>& type);
};

/// The last step: wins the level.
class SuccessNode : public MissionNode {
public:
    void MissionStart() override;
    static void Describe(engine::Type<SuccessNode>& type);
};
