/*
 * Turns a camera's fields into the matrices and distances that drawing needs. Aspect gives the
 * shape of the viewport on a target, ProjectionMatrix takes such a shape and asks
 * VerticalFieldOfView for the angle, and ViewMatrix reads the object's transform. Nothing is
 * cached, so a changed field shows at the next call. Values out of range are clamped on use, and
 * the stored fields stay as they were.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/type.h"

namespace engine {

namespace {
constexpr float kMinClip = 0.01f;
}

void Camera::Describe(Type<Camera>& type) {
    type.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("minAspect", &Camera::minAspect)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewport", &Camera::viewport)
        .Field("layerCullDistances", &Camera::layerCullDistances)
        .Field("shadows", &Camera::shadows);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    Vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Equal planes would divide by zero in the projection, so far is kept past near: with both
    // fields 0 the planes are 0.01 and 0.02.
    float nearPlane = std::max(nearClip, kMinClip);
    float farPlane = std::max(farClip, nearPlane + kMinClip);
    aspect = std::max(aspect, 1e-3f);
    if (orthographic) {
        float h = std::max(orthographicSize, kMinClip);
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(VerticalFieldOfView(aspect) * kDegToRad, aspect, nearPlane, farPlane);
}

float Camera::VerticalFieldOfView(float aspect) const {
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    aspect = std::max(aspect, 1e-3f);
    // The tangent of the half angle grows by minAspect / aspect, which holds the width in view.
    // With 60 degrees, minAspect 1.6 and aspect 0.8, 0.577 doubles to 1.155 and the view opens to
    // about 98 degrees.
    if (minAspect > 0 && aspect < minAspect)
        fov = 2 * std::atan(std::tan(fov * 0.5f * kDegToRad) * minAspect / aspect) / kDegToRad;
    return std::clamp(fov, 1.0f, 179.0f);
}

float Camera::Aspect(int width, int height) const {
    float w = std::max(viewport.z, 0.0f) * static_cast<float>(width);
    float h = std::max(viewport.w, 0.0f) * static_cast<float>(height);
    return h > 0 ? w / h : 1.0f;
}

float Camera::CullDistance(int layer) const {
    // A negative entry counts as unset, like 0, and a distance past the far plane is cut to it.
    if (layer >= 0 && static_cast<size_t>(layer) < layerCullDistances.size() &&
        layerCullDistances[static_cast<size_t>(layer)] > 0)
        return std::min(layerCullDistances[static_cast<size_t>(layer)], farClip);
    return farClip;
}

}  // namespace engine
