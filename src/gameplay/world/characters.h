#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class CharacterController;
}

/// The walking character, steered like a tank by "Vertical" and "Horizontal".
class Player : public engine::Component {
public:
    enum class PlayerState { stand = 0, walk = 1 };

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Transform> body;  ///< The visible model, which turns round to walk back.
    float speed = 6;                      ///< Metres a second.
    float gravity = 20;                   ///< Metres a second squared.
    PlayerState state = PlayerState::stand;
    engine::Vec3 moveDirection{0};  ///< Metres a second handed to the controller.

    void ChangeState(PlayerState next);

    static void Describe(engine::Type<Player>& type);
    void Start() override;
    void Update() override;
};

template <>
struct engine::EnumNames<Player::PlayerState> {
    static constexpr const char* names[] = {"stand", "walk"};
};

/// Puts the walking character into the ride-on vehicle `car` (key V) and out of it (key C),
/// each behind a black fade.
class RideTriger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> car;

    void DoRide();
    void DoUnRide();
    static void Describe(engine::Type<RideTriger>& type);
    void Update() override;
};

/// The same as RideTriger, for vehicles one climbs up into.
class GoUpTriger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> car;

    void DoRide();
    void DoUnRide();
    static void Describe(engine::Type<GoUpTriger>& type);
    void Update() override;
};

/// The cab driver: leans into the steering with the animation states "DriveTurnRight",
/// "DriveTurnLeft" and "IdleDrive".
class DriverMan : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    float oldAxis = 0;

    static void Describe(engine::Type<DriverMan>& type);
    void Update() override;
};

/// A limb's end pinned to an object.
struct IKConfigure {
    bool ikActive = false;
    engine::AvatarIKGoal targetIk = engine::AvatarIKGoal::LeftFoot;
    engine::Ref<engine::Transform> targetTransform;
    float weight = 1;
    static void Describe(engine::Type<IKConfigure>& type);
};

/// A limb's middle bent towards an object.
struct IKHintConfigure {
    bool ikActive = false;
    engine::AvatarIKHint targetIkHint = engine::AvatarIKHint::LeftKnee;
    engine::Ref<engine::Transform> targetTransform;
    float weight = 1;
    static void Describe(engine::Type<IKHintConfigure>& type);
};

/// Pins hands and feet to objects such as the steering wheel and the pedals, in the animator's
/// IK pass. It sits beside the animator.
class AnimatorIKControl : public engine::Component, public engine::AnimatorIKListener {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<IKConfigure> iKConfigures;
    std::vector<IKHintConfigure> iKHintConfigures;

    void SetIkControlWeight(float weight);
    void SetIkHintControlWeight(float weight);
    void SetTargetIkControlWeight(engine::AvatarIKGoal goal, float weight);
    void SetTargetIkHintControlWeight(engine::AvatarIKHint hint, float weight);
    void EnableRender() { ToggleTargetTransformRender(true); }
    void DisableRender() { ToggleTargetTransformRender(false); }
    /// Shows or hides the mesh of every goal's target.
    void ToggleTargetTransformRender(bool show);

    static void Describe(engine::Type<AnimatorIKControl>& type);
    void Start() override;
    void OnAnimatorIK(int layer) override;
};

/// One goal put on a target, blended in over half a second whenever it is enabled.
class SetIKPosition : public engine::Component, public engine::AnimatorIKListener {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Animator> animator;
    engine::AvatarIKGoal type = engine::AvatarIKGoal::LeftHand;
    engine::Vec3 offset{0};  ///< Metres in the target's space.
    float weight = 0;
    engine::Vec3 pos{0};

    static void Describe(engine::Type<SetIKPosition>& type);
    void OnEnable() override { weight = 0; }
    void OnAnimatorIK(int layer) override;
};
