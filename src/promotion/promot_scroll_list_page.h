/*
 * Pairs a pager, which owns the page index and moves the scroll view's content, with a row of dots
 * that reads the index and page count from it. The dots do not subscribe to pageChangeEvent
 * themselves: after Start they refresh each frame if alwayFreshPointState is on, or else when
 * something calls FreshPointIndex.
 */
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/text_layout.h"

namespace engine {
class Image;
class RectTransform;
class ScrollView;
}  // namespace engine

namespace PromotSystem {

class PromotScrollList;

/// Turns a one-way scroll view into pages: it follows a drag, flips a page on a short quick
/// one, and glides to the page when the finger lifts. Real time throughout.
class PromotScrollListPageSelect : public engine::PointerHandler {
public:
    engine::Event pageChangeEvent;
    engine::Ref<PromotScrollList> scrollList;
    // Used when scrollList is unset or has no view; otherwise scrollRect() overwrites it.
    engine::Ref<engine::ScrollView> _scrollRect;
    // Elements on one page; 0 puts the whole list on a single page.
    int pageElementCount = 1;
    float pageOffset = 100;  ///< Content movement per page; its sign gives the direction.
    bool dragging = false;
    float forceLinerMoveTime = -1;  ///< Seconds a page takes at a fixed speed; 0 or less: smooth.
    float smoothTime = 0.2f;        ///< Seconds of the smooth glide.
    // Carried by SmoothDamp from one frame to the next.
    float velocity = 0;
    float moveOffset = 0;
    // Sign that turns content movement into page steps; -1 makes the same drag count the other
    // way.
    int moveOffsetPageDirection = 1;
    int moveOffsetValueDirection = 1;
    // Raw content position at the start of a drag, whereas oldValue is relative to initOffset.
    float oldPagePosition = 0;
    float quickPageStepDuration = 0.25f;  ///< Seconds.
    float quickPageStepMinOffset = 30;
    float nowPointDownTime = 0;
    int oldPage = 0;
    bool inited = false;
    // Content position that counts as page 0, taken once by Init.
    float initOffset = 0;
    float oldValue = 0;
    float tempTargetValue = 0;

    engine::ScrollView* scrollRect();
    int nowPage() const { return _nowPage; }
    int maxPage() const { return _maxPage; }
    void maxPage(int value);
    // True during a drag as well as a glide; cleared once Update finds the content on its target.
    bool inSnapingPosition() const { return _inSnapingPosition; }
    float nowValue();
    void nowValue(float value);

    void SetAndClampNowPageIndex(int pageIndex, bool withoutTween = false);
    void PageStep(int step, bool withoutTween = false) { SetAndClampNowPageIndex(_nowPage + step, withoutTween); }
    void FixToPagePosition();
    void SetMaxPage(int totalCount);
    void SetMaxPage(int totalCount, int countPerPage);
    void CheckAndSetMaxPage();
    void TriggerPageChangeEvent() { pageChangeEvent.Invoke(); }
    void Init();
    // Relative to initOffset: page 3 with pageOffset 100 is 300.
    float NowPageValue() const { return pageOffset * static_cast<float>(_nowPage); }
    float PageValue(int pageIndex) const { return pageOffset * static_cast<float>(pageIndex); }
    int GetPageOffset(float value) const;
    // With 3 elements a page, element 7 is on page 7 / 3 = 2, both counted from 0.
    int GetElementPageIndex(int elementIndex) const {
        return pageElementCount == 0 ? 0 : elementIndex / pageElementCount;
    }
    float GetMoveOffset();
    static float GetNearstTargetValue(float current, float target) { return target; }
    static float GetValue(engine::Vec3 vector, engine::ScrollView* scrollView);
    static void SetValue(engine::Vec3& vector, engine::ScrollView* scrollView, float value);

    unsigned Handles() const override { return kDrag | kEndDrag; }
    void OnDrag(engine::PointerEvent& eventData) override;
    void OnEndDrag(engine::PointerEvent& eventData) override;

    static void Describe(engine::Type<PromotScrollListPageSelect>& type);

protected:
    void Start() override { Init(); }
    void Update() override;

private:
    float ContentPosition();
    void MoveContentTo(float value);
    int _nowPage = 0;
    // Holds until a list or a caller sets the count; the setters keep it at 1 or more.
    int _maxPage = 5;
    bool _inSnapingPosition = false;
    float _nowValue = 0;
};

/// The page dots of a pager: one a page, the current one highlighted.
class PromotScrollListPagePoint : public engine::Component {
public:
    engine::Ref<PromotScrollListPageSelect> scrollPageSelect;
    bool alwayFreshPointState = false;
    bool spriteChangeState = true;
    bool useNativeSize = true;
    std::string spriteOn;
    std::string spriteOff;
    bool colorChangeState = false;
    engine::Color colorOn{1, 1, 1, 1};
    engine::Color colorOff{1, 1, 1, 1};
    // When off, FreshPositions does nothing and the dots keep the places they have.
    bool setPointPosiiton = true;
    bool alwaySetPointPosition = false;
    engine::Vec2 pointInitPosition{0, 0};
    engine::Vec2 pointOffset{50, 0};
    engine::TextAnchor positionAlignment = engine::TextAnchor::MiddleCenter;
    engine::Ref<engine::Image> pointPrefab;
    engine::Ref<engine::RectTransform> pointParent;
    // A pool that can be longer than the page count, since MakeItems hides surplus dots and does
    // not destroy them.
    std::vector<engine::Ref<engine::Image>> pointList;

    void FreshPointIndex() { FreshPointIndex(false); }
    void FreshPointIndex(bool ignorePreState);
    void FreshPositions();
    void SetPointState(engine::Image& point, bool on, bool ignorePreState);

    static void Describe(engine::Type<PromotScrollListPagePoint>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void MakePoints(int count);
};

}  // namespace PromotSystem
