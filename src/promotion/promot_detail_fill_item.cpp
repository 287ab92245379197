/*
 * Fills the view of one promoted game and keeps its pictures and videos in step with their
 * downloads. FillInfo binds the slots to loaders from the manager, then writes the texts, rating
 * bar, download button and store badges at once. Downloads that finish later are picked up by
 * Update, which polls the slots. Failed loaders go back to the manager through RetryLater. The
 * statistics read gameInfo and resource_ids, so both have to match what the view shows.
 */
#include "promotion/promot_detail_fill_item.h"

#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_platform.h"

// Reached by name: InvokeClickEvent, OpenPromotItem, SendClickPromotEvent, SendDisplayedPromotEvent,
// ClearInfo and ReFillInfo, for the controls of the templates.

namespace PromotSystem {

// ---- Slots ----

void PromotDetailFillItem::RetryLater(const LoaderPtr& loader) {
    // The manager starts it after its delay; a loader already waiting for that is left alone.
    if (loader->state != PromotResourceInfoLoaderState::Failed) return;
    // Without a manager the loader stays Failed, and the next poll comes here again.
    if (auto* m = PromotSystemManagers::Instance()) m->StartReLoadFailResourceDatas(loader);
}

// A slot with no loader counts as not ready. A failed download is handed over for another try and
// reported as not ready in the meantime.
bool PromotDetailFillItem::DetailResourceInfo::CheckInfo(PromotDetailFillItem& owner) {
    if (!infoLoader) return false;
    if (infoLoader->state == PromotResourceInfoLoaderState::Failed) {
        owner.RetryLater(infoLoader);
        return false;
    }
    return infoLoader->state == PromotResourceInfoLoaderState::Success;
}

bool PromotDetailFillItem::ImageInfo::CheckInfo(PromotDetailFillItem& owner) {
    if (!image || !infoLoader) return false;
    if (infoLoader->state == PromotResourceInfoLoaderState::Failed) {
        owner.RetryLater(infoLoader);
        return false;
    }
    auto sprite = infoLoader->GetSprite();
    // Update comes here again and again, so the picture is set only when it differs from the one
    // shown. A null sprite replaces an older picture too, but returns false.
    if (image->RuntimePicture() == sprite) return false;
    image->SetPicture(sprite);
    return sprite != nullptr;
}

// Turns the download's state into a path and tells the listeners when that path changes, not on
// each poll.
bool PromotDetailFillItem::VideoInfo::CheckInfo(PromotDetailFillItem& owner) {
    bool available = DetailResourceInfo::CheckInfo(owner);
    nowVideo = available ? infoLoader->GetFilePath() : "";
    // hasInited forces the first call through: a slot that starts with no video has equal paths,
    // and its listeners would otherwise never hear of the empty state.
    if (nowVideo != preVideo || !hasInited) {
        hasInited = true;
        // Stored before the event is raised, so a listener that throws is not called again on the
        // next poll with the same path.
        preVideo = nowVideo;
        try {
            stateChangeEvent.Invoke(nowVideo);
        } catch (const std::exception& e) {
            PromotDebug::LogError("Invoke VideoStateChageEvent :" + nowVideo + " -> exception :" + e.what());
        }
    }
    return available;
}

// ---- Filling ----

engine::RectTransform* PromotDetailFillItem::rectTransform() {
    // Looked up once and then kept. If the object's transform is of another kind the result is
    // null, and the next call looks again.
    if (!_rectTransform)
        _rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&GetTransform()));
    return _rectTransform.Get();
}

// The loaders are bound first because the resource ids and the slots' first check depend on them.
// Texts and buttons need no download and are written straight away.
void PromotDetailFillItem::FillInfo(const PromotGame& info) {
    gameInfo = info;
    // An id or a name alone is enough. When both are missing, the labels, buttons and loaders keep
    // what they had.
    if (!info || (info->game_id.empty() && info->name.empty())) {
        PromotDebug::LogError("Null Game Info", &Object());
        return;
    }
    // The manager may be null; the slots then get no loader and the badges are left alone, while
    // the texts are still filled.
    auto* manager = PromotSystemManagers::Instance();
    for (auto& slot : imageInfos)
        slot.infoLoader =
            manager ? manager->GetResourceLoader(true, info->GetResource(slot.resourceType, false)) : nullptr;
    for (auto& slot : videoInfos)
        slot.infoLoader =
            manager ? manager->GetResourceLoader(true, info->GetResource(slot.resourceType, false)) : nullptr;
    // Has to follow the binding above, since the ids are read from the loaders.
    UpdateResourceIds();
    CheckAll();
    // The image takes a share of its full width, so a rating of 4.5 out of 5 fills 0.9 of it.
    FillInfo(rating_value.Get(), static_cast<float>(info->rating_value / 5.0));
    FillInfo(rating_ValueText.Get(), info->GetRatingValueShowString());
    FillInfo(gameName.Get(), info->name);
    FillInfo(rating_Count.Get(), info->GetRatingCountShowString());
    FillInfo(install.Get(), info->GetInstallCountShowString());
    FillInfo(price.Get(), info->price);
    SetDownLoadButtons(info->IsFreeDownload());
    if (manager) SetPlatformType(platformFlags, manager->platform());
    SetRandomShowItems();
}

void PromotDetailFillItem::ClearInfo() {
    gameInfo = nullptr;
    for (auto& slot : imageInfos) slot.infoLoader = nullptr;
    for (auto& slot : videoInfos) slot.infoLoader = nullptr;
    // Checking at once tells the video listeners that their path is gone without waiting for the
    // next Update.
    CheckAll();
}

// Lists the bound resources, pictures before videos, for the statistics. Slots without a loader
// are left out, so positions here don't match slot numbers.
void PromotDetailFillItem::UpdateResourceIds() {
    resource_ids.clear();
    for (auto& slot : imageInfos)
        if (slot.infoLoader) resource_ids.push_back(slot.infoLoader->resourceInfo.resource_id);
    for (auto& slot : videoInfos)
        if (slot.infoLoader) resource_ids.push_back(slot.infoLoader->resourceInfo.resource_id);
}

// Count must be above zero, because it is the divisor; both callers return early on an empty list.
// With 3 entries, a draw of 137 gives 137 % 3 = 2, the last one.
int PromotDetailFillItem::RandomIndex(size_t count) {
    int n = static_cast<int>(count);
    return GetEngine().GetRandom().Range(0, 100 * n) % n;
}

void PromotDetailFillItem::SetDownLoadButtons(bool isFree) {
    // Both lists are hidden first, so a view filled again for a game of the other kind doesn't
    // keep its old button.
    SetActive(payforDownLoadButtons, false);
    SetActive(freeDownLoadButtons, false);
    const auto& list = isFree ? freeDownLoadButtons : payforDownLoadButtons;
    if (list.empty()) return;
    SetActive(list[static_cast<size_t>(RandomIndex(list.size()))].Get(), true);
}

// Shows one object and hides the rest in the same pass, so a repeated fill leaves a single one
// chosen.
void PromotDetailFillItem::SetRandomShowItems() {
    if (randomShowItems.empty()) return;
    int chosen = RandomIndex(randomShowItems.size());
    for (size_t i = 0; i < randomShowItems.size(); ++i)
        SetActive(randomShowItems[i].Get(), static_cast<int>(i) == chosen);
}

// The results are ignored here: the calls are made for what they do to the pictures and the video
// listeners.
void PromotDetailFillItem::CheckAll() {
    for (auto& slot : imageInfos) slot.CheckInfo(*this);
    for (auto& slot : videoInfos) slot.CheckInfo(*this);
}

void PromotDetailFillItem::Update() { CheckAll(); }

// ---- Clicks and statistics ----

void PromotDetailFillItem::InvokeClickEvent() { onClickEvent.Invoke(engine::Value::Handle(this)); }

void PromotDetailFillItem::OpenPromotItem() {
    if (gameInfo) PromotPlatForm::OpenMarketPage(gameInfo->url);
}

// Takes its own id and resource list from the view, so an entry waiting to be sent still names the
// game that was shown, even after the view is filled with another.
PromotEventBodyPromotIDs::PromotEventBodyPromotIDs(const PromotDetailFillItem& view)
    : game_id(view.gameInfo ? view.gameInfo->game_id : ""), resource_ids(view.resource_ids) {}

void PromotDetailFillItem::SendClickPromotEvent() {
    if (auto* m = PromotSystemManagers::Instance()) m->AddClickEvent(*this);
}

// The entry is queued either way; the flag decides whether the manager also tries to send the
// queue now.
void PromotDetailFillItem::SendDisplayedPromotEvent(bool checkSendCondition) {
    if (auto* m = PromotSystemManagers::Instance()) m->AddDisplayedEvent(*this, checkSendCondition);
}

// ---- Helpers ----

void PromotDetailFillItem::SetActive(engine::SceneObject* object, bool flag) {
    // Compares the object's own flag, not whether its parents are active, and skips the call when
    // nothing would change.
    if (object && object->IsActiveSelf() != flag) object->SetActive(flag);
}

void PromotDetailFillItem::SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool flag) {
    for (const auto& o : objects) SetActive(o.Get(), flag);
}

void PromotDetailFillItem::SetEnable(engine::Component* component, bool flag) {
    if (component && component->IsEnabled() != flag) component->SetEnabled(flag);
}

void PromotDetailFillItem::FillInfo(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

void PromotDetailFillItem::FillInfo(engine::Image* image, float fillAmount) {
    if (image) image->SetFillAmount(fillAmount);
}

// Compares each record's platform with the target, so badges of other platforms are switched off
// in the same pass. A target without a record leaves them all hidden.
void PromotDetailFillItem::SetPlatformType(const std::vector<PromotPlatformTypeFlags>& list,
                                           PromotPlatformType targetType) {
    for (const auto& record : list) SetActive(record.platformFlags, record.platformType == targetType);
}

// ---- Descriptions ----

void PromotDetailFillItem::PromotPlatformTypeFlags::Describe(engine::Type<PromotPlatformTypeFlags>& type) {
    type.Field("platformType", &PromotPlatformTypeFlags::platformType)
        .Field("platformFlags", &PromotPlatformTypeFlags::platformFlags);
}

// The loader is not described: FillInfo binds it at run time.
void PromotDetailFillItem::ImageInfo::Describe(engine::Type<ImageInfo>& type) {
    type.Field("resourceType", &ImageInfo::resourceType).Field("image", &ImageInfo::image);
}

// The two paths and hasInited are left out as well, being working state of CheckInfo.
void PromotDetailFillItem::VideoInfo::Describe(engine::Type<VideoInfo>& type) {
    type.Field("resourceType", &VideoInfo::resourceType).Field("stateChangeEvent", &VideoInfo::stateChangeEvent);
}

// Content and template controls find members by these strings, so a string has to stay as it is
// even if the member is renamed. SendDisplayedPromotEvent has two forms; the cast picks the one
// without arguments, which queues without trying to send.
void PromotDetailFillItem::Describe(engine::Type<PromotDetailFillItem>& type) {
    type.Field("onClickEvent", &PromotDetailFillItem::onClickEvent)
        .Field("platformFlags", &PromotDetailFillItem::platformFlags)
        .Field("randomShowItems", &PromotDetailFillItem::randomShowItems)
        .Field("imageInfos", &PromotDetailFillItem::imageInfos)
        .Field("videoInfos", &PromotDetailFillItem::videoInfos)
        .Field("rating_value", &PromotDetailFillItem::rating_value)
        .Field("gameName", &PromotDetailFillItem::gameName)
        .Field("rating_ValueText", &PromotDetailFillItem::rating_ValueText)
        .Field("rating_Count", &PromotDetailFillItem::rating_Count)
        .Field("install", &PromotDetailFillItem::install)
        .Field("price", &PromotDetailFillItem::price)
        .Field("payforDownLoadButtons", &PromotDetailFillItem::payforDownLoadButtons)
        .Field("freeDownLoadButtons", &PromotDetailFillItem::freeDownLoadButtons)
        .State("resource_ids", &PromotDetailFillItem::resource_ids)
        .Method("InvokeClickEvent", &PromotDetailFillItem::InvokeClickEvent)
        .Method("OpenPromotItem", &PromotDetailFillItem::OpenPromotItem)
        .Method("SendClickPromotEvent", &PromotDetailFillItem::SendClickPromotEvent)
        .Method("SendDisplayedPromotEvent",
                static_cast<void (PromotDetailFillItem::*)()>(&PromotDetailFillItem::SendDisplayedPromotEvent))
        .Method("ClearInfo", &PromotDetailFillItem::ClearInfo)
        .Method("ReFillInfo", &PromotDetailFillItem::ReFillInfo);
}

}  // namespace PromotSystem
