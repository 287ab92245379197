/*
 * Declares the pressable widgets, built on a common base that tracks hover and press and fades a
 * tint. Derived widgets add their event bits to the base's Handles mask and call the base versions
 * of the hooks they extend. Their setters come in pairs where a silent change is useful, both
 * leading to one private Set. The state members are public, and writing them directly skips the
 * clamping, events and group rules that the setters apply.
 */
#pragma once

#include <string>

#include "engine/scene/event.h"
#include "engine/widgets/pointer.h"

namespace engine {

class Graphic;
class RectTransform;
class Text;
class ToggleGroup;

/// A widget that can be pressed: it tints its target graphic as the pointer hovers, presses
/// and leaves it, and takes no presses while it or a canvas group above it is not interactable.
class Selectable : public PointerHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };

    // This widget's own switch only; IsInteractable also takes the canvas groups into account.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = kWhite;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Multiplies the state colour, alpha included.
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  ///< Seconds of real time.

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }
    bool GetInteractable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }

    unsigned Handles() const override { return kEnter | kExit | kDown | kUp; }
    void OnPointerEnter(PointerEvent&) override { hovered_ = true; }
    void OnPointerExit(PointerEvent&) override { hovered_ = false; }
    // A press while not interactable is not recorded, so the pressed tint never shows for it.
    void OnPointerDown(PointerEvent&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(PointerEvent&) override { pressed_ = false; }

    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(Type<Selectable>& type);

private:
    Color TargetTint() const;
    bool pressed_ = false;
    bool hovered_ = false;
    // False until the first tint has been applied, which makes that one immediate instead of
    // faded.
    bool tintStarted_ = false;
};

// Raises onClick for a click or a direct Press, provided the button is active and interactable.
class Button : public Selectable {
public:
    Event onClick;

    unsigned Handles() const override { return Selectable::Handles() | kClick; }
    void OnPointerClick(PointerEvent&) override;
    /// Clicks the button as a press would, when it is interactable.
    void Press();

    static void Describe(Type<Button>& type);
};

// An on/off switch that a click flips. With a group, turning it on turns the others off, and
// turning off the last one may be refused.
class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<ToggleGroup> group;
    /// Shown while on (the check mark).
    Ref<Graphic> graphic;
    Event onValueChanged;  ///< With the new state.

    bool GetIsOn() const { return isOn; }
    // Raises onValueChanged when the state changes; may leave the toggle on if its group needs
    // one.
    void SetIsOn(bool on);
    // Skips this toggle's event and the group's refusal to switch off the last one. Turning it on
    // still switches off the others, and those raise their own events.
    void SetIsOnWithoutNotify(bool on);

    unsigned Handles() const override { return Selectable::Handles() | kClick; }
    void OnPointerClick(PointerEvent&) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(Type<Toggle>& type);

private:
    void Set(bool on, bool notify);
};

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    // When false, the last active toggle that is on cannot be switched off through SetIsOn.
    bool allowSwitchOff = false;

    // Toggles call this when enabled and Unregister when disabled, so the list holds enabled
    // members.
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    // Switches off the other members. The toggle passed in must already be on.
    void NotifyToggleOn(Toggle& t);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

    static void Describe(Type<ToggleGroup>& type);

private:
    // References may go empty when a toggle is destroyed, so the loops test each one, and
    // registering or unregistering purges them.
    std::vector<Ref<Toggle>> toggles_;
};

/// Directions of sliders and scrollbars.
enum class SlideDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// Picks a number between two ends by pressing or dragging along a track, which is the parent of
// the handle or, failing that, of the fill.
class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SlideDirection direction = SlideDirection::LeftToRight;
    float minValue = 0;
    // May lie below minValue, in which case the value falls as the slider advances.
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Event onValueChanged;  ///< With the new value.

    float GetValue() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    unsigned Handles() const override { return Selectable::Handles() | kDrag | kBeginDrag; }
    void OnPointerDown(PointerEvent& e) override;
    // Empty because each drag event sets the value from the pointer's position alone and needs no
    // starting point.
    void OnBeginDrag(PointerEvent&) override {}
    void OnDrag(PointerEvent& e) override;
    void AfterUpdate() override;

    static void Describe(Type<Slider>& type);

private:
    void Set(float v, bool notify);
    void FollowPointer(const PointerEvent& e);
};

// Drags a handle whose length shows a share of the whole. Unlike the slider it moves by the
// distance dragged, so pressing the bar does not make it jump.
class Scrollbar : public Selectable {
public:
    Ref<RectTransform> handleRect;
    SlideDirection direction = SlideDirection::LeftToRight;
    float value = 0;    ///< 0..1.
    float size = 0.2f;  ///< The handle's share of the bar, 0..1.
    // Number of stops, both ends counted; 0 or 1 leaves the movement continuous.
    int numberOfSteps = 0;
    Event onValueChanged;

    float GetValue() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float GetSize() const { return size; }
    void SetSize(float s) { size = Clamp01(s); }

    unsigned Handles() const override { return Selectable::Handles() | kDrag | kBeginDrag | kEndDrag; }
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent&) override { dragging_ = false; }
    bool IsDragging() const { return dragging_; }
    void AfterUpdate() override;

    static void Describe(Type<Scrollbar>& type);

private:
    void Set(float v, bool notify);
    // The value when the drag began, to which the distance from the press position is added.
    float startValue_ = 0;
    bool dragging_ = false;
};

/// A line of text the player types into, after tapping it.
class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // The plain text in UTF-8, without the caret shown while editing.
    std::string text;
    int characterLimit = 0;  ///< 0: none.
    Event onValueChanged;    ///< With the text.
    Event onEndEdit;

    std::string GetText() const { return text; }
    // Cuts to characterLimit and raises onValueChanged if the result differs from the current
    // text.
    void SetText(std::string t);
    bool IsFocused() const { return focused_; }
    void Focus();
    // Does nothing unless focused, so onEndEdit follows only a real edit.
    void EndEdit();

    unsigned Handles() const override { return Selectable::Handles() | kClick; }
    void OnPointerClick(PointerEvent&) override;
    void Update() override;

    static void Describe(Type<InputField>& type);

private:
    // Copies the text to the label, with a caret while focused, and shows the placeholder only
    // when empty and not focused.
    void Show();
    bool focused_ = false;
};

}  // namespace engine
