#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Image;
}

/// Plays a list of pictures on its image one after another, a set number of passes, with calls
/// on chosen frames and at the end. It follows the game's time scale, and real time while the
/// game is paused, so it goes on behind a pause panel.
class UiAnimation : public engine::Component {
public:
    /// A callback that knows itself: copies of one compare equal, two made apart do not, so that
    /// the one registered can be taken out again.
    class delegateMovieEvent {
    public:
        delegateMovieEvent() = default;
        delegateMovieEvent(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as a function
        template <class F, class = std::enable_if_t<std::is_invocable_v<F&> &&
                                                    !std::is_same_v<std::decay_t<F>, delegateMovieEvent>>>
        delegateMovieEvent(F f)  // NOLINT(google-explicit-constructor): as a function
            : call_(std::make_shared<std::function<void()>>(std::move(f))) {}
        void operator()() const {
            if (call_ && *call_) (*call_)();
        }
        explicit operator bool() const { return call_ && *call_; }
        bool operator==(const delegateMovieEvent& other) const { return call_ == other.call_; }

    private:
        std::shared_ptr<std::function<void()>> call_;
    };

    std::string movieName = "movieName";
    std::vector<std::string> lSprites;  ///< Picture paths, in play order.
    float fSep = 0.083f;                ///< Seconds a frame stays.
    bool aotoPlay = true;
    int loop = 9999;  ///< Passes after the first; 0 plays once.
    bool doPlay = false;
    bool SetNativeSize = true;
    bool hideWhenStop = true;

    int FrameCount() const { return static_cast<int>(lSprites.size()); }
    float process() const {
        return FrameCount() == 0 ? 0 : static_cast<float>(curFrame) / static_cast<float>(FrameCount());
    }
    float showerWidth() const;
    float showerHeight() const;
    int CurrentFrame() const { return curFrame; }

    void StartPlay();
    void Play(int iFrame);
    void PlayOnce(delegateMovieEvent backAction, bool finishShow);
    void PlayOnce() { PlayOnce(true); }
    void PlayOnce(bool autoDestory);
    void StopPlay();
    void Puase() { doPlay = false; }
    void RegistMovieEvent(int frame, delegateMovieEvent delEvent);
    void UnregistMovieEvent(int frame, const delegateMovieEvent& delEvent);
    void SortSprite();
    /// Calls a method of this object by name after `delay` seconds of real time.
    void InvokeRealTime(const std::string& functionName, float delay);
    /// A wait for a routine: it ends once the real time since start-up has moved on by `seconds`,
    /// whatever the time scale.
    static engine::Routine WaitForRealSeconds(float seconds);

    static void Describe(engine::Type<UiAnimation>& type);

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine CallAfter(std::string functionName, float delay);
    int _loop = 0;
    delegateMovieEvent finishAction;
    engine::Ref<engine::Image> shower;
    int curFrame = 0;
    float fDelta = 0;
    std::map<int, std::vector<delegateMovieEvent>> dMovieEvents;
};
