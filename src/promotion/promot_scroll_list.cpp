/*
 * Runs a scrolling list of promoted games: it holds the records, fills one view per game and sizes
 * the scroll content to fit. SetInfos and AddInfos store games, FillInfos fills the matching
 * views, and UpdateScrollSizeState then switches the state markers and has the content measured,
 * at once and again shortly after. Two derived lists ask the manager for games and feed the
 * replies into that path, one by replacing the list and the other by appending pages.
 */
#include "promotion/promot_scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_managers.h"
#include "services/tween/tween.h"

// Reached by name: LoadNextPage, ScrollToStart, ScrollToEnd, ScrollPageOffset and
// CaculateScrollContentSize, for the templates' controls.

namespace PromotSystem {

namespace {
/// Seconds of real time an animated scroll takes.
constexpr float kScrollTime = 0.5f;
/// Seconds after which the size is computed again, once the layout has placed new views.
constexpr float kLateResize = 0.5f;
}  // namespace

void PromotScrollList::Start() { Init(); }

void PromotScrollList::Init() {
    FillInfos(0, -1);
    UpdateScrollSizeState();
}

// The base has no source of further games, so it only refreshes markers and size.
void PromotScrollList::LoadNextPage() { UpdateScrollSizeState(); }

// Finds the parts by position: the content's first child becomes itemParent, and its layout group
// becomes layoutGroup. An assigned scrollRect is kept, but itemParent is replaced whenever the
// content has a child.
void PromotScrollList::Reset() {
    if (!scrollRect) scrollRect = engine::Ref<engine::ScrollView>(GetComponentInChildren<engine::ScrollView>(true));
    engine::RectTransform* content = scrollRect ? scrollRect->content.Get() : nullptr;
    if (content && content->ChildCount() > 0)
        itemParent = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&content->Child(0)));
    if (itemParent) layoutGroup = engine::Ref<engine::LayoutGroup>(itemParent->GetComponent<engine::LayoutGroup>());
}

// A null or empty list leaves the games already held in place; AddInfos then just marks the
// content as fully loaded.
void PromotScrollList::SetInfos(const PromotGameList* list) {
    if (list && !list->empty()) infos.clear();
    AddInfos(list);
}

// Appends games up to maxCountLimit, where 0 or less means no limit. With a limit of 50, 40 held
// and 20 arriving, take is 10 and the list counts as fully loaded.
void PromotScrollList::AddInfos(const PromotGameList* list) {
    if (list && !list->empty()) {
        int start = static_cast<int>(infos.size());
        size_t take = list->size();
        if (maxCountLimit > 0 && infos.size() + list->size() > static_cast<size_t>(maxCountLimit)) {
            // The std::min keeps the unsigned subtraction from wrapping when more games than the
            // limit are already held; take is then 0.
            take = static_cast<size_t>(maxCountLimit) - std::min(infos.size(), static_cast<size_t>(maxCountLimit));
            hasLoadAllContent = true;
        }
        infos.insert(infos.end(), list->begin(), list->begin() + static_cast<long>(take));
        FillInfos(start, -1);
    } else {
        hasLoadAllContent = true;
    }
    UpdateScrollSizeState();
}

// Both ends are included, and a negative endIndex means up to the last game. View i shows
// infos[i], so the two vectors must keep the same order.
void PromotScrollList::FillInfos(int startIndex, int endIndex) {
    int count = static_cast<int>(infos.size());
    MakeItems(items, itemPrefab.Get(), count);
    int last = endIndex < 0 ? count - 1 : std::min(endIndex, count - 1);
    // Without an item template there are no views to fill.
    last = std::min(last, static_cast<int>(items.size()) - 1);
    for (int i = std::max(startIndex, 0); i <= last; ++i) {
        PromotDetailFillItem* view = items[static_cast<size_t>(i)].Get();
        if (itemParent && view->GetTransform().Parent() != itemParent.Get())
            view->GetTransform().SetParent(itemParent.Get(), false);
        if (itemPrefab) view->GetTransform().SetLocalScale(itemPrefab->GetTransform().LocalScale());
        view->FillInfo(infos[static_cast<size_t>(i)]);
    }
    // A second pass, so that events start only after the whole range is filled; just the last view
    // gets true.
    for (int i = std::max(startIndex, 0); i <= last; ++i)
        items[static_cast<size_t>(i)]->SendDisplayedPromotEvent(i == last);
}

// With games held, a pending request shows the loading markers and no request shows the drag
// markers, until hasLoadAllContent turns both off. Call it after a change to items, request or
// that flag.
void PromotScrollList::UpdateScrollSizeState() {
    bool some = !items.empty();
    bool pending = RequestPending();
    PromotDetailFillItem::SetActive(emptyItemFlags, !some);
    PromotDetailFillItem::SetActive(hasItemsFlags, some);
    PromotDetailFillItem::SetActive(loadingMoreContentFlags, some && pending && !hasLoadAllContent);
    PromotDetailFillItem::SetActive(dragToLoadMoreContentFlags, some && !pending && !hasLoadAllContent);
    PromotDetailFillItem::SetActive(hasLoadAllContentFlags, hasLoadAllContent);
    CaculateScrollContentSize();
    // The list may be gone when the delayed call runs, hence a checked reference instead of a bare
    // this.
    engine::Ref<PromotScrollList> self(this);
    tween::Service::Get()
        .DelayedCall(kLateResize,
                     [self] {
                         if (self) self->CaculateScrollContentSize();
                     })
        .SetTarget(this);
}

// Cells have one gap fewer than their number: 3 cells of 100 with gaps of 10 and padding of 20
// need 300 + 20 + 20 = 340.
float PromotScrollList::GetMinLayoutSize(int elementCount, float elementSize, float elementSpace, float layoutPadding) {
    return static_cast<float>(elementCount) * elementSize + static_cast<float>(elementCount - 1) * elementSpace +
           layoutPadding;
}

// The reverse of GetMinLayoutSize. One gap is added to the room so that each cell counts with its
// gap: (340 - 20 + 10) / 110 gives 3. Too little room gives 0 or less, so callers raise the result
// to 1.
int PromotScrollList::GetMaxElementCount(float layoutSize, float elementSize, float elementSpace, float layoutPadding) {
    float step = elementSize + elementSpace;
    // A zero-sized cell fits no whole number of times: one a line rather than a division by zero.
    if (step <= 0) return 1;
    return static_cast<int>(std::floor((layoutSize - layoutPadding + elementSpace) / step));
}

// Adds up the active extra elements along the axis, 0 for width and 1 for height. A null entry is
// logged and skipped.
float PromotScrollList::CaculateAdditionLayoutSize(int axis) {
    float sum = 0;
    for (size_t i = 0; i < additionElements.size(); ++i) {
        engine::LayoutElement* e = additionElements[i].Get();
        if (!e) {
            PromotDebug::LogError(Object().Name() +
                                  engine::Format(" additionElements[{0}] is null!", static_cast<int>(i)));
            continue;
        }
        if (!e->Object().IsActive()) continue;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&e->GetTransform())) sum += rect->Size()[axis];
    }
    return sum;
}

// Works from the number of games and the preset's minimum size, not from views already placed.
// Four games 120 high in a column, with gaps of 10 and padding of 30, give 480 + 30 + 30 = 540
// plus the extra elements.
void PromotScrollList::CaculateScrollContentSize() {
    if (!layoutElementPreset && itemPrefab)
        layoutElementPreset = engine::Ref<engine::LayoutElement>(itemPrefab->GetComponent<engine::LayoutElement>());
    if (!scrollRect || !layoutGroup || !layoutElementPreset) return;
    int n = static_cast<int>(infos.size());
    float w = layoutElementPreset->minWidth;
    float h = layoutElementPreset->minHeight;
    const engine::Padding& pad = layoutGroup->padding;
    float length = 0;
    int axis = -1;
    if (auto* row = dynamic_cast<engine::HorizontalLayoutGroup*>(layoutGroup.Get())) {
        length =
            w * n + row->spacing * (n - 1) + static_cast<float>(pad.left + pad.right) + CaculateAdditionLayoutSize(0);
        axis = 0;
    } else if (auto* column = dynamic_cast<engine::VerticalLayoutGroup*>(layoutGroup.Get())) {
        length = h * n + column->spacing * (n - 1) + static_cast<float>(pad.top + pad.bottom) +
                 CaculateAdditionLayoutSize(1);
        axis = 1;
    } else if (auto* grid = dynamic_cast<engine::GridLayoutGroup*>(layoutGroup.Get());
               grid && scrollRect->horizontal != scrollRect->vertical && itemParent) {
        // Reached only when the view scrolls along exactly one axis, which leaves the other side
        // to fix the cells per line. The grid gets the same cell size that is used for counting
        // below.
        grid->cellSize = {w, h};
        if (scrollRect->horizontal) {
            int rows = std::max(1, GetMaxElementCount(itemParent->Size().y, h, grid->spacing.y,
                                                      static_cast<float>(pad.top + pad.bottom)));
            int columns = (n + rows - 1) / rows;
            length = w * columns + grid->spacing.x * (columns - 1) + static_cast<float>(pad.left + pad.right) +
                     CaculateAdditionLayoutSize(0);
            axis = 0;
        } else {
            int perRow = std::max(1, GetMaxElementCount(itemParent->Size().x, w, grid->spacing.x,
                                                        static_cast<float>(pad.left + pad.right)));
            // Rounds up so that a part-filled row counts in full: at 3 per row, 7 games give (7 +
            // 2) / 3 = 3 rows.
            int rows = (n + perRow - 1) / perRow;
            length = h * rows + grid->spacing.y * (rows - 1) + static_cast<float>(pad.top + pad.bottom) +
                     CaculateAdditionLayoutSize(1);
            axis = 1;
        }
    }
    // Another kind of layout group, or a grid scrolling both ways or neither, leaves the size as
    // it is.
    if (axis < 0) return;
    if (limitMinShowAreaSize) {
        auto* view = dynamic_cast<engine::RectTransform*>(&scrollRect->GetTransform());
        if (view) length = std::max(length, view->Size()[axis]);
    }
    // Tested after the std::max, which hands back a NaN given as its first argument.
    if (!std::isfinite(length)) return;
    SetSizeWithCurrentAnchors(axis, length);
    if (showDebugLog)
        PromotDebug::Log(Object().Name() + " content size " + engine::ShortestText(length) + " for " +
                         std::to_string(n) + " games");
}

// Sets the content's length, then anchors the item parent to the content's corners so that it
// follows the new size. If both are the same object, its own anchors are left alone.
void PromotScrollList::SetSizeWithCurrentAnchors(int axis, float size) {
    if (!scrollRect || !scrollRect->content) return;
    engine::RectTransform* content = scrollRect->content.Get();
    content->SetSizeWithCurrentAnchors(axis, size);
    if (itemParent && itemParent.Get() != content) {
        itemParent->anchorMin = {0, 0};
        itemParent->anchorMax = {1, 1};
        itemParent->pivot = {0.5f, 0.5f};
        itemParent->SetOffsetMin({0, 0});
        itemParent->SetOffsetMax({1, 1});
    }
}

// Vertical wins when the view scrolls both ways. The result may be null, which both callers test.
engine::Scrollbar* PromotScrollList::ActiveScrollbar() const {
    if (!scrollRect) return nullptr;
    return scrollRect->vertical ? scrollRect->verticalScrollbar.Get() : scrollRect->horizontalScrollbar.Get();
}

void PromotScrollList::ScrollToPosition(float scrollbarValue) {
    engine::Scrollbar* bar = ActiveScrollbar();
    if (!bar) return;
    engine::Ref<engine::Scrollbar> ref(bar);
    tween::Service::Get()
        .To<float>([ref] { return ref->GetValue(); }, [ref](float v) { ref->SetValue(v); }, scrollbarValue, kScrollTime)
        .SetUpdate(true)
        .SetTarget(bar);
}

// With OneToZero the bar reads 1 at the start of the list and 0 at its end.
void PromotScrollList::ScrollToStart() {
    ScrollToPosition(scrollbarValueType == ScrollbarValueType::OneToZero ? 1.0f : 0.0f);
}

void PromotScrollList::ScrollToEnd() {
    ScrollToPosition(scrollbarValueType == ScrollbarValueType::OneToZero ? 0.0f : 1.0f);
}

// Moves by pages; a negative pageStep goes back. The handle size s is the visible share, so one
// page is s / (1 - s) of the bar's range: s = 0.25 means 4 pages with 3 steps of 1/3 between them.
// With OneToZero, one page forward from 1 leads to about 0.667.
void PromotScrollList::ScrollPageOffset(float pageStep) {
    engine::Scrollbar* bar = ActiveScrollbar();
    if (!bar) return;
    float s = bar->GetSize();
    // A handle as large as the bar leaves nothing to scroll through.
    if (s >= 1) return;
    float sign = scrollbarValueType == ScrollbarValueType::OneToZero ? -1.0f : 1.0f;
    float target = std::clamp(s / (1 - s) * pageStep * sign + bar->GetValue(), 0.0f, 1.0f);
    ScrollToPosition(target);
}

// Templates reach members by these strings, so the spelling must stay even if a member is renamed.
void PromotScrollList::Describe(engine::Type<PromotScrollList>& type) {
    type.Field("scrollRect", &PromotScrollList::scrollRect)
        .Field("scrollbarValueType", &PromotScrollList::scrollbarValueType)
        .Field("itemParent", &PromotScrollList::itemParent)
        .Field("layoutGroup", &PromotScrollList::layoutGroup)
        .Field("itemPrefab", &PromotScrollList::itemPrefab)
        .Field("maxCountLimit", &PromotScrollList::maxCountLimit)
        .Field("showDebugLog", &PromotScrollList::showDebugLog)
        .Field("limitMinShowAreaSize", &PromotScrollList::limitMinShowAreaSize)
        .Field("layoutElementPreset", &PromotScrollList::layoutElementPreset)
        .Field("emptyItemFlags", &PromotScrollList::emptyItemFlags)
        .Field("hasItemsFlags", &PromotScrollList::hasItemsFlags)
        .Field("loadingMoreContentFlags", &PromotScrollList::loadingMoreContentFlags)
        .State("hasLoadAllContent", &PromotScrollList::hasLoadAllContent)
        .Field("dragToLoadMoreContentFlags", &PromotScrollList::dragToLoadMoreContentFlags)
        .Field("hasLoadAllContentFlags", &PromotScrollList::hasLoadAllContentFlags)
        .Field("additionElements", &PromotScrollList::additionElements)
        .Method("LoadNextPage", &PromotScrollList::LoadNextPage)
        .Method("Reset", &PromotScrollList::Reset)
        .Method("ScrollToStart", &PromotScrollList::ScrollToStart)
        .Method("ScrollToEnd", &PromotScrollList::ScrollToEnd)
        .Method("ScrollPageOffset", &PromotScrollList::ScrollPageOffset)
        .Method("CaculateScrollContentSize", &PromotScrollList::CaculateScrollContentSize);
}

// ---- The two lists of the manager ----

void PromotScrollList_PromotGames::Init() {
    PromotScrollList::Init();
    if (RequestPending()) {
        PromotDebug::Log("In Requesting");
        return;
    }
    auto* m = PromotSystemManagers::Instance();
    if (!m) return;
    // The reply may come after the list is destroyed; the reference is then empty and the reply is
    // dropped. SetInfos is used because this reply replaces the games held.
    engine::Ref<PromotScrollList> self(this);
    request = m->GetPromotGameInfos(Object(), [self](const PromotGameList* list) {
        if (self) self->SetInfos(list);
    });
}

void PromotScrollList_PromotGames::Describe(engine::Type<PromotScrollList_PromotGames>& type) {
    type.Base<PromotScrollList>();
}

void PromotScrollList_UnPromotGames::Init() {
    PromotScrollList::Init();
    if (RequestPending()) {
        PromotDebug::Log("In Requesting");
        return;
    }
    // Cleared only past the pending check, because a reply still on its way is appended to the
    // games held now.
    infos.clear();
    auto* m = PromotSystemManagers::Instance();
    if (!m) return;
    engine::Ref<PromotScrollList> self(this);
    request = m->GetUnPromotGameInfos(
        Object(),
        [self](const PromotGameList* list) {
            if (self) self->AddInfos(list);
        },
        0);
}

void PromotScrollList_UnPromotGames::LoadNextPage() {
    if (!hasLoadAllContent) {
        if (RequestPending()) {
            PromotDebug::Log("In Requesting");
        } else if (auto* m = PromotSystemManagers::Instance()) {
            engine::Ref<PromotScrollList> self(this);
            // The last argument is the number of games already held: 0 in Init, and 20 once a
            // first page of 20 has arrived.
            request = m->GetUnPromotGameInfos(
                Object(),
                [self](const PromotGameList* list) {
                    if (self) self->AddInfos(list);
                },
                static_cast<int>(infos.size()));
        }
    }
    // Comes after the request is stored, so that the markers can show the loading state at once.
    UpdateScrollSizeState();
}

// Registers LoadNextPage again so that the name leads to this class's version, which loads pages.
void PromotScrollList_UnPromotGames::Describe(engine::Type<PromotScrollList_UnPromotGames>& type) {
    type.Base<PromotScrollList>().Method("LoadNextPage", &PromotScrollList_UnPromotGames::LoadNextPage);
}

}  // namespace PromotSystem
