#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

class MissionHandle;

/// One step of a level's mission graph; every step type derives from it. A node on its own
/// object below the level root starts, decides its own completion and starts its successors.
class MissionNode : public engine::Component {
public:
    enum class MissionNodeType { Sequence = 0, Parallel = 1 };

    std::string nodeName;
    bool isActive = false;
    MissionNodeType type = MissionNodeType::Sequence;
    std::vector<engine::Ref<MissionNode>> nextNodes;
    engine::Ref<MissionHandle> missionHandle;

    virtual void MissionInit();
    virtual void MissionStart();
    virtual void MissionComplete();
    virtual void MissionFail();
    void StartNextNodes();

    static void Describe(engine::Type<MissionNode>& type);
};

/// A saved node: its template name, world pose, local scale and type.
struct MissionNodeData {
    std::string name;
    engine::Vec3 position{0};
    engine::Vec3 angle{0};
    engine::Vec3 scale{1};
    MissionNode::MissionNodeType type = MissionNode::MissionNodeType::Sequence;

    static void Describe(engine::Type<MissionNodeData>& type);
};

/// The level root's graph: wires the nodes below it by hierarchy order and type.
class MissionHandle : public engine::Component {
public:
    std::string loadPath;
    std::vector<MissionNodeData> nodesSave;
    std::vector<engine::Ref<MissionNode>> nodes;
    engine::Ref<MissionNode> nowTarget;
    int NowIndex = 0;

    void LoadNode();
    void SaveNodes();
    void InitNodes();

    static void Describe(engine::Type<MissionHandle>& type);

private:
    std::vector<MissionNode*> NodesBelow() const;
};

/// Sits beside the handle on the level root; the level rules build the graph through it.
class GameStart : public engine::Component {
public:
    void CreateLevelNode();
    static void Describe(engine::Type<GameStart>& type);
};
