#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "services/tween/ease.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace tween {
class Tween;
}

namespace PromotSystem {

class PromotScrollList;

/// One tab's button: its picture and label show whether its tab is the one shown.
class PromotMoregameTapButton : public engine::Component {
public:
    /// Raised with the button that was clicked.
    using PromotMoregameTapButtonEvent = engine::Event;
    PromotMoregameTapButtonEvent onClickEvent;
    engine::Ref<engine::Image> stateImage;
    std::string onStateSprite;
    std::string offStateSprite;
    engine::Ref<engine::Text> stateLable;
    engine::Color onStateLableColor{1, 1, 1, 1};
    engine::Color offStateLableColor{1, 1, 1, 1};

    void InvokeClickEvent();
    void SetButtonStateView(bool flag);
    static void Describe(engine::Type<PromotMoregameTapButton>& type);
};

struct PromotMoregamesTap {
    int tapIndex = -1;  ///< Order of the tab: which way the windows slide.
    bool disactiveInHide = true;
    engine::Ref<PromotMoregameTapButton> tapButton;
    engine::Ref<engine::RectTransform> tapWindow;
    engine::Ref<PromotScrollList> scrollList;

    void CaculateScrollContentSize();
    void SetButtonStateView(bool flag);
    static PromotMoregamesTap* GetTapByButton(std::vector<PromotMoregamesTap>& taps,
                                              const PromotMoregameTapButton* button);
    static void Describe(engine::Type<PromotMoregamesTap>& type);
};

/// The full more-games window: tabs of game lists that slide in and out.
class PromotMoregames : public engine::Component {
public:
    bool destroyToClose = true;
    tween::Ease hideTweenType = tween::Ease::OutQuad;
    tween::Ease showTweenType = tween::Ease::OutQuad;
    float tweenDuration = 0;  ///< Seconds of real time a slide takes.
    engine::Ref<engine::RectTransform> leftSideHideTransform;
    engine::Ref<engine::RectTransform> centerShowTransform;
    engine::Ref<engine::RectTransform> rightSideHideTransform;
    std::vector<std::shared_ptr<tween::Tween>> inTweeningTweens;
    engine::Ref<PromotMoregameTapButton> currentTapButton;  ///< In the template: the first tab shown.
    std::vector<PromotMoregamesTap> taps;

    PromotMoregamesTap* currentTap() { return current_; }
    engine::Vec2 leftSideHidePosition() const;
    engine::Vec2 centerShowPosition() const;
    engine::Vec2 rightSideHidePosition() const;

    void InitTapWindows();
    void InitTapWindows(PromotMoregamesTap* initTap);
    void ChangeToTap(PromotMoregamesTap* nextTap, bool withoutTween);
    void OnTapClick(const engine::Ref<PromotMoregameTapButton>& button);
    void FinishWindowTweening();
    void Close();
    void CaculateScrollContentSize();
    static void TweenTap(std::vector<std::shared_ptr<tween::Tween>>& list, PromotMoregamesTap* tab, engine::Vec2 from,
                         engine::Vec2 to, float duration, tween::Ease ease, bool deactivateOnComplete);

    static void Describe(engine::Type<PromotMoregames>& type);

protected:
    void Start() override { InitTapWindows(); }

private:
    PromotMoregamesTap* current_ = nullptr;
};

}  // namespace PromotSystem
