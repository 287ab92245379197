/*
 * Plays keyed clips on a tree of joints and then bends limbs towards goals. Update takes at most
 * one triggered transition, advances the clocks and calls Apply, which samples the current state,
 * and the outgoing one during a fade, and writes each joint relative to its rest pose. AfterUpdate
 * then lets listeners set goals and solves each limb in world space on top of that pose. The order
 * matters, because the solver starts from the positions Apply has just written. Play and CrossFade
 * change the same current and previous state that Update advances.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/scene/engine.h"

namespace engine {

void AnimationKey::Describe(Type<AnimationKey>& type) {
    type.Field("time", &AnimationKey::time)
        .Field("angles", &AnimationKey::angles)
        .Field("offset", &AnimationKey::offset);
}

void AnimationChannel::Describe(Type<AnimationChannel>& type) {
    type.Field("joint", &AnimationChannel::joint).Field("keys", &AnimationChannel::keys);
}

void AnimationState::Describe(Type<AnimationState>& type) {
    type.Field("name", &AnimationState::name)
        .Field("length", &AnimationState::length)
        .Field("loop", &AnimationState::loop)
        .Field("speed", &AnimationState::speed)
        .Field("channels", &AnimationState::channels);
}

void AnimationTransition::Describe(Type<AnimationTransition>& type) {
    type.Field("from", &AnimationTransition::from)
        .Field("trigger", &AnimationTransition::trigger)
        .Field("to", &AnimationTransition::to)
        .Field("duration", &AnimationTransition::duration);
}

void HumanLimb::Describe(Type<HumanLimb>& type) {
    type.Field("upper", &HumanLimb::upper).Field("lower", &HumanLimb::lower).Field("end", &HumanLimb::end);
}

// Returns the first match, so of two states with the same name the later one cannot be reached by
// name. -1 means unknown.
int Animator::Find(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Animator::CurrentState() const {
    // Gives the function something lasting to return by reference when no state is playing.
    static const std::string none;
    return current_ >= 0 ? states[static_cast<size_t>(current_)].name : none;
}

// time_ is not wrapped when a clip loops, so 3 seconds into a 2-second state gives 1.5. A state
// without length reports 0.
float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    float length = states[static_cast<size_t>(current_)].length;
    return length > 0 ? time_ / length : 0;
}

void Animator::Start() {
    // A state that was played before Start ran is kept rather than replaced by the default.
    if (current_ < 0 && !defaultState.empty()) Play(defaultState);
}

// An unknown name leaves the current state and any fade untouched. Otherwise the fade is dropped
// and the joints are posed at once, without waiting for the next Update.
bool Animator::Play(const std::string& state, int /*layer: one layer only*/, float normalizedTime) {
    int i = Find(state);
    if (i < 0) return false;
    current_ = i;
    // Half way into a 2-second state starts at 1 second. Negative input counts as 0, but values
    // above 1 are let through.
    time_ = std::max(0.0f, normalizedTime) * states[static_cast<size_t>(i)].length;
    previous_ = -1;
    fadeLength_ = fadeTime_ = 0;
    Apply();
    return true;
}

// Poses nothing itself when a fade begins; the next Apply shows it. With nothing to fade from, or
// no duration, it becomes a plain Play.
bool Animator::CrossFade(const std::string& state, float duration) {
    int i = Find(state);
    if (i < 0) return false;
    if (current_ < 0 || duration <= 0) return Play(state);
    // Each side of the fade keeps its own time, so a state can also be faded into itself from the
    // start.
    previous_ = current_;
    previousTime_ = time_;
    current_ = i;
    time_ = 0;
    fadeTime_ = 0;
    fadeLength_ = duration;
    return true;
}

void Animator::SetTrigger(const std::string& trigger) {
    // A trigger is held at most once, so setting it twice before it is taken causes one
    // transition.
    if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), trigger) == pendingTriggers_.end())
        pendingTriggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(pendingTriggers_, trigger); }

// Transitions are taken before time moves on, so a newly entered state already receives this
// frame's step.
void Animator::Update() {
    float dt = GetEngine().GetClock().DeltaTime() * speed;
    // A trigger waits until a transition from the current state takes it.
    for (const auto& t : transitions) {
        // An empty `from` matches any state, and also the case where nothing is playing yet.
        if (!t.from.empty() && t.from != CurrentState()) continue;
        auto it = std::find(pendingTriggers_.begin(), pendingTriggers_.end(), t.trigger);
        if (it == pendingTriggers_.end()) continue;
        // The trigger is used up here, before the fade is tried, so it is spent even if `to` names
        // no state.
        pendingTriggers_.erase(it);
        CrossFade(t.to, t.duration);
        // At most one transition per frame, the first in list order that fits. Other triggers stay
        // pending and are tested against the new state next frame.
        break;
    }
    if (current_ < 0) return;
    time_ += dt * states[static_cast<size_t>(current_)].speed;
    if (previous_ >= 0) {
        previousTime_ += dt * states[static_cast<size_t>(previous_)].speed;
        // The fade follows the animator's speed but not the state's: at speed 2, a fade of 0.2
        // seconds takes 0.1 seconds of game time.
        fadeTime_ += dt;
        if (fadeTime_ >= fadeLength_) previous_ = -1;
    }
    Apply();
}

// Looks a joint up once and remembers the result, including a miss, so an unknown path is not
// searched for again. The pointer leads into joints_, and adding a new path can move those
// elements.
Animator::Joint* Animator::JointOf(const std::string& path) {
    for (auto& [name, joint] : joints_)
        if (name == path) return joint.transform ? &joint : nullptr;
    Joint joint;
    if (auto* o = Object().FindChild(path)) {
        joint.transform = Ref<Transform>(&o->GetTransform());
        // The rest pose is whatever the joint has at its first lookup, so that lookup has to come
        // before anything poses it.
        joint.restRotation = o->GetTransform().LocalRotation();
        joint.restPosition = o->GetTransform().LocalPosition();
    }
    joints_.emplace_back(path, joint);
    return joint.transform ? &joints_.back().second : nullptr;
}

// Expects the keys in ascending order of time. A channel without keys gives a zero pose, which
// means rest.
Animator::Pose Animator::Sample(const AnimationState& s, const AnimationChannel& c, float time) const {
    if (c.keys.empty()) return {};
    float t = time;
    // With a length of 2, time 5 becomes 1 in a loop and 2 in a state that holds its end.
    if (s.length > 0) t = s.loop ? std::fmod(time, s.length) : std::min(time, s.length);
    if (t <= c.keys.front().time) return {c.keys.front().angles, c.keys.front().offset};
    for (size_t k = 1; k < c.keys.size(); ++k) {
        const auto& a = c.keys[k - 1];
        const auto& b = c.keys[k];
        if (t > b.time) continue;
        // Between keys at 1 and 3, time 1.5 gives 0.25. Two keys at the same time would divide by
        // zero, so the later one is taken whole.
        float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
        // Angles are mixed as plain numbers, so going from 350 to 10 passes through 180, not
        // through 0.
        return {glm::mix(a.angles, b.angles, f), glm::mix(a.offset, b.offset, f)};
    }
    // Past the last key of a loop: back towards the first.
    const auto& last = c.keys.back();
    const auto& first = c.keys.front();
    if (s.loop && s.length > last.time) {
        // With a length of 2, a first key at 0 and a last key at 1.5, time 1.75 lies half way back
        // to the first.
        float f = (t - last.time) / (s.length - last.time + first.time);
        return {glm::mix(last.angles, first.angles, f), glm::mix(last.offset, first.offset, f)};
    }
    return {last.angles, last.offset};
}

void Animator::Apply() {
    if (current_ < 0) return;
    const auto& now = states[static_cast<size_t>(current_)];
    // 0.05 seconds into a fade of 0.2 gives 0.25, the share of the new state. Without a fade the
    // new state counts in full.
    float weight = previous_ >= 0 && fadeLength_ > 0 ? std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f) : 1;
    // Every joint either state moves is posed, so that a fade also brings back joints at rest.
    std::vector<std::string> paths;
    for (const auto& c : now.channels) paths.push_back(c.joint);
    // Limbs that IK bends start each frame from the animated pose, or from rest.
    for (size_t i = 0; i < 4; ++i) {
        // Without this, a limb that no channel moves would be solved from last frame's bent pose,
        // and the bend would build up.
        if (Limb(i).IsSet())
            for (const auto* p : {&Limb(i).upper, &Limb(i).lower, &Limb(i).end})
                if (std::find(paths.begin(), paths.end(), *p) == paths.end()) paths.push_back(*p);
    }
    if (previous_ >= 0)
        for (const auto& c : states[static_cast<size_t>(previous_)].channels)
            if (std::find(paths.begin(), paths.end(), c.joint) == paths.end()) paths.push_back(c.joint);
    for (const auto& path : paths) {
        Joint* joint = JointOf(path);
        if (!joint) continue;
        // A state with no channel for this joint yields the zero pose, so the joint fades to or
        // from rest.
        auto poseIn = [&](const AnimationState& s, float time) {
            for (const auto& c : s.channels)
                if (c.joint == path) return Sample(s, c, time);
            return Pose{};
        };
        Pose pose = poseIn(now, time_);
        Quat turn = EulerToQuat(pose.angles);
        Vec3 offset = pose.offset;
        if (weight < 1) {
            Pose old = poseIn(states[static_cast<size_t>(previous_)], previousTime_);
            // The fade turns along the shortest arc between the two rotations instead of mixing
            // their Euler angles.
            turn = glm::slerp(EulerToQuat(old.angles), turn, weight);
            offset = glm::mix(old.offset, offset, weight);
        }
        // Written from the stored rest pose rather than from the current one, so turns do not add
        // up from frame to frame.
        joint->transform->SetLocalRotation(joint->restRotation * turn);
        joint->transform->SetLocalPosition(joint->restPosition + offset);
    }
}

// The order matches AvatarIKGoal and AvatarIKHint, so one index selects a limb, its goal and its
// hint.
const HumanLimb& Animator::Limb(size_t i) const {
    switch (i) {
        case 0:
            return leftLeg;
        case 1:
            return rightLeg;
        case 2:
            return leftArm;
        default:
            return rightArm;
    }
}

// Goals and hints keep their values from frame to frame; a listener that wants to let go of a limb
// has to set its weight back to 0.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& p) { goals_[Index(goal)].position = p; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& q) { goals_[Index(goal)].rotation = q; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float w) { goals_[Index(goal)].positionWeight = Clamp01(w); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float w) { goals_[Index(goal)].rotationWeight = Clamp01(w); }
void Animator::SetIKHintPosition(AvatarIKHint hint, const Vec3& p) { hints_[Index(hint)].position = p; }
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float w) { hints_[Index(hint)].weight = Clamp01(w); }

void Animator::AfterUpdate() {
    // Apply does nothing without a state, so the limbs are put back to rest here before they are
    // solved again.
    if (current_ < 0) {
        for (size_t i = 0; i < 4; ++i) {
            if (Limb(i).IsSet()) {
                for (const auto* p : {&Limb(i).upper, &Limb(i).lower, &Limb(i).end}) {
                    if (Joint* j = JointOf(*p)) {
                        j->transform->SetLocalRotation(j->restRotation);
                        j->transform->SetLocalPosition(j->restPosition);
                    }
                }
            }
        }
    }
    for (const auto& c : Object().Components()) {
        auto* listener = dynamic_cast<AnimatorIKListener*>(c.get());
        if (listener && c->IsAlive() && c->IsEnabled()) listener->OnAnimatorIK(0);
    }
    // Goal i belongs to limb i; hint i bends limb i.
    for (size_t i = 0; i < 4; ++i)
        if (Limb(i).IsSet()) SolveLimb(Limb(i), goals_[i], hints_[i]);
}

namespace {
/// The shortest turn that takes direction a onto direction b.
Quat FromTo(const Vec3& a, const Vec3& b) {
    Vec3 u = SafeNormalize(a), v = SafeNormalize(b);
    float d = glm::dot(u, v);
    if (d > 0.99999f) return Quat(1, 0, 0, 0);
    // For opposite directions the cross product vanishes and gives no axis, so a half turn about
    // any perpendicular axis is used; the second choice serves when a lies along kRight.
    if (d < -0.99999f) {
        Vec3 axis = glm::cross(u, kRight);
        if (glm::length(axis) < 1e-3f) axis = glm::cross(u, kUp);
        return glm::angleAxis(kPi, SafeNormalize(axis));
    }
    Vec3 c = glm::cross(u, v);
    // Normalizing (1 + cos, cross) halves the angle without trigonometry: at 90 degrees the parts
    // 1 and 1 become 0.707 each, a quaternion for 90 degrees.
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}
}  // namespace

void Animator::SolveLimb(const HumanLimb& limb, const Goal& goal, const Hint& hint) {
    if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) return;
    Joint* upper = JointOf(limb.upper);
    Joint* lower = JointOf(limb.lower);
    Joint* end = JointOf(limb.end);
    if (!upper || !lower || !end) return;
    Transform& u = *upper->transform;
    Transform& l = *lower->transform;
    Transform& e = *end->transform;
    if (goal.positionWeight > 0) {
        Vec3 a = u.Position(), b = l.Position(), c = e.Position();
        // A weight of 0.5 aims half way between the animated end and the goal.
        Vec3 target = glm::mix(c, goal.position, goal.positionWeight);
        float l1 = glm::length(b - a), l2 = glm::length(c - b);
        Vec3 toTarget = target - a;
        float reach = glm::length(toTarget);
        if (l1 > 1e-4f && l2 > 1e-4f && reach > 1e-4f) {
            Vec3 dir = toTarget / reach;
            // Keeps the triangle possible: bones of 0.5 and 0.4 allow about 0.1 to 0.9. A goal
            // farther away leaves the limb almost straight, pointing at it.
            float d = std::clamp(reach, std::abs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
            // The middle joint bends the way it does now, turned towards the hint by its weight.
            auto across = [&](const Vec3& p) { return (p - a) - dir * glm::dot(p - a, dir); };
            Vec3 bend = SafeNormalize(across(b));
            if (hint.weight > 0) {
                Vec3 towards = SafeNormalize(across(hint.position));
                if (towards != Vec3(0)) bend = SafeNormalize(glm::mix(bend, towards, hint.weight));
                if (bend == Vec3(0)) bend = towards;
            }
            // A straight limb has no bend of its own, so a sideways direction is made up; the next
            // line covers a limb that points along the joint's own right.
            if (bend == Vec3(0)) bend = SafeNormalize(glm::cross(dir, u.Right()));
            if (bend == Vec3(0)) bend = SafeNormalize(glm::cross(dir, kForward));
            // Law of cosines for the angle at the upper joint. With l1 = 3, l2 = 4 and d = 5, cosA
            // is 0.6 and sinA 0.8, so the middle lies 1.8 along the line and 2.4 to the side.
            float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
            float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
            Vec3 middle = a + dir * (l1 * cosA) + bend * (l1 * sinA);
            u.SetRotation(FromTo(b - a, middle - a) * u.Rotation());
            // Turning the upper joint carries the joints below it along, so their positions are
            // read again before the lower one is aimed.
            Vec3 b2 = l.Position(), c2 = e.Position();
            l.SetRotation(FromTo(c2 - b2, target - b2) * l.Rotation());
        }
    }
    // Comes last, because turning the upper and lower joints would also turn the end.
    if (goal.rotationWeight > 0) e.SetRotation(glm::slerp(e.Rotation(), goal.rotation, goal.rotationWeight));
}

// Covers the set-up fields only; the playing state, fades, pending triggers and goals are not
// described.
void Animator::Describe(Type<Animator>& type) {
    type.Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("leftLeg", &Animator::leftLeg)
        .Field("rightLeg", &Animator::rightLeg)
        .Field("leftArm", &Animator::leftArm)
        .Field("rightArm", &Animator::rightArm)
        .Method("Play", &Animator::Play)
        .Method("CrossFade", &Animator::CrossFade)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

void RegisterAnimationTypes() {
    TypeOf<AnimationKey>();
    TypeOf<AnimationChannel>();
    TypeOf<AnimationState>();
    TypeOf<AnimationTransition>();
    TypeOf<HumanLimb>();
    TypeOf<Animator>();
}

}  // namespace engine
