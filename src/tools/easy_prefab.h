#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// One extra value of a node: a field name, its type's full name and its text.
struct EasyPrefabsStringData {
    std::string Name;
    std::string type;
    std::string value;
    static void Describe(engine::Type<EasyPrefabsStringData>& type);
};

/// One node of the stored flat list, in pre-order.
struct EasyPrefabNodeData {
    std::string name;
    engine::Vec3 position{0};
    engine::Vec3 angle{0};
    engine::Vec3 scale{1};
    int depth = 0;
    std::string prefab;  ///< The template path.
    std::vector<EasyPrefabsStringData> exData;
    bool isFirsrOfChild = false;
    static void Describe(engine::Type<EasyPrefabNodeData>& type);
};

/// A node and its children, during a capture.
struct EasyPrefabNodeDataTree {
    std::string name;
    engine::Vec3 position{0};
    engine::Vec3 angle{0};
    engine::Vec3 scale{1};
    std::string prefab;
    std::vector<EasyPrefabsStringData> exData;
    std::vector<EasyPrefabNodeDataTree> list;
};

/// An assembly of nested templates kept as data, rebuilt at start or on request.
class EasyPrefabNode : public engine::Component {
public:
    std::string assetName;
    std::string tag1, tag2, tag3;
    bool CreatBySelf = false;
    bool AutoCreat = false;
    std::vector<EasyPrefabNodeData> nodeList;

    void LoadAsset();
    void CleanNodes();
    void GetNowData();
    void ReadFromTransfrom(engine::Transform& tram, EasyPrefabNodeDataTree& parentNode);
    void TreeDataToUseData(const std::vector<EasyPrefabNodeDataTree>& _list, int _depth);
    void FreashAssetName();
    /// The authoring side of a capture: each record's template is the one its name gives.
    void FillPrefabs();

    static void Describe(engine::Type<EasyPrefabNode>& type);
    void Start() override {
        if (AutoCreat) LoadAsset();
    }

private:
    EasyPrefabNodeDataTree Record(engine::SceneObject& child);
    bool Outgoing(const engine::SceneObject& child) const;
    /// The node objects a rebuild has replaced; they go at the end of the frame.
    std::vector<engine::Ref<engine::SceneObject>> outgoing_;
};

/// The base of components that carry extra values through a capture and a rebuild.
class EasyPrefabExData : public engine::Component {
public:
    std::vector<EasyPrefabsStringData> dataList;

    virtual void GetExData() { dataList.clear(); }
    virtual void SetExData(const std::vector<EasyPrefabsStringData>& list);

    template <class T>
    void RegisterValue(const T& addValue, const std::string& variable) {
        dataList.push_back({variable, TypeNameOf<T>(), TextOf(addValue)});
    }

    static void Describe(engine::Type<EasyPrefabExData>& type);

private:
    template <class T>
    static std::string TypeNameOf() {
        if constexpr (std::is_same_v<T, bool>)
            return "System.Boolean";
        else if constexpr (std::is_same_v<T, float>)
            return "System.Single";
        else if constexpr (std::is_same_v<T, double>)
            return "System.Double";
        else if constexpr (std::is_same_v<T, int>)
            return "System.Int32";
        else if constexpr (std::is_convertible_v<T, std::string>)
            return "System.String";
        else
            return engine::QualifiedNameOf(typeid(T));
    }
    /// The shortest text that reads back as the same number.
    static std::string NumberText(double v, bool single);
    template <class T>
    static std::string TextOf(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "True" : "False";
        else if constexpr (std::is_floating_point_v<T>)
            return NumberText(static_cast<double>(v), sizeof(T) == 4);
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(v);
        else
            return std::string(v);
    }
};
