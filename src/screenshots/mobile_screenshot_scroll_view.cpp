/*
 * Shows saved pictures as a strip of pages, using a small ring of views that are reused as the
 * strip moves. Load takes the records, lets Init build the views once, places the strip and loads
 * pictures; from then on Update slides the strip to targetPagePosition or follows a drag, moves
 * views from one end to the other and gives them the records of their pages. Page numbers are
 * derived from the strip's x, may run past the list on both sides, and are wrapped separately for
 * records and views. With a limit set, records far from the shown page drop their pictures.
 */
#include "screenshots/mobile_screenshot_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "screenshots/mobile_screenshot_manager.h"
#include "shell/time_manager.h"

// Reachable by name: MobileScreenshotScrollView.PageStep (the arrow buttons, with +1 or -1),
// OnBeginDrag, OnDrag, OnEndDrag (the strip's scroll view).

namespace MobileScreenshot {

namespace {

/// Beyond this share of a page outside the band, a view moves to the other end.
constexpr float kRecycleMargin = 0.25f;

// Paging and the spinner run on unscaled time because Update may hold the time scale at 0 while
// the gallery is open.
float UnscaledDelta() { return engine::Engine::Current().GetClock().UnscaledDeltaTime(); }

// The sign is not counted, and 0 has one digit, so an empty list still gets a valid padding width.
int DigitCount(int n) { return static_cast<int>(std::to_string(std::abs(n)).size()); }

/// The number padded with zeros to `digits`, as the counter shows it.
std::string Padded(int value, int digits) { return fmt::format("{:0{}}", value, digits); }

}  // namespace

// ---- Positions and indices ----

float MobileScreenshotScrollView::pageDistance() const {
    // The step from one page to the next. Without a prefab only pagesOffset is left, so callers
    // must cope with a distance of 0.
    return (elementPrefab ? elementPrefab->Width() : 0) + pagesOffset;
}

// Page k is in the middle when this equals -k * pageDistance(): paging forward moves the strip
// toward negative x.
float MobileScreenshotScrollView::PagePosition() const { return pageRoot ? pageRoot->LocalPosition().x : 0; }

void MobileScreenshotScrollView::SetPagePosition(float x) {
    if (!pageRoot) return;
    engine::Vec3 p = pageRoot->LocalPosition();
    pageLocalPositionVector = {x, p.y, p.z};
    pageRoot->SetLocalPosition(pageLocalPositionVector);
}

// Works the page out afresh from the strip and refreshes the cached field. The result is not
// wrapped: after paging left from page 0 it is -1, so pass it through Data, Element or RepeatIndex
// before using it on a list.
int MobileScreenshotScrollView::CurrentDataIndex() {
    _currentDataIndex = CaculatePageIndex(PagePosition());
    return _currentDataIndex;
}

// The target must be set first, since JumpToGoal moves the strip to whatever targetPagePosition
// holds.
void MobileScreenshotScrollView::SetCurrentDataIndex(int value) {
    SetTargetDataIndex(value);
    _currentDataIndex = value;
    JumpToGoal();
}

int MobileScreenshotScrollView::TargetDataIndex() const { return CaculatePageIndex(targetPagePosition); }

// Sets the goal without moving the strip. The speed comes from the distance left, so a move takes
// about pageMoveDuration however many pages it crosses: 1000 units in 0.5 s gives 2000 units per
// second. The floor of 1e-3 keeps a zero duration from dividing by zero.
void MobileScreenshotScrollView::SetTargetDataIndex(int value) {
    targetPagePosition = -pageDistance() * static_cast<float>(value);
    _targetDataIndex = value;
    pageMoveSpeed = std::abs(targetPagePosition - PagePosition()) / std::max(pageMoveDuration, 1e-3f);
}

void MobileScreenshotScrollView::JumpToGoal() { SetPagePosition(targetPagePosition); }

MobileScreenshotElement* MobileScreenshotScrollView::currentElement() { return Element(CurrentDataIndex()); }

ScreenshotData::Ptr MobileScreenshotScrollView::currentData() { return Data(CurrentDataIndex()); }

// Wraps by the number of views, while Data wraps by the number of records. With 5 views and 6
// records, page 7 is drawn by view 2 and shows record 1. Null when there are no views.
MobileScreenshotElement* MobileScreenshotScrollView::Element(int index) const {
    if (screenshotElementList.empty()) return nullptr;
    return screenshotElementList[static_cast<size_t>(
                                     RepeatIndex(index, static_cast<int>(screenshotElementList.size())))]
        .Get();
}

ScreenshotData::Ptr MobileScreenshotScrollView::Data(int index) const {
    if (dataList.empty()) return ScreenshotData::Empty();
    return dataList[static_cast<size_t>(RepeatIndex(index, static_cast<int>(dataList.size())))];
}

// C++ gives the remainder the sign of the dividend, so a negative one is lifted by count: -1 of 5
// becomes 4. An empty list yields 0, which is not a valid index into it.
int MobileScreenshotScrollView::RepeatIndex(int index, int count) {
    if (count <= 0) return 0;
    int r = index % count;
    return r < 0 ? r + count : r;
}

// The nearest page to a strip position, with the sign turned round: at a distance of 1000, -2600
// is page 3 and 1000 is page -1. A distance of 0 or less gives page 0 instead of a division by
// zero.
int MobileScreenshotScrollView::CaculatePageIndex(float position) const {
    float d = pageDistance();
    if (d <= 0) return 0;
    float x = position / d;
    // An exact half rounds toward zero.
    float rounded = x > 0 ? std::ceil(x - 0.5f) : std::floor(x + 0.5f);
    return -static_cast<int>(rounded);
}

// Tells whether a record is close enough to the shown page to keep its picture. With 10 records
// and a limit of 5 the reach is 2, so with page 0 shown, records 8 and 9 count as near as 1 and 2.
// A limit of -1 makes the reach negative and nothing is in range, so callers ask ReleasesPictures
// first.
bool MobileScreenshotScrollView::InPreLoadRange(int index, int showedIndex) const {
    int n = static_cast<int>(dataList.size());
    int r = (preLoadDataLimit - 1) / 2;
    if (n <= 0) return false;
    // The circular distance from the page shown, whichever lap the strip is in.
    int d = std::abs(RepeatIndex(index, n) - RepeatIndex(showedIndex, n));
    return std::min(d, n - d) <= r;
}

bool MobileScreenshotScrollView::ReleasesPictures() const {
    return preLoadDataLimit != -1 && static_cast<int>(dataList.size()) > preLoadDataLimit;
}

// Searches from the end, so of several equal records the last one's index is returned; -1 means no
// match or no view.
int MobileScreenshotScrollView::DataIndex(const MobileScreenshotElement* elemet) const {
    if (!elemet) return -1;
    for (int i = static_cast<int>(dataList.size()) - 1; i >= 0; --i)
        if (ScreenshotData::Equals(dataList[static_cast<size_t>(i)], elemet->data)) return i;
    return -1;
}

int MobileScreenshotScrollView::DataIndex(int screenshotElementIndex) const {
    return DataIndex(Element(screenshotElementIndex));
}

int MobileScreenshotScrollView::LoadedCount() const {
    return static_cast<int>(std::count_if(dataList.begin(), dataList.end(),
                                          [](const ScreenshotData::Ptr& d) { return d && d->IsLoaded(); }));
}

// ---- Loading ----

void MobileScreenshotScrollView::Init() {
    // Each side's view count is cut to fit the limit, then the limit is made odd so that it is the
    // shown page plus equal sides: 4 becomes 5, and 5 stays 5 on later calls. This keeps every
    // page the views need inside InPreLoadRange; otherwise FreshElementDatas would load pictures
    // and drop them again in the same frame.
    if (preLoadDataLimit != -1) {
        if (preLoadDataLimit < 2 * preLoadCountInSidee + 1)
            preLoadCountInSidee = std::max(0, (preLoadDataLimit - 1) / 2);
        preLoadDataLimit = preLoadDataLimit / 2 * 2 + 1;
    }
    // The views are built once and serve every later Load, so a change to preLoadCountInSidee
    // after that adds no views.
    if (!screenshotElementList.empty() || !elementPrefab) return;
    engine::SceneObject& prefab = elementPrefab->Object();
    prefab.SetActive(false);
    engine::Transform& from = prefab.GetTransform();
    int views = 2 * preLoadCountInSidee + 1;
    int digits = DigitCount(views);
    for (int i = 0; i < views; ++i) {
        engine::SceneObject& copy = GetEngine().Clone(prefab, from.Parent());
        copy.SetName("Element_" + Padded(i, digits));
        // View i starts on page i. Later moves are by whole spans of all views, so a view stays on
        // pages that wrap to its own index, which Element relies on.
        copy.GetTransform().SetLocalPosition({static_cast<float>(i) * pageDistance(), 0, 0});
        copy.GetTransform().SetLocalRotation(from.LocalRotation());
        copy.GetTransform().SetLocalScale(from.LocalScale());
        copy.SetActive(true);
        auto* element = copy.GetComponent<MobileScreenshotElement>();
        if (!element) continue;
        element->emptyColor = elementEmptyColor;
        element->scrollView = engine::Ref<MobileScreenshotScrollView>(this);
        screenshotElementList.emplace_back(element);
    }
}

void MobileScreenshotScrollView::SetButton(engine::Ref<engine::Button>& button, bool shown, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Object().SetActive(shown);
}

// Replaces the records and shows a page at once. A negative showIndex leaves the strip where it
// was, and that page is then wrapped into the new list: page 7 of 3 records becomes 1.
void MobileScreenshotScrollView::Load(const std::vector<ScreenshotData::Ptr>& list, int showIndex) {
    dataList = list;
    Init();
    int count = static_cast<int>(dataList.size());
    SetButton(leftButton, count > 1, count > 1);
    SetButton(rightButton, count > 1, count > 1);
    if (emptyListTip) emptyListTip->SetActive(count == 0);
    // The strip must be placed before LoadAllSprites, which picks the pictures to load by the
    // strip's position.
    if (showIndex >= 0) {
        SetTargetDataIndex(showIndex);
        _currentDataIndex = showIndex;
        JumpToGoal();
    }
    // The views may still hold pictures of the previous list, so they are emptied before the new
    // records are loaded.
    for (auto& view : screenshotElementList)
        if (view) view->Clear();
    LoadAllSprites();
    int k = count > 0 ? RepeatIndex(CaculatePageIndex(PagePosition()), count) : 0;
    ShowPageElement(std::clamp(k, 0, std::max(0, count - 1)), true);
}

void MobileScreenshotScrollView::LoadAllSprites() {
    // With a limit, only the pictures round the page to be shown: a folder of hundreds of
    // pictures opens as fast, and in as little memory, as one of a few.
    int page = CaculatePageIndex(PagePosition());
    bool limited = ReleasesPictures();
    const MobileScreenshotManager* m = manager.Get();
    for (int i = 0; i < static_cast<int>(dataList.size()); ++i) {
        auto& d = dataList[static_cast<size_t>(i)];
        if (!d) continue;
        if (limited && !InPreLoadRange(i, page))
            d->Dispose();
        else
            d->Load(m);
    }
}

// ---- Paging ----

void MobileScreenshotScrollView::ShowPageElement(int targetIndex, bool withoutTween) {
    // Once the page number passes loopClampCount laps, the strip and the number are set back
    // together by that many laps. With 5 records and a clamp of 2, a step from page 10 to 11 moves
    // the strip from page 10 to 0 and aims at page 1. The same records stay in view, because the
    // shift is a whole number of laps, and the position does not keep growing.
    int count = static_cast<int>(dataList.size());
    if (count > 1 && std::abs(targetIndex) > count * loopClampCount) {
        int s = targetIndex < 0 ? -1 : 1;
        float shift = pageDistance() * static_cast<float>(count * loopClampCount * s);
        targetPagePosition += shift;
        SetPagePosition(PagePosition() + shift);
        targetIndex -= count * s * loopClampCount;
    }
    if (!loop && count > 1) {
        if (leftButton) leftButton->interactable = targetIndex != 0;
        if (rightButton) rightButton->interactable = targetIndex < count - 1;
    }
    SetTargetDataIndex(targetIndex);
    if (withoutTween) {
        _currentDataIndex = targetIndex;
        JumpToGoal();
    }
    // Measured again after the possible jump: without a tween the distance, and so the speed, is
    // now 0.
    pageMoveSpeed = std::abs(targetPagePosition - PagePosition()) / std::max(pageMoveDuration, 1e-3f);
    _targetDataIndex = CaculatePageIndex(targetPagePosition);
    FreshIndexTextInfo(_targetDataIndex);
}

void MobileScreenshotScrollView::PageStep(int step) { PageStep(step, false); }

// Counts from the page being moved to, not the one passing by, so quick presses add up: a second
// press during the move from 2 to 3 aims at 4.
void MobileScreenshotScrollView::PageStep(int step, bool withoutTween) {
    _targetDataIndex = CaculatePageIndex(targetPagePosition);
    ShowPageElement(_targetDataIndex + step, withoutTween);
}

// While onDraging is set, FreshPagePosition leaves the strip's position to the drag instead of
// pulling it to the target.
void MobileScreenshotScrollView::OnBeginDrag() {
    onDraging = true;
    SetTargetDataIndex(CurrentDataIndex());
}

// Snaps to the page nearest the release point; the next Update starts the slide there.
void MobileScreenshotScrollView::OnEndDrag() {
    onDraging = false;
    SetTargetDataIndex(CaculatePageIndex(PagePosition()));
}

// Shows the wrapped page counted from 1: with 12 records, index 0 reads "01 / 12" and index -1
// reads "12 / 12". An empty list reads "0 / 0".
void MobileScreenshotScrollView::FreshIndexTextInfo(int index) {
    if (!pageIndexText) return;
    int count = static_cast<int>(dataList.size());
    int digits = DigitCount(count);
    pageIndexFormat = "D" + std::to_string(digits);
    int shown = count > 0 ? RepeatIndex(index, count) + 1 : 0;
    pageIndexText->SetText(Padded(shown, digits) + " / " + Padded(count, digits));
}

// ---- Each frame ----

void MobileScreenshotScrollView::Update() {
    // Written on every frame, so a scale set elsewhere in the meantime does not last while
    // setTimeScale is on.
    if (setTimeScale) TimeManager::set_scale(0);
    FreshPagePosition();
}

// The order matters: the strip moves first, then views are recycled against its new position, and
// last the records are handed out for the page it has reached.
void MobileScreenshotScrollView::FreshPagePosition() {
    float dt = UnscaledDelta();
    if (onDraging) {
        _currentDataIndex = CaculatePageIndex(PagePosition());
        FreshIndexTextInfo(_currentDataIndex);
    } else {
        SetPagePosition(engine::MoveTowards(PagePosition(), targetPagePosition, pageMoveSpeed * dt));
    }
    float d = pageDistance();
    float n = static_cast<float>(preLoadCountInSidee);
    float span = static_cast<float>(screenshotElementList.size()) * d;
    for (auto& view : screenshotElementList) {
        // With a page distance of 0 the span would be 0 too, and the loops below could run
        // forever.
        if (!view || d <= 0) continue;
        // With one view on each side the band reaches 1.25 pages either way and the span is 3
        // pages. A view at -2 goes to 1 and stays. One at -1.5 goes to 1.5, beyond the right edge,
        // and the next loop returns it to -1.5, so it changes ends only once it is past -1.75.
        while (view->Position() + PagePosition() < -kRecycleMargin * d - n * d)
            view->SetPosition(view->Position() + span);
        while (view->Position() + PagePosition() > n * d + kRecycleMargin * d)
            view->SetPosition(view->Position() - span);
    }
    if (loadingFlag) {
        MobileScreenshotElement* current = Element(CaculatePageIndex(PagePosition()));
        ScreenshotData::Ptr record = Data(CaculatePageIndex(PagePosition()));
        // A picture that cannot be read will not come: no spinner for it.
        bool waiting =
            !dataList.empty() && current && record && !record->broken && (!current->HasSprite() || !record->sprite);
        if (waiting) {
            loadingFlag->SetLocalScale(engine::Vec3(1));
            loadingFlag->SetLocalRotation(loadingFlag->LocalRotation() *
                                          glm::angleAxis(glm::radians(rotationSpeed * dt), engine::kForward));
        } else {
            // Hidden by scale, so the object itself stays active.
            loadingFlag->SetLocalScale(engine::Vec3(0));
        }
    }
    _currentDataIndex = CaculatePageIndex(PagePosition());
    FreshElementDatas(_currentDataIndex);
}

// Gives the shown page's view its record first, then the neighbours outward on both sides. When
// there are fewer records than views, the wrapping lets several views show the same record.
void MobileScreenshotScrollView::FreshElementDatas(int targetIndex) {
    if (auto* v = Element(targetIndex)) v->Load(Data(targetIndex));
    for (int i = 1; i <= preLoadCountInSidee; ++i) {
        if (auto* v = Element(targetIndex + i)) v->Load(Data(targetIndex + i));
        if (auto* v = Element(targetIndex - i)) v->Load(Data(targetIndex - i));
    }
    // Runs after the views are loaded, so pictures left behind by paging are dropped as soon as
    // their page leaves the range.
    if (!ReleasesPictures()) return;
    for (int k = 0; k < static_cast<int>(dataList.size()); ++k)
        if (!InPreLoadRange(k, targetIndex) && dataList[static_cast<size_t>(k)])
            dataList[static_cast<size_t>(k)]->Dispose();
}

void MobileScreenshotScrollView::Describe(engine::Type<MobileScreenshotScrollView>& type) {
    using S = MobileScreenshotScrollView;
    // The cast on PageStep picks the one-argument overload, since the bare name would be
    // ambiguous.
    type.Field("setTimeScale", &S::setTimeScale)
        .Field("manager", &S::manager)
        .Field("preLoadCountInSidee", &S::preLoadCountInSidee)
        .Field("preLoadDataLimit", &S::preLoadDataLimit)
        .Field("loop", &S::loop)
        .State("screenshotElementList", &S::screenshotElementList)
        .Field("elementPrefab", &S::elementPrefab)
        .Field("elementEmptyColor", &S::elementEmptyColor)
        .Field("showPosition", &S::showPosition)
        .Field("pagesOffset", &S::pagesOffset)
        .Field("pageRoot", &S::pageRoot)
        .State("targetPagePosition", &S::targetPagePosition)
        .Field("pageMoveSpeed", &S::pageMoveSpeed)
        .Field("pageMoveDuration", &S::pageMoveDuration)
        .Field("loopClampCount", &S::loopClampCount)
        .Field("loadingFlag", &S::loadingFlag)
        .Field("rotationSpeed", &S::rotationSpeed)
        .Field("leftButton", &S::leftButton)
        .Field("rightButton", &S::rightButton)
        .Field("emptyListTip", &S::emptyListTip)
        .Field("pageIndexText", &S::pageIndexText)
        .State("pageIndexFormat", &S::pageIndexFormat)
        .Field("pageScrollRect", &S::pageScrollRect)
        .State("_currentDataIndex", &S::_currentDataIndex)
        .State("_targetDataIndex", &S::_targetDataIndex)
        .State("onDraging", &S::onDraging)
        .Method("PageStep", static_cast<void (S::*)(int)>(&S::PageStep))
        .Method("ShowPageElement", &S::ShowPageElement)
        .Method("OnBeginDrag", &S::OnBeginDrag)
        .Method("OnDrag", &S::OnDrag)
        .Method("OnEndDrag", &S::OnEndDrag)
        .Method("LoadedCount", &S::LoadedCount)
        .Method("CurrentDataIndex", &S::CurrentDataIndex)
        .Method("Reset", &S::Reset);
}

void MobileScreenshotScrollView::Reset() {
    Object().SetName(MobileScreenshotManager::GetShortTypeName<MobileScreenshotScrollView>());
}

void MobileScreenshotElement::Reset() { image = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>()); }

// ---- A view ----

void MobileScreenshotElement::OnCreate() {
    // An image that is already set is kept, whereas Reset always replaces it with the object's
    // own.
    if (!image) image = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
}

// Gives 0 when the object's transform is not a RectTransform; the prefab's width sets the page
// distance.
float MobileScreenshotElement::Width() const {
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    return rect ? rect->Size().x : 0;
}

// Relative to the strip, so adding PagePosition gives the view's offset from the middle.
float MobileScreenshotElement::Position() const { return GetTransform().LocalPosition().x; }

void MobileScreenshotElement::SetPosition(float x) {
    engine::Vec3 p = GetTransform().LocalPosition();
    positionVector = {x, p.y, p.z};
    GetTransform().SetLocalPosition(positionVector);
}

bool MobileScreenshotElement::HasSprite() const { return image && image->RuntimePicture() != nullptr; }

// Called for each view on every frame, so it returns early when nothing has changed. An equal
// record alone is not enough: its picture may have been dropped and loaded again, and then the
// image has to be given the new one.
void MobileScreenshotElement::Load(const ScreenshotData::Ptr& targetData) {
    if (!manager) manager = engine::Ref<MobileScreenshotManager>(MobileScreenshotManager::Instance());
    bool showsIt = image && targetData && image->RuntimePicture() == targetData->sprite;
    if (ScreenshotData::Equals(data, targetData) && (!targetData || showsIt)) return;
    data = targetData;
    ReLoad();
}

// Loading goes through the record, so views that share a record ask the same object for its
// picture.
void MobileScreenshotElement::ReLoad() {
    if (ScreenshotData::IsNullOrEmpty(data)) {
        Clear();
        return;
    }
    if (!image) return;
    auto picture = data->Load(manager.Get());
    image->SetPicture(picture);
    // A picture that cannot be read shows as an empty frame, not as a white card.
    image->color = picture ? engine::kWhite : emptyColor;
}

// `data` is left as it is; the next Load notices that the image lacks the record's picture and
// sets it again.
void MobileScreenshotElement::Clear() {
    if (!image) return;
    image->SetPicture(nullptr);
    image->color = emptyColor;
}

// True while the image's middle is within half a view's width of showPosition, the exact half
// included: at width 1000, an offset of 500 still counts.
bool MobileScreenshotElement::ShowedFlag() const {
    if (!scrollView || !scrollView->showPosition || !image) return false;
    float dx = std::abs(image->GetTransform().Position().x - scrollView->showPosition->Position().x);
    return dx <= Width() * 0.5f;
}

void MobileScreenshotElement::Describe(engine::Type<MobileScreenshotElement>& type) {
    using E = MobileScreenshotElement;
    type.Field("image", &E::image)
        .Field("scrollView", &E::scrollView)
        .Field("manager", &E::manager)
        .Field("emptyColor", &E::emptyColor)
        .Method("Reset", &E::Reset);
}

// ---- The strip's scroll view ----

void MobileScreenshotScrollRect::OnBeginDrag(engine::PointerEvent& e) {
    // The base class handles the pointer first, so handlers of the event run after the scroll view
    // has taken up the drag.
    ScrollView::OnBeginDrag(e);
    onBeginDragEvent.Invoke();
}

void MobileScreenshotScrollRect::OnDrag(engine::PointerEvent& e) {
    ScrollView::OnDrag(e);
    onDragEvent.Invoke();
}

void MobileScreenshotScrollRect::OnEndDrag(engine::PointerEvent& e) {
    // The base class ends its drag before the event goes out, so a handler that snaps to a page
    // reads the position after that.
    ScrollView::OnEndDrag(e);
    onEndDragEvent.Invoke();
}

void MobileScreenshotScrollRect::Describe(engine::Type<MobileScreenshotScrollRect>& type) {
    using R = MobileScreenshotScrollRect;
    type.Base<engine::ScrollView>()
        .Field("onBeginDragEvent", &R::onBeginDragEvent)
        .Field("onDragEvent", &R::onDragEvent)
        .Field("onEndDragEvent", &R::onEndDragEvent);
}

}  // namespace MobileScreenshot
