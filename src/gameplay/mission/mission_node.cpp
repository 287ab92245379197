#include "gameplay/mission/mission_node.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"

// Reachable by name: MissionHandle "LoadNode", "SaveNodes", "InitNodes";
// GameStart "CreateLevelNode".

void MissionNode::MissionInit() { Object().SetName(nodeName); }

void MissionNode::MissionStart() {
    isActive = true;
    Object().SetName(nodeName + "--Running...");
    if (!missionHandle && Object().Parent())
        missionHandle = engine::Ref<MissionHandle>(Object().Parent()->GetComponent<MissionHandle>());
    if (missionHandle) missionHandle->nowTarget = engine::Ref<MissionNode>(this);
}

void MissionNode::MissionComplete() {
    Object().SetName(nodeName + "-Finish");
    isActive = false;
}

void MissionNode::MissionFail() {}

void MissionNode::StartNextNodes() {
    // Copied: a successor may rewire the graph while it starts.
    auto next = nextNodes;
    for (auto& n : next)
        if (n) n->MissionStart();
}

void MissionNode::Describe(engine::Type<MissionNode>& type) {
    type.Field("nodeName", &MissionNode::nodeName)
        .State("isActive", &MissionNode::isActive)
        .Field("type", &MissionNode::type)
        .State("nextNodes", &MissionNode::nextNodes)
        .Field("missionHandle", &MissionNode::missionHandle)
        .Method("MissionInit", &MissionNode::MissionInit)
        .Method("MissionStart", &MissionNode::MissionStart)
        .Method("MissionComplete", &MissionNode::MissionComplete)
        .Method("MissionFail", &MissionNode::MissionFail)
        .Method("StartNextNodes", &MissionNode::StartNextNodes);
}

void MissionNodeData::Describe(engine::Type<MissionNodeData>& type) {
    type.Field("name", &MissionNodeData::name)
        .Field("position", &MissionNodeData::position)
        .Field("angle", &MissionNodeData::angle)
        .Field("scale", &MissionNodeData::scale)
        .Field("type", &MissionNodeData::type);
}

std::vector<MissionNode*> MissionHandle::NodesBelow() const {
    std::vector<MissionNode*> out;
    for (auto* n : Object().GetComponentsInChildren<MissionNode>(true))
        if (!n->Object().IsDestroying()) out.push_back(n);
    return out;
}

void MissionHandle::LoadNode() {
    if (nodesSave.empty()) return;
    auto& engine = GetEngine();
    for (auto* n : NodesBelow()) engine.Destroy(n->Object());
    for (const auto& record : nodesSave) {
        auto* object = engine.Instantiate(loadPath + record.name);
        if (!object) return;
        object->GetTransform().SetPosition(record.position);
        object->GetTransform().SetEulerAngles(record.angle);
        object->GetTransform().SetLocalScale(record.scale);
        auto* node = object->GetComponent<MissionNode>();
        if (!node) {
            engine::LogError("没有绑定节点:" + record.name);
            return;
        }
        node->type = record.type;
        object->GetTransform().SetParent(&GetTransform(), true);
        node->missionHandle = engine::Ref<MissionHandle>(this);
        object->SetName(record.name);
    }
    nodes.clear();
    for (auto* n : NodesBelow()) nodes.emplace_back(n);
}

void MissionHandle::SaveNodes() {
    nodesSave.clear();
    for (auto* n : NodesBelow()) {
        auto& t = n->GetTransform();
        nodesSave.push_back({n->nodeName, t.Position(), t.EulerAngles(), t.LocalScale(), n->type});
    }
}

void MissionHandle::InitNodes() {
    using Kind = MissionNode::MissionNodeType;
    auto found = NodesBelow();
    nodes.clear();
    for (auto* n : found) nodes.emplace_back(n);
    for (size_t i = 0; i < found.size(); ++i) {
        auto* node = found[i];
        node->nextNodes.clear();
        if (node->type == Kind::Sequence) {
            if (i + 1 >= found.size()) continue;
            if (found[i + 1]->type == Kind::Sequence) {
                node->nextNodes.emplace_back(found[i + 1]);
                continue;
            }
            for (size_t j = i + 1; j < found.size() && found[j]->type == Kind::Parallel; ++j)
                node->nextNodes.emplace_back(found[j]);
        } else {
            for (size_t j = i + 1; j < found.size(); ++j)
                if (found[j]->type == Kind::Sequence) {
                    node->nextNodes.emplace_back(found[j]);
                    break;
                }
        }
    }
    for (auto* n : found) n->MissionInit();
}

void MissionHandle::Describe(engine::Type<MissionHandle>& type) {
    type.Field("loadPath", &MissionHandle::loadPath)
        .Field("nodesSave", &MissionHandle::nodesSave)
        .State("nodes", &MissionHandle::nodes)
        .State("nowTarget", &MissionHandle::nowTarget)
        .State("NowIndex", &MissionHandle::NowIndex)
        .Method("LoadNode", &MissionHandle::LoadNode)
        .Method("SaveNodes", &MissionHandle::SaveNodes)
        .Method("InitNodes", &MissionHandle::InitNodes);
}

void GameStart::CreateLevelNode() {
    auto* handle = GetComponent<MissionHandle>();
    if (!handle) return;
    handle->LoadNode();
    handle->InitNodes();
}

void GameStart::Describe(engine::Type<GameStart>& type) { type.Method("CreateLevelNode", &GameStart::CreateLevelNode); }
