#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

enum class CameraMotionType { Axle3LerpMode = 0, AxleSingleLerpMode = 1 };
enum class SmoothFollowUpdateType { EachFrame = 0, AfterUpdate = 1, PhysicsStep = 2 };

/// One named camera set-up of the follow camera.
struct SmoothFollowData {
    std::string name = "Camera";
    CameraMotionType motionType = CameraMotionType::Axle3LerpMode;
    float distance = 10;
    float distanceDamping = 5;  ///< Per second.
    engine::Vec3 rotationVec3Damping{1, 1, 1};
    float singleRotationDamping = 1;
    bool usePositionDamping = false;
    engine::Vec3 positionDamping{0};
    bool useJumpRoateEffect = false;
    bool useShake = false;
    bool useLineRotate = false;
    bool useLineMove = false;
    engine::Vec3 rotateSpeed{0};    ///< Degrees per second.
    engine::Vec3 lineMoveSpeed{0};  ///< Metres per second.
    float jumpRotateValue = 1;      ///< Degrees per metre a second of vertical speed.
    float jumpMaxAngle = 20;
    float jumpMinAngle = -20;
    engine::Vec3 angleOffset{0};
    engine::Vec3 positionOffset{0};
    bool isDetectWall = false;
    int cullLayer = 0;  ///< Layer mask of what counts as a wall.

    SmoothFollowData Copy() const { return *this; }
    static void Describe(engine::Type<SmoothFollowData>& type);
};

/// The in-level camera rig: a pivot on the target, its child "AnchorPoint" holding the camera
/// at the active set's distance and offset.
class SmoothFollow : public engine::Component {
public:
    using SmoothFollowEvent = std::function<void(engine::Transform*, const SmoothFollowData&)>;

    SmoothFollowUpdateType updateType = SmoothFollowUpdateType::EachFrame;
    engine::Ref<engine::Transform> target;
    std::optional<SmoothFollowData> nowFollowData;
    std::vector<SmoothFollowData> cameraList;
    engine::Vec3 wantAngle{0};
    engine::Vec3 wantPosition{0};
    float jumpangleOffset = 0;
    engine::Ref<engine::Transform> AnchorPoint;
    std::optional<SmoothFollowData> sfdsave;
    engine::Vec3 oldSpeed{0};
    engine::Vec3 targetSpeed{0};
    engine::Ref<engine::Transform> nextTarget;
    float oldDistance = 0;
    std::vector<SmoothFollowEvent> OnChangeTarget;
    std::vector<SmoothFollowEvent> OnChangeCamera;
    bool isShaking = false;

    void ChangeCameraByName(const std::string& name, bool smooth);
    /// Changes the view behind a black fade, at full black.
    void ChangeCameraByNameWithFade(const std::string& name, float fadeTime, float keepTime);
    void FadeChange();
    const SmoothFollowData* ReturnCamera(const std::string& name) const;
    void GetCameraValue(const SmoothFollowData* data, bool smooth);
    void FreashCameraData(const std::string& name, const SmoothFollowData& data);
    void ChangeTargetNow(engine::Transform* t);
    void ChangeTargetAtNext(engine::Transform* t);
    void UpdateCamera(bool ignoreTimedeltaTime);
    void ShakeCamera(float duration, float strength, int vibrato, float randmness, bool snapping);

    static void Describe(engine::Type<SmoothFollow>& type);

    void Start() override;
    void Update() override;
    void AfterUpdate() override;
    void PhysicsUpdate() override;

private:
    void Step(bool snap, float dt);
    void FixPosition(const engine::Vec3& position, float dt);
    void DetectWall();
    float DeltaFor(bool physicsPass) const;
    bool inPhysicsPass_ = false;
    engine::Ref<engine::Transform> measuredTarget_;  ///< What `oldSpeed` was taken from.
};

/// Switches the rig to the reverse view while its target backs up.
class SmoothFollowCarBack : public engine::Component {
public:
    engine::Ref<SmoothFollow> smoothFollowCamera;
    std::string cameraName = "CarBack";
    std::vector<std::string> useCameraList;
    engine::Ref<engine::Transform> target;
    std::string lastname;

    void Init();
    static void Describe(engine::Type<SmoothFollowCarBack>& type);
    void OnCreate() override;
    void Update() override;

private:
    bool InList(const std::string& name) const;
};

/// Scene data beside the rig: takes the rig at start; its `useAngel` is not read.
class CarBackCameraDeal : public engine::Component {
public:
    engine::Ref<SmoothFollow> smoothFollow;
    bool useAngel = false;
    static void Describe(engine::Type<CarBackCameraDeal>& type);
    void Start() override { smoothFollow = engine::Ref<SmoothFollow>(GetComponent<SmoothFollow>()); }
};

/// Scene data: marks where the reverse view may be used.
class UseCarBackCameraTrigger : public engine::Component {};

/// Scene data: the camera set a camera button stands for.
class CarCameraButton : public engine::Component {
public:
    std::string cameraName;
    static void Describe(engine::Type<CarCameraButton>& type);
};

/// A level's views that the camera button cycles through, handed to the level rules.
class CameraSpcData : public engine::Component {
public:
    std::vector<std::string> list;

    static void Describe(engine::Type<CameraSpcData>& type);
    void OnCreate() override;
};
