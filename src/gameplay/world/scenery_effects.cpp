/*
 * Drives small scenery effects that each component starts for itself and that need no per-frame
 * code here. The lamp reacts to its renderer's visibility callbacks; the light, door and sign
 * components hand looping colour tweens to the shared tween service in Start; the marker component
 * switches its renderers off on creation. The tween callbacks hold weak references, so they do
 * nothing once the light or material is gone. A component that finds no light or renderer on its
 * object leaves the scene as it is.
 */
#include "gameplay/world/scenery_effects.h"

// Reachable by name:
//   LampCull            OnBecameVisible, OnBecameInvisible
//   MeshDisableOnStart  DisableMeshRender

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "services/tween/tween.h"

namespace {

constexpr engine::Color kDoorYellow{1, 0.92f, 0.016f, 1};
constexpr float kLightStep = 0.5f;  ///< Seconds a colour.
constexpr float kDoorStep = 0.3f;
constexpr float kPulse = 0.8f;

// Alpha is scaled with the rest: opaque red at 0.5 becomes (0.5, 0, 0, 0.5).
engine::Color Scaled(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
engine::Color FromVec4(const engine::Vec4& v) { return {v.x, v.y, v.z, v.w}; }

/// A colour tween on a material that lives as long as `owner`.
tween::Tween& MaterialColor(const std::shared_ptr<engine::Material>& mat, const engine::Entity& owner,
                            engine::Color end, float duration) {
    // A shared pointer in the callbacks would keep the material alive for as long as the tween
    // exists.
    std::weak_ptr<engine::Material> weak = mat;
    auto& t = tween::Service::Get().To<engine::Vec4>(
        [weak] {
            auto m = weak.lock();
            return m ? m->color.ToVec4() : engine::kWhite.ToVec4();
        },
        [weak](engine::Vec4 c) {
            if (auto m = weak.lock()) m->color = FromVec4(c);
        },
        end.ToVec4(), duration);
    t.SetTarget(&owner);
    return t;
}

}  // namespace

void LampCull::Describe(engine::Type<LampCull>& type) {
    type.Field("light", &LampCull::light)
        .Method("OnBecameVisible", &LampCull::OnBecameVisible)
        .Method("OnBecameInvisible", &LampCull::OnBecameInvisible);
}

void LampCull::Start() {
    // The lamp starts dark; only a visibility callback lights it, so the watch below has to be set
    // up for that to happen.
    if (light) light->SetEnabled(false);
    if (auto* renderer = Object().GetComponent<engine::MeshRenderer>()) renderer->WatchVisibility();
}

void LampCull::OnBecameVisible() {
    if (light) light->SetEnabled(true);
}

void LampCull::OnBecameInvisible() {
    if (light) light->SetEnabled(false);
}

void LightChange::Describe(engine::Type<LightChange>& type) { type.Field("slight", &LightChange::slight); }

void LightChange::Start() {
    // Replaces whatever was assigned to the field with the light on this same object.
    slight = engine::Ref<engine::Light>(Object().GetComponent<engine::Light>());
    if (!slight) return;
    auto& tweens = tween::Service::Get();
    // The callbacks capture this local copy of the reference, not the component.
    engine::Ref<engine::Light> light = slight;
    auto color = [&tweens, light](engine::Color end) -> tween::Tween& {
        return tweens.To<engine::Vec4>([light] { return (light ? light->color : engine::kWhite).ToVec4(); },
                                       [light](engine::Vec4 c) {
                                           if (light) light->color = FromVec4(c);
                                       },
                                       end.ToVec4(), kLightStep);
    };
    auto& sequence = tweens.NewSequence();
    sequence.Append(color({1, 0, 0, 1})).Append(color({0, 1, 0, 1})).Append(color({0, 0, 1, 1}));
    // One pass is three steps of 0.5 s, so red to blue takes 1.5 s and the way back another 1.5 s.
    sequence.SetLoops(-1, tween::LoopType::Yoyo).SetTarget(this);
}

void ColorDoor::Describe(engine::Type<ColorDoor>& type) {
    // The colour it shows now, for inspection.
    type.Property(
        "color", [](const ColorDoor& door) { return door.mat ? door.mat->color : engine::kWhite; },
        [](ColorDoor& door, engine::Color c) {
            // Until Start has made the material, a write is dropped and a read gives white.
            if (door.mat) door.mat->color = c;
        },
        false);
}

void ColorDoor::Start() {
    auto* renderer = Object().GetComponent<engine::MeshRenderer>();
    // The colour is changed on an instance, so other objects using the same material don't flash
    // along.
    mat = renderer ? renderer->InstanceMaterial() : nullptr;
    if (!mat) return;
    auto& sequence = tween::Service::Get().NewSequence();
    for (engine::Color c : {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, kDoorYellow})
        sequence.Append(MaterialColor(mat, *this, Scaled(c, 0.5f), kDoorStep).SetEase(tween::Ease::Linear));
    // Three steps of 0.3 s make a cycle of 0.9 s.
    sequence.SetLoops(-1, tween::LoopType::Restart).SetTarget(this);
}

void Pai::Describe(engine::Type<Pai>& type) { (void)type; }

void Pai::Start() {
    auto* renderer = Object().GetComponent<engine::MeshRenderer>();
    mat = renderer ? renderer->InstanceMaterial() : nullptr;
    if (!mat) return;
    // Fades from the material's own colour to (0.5, 0.5, 0.5, 0.5) in 0.8 s and back in another
    // 0.8 s.
    MaterialColor(mat, *this, Scaled(engine::kWhite, 0.5f), kPulse)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetEase(tween::Ease::InOutSine);
}

void MeshDisableOnStart::Describe(engine::Type<MeshDisableOnStart>& type) {
    type.Method("DisableMeshRender", &MeshDisableOnStart::DisableMeshRender);
}

void MeshDisableOnStart::OnCreate() { DisableMeshRender(); }

void MeshDisableOnStart::DisableMeshRender() {
    // Only the renderers are disabled; the objects stay active, so their other components go on
    // working. Calling it again changes nothing.
    for (auto* r : Object().GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(false);
}
