/*
 * Fills each house-ad slot with a ready game from the promotion manager and lays out the banner. A
 * slot's Update calls CheckInfoState, on a frame poll while it waits or when its countdown runs
 * out. CheckInfoState then asks the two virtuals that the subclasses override: whether a game is
 * ready, and which one. The game on show is read back from detailItem and passed along, so that
 * the next pick can avoid it. The banner also sizes and anchors its view from a preset list chosen
 * by screen orientation.
 */
#include "promotion/promot_placements.h"

#include <cmath>

#include "engine/core/text.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "promotion/promot_canvas_orientation.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_managers.h"

namespace PromotSystem {

namespace {
/// A waiting placement asks again every this many frames.
constexpr uint64_t kPollFrames = 30;
}  // namespace

const char* BannerTypeName(PromotBannerType type) {
    return type == PromotBannerType::SmartBanner ? "SmartBanner" : "Banner";
}

const char* BannerPositionName(PromotBannerPosition position) {
    return position == PromotBannerPosition::Top ? "Top" : "Botton";
}

// ---- Any placement ----

void PromotItem::CheckInfoState() {
    bool ready = IsPromotInfoReady();
    if (ready) {
        // The game now on show goes in as the one to skip, so a refresh turns to another when two
        // or more are ready. With one ready game the manager returns that same one.
        DisplayInfo(GetPromotInfo(detailItem ? detailItem->gameInfo : nullptr));
        waitToShow = false;
    } else {
        waitToShow = true;
        DisplayInfo(nullptr);
    }
    // The countdown restarts whether or not a game was ready, so a game just put on show gets a
    // full interval.
    updateBanenrTimeLeft = updateBanenrTimeInterval;
    if (itemRoot) PromotDetailFillItem::SetActive(itemRoot.Get(), ready);
}

// A missing view is skipped and a null game clears the view. The displayed event goes out only for
// a view that really received a game.
void PromotItem::DisplayInfo(PromotDetailFillItem* view, const PromotGame& info) {
    if (!view) return;
    if (!info) {
        view->ClearInfo();
        return;
    }
    view->FillInfo(info);
    view->SendDisplayedPromotEvent(true);
}

// All views show the same game, and each set view sends its own displayed event: a main view with
// two additional ones sends three.
void PromotItem::DisplayInfo(const PromotGame& info) {
    DisplayInfo(detailItem.Get(), info);
    for (auto& view : additionDetailItems) DisplayInfo(view.Get(), info);
}

void PromotItem::Update() {
    // While waiting, the check runs on frames 0, 30, 60 and so on of the engine's shared count, so
    // waiting slots poll on the same frames.
    if (waitToShow && GetEngine().GetClock().FrameCount() % kPollFrames == 0) {
        CheckInfoState();
        return;
    }
    if (updateBanenrTimeInterval > 0) {
        // The test comes before the subtraction, so the check falls on the Update after the
        // countdown crosses zero: 0.01 left and a frame of 0.016 gives -0.006, and the next Update
        // refreshes.
        if (updateBanenrTimeLeft <= 0)
            CheckInfoState();
        else
            updateBanenrTimeLeft -= GetEngine().GetClock().UnscaledDeltaTime();
    }
}

void PromotItem::Describe(engine::Type<PromotItem>& type) {
    type.State("waitToShow", &PromotItem::waitToShow)
        .Field("itemRoot", &PromotItem::itemRoot)
        .Field("updateBanenrTimeInterval", &PromotItem::updateBanenrTimeInterval)
        .State("updateBanenrTimeLeft", &PromotItem::updateBanenrTimeLeft)
        .Field("detailItem", &PromotItem::detailItem)
        .Field("additionDetailItems", &PromotItem::additionDetailItems)
        .Method("CheckInfoState", &PromotItem::CheckInfoState);
}

// ---- The house banner ----

const PromotBanner::PromotBannerSizePreset* PromotBanner::PromotBannerSizePreset::GetSizePreset(
    const std::vector<PromotBannerSizePreset>& list, PromotBannerType type) {
    // The first entry of the type wins. The pointer leads into the caller's list and holds only
    // until that list changes.
    for (const auto& p : list)
        if (p.type == type) return &p;
    return nullptr;
}

engine::Vec2 PromotBanner::PromotBannerSizePreset::GetBannerSize(float canvasWidth) const {
    // Only the canvas width is cut to a whole number, not the product: a width of 1080.7 at 0.6
    // gives 1080 * 0.6 = 648.
    return {lengthRation * std::trunc(canvasWidth), heightPreset};
}

void PromotBanner::PromotBannerSizePreset::Describe(engine::Type<PromotBannerSizePreset>& type) {
    type.Field("type", &PromotBannerSizePreset::type)
        .Field("lengthRation", &PromotBannerSizePreset::lengthRation)
        .Field("heightPreset", &PromotBannerSizePreset::heightPreset);
}

engine::CanvasScaler* PromotBanner::canvasScaler() {
    // A failed search leaves the reference empty, so the next call searches again.
    if (!_canvasScaler) _canvasScaler = engine::Ref<engine::CanvasScaler>(GetComponentInParent<engine::CanvasScaler>());
    return _canvasScaler.Get();
}

void PromotBanner::Load(engine::Ref<PromotBanner>& item, PromotBannerType type, PromotBannerPosition position) {
    // Display has already filled the views by the time the layout is set. It gives null when the
    // slot could not be created.
    PromotBanner* banner = Display(item);
    if (banner) banner->SetToTargetLayout(type, position);
}

void PromotBanner::SetToTargetLayout(PromotBannerType type, PromotBannerPosition position) {
    // Both values are stored before FreshLayout reads them, which lets FreshLayout be called alone
    // later, for example after the screen turns.
    nowType = type;
    nowPosition = position;
    FreshLayout();
}

void PromotBanner::FreshLayout() {
    // Only LandscapeLeft picks the landscape list; any other orientation uses the portrait one.
    const auto& list = PromotCanvasOrientation::screenOrientation() == ScreenOrientation::LandscapeLeft
                           ? bannerSizeLandscapePreset
                           : bannerSizePortraitPreset;
    const PromotBannerSizePreset* preset = PromotBannerSizePreset::GetSizePreset(list, nowType);
    PromotDebug::Log(
        engine::Format("Type {0}, Position {1}", BannerTypeName(nowType), BannerPositionName(nowPosition)));
    if (!preset) {
        PromotDebug::Log(std::string("Not Such Type Banner:") + BannerTypeName(nowType));
        return;
    }
    engine::CanvasScaler* scaler = canvasScaler();
    if (!detailItem || !scaler) return;
    // The reference resolution, not the pixel size, keeps the result in canvas units: 1920 wide
    // with the default preset gives 1152 by 100.
    engine::Vec2 size = preset->GetBannerSize(scaler->referenceResolution.x);
    engine::RectTransform* rect = detailItem->rectTransform();
    if (!rect) return;
    // A centred pivot is what the half-height offset at the end relies on.
    rect->pivot = {0.5f, 0.5f};
    PromotDebug::Log(detailItem->Object().Name() + " -> banner size :" + engine::ShortestText(size.x) + "," +
                     engine::ShortestText(size.y));
    rect->SetSizeWithCurrentAnchors(0, size.x);
    rect->SetSizeWithCurrentAnchors(1, size.y);
    bool top = nowPosition == PromotBannerPosition::Top;
    // Both anchors share one point, top centre or bottom centre, so the banner does not stretch
    // with its parent.
    engine::Vec2 anchor{0.5f, top ? 1.0f : 0.0f};
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    // The centre moves inward by half the height, which puts the banner's edge on the parent's
    // edge: a height of 100 gives -50 at the top and 50 at the bottom.
    rect->SetAnchoredPosition({0, top ? -size.y / 2 : size.y / 2});
}

bool PromotBanner::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotBannerReady();
}

PromotGame PromotBanner::GetPromotInfo(const PromotGame& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    // Passing true asks for games with all their resources loaded, so the answer is null rather
    // than a half-loaded game.
    return m ? m->GetPromotBannerInfo(true, cullItem) : nullptr;
}

void PromotBanner::Describe(engine::Type<PromotBanner>& type) {
    type.Base<PromotItem>()
        .State("nowType", &PromotBanner::nowType)
        .State("nowPosition", &PromotBanner::nowPosition)
        .Field("bannerSizeLandscapePreset", &PromotBanner::bannerSizeLandscapePreset)
        .Field("bannerSizePortraitPreset", &PromotBanner::bannerSizePortraitPreset)
        .Method("FreshLayout", &PromotBanner::FreshLayout);
}

// ---- The other placements ----

bool PromotInterstital::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotInterstitialReady();
}

PromotGame PromotInterstital::GetPromotInfo(const PromotGame& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotInterstitialInfo(true, cullItem) : nullptr;
}

void PromotInterstital::Describe(engine::Type<PromotInterstital>& type) { type.Base<PromotItem>(); }

bool PromotFullScreenInterstital::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotFullScreenInterstitialReady();
}

PromotGame PromotFullScreenInterstital::GetPromotInfo(const PromotGame& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotFullScreenInterstitialInfo(true, cullItem) : nullptr;
}

void PromotFullScreenInterstital::Describe(engine::Type<PromotFullScreenInterstital>& type) { type.Base<PromotItem>(); }

bool PromotVideo::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotVideoReady();
}

PromotGame PromotVideo::GetPromotInfo(const PromotGame& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotVideoInfo(true, cullItem) : nullptr;
}

void PromotVideo::Describe(engine::Type<PromotVideo>& type) { type.Base<PromotItem>(); }

bool PromotItem_UnSpecialItem::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    // Both members go by reference: the manager may sort resourceTypes in place and keeps the
    // matching group in targetGroup, so later calls skip the search.
    return m && m->IsPromotResourceReady(targetGroup, resourceTypes);
}

PromotGame PromotItem_UnSpecialItem::GetPromotInfo(const PromotGame& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    if (!m || resourceTypes.empty()) return nullptr;
    return m->GetPromotResourceInfo(targetGroup, true, resourceTypes, cullItem);
}

void PromotItem_UnSpecialItem::Describe(engine::Type<PromotItem_UnSpecialItem>& type) {
    // targetGroup is not registered, since it is found again from resourceTypes when empty.
    type.Base<PromotItem>().Field("resourceTypes", &PromotItem_UnSpecialItem::resourceTypes);
}

}  // namespace PromotSystem
