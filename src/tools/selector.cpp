/*
 * Gathers components of one named type from below a set of root transforms, then narrows that list
 * in place. SearchType fills the selector's `results`. A condition's cull then removes entries
 * through RemoveIf, in most conditions after Prepare has confirmed a selector and dropped dead
 * entries. Conditions that point at the same selector share its list, so their culls add up in the
 * order they are run, until the next SearchType starts afresh. The static helpers for asset
 * filters, parents and counted names work without that list.
 */
#include "tools/selector.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/graphic.h"
#include "tools/extensity_method.h"

using engine::Component;
using engine::Transform;
using engine::Vec3;
using ExtensityMethodLibrary::ExtensityMethod;

namespace {

// The order must match AssetType: GetFilterStr indexes this table with the enum's value, and
// IsSubAssetType casts an index back to the enum. Material is 8 in both.
constexpr const char* kAssetNames[] = {"All",           "Scene",      "Model",         "Prefab",
                                       "Script",        "AudioMixer", "AudioClip",     "Mesh",
                                       "Material",      "Shader",     "Texture",       "Sprite",
                                       "Font",          "GUISkin",    "AnimationClip", "RuntimeAnimatorController",
                                       "PhysicMaterial"};

// The comparison is exact and minds case. Callers must test for -1 before they cast the result to
// AssetType.
int AssetIndex(std::string_view name) {
    for (size_t i = 0; i < std::size(kAssetNames); ++i)
        if (name == kAssetNames[i]) return static_cast<int>(i);
    return -1;
}

/// The type's name from behind its first ".".
std::string_view ShortTypeName(std::string_view qualified) {
    // "engine.Mesh" gives "Mesh", but "a.b.Mesh" gives "b.Mesh", which is no asset name. The
    // result points into the argument's characters and must not outlive them.
    auto dot = qualified.find('.');
    return dot == std::string_view::npos ? qualified : qualified.substr(dot + 1);
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (auto& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

/// The part of a path behind its last "/": a model's own name.
std::string LastName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// How a material is shaded, as the material search names it.
std::string ShaderOf(const engine::Material& m) {
    // Transparency is tested first, so a material that is both transparent and unlit counts as
    // "Transparent" alone. A shader entry in the renderer condition can match only these three
    // words.
    if (m.transparent) return "Transparent";
    return m.unlit ? "Unlit" : "Lit";
}

// An empty path stands for the library's default material. The throw ends a running cull midway,
// and entries removed up to then stay removed.
std::shared_ptr<const engine::Material> LoadMaterial(const std::string& path) {
    auto* library = engine::ModelLibrary::Find();
    if (!library) throw engine::ContentError("no model library to read materials with");
    return path.empty() ? library->Default() : library->LoadMaterial(path);
}

}  // namespace

// ---- GameObjectSelector ----

void GameObjectSelector::Reset() { roots = {engine::Ref<Transform>(&GetTransform())}; }

// Rebuilds the list from nothing, root by root in the order of `roots`. An empty root is logged
// and skipped, and the others are still searched. Results are appended without a check for
// repeats, so a root listed twice adds its components twice.
void GameObjectSelector::SearchType() {
    results.clear();
    for (size_t i = 0; i < roots.size(); ++i) {
        if (!roots[i]) {
            engine::LogError("Null Root Item Elemnt At Index" + std::to_string(i) + " (" + Object().Path() + ")");
            continue;
        }
        for (auto* c : ExtensityMethod::GetComponentsInChildren(roots[i]->Object(), targetTypeName, includeInactive))
            results.emplace_back(c);
    }
}

// All is handled ahead of the table, which would otherwise give "t:All". The text has no trailing
// space, unlike that of the overload for type names, so the two do not compare equal.
std::string GameObjectSelector::GetFilterStr(AssetType targetType) {
    if (targetType == AssetType::All) return "t:object";
    return std::string("t:") + kAssetNames[static_cast<int>(targetType)];
}

// Asset names are tried first, then the engine's base types are mapped to asset kinds, and other
// types keep their short name: "engine.SceneObject" gives "t:Prefab ", "engine.Light" gives
// "t:Light ".
std::string GameObjectSelector::GetFilterStr(std::string_view qualifiedTypeName) {
    std::string n(ShortTypeName(qualifiedTypeName));
    if (AssetIndex(n) >= 0) return "t:" + n + " ";
    // Components are scripts; a scene object stands for a template.
    if (n == "Component" || n == "Behaviour") return "t:Script ";
    if (n == "SceneObject") return "t:Prefab ";
    return "t:" + n + " ";
}

bool GameObjectSelector::IsSubAssetType(AssetType assetType) {
    return assetType == AssetType::Mesh || assetType == AssetType::Sprite || assetType == AssetType::AnimationClip;
}

// A name outside the table gives -1 and so false; the range test must come before the cast to the
// enum. "engine.Mesh" finds index 7, which is Mesh, and gives true.
bool GameObjectSelector::IsSubAssetType(std::string_view qualifiedTypeName) {
    int i = AssetIndex(ShortTypeName(qualifiedTypeName));
    return i >= 0 && IsSubAssetType(static_cast<AssetType>(i));
}

// Works on each axis by itself, so the result may be neither input: (1, 5, 2) and (3, 4, 2) give
// (1, 4, 2). Applied over many points, this and the max version yield the two corners of their
// bounding box.
Vec3 GameObjectSelector::CheckMinPosiiton(Vec3 current, Vec3 min) { return glm::min(current, min); }
Vec3 GameObjectSelector::CheckMaxPosiiton(Vec3 current, Vec3 max) { return glm::max(current, max); }

// Climbs from `currentRoot` to the first transform that is `targetChild` or has it below. With B
// and C both under A, starting at B and asking for C gives A. A null child leaves the root as it
// is; a null root, or a child in another tree, gives null.
Transform* GameObjectSelector::GetRootParent(Transform* currentRoot, Transform* targetChild) {
    if (!targetChild) return currentRoot;
    for (Transform* t = currentRoot; t; t = t->Parent())
        if (targetChild == t || targetChild->IsChildOf(*t)) return t;
    return nullptr;
}

// The climb begins at `target` itself, so a target that is in the list counts as contained. Empty
// list entries match nothing because `t` is not null inside the loop, and a null target gives
// false.
bool GameObjectSelector::IsParentContain(const std::vector<engine::Ref<Transform>>& list, Transform* target) {
    for (Transform* t = target; t; t = t->Parent())
        for (const auto& r : list)
            if (r.Get() == t) return true;
    return false;
}

// Finds the ':' that starts a trailing count, or -1. Only the last ':' can qualify, since the text
// behind an earlier one still holds a colon and ends the scan: "Box:3:4" gives 5, "Box:3" gives 3,
// "Box:a" and "Box:" give -1.
int GameObjectSelector::indexOfCountId(std::string_view str) {
    // Accepts digits with one optional sign and spaces around the whole, such as " +12 ". The
    // digits are only checked, not converted, so a long number cannot overflow.
    auto isNumber = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    int found = -1;
    for (size_t i = str.size(); i-- > 0;) {
        if (str[i] != ':') continue;
        if (i + 1 < str.size() && isNumber(str.substr(i + 1)))
            found = static_cast<int>(i);
        else
            break;
    }
    return found;
}

// The old count is cut off before the new one is added, so repeated calls do not pile up suffixes:
// "Crate:3" with five children becomes "Crate:5". A number behind a colon that belongs to the name
// itself is replaced in the same way.
void GameObjectSelector::RenameWithChildCount(engine::SceneObject& target) {
    std::string name = target.Name();
    if (int at = indexOfCountId(name); at >= 0) name.resize(static_cast<size_t>(at));
    target.SetName(name + ":" + std::to_string(target.GetTransform().ChildCount()));
}

// An even index picks the first child, an odd one the last. The test is against 0 rather than 1
// because -1 % 2 is -1 in C++, so negative odd indices also pick the last. The early return keeps
// ChildCount() - 1 from becoming -1.
Transform* GameObjectSelector::FirstOrLastChildren(Transform* root, int index) {
    if (!root || root->ChildCount() == 0) return nullptr;
    return index % 2 != 0 ? &root->Child(root->ChildCount() - 1) : &root->Child(0);
}

void GameObjectSelector::SetParent(Transform& current, Transform* targetParent) {
    current.SetParent(targetParent, true);
}

// The entry "RenameWithChildCount" is bound to RenameSelf, which takes no argument and passes the
// selector's own object to the static method.
void GameObjectSelector::Describe(engine::Type<GameObjectSelector>& type) {
    type.Field("targetTypeName", &GameObjectSelector::targetTypeName)
        .Field("results", &GameObjectSelector::results)
        .Field("includeInactive", &GameObjectSelector::includeInactive)
        .Field("roots", &GameObjectSelector::roots)
        .Method("Reset", &GameObjectSelector::Reset)
        .Method("SearchType", &GameObjectSelector::SearchType)
        .Method("RenameWithChildCount", &GameObjectSelector::RenameSelf);
}

// ---- SelectorCondition ----

void SelectorCondition::Reset() {
    // Looks for the selector on the condition's own object. If there is none the reference is
    // empty, and the culls then return without doing anything.
    targetSelector = engine::Ref<GameObjectSelector>(GetComponent<GameObjectSelector>());
}

// This writes to the selector that the conditions share, so with several on one object the last
// one reset decides which type is searched for.
void SelectorCondition::SetSelectorType(const char* typeName) {
    // The class name is needed: the derived Reset methods call this function, and a plain Reset()
    // would dispatch back to them and recurse without end.
    SelectorCondition::Reset();
    if (targetSelector) targetSelector->targetTypeName = typeName;
}

// The new search brings back what other conditions had removed. To combine conditions, call this
// on the first and CullResult on the rest.
void SelectorCondition::CullResultWithResearch() {
    if (targetSelector) targetSelector->SearchType();
    CullResult();
}

// Has to return true before RemoveIf or As is used, since both follow `targetSelector` without a
// test. The cleaning matters too, because many of the match functions dereference their component
// unchecked.
bool SelectorCondition::Prepare() {
    if (!targetSelector) return false;
    ExtensityMethod::ClearNullItem(targetSelector->results);
    return true;
}

// The cast is checked entry by entry as a cull reaches it, so a wrong `targetTypeName` shows up
// only when a filter that needs T is set. A null component fails the cast too, which is why the
// message tests `c` before asking for its path.
template <class T>
T& SelectorCondition::As(Component* c) const {
    auto* t = dynamic_cast<T*>(c);
    if (!t)
        throw engine::ContentError("a result of " + targetSelector->targetTypeName + " (" +
                                   (c ? c->Object().Path() : "") + ") is no " + engine::ClassNameOf(typeid(T)));
    return *t;
}

// After an erase the next entry has moved into slot `i`, so the index advances only when an entry
// is kept. If `match` throws, the removals made so far remain.
void SelectorCondition::RemoveIf(const std::function<bool(Component*)>& match) {
    auto& results = targetSelector->results;
    for (size_t i = 0; i < results.size();) {
        if (match(results[i].Get()))
            results.erase(results.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

// A word matches anywhere in the text. With except "old", expect "crate" and case ignored, the
// names OldCrate, Crate and Lamp are reduced to Crate: the first falls to the except pass, the
// last to the expect pass.
void SelectorCondition::ExceptExpectWords(const std::vector<std::string>& except,
                                          const std::vector<std::string>& expect,
                                          const std::function<std::string(Component*)>& text, bool ignoreCase) {
    auto norm = [&](std::string s) { return ignoreCase ? Upper(std::move(s)) : s; };
    for (const auto& word : except) {
        // The empty string is found in every text, so without this skip one blank entry would
        // clear the whole list.
        if (word.empty()) continue;
        RemoveIf([&](Component* c) { return norm(text(c)).find(norm(word)) != std::string::npos; });
    }
    // No expect words means no restriction. Without this return the pass below would find no
    // matching word for any entry and remove them all.
    if (expect.empty()) return;
    RemoveIf([&](Component* c) {
        std::string t = norm(text(c));
        for (const auto& word : expect)
            if (t.find(norm(word)) != std::string::npos) return false;
        return true;
    });
}

// Setting both flags cancels the filter. For counts 0, 1 and 3, `single` keeps 0 and 1 while
// `multi` keeps 3, so an entry with nothing to count passes as single.
void SelectorCondition::CountCull(bool single, bool multi, const std::function<size_t(Component*)>& count) {
    if (single && multi) return;
    if (single) RemoveIf([&](Component* c) { return count(c) > 1; });
    if (multi) RemoveIf([&](Component* c) { return count(c) <= 1; });
}

// Reset and CullResult are virtual, so calling them through these base member pointers runs the
// derived condition's override.
void SelectorCondition::Describe(engine::Type<SelectorCondition>& type) {
    type.Field("targetSelector", &SelectorCondition::targetSelector)
        .Method("Reset", &SelectorCondition::Reset)
        .Method("CullResultWithResearch", &SelectorCondition::CullResultWithResearch)
        .Method("CullResult", &SelectorCondition::CullResult);
}

// ---- The conditions ----

void SelectorComponentCondition::Reset() { SetSelectorType("Transform"); }

// A null target counts as lacking the component: it fails when the component is required and
// passes when it is not.
bool SelectorComponentCondition::CheckComponentWithRequire(Component* target, std::string_view componentName,
                                                           bool requireFlag) {
    bool has = target && target->Object().GetComponent(componentName) != nullptr;
    return requireFlag ? has : !has;
}

// Keeps the entries whose object has the component exactly when `expectComponent` is set. With the
// defaults, "Collider" and false, objects that have a Collider are dropped.
void SelectorComponentCondition::CullResult() {
    if (!Prepare()) return;
    RemoveIf([&](Component* c) { return !CheckComponentWithRequire(c, targetComponentName, expectComponent); });
}

void SelectorComponentCondition::Describe(engine::Type<SelectorComponentCondition>& type) {
    type.Base<SelectorCondition>()
        .Field("targetComponentName", &SelectorComponentCondition::targetComponentName)
        .Field("expectComponent", &SelectorComponentCondition::expectComponent);
}

void SelectorImageCondition::Reset() { SetSelectorType("Image"); }

void SelectorImageCondition::CullResult() {
    if (!Prepare()) return;
    // Sprites are compared as whole strings. With both lists empty no entry is cast, so results
    // that are no images stay without an error.
    ExceptExpect<std::string>(exceptSprites, expectSprites, [&](Component* c, const std::string& sprite) {
        return As<engine::Image>(c).sprite == sprite;
    });
}

void SelectorImageCondition::Describe(engine::Type<SelectorImageCondition>& type) {
    type.Base<SelectorCondition>()
        .Field("exceptSprites", &SelectorImageCondition::exceptSprites)
        .Field("expectSprites", &SelectorImageCondition::expectSprites);
}

void SelectorMeshFilterCondition::Reset() { SetSelectorType("MeshRenderer"); }

void SelectorMeshFilterCondition::CullResult() {
    if (!Prepare()) return;
    // A renderer without a model counts as 0 submeshes, so it survives the single filter and is
    // removed by the multi filter.
    CountCull(requireSingleSubMesh, requireMultiSubMesh, [&](Component* c) {
        const auto& m = As<engine::MeshRenderer>(c).GetModel();
        return m ? m->submeshes.size() : size_t{0};
    });
    // The mesh lists need the full model string, the word lists search only its last part and mind
    // case. For "props/Crate" the word "Crate" matches, while "props" and "crate" do not.
    ExceptExpect<std::string>(exceptMeshs, expectMeshs, [&](Component* c, const std::string& mesh) {
        return As<engine::MeshRenderer>(c).model == mesh;
    });
    ExceptExpectWords(
        selfExceptWords, selfExpectWords, [&](Component* c) { return LastName(As<engine::MeshRenderer>(c).model); },
        false);
}

void SelectorMeshFilterCondition::Describe(engine::Type<SelectorMeshFilterCondition>& type) {
    type.Base<SelectorCondition>()
        .Field("exceptMeshs", &SelectorMeshFilterCondition::exceptMeshs)
        .Field("expectMeshs", &SelectorMeshFilterCondition::expectMeshs)
        .Field("selfExceptWords", &SelectorMeshFilterCondition::selfExceptWords)
        .Field("selfExpectWords", &SelectorMeshFilterCondition::selfExpectWords)
        .Field("requireSingleSubMesh", &SelectorMeshFilterCondition::requireSingleSubMesh)
        .Field("requireMultiSubMesh", &SelectorMeshFilterCondition::requireMultiSubMesh);
}

// Works for any component type, as it reads only object names, and it leaves the selector's type
// alone on Reset.
void SelectorNameCondition::CullResult() {
    if (!Prepare()) return;
    if (!parentKeyWords.empty()) {
        RemoveIf([&](Component* c) {
            Transform* parent = c->GetTransform().Parent();
            // An object without a parent passes the keyword filter. For others only the direct
            // parent's name is searched, not those further up.
            if (!parent) return false;
            std::string name = Upper(parent->Object().Name());
            for (const auto& w : parentKeyWords)
                if (name.find(Upper(w)) != std::string::npos) return false;
            return true;
        });
    }
    ExceptExpectWords(
        selfExceptWords, selfExpectWords, [](Component* c) { return c->Object().Name(); }, true);
}

void SelectorNameCondition::Describe(engine::Type<SelectorNameCondition>& type) {
    type.Base<SelectorCondition>()
        .Field("parentKeyWords", &SelectorNameCondition::parentKeyWords)
        .Field("selfExceptWords", &SelectorNameCondition::selfExceptWords)
        .Field("selfExpectWords", &SelectorNameCondition::selfExpectWords);
}

void SelectorRendererCondition::Reset() { SetSelectorType("MeshRenderer"); }

// The filters run in turn on the shrinking list. In each, one fitting material is enough: a
// renderer using A and B is dropped when A is excepted, and kept when A is expected.
void SelectorRendererCondition::CullResult() {
    if (!Prepare()) return;
    auto materialsOf = [&](Component* c) { return As<engine::MeshRenderer>(c).SharedMaterials(); };
    CountCull(requireSingleMatetrial, requireMultiMatetrial, [&](Component* c) { return materialsOf(c).size(); });
    ExceptExpect<std::string>(exceptMaterials, expectMaterials, [&](Component* c, const std::string& material) {
        auto list = materialsOf(c);
        return std::find(list.begin(), list.end(), material) != list.end();
    });
    // A material has one picture, in its main slot.
    ExceptExpect<std::string>(exceptTextures, expectTextures, [&](Component* c, const std::string& texture) {
        // With another property name nothing matches, so the except list removes nothing and a
        // filled expect list removes every renderer.
        if (texturePropertyName != "_MainTex") return false;
        for (const auto& path : materialsOf(c))
            if (LoadMaterial(path)->texture == texture) return true;
        return false;
    });
    ExceptExpect<std::string>(exceptShaders, expectShaders, [&](Component* c, const std::string& shader) {
        for (const auto& path : materialsOf(c))
            if (ShaderOf(*LoadMaterial(path)) == shader) return true;
        return false;
    });
}

void SelectorRendererCondition::Describe(engine::Type<SelectorRendererCondition>& type) {
    type.Base<SelectorCondition>()
        .Field("exceptMaterials", &SelectorRendererCondition::exceptMaterials)
        .Field("expectMaterials", &SelectorRendererCondition::expectMaterials)
        .Field("exceptTextures", &SelectorRendererCondition::exceptTextures)
        .Field("expectTextures", &SelectorRendererCondition::expectTextures)
        .Field("exceptShaders", &SelectorRendererCondition::exceptShaders)
        .Field("expectShaders", &SelectorRendererCondition::expectShaders)
        .Field("requireSingleMatetrial", &SelectorRendererCondition::requireSingleMatetrial)
        .Field("requireMultiMatetrial", &SelectorRendererCondition::requireMultiMatetrial)
        .Field("texturePropertyName", &SelectorRendererCondition::texturePropertyName);
}

// Tags are matched as case-sensitive parts of words, so "Player" also catches "PlayerSpawn".
void SelectorTagAndLayerCondition::CullResult() {
    if (!Prepare()) return;
    ExceptExpectWords(
        exceptTags, expectTags, [](Component* c) { return c->Object().Tag(); }, false);
    if (exceptLayers.bits != 0) {
        RemoveIf([&](Component* c) {
            return ExtensityMethod::IsInLayerMask(c->Object(), static_cast<int>(exceptLayers.bits));
        });
    }
    // A mask of 0 means no layer restriction, as with an empty expect list. Otherwise each object
    // must be on one of the mask's layers to stay.
    if (expectLayers.bits != 0) {
        RemoveIf([&](Component* c) {
            return !ExtensityMethod::IsInLayerMask(c->Object(), static_cast<int>(expectLayers.bits));
        });
    }
}

void SelectorTagAndLayerCondition::Describe(engine::Type<SelectorTagAndLayerCondition>& type) {
    type.Base<SelectorCondition>()
        .Field("exceptTags", &SelectorTagAndLayerCondition::exceptTags)
        .Field("expectTags", &SelectorTagAndLayerCondition::expectTags)
        .Field("exceptLayers", &SelectorTagAndLayerCondition::exceptLayers)
        .Field("expectLayers", &SelectorTagAndLayerCondition::expectLayers);
}

void SelectorTextCondition::Reset() { SetSelectorType("Text"); }

void SelectorTextCondition::CullResult() {
    if (!Prepare()) return;
    ExceptExpect<std::string>(exceptFonts, expectFonts, [&](Component* c, const std::string& font) {
        // Called only for its type check, which throws for an entry that is no label. The
        // comparison below does not depend on the label: excepting "Default" removes them all, and
        // so does an expect list that lacks it.
        As<engine::Text>(c);
        return font == kDefaultFontName;
    });
    using Style = engine::Text::FontStyle;
    for (Style s : exceptFontsStyle) RemoveIf([&](Component* c) { return As<engine::Text>(c).fontStyle == s; });
    // This pass uses a plain cast and lets other components through, whereas the except pass above
    // goes through As and throws on them.
    if (!expectFontsStyle.empty()) {
        RemoveIf([&](Component* c) {
            auto* text = dynamic_cast<engine::Text*>(c);
            if (!text) return false;  // Entries that are no labels stay.
            return std::find(expectFontsStyle.begin(), expectFontsStyle.end(), text->fontStyle) ==
                   expectFontsStyle.end();
        });
    }
}

void SelectorTextCondition::Describe(engine::Type<SelectorTextCondition>& type) {
    type.Base<SelectorCondition>()
        .Field("exceptFonts", &SelectorTextCondition::exceptFonts)
        .Field("expectFonts", &SelectorTextCondition::expectFonts)
        .Field("exceptFontsStyle", &SelectorTextCondition::exceptFontsStyle)
        .Field("expectFontsStyle", &SelectorTextCondition::expectFontsStyle);
}

// Equality is exact, with no tolerance, so a computed value that is off by a rounding error does
// not match. A flag other than -1, 0 or 1 gives false, which makes CullBy empty the list.
bool SelectorTransformCondition::CompareFloat(float a, float b, int flag) {
    switch (flag) {
        case 0:
            return a == b;
        case 1:
            return a > b;
        case -1:
            return a < b;
        default:
            return false;
    }
}

// Keeps the entries whose value passes the comparison: with `flag` 1 and `targetValue` 2, a value
// of 2.5 stays and 2 goes. Prepare is not called here; null entries are removed by the `!c` test,
// which must come before the transform is read.
void SelectorTransformCondition::CullBy(const std::function<float(Transform&)>& value) {
    if (!targetSelector) return;
    RemoveIf([&](Component* c) { return !c || !CompareFloat(value(c->GetTransform()), targetValue, flag); });
}

namespace {
/// World Euler angles in 0..360.
float Angle(Transform& t, int axis) {
    // fmod keeps the sign, so negative angles are shifted up a turn: -90 becomes 270 and 450
    // becomes 90. A `targetValue` must be given in that range, 270 rather than -90.
    float a = std::fmod(t.EulerAngles()[axis], 360.0f);
    return a < 0 ? a + 360 : a;
}
}  // namespace

// Each axis method is a cull of its own that has to be called by name. CullResult is not
// overridden here, so CullResultWithResearch only refills the list. Calls in a row narrow it
// further, and `targetValue` and `flag` may be changed between them.
void SelectorTransformCondition::CullTranformLocalPositionX() {
    CullBy([](Transform& t) { return t.LocalPosition().x; });
}
void SelectorTransformCondition::CullTranformLocalPositionY() {
    CullBy([](Transform& t) { return t.LocalPosition().y; });
}
void SelectorTransformCondition::CullTranformLocalPositionZ() {
    CullBy([](Transform& t) { return t.LocalPosition().z; });
}
// The three rotation culls compare world angles, so a parent's rotation counts, while the position
// and scale culls read local values.
void SelectorTransformCondition::CullTranformLocalRotationX() {
    CullBy([](Transform& t) { return Angle(t, 0); });
}
void SelectorTransformCondition::CullTranformLocalRotationY() {
    CullBy([](Transform& t) { return Angle(t, 1); });
}
void SelectorTransformCondition::CullTranformLocalRotationZ() {
    CullBy([](Transform& t) { return Angle(t, 2); });
}
void SelectorTransformCondition::CullTranformLocalScaleX() {
    CullBy([](Transform& t) { return t.LocalScale().x; });
}
void SelectorTransformCondition::CullTranformLocalScaleY() {
    CullBy([](Transform& t) { return t.LocalScale().y; });
}
void SelectorTransformCondition::CullTranformLocalScaleZ() {
    CullBy([](Transform& t) { return t.LocalScale().z; });
}

void SelectorTransformCondition::Describe(engine::Type<SelectorTransformCondition>& type) {
    using S = SelectorTransformCondition;
    type.Base<SelectorCondition>()
        .Field("targetValue", &S::targetValue)
        .Field("flag", &S::flag)
        .Method("CullTranformLocalPositionX", &S::CullTranformLocalPositionX)
        .Method("CullTranformLocalPositionY", &S::CullTranformLocalPositionY)
        .Method("CullTranformLocalPositionZ", &S::CullTranformLocalPositionZ)
        .Method("CullTranformLocalRotationX", &S::CullTranformLocalRotationX)
        .Method("CullTranformLocalRotationY", &S::CullTranformLocalRotationY)
        .Method("CullTranformLocalRotationZ", &S::CullTranformLocalRotationZ)
        .Method("CullTranformLocalScaleX", &S::CullTranformLocalScaleX)
        .Method("CullTranformLocalScaleY", &S::CullTranformLocalScaleY)
        .Method("CullTranformLocalScaleZ", &S::CullTranformLocalScaleZ);
}
