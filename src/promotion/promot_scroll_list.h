#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/type.h"
#include "promotion/promot_records.h"
#include "promotion/resource_loader.h"

namespace engine {
class LayoutElement;
class LayoutGroup;
class RectTransform;
class ScrollView;
class Scrollbar;
}  // namespace engine

namespace PromotSystem {

class PromotDetailFillItem;

enum class ScrollbarValueType { ZeroToOne = 0, OneToZero = 1 };

/// A scrollable list of games, one pooled detail view each, with its state badges and content
/// sized to the laid-out games.
class PromotScrollList : public engine::Component {
public:
    engine::Ref<engine::ScrollView> scrollRect;
    ScrollbarValueType scrollbarValueType = ScrollbarValueType::OneToZero;
    engine::Ref<engine::RectTransform> itemParent;
    engine::Ref<engine::LayoutGroup> layoutGroup;
    engine::Ref<PromotDetailFillItem> itemPrefab;
    int maxCountLimit = -1;  ///< 0 or less: no limit.
    bool showDebugLog = false;
    bool limitMinShowAreaSize = false;
    engine::Ref<engine::LayoutElement> layoutElementPreset;
    PromotGameList infos;
    std::vector<engine::Ref<PromotDetailFillItem>> items;
    std::vector<engine::Ref<engine::SceneObject>> emptyItemFlags;
    std::vector<engine::Ref<engine::SceneObject>> hasItemsFlags;
    std::vector<engine::Ref<engine::SceneObject>> loadingMoreContentFlags;
    bool hasLoadAllContent = false;
    std::vector<engine::Ref<engine::SceneObject>> dragToLoadMoreContentFlags;
    std::vector<engine::Ref<engine::SceneObject>> hasLoadAllContentFlags;
    std::vector<engine::Ref<engine::LayoutElement>> additionElements;

    virtual void Init();
    virtual void LoadNextPage();
    void SetInfos(const PromotGameList* list);
    void AddInfos(const PromotGameList* list);
    void FillInfos(int startIndex, int endIndex);
    void UpdateScrollSizeState();
    void CaculateScrollContentSize();
    void ScrollToStart();
    void ScrollToEnd();
    void ScrollToPosition(float scrollbarValue);
    void ScrollPageOffset(float pageStep);
    void SetSizeWithCurrentAnchors(int axis, float size);
    float CaculateAdditionLayoutSize(int axis);
    const GetGameInfoRequest& Request() const { return *request; }
    /// What the editor's reset does: the scroll view below, the first child of its content as
    /// the container, and the container's layout group.
    void Reset();

    static float GetMinLayoutSize(int elementCount, float elementSize, float elementSpace, float layoutPadding);
    static int GetMaxElementCount(float layoutSize, float elementSize, float elementSpace, float layoutPadding);
    /// Grows the pool of views to `count` clones of the template; those past it are hidden.
    template <class V>
    static void MakeItems(std::vector<engine::Ref<V>>& list, V* prefab, int count);

    static void Describe(engine::Type<PromotScrollList>& type);

protected:
    void Start() override;
    bool RequestPending() const { return request && request->InRequesting(); }
    RequestPtr request = std::make_shared<GetGameInfoRequest>();

private:
    engine::Scrollbar* ActiveScrollbar() const;
};

/// Every promoted game at once.
class PromotScrollList_PromotGames : public PromotScrollList {
public:
    void Init() override;
    static void Describe(engine::Type<PromotScrollList_PromotGames>& type);
};

/// The maker's other games, a page at a time.
class PromotScrollList_UnPromotGames : public PromotScrollList {
public:
    void Init() override;
    void LoadNextPage() override;
    static void Describe(engine::Type<PromotScrollList_UnPromotGames>& type);
};

template <class V>
void PromotScrollList::MakeItems(std::vector<engine::Ref<V>>& list, V* prefab, int count) {
    std::erase_if(list, [](const engine::Ref<V>& v) { return !v; });
    if (prefab && static_cast<int>(list.size()) < count) {
        prefab->Object().SetActive(true);
        auto& engine = prefab->GetEngine();
        engine::Transform* parent = prefab->GetTransform().Parent();
        while (static_cast<int>(list.size()) < count) {
            // Each view follows the one before it, so that a footer in the container stays last.
            const engine::Transform& before = list.empty() ? prefab->GetTransform() : list.back()->GetTransform();
            int at = before.Parent() == parent ? before.SiblingIndex() + 1 : -1;
            engine::SceneObject& copy = engine.Clone(prefab->Object(), parent);
            if (at >= 0) copy.GetTransform().SetSiblingIndex(at);
            copy.SetActive(true);
            list.emplace_back(copy.template GetComponent<V>());
        }
    }
    if (prefab && prefab->GetTransform().Parent() && prefab->Object().IsActiveSelf()) prefab->Object().SetActive(false);
    for (size_t i = 0; i < list.size(); ++i) {
        bool on = static_cast<int>(i) < count;
        if (list[i]->Object().IsActiveSelf() != on) list[i]->Object().SetActive(on);
    }
}

}  // namespace PromotSystem
