/*
 * Moves values over time: the service holds the running tweens and advances each one once a frame
 * in LateUpdate. Advance adds up the time, GotoTime turns it into a loop number and an eased
 * fraction, and the virtual Apply sets the value; Begin runs once before the first Apply. A
 * sequence is itself a tween whose Apply places its parts at their own local times, so those parts
 * leave the service's list. Killed tweens are only marked dead and are swept out at the end of
 * LateUpdate, so every search checks alive_.
 */
#include "services/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"

namespace tween {

using engine::Vec3;

// ---- Tween ----

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // EaseAt prefers a curve when there is one, so it must be cleared for the named ease to take
    // effect.
    curve_ = {};
    return *this;
}
Tween& Tween::SetEase(engine::AnimationCurve curve) {
    curve_ = std::move(curve);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    // Zero counts as one pass; a negative count loops without end.
    loops_ = count == 0 ? 1 : count;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const engine::Entity* target) {
    target_ = engine::Ref<engine::Entity>(const_cast<engine::Entity*>(target));
    // Stays true after the target is gone, which keeps a lost target apart from a tween that never
    // had one.
    hasTarget_ = target != nullptr;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return *this;
}

bool Tween::HasTarget(const engine::Entity* e) const { return hasTarget_ && target_.Get() == e; }

// A delay of 0.5 and three loops of 2 seconds give 6.5; the delay is not repeated. An endless
// tween counts as a single pass.
float Tween::FullDuration() const { return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_); }

float Tween::EaseAt(float t) const {
    if (!curve_.Empty()) return curve_.Evaluate(t);
    return Evaluate(ease_, t);
}

void Tween::Kill(bool complete) {
    if (!alive_) return;
    if (complete && !TargetGone()) Complete();
    alive_ = false;
    auto keep = shared_from_this();
    if (onKill_ && !TargetGone()) onKill_();
}

void Tween::Complete() {
    if (!alive_ || TargetGone()) return;
    // A tween completed during its delay has not read its start yet, so Begin must run before
    // Apply.
    if (!begun_) {
        Begin();
        begun_ = true;
    }
    // An endless tween has no final value, so it keeps the present one. A Yoyo of 2 loops ends
    // back at 0, one of 3 loops at 1.
    if (loops_ >= 0) {
        int last = loops_ - 1;
        bool reversed = loopType_ == LoopType::Yoyo && last % 2 == 1;
        Apply(reversed ? 0.0f : 1.0f, last);
    }
    Finish();
    // Marked dead before the callbacks, so a Kill or Complete made from them on this tween returns
    // at once.
    alive_ = false;
    auto keep = shared_from_this();
    if (onComplete_) onComplete_();
    if (onKill_) onKill_();
}

// Places the tween at an absolute time, delay included. With delay 0.5 and duration 2, time 3
// gives t = 2.5, loop 1 and local 0.25; a Yoyo is then on its way back and eases 0.75.
void Tween::GotoTime(float time) {
    if (!alive_ && !inSequence_) return;
    elapsed_ = time;
    // Nothing is applied during the delay, and Begin waits too, so start values are those found
    // when the delay ends.
    if (elapsed_ < delay_) return;
    if (!begun_) {
        Begin();
        begun_ = true;
    }
    float t = elapsed_ - delay_;
    int loop = 0;
    float local = 1;
    if (duration_ > 0) {
        loop = static_cast<int>(std::floor(t / duration_));
        local = t / duration_ - static_cast<float>(loop);
        // A frame that oversteps the end is held at the end of the last loop, not carried into a
        // further one.
        if (loops_ >= 0 && loop >= loops_) {
            loop = loops_ - 1;
            local = 1;
        }
    } else {
        loop = std::max(0, loops_ - 1);
    }
    bool reversed = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    Apply(EaseAt(reversed ? 1 - local : local), loop);
}

// Returns whether the tween goes on. A tween whose target is gone ends silently, without its
// callbacks.
bool Tween::Advance(float dt) {
    if (!alive_) return false;
    if (TargetGone()) {
        alive_ = false;
        return false;
    }
    if (paused_) return true;
    float before = elapsed_;
    elapsed_ += dt;
    if (elapsed_ < delay_) return true;
    (void)before;
    GotoTime(elapsed_);
    // Apply can run foreign code, such as a sequence's callbacks, that kills this tween.
    if (!alive_) return false;
    if (onUpdate_) onUpdate_();
    if (loops_ >= 0 && elapsed_ >= FullDuration()) {
        Finish();
        alive_ = false;
        // Holds the tween through its callbacks, which may drop it from the service's list.
        auto keep = shared_from_this();
        if (onComplete_) onComplete_();
        if (onKill_) onKill_();
        return false;
    }
    return true;
}

// ---- Sequence ----

void Sequence::Place(float start, Tween& t) {
    // Taken before Remove, since the service's list may hold the only other owner.
    auto shared = t.shared_from_this();
    Service::Get().Remove(t);
    t.inSequence_ = true;
    items_.push_back({start, shared});
    lastStart_ = start;
    // The length is read now, so a part's delay and loops must be set before it is added.
    duration_ = std::max(duration_, start + t.FullDuration());
}

Sequence& Sequence::Append(Tween& t) {
    // With A of 2 seconds appended first and B of 3 seconds joined to it, the length is 3, so the
    // next Append starts at 3.
    Place(duration_, t);
    return *this;
}
Sequence& Sequence::Join(Tween& t) {
    Place(lastStart_, t);
    return *this;
}
Sequence& Sequence::Insert(float time, Tween& t) {
    Place(time, t);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // Leaves lastStart_ alone, so a Join after the interval still starts with the last placed
    // part.
    duration_ += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    callbacks_.push_back({duration_, std::move(fn)});
    return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    callbacks_.push_back({time, std::move(fn)});
    duration_ = std::max(duration_, time);
    return *this;
}

void Sequence::Apply(float eased, int loop) {
    float time = duration_ > 0 ? eased * duration_ : 0;
    if (time < local_) {
        // A new loop: callbacks and completions fire again.
        for (auto& c : callbacks_) c.fired = false;
        for (auto& item : items_) item.tween->completedInSequence_ = false;
    }
    (void)loop;
    local_ = time;
    // Started parts are set again on every pass, finished ones at their end. Where two drive the
    // same value, the one added later wins.
    for (auto& item : items_) {
        Tween& t = *item.tween;
        float lt = time - item.start;
        // A part whose target is gone stays silent, like a tween of its own.
        if (lt < 0 || t.TargetGone()) continue;
        bool wasAlive = t.alive_;
        t.alive_ = true;
        t.GotoTime(std::min(lt, t.FullDuration()));
        t.alive_ = wasAlive;
        if (t.onUpdate_) t.onUpdate_();
        // The flag lets OnComplete run once per pass although finished parts are visited again.
        if (lt >= t.FullDuration() && !t.completedInSequence_) {
            t.completedInSequence_ = true;
            if (t.onComplete_) t.onComplete_();
        }
    }
    // Runs after the parts, so a callback sees their values for this time. A long frame fires all
    // those passed, in order of adding, not of time.
    for (auto& c : callbacks_) {
        if (!c.fired && time >= c.time) {
            c.fired = true;
            if (c.fn) c.fn();
        }
    }
}

// ---- Service ----

Service& Service::Get() { return engine::Engine::Current().Get<Service>(); }

Tween& Service::Move(engine::Transform& t, const Vec3& end, float duration) {
    engine::Ref<engine::Transform> r(&t);
    // The target is the transform itself and is matched by pointer, so a Kill by target must name
    // the transform, not its object.
    return To<Vec3>([r] { return r->Position(); }, [r](Vec3 v) { r->SetPosition(v); }, end, duration).SetTarget(&t);
}

Tween& Service::LocalMove(engine::Transform& t, const Vec3& end, float duration) {
    engine::Ref<engine::Transform> r(&t);
    return To<Vec3>([r] { return r->LocalPosition(); }, [r](Vec3 v) { r->SetLocalPosition(v); }, end, duration)
        .SetTarget(&t);
}

Tween& Service::Scale(engine::Transform& t, const Vec3& end, float duration) {
    engine::Ref<engine::Transform> r(&t);
    return To<Vec3>([r] { return r->LocalScale(); }, [r](Vec3 v) { r->SetLocalScale(v); }, end, duration).SetTarget(&t);
}

namespace {
/// Start angles chosen so that each axis turns the short way to `end`.
Vec3 ShortWay(const Vec3& start, const Vec3& end) {
    Vec3 out;
    // From 350 to 10 degrees the difference is 20, so the start becomes -10 and the turn covers 20
    // degrees instead of 340.
    for (int i = 0; i < 3; ++i) out[i] = end[i] - engine::DeltaAngle(start[i], end[i]);
    return out;
}
}  // namespace

Tween& Service::LocalRotate(engine::Transform& t, const Vec3& end, float duration) {
    engine::Ref<engine::Transform> r(&t);
    // The short way is worked out inside the getter, from the angles at the time it is called.
    auto& tw = To<Vec3>([r, end] { return ShortWay(r->LocalEulerAngles(), end); },
                        [r](Vec3 v) { r->SetLocalEulerAngles(v); }, end, duration);
    return tw.SetTarget(&t);
}

Tween& Service::Rotate(engine::Transform& t, const Vec3& end, float duration) {
    engine::Ref<engine::Transform> r(&t);
    auto& tw = To<Vec3>([r, end] { return ShortWay(r->EulerAngles(), end); }, [r](Vec3 v) { r->SetEulerAngles(v); },
                        end, duration);
    return tw.SetTarget(&t);
}

namespace {
/// Offsets that shake and die away; the last is zero.
class ShakeTween : public Tween {
public:
    ShakeTween(float duration, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 strength,
               int vibrato, float randomness)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)) {
        auto& rng = engine::Engine::Current().GetRandom();
        // vibrato counts swings per second: 10 over 0.5 seconds gives 5 points, with sizes 1, 0.8,
        // 0.6, 0.4 and 0.2 before the closing zero.
        int points = std::max(2, static_cast<int>(std::ceil(static_cast<float>(vibrato) * duration)));
        float angle = rng.Range(0.0f, 360.0f);
        for (int i = 0; i < points; ++i) {
            float decay = 1.0f - static_cast<float>(i) / static_cast<float>(points);
            // Half a turn plus a random part throws each offset roughly opposite to the one
            // before.
            angle += 180.0f + rng.Range(-randomness, randomness);
            float a = angle * engine::kDegToRad;
            Vec3 dir(std::cos(a), std::sin(a), std::sin(a * 0.7f));
            offsets_.push_back(dir * strength * decay);
        }
        offsets_.push_back(Vec3(0));
    }

protected:
    void Begin() override { start_ = getter_(); }
    void Apply(float eased, int) override {
        float f = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(offsets_.size() - 1);
        // With 6 offsets, a fraction of 0.3 gives f = 1.5, half way between offsets 1 and 2. The
        // limit keeps i + 1 valid at the end, where the zero offset brings the value back to its
        // start.
        size_t i = std::min(static_cast<size_t>(f), offsets_.size() - 2);
        Vec3 o = engine::Lerp(offsets_[i], offsets_[i + 1], f - static_cast<float>(i));
        setter_(start_ + o);
    }

private:
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    std::vector<Vec3> offsets_;
    Vec3 start_{0};
};
}  // namespace

Tween& Service::ShakePosition(engine::Transform& t, float duration, const Vec3& strength, int vibrato,
                              float randomness) {
    engine::Ref<engine::Transform> r(&t);
    auto s = std::make_shared<ShakeTween>(
        duration, [r] { return r->LocalPosition(); }, [r](Vec3 v) { r->SetLocalPosition(v); }, strength, vibrato,
        randomness);
    // The offsets already die away evenly, so a linear ease keeps that timing; the default would
    // crowd the swings at the beginning.
    s->SetEase(Ease::Linear).SetTarget(&t);
    return Add(std::move(s));
}

Tween& Service::ShakeRotation(engine::Transform& t, float duration, const Vec3& strength, int vibrato,
                              float randomness) {
    engine::Ref<engine::Transform> r(&t);
    auto s = std::make_shared<ShakeTween>(
        duration, [r] { return r->LocalEulerAngles(); }, [r](Vec3 v) { r->SetLocalEulerAngles(v); }, strength, vibrato,
        randomness);
    s->SetEase(Ease::Linear).SetTarget(&t);
    return Add(std::move(s));
}

Sequence& Service::NewSequence() { return Add(std::make_shared<Sequence>()); }

namespace {
// A tween of zero length that is all delay. The function runs from Finish, so a plain Kill before
// then cancels it, while completing it runs it early.
class CallTween : public Tween {
public:
    explicit CallTween(float delay, std::function<void()> fn) : Tween(0), fn_(std::move(fn)) {
        delay_ = std::max(0.0f, delay);
    }

protected:
    void Apply(float, int) override {}
    void Finish() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};
}  // namespace

Tween& Service::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    auto t = std::make_shared<CallTween>(delay, std::move(fn));
    t->SetUpdate(unscaled);
    return Add(std::move(t));
}

int Service::Kill(const engine::Entity& target, bool complete) {
    int n = 0;
    // Walks a copy, because callbacks may change the list; the copied pointers also keep the
    // tweens in existence. Parts of a sequence are not in the list and so are not found here.
    for (auto& t : std::vector<std::shared_ptr<Tween>>(tweens_)) {
        if (t->alive_ && t->HasTarget(&target)) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int Service::Kill(std::string_view id, bool complete) {
    int n = 0;
    for (auto& t : std::vector<std::shared_ptr<Tween>>(tweens_)) {
        if (t->alive_ && t->id_ == id) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

// Drops everything without running any callback, unlike the two Kill searches.
void Service::KillAll() {
    for (auto& t : tweens_) t->alive_ = false;
    tweens_.clear();
    tweens_.shrink_to_fit();
}

int Service::Complete(std::string_view id) {
    int n = 0;
    for (auto& t : std::vector<std::shared_ptr<Tween>>(tweens_)) {
        if (t->alive_ && t->id_ == id) {
            t->Complete();
            ++n;
        }
    }
    return n;
}

bool Service::IsTweening(std::string_view id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return t->alive_ && t->id_ == id; });
}

bool Service::IsTweening(const engine::Entity& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->alive_ && t->HasTarget(&target); });
}

size_t Service::Count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive_; }));
}

// Compares by identity; Place uses this to stop the service from advancing a part that its
// sequence now drives.
void Service::Remove(const Tween& t) {
    std::erase_if(tweens_, [&](const auto& p) { return p.get() == &t; });
}

void Service::LateUpdate() {
    auto& clock = engine::Engine::Current().GetClock();
    auto running = tweens_;  // A callback may add or kill tweens.
    for (auto& t : running) {
        // An earlier callback in this pass may have killed it. Tweens added during the pass are
        // not in the copy and first advance next frame.
        if (!t->alive_) continue;
        float dt = t->unscaled_ ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        engine::Engine::Current().Guard(nullptr, "tween", [&] { t->Advance(dt); });
    }
    std::erase_if(tweens_, [](const auto& t) { return !t->alive_; });
}

}  // namespace tween
