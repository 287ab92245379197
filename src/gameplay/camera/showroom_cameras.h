#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Camera;
}  // namespace engine
namespace services {
struct Notification;
}  // namespace services

/// The showroom's orbit: turns slowly by itself, follows drags, and returns to its start view
/// when the garage shows a locked vehicle.
class CameraTouchCtrl : public engine::Component {
public:
    float speed = 0.5f;        ///< Degrees per unit of drag a second, at a 1280-pixel-wide screen.
    engine::Vec3 angle{0};     ///< Goal angles; the start view as set in the scene.
    engine::Vec3 nowAngle{0};  ///< Smoothed angles.
    engine::Vec3 oldAngle{0};  ///< The start view.

    void ResetCamera(const services::Notification&);

    static void Describe(engine::Type<CameraTouchCtrl>& type);
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

/// Moves the main camera to this view's place when its panel shows.
class ShowCarCameraInfo : public engine::Component {
public:
    engine::Vec3 targetPosition{0};  ///< The main camera's local position.

    void ReadTargetCamera();
    void SetTargetCamera();

    static void Describe(engine::Type<ShowCarCameraInfo>& type);
    void OnEnable() override;
};

/// Makes its camera orthographic over a fixed virtual screen.
class OrthoCameraSetter : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;  ///< Its own, taken before the first frame.
    int targetWidth = 1024;
    int targetHeight = 768;
    static inline engine::RunLocal<engine::Vec2> _screenSize;

    static engine::Vec2 screenSize() { return *_screenSize; }

    static void Describe(engine::Type<OrthoCameraSetter>& type);
    void Start() override;
};

/// Culling distances by layer for its camera.
class CameraCullByDistanceWithLayer : public engine::Component {
public:
    static constexpr int kLayers = 32;
    std::vector<std::string> layerName = std::vector<std::string>(kLayers);
    std::vector<float> cullDistance = std::vector<float>(kLayers);  ///< Metres; 0 = the far plane.

    void ApplyConfugration();
    void DefaultData();
    void FreashData();

    static void Describe(engine::Type<CameraCullByDistanceWithLayer>& type);
    void Start() override { ApplyConfugration(); }
};
