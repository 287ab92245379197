#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;

/// The root of a tree of widgets. On the screen its units are pixels of the scaler's
/// reference resolution; in the world they are metres times the object's scale.
class Canvas : public Component {
public:
    enum class RenderMode { Screen = 0, World = 1 };

    RenderMode renderMode = RenderMode::Screen;
    int sortingOrder = 0;  ///< Higher canvases are drawn later and take presses first.

    /// Screen pixels per canvas unit (screen canvases).
    float ScaleFactor() const { return scaleFactor_; }
    bool IsScreen() const { return renderMode == RenderMode::Screen; }
    RectTransform& Rectangle() const;
    /// Sizes and scales a screen canvas to the screen.
    void FitScreen(int width, int height);
    /// A screen canvas with a scaler of its own, placed inside another canvas (a window
    /// layer added to a menu), covers its parent's whole rectangle; the outer canvas scales it.
    void FillParent();

    static void Describe(Type<Canvas>& type);

private:
    float scaleFactor_ = 1;
};

/// Scales a screen canvas so that its layout, made for a reference resolution, fills any
/// screen: by width, by height, or a blend of the two in logarithmic space.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    /// How a screen of another shape is met: a blend of width and height, or the whole
    /// reference kept in view (Expand: the canvas grows along the longer side), or the
    /// screen filled by it (Shrink: the canvas is cut along the longer side).
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  ///< 0: match width, 1: match height.
    float scaleFactor = 1;            ///< For ConstantPixelSize.

    float ScaleFor(int width, int height) const;

    static void Describe(Type<CanvasScaler>& type);
};

/// Fades, locks or lets presses through a whole subtree of widgets.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(Type<CanvasGroup>& type);
};

/// What the canvas groups above an object say, multiplied together.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

}  // namespace engine
