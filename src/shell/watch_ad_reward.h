#pragma once

#include <string>

#include "ads/sdk_component.h"
#include "engine/scene/event.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

/// Pays for a watched video a few times, then counts a cool-down before it can pay again. Its
/// counters are kept under its key word, so several such buttons live side by side.
class WatchAdGetReward : public SDKComponent {
public:
    std::string analyticsKeyWord;
    std::string keyWord;
    engine::Ref<engine::Button> watchAdButton;
    engine::Ref<engine::Button> noAdButton;
    engine::Ref<engine::Button> waitAdButton;
    engine::Ref<engine::Text> text;  ///< The count-down, "mm:ss".
    int watchTimes = 3;
    float waitTime = 600;  ///< Seconds of the cool-down.
    bool nowAdState = false;
    bool wait = false;
    double lastTime = 0;  ///< Clock value at which the cool-down ends.
    float keepTime = 0;   ///< Guard after a reward, in unscaled seconds.
    engine::Event OnReward;
    bool autoAddWatchAdButtonEffect = true;

    /// The local date in days since 1970-01-01 times 86400, plus the seconds since midnight.
    static double Clock();
    /// Seconds of the cool-down left at `now`, never more than `waitTime`: a clock put back
    /// starts the cool-down again rather than ending it.
    double Remaining(double now);
    /// A stored end of a cool-down on today's clock.
    double FromStoredClock(double stored);

    void OnWatchVideo();
    void FreshButtonState();
    static void ToggleButton(engine::Button* button, bool active);
    void OnRewardAdCompleted() override;

    static void Describe(engine::Type<WatchAdGetReward>& type);
    void Start() override;
    void Update() override;

private:
    std::string Key(const char* suffix) const { return keyWord + suffix; }
};
