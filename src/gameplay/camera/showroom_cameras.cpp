/*
 * Four independent camera components: a smoothed orbit, stored view places for the main camera, an
 * orthographic setup and culling distances by layer. The orbit keeps a goal and a smoothed copy of
 * it; input moves the goal, and the copy chases it and is what reaches the transform. The view
 * places act on whichever camera MainCamera finds, while the orthographic and culling components
 * look for a camera on their own object and leave camera settings alone if there is none.
 */
#include "gameplay/camera/showroom_cameras.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "services/controls/input_kits.h"
#include "services/message_bus/notification_center.h"
#include "services/tween/tween.h"

// Reachable by name:
//   CameraTouchCtrl::ResetCamera   the bus message, posted by the garage for a locked vehicle

namespace {
/// The screen width the orbit speed is set for, in pixels.
constexpr float kReferenceWidth = 1280;
/// Degrees a second the showroom turns by itself.
constexpr float kIdleTurn = 3;
/// The pitch stays within these, degrees.
constexpr float kMinPitch = 2;
constexpr float kMaxPitch = 89;
/// Share of the way to the goal a second.
constexpr float kSmoothing = 5;
/// Seconds the main camera takes to a view's place.
constexpr float kViewMove = 0.5f;

// The tagged object wins even if it holds no camera; the search by component is only the fallback.
// Null when both fail, so callers test the result.
engine::Transform* MainCamera() {
    auto* cam = engine::Engine::Current().FindWithTag("MainCamera");
    if (!cam)
        if (auto* c = engine::Engine::Current().FindObjectOfType<engine::Camera>()) cam = &c->Object();
    return cam ? &cam->GetTransform() : nullptr;
}
}  // namespace

// ---- Orbit ----

void CameraTouchCtrl::Describe(engine::Type<CameraTouchCtrl>& type) {
    type.Field("speed", &CameraTouchCtrl::speed)
        .Field("angle", &CameraTouchCtrl::angle)
        .State("nowAngle", &CameraTouchCtrl::nowAngle)
        .State("oldAngle", &CameraTouchCtrl::oldAngle)
        .Method("ResetCamera", &CameraTouchCtrl::ResetCamera);
}

void CameraTouchCtrl::Start() {
    // Saved before the first Update turns the goal, since ResetCamera returns to this value.
    oldAngle = angle;
    services::NotificationCenter::DefaultCenter().AddObserver(*this, "ResetCamera");
    nowAngle = angle;
    int width = engine::Input::Get().ScreenWidth();
    // Overwrites the field, so a second run would scale it again. At 2560 pixels, 0.5 becomes
    // 0.25; a width of 0 would divide by zero and leaves the speed as set.
    if (width > 0) speed = speed * kReferenceWidth / static_cast<float>(width);
}

void CameraTouchCtrl::OnDestroy() { services::NotificationCenter::DefaultCenter().RemoveObserver(*this); }

void CameraTouchCtrl::Update() {
    float dt = GetEngine().GetClock().DeltaTime();
    float tx = 0, ty = 0;
    if (auto* gestures = GetEngine().TryGet<services::TouchGestures>()) {
        tx = gestures->GetAxis("TX");
        ty = gestures->GetAxis("TY");
    }
    // The yaw is not wrapped at 360, so the smoothing below never sees a jump and swings back a
    // whole turn. With no gestures service the axes stay 0 and only the idle turn remains.
    angle.y += tx * speed * dt - kIdleTurn * dt;
    angle.x = std::clamp(angle.x - ty * speed * dt, kMinPitch, kMaxPitch);
    // The share is capped at 1 so that a long frame lands on the goal instead of passing it: 0.1 s
    // covers half the remaining way, while 0.3 s would give 1.5.
    nowAngle = engine::Lerp(nowAngle, angle, std::clamp(kSmoothing * dt, 0.0f, 1.0f));
    GetTransform().SetEulerAngles(nowAngle);
}

// Sets the smoothed angles as well as the goal, so the view jumps back instead of easing there.
void CameraTouchCtrl::ResetCamera(const services::Notification&) {
    angle = oldAngle;
    nowAngle = oldAngle;
}

// ---- View places ----

void ShowCarCameraInfo::Describe(engine::Type<ShowCarCameraInfo>& type) {
    type.Field("targetPosition", &ShowCarCameraInfo::targetPosition)
        .Method("ReadTargetCamera", &ShowCarCameraInfo::ReadTargetCamera)
        .Method("SetTargetCamera", &ShowCarCameraInfo::SetTargetCamera);
}

// Moves in local space, the same space ReadTargetCamera stores.
void ShowCarCameraInfo::OnEnable() {
    if (auto* cam = MainCamera()) tween::Service::Get().LocalMove(*cam, targetPosition, kViewMove);
}

void ShowCarCameraInfo::ReadTargetCamera() {
    if (auto* cam = MainCamera()) targetPosition = cam->LocalPosition();
}

void ShowCarCameraInfo::SetTargetCamera() {
    if (auto* cam = MainCamera()) cam->SetLocalPosition(targetPosition);
}

// ---- Orthographic ----

void OrthoCameraSetter::Describe(engine::Type<OrthoCameraSetter>& type) {
    type.State("camera", &OrthoCameraSetter::camera)
        .Field("targetWidth", &OrthoCameraSetter::targetWidth)
        .Field("targetHeight", &OrthoCameraSetter::targetHeight);
}

void OrthoCameraSetter::Start() {
    *_screenSize = engine::Vec2(static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    engine::Vec2 size = *_screenSize;
    camera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    if (auto* cam = camera.Get()) {
        cam->orthographic = true;
        cam->farClip = 10000;
        // The size is half the visible height: 768 gives 384. Together with the position below,
        // (512, 384) for 1024 by 768, this puts an unrotated view's lower edge at world y = 0.
        cam->orthographicSize = size.y / 2;
    }
    GetTransform().SetPosition(engine::Vec3(size.x / 2, size.y / 2, -1500));
}

// ---- Culling by layer ----

void CameraCullByDistanceWithLayer::Describe(engine::Type<CameraCullByDistanceWithLayer>& type) {
    type.Field("layerName", &CameraCullByDistanceWithLayer::layerName)
        .Field("cullDistance", &CameraCullByDistanceWithLayer::cullDistance)
        .Method("ApplyConfugration", &CameraCullByDistanceWithLayer::ApplyConfugration)
        .Method("DefaultData", &CameraCullByDistanceWithLayer::DefaultData)
        .Method("FreashData", &CameraCullByDistanceWithLayer::FreashData);
}

// DefaultData and FreashData change only this component's list, so call this after them to pass
// the result to the camera.
void CameraCullByDistanceWithLayer::ApplyConfugration() {
    if (auto* cam = GetComponent<engine::Camera>()) cam->layerCullDistances = cullDistance;
}

void CameraCullByDistanceWithLayer::DefaultData() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    std::fill(cullDistance.begin(), cullDistance.end(), cam->farClip);
}

// Fills only the entries at or below 0: with a far plane of 1000, {0, 50} becomes {1000, 50}.
// Filled entries no longer count as unset, so a later change of the far plane does not reach them
// here.
void CameraCullByDistanceWithLayer::FreashData() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    for (float& d : cullDistance)
        if (d <= 0) d = cam->farClip;
}
