/*
 * Plays start-to-end tweens on interface elements through one shared tween service. Text and
 * colour tweens move a float of the component and are found again by an id; Refresh turns that
 * float into a piece of text or a gradient colour. Rotation, position and scale tweens write to
 * the rectangle and are found again by it. Starting ends the earlier run, puts the start value in
 * place, then creates the new tween, so StartTween also serves as a restart.
 */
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

// C needs the fields delay, loopCount, loopType and easeType. The tweens made below all pass
// through here, so a setting added here reaches them all.
template <class C>
void Configure(tween::Tween& t, const C& c) {
    t.SetDelay(c.delay).SetLoops(c.loopCount, c.loopType).SetEase(c.easeType).SetUpdate(true);
}

/// A looping tween of a component's own float that refreshes what it shows. The tween is tied to
/// the component: it ends with it and never touches what it showed once that is gone.
template <class C>
void StartFloatTween(C& c, float C::*field) {
    // Without this, an earlier tween would go on writing the same field beside the new one.
    c.EndTween();
    // The getter below reads this field, so it must hold the start value before the tween is made.
    // Refresh then shows that value without waiting for the delay.
    c.*field = c.startValue;
    c.Refresh();
    engine::Ref<C> self(&c);
    auto& t = Tweens().template To<float>([self, field] { return self ? self.Get()->*field : 0.0f; },
                                          [self, field](float v) {
                                              if (!self) return;
                                              self.Get()->*field = v;
                                              self->Refresh();
                                          },
                                          c.endValue, c.duration);
    t.SetId(IdOf(c)).SetTarget(&c);
    Configure(t, c);
}

}  // namespace

// ---- Text ----

void TextAnimation::Refresh() {
    if (!item) return;
    // The fraction is dropped and the length held within the text: for Hello, 2.9 shows He and 7
    // shows the whole word. A negative length without the clamp would become a huge size_t and
    // show everything.
    int n = std::clamp(static_cast<int>(std::trunc(currentLength)), 0, static_cast<int>(tipInfo.size()));
    item->SetText(tipInfo.substr(0, static_cast<size_t>(n)));
}

void TextAnimation::StartTween() { StartFloatTween(*this, &TextAnimation::currentLength); }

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
    // The two add modes turn from this fixed base, so the added angles do not pile up from one
    // step to the next.
    engine::Quat base = engine::EulerToQuat(start);
    tween::Tween* t = nullptr;
    // Each case must set t, which is used after the switch without a test, so a new RotateMode
    // needs a case here.
    switch (rotateMode) {
        case RotateMode::Fast: {
            Vec3 from;
            // DeltaAngle gives the shortest signed turn, so from is the same direction as start
            // but within 180 degrees of end. From 350 to 10 the turn is 20, from becomes -10, and
            // the tween runs from -10 to 10.
            for (int i = 0; i < 3; ++i) from[i] = end[i] - engine::DeltaAngle(start[i], end[i]);
            t = &Tweens().To<Vec3>([from] { return from; }, [ref](Vec3 v) { ref->SetLocalEulerAngles(v); }, end,
                                   duration);
            break;
        }
        case RotateMode::FastBeyond360:
            // The raw angles are tweened, so 0 to 720 makes two full turns and 350 to 10 goes back
            // the long way.
            t = &Tweens().To<Vec3>([start] { return start; }, [ref](Vec3 v) { ref->SetLocalEulerAngles(v); }, end,
                                   duration);
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            bool world = rotateMode == RotateMode::WorldAxisAdd;
            // Here endValue is a turn to add, not a final angle, so the tween runs from zero up to
            // it.
            t = &Tweens().To<Vec3>([] { return Vec3(0); },
                                   [ref, base, world](Vec3 added) {
                                       engine::Quat q = engine::EulerToQuat(added);
                                       // The order picks the axes: q * base turns about the
                                       // parent's axes, base * q about the rectangle's own axes as
                                       // startValue left them.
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

void RectVectorAnimation::StartTween() {
    engine::RectTransform* r = item.Get();
    if (!r) return;
    Tweens().Kill(*r);
    // The getter reads the live property, so the start value has to be in place before the tween
    // is made.
    Write(*r, startValue);
    engine::Ref<engine::RectTransform> ref(r);
    // The tween's target is the rectangle, which may outlive this component, so both callbacks
    // test self before they call the virtual Read or Write.
    engine::Ref<RectVectorAnimation> self(this);
    auto& t = Tweens().To<Vec3>([ref, self] { return self ? self->Read(*ref) : Vec3(0); },
                                [ref, self](Vec3 v) {
                                    if (self) self->Write(*ref, v);
                                },
                                endValue, duration);
    t.SetTarget(r);
    Configure(t, *this);
}

void RectVectorAnimation::EndTween() {
    // The tween is looked up by the rectangle that item names now, so stop it before pointing item
    // at another one.
    if (item) Tweens().Kill(*item);
}

void RectVectorAnimation::Describe(engine::Type<RectVectorAnimation>& type) {
    type.Field("delay", &RectVectorAnimation::delay)
        .Field("duration", &RectVectorAnimation::duration)
        .Field("item", &RectVectorAnimation::item)
        .Field("startValue", &RectVectorAnimation::startValue)
        .Field("endValue", &RectVectorAnimation::endValue)
        .Field("easeType", &RectVectorAnimation::easeType)
        .Field("loopCount", &RectVectorAnimation::loopCount)
        .Field("loopType", &RectVectorAnimation::loopType)
        .Method("StartTween", &RectVectorAnimation::StartTween)
        .Method("EndTween", &RectVectorAnimation::EndTween);
}

Vec3 AnchorPositionAnimation::Read(const engine::RectTransform& r) const { return r.AnchoredPosition3D(); }
void AnchorPositionAnimation::Write(engine::RectTransform& r, const Vec3& v) const { r.SetAnchoredPosition3D(v); }
void AnchorPositionAnimation::Describe(engine::Type<AnchorPositionAnimation>& type) {
    type.Base<RectVectorAnimation>();
}

Vec3 ScaleAnimation::Read(const engine::RectTransform& r) const { return r.LocalScale(); }
void ScaleAnimation::Write(engine::RectTransform& r, const Vec3& v) const { r.SetLocalScale(v); }
void ScaleAnimation::Describe(engine::Type<ScaleAnimation>& type) { type.Base<RectVectorAnimation>(); }

// ---- Colour ----

void ColorAniamtion::Refresh() {
    // currentValue is the position on the gradient; the default fields run it from 0 to 1.
    if (item) item->SetColor(colorGradient.Evaluate(currentValue));
}

void ColorAniamtion::StartTween() { StartFloatTween(*this, &ColorAniamtion::currentValue); }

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
