/*
 * Captures the nodes below an object as a flat list of records and builds them again from that
 * list. GetNowData collects a tree through ReadFromTransfrom and Record, and TreeDataToUseData
 * flattens it into nodeList. FillPrefabs has to run before the next LoadAsset, because a captured
 * record has no template path and LoadAsset refuses such a record. Extra values travel as text:
 * GetExData supplies them to a capture, and SetExData parses them back into fields during a
 * rebuild.
 */
#include "tools/easy_prefab.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/errors.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

void EasyPrefabsStringData::Describe(engine::Type<EasyPrefabsStringData>& type) {
    type.Field("Name", &EasyPrefabsStringData::Name)
        .Field("type", &EasyPrefabsStringData::type)
        .Field("value", &EasyPrefabsStringData::value);
}

void EasyPrefabNodeData::Describe(engine::Type<EasyPrefabNodeData>& type) {
    type.Field("name", &EasyPrefabNodeData::name)
        .Field("position", &EasyPrefabNodeData::position)
        .Field("angle", &EasyPrefabNodeData::angle)
        .Field("scale", &EasyPrefabNodeData::scale)
        .Field("depth", &EasyPrefabNodeData::depth)
        .Field("prefab", &EasyPrefabNodeData::prefab)
        .Field("exData", &EasyPrefabNodeData::exData)
        .Field("isFirsrOfChild", &EasyPrefabNodeData::isFirsrOfChild);
}

// Works on direct children that are nodes and leaves other children alone. Entries whose object is
// already gone are dropped first, so outgoing_ does not grow with each rebuild.
void EasyPrefabNode::CleanNodes() {
    std::erase_if(outgoing_, [](const auto& o) { return !o; });
    std::vector<engine::SceneObject*> children = Object().Children();
    for (auto* child : children) {
        // A destroyed child stays in the child list until the frame ends, so a second rebuild in
        // the same frame meets it again and must pass over it.
        if (!child->GetComponent<EasyPrefabNode>() || Outgoing(*child)) continue;
        GetEngine().Destroy(*child);
        outgoing_.emplace_back(child);
    }
}

bool EasyPrefabNode::Outgoing(const engine::SceneObject& child) const {
    for (const auto& o : outgoing_)
        if (o.Get() == &child) return true;
    return false;
}

void EasyPrefabNode::LoadAsset() {
    CleanNodes();
    // parents[d] is the parent for a record of depth d, and parents[0] is this object. With depths
    // 0, 1, 1, 0 the second and third records go under the first, and the fourth goes under this
    // object again.
    std::vector<engine::Transform*> parents{&GetTransform()};
    for (size_t i = 0; i < nodeList.size(); ++i) {
        const auto& r = nodeList[i];
        if (r.depth < 0 || static_cast<size_t>(r.depth) >= parents.size())
            throw engine::ContentError("node " + std::to_string(i) + " (" + r.name + ") has no parent at depth " +
                                       std::to_string(r.depth));
        if (r.prefab.empty())
            throw engine::ContentError("node " + std::to_string(i) + " (" + r.name + ") has no template");
        engine::SceneObject& made = GetEngine().InstantiateOrThrow(r.prefab);
        auto& t = made.GetTransform();
        t.SetParent(parents[static_cast<size_t>(r.depth)], true);
        // The stored values are relative to the parent, so they are set after the parent.
        t.SetLocalPosition(r.position);
        t.SetLocalEulerAngles(r.angle);
        t.SetLocalScale(r.scale);
        // A rebuilt object is a node of the assembly even when its template is a plain one, so
        // that the next rebuild replaces it and the next capture records it.
        if (!made.GetComponent<EasyPrefabNode>()) made.AddComponent<EasyPrefabNode>().assetName = r.name;
        if (auto* ex = made.GetComponent<EasyPrefabExData>()) ex->SetExData(r.exData);
        size_t slot = static_cast<size_t>(r.depth) + 1;
        if (slot < parents.size())
            parents[slot] = &t;
        else
            parents.push_back(&t);
    }
}

// The child must have an EasyPrefabNode, which is read without a check; ReadFromTransfrom tests
// for it before calling.
EasyPrefabNodeDataTree EasyPrefabNode::Record(engine::SceneObject& child) {
    auto* node = child.GetComponent<EasyPrefabNode>();
    auto& t = child.GetTransform();
    EasyPrefabNodeDataTree record;
    record.name = node->assetName;
    record.position = t.LocalPosition();
    record.angle = t.LocalEulerAngles();
    record.scale = t.LocalScale();
    if (auto* ex = child.GetComponent<EasyPrefabExData>()) {
        // The base version just empties dataList. An override can fill it through RegisterValue,
        // so it has to run before the list is copied.
        ex->GetExData();
        record.exData = ex->dataList;
    }
    // A node with CreatBySelf set is recorded alone, without the nodes below it.
    if (!node->CreatBySelf) ReadFromTransfrom(t, record);
    return record;
}

void EasyPrefabNode::ReadFromTransfrom(engine::Transform& tram, EasyPrefabNodeDataTree& parentNode) {
    // Nodes that a rebuild has just replaced are on their way out and no longer part of it.
    for (auto* child : tram.Object().Children())
        if (!Outgoing(*child) && child->GetComponent<EasyPrefabNode>()) parentNode.list.push_back(Record(*child));
}

void EasyPrefabNode::GetNowData() {
    EasyPrefabNodeDataTree root;
    // This object gets no record of its own; the nodes directly below it start at depth 0.
    ReadFromTransfrom(GetTransform(), root);
    nodeList.clear();
    TreeDataToUseData(root.list, 0);
}

// Writes a node before its children, the order LoadAsset relies on to find parents. A with
// children B and C, followed by D, gives depths 0, 1, 1, 0, with isFirsrOfChild set on A and B.
void EasyPrefabNode::TreeDataToUseData(const std::vector<EasyPrefabNodeDataTree>& _list, int _depth) {
    for (size_t i = 0; i < _list.size(); ++i) {
        const auto& r = _list[i];
        nodeList.push_back({r.name, r.position, r.angle, r.scale, _depth, r.prefab, r.exData, i == 0});
        TreeDataToUseData(r.list, _depth + 1);
    }
}

void EasyPrefabNode::FreashAssetName() { assetName = Object().Name(); }

void EasyPrefabNode::FillPrefabs() {
    auto& resources = GetEngine().GetResources();
    for (auto& r : nodeList) {
        // The first unknown name throws; records before it already have their path by then.
        if (!resources.Exists("template", r.name))
            throw engine::ContentError("node \"" + r.name + "\" names no template");
        r.prefab = r.name;
    }
}

void EasyPrefabNode::Describe(engine::Type<EasyPrefabNode>& type) {
    type.Field("assetName", &EasyPrefabNode::assetName)
        .Field("tag1", &EasyPrefabNode::tag1)
        .Field("tag2", &EasyPrefabNode::tag2)
        .Field("tag3", &EasyPrefabNode::tag3)
        .Field("CreatBySelf", &EasyPrefabNode::CreatBySelf)
        .Field("AutoCreat", &EasyPrefabNode::AutoCreat)
        .Field("nodeList", &EasyPrefabNode::nodeList)
        .Method("LoadAsset", &EasyPrefabNode::LoadAsset)
        .Method("CleanNodes", &EasyPrefabNode::CleanNodes)
        .Method("GetNowData", &EasyPrefabNode::GetNowData)
        .Method("FreashAssetName", &EasyPrefabNode::FreashAssetName)
        .Method("FillPrefabs", &EasyPrefabNode::FillPrefabs);
}

std::string EasyPrefabExData::NumberText(double v, bool single) {
    char buffer[64];
    // Narrowing to float first keeps the text short: 0.1f gives "0.1", not the longer digits of
    // its double value. The shortest form of either type fits easily in 64 characters.
    auto r = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v))
                    : std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

void EasyPrefabExData::SetExData(const std::vector<EasyPrefabsStringData>& list) {
    struct Load : engine::LoadContext {
        void ResolveRef(const engine::Value&, const engine::TypeInfo*, std::function<void(engine::Entity*)>) override {}
        [[noreturn]] void Fail(std::string_view cause) override { throw engine::ContentError(std::string(cause)); }
    } load;
    for (const auto& r : list) {
        engine::Value v;
        if (r.type == "System.Boolean") {
            std::string word = r.value;
            // TextOf writes "True" and "False", so case is ignored here. The cast to unsigned char
            // is needed because tolower is undefined for negative values.
            for (auto& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (word != "true" && word != "false") throw engine::ContentError("\"" + r.value + "\" is no boolean");
            v = engine::Value(word == "true");
        } else if (r.type == "System.Single" || r.type == "System.Int32") {
            bool whole = r.type == "System.Int32";
            const char* end = r.value.data() + r.value.size();
            if (whole) {
                int n = 0;
                auto res = std::from_chars(r.value.data(), end, n);
                // The whole text must be consumed: "12px" and "1.5" both stop early and are
                // refused, as are an empty text and a number too large for int.
                if (res.ec != std::errc() || res.ptr != end)
                    throw engine::ContentError("\"" + r.value + "\" is no Int32");
                v = engine::Value(static_cast<long long>(n));
            } else {
                float f = 0;
                auto res = std::from_chars(r.value.data(), end, f);
                if (res.ec != std::errc() || res.ptr != end)
                    throw engine::ContentError("\"" + r.value + "\" is no Single");
                v = engine::Value(static_cast<double>(f));
            }
        } else if (r.type == "System.String") {
            v = engine::Value(r.value);
        } else {
            // Skipped before the field lookup, so a record of another type cannot fail on its
            // name.
            continue;
        }
        const engine::FieldInfo* field = GetType().FindField(r.Name);
        if (!field) throw engine::ContentError(GetType().Name() + " has no field \"" + r.Name + "\"");
        field->set(this, v, load);
    }
}

void EasyPrefabExData::Describe(engine::Type<EasyPrefabExData>& type) {
    type.Field("dataList", &EasyPrefabExData::dataList).Method("GetExData", &EasyPrefabExData::GetExData);
}
