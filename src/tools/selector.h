#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/type.h"
#include "engine/widgets/text.h"

/// Collects, under its roots, every component of one type by name; the conditions on the same
/// object narrow the list for the tools that act on it (material replacement, for one).
class GameObjectSelector : public engine::Component {
public:
    enum class AssetType {
        All = 0,
        Scene,
        Model,
        Prefab,
        Script,
        AudioMixer,
        AudioClip,
        Mesh,
        Material,
        Shader,
        Texture,
        Sprite,
        Font,
        GUISkin,
        AnimationClip,
        RuntimeAnimatorController,
        PhysicMaterial
    };

    std::string targetTypeName = "Transform";
    std::vector<engine::Ref<engine::Component>> results;
    bool includeInactive = true;
    std::vector<engine::Ref<engine::Transform>> roots;

    /// The editor's reset: the selector searches below its own object.
    void Reset();
    void SearchType();

    /// The asset search's filter text for a kind ("t:Material") or a type name ("t:Material ").
    static std::string GetFilterStr(AssetType targetType);
    static std::string GetFilterStr(std::string_view qualifiedTypeName);
    template <class T>
    static std::string GetFilterStr() {
        return GetFilterStr(engine::QualifiedNameOf(typeid(T)));
    }
    static bool IsSubAssetType(AssetType assetType);
    static bool IsSubAssetType(std::string_view qualifiedTypeName);
    template <class T>
    static bool IsSubAssetType() {
        return IsSubAssetType(engine::QualifiedNameOf(typeid(T)));
    }

    static engine::Vec3 CheckMinPosiiton(engine::Vec3 current, engine::Vec3 min);
    static engine::Vec3 CheckMaxPosiiton(engine::Vec3 current, engine::Vec3 max);
    static engine::Transform* GetRootParent(engine::Transform* currentRoot, engine::Transform* targetChild);
    static bool IsParentContain(const std::vector<engine::Ref<engine::Transform>>& list,
                                engine::Transform* targetTransform);
    static void RenameWithChildCount(engine::SceneObject& target);
    static int indexOfCountId(std::string_view str);
    static engine::Transform* FirstOrLastChildren(engine::Transform* root, int index);
    static void SetParent(engine::Transform& current, engine::Transform* targetParent);

    static void Describe(engine::Type<GameObjectSelector>& type);

private:
    void RenameSelf() { RenameWithChildCount(Object()); }
};

/// The base of the conditions that narrow a selector's results.
class SelectorCondition : public engine::Component {
public:
    engine::Ref<GameObjectSelector> targetSelector;

    virtual void Reset();
    void CullResultWithResearch();
    virtual void CullResult() {}

    /// Drops empty and destroyed entries, then every entry that occurs again later in the list.
    template <class T>
    static void CullDuplicateItems(std::vector<engine::Ref<T>>& list) {
        std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
        std::vector<engine::Ref<T>> kept;
        for (size_t i = 0; i < list.size(); ++i) {
            bool later = false;
            for (size_t j = i + 1; j < list.size() && !later; ++j) later = list[j].Get() == list[i].Get();
            if (!later) kept.push_back(list[i]);
        }
        list = std::move(kept);
    }

    static void Describe(engine::Type<SelectorCondition>& type);

protected:
    /// Steps 1 and 2 of every cull: false without a selector; otherwise the results are cleaned.
    bool Prepare();
    /// The results as components of T; any other result is an error that stops the cull.
    template <class T>
    T& As(engine::Component* c) const;
    /// Removes every result `match` is true for, keeping the order of the rest.
    void RemoveIf(const std::function<bool(engine::Component*)>& match);
    /// The except culls over a list, each entry alone, then the expect cull when it has entries.
    template <class E>
    void ExceptExpect(const std::vector<E>& except, const std::vector<E>& expect,
                      const std::function<bool(engine::Component*, const E&)>& match) {
        for (const auto& e : except) RemoveIf([&](engine::Component* c) { return match(c, e); });
        if (expect.empty()) return;
        RemoveIf([&](engine::Component* c) {
            for (const auto& e : expect)
                if (match(c, e)) return false;
            return true;
        });
    }
    /// The same for words: an empty except word is skipped, an empty expect word matches all.
    void ExceptExpectWords(const std::vector<std::string>& except, const std::vector<std::string>& expect,
                           const std::function<std::string(engine::Component*)>& text, bool ignoreCase);
    /// The single and multi count cull.
    void CountCull(bool single, bool multi, const std::function<size_t(engine::Component*)>& count);
    void SetSelectorType(const char* typeName);
};

class SelectorComponentCondition : public SelectorCondition {
public:
    std::string targetComponentName = "Collider";
    bool expectComponent = false;

    void Reset() override;
    void CullResult() override;
    static bool CheckComponentWithRequire(engine::Component* target, std::string_view componentName, bool requireFlag);
    static void Describe(engine::Type<SelectorComponentCondition>& type);
};

/// Images by their picture.
class SelectorImageCondition : public SelectorCondition {
public:
    std::vector<std::string> exceptSprites, expectSprites;

    void Reset() override;
    void CullResult() override;
    static void Describe(engine::Type<SelectorImageCondition>& type);
};

/// Mesh renderers by their model: its submesh count, the model itself and the words of its name.
class SelectorMeshFilterCondition : public SelectorCondition {
public:
    std::vector<std::string> exceptMeshs, expectMeshs;
    std::vector<std::string> selfExceptWords, selfExpectWords;
    bool requireSingleSubMesh = false;
    bool requireMultiSubMesh = false;

    void Reset() override;
    void CullResult() override;
    static void Describe(engine::Type<SelectorMeshFilterCondition>& type);
};

class SelectorNameCondition : public SelectorCondition {
public:
    std::vector<std::string> parentKeyWords, selfExceptWords, selfExpectWords;

    void CullResult() override;
    static void Describe(engine::Type<SelectorNameCondition>& type);
};

/// Mesh renderers by their materials, the materials' textures and shading.
class SelectorRendererCondition : public SelectorCondition {
public:
    std::vector<std::string> exceptMaterials, expectMaterials;
    std::vector<std::string> exceptTextures, expectTextures;
    std::vector<std::string> exceptShaders, expectShaders;
    bool requireSingleMatetrial = false;
    bool requireMultiMatetrial = false;
    std::string texturePropertyName = "_MainTex";

    void Reset() override;
    void CullResult() override;
    static void Describe(engine::Type<SelectorRendererCondition>& type);
};

class SelectorTagAndLayerCondition : public SelectorCondition {
public:
    std::vector<std::string> exceptTags, expectTags;
    engine::LayerMask exceptLayers, expectLayers;

    void CullResult() override;
    static void Describe(engine::Type<SelectorTagAndLayerCondition>& type);
};

/// Labels by font and weight. The game draws every label in its one font, "Default".
class SelectorTextCondition : public SelectorCondition {
public:
    std::vector<std::string> exceptFonts, expectFonts;
    std::vector<engine::Text::FontStyle> exceptFontsStyle, expectFontsStyle;

    void Reset() override;
    void CullResult() override;
    static void Describe(engine::Type<SelectorTextCondition>& type);
};

class SelectorTransformCondition : public SelectorCondition {
public:
    float targetValue = 0;
    int flag = 0;  ///< -1 less than, 0 equal to, 1 greater than.

    void CullTranformLocalPositionX();
    void CullTranformLocalPositionY();
    void CullTranformLocalPositionZ();
    void CullTranformLocalRotationX();
    void CullTranformLocalRotationY();
    void CullTranformLocalRotationZ();
    void CullTranformLocalScaleX();
    void CullTranformLocalScaleY();
    void CullTranformLocalScaleZ();
    static bool CompareFloat(float a, float b, int flag);
    static void Describe(engine::Type<SelectorTransformCondition>& type);

private:
    void CullBy(const std::function<float(engine::Transform&)>& value);
};

/// A marker for the editor; no behaviour of its own.
class SelectorEditorFlagCondition : public SelectorCondition {
public:
    static void Describe(engine::Type<SelectorEditorFlagCondition>& type) { type.Base<SelectorCondition>(); }
};

/// The font name every label reports.
inline constexpr const char* kDefaultFontName = "Default";
