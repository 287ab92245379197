/*
 * Small components that show a state or a changing phrase on their own object. ChangeImage members
 * join a shared table of groups when created, and ChangeImageState goes through one group to
 * switch its members on or off. ChangeText keeps itself going by scheduling its next change,
 * TwoStateButton acts when called, and ONOFF copies its toggle's state to two objects at each
 * update.
 */
#include "ui/small_widgets.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "services/tween/tween.h"
#include "ui/ui_tween.h"

namespace {
/// Seconds a new phrase takes to fade in.
constexpr float kPhraseFade = 0.5f;
}  // namespace

// ---- Press effect ----

void ButtonScaleTween::ScaleTo(const engine::Vec3& scale) {
    tween::Service::Get().Scale(GetTransform(), scale, tweenTime).SetEase(ease).SetUpdate(true);
}

void ButtonScaleTween::Describe(engine::Type<ButtonScaleTween>& type) {
    type.Base<engine::PointerHandler>()
        .Field("scaleTarget", &ButtonScaleTween::scaleTarget)
        .Field("tweenTime", &ButtonScaleTween::tweenTime)
        .Field("ease", &ButtonScaleTween::ease)
        .Field("oldScale", &ButtonScaleTween::oldScale);
}

// ---- Phrases ----

void ChangeText::Start() {
    if (strs.empty()) return;
    // Change steps on before it shows anything, so the first phrase is the one after this pick:
    // with 3 phrases, a pick of 2 shows phrase 0.
    nowIndex = GetEngine().GetRandom().Range(0, static_cast<int>(strs.size()));
    Change();
}

void ChangeText::Change() {
    if (strs.empty()) return;
    nowIndex = (nowIndex + 1) % static_cast<int>(strs.size());
    auto* text = GetComponent<engine::Text>();
    if (text) text->SetText(strs[static_cast<size_t>(nowIndex)]);
    // Scheduled by the name registered in Describe, so the two must match. It comes before the
    // check for a text, so the cycle goes on even when there is none to write to.
    Invoke("Change", changetime);
    if (!text) return;
    // The fade reads its starting value from the text, so the alpha must be 0 before the tween
    // begins.
    text->SetAlpha(0);
    engine::Ref<engine::Text> t(text);
    tween::Service::Get()
        .To<float>([t] { return t->GetAlpha(); }, [t](float a) { t->SetAlpha(a); }, 1, kPhraseFade)
        .SetTarget(text);
}

void ChangeText::Describe(engine::Type<ChangeText>& type) {
    type.Field("strs", &ChangeText::strs)
        .State("nowIndex", &ChangeText::nowIndex)
        .Field("changetime", &ChangeText::changetime)
        .Method("Change", &ChangeText::Change);
}

// ---- Picture switchers ----

void ChangeImage::AddChangeImage(const std::string& group, ChangeImage& member) {
    (*allChangeImage)[group].emplace_back(&member);
}

// Files the member under the TypeName it has at that moment; a later change of TypeName does not
// move it to another group.
void ChangeImage::AddToGroupChangeImage() { AddChangeImage(TypeName, *this); }

void ChangeImage::OnCreate() {
    if (!TypeName.empty()) AddToGroupChangeImage();
    // Found at creation: the group's owner may choose a member before the member's first frame.
    if (!_image) _image = engine::Ref<engine::Image>(&Object().GetOrAddComponent<engine::Image>());
    // Stays empty on an object without a UITween; SetImage then changes only the sprite.
    UiAnimation = engine::Ref<UITween>(GetComponent<UITween>());
}

void ChangeImage::Start() { button = engine::Ref<engine::Button>(&Object().GetOrAddComponent<engine::Button>()); }

// Switches on each member whose ImageName equals showName and switches off the rest. Members
// sharing a name go on together, and a name that none has turns the whole group off.
void ChangeImage::ChangeImageState(const std::string& typeName, const std::string& showName) {
    auto& groups = *allChangeImage;
    auto it = groups.find(typeName);
    if (it == groups.end()) {
        engine::LogError("不存在该类型--->" + typeName);
        return;
    }
    // Loops over a copy, since SetImage starts animations and a member created meanwhile would add
    // to the list being walked. Empty references are skipped.
    for (auto& member : std::vector<engine::Ref<ChangeImage>>(it->second))
        if (member) member->SetImage(member->ImageName == showName);
}

void ChangeImage::SetImage(bool state) {
    // A member already in the wanted state keeps its sprite and does not replay its animation, so
    // choosing the same name twice changes nothing the second time.
    if (isActivate == state) return;
    isActivate = state;
    if (_image) _image->SetSprite(state ? ActivateImage : NoActivateImage);
    if (UiAnimation) {
        if (state)
            UiAnimation->Show();
        else
            UiAnimation->Hide();
    }
}

void ChangeImage::Describe(engine::Type<ChangeImage>& type) {
    type.Field("TypeName", &ChangeImage::TypeName)
        .Field("_image", &ChangeImage::_image)
        .Field("ImageName", &ChangeImage::ImageName)
        .Field("ActivateImage", &ChangeImage::ActivateImage)
        .Field("NoActivateImage", &ChangeImage::NoActivateImage)
        .State("isActivate", &ChangeImage::isActivate)
        .Field("ClickEvent", &ChangeImage::ClickEvent)
        .Method("SetImage", &ChangeImage::SetImage)
        .Method("ChangeImageState", &ChangeImage::ChangeImageState);
}

// ---- Two-state button ----

void TwoStateButton::ShowIcon(int id) {
    // An id without an icon leaves the current picture in place, so a button may have fewer icons
    // than states.
    if (id < 0 || static_cast<size_t>(id) >= icons.size()) return;
    if (auto* image = GetComponent<engine::Image>()) image->SetSprite(icons[static_cast<size_t>(id)]);
}

void TwoStateButton::ChangeToNormal() {
    // With isHide set, the object's active state is left alone and only the icon tells the states
    // apart.
    if (!isHide) Object().SetActive(false);
    ShowIcon(0);
}

void TwoStateButton::ChangeToSelect() {
    if (!isHide) Object().SetActive(true);
    ShowIcon(1);
}

// Takes any state number: 0 deactivates the object and other ids activate it, unless isHide is
// set. An id beyond the icons still counts as active.
void TwoStateButton::ChangeTo(int id) {
    ShowIcon(id);
    if (!isHide) Object().SetActive(id != 0);
}

void TwoStateButton::Describe(engine::Type<TwoStateButton>& type) {
    type.Field("buttonName", &TwoStateButton::buttonName)
        .Field("icons", &TwoStateButton::icons)
        .Field("isHide", &TwoStateButton::isHide)
        .Method("ChangeToNormal", &TwoStateButton::ChangeToNormal)
        .Method("ChangeToSelect", &TwoStateButton::ChangeToSelect)
        .Method("ChangeTo", &TwoStateButton::ChangeTo);
}

// ---- On/off ----

void ONOFF::Start() { toggle = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>()); }

// Reads the toggle afresh instead of listening for changes, so a value set from code shows up too.
// Either object may be left unset.
void ONOFF::Update() {
    if (!toggle) return;
    bool isOn = toggle->GetIsOn();
    if (on) on->Object().SetActive(isOn);
    if (off) off->Object().SetActive(!isOn);
}

void ONOFF::Describe(engine::Type<ONOFF>& type) { type.Field("on", &ONOFF::on).Field("off", &ONOFF::off); }

void TweenSaver::Describe(engine::Type<TweenSaver>& type) { type.Field("tween", &TweenSaver::tween); }
