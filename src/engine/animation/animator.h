#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {

/// A joint's turn at one moment of a clip: Euler degrees on top of its rest pose.
struct AnimationKey {
    float time = 0;  ///< Seconds into the clip.
    Vec3 angles{0};
    Vec3 offset{0};  ///< Metres on top of the rest position.

    static void Describe(Type<AnimationKey>& type);
};

/// The keys of one joint, a child object found by path below the animator.
struct AnimationChannel {
    std::string joint;
    std::vector<AnimationKey> keys;

    static void Describe(Type<AnimationChannel>& type);
};

/// A named state: a clip that loops or holds its last pose.
struct AnimationState {
    std::string name;
    float length = 1;  ///< Seconds.
    bool loop = true;
    float speed = 1;
    std::vector<AnimationChannel> channels;

    static void Describe(Type<AnimationState>& type);
};

/// A trigger moves from one state (or from any, when `from` is empty) to another.
struct AnimationTransition {
    std::string from;
    std::string trigger;
    std::string to;
    float duration = 0.2f;  ///< Seconds of cross-fade.

    static void Describe(Type<AnimationTransition>& type);
};

/// The end of a limb that inverse kinematics places.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
/// The middle joint of a limb, which bends towards its hint.
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

/// The three joints of a limb, as paths below the animator: shoulder or hip, elbow or knee,
/// hand or foot.
struct HumanLimb {
    std::string upper;
    std::string lower;
    std::string end;

    bool IsSet() const { return !upper.empty() && !lower.empty() && !end.empty(); }
    static void Describe(Type<HumanLimb>& type);
};

/// A component beside an animator that places its figure's limbs in the IK pass, after the
/// animation has posed it and before the limbs are solved.
class AnimatorIKListener {
public:
    virtual ~AnimatorIKListener() = default;
    virtual void OnAnimatorIK(int layer) = 0;
};

/// Poses a jointed figure from named clips: plays a state, cross-fades between states and
/// follows triggers. Runs on game time, times its `speed`.
class Animator : public Component {
public:
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::string defaultState;
    float speed = 1;
    /// The figure's limbs for inverse kinematics; a limb left empty is not solved.
    HumanLimb leftLeg, rightLeg, leftArm, rightArm;

    /// Starts `state` at once from `normalizedTime` (0 .. 1 of its length); false if unknown.
    bool Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    /// Blends from the pose now shown into `state` over `duration` seconds.
    bool CrossFade(const std::string& state, float duration);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);

    // ---- Inverse kinematics: goals pull a limb's end, hints say where its middle points ----
    void SetIKPosition(AvatarIKGoal goal, const Vec3& worldPosition);
    void SetIKRotation(AvatarIKGoal goal, const Quat& worldRotation);
    /// 0 leaves the animated pose, 1 reaches the goal.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].position; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
    void SetIKHintPosition(AvatarIKHint hint, const Vec3& worldPosition);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    float GetIKHintPositionWeight(AvatarIKHint hint) const { return hints_[Index(hint)].weight; }

    const std::string& CurrentState() const;
    /// Share of the current state's length played, counting loops (1.5: half way through the second).
    float NormalizedTime() const;
    bool IsInTransition() const { return fadeLength_ > 0 && fadeTime_ < fadeLength_; }

    static void Describe(Type<Animator>& type);

private:
    struct Joint {
        Ref<Transform> transform;
        Quat restRotation{1, 0, 0, 0};
        Vec3 restPosition{0};
    };
    struct Pose {
        Vec3 angles{0};
        Vec3 offset{0};
    };

    struct Goal {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0;
    };
    struct Hint {
        Vec3 position{0};
        float weight = 0;
    };
    static size_t Index(AvatarIKGoal g) { return static_cast<size_t>(g) & 3u; }
    static size_t Index(AvatarIKHint h) { return static_cast<size_t>(h) & 3u; }
    const HumanLimb& Limb(size_t i) const;

    void Start() override;
    void Update() override;
    /// The IK pass: listeners set goals, then each limb with a goal is solved.
    void AfterUpdate() override;
    void SolveLimb(const HumanLimb& limb, const Goal& goal, const Hint& hint);
    void Apply();
    int Find(const std::string& name) const;
    Joint* JointOf(const std::string& path);
    Pose Sample(const AnimationState& s, const AnimationChannel& c, float time) const;

    std::vector<std::pair<std::string, Joint>> joints_;
    std::vector<std::string> pendingTriggers_;
    int current_ = -1;
    float time_ = 0;  ///< Seconds into the current state.
    int previous_ = -1;
    float previousTime_ = 0;
    float fadeTime_ = 0, fadeLength_ = 0;
    Goal goals_[4];
    Hint hints_[4];
};

template <>
struct EnumNames<AvatarIKGoal> {
    static constexpr const char* names[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
};
template <>
struct EnumNames<AvatarIKHint> {
    static constexpr const char* names[] = {"LeftKnee", "RightKnee", "LeftElbow", "RightElbow"};
};

void RegisterAnimationTypes();

}  // namespace engine
