/*
 * Moves one property of an element, chosen by tweenType, between stored values with the help of
 * the tween service. Show and Hide go through Begin, which schedules a message, puts the element
 * on its start value unless the motion is relative, and hands the timing to Animate. The Set
 * methods go through Snap, which kills tweens on the animated part and writes the value at once.
 * When a tween completes, TweenOver may start further elements by id, so whole chains can be set
 * up in data. Tweens and delayed calls run after the method that made them has returned, so they
 * hold Refs instead of plain pointers.
 */
#include "ui/ui_tween.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Colours are tweened as Vec4, so this pair converts on each read and write of a colour tween.
Vec4 ToVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
engine::Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

/// Euler angles to start from so that each axis turns the short way to `end`.
Vec3 ShortWay(const Vec3& start, const Vec3& end) {
    Vec3 out;
    // From 350 to 10 degrees DeltaAngle is 20, so the start becomes -10 and the tween turns 20
    // degrees forward, where 350 to 10 would turn 340 back.
    for (int i = 0; i < 3; ++i) out[i] = end[i] - engine::DeltaAngle(start[i], end[i]);
    return out;
}

}  // namespace

// ---- By id ----

void UITween::ForEach(const std::string& id, void (UITween::*op)()) {
    // No registry: the loaded scenes are searched at the moment of the call.
    for (UITween* t : engine::Engine::Current().FindObjectsOfType<UITween>(true))
        if (t->Object().IsActive() && t->tweenName == id) (t->*op)();
}

// The id must match exactly. Elements that share it are all started, an id nobody has does
// nothing, and an empty id reaches the active elements left without a name.
void UITween::ShowTween(const std::string& id) { ForEach(id, &UITween::Show); }
void UITween::HideTween(const std::string& id) { ForEach(id, &UITween::Hide); }
void UITween::SetTweenShow(const std::string& id) { ForEach(id, &UITween::SetShow); }
void UITween::SetTweenTarget(const std::string& id) { ForEach(id, &UITween::SetTarget); }
void UITween::SetTweenHide(const std::string& id) { ForEach(id, &UITween::SetHide); }

// One running element among those sharing the id is enough for true; inactive ones are passed over
// even if their flag is set.
bool UITween::GetIsTweening(const std::string& id) {
    for (UITween* t : engine::Engine::Current().FindObjectsOfType<UITween>(true))
        if (t->Object().IsActive() && t->tweenName == id && t->isTweening) return true;
    return false;
}

// Goes through the id and not through this object, so active elements with the same name move too,
// and this one only if it is active itself.
void UITween::ShowUIByName() { ShowTween(tweenName); }
void UITween::HideUIByName() { HideTween(tweenName); }

// ---- Parts of the element ----

engine::RectTransform* UITween::GetRectTrandform() {
    // Looked up on first use and then kept. On an element with a plain transform the cast gives
    // null, so callers must test the result.
    if (!rectTransform)
        rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&GetTransform()));
    return rectTransform.Get();
}

engine::Graphic* UITween::GetImage() {
    if (!image) image = engine::Ref<engine::Graphic>(GetComponent<engine::Graphic>());
    return image.Get();
}

// The world's sprite renderer is the billboard: a picture with a colour that faces the camera.
engine::Billboard* UITween::GetSpriteRender() { return Object().GetComponent<engine::Billboard>(); }

// Must name the same entity that Animate passes to SetTarget for each type, because Snap finds the
// tweens to kill by it. A new tween type needs a case in both places.
const engine::Entity* UITween::AnimatedTarget() {
    switch (tweenType) {
        case UITweenType::uiPosition:
        case UITweenType::uiScale:
        case UITweenType::uiRotate:
            return &GetTransform();
        case UITweenType::uiRectTransfrom:
            return GetRectTrandform();
        case UITweenType::uiColor:
            // The cast gives both branches a common type, as a billboard and a graphic are
            // different classes.
            return isSprite ? GetSpriteRender() : static_cast<engine::Entity*>(GetImage());
    }
    // Reached only when tweenType holds a number outside the enum.
    return nullptr;
}

// ---- Values ----

void UITween::Apply(Value which) {
    // Picks one of the three stored values; being generic, it serves vectors and colours alike.
    auto pick = [which](const auto& start, const auto& target, const auto& hide) {
        return which == Value::ShowStart ? start : which == Value::ShowTarget ? target : hide;
    };
    engine::Transform& t = GetTransform();
    switch (tweenType) {
        case UITweenType::uiPosition: {
            Vec3 p = pick(showStartPosition, showTargetPosition, hidePosition);
            // The flag forces the local position even on a rect, and an element without a rect has
            // no other choice. Animate makes the same test, so that the start written here and the
            // tween that follows use the same coordinates.
            if (isTransfromPosition || !GetRectTrandform())
                t.SetLocalPosition(p);
            else
                GetRectTrandform()->SetAnchoredPosition3D(p);
            break;
        }
        case UITweenType::uiScale:
            t.SetLocalScale(pick(showStartScale, showTargetScale, hideScale));
            break;
        case UITweenType::uiRotate:
            t.SetLocalEulerAngles(pick(showStartAngle, showTargetAngle, hideAngle));
            break;
        case UITweenType::uiRectTransfrom:
            if (auto* r = GetRectTrandform()) r->SetSizeDelta(pick(showStartSize, showTargetSize, hideSize));
            break;
        case UITweenType::uiColor: {
            engine::Color c = pick(showStartColor, showTargetColor, hideColor);
            if (isSprite) {
                if (auto* s = GetSpriteRender()) s->color = c;
            } else if (auto* g = GetImage()) {
                g->SetColor(c);
            }
            break;
        }
    }
}

// The tween takes its start from the getter, that is from the element's own value, which Begin has
// already set where needed; `from` therefore has no part in the result.
void UITween::Animate(Value from, Value to, const Motion& m) {
    (void)from;
    auto& tweens = tween::Service::Get();
    engine::Ref<UITween> self(this);
    tween::Tween* tw = nullptr;
    auto pick = [to](const auto& start, const auto& target, const auto& hide) {
        return to == Value::ShowStart ? start : to == Value::ShowTarget ? target : hide;
    };
    // The getters and setters run long after this method returns, so they capture Refs by value.
    engine::Ref<engine::Transform> t(&GetTransform());
    switch (tweenType) {
        case UITweenType::uiPosition: {
            Vec3 end = pick(showStartPosition, showTargetPosition, hidePosition);
            engine::Ref<engine::RectTransform> r(GetRectTrandform());
            if (isTransfromPosition || !r) {
                tw = &tweens.To<Vec3>([t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end,
                                      m.duration);
            } else {
                tw = &tweens.To<Vec3>([r] { return r->AnchoredPosition3D(); },
                                      [r](Vec3 v) { r->SetAnchoredPosition3D(v); }, end, m.duration);
            }
            // Ties the tween to the part it changes, so that Snap can find and kill it.
            tw->SetTarget(t.Get());
            break;
        }
        case UITweenType::uiScale: {
            Vec3 end = pick(showStartScale, showTargetScale, hideScale);
            tw = &tweens.To<Vec3>([t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end,
                                  m.duration);
            tw->SetTarget(t.Get());
            break;
        }
        case UITweenType::uiRotate: {
            Vec3 end = pick(showStartAngle, showTargetAngle, hideAngle);
            // ShortWay needs an absolute end angle. In relative mode the end is an offset, so the
            // present angles are read as they are.
            bool relative = isRelated;
            tw = &tweens.To<Vec3>(
                [t, end, relative] { return relative ? t->LocalEulerAngles() : ShortWay(t->LocalEulerAngles(), end); },
                [t](Vec3 v) { t->SetLocalEulerAngles(v); }, end, m.duration);
            tw->SetTarget(t.Get());
            break;
        }
        case UITweenType::uiRectTransfrom: {
            engine::Ref<engine::RectTransform> r(GetRectTrandform());
            // Leaves before isTweening is set. Without a tween no completion would come to clear
            // the flag, and the element would count as moving for good.
            if (!r) return;
            Vec2 end = pick(showStartSize, showTargetSize, hideSize);
            tw = &tweens.To<Vec2>([r] { return r->SizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, end, m.duration);
            tw->SetTarget(r.Get());
            break;
        }
        case UITweenType::uiColor: {
            Vec4 end = ToVec(pick(showStartColor, showTargetColor, hideColor));
            if (isSprite) {
                engine::Ref<engine::Billboard> s(GetSpriteRender());
                // As for a missing rect, an element with no billboard or graphic to colour starts
                // nothing and leaves isTweening alone.
                if (!s) return;
                tw = &tweens.To<Vec4>([s] { return ToVec(s->color); }, [s](Vec4 v) { s->color = ToColor(v); }, end,
                                      m.duration);
                tw->SetTarget(s.Get());
            } else {
                engine::Ref<engine::Graphic> g(GetImage());
                if (!g) return;
                tw = &tweens.To<Vec4>([g] { return ToVec(g->GetColor()); }, [g](Vec4 v) { g->SetColor(ToColor(v)); },
                                      end, m.duration);
                tw->SetTarget(g.Get());
            }
            break;
        }
    }
    if (!tw) return;
    // The delay equals the one Begin gives to the message, and both follow ignoreTimeScale, so the
    // message goes out about when the motion begins.
    tw->SetDelay(m.delay).SetLoops(m.loops, m.loopType).SetUpdate(ignoreTimeScale).SetRelative(isRelated);
    // The component may be destroyed before the tween completes, hence the test of the Ref.
    tw->OnComplete([self] {
        if (self) self->TweenOver();
    });
    // Set at once and not after the delay, so an element waiting to move already counts as
    // tweening.
    isTweening = true;
    if (m.useCurve)
        tw->SetEase(*m.curve);
    else
        tw->SetEase(m.ease);
}

// The message is scheduled apart from the tween and is not tied to the animated part, so the Kill
// in Snap, which goes by that part, does not name it.
void UITween::SendLater(float delay, const char* message) {
    engine::Ref<engine::SceneObject> object(&Object());
    std::string name = message;
    tween::Service::Get().DelayedCall(
        delay,
        [object, name] {
            if (object) object->SendMessage(name, {}, false);
        },
        ignoreTimeScale);
}

// ---- Show and hide ----

void UITween::Begin(bool show) {
    // TweenOver reads these flags to tell which direction has finished, so they must be set before
    // the tween can complete.
    isShow = show;
    isHide = !show;
    SendLater(show ? showDelayTime : hideDelayTime, show ? "KOZUUIShow" : "KOZUUIHide");
    // The type is a plain number underneath and may lie outside 0 to 4. Then the message is still
    // sent, but nothing moves and isTweening stays as it was.
    if (static_cast<int>(tweenType) < 0 || static_cast<int>(tweenType) > 4) return;
    // A show starts from its show-start value, a hide from the show target.
    Value from = show ? Value::ShowStart : Value::ShowTarget;
    // Written now, not after the delay: with a showDelayTime of 1 the element stands at its
    // show-start value for that second. A relative motion starts from wherever the element is, so
    // it must not be moved first.
    if (!isRelated) Apply(from);
    if (show) {
        Animate(from, Value::ShowTarget,
                {showTime, showDelayTime, showLoopTime, showLoopType, useShowAnmation, showEase, &showAnimationCurve});
    } else {
        Animate(from, Value::Hide,
                {hideTime, hideDelayTime, hideLoopTime, hideLoopType, useHideAnmation, hideEase, &hideAnimationgCurve});
    }
}

void UITween::Show() { Begin(true); }
void UITween::Hide() { Begin(false); }

void UITween::Snap(Value which) {
    if (static_cast<int>(tweenType) < 0 || static_cast<int>(tweenType) > 4) return;
    // Kill comes before Apply, since a tween left running would write over the value on its next
    // step. A type whose part is missing has nothing to kill.
    if (const engine::Entity* target = AnimatedTarget()) tween::Service::Get().Kill(*target, false);
    Apply(which);
    // Snap does not call TweenOver itself, so it clears the flag here.
    isTweening = false;
}

// Leaves isShow and isHide as they were: this is the value a show starts from, not the end of a
// show or a hide.
void UITween::SetShow() { Snap(Value::ShowStart); }

// Gives the flags and value of a finished show, but sends no message and starts no follow-up.
void UITween::SetTarget() {
    isShow = true;
    isHide = false;
    Snap(Value::ShowTarget);
}

void UITween::SetHide() {
    isShow = false;
    isHide = true;
    Snap(Value::Hide);
}

void UITween::TweenOver() {
    // Cleared before the follow-up, which may name this element's own id and start it again;
    // clearing later would wipe the flag of the new tween.
    isTweening = false;
    if (!useTweenOverCall) return;
    engine::Ref<UITween> self(this);
    // With a delay of 0 the follow-up runs inside this call. Otherwise the inner call outlives it
    // and so captures a Ref and the method pointer by value, while the outer lambda may use
    // references because it is only used here.
    auto later = [&](float delay, void (UITween::*next)()) {
        if (delay == 0) {
            (this->*next)();
            return;
        }
        tween::Service::Get().DelayedCall(
            delay,
            [self, next] {
                if (self) (self.Get()->*next)();
            },
            ignoreTimeScale);
    };
    // Begin sets isShow and isHide to opposites, so the end of a tween starts at most one of the
    // two follow-ups.
    if (isShow && !ShowOverNextIDToPlayer.empty()) later(ShowOverNextIDToPlayerDelay, &UITween::ShowOverPlayNextTween);
    if (isHide && !HideOverNextIDToPlayer.empty()) later(HideOverNextIDToPlayerDelay, &UITween::HideOverPlayNextTween);
}

// The flag decides what happens to the next elements: with the id "title" and the flag true, each
// active element named "title" is shown; with false it is hidden.
void UITween::ShowOverPlayNextTween() {
    if (showOverIsUseShow)
        ShowTween(ShowOverNextIDToPlayer);
    else
        HideTween(ShowOverNextIDToPlayer);
}

void UITween::HideOverPlayNextTween() {
    if (HideOverIsUseShow)
        ShowTween(HideOverNextIDToPlayer);
    else
        HideTween(HideOverNextIDToPlayer);
}

// ---- Life cycle ----

void UITween::OnCreate() {
    // No tween of this component has been started yet, so a value the flag came with would have no
    // completion to clear it.
    isTweening = false;
    // Called only to fill the cached rect; the result is not needed.
    GetRectTrandform();
}

void UITween::Start() {
    if (autoPlay) Show();
    // Shows each active element with this name, not just this one, so one member can open a whole
    // group.
    if (autoPlayThisID) ShowTween(tweenName);
}

// The compiler does not compare the quoted names with the members, so a rename must be made in
// both by hand. The static functions are not listed; ShowUIByName and HideUIByName give bindings a
// way to reach a whole id.
void UITween::Describe(engine::Type<UITween>& type) {
    type.Field("tweenType", &UITween::tweenType)
        .Field("tweenName", &UITween::tweenName)
        .Field("showTime", &UITween::showTime)
        .Field("hideTime", &UITween::hideTime)
        .Field("showDelayTime", &UITween::showDelayTime)
        .Field("hideDelayTime", &UITween::hideDelayTime)
        .Field("showEase", &UITween::showEase)
        .Field("useShowAnmation", &UITween::useShowAnmation)
        .Field("useHideAnmation", &UITween::useHideAnmation)
        .Field("showAnimationCurve", &UITween::showAnimationCurve)
        .Field("hideAnimationgCurve", &UITween::hideAnimationgCurve)
        .Field("hideEase", &UITween::hideEase)
        .Field("ignoreTimeScale", &UITween::ignoreTimeScale)
        .Field("showLoopTime", &UITween::showLoopTime)
        .Field("showLoopType", &UITween::showLoopType)
        .Field("hideLoopTime", &UITween::hideLoopTime)
        .Field("hideLoopType", &UITween::hideLoopType)
        .Field("autoPlay", &UITween::autoPlay)
        .Field("autoPlayThisID", &UITween::autoPlayThisID)
        .State("isTweening", &UITween::isTweening)
        .Field("isRelated", &UITween::isRelated)
        .Field("isTransfromPosition", &UITween::isTransfromPosition)
        .Field("isSprite", &UITween::isSprite)
        .State("isShow", &UITween::isShow)
        .State("isHide", &UITween::isHide)
        .Field("useTweenOverCall", &UITween::useTweenOverCall)
        .Field("ShowOverNextIDToPlayer", &UITween::ShowOverNextIDToPlayer)
        .Field("HideOverNextIDToPlayer", &UITween::HideOverNextIDToPlayer)
        .Field("ShowOverNextIDToPlayerDelay", &UITween::ShowOverNextIDToPlayerDelay)
        .Field("HideOverNextIDToPlayerDelay", &UITween::HideOverNextIDToPlayerDelay)
        .Field("showOverIsUseShow", &UITween::showOverIsUseShow)
        .Field("HideOverIsUseShow", &UITween::HideOverIsUseShow)
        .Field("showStartPosition", &UITween::showStartPosition)
        .Field("showTargetPosition", &UITween::showTargetPosition)
        .Field("hidePosition", &UITween::hidePosition)
        .Field("showStartAngle", &UITween::showStartAngle)
        .Field("showTargetAngle", &UITween::showTargetAngle)
        .Field("hideAngle", &UITween::hideAngle)
        .Field("showStartScale", &UITween::showStartScale)
        .Field("showTargetScale", &UITween::showTargetScale)
        .Field("hideScale", &UITween::hideScale)
        .Field("showStartSize", &UITween::showStartSize)
        .Field("showTargetSize", &UITween::showTargetSize)
        .Field("hideSize", &UITween::hideSize)
        .Field("showStartColor", &UITween::showStartColor)
        .Field("showTargetColor", &UITween::showTargetColor)
        .Field("hideColor", &UITween::hideColor)
        .Field("saveInPlay", &UITween::saveInPlay)
        .Method("Show", &UITween::Show)
        .Method("Hide", &UITween::Hide)
        .Method("SetShow", &UITween::SetShow)
        .Method("SetTarget", &UITween::SetTarget)
        .Method("SetHide", &UITween::SetHide)
        .Method("ShowUIByName", &UITween::ShowUIByName)
        .Method("HideUIByName", &UITween::HideUIByName)
        .Method("ShowOverPlayNextTween", &UITween::ShowOverPlayNextTween)
        .Method("HideOverPlayNextTween", &UITween::HideOverPlayNextTween);
}
