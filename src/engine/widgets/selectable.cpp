/*
 * Drives the pressable widgets: base tinting, then buttons, toggles with their groups, sliders,
 * scrollbars and text entry. Pointer handlers change the state, the Set functions filter a new
 * value and raise the change event only when it differs, and the per-frame updates copy that state
 * onto graphics, anchors or labels. Because the visuals are derived again from the state, a value
 * set without notification still shows up. Toggles and their group call each other, so a toggle
 * must record its own state before it tells the group.
 */
#include "engine/widgets/selectable.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_system.h"

namespace engine {

namespace {
// Alpha is scaled along with the colour channels, so a multiplier below 1 also makes the graphic
// more transparent.
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Color Toward(Color from, Color to, float t) { return Lerp(from, to, t); }

/// The pointer's place along a direction, 0..1 across `area`.
float AlongArea(const RectTransform& area, Vec2 screen, SlideDirection dir) {
    Vec2 local = WidgetSystem::ScreenToLocal(area, screen);
    Rect r = area.GetRect();
    int axis = dir == SlideDirection::LeftToRight || dir == SlideDirection::RightToLeft ? 0 : 1;
    // An area with no length along the axis gives 0 here rather than dividing by zero.
    float t = r.size[axis] > 0 ? (local[axis] - r.min[axis]) / r.size[axis] : 0;
    t = Clamp01(t);
    // Local coordinates grow rightward and upward, so the two opposite directions are mirrored: a
    // point 30 units into a 120 unit track gives 0.25, or 0.75 for RightToLeft.
    return dir == SlideDirection::RightToLeft || dir == SlideDirection::TopToBottom ? 1 - t : t;
}

int AxisOf(SlideDirection d) { return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1; }
bool Reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }
}  // namespace

// ---- Selectable ----

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(Object()).interactable; }

void Selectable::OnCreate() {
    // A target that is already assigned is kept; otherwise the graphic on the same object is used.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Drops the hover and press state and restores a white tint. Clearing tintStarted_ makes the first
// Update after enabling jump to the right colour instead of fading from white.
void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    if (targetGraphic) targetGraphic->tint = kWhite;
    tintStarted_ = false;
}

Color Selectable::TargetTint() const {
    // The order sets the priority: disabled hides pressed, and pressed hides hovered.
    Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
    return Scaled(c, colorMultiplier);
}

void Selectable::Update() {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color target = TargetTint();
    float dt = GetEngine().GetClock().UnscaledDeltaTime();
    // The first frame has no earlier tint to fade from, and a fade time of zero or less must not
    // reach the division below.
    if (!tintStarted_ || fadeDuration <= 0) {
        targetGraphic->tint = target;
        tintStarted_ = true;
        return;
    }
    // Each frame covers a share of the gap that remains, not of the whole change: with a fade of
    // 0.1 s and a frame of 0.02 s it is one fifth, so the tint slows as it nears the target.
    targetGraphic->tint = Toward(targetGraphic->tint, target, dt / fadeDuration);
}

void Selectable::Describe(Type<Selectable>& type) {
    type.Base<PointerHandler>()
        .Property("interactable", &Selectable::GetInteractable, &Selectable::SetInteractable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("colorMultiplier", &Selectable::colorMultiplier)
        .Field("fadeDuration", &Selectable::fadeDuration)
        .Method("IsInteractable", &Selectable::IsInteractable);
}

// ---- Button ----

void Button::OnPointerClick(PointerEvent&) { Press(); }

// Clicks and direct calls both end here, so the active and interactable checks apply to either.
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Describe(Type<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

// ---- Toggle ----

void Toggle::OnEnable() {
    // Registers before announcing, so a toggle that is already on when enabled switches off the
    // others in its group.
    if (group) group->Register(*this);
    if (isOn && group) group->NotifyToggleOn(*this);
}

void Toggle::OnDisable() {
    // The override replaces the base version, so it has to be called for the hover, press and tint
    // state to be cleared.
    Selectable::OnDisable();
    if (group) group->Unregister(*this);
}

void Toggle::Set(bool on, bool notify) {
    // An unchanged state returns early, which spares listeners repeated events and stops the calls
    // between toggle and group from going round again.
    if (on == isOn) return;
    // Must precede NotifyToggleOn: the others may only go off once they can find this one on. If A
    // is on and B is clicked, B is marked on first, then A.SetIsOn(false) finds B and goes
    // through, so A's event comes before B's.
    isOn = on;
    if (group && isOn && IsActiveAndEnabled()) group->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOn(bool on) {
    // Only switching off an active toggle in a group that forbids it needs this check; the other
    // cases go straight to Set.
    if (!on && isOn && group && !group->allowSwitchOff && IsActiveAndEnabled()) {
        // The last toggle of a group that must keep one on stays on.
        bool anotherOn = false;
        for (auto* t : GetEngine().FindObjectsOfType<Toggle>())
            if (t != this && t->group == group && t->isOn) anotherOn = true;
        if (!anotherOn) return;
    }
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Update() {
    Selectable::Update();
    // Applied each frame, so the mark also follows changes to isOn that raised no event.
    if (graphic) graphic->Object().SetActive(isOn);
}

void Toggle::Describe(Type<Toggle>& type) {
    type.Base<Selectable>()
        .Property("isOn", &Toggle::GetIsOn, &Toggle::SetIsOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void ToggleGroup::Register(Toggle& t) {
    // References to destroyed toggles are purged first, then a toggle that is already listed is
    // left alone, so enabling twice adds no duplicate.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (auto& r : toggles_)
        if (r.Get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

// Expects the given toggle to have isOn set already, since SetIsOn(false) refuses to turn off the
// last one on.
void ToggleGroup::NotifyToggleOn(Toggle& on) {
    for (auto& r : toggles_)
        if (r && r.Get() != &on && r->isOn) r->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (r && r->isOn) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lifted for the loop because SetIsOn would otherwise keep the last toggle on; the group's own
    // setting is put back afterwards.
    allowSwitchOff = true;
    for (auto& r : toggles_)
        if (r) r->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Describe(Type<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

// ---- Slider ----

void Slider::Set(float v, bool notify) {
    // The ends may be given in reverse, with minValue above maxValue, while std::clamp needs them
    // in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp and never compare equal to the stored value, so it and the
    // infinities become the lower end.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// Equal ends would leave a range of zero to divide by, so they count as 0.
float Slider::NormalizedValue() const { return maxValue == minValue ? 0.0f : InverseLerp(minValue, maxValue, value); }

// Works for a reversed range too: from 10 down to 0, a position of 0.25 gives 7.5.
void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

// Moves the value to the pointer's place on the track, for the press as well as the drag, so
// pressing anywhere on the track jumps there at once.
void Slider::FollowPointer(const PointerEvent& e) {
    if (!IsInteractable()) return;
    // The track is the parent of the handle (or of the fill), else the slider itself.
    const RectTransform* area = nullptr;
    // The cast gives null when the parent is missing or is no RectTransform, and the next
    // candidate is tried.
    if (handleRect) area = dynamic_cast<RectTransform*>(handleRect->Parent());
    if (!area && fillRect) area = dynamic_cast<RectTransform*>(fillRect->Parent());
    if (!area) area = dynamic_cast<RectTransform*>(&GetTransform());
    if (area) SetNormalizedValue(AlongArea(*area, e.position, direction));
}

void Slider::OnPointerDown(PointerEvent& e) {
    Selectable::OnPointerDown(e);
    FollowPointer(e);
}

void Slider::OnDrag(PointerEvent& e) { FollowPointer(e); }

// Places fill and handle by anchors alone, as fractions of their parents, so they follow a resized
// track without further work.
void Slider::AfterUpdate() {
    float n = NormalizedValue();
    int a = AxisOf(direction);
    bool rev = Reversed(direction);
    if (fillRect) {
        // Across the axis the fill spans 0 to 1. Along it, a value of 0.25 covers 0 to 0.25, or
        // 0.75 to 1 when reversed.
        Vec2 lo(0), hi(1);
        if (rev)
            lo[a] = 1 - n;
        else
            hi[a] = n;
        fillRect->anchorMin = lo;
        fillRect->anchorMax = hi;
    }
    if (handleRect) {
        Vec2 lo(0), hi(1);
        // Both anchors meet at one point along the axis, so the handle's length there comes from
        // its own size and not from the track.
        lo[a] = hi[a] = rev ? 1 - n : n;
        handleRect->anchorMin = lo;
        handleRect->anchorMax = hi;
    }
}

void Slider::Describe(Type<Slider>& type) {
    type.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", &Slider::GetValue, &Slider::SetValue)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue, false)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

// ---- Scrollbar ----

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) v = 0;
    v = Clamp01(v);
    // Snaps to evenly spaced stops with both ends included: 5 steps turn 0.3 into round(1.2) / 4 =
    // 0.25. A count of 1 would divide by zero, so 0 and 1 mean no snapping.
    if (numberOfSteps > 1)
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.Invoke(value);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::OnBeginDrag(PointerEvent&) {
    // The drag is measured from this value and the press position, not added up frame by frame, so
    // snapping and clamping cause no drift.
    startValue_ = value;
    // Decided once at the start: a drag begun while not interactable is ignored to its end.
    dragging_ = IsInteractable();
}

void Scrollbar::OnDrag(PointerEvent& e) {
    if (!dragging_) return;
    auto* bar = dynamic_cast<RectTransform*>(&GetTransform());
    if (!bar) return;
    int a = AxisOf(direction);
    Vec2 now = WidgetSystem::ScreenToLocal(*bar, e.position);
    Vec2 start = WidgetSystem::ScreenToLocal(*bar, e.pressPosition);
    // The handle can only travel over the part of the bar it does not cover: on a 200 unit bar
    // with size 0.2 that is 160 units, so moving 40 changes the value by 0.25.
    float travel = bar->GetRect().size[a] * (1 - size);
    // A handle that fills the bar has nowhere to go.
    if (travel <= 0) return;
    float moved = (now[a] - start[a]) / travel;
    SetValue(startValue_ + (Reversed(direction) ? -moved : moved));
}

void Scrollbar::AfterUpdate() {
    if (!handleRect) return;
    int a = AxisOf(direction);
    float s = Clamp01(size);
    // The value positions the handle within the free part: value 0.25 and size 0.2 start it at
    // 0.2, and reversed at 1 - 0.2 - 0.2 = 0.6, ending at 0.8.
    float start = value * (1 - s);
    if (Reversed(direction)) start = 1 - s - start;
    Vec2 lo(0), hi(1);
    lo[a] = start;
    hi[a] = start + s;
    handleRect->anchorMin = lo;
    handleRect->anchorMax = hi;
}

void Scrollbar::Describe(Type<Scrollbar>& type) {
    type.Base<Selectable>()
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Property("value", &Scrollbar::GetValue, &Scrollbar::SetValue)
        .Property("size", &Scrollbar::GetSize, &Scrollbar::SetSize)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
}

// ---- InputField ----

void InputField::SetText(std::string t) {
    if (characterLimit > 0) {
        // Cut at a character boundary.
        size_t count = 0, i = 0;
        while (i < t.size() && count < static_cast<size_t>(characterLimit)) {
            auto c = static_cast<unsigned char>(t[i]);
            // The lead byte of a UTF-8 sequence tells its length, so the limit counts code points,
            // not bytes: with a limit of 2, "éab" is cut after 3 bytes to "éa".
            i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            ++count;
        }
        // An incomplete sequence at the end can carry i past the string, and resizing to that
        // would pad it with zero bytes.
        t.resize(std::min(i, t.size()));
    }
    if (t == text) return;
    text = std::move(t);
    // The label is refreshed before the event, so listeners see text and display in agreement.
    Show();
    onValueChanged.Invoke(text);
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    focused_ = true;
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls EndEdit again returns at once and
    // onEndEdit fires a single time per edit.
    focused_ = false;
    Show();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEvent&) { Focus(); }

void InputField::Show() {
    // The caret is added to the displayed copy only and never enters text.
    if (textComponent) textComponent->text = focused_ ? text + "|" : text;
    if (placeholder) placeholder->Object().SetActive(text.empty() && !focused_);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) {
        // Catches text written straight to the field. Comparing first avoids setting the label on
        // every idle frame.
        bool stale = (textComponent && textComponent->text != text) ||
                     (placeholder && placeholder->Object().IsActiveSelf() != text.empty());
        if (stale) Show();
        return;
    }
    auto* system = GetEngine().TryGet<WidgetSystem>();
    // Editing lasts only while this object is the system's selected one; selecting something else
    // commits the text.
    if (system && system->Selected() != &Object()) {
        EndEdit();
        return;
    }
    Input& input = Input::Get();
    std::string t = text;
    for (const auto& key : input.KeysDown()) {
        if (key == "Backspace" && !t.empty()) {
            // Steps back over UTF-8 continuation bytes to the lead byte, so one Backspace removes
            // a whole code point.
            size_t i = t.size() - 1;
            while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
            t.resize(i);
        }
        // Both keys keep what was typed, including this frame's characters, and end the edit.
        if (key == "Return" || key == "Escape") {
            SetText(t + input.TextTyped());
            EndEdit();
            return;
        }
    }
    // SetText ignores an equal string, so a frame without typing raises no event.
    SetText(t + input.TextTyped());
}

// Text is exposed through its accessors, so writing the property applies the limit and raises the
// event, as typing does.
void InputField::Describe(Type<InputField>& type) {
    type.Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Property("text", &InputField::GetText, &InputField::SetText)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("EndEdit", &InputField::EndEdit);
}

}  // namespace engine
