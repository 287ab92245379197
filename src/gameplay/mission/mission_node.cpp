#include "gameplay/mission/mission_node.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"

// Reachable by name: MissionHandle.LoadNode, SaveNodes, InitNodes; GameStart.CreateLevelNode;
// MissionCtrl.Load, Save, Init; MissionNode.MissionStart, MissionComplete.

namespace {
const char* const kRunningSuffix = "--Running...";
const char* const kFinishSuffix = "-Finish";
}  // namespace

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

MissionHandle* MissionNode::Handle() {
    if (!missionHandle) {
        if (auto* parent = Object().Parent())
            missionHandle = engine::Ref<MissionHandle>(parent->GetComponent<MissionHandle>());
    }
    return missionHandle.Get();
}

void MissionNode::MarkRunning() {
    isActive = true;
    Object().SetName(nodeName + kRunningSuffix);
    Handle();
}

void MissionNode::MissionInit() { Object().SetName(nodeName); }

void MissionNode::MissionStart() {
    MarkRunning();
    if (auto* handle = Handle()) handle->nowTarget = engine::Ref<MissionNode>(this);
}

void MissionNode::MissionComplete() {
    Object().SetName(nodeName + kFinishSuffix);
    isActive = false;
}

void MissionNode::MissionFail() {}

void MissionNode::StartNextNodes() {
    // Copied: a successor may rewire the graph while it starts.
    auto next = nextNodes;
    for (auto& node : next)
        if (node) node->MissionStart();
}

void MissionNodeData::Describe(engine::Type<MissionNodeData>& type) {
    type.Field("name", &MissionNodeData::name)
        .Field("position", &MissionNodeData::position)
        .Field("angle", &MissionNodeData::angle)
        .Field("scale", &MissionNodeData::scale)
        .Field("type", &MissionNodeData::type);
}

void MissionHandle::Describe(engine::Type<MissionHandle>& type) {
    type.Field("loadPath", &MissionHandle::loadPath)
        .Field("nodesSave", &MissionHandle::nodesSave)
        .State("nodes", &MissionHandle::nodes)
        .State("nowTarget", &MissionHandle::nowTarget)
        .Field("NowIndex", &MissionHandle::NowIndex)
        .Method("LoadNode", &MissionHandle::LoadNode)
        .Method("SaveNodes", &MissionHandle::SaveNodes)
        .Method("InitNodes", &MissionHandle::InitNodes);
}

std::vector<engine::Ref<MissionNode>> MissionHandle::FindNodes() const {
    std::vector<engine::Ref<MissionNode>> found;
    for (auto* node : Object().GetComponentsInChildren<MissionNode>()) found.emplace_back(node);
    return found;
}

void MissionHandle::LoadNode() {
    if (nodesSave.empty()) return;
    auto& engine = GetEngine();
    for (auto& node : FindNodes())
        if (&node->Object() != &Object()) engine.Destroy(node->Object());

    for (const auto& record : nodesSave) {
        auto* created = engine.Instantiate(loadPath + record.name);
        MissionNode* node = created ? created->GetComponent<MissionNode>() : nullptr;
        if (!node) {
            engine::LogError("没有绑定节点:" + record.name);
            if (created) engine.Destroy(*created);
            return;
        }
        auto& t = created->GetTransform();
        t.SetPosition(record.position);
        t.SetEulerAngles(record.angle);
        t.SetLocalScale(record.scale);
        node->type = record.type;
        t.SetParent(&GetTransform(), true);
        node->missionHandle = engine::Ref<MissionHandle>(this);
        created->SetName(record.name);
    }
    nodes = FindNodes();
}

void MissionHandle::SaveNodes() {
    nodesSave.clear();
    for (auto& node : FindNodes()) {
        const auto& t = node->GetTransform();
        nodesSave.push_back({node->nodeName, t.Position(), t.EulerAngles(), t.LocalScale(), node->type});
    }
}

void MissionHandle::InitNodes() {
    using Type = MissionNode::MissionNodeType;
    nodes = FindNodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto& node = *nodes[i];
        node.nextNodes.clear();
        if (i + 1 == nodes.size()) continue;
        if (node.type == Type::Sequence) {
            if (nodes[i + 1]->type == Type::Sequence) {
                node.nextNodes.push_back(nodes[i + 1]);
                continue;
            }
            for (size_t j = i + 1; j < nodes.size() && nodes[j]->type == Type::Parallel; ++j)
                node.nextNodes.push_back(nodes[j]);
        } else {
            for (size_t j = i + 1; j < nodes.size(); ++j) {
                if (nodes[j]->type == Type::Sequence) {
                    node.nextNodes.push_back(nodes[j]);
                    break;
                }
            }
        }
    }
    auto all = nodes;
    for (auto& node : all)
        if (node) node->MissionInit();
}

void GameStart::Describe(engine::Type<GameStart>& type) { type.Method("CreateLevelNode", &GameStart::CreateLevelNode); }

void GameStart::CreateLevelNode() {
    auto* handle = GetComponent<MissionHandle>();
    if (!handle) {
        engine::LogError(Object().Name() + ": no MissionHandle beside GameStart");
        return;
    }
    handle->LoadNode();
    handle->InitNodes();
}

void MissionCtrl::Describe(engine::Type<MissionCtrl>& type) {
    type.Field("missionhandle", &MissionCtrl::missionhandle)
        .Method("Load", &MissionCtrl::Load)
        .Method("Save", &MissionCtrl::Save)
        .Method("Init", &MissionCtrl::Init);
}

// An authoring button pressed before the handle is set does nothing.
void MissionCtrl::Load() {
    if (missionhandle) missionhandle->LoadNode();
}
void MissionCtrl::Save() {
    if (missionhandle) missionhandle->SaveNodes();
}
void MissionCtrl::Init() {
    if (missionhandle) missionhandle->InitNodes();
}
