#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"

/// The base of every component that can ask for a rewarded video: the facade calls
/// OnRewardAdCompleted when a video it asked for pays out, and FreashData when the ad switches
/// change.
class SDKComponent : public engine::Component {
public:
    virtual void FreashData() {}
    virtual void TwPostSucceeded() {}
    virtual void FBPostSucceeded() {}
    virtual void OnRewardAdCompleted() {}

    static void Describe(engine::Type<SDKComponent>& type);
};

/// A watch-a-video button with two looks: one while a video is available and one while none is.
/// Its click asks for a video, or fires onNoAvailable when none is ready; the reward fires OnReward.
class WatchAdButtonWithTwoStates : public SDKComponent {
public:
    std::string analyticsKeyWord;  ///< The item key of its counters.
    engine::Ref<engine::SceneObject> availableObject;
    engine::Ref<engine::SceneObject> noAvailableObject;
    using WatchAdButton = engine::Event;  ///< Listeners without arguments.

    std::function<void()> onClickWatchVideoAnalyticsAction;
    WatchAdButton onNoAvailable;
    WatchAdButton OnReward;
    bool adStateFlag = false;
    bool preAdStateFalg = true;

    void OnClickWatchVideo();
    void NoAdOnClick();
    void CheckVidwoAdPreloadState() { CheckAdState(true); }
    void CheckAdState(bool ignorePreState);
    void SetAdState();
    static void ToggleActive(engine::SceneObject* object, bool flag);

    void OnRewardAdCompleted() override;

    static void Describe(engine::Type<WatchAdButtonWithTwoStates>& type);
    void OnCreate() override;
    void Update() override;
};

/// Makes a reward button breathe, and swell while it is pressed. Runs on game time.
class WatchAdGetRewardButtonEffect : public engine::PointerHandler {
public:
    bool clickEffect = true;
    bool IsAnimate = true;
    float animteValue = 0.1f;  ///< How far the breathing swells, as a fraction.
    float clickvalue = 0.1f;   ///< How far a press swells, as a fraction of the breathing scale.
    float nowValue = 1;
    int nowDir = 1;
    int clickDir = 0;

    unsigned Handles() const override { return kDown | kUp; }
    void OnPointerDown(engine::PointerEvent&) override;
    void OnPointerUp(engine::PointerEvent&) override;

    static void Describe(engine::Type<WatchAdGetRewardButtonEffect>& type);
    void Update() override;
};

/// A notice button for when no video is available: it opens the no-video tip.
class NoADAvailable : public engine::Component {
public:
    void OnClick();
    static void Describe(engine::Type<NoADAvailable>& type);
};
