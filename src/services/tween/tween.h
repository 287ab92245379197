#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/subsystem.h"
#include "services/tween/ease.h"

namespace engine {
class Transform;
}

namespace tween {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
/// Reads as expired once the tween is over and gone.
using TweenHandle = std::weak_ptr<Tween>;

/// One animation of a value over time. Runs on scaled time with ease OutQuad unless told
/// otherwise, takes its start value when its delay ends, and ends silently with its target.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetEase(engine::AnimationCurve curve);
    /// `count` -1 loops for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Runs on unscaled time, so it goes on while the game is paused.
    Tween& SetUpdate(bool unscaled);
    Tween& SetId(std::string id);
    /// The tween dies with this object or component, without callbacks.
    Tween& SetTarget(const engine::Entity* target);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    /// Stops it; with `complete`, jumps to the end first and runs the completion.
    void Kill(bool complete = false);
    /// Jumps to the end and completes.
    void Complete();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    bool IsActive() const { return alive_; }
    /// A handle to keep: a tween is freed once it is over, so keep this, not a reference.
    std::weak_ptr<Tween> Handle() { return weak_from_this(); }
    bool IsPlaying() const { return alive_ && !paused_; }
    bool IsUnscaled() const { return unscaled_; }
    const std::string& Id() const { return id_; }
    bool HasTarget(const engine::Entity* e) const;
    bool TargetGone() const { return hasTarget_ && !target_.IsAlive(); }
    float Duration() const { return duration_; }
    /// Delay plus every loop; endless loops count once.
    float FullDuration() const;
    float Elapsed() const { return elapsed_; }

    /// Moves time on by `dt`; false once it is over.
    bool Advance(float dt);
    /// Sets the state at `time` since its own start (delay included), for sequences.
    void GotoTime(float time);

protected:
    friend class Service;
    friend class Sequence;
    explicit Tween(float duration) : duration_(duration) {}
    /// The start value is read when the delay ends.
    virtual void Begin() {}
    /// Applies the eased fraction (may overshoot 0..1) of loop `loop`.
    virtual void Apply(float eased, int loop) = 0;
    virtual void Finish() {}
    float EaseAt(float t) const;

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Unset;
    engine::AnimationCurve curve_;
    bool relative_ = false;
    bool unscaled_ = false;
    bool paused_ = false;
    bool alive_ = true;
    bool begun_ = false;
    bool hasTarget_ = false;
    bool inSequence_ = false;
    bool completedInSequence_ = false;
    float elapsed_ = 0;
    std::string id_;
    engine::Ref<engine::Entity> target_;
    std::function<void()> onUpdate_, onComplete_, onKill_;
};

/// A value of type T (float, vectors, colour) animated through a getter and a setter.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    /// Starts from this value instead of the current one.
    ValueTween& From(T start) {
        fromSet_ = true;
        from_ = start;
        return *this;
    }

protected:
    void Begin() override {
        start_ = fromSet_ ? from_ : getter_();
        change_ = relative_ ? end_ : end_ - start_;
    }
    void Apply(float eased, int loop) override {
        T base = start_;
        if (loopType_ == LoopType::Incremental) base = start_ + change_ * static_cast<float>(loop);
        setter_(base + change_ * eased);
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_;
    T start_{};
    T change_{};
    T from_{};
    bool fromSet_ = false;
};

/// Tweens and callbacks placed on one time line.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) { ease_ = Ease::Linear; }
    Sequence& Append(Tween& t);
    Sequence& Join(Tween& t);
    Sequence& Insert(float time, Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

protected:
    void Apply(float eased, int loop) override;

private:
    struct Item {
        float start;
        std::shared_ptr<Tween> tween;
    };
    struct Callback {
        float time;
        std::function<void()> fn;
        bool fired = false;
    };
    void Place(float start, Tween& t);
    std::vector<Item> items_;
    std::vector<Callback> callbacks_;
    float lastStart_ = 0;
    float local_ = -1;
};

/// The tween service: every running tween and delayed call of the engine run.
class Service : public engine::Subsystem {
public:
    /// The service of the engine now running.
    static Service& Get();

    template <class T>
    ValueTween<T>& To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        return Add(std::move(t));
    }
    Tween& Move(engine::Transform& t, const engine::Vec3& end, float duration);
    Tween& LocalMove(engine::Transform& t, const engine::Vec3& end, float duration);
    Tween& Scale(engine::Transform& t, const engine::Vec3& end, float duration);
    /// Turns the local rotation to these Euler angles the short way round.
    Tween& LocalRotate(engine::Transform& t, const engine::Vec3& end, float duration);
    Tween& Rotate(engine::Transform& t, const engine::Vec3& end, float duration);
    /// Shakes the local position: `strength` metres at most, `vibrato` moves a second,
    /// `randomness` degrees of spread; it ends where it began.
    Tween& ShakePosition(engine::Transform& t, float duration, const engine::Vec3& strength, int vibrato = 10,
                         float randomness = 90);
    Tween& ShakeRotation(engine::Transform& t, float duration, const engine::Vec3& strength, int vibrato = 10,
                         float randomness = 90);
    Sequence& NewSequence();
    /// Calls `fn` after `delay` seconds, of unscaled time unless told otherwise.
    Tween& DelayedCall(float delay, std::function<void()> fn, bool unscaled = true);

    /// Stops the tweens of a target or id; returns how many.
    int Kill(const engine::Entity& target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    /// Every running tween and delayed call, without completing; the pool is emptied too.
    void KillAll();
    int Complete(std::string_view id);
    bool IsTweening(std::string_view id) const;
    bool IsTweening(const engine::Entity& target) const;
    /// Running tweens and delayed calls.
    size_t Count() const;

    void LateUpdate() override;

private:
    template <class T>
    T& Add(std::shared_ptr<T> t) {
        T& ref = *t;
        tweens_.push_back(std::move(t));
        return ref;
    }
    friend class Sequence;
    void Remove(const Tween& t);
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace tween

namespace engine {
template <class T>
struct EnumNames;
template <>
struct EnumNames<tween::Ease> {
    static constexpr const auto& names = tween::kEaseNames;
};
template <>
struct EnumNames<tween::LoopType> {
    static constexpr const char* names[] = {"Restart", "Yoyo", "Incremental"};
};
}  // namespace engine
