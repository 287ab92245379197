#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "tools/selector.h"

/// Swaps materials on the renderers that a renderer selection found.
class MaterialReplace : public engine::Component {
public:
    std::vector<std::string> oldMaterials;
    std::vector<std::string> newMaterials;
    engine::Ref<SelectorRendererCondition> selector;

    void Reset();
    /// Pairs are applied in order, so A to B then B to C turns A into C. Too few new materials,
    /// or a result that is no renderer, is an error at that point.
    void Replace();
    static void ReplaceMaterial(std::vector<std::string>& array, const std::string& oldMaterial,
                                const std::string& newMaterial);
    static void Describe(engine::Type<MaterialReplace>& type);
};

/// Object templates by name, kept sorted.
class SceneObjectPrefabList : public engine::Component {
public:
    std::vector<std::string> prefabs;  ///< Template paths; a template's name is its last part.

    /// Sorts by name and reports every name that occurs twice; duplicates stay.
    void SortPrefabList();
    /// The last template of that exact name, or "".
    std::string GetPrefab(const std::string& name) const;
    static void Describe(engine::Type<SceneObjectPrefabList>& type);
};

/// The settings of an object-for-template swap.
class SceneObjectPrefabReplace : public engine::Component {
public:
    std::string targetPrefab;
    engine::Ref<SceneObjectPrefabList> prefabList;
    bool usePrefabName = false;
    bool ignoreLocalScale = false;

    /// Gives `target` the name (unless `usePrefabName`), parent, sibling place and local pose of
    /// `source`; its own scale stays with `ignoreLocalScale`.
    static void CopyTransformInfo(const engine::Ref<engine::Transform>& source,
                                  const engine::Ref<engine::Transform>& target, bool usePrefabName,
                                  bool ignoreLocalScale);
    /// Puts an instance of `targetPrefab` in the place of `source` and destroys `source`.
    void ReplaceObject(const engine::Ref<engine::Transform>& source);
    static void Describe(engine::Type<SceneObjectPrefabReplace>& type);
};

/// A placeholder that turns into its template when it is created.
class Replace : public engine::Component {
public:
    std::string replaceObj;

    static void Describe(engine::Type<Replace>& type);

private:
    void OnCreate() override;
};
