/*
 * Declares a drop-down list and its entries, along with templates that fill the list from an enum
 * and read the choice back. The shorter Init overloads lead to the one taking a list and a
 * selection, and ToggleFold() leads to the one taking a flag. The choice is held as text, so
 * entries, enum names and the current value are all compared as strings.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

/// One entry of a drop-down list, and its header: a label and a tick.
class DropDownItemElement : public engine::Component {
public:
    // Enabled or disabled to follow _isOn.
    engine::Ref<engine::Image> checkImage;
    engine::Ref<engine::Text> elementText;
    // Raised by Toggle() and by a change through isOn, but not by SetToggleWithoutEvent.
    engine::Event toggleEvent;
    bool _isOn = true;

    engine::RectTransform* elementRect();
    engine::Vec2 size();
    std::string text() const;
    void text(const std::string& value);
    bool isOn() const { return _isOn; }
    void isOn(bool value);
    void Toggle();
    void Toggle(bool flag);
    void SetToggleWithoutEvent(bool flag);
    void ToggleEvent();
    void UpdateState();
    // Compares labels, not objects: two entries with the same text are equal, and an entry without
    // a label equals the empty string.
    bool Equals(const std::string& value) const { return text() == value; }
    bool Equals(const DropDownItemElement& other) const { return text() == other.text(); }

    static void Describe(engine::Type<DropDownItemElement>& type);

private:
    engine::Ref<engine::RectTransform> _elementRect;
};

/// The game's own drop-down list of strings: a header with the choice, a list that opens in one
/// of four directions above everything on a mask, and an event when the value changes.
class DropDownItem : public engine::Component {
public:
    enum class DropDownDirction { Up = 0, Down = 1, Left = 2, Right = 3 };

    bool alignElementWithContent = true;
    bool AutoInit = false;
    float autoInitDelayTime = 0;  ///< Seconds of real time.
    // True while folded. Init ends with the list folded, whatever this was before.
    bool foldFlag = true;
    DropDownDirction direction = DropDownDirction::Down;
    engine::Ref<engine::RectTransform> foldArrowFlag;
    engine::Ref<DropDownItemElement> selectValue;
    // Cloned for each entry; its size also gives the distance between entries.
    engine::Ref<DropDownItemElement> itemPrefab;
    // Parent of the cloned entries, and the rectangle that is scaled to fold and unfold.
    engine::Ref<engine::RectTransform> itemButtonRoot;
    engine::Ref<engine::RectTransform> menuBgMask;
    // What moves under the root canvas while the list is open.
    engine::Ref<engine::Transform> _menuRoot;
    std::vector<std::string> itemList;
    // Runs parallel to itemList: the entry at an index shows the string at that index.
    std::vector<engine::Ref<DropDownItemElement>> itemButtons;
    engine::Event ValueChangeEvent;  ///< With the drop-down.

    const std::string& Value() const { return _value; }
    void Value(const std::string& value);
    void Init() { Init(itemList); }
    void Init(const std::vector<std::string>& list);
    // Takes a std::string object. A bare string literal would pick the enum template below, which
    // matches it without a conversion, and fail to compile.
    void Init(const std::string& selected) { Init(itemList, selected); }
    void Init(const std::vector<std::string>& list, const std::string& selected);
    static void Init(const std::vector<std::string>& list, const std::string& selected,
                     const std::vector<DropDownItem*>& items);
    static void AddListener(const engine::Event::Listener& listener, const std::vector<DropDownItem*>& items);

    template <class EnumType>
    static std::vector<std::string> GetEnumStringList() {
        const auto& names = engine::EnumNames<EnumType>::names;
        return std::vector<std::string>(std::begin(names), std::end(names));
    }
    template <class EnumType>
    void Init(EnumType value) {
        // The enum's number is used as an index into its names, so its values must run from 0
        // without gaps in the order of the names.
        Init(GetEnumStringList<EnumType>(), engine::EnumNames<EnumType>::names[static_cast<size_t>(value)]);
    }
    // Returns the index of the first name equal to the choice as the enum value. If none matches,
    // an empty choice included, it logs an error and leaves out untouched.
    template <class EnumType>
    bool TryGetEnumValue(EnumType& out) const {
        const auto& names = engine::EnumNames<EnumType>::names;
        for (size_t i = 0; i < std::size(names); ++i) {
            if (_value == names[i]) {
                out = static_cast<EnumType>(i);
                return true;
            }
        }
        engine::LogError("Parse Value(" + _value + ") to  EnumType(" + engine::ClassNameOf(typeid(EnumType)) +
                         ") Exception :not a name of it [" + Object().Name() + "]");
        return false;
    }

    void ToggleFold() { ToggleFold(!foldFlag); }
    void ToggleFold(bool flag);
    void OnElementToggle(const engine::Ref<DropDownItemElement>& clickItem);
    void UpdateSizeInfo() { UpdateSizeInfo(direction); }
    // Also stores dir as the new direction, so later calls without an argument keep it.
    void UpdateSizeInfo(DropDownDirction dir);
    void SetSortOrder(bool topFlag);
    void UpdateSelectText();
    static void SetAnchorAndPivot(engine::RectTransform& rect, engine::Vec3 point);
    engine::Transform& menuRoot();
    engine::Canvas* rootCanvas();

    static void Describe(engine::Type<DropDownItem>& type);

protected:
    void Start() override;

private:
    // Replaced by UpdateSizeInfo to suit the direction; this default fits lists opening up or
    // down.
    engine::Vec3 foldScale{1, 0, 1};
    engine::Vec3 unfoldScale{1, 1, 1};
    engine::Vec3 foldArrowRotation{0, 0, 90};
    engine::Vec3 unfoldArrowRotation{0, 0, 0};
    // Position of the first entry, one header size along the opening direction; interval is the
    // signed distance to each next one.
    engine::Vec3 offset{0, 0, 0};
    engine::Vec3 interval{0, 0, 0};
    // One of itemList once set through Value, or empty after an unknown value.
    std::string _value;
    // -1 means that the menu's original place has not been recorded yet.
    int oldSiblingIndex = -1;
    engine::Ref<engine::Transform> oldParent;
};

// The order must follow the enum's numbers: Left is 2 and names[2] is "Left".
template <>
struct engine::EnumNames<DropDownItem::DropDownDirction> {
    static constexpr const char* names[] = {"Up", "Down", "Left", "Right"};
};
