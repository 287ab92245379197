/*
 * Slides the windows of a tab group between a left, a centre and a right position, keeping one tab
 * current. A click passes from the button's event to OnTapClick, which finds the tab by its button
 * and hands it to ChangeToTap; that finishes running slides and starts new ones through TweenTap.
 * Slides in progress are held in inTweeningTweens and take themselves off it on completion.
 * InitTapWindows has to run first to park the other windows, and because current_ points into
 * taps, that vector must not be resized afterwards.
 */
#include "promotion/promot_moregames.h"

#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_scroll_list.h"
#include "services/tween/tween.h"

// Reached by name: OnTapClick (the tab buttons' listener), Close, InvokeClickEvent.

namespace PromotSystem {

// ---- Tab buttons ----

void PromotMoregameTapButton::InvokeClickEvent() { onClickEvent.Invoke(engine::Value::Handle(this)); }

void PromotMoregameTapButton::SetButtonStateView(bool flag) {
    if (stateImage) stateImage->SetSprite(flag ? onStateSprite : offStateSprite);
    if (stateLable) stateLable->SetColor(flag ? onStateLableColor : offStateLableColor);
}

void PromotMoregameTapButton::Describe(engine::Type<PromotMoregameTapButton>& type) {
    type.Field("onClickEvent", &PromotMoregameTapButton::onClickEvent)
        .Field("stateImage", &PromotMoregameTapButton::stateImage)
        .Field("onStateSprite", &PromotMoregameTapButton::onStateSprite)
        .Field("offStateSprite", &PromotMoregameTapButton::offStateSprite)
        .Field("stateLable", &PromotMoregameTapButton::stateLable)
        .Field("onStateLableColor", &PromotMoregameTapButton::onStateLableColor)
        .Field("offStateLableColor", &PromotMoregameTapButton::offStateLableColor)
        .Method("InvokeClickEvent", &PromotMoregameTapButton::InvokeClickEvent)
        .Method("SetButtonStateView", &PromotMoregameTapButton::SetButtonStateView);
}

// ---- Tabs ----

void PromotMoregamesTap::CaculateScrollContentSize() {
    if (scrollList) scrollList->CaculateScrollContentSize();
}

void PromotMoregamesTap::SetButtonStateView(bool flag) {
    if (tapButton) tapButton->SetButtonStateView(flag);
}

// A null button is refused up front, since it would otherwise match the first tab that has no
// button. The result points into taps and is valid only while the vector's elements stay in place.
PromotMoregamesTap* PromotMoregamesTap::GetTapByButton(std::vector<PromotMoregamesTap>& taps,
                                                       const PromotMoregameTapButton* button) {
    if (!button) return nullptr;
    for (auto& t : taps)
        if (t.tapButton.Get() == button) return &t;
    return nullptr;
}

void PromotMoregamesTap::Describe(engine::Type<PromotMoregamesTap>& type) {
    type.Field("tapIndex", &PromotMoregamesTap::tapIndex)
        .Field("disactiveInHide", &PromotMoregamesTap::disactiveInHide)
        .Field("tapButton", &PromotMoregamesTap::tapButton)
        .Field("tapWindow", &PromotMoregamesTap::tapWindow)
        .Field("scrollList", &PromotMoregamesTap::scrollList);
}

// ---- The window ----

engine::Vec2 PromotMoregames::leftSideHidePosition() const {
    // Read from the marker on each call, so a moved marker counts from the next slide on; a
    // missing one gives zero.
    return leftSideHideTransform ? leftSideHideTransform->AnchoredPosition() : engine::Vec2(0);
}

engine::Vec2 PromotMoregames::centerShowPosition() const {
    return centerShowTransform ? centerShowTransform->AnchoredPosition() : engine::Vec2(0);
}

engine::Vec2 PromotMoregames::rightSideHidePosition() const {
    return rightSideHideTransform ? rightSideHideTransform->AnchoredPosition() : engine::Vec2(0);
}

// The tab of currentTapButton opens first; if none matches, the first in the vector does. An empty
// vector passes null on, and the overload logs the error.
void PromotMoregames::InitTapWindows() {
    PromotMoregamesTap* initial = PromotMoregamesTap::GetTapByButton(taps, currentTapButton.Get());
    InitTapWindows(initial ? initial : (taps.empty() ? nullptr : &taps.front()));
}

void PromotMoregames::InitTapWindows(PromotMoregamesTap* initTap) {
    if (taps.empty()) {
        PromotDebug::LogError("Error Tap Window Count");
        return;
    }
    for (auto& t : taps) {
        // The initial tab is skipped because ChangeToTap places it; a null initTap parks all
        // windows and shows none.
        if (&t == initTap || !t.tapWindow) continue;
        t.tapWindow->SetAnchoredPosition(leftSideHidePosition());
        if (t.disactiveInHide) PromotDetailFillItem::SetActive(&t.tapWindow->Object(), false);
    }
    // With no current tab, ChangeToTap cannot take its early return for an unchanged tab and has
    // no previous window to move.
    current_ = nullptr;
    ChangeToTap(initTap, true);
}

void PromotMoregames::ChangeToTap(PromotMoregamesTap* nextTap, bool withoutTween) {
    if (!nextTap) return;
    // Done before the unchanged-tab return, so tapping the current tab still refreshes its scroll
    // size.
    nextTap->CaculateScrollContentSize();
    PromotMoregamesTap* previous = current_;
    current_ = nextTap;
    currentTapButton = nextTap->tapButton;
    if (nextTap == previous) return;
    for (auto& t : taps) t.SetButtonStateView(&t == nextTap);
    // Must come before the next window is activated. On a quick change from one tab to another and
    // back, the first tab's hide slide may still be running; completed later, its callback would
    // deactivate the window just shown again.
    FinishWindowTweening();
    if (nextTap->tapWindow) {
        nextTap->tapWindow->SetAsLastSibling();
        PromotDetailFillItem::SetActive(&nextTap->tapWindow->Object(), true);
    }
    if (withoutTween) {
        if (previous && previous->tapWindow) {
            previous->tapWindow->SetAnchoredPosition(leftSideHidePosition());
            if (previous->disactiveInHide) PromotDetailFillItem::SetActive(&previous->tapWindow->Object(), false);
        }
        if (nextTap->tapWindow) nextTap->tapWindow->SetAnchoredPosition(centerShowPosition());
        return;
    }
    // An equal or higher index counts as forward, as does having no previous tab. From index 0 to
    // 2 the old window leaves to the left and the new one enters from the right; from 2 to 0 the
    // old one leaves to the right and the new one enters from the left.
    bool forward = !previous || nextTap->tapIndex >= previous->tapIndex;
    if (previous) {
        TweenTap(inTweeningTweens, previous, centerShowPosition(),
                 forward ? leftSideHidePosition() : rightSideHidePosition(), tweenDuration, hideTweenType,
                 previous->disactiveInHide);
    }
    TweenTap(inTweeningTweens, nextTap, forward ? rightSideHidePosition() : leftSideHidePosition(),
             centerShowPosition(), tweenDuration, showTweenType, false);
}

void PromotMoregames::OnTapClick(const engine::Ref<PromotMoregameTapButton>& button) {
    PromotMoregamesTap* tab = PromotMoregamesTap::GetTapByButton(taps, button.Get());
    if (!tab) {
        PromotDebug::LogError("Cann't Find Target TapWindow");
        return;
    }
    ChangeToTap(tab, false);
}

void PromotMoregames::FinishWindowTweening() {
    while (!inTweeningTweens.empty()) {
        // The copy keeps the tween alive while its completion callback erases it from the list.
        // Each pass takes off one entry, so two running slides need two passes.
        std::shared_ptr<tween::Tween> t = inTweeningTweens.front();
        if (t->IsActive()) t->Complete();
        // A completed slide leaves the list by itself; one that was gone already leaves here.
        if (!inTweeningTweens.empty() && inTweeningTweens.front() == t)
            inTweeningTweens.erase(inTweeningTweens.begin());
    }
}

void PromotMoregames::TweenTap(std::vector<std::shared_ptr<tween::Tween>>& list, PromotMoregamesTap* tab,
                               engine::Vec2 from, engine::Vec2 to, float duration, tween::Ease ease,
                               bool deactivateOnComplete) {
    if (!tab || !tab->tapWindow) return;
    engine::Ref<engine::RectTransform> window = tab->tapWindow;
    // Set before the tween is built, so its getter reads this position and not wherever the window
    // was.
    window->SetAnchoredPosition(from);
    auto& t = tween::Service::Get()
                  .To<engine::Vec2>([window] { return window->AnchoredPosition(); },
                                    [window](engine::Vec2 p) { window->SetAnchoredPosition(p); }, to, duration)
                  .SetEase(ease)
                  .SetUpdate(true)
                  .SetTarget(window.Get());
    std::shared_ptr<tween::Tween> shared = t.shared_from_this();
    std::weak_ptr<tween::Tween> weak = shared;
    // The tween stores this callback, so it refers to itself weakly; a shared pointer would form a
    // cycle and keep it alive. The list is captured by reference and must outlive the slide.
    t.OnComplete([&list, weak, window, deactivateOnComplete] {
        if (auto self = weak.lock()) std::erase(list, self);
        if (deactivateOnComplete && window) PromotDetailFillItem::SetActive(&window->Object(), false);
    });
    list.push_back(shared);
}

// A window that is kept is only deactivated, so its tabs and current_ stay as they were.
void PromotMoregames::Close() {
    if (destroyToClose)
        GetEngine().Destroy(Object());
    else
        Object().SetActive(false);
}

void PromotMoregames::CaculateScrollContentSize() {
    for (auto& t : taps) t.CaculateScrollContentSize();
}

// The key currentTap is bound to currentTapButton, not to the currentTap() accessor, so a template
// names a button there and not a tab.
void PromotMoregames::Describe(engine::Type<PromotMoregames>& type) {
    type.Field("destroyToClose", &PromotMoregames::destroyToClose)
        .Field("hideTweenType", &PromotMoregames::hideTweenType)
        .Field("showTweenType", &PromotMoregames::showTweenType)
        .Field("tweenDuration", &PromotMoregames::tweenDuration)
        .Field("leftSideHideTransform", &PromotMoregames::leftSideHideTransform)
        .Field("centerShowTransform", &PromotMoregames::centerShowTransform)
        .Field("rightSideHideTransform", &PromotMoregames::rightSideHideTransform)
        .Field("currentTap", &PromotMoregames::currentTapButton)
        .Field("taps", &PromotMoregames::taps)
        .Method("OnTapClick", &PromotMoregames::OnTapClick)
        .Method("Close", &PromotMoregames::Close)
        .Method("CaculateScrollContentSize", &PromotMoregames::CaculateScrollContentSize);
}

}  // namespace PromotSystem
