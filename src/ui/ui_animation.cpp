/*
 * Steps an image through a list of sprites. Update gathers frame time and, once the sum passes
 * fSep, asks Play for the next index; Play shows that sprite and runs the calls registered for it.
 * Past the last index Play either wraps to 0 and uses up one of _loop, or restores _loop and ends
 * through StopPlay, which runs the finish callback. doPlay gates both Update and Play, so a
 * starting method must set it before calling Play.
 */
#include "ui/ui_animation.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"

// Reached by name: StartPlay, PlayOnce, StopPlay, Puase and SortSprite, for event bindings.

void UiAnimation::OnCreate() {
    shower = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    // _loop counts the passes still left, while loop keeps the configured number for Play to
    // restore.
    _loop = loop;
    if (movieName.empty()) movieName = "movieName";
}

void UiAnimation::Start() {
    if (aotoPlay) StartPlay();
}

// Gives 0 without an image, or when the image's transform is not a RectTransform.
float UiAnimation::showerWidth() const {
    auto* rect = shower ? dynamic_cast<engine::RectTransform*>(&shower->GetTransform()) : nullptr;
    return rect ? rect->Size().x : 0;
}

float UiAnimation::showerHeight() const {
    auto* rect = shower ? dynamic_cast<engine::RectTransform*>(&shower->GetTransform()) : nullptr;
    return rect ? rect->Size().y : 0;
}

// Goes on from curFrame, so after Puase the same picture is set again and that frame's calls run
// again.
void UiAnimation::StartPlay() {
    doPlay = true;
    if (shower) shower->SetEnabled(true);
    Play(curFrame);
}

void UiAnimation::Play(int iFrame) {
    if (iFrame >= FrameCount()) {
        // An empty list has a FrameCount() of 0, so index 0 already lands here and must stop, as
        // there is no frame to wrap to.
        if (_loop > 0 && FrameCount() > 0) {
            // With three sprites and _loop at 1, Play(3) shows frame 0 and leaves 0; the next
            // Play(3) stops.
            --_loop;
            iFrame = 0;
        } else {
            // Stopped past the last frame, so that a later start begins a new play.
            curFrame = FrameCount();
            _loop = loop;
            // Comes after the resets because the finish callback may start a new play, whose frame
            // they would overwrite.
            StopPlay();
            return;
        }
    }
    if (!doPlay) return;
    iFrame = std::max(iFrame, 0);
    curFrame = iFrame;
    const std::string& sprite = lSprites[static_cast<size_t>(iFrame)];
    if (shower) {
        shower->SetSprite(sprite);
        if (SetNativeSize) {
            auto* rect = dynamic_cast<engine::RectTransform*>(&shower->GetTransform());
            auto* textures = GetEngine().TryGet<engine::TextureCache>();
            if (rect && textures)
                if (auto texture = textures->Find(sprite))
                    rect->sizeDelta = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        }
    }
    if (auto it = dMovieEvents.find(iFrame); it != dMovieEvents.end()) {
        auto calls = it->second;  // A call may register or remove others.
        for (auto& call : calls)
            if (call) call();
    }
}

void UiAnimation::Update() {
    if (!doPlay) return;
    auto& clock = GetEngine().GetClock();
    bool paused = TimeManager::scale() == 0 || clock.timeScale == 0;
    float dt = paused ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    fDelta += dt;
    // The surplus is dropped and one update moves at most one frame: with fSep 0.083 and updates
    // of 0.05 s, the sum reaches 0.10 on the second, so a frame lasts 0.10 s.
    if (fDelta > fSep) {
        fDelta = 0;
        Play(curFrame + 1);
    }
}

void UiAnimation::PlayOnce(delegateMovieEvent backAction, bool finishShow) {
    hideWhenStop = !finishShow;
    // Stored before Play(0), since an empty list stops inside that call and runs the callback
    // there.
    finishAction = std::move(backAction);
    doPlay = true;
    curFrame = 0;
    if (shower) shower->SetEnabled(true);
    Play(0);
}

void UiAnimation::PlayOnce(bool autoDestory) {
    loop = 1;
    doPlay = true;
    if (shower) shower->SetEnabled(true);
    curFrame = 0;
    Play(0);
    if (!autoDestory) return;
    // The object may be gone before the delay ends, so the call holds a Ref and tests it. Ten
    // sprites at 0.083 s give a delay of 0.83 s.
    engine::Ref<engine::SceneObject> self(&Object());
    tween::Service::Get().DelayedCall(fSep * static_cast<float>(FrameCount()), [self] {
        if (self) self->GetEngine().DestroyImmediate(*self);
    });
}

void UiAnimation::StopPlay() {
    doPlay = false;
    if (hideWhenStop && shower) shower->SetEnabled(false);
    if (finishAction) finishAction();
}

void UiAnimation::RegistMovieEvent(int frame, delegateMovieEvent delEvent) {
    dMovieEvents[frame].push_back(std::move(delEvent));
}

void UiAnimation::UnregistMovieEvent(int frame, const delegateMovieEvent& delEvent) {
    auto it = dMovieEvents.find(frame);
    if (it == dMovieEvents.end() || !delEvent) return;
    auto& list = it->second;
    // Equality means copies of one delegate, so the caller must keep the one it registered; of
    // several equal entries only the first is taken out.
    auto same = std::find(list.begin(), list.end(), delEvent);
    if (same != list.end()) list.erase(same);
}

// Compares character by character, so "a10" comes before "a2" unless the numbers have leading
// zeros.
void UiAnimation::SortSprite() { std::sort(lSprites.begin(), lSprites.end()); }

void UiAnimation::InvokeRealTime(const std::string& functionName, float delay) {
    if (delay <= 0) {
        Object().SendMessage(functionName);
        return;
    }
    StartRoutine(CallAfter(functionName, delay));
}

// The name is taken by value because the routine goes on after the caller's string may have ended.
engine::Routine UiAnimation::CallAfter(std::string functionName, float delay) {
    float elapsed = 0;
    while (elapsed < delay) {
        co_await engine::NextFrame();
        elapsed += GetEngine().GetClock().UnscaledDeltaTime();
    }
    Object().SendMessage(functionName);
}

engine::Routine UiAnimation::WaitForRealSeconds(float seconds) {
    const engine::Clock& clock = engine::Engine::Current().GetClock();
    double end = clock.RealTimeSinceStartup() + seconds;
    co_await engine::Until([&clock, end] { return clock.RealTimeSinceStartup() >= end; });
}

void UiAnimation::Describe(engine::Type<UiAnimation>& type) {
    type.Field("movieName", &UiAnimation::movieName)
        .Field("lSprites", &UiAnimation::lSprites)
        .Field("fSep", &UiAnimation::fSep)
        .Field("aotoPlay", &UiAnimation::aotoPlay)
        .Field("loop", &UiAnimation::loop)
        .State("doPlay", &UiAnimation::doPlay)
        .Field("SetNativeSize", &UiAnimation::SetNativeSize)
        .Field("hideWhenStop", &UiAnimation::hideWhenStop)
        .Method("StartPlay", &UiAnimation::StartPlay)
        .Method("PlayOnce", static_cast<void (UiAnimation::*)()>(&UiAnimation::PlayOnce))
        .Method("StopPlay", &UiAnimation::StopPlay)
        .Method("Puase", &UiAnimation::Puase)
        .Method("SortSprite", &UiAnimation::SortSprite);
}
