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

/// Poses a jointed figure from named clips: plays a state, cross-fades between states and
/// follows triggers. Runs on game time, times its `speed`.
class Animator : public Component {
public:
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::string defaultState;
    float speed = 1;

    /// Starts `state` at once from `normalizedTime` (0 .. 1 of its length); false if unknown.
    bool Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    /// Blends from the pose now shown into `state` over `duration` seconds.
    bool CrossFade(const std::string& state, float duration);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);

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

    void Start() override;
    void Update() override;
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
};

void RegisterAnimationTypes();

}  // namespace engine
