#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "services/tween/tween.h"

namespace engine {
class ScrollView;
class Text;
}  // namespace engine

namespace PromotSystem {
class PromotScrollListPageSelect;
}  // namespace PromotSystem

/// Steps a paged list one page, or a scroll view one element, whenever nobody has touched the
/// screen for a while; at an end it turns back or starts over.
class EmptyTouchAutoActionDeal : public engine::Component {
public:
    enum class LoopType { Restart = 0, Yoyo = 1 };

    engine::Ref<engine::Text> testInfo;  ///< Optional diagnostics.
    bool ignoreTimeScale = true;
    float detectTouchDelay = 0;
    float actionIntervalAfterPointUp = 2;    ///< Idle seconds before the first step after a touch.
    float actionIntervalAfterPreAction = 1;  ///< Idle seconds between steps.
    engine::Event addtionActionAfterAutoAction;
    int moveDirection = 1;  ///< +1 or -1.
    LoopType moveLoopType = LoopType::Restart;
    engine::Ref<PromotSystem::PromotScrollListPageSelect> pageSelect;
    engine::Ref<engine::ScrollView> scrollRect;  ///< Scrolled when there is no page selector.
    int elementOffset = 100;                     ///< Layout units of one scroll step.
    float scrollContentTweenDuration = 0.5f;
    bool alwayCaculatePositionRange = false;

    /// Touches on the screen now; the mouse button held counts as one.
    static int currentScreenTouchCount();

    void TriggerAutoAction();
    void CheckTimeValues();
    void CheckTriggePageStepAction();
    void CheckTriggerScrollRectScrollContent();
    void CaculateScrollRectContentPositionRange();
    /// Finds the list to step on this object or below, and the step of a scroll view's layout.
    void CheckPageSelectOrScrollItemInfo();
    /// Added or reset in the scene editor.
    void Reset() { CheckPageSelectOrScrollItemInfo(); }
    void FreshTestInfo();

    float NextActionTimeLeft() const { return nextActionTimeLeft_; }
    engine::Vec2 ContentPositionRange() const { return contentPositionRange_; }

    static void Describe(engine::Type<EmptyTouchAutoActionDeal>& type);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float IntervalAfterTouch() const;
    float detectTouchDelayLeft_ = 0;
    float nextActionTimeLeft_ = -1;
    int scrollAxis_ = 0;
    engine::Vec2 contentPositionRange_{0};
    tween::TweenHandle preTweener_;
};
