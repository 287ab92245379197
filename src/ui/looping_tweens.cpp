#include "ui/looping_tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

using engine::Vec3;

namespace {

tween::Service& Tweens() { return tween::Service::Get(); }

/// The id that ties a float tween to the component it animates.
std::string IdOf(const engine::Component& c) { return "loop:" + std::to_string(c.Id()); }

template <class C>
void Configure(tween::Tween& t, const C& c) {
    t.SetDelay(c.delay).SetLoops(c.loopCount, c.loopType).SetEase(c.easeType).SetUpdate(true);
}

/// A looping tween of a rectangle's vector property.
template <class C, class Get, class Set>
void StartVectorTween(C& c, Get get, Set set) {
    engine::RectTransform* item = c.item.Get();
    if (!item) return;
    Tweens().Kill(*item);
    engine::Ref<engine::RectTransform> r(item);
    set(*item, c.startValue);
    auto& t = Tweens().template To<Vec3>([r, get] { return get(*r); }, [r, set](Vec3 v) { set(*r, v); }, c.endValue,
                                         c.duration);
    t.SetTarget(item);
    Configure(t, c);
}

}  // namespace

// ---- Text ----

void TextAnimation::Refresh() {
    if (!item) return;
    int n = std::clamp(static_cast<int>(std::trunc(currentLength)), 0, static_cast<int>(tipInfo.size()));
    item->SetText(tipInfo.substr(0, static_cast<size_t>(n)));
}

void TextAnimation::StartTween() {
    EndTween();
    currentLength = startValue;
    Refresh();
    engine::Ref<TextAnimation> self(this);
    auto& t = Tweens().To<float>([self] { return self ? self->currentLength : 0.0f; },
                                 [self](float v) {
                                     if (!self) return;
                                     self->currentLength = v;
                                     self->Refresh();
                                 },
                                 endValue, duration);
    t.SetId(IdOf(*this)).SetTarget(this);
    Configure(t, *this);
}

void TextAnimation::EndTween() { Tweens().Kill(IdOf(*this)); }

void TextAnimation::Describe(engine::Type<TextAnimation>& type) {
    type.Field("delay", &TextAnimation::delay)
        .Field("item", &TextAnimation::item)
        .Field("tipInfo", &TextAnimation::tipInfo)
        .State("currentLength", &TextAnimation::currentLength)
        .Field("duration", &TextAnimation::duration)
        .Field("startValue", &TextAnimation::startValue)
        .Field("endValue", &TextAnimation::endValue)
        .Field("easeType", &TextAnimation::easeType)
        .Field("loopCount", &TextAnimation::loopCount)
        .Field("loopType", &TextAnimation::loopType)
        .Method("StartTween", &TextAnimation::StartTween)
        .Method("EndTween", &TextAnimation::EndTween);
}

// ---- Rotation ----

void RotationAnimation::StartTween() {
    engine::RectTransform* r = item.Get();
    if (!r) return;
    Tweens().Kill(*r);
    r->SetLocalEulerAngles(startValue);
    engine::Ref<engine::RectTransform> ref(r);
    Vec3 start = startValue, end = endValue;
    engine::Quat base = engine::EulerToQuat(start);
    tween::Tween* t = nullptr;
    switch (rotateMode) {
        case RotateMode::Fast: {
            Vec3 from;
            for (int i = 0; i < 3; ++i) from[i] = end[i] - engine::DeltaAngle(start[i], end[i]);
            t = &Tweens().To<Vec3>([from] { return from; }, [ref](Vec3 v) { ref->SetLocalEulerAngles(v); }, end,
                                   duration);
            break;
        }
        case RotateMode::FastBeyond360:
            t = &Tweens().To<Vec3>([start] { return start; }, [ref](Vec3 v) { ref->SetLocalEulerAngles(v); }, end,
                                   duration);
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            bool world = rotateMode == RotateMode::WorldAxisAdd;
            t = &Tweens().To<Vec3>([] { return Vec3(0); },
                                   [ref, base, world](Vec3 added) {
                                       engine::Quat q = engine::EulerToQuat(added);
                                       ref->SetLocalRotation(world ? q * base : base * q);
                                   },
                                   end, duration);
            break;
        }
    }
    t->SetTarget(r);
    Configure(*t, *this);
}

void RotationAnimation::EndTween() {
    if (item) Tweens().Kill(*item);
}

void RotationAnimation::Describe(engine::Type<RotationAnimation>& type) {
    type.Field("delay", &RotationAnimation::delay)
        .Field("duration", &RotationAnimation::duration)
        .Field("item", &RotationAnimation::item)
        .Field("startValue", &RotationAnimation::startValue)
        .Field("endValue", &RotationAnimation::endValue)
        .Field("rotateMode", &RotationAnimation::rotateMode)
        .Field("easeType", &RotationAnimation::easeType)
        .Field("loopCount", &RotationAnimation::loopCount)
        .Field("loopType", &RotationAnimation::loopType)
        .Method("StartTween", &RotationAnimation::StartTween)
        .Method("EndTween", &RotationAnimation::EndTween);
}

// ---- Position and scale ----

void AnchorPositionAnimation::StartTween() {
    StartVectorTween(
        *this, [](engine::RectTransform& r) { return r.AnchoredPosition3D(); },
        [](engine::RectTransform& r, Vec3 v) { r.SetAnchoredPosition3D(v); });
}

void AnchorPositionAnimation::EndTween() {
    if (item) Tweens().Kill(*item);
}

void AnchorPositionAnimation::Describe(engine::Type<AnchorPositionAnimation>& type) {
    type.Field("delay", &AnchorPositionAnimation::delay)
        .Field("duration", &AnchorPositionAnimation::duration)
        .Field("item", &AnchorPositionAnimation::item)
        .Field("startValue", &AnchorPositionAnimation::startValue)
        .Field("endValue", &AnchorPositionAnimation::endValue)
        .Field("easeType", &AnchorPositionAnimation::easeType)
        .Field("loopCount", &AnchorPositionAnimation::loopCount)
        .Field("loopType", &AnchorPositionAnimation::loopType)
        .Method("StartTween", &AnchorPositionAnimation::StartTween)
        .Method("EndTween", &AnchorPositionAnimation::EndTween);
}

void ScaleAnimation::StartTween() {
    StartVectorTween(
        *this, [](engine::RectTransform& r) { return r.LocalScale(); },
        [](engine::RectTransform& r, Vec3 v) { r.SetLocalScale(v); });
}

void ScaleAnimation::EndTween() {
    if (item) Tweens().Kill(*item);
}

void ScaleAnimation::Describe(engine::Type<ScaleAnimation>& type) {
    type.Field("delay", &ScaleAnimation::delay)
        .Field("duration", &ScaleAnimation::duration)
        .Field("item", &ScaleAnimation::item)
        .Field("startValue", &ScaleAnimation::startValue)
        .Field("endValue", &ScaleAnimation::endValue)
        .Field("easeType", &ScaleAnimation::easeType)
        .Field("loopCount", &ScaleAnimation::loopCount)
        .Field("loopType", &ScaleAnimation::loopType)
        .Method("StartTween", &ScaleAnimation::StartTween)
        .Method("EndTween", &ScaleAnimation::EndTween);
}

// ---- Colour ----

void ColorAniamtion::Refresh() {
    if (item) item->SetColor(colorGradient.Evaluate(currentValue));
}

void ColorAniamtion::StartTween() {
    EndTween();
    currentValue = startValue;
    Refresh();
    engine::Ref<ColorAniamtion> self(this);
    auto& t = Tweens().To<float>([self] { return self ? self->currentValue : 0.0f; },
                                 [self](float v) {
                                     if (!self) return;
                                     self->currentValue = v;
                                     self->Refresh();
                                 },
                                 endValue, duration);
    // Tied to the component: it ends with it and never touches a destroyed graphic.
    t.SetId(IdOf(*this)).SetTarget(this);
    Configure(t, *this);
}

void ColorAniamtion::EndTween() { Tweens().Kill(IdOf(*this)); }

void ColorAniamtion::Describe(engine::Type<ColorAniamtion>& type) {
    type.Field("delay", &ColorAniamtion::delay)
        .Field("duration", &ColorAniamtion::duration)
        .Field("item", &ColorAniamtion::item)
        .State("currentValue", &ColorAniamtion::currentValue)
        .Field("startValue", &ColorAniamtion::startValue)
        .Field("endValue", &ColorAniamtion::endValue)
        .Field("easeType", &ColorAniamtion::easeType)
        .Field("loopCount", &ColorAniamtion::loopCount)
        .Field("loopType", &ColorAniamtion::loopType)
        .Field("colorGradient", &ColorAniamtion::colorGradient)
        .Method("StartTween", &ColorAniamtion::StartTween)
        .Method("EndTween", &ColorAniamtion::EndTween);
}
