#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

class MissionHandle;

/// One step of a level: drive somewhere, open a door, park, win. Node types override the three
/// operations and decide for themselves when they are done; each calls StartNextNodes then.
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

protected:
    /// The handle, taken from the parent object the first time it is needed; may be null.
    MissionHandle* Handle();
    void MarkRunning();
};

template <>
struct engine::EnumNames<MissionNode::MissionNodeType> {
    static constexpr const char* names[] = {"Sequence", "Parallel"};
};

/// The saved description of one node, from which LoadNode rebuilds it.
struct MissionNodeData {
    std::string name;  ///< The node's name and the name of its template.
    engine::Vec3 position{0};
    engine::Vec3 angle{0};  ///< World Euler angles, degrees.
    engine::Vec3 scale{1};
    MissionNode::MissionNodeType type = MissionNode::MissionNodeType::Sequence;

    static void Describe(engine::Type<MissionNodeData>& type);
};

/// Sits on a level's root object and wires the nodes below it into a graph by their order
/// and type: a sequence node fans out to the run of parallel nodes right behind it, and every
/// node of that run leads on to the sequence node behind the run.
class MissionHandle : public engine::Component {
public:
    std::string loadPath;  ///< Folder of the node templates.
    std::vector<MissionNodeData> nodesSave;
    std::vector<engine::Ref<MissionNode>> nodes;
    engine::Ref<MissionNode> nowTarget;  ///< The node that started last.
    int NowIndex = 0;

    void LoadNode();
    void SaveNodes();
    void InitNodes();

    static void Describe(engine::Type<MissionHandle>& type);

private:
    std::vector<engine::Ref<MissionNode>> FindNodes() const;
};

/// Builds and wires the level's graph once the level rules have placed the level.
class GameStart : public engine::Component {
public:
    void CreateLevelNode();

    static void Describe(engine::Type<GameStart>& type);
};

/// Authoring buttons for a level's graph.
class MissionCtrl : public engine::Component {
public:
    engine::Ref<MissionHandle> missionhandle;

    void Load();
    void Save();
    void Init();

    static void Describe(engine::Type<MissionCtrl>& type);
};
