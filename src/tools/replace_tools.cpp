/*
 * Swaps materials on selected renderers and puts instantiated templates in the place of scene
 * objects. Materials and templates are both handled as path strings; a template can be looked up
 * by the last part of its path. ReplaceObject joins the pieces: it picks a path, instantiates it,
 * copies the placement over and only then destroys the source. Missing references or templates
 * mostly surface as ContentError.
 */
#include "tools/replace_tools.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace {
// "props/tree" gives "tree"; an extension, if there is one, stays part of the name.
std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void MaterialReplace::Reset() {
    selector = engine::Ref<SelectorRendererCondition>(GetComponent<SelectorRendererCondition>());
}

void MaterialReplace::ReplaceMaterial(std::vector<std::string>& array, const std::string& oldMaterial,
                                      const std::string& newMaterial) {
    // Changes every element equal to oldMaterial, so a material used in several slots is swapped
    // in all of them. oldMaterial must not refer into the array, or it would be overwritten during
    // the pass.
    std::replace(array.begin(), array.end(), oldMaterial, newMaterial);
}

// Pairs old and new materials by index and applies the pairs in order to the same list, so they
// can chain: with old A, B and new B, C, a slot holding A becomes B and then C. Surplus new
// materials are ignored.
void MaterialReplace::Replace() {
    if (!selector || !selector->targetSelector) throw engine::ContentError("MaterialReplace has no renderer selection");
    for (const auto& result : selector->targetSelector->results) {
        auto* renderer = dynamic_cast<engine::MeshRenderer*>(result.Get());
        if (!renderer) throw engine::ContentError("a result of the selection is no renderer");
        // Edits go to a local list that is set back after the last pair, so a throw for a missing
        // new material leaves this renderer as it was, while renderers handled earlier keep their
        // changes.
        std::vector<std::string> materials = renderer->SharedMaterials();
        for (size_t i = 0; i < oldMaterials.size(); ++i) {
            if (i >= newMaterials.size())
                throw engine::ContentError("no new material for \"" + oldMaterials[i] + "\" (index " +
                                           std::to_string(i) + ")");
            ReplaceMaterial(materials, oldMaterials[i], newMaterials[i]);
        }
        renderer->SetSharedMaterials(materials);
    }
}

void MaterialReplace::Describe(engine::Type<MaterialReplace>& type) {
    type.Field("oldMaterials", &MaterialReplace::oldMaterials)
        .Field("newMaterials", &MaterialReplace::newMaterials)
        .Field("selector", &MaterialReplace::selector)
        .Method("Reset", &MaterialReplace::Reset)
        .Method("Replace", &MaterialReplace::Replace);
}

void SceneObjectPrefabList::SortPrefabList() {
    std::erase_if(prefabs, [](const std::string& p) { return p.empty(); });
    std::stable_sort(prefabs.begin(), prefabs.end(),
                     [](const std::string& a, const std::string& b) { return NameOf(a) < NameOf(b); });
    // Sorting has put equal names side by side, so comparing neighbours finds every clash. From
    // "a/tree", "b/rock", "c/tree" the order becomes rock, tree, tree and indices 1 and 2 are
    // reported; they refer to the sorted list.
    for (size_t i = 1; i < prefabs.size(); ++i) {
        if (NameOf(prefabs[i - 1]) == NameOf(prefabs[i])) {
            // The object's name is printed as it stands, braces and all.
            engine::LogError(Object().Name() + "Error name Conflict with element index " + std::to_string(i - 1) +
                             " and " + std::to_string(i));
        }
    }
}

std::string SceneObjectPrefabList::GetPrefab(const std::string& name) const {
    // Searches from the end, so the last of several equal names wins, and the list need not be
    // sorted. The test runs before the decrement, which keeps the unsigned index from wrapping on
    // an empty list. No match gives an empty string, which ReplaceObject treats as no template.
    for (size_t i = prefabs.size(); i-- > 0;)
        if (NameOf(prefabs[i]) == name) return prefabs[i];
    return {};
}

void SceneObjectPrefabList::Describe(engine::Type<SceneObjectPrefabList>& type) {
    type.Field("prefabs", &SceneObjectPrefabList::prefabs)
        .Method("SortPrefabList", &SceneObjectPrefabList::SortPrefabList)
        .Method("GetPrefab", &SceneObjectPrefabList::GetPrefab);
}

void SceneObjectPrefabReplace::CopyTransformInfo(const engine::Ref<engine::Transform>& source,
                                                 const engine::Ref<engine::Transform>& target, bool usePrefabName,
                                                 bool ignoreLocalScale) {
    if (!source || !target) throw engine::ContentError("CopyTransformInfo needs a source and a target");
    if (!usePrefabName) target->Object().SetName(source->Object().Name());
    // Read before SetParent, so that ignoreLocalScale restores the target's own scale whatever
    // re-parenting does to it.
    engine::Vec3 scale = target->LocalScale();
    target->SetParent(source->Parent(), true);
    // The sibling index and the local values are relative to the parent, so they are set after it.
    target->SetSiblingIndex(source->SiblingIndex());
    target->SetLocalPosition(source->LocalPosition());
    target->SetLocalRotation(source->LocalRotation());
    target->SetLocalScale(ignoreLocalScale ? scale : source->LocalScale());
}

void SceneObjectPrefabReplace::ReplaceObject(const engine::Ref<engine::Transform>& source) {
    if (!source) throw engine::ContentError("ReplaceObject needs the object to replace");
    std::string path = targetPrefab;
    // targetPrefab takes precedence over the list. The lookup needs the full name: an object
    // called "tree (1)" does not find "props/tree".
    if (path.empty() && prefabList) path = prefabList->GetPrefab(source->Object().Name());
    if (path.empty()) throw engine::ContentError("no template to put in place of " + source->Object().Path());
    engine::SceneObject& made = GetEngine().InstantiateOrThrow(path);
    CopyTransformInfo(source, engine::Ref<engine::Transform>(&made.GetTransform()), usePrefabName, ignoreLocalScale);
    // Comes last because the name, parent and placement are read from the source until here. Its
    // children and components are not carried over.
    GetEngine().DestroyImmediate(source->Object());
}

void SceneObjectPrefabReplace::Describe(engine::Type<SceneObjectPrefabReplace>& type) {
    type.Field("targetPrefab", &SceneObjectPrefabReplace::targetPrefab)
        .Field("prefabList", &SceneObjectPrefabReplace::prefabList)
        .Field("usePrefabName", &SceneObjectPrefabReplace::usePrefabName)
        .Field("ignoreLocalScale", &SceneObjectPrefabReplace::ignoreLocalScale)
        .Method("CopyTransformInfo", &SceneObjectPrefabReplace::CopyTransformInfo)
        .Method("ReplaceObject", &SceneObjectPrefabReplace::ReplaceObject);
}

void Replace::OnCreate() {
    engine::LogInfo("xdcfds");
    auto& t = GetTransform();
    engine::SceneObject* made = GetEngine().Instantiate(replaceObj, t.Position(), t.Rotation());
    // A null result skips only this step; the object itself is destroyed either way. Its scale is
    // not copied.
    if (made) made->GetTransform().SetParent(t.Parent(), true);
    GetEngine().Destroy(Object());
}

void Replace::Describe(engine::Type<Replace>& type) { type.Field("replaceObj", &Replace::replaceObj); }
