/*
 * Fits screen canvases to the window and works out what the canvas groups above an object add up
 * to. A canvas asks the CanvasScaler on its own object for a factor, sizes its rectangle in canvas
 * units and puts the factor into its local scale, so the layout below works in units rather than
 * real pixels. A canvas with a scaler that sits inside another rectangle can be stretched over its
 * parent instead.
 */
#include "engine/widgets/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/widgets/rect_transform.h"

namespace engine {

RectTransform& Canvas::Rectangle() const {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect) throw ContentError(Object().Path() + ": a canvas needs a RectTransform");
    return *rect;
}

void Canvas::FitScreen(int width, int height) {
    if (!IsScreen()) return;
    auto* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->ScaleFor(width, height) : 1.0f;
    // Written as a negation so that NaN is caught along with zero and negatives; the size below is
    // divided by this factor.
    if (!(scaleFactor_ > 0)) scaleFactor_ = 1;
    RectTransform& rect = Rectangle();
    rect.anchorMin = rect.anchorMax = Vec2(0);
    rect.pivot = Vec2(0);
    // A 1920 by 1080 screen at factor 1.5 gives 1280 by 720 units, which the local scale of 1.5
    // brings back to full pixels.
    rect.sizeDelta = Vec2(static_cast<float>(width), static_cast<float>(height)) / scaleFactor_;
    if (rect.LocalScale() != Vec3(scaleFactor_)) rect.SetLocalScale(Vec3(scaleFactor_));
    rect.SetLocalRotation(Quat(1, 0, 0, 0));
    if (rect.LocalPosition() != Vec3(0)) rect.SetLocalPosition(Vec3(0));
    rect.Place();
}

void Canvas::FillParent() {
    if (!IsScreen() || !GetComponent<CanvasScaler>()) return;
    if (!dynamic_cast<RectTransform*>(Object().Parent() ? &Object().Parent()->GetTransform() : nullptr)) return;
    RectTransform& rect = Rectangle();
    rect.anchorMin = Vec2(0);
    rect.anchorMax = Vec2(1);
    rect.sizeDelta = Vec2(0);
}

void Canvas::Describe(Type<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
}

float CanvasScaler::ScaleFor(int width, int height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1;
    float kw = static_cast<float>(width) / referenceResolution.x;
    float kh = static_cast<float>(height) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(kw, kh);
        case ScreenMatchMode::Shrink:
            return std::max(kw, kh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Halving and doubling cancel out here: kw = 2 and kh = 0.5 with an even match give 2^0 = 1,
    // where a plain average would give 1.25. The guard above keeps both ratios positive for the
    // logarithms.
    return std::exp2(Lerp(std::log2(kw), std::log2(kh), matchWidthOrHeight));
}

void CanvasScaler::Describe(Type<CanvasScaler>& type) {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

void CanvasGroup::Describe(Type<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState GroupStateOf(const SceneObject& object) {
    GroupState s;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // This group's own values are already in the state; only what the walk has not reached
            // yet is left out.
            if (g->ignoreParentGroups) return s;
        }
        // Checked after the groups, so one on the canvas object itself still counts, while those
        // further up do not.
        if (o->GetComponent<Canvas>()) break;
    }
    return s;
}

}  // namespace engine
