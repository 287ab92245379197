#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class RenderTarget;

/// What a camera paints before it draws.
enum class ClearFlags { Sky = 0, Color = 1, Depth = 2, Nothing = 3 };

/// Looks along its object's forward axis and draws the layers of its mask, after the cameras of
/// lower depth. The main camera is the one tagged "MainCamera", else the first that draws.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;  ///< Degrees, top to bottom.
    /// Width over height below which the view widens from top to bottom, so that a narrower
    /// screen still sees as much to each side as one of this shape; 0 keeps the field of view.
    float minAspect = 0;
    float orthographicSize = 5;  ///< Half the view's height in metres.
    float nearClip = 0.3f;       ///< Metres.
    float farClip = 1000;        ///< Metres.
    int depth = 0;               ///< Lower depths draw first.
    ClearFlags clearFlags = ClearFlags::Sky;
    Color backgroundColor{0.2f, 0.25f, 0.3f, 1};
    int cullingMask = -1;       ///< Bit n draws layer n.
    Vec4 viewport{0, 0, 1, 1};  ///< x, y, width, height as fractions of the target, from the bottom left.
    /// Culling distance by layer number in metres; 0 (or a missing entry) means the far plane.
    std::vector<float> layerCullDistances;
    bool shadows = true;  ///< Draws the sun's shadows.

    /// Draws into a picture instead of the screen; null draws on the screen again.
    void SetTarget(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }
    const std::shared_ptr<RenderTarget>& Target() const { return target_; }

    /// The view and projection for a target of this many pixels.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    /// Degrees from top to bottom on a view of this shape (`minAspect` may widen it).
    float VerticalFieldOfView(float aspect) const;
    /// Width over height of the viewport on a target of this size.
    float Aspect(int width, int height) const;
    /// How far this camera draws objects of a layer.
    float CullDistance(int layer) const;

    static void Describe(Type<Camera>& type);

private:
    std::shared_ptr<RenderTarget> target_;
};

}  // namespace engine
