#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

/// Marks a field that `kerbside-author` shows but does not let a step set: a value the
/// component works out itself. The game ignores it.
struct ReadOnlyAttribute : engine::PropertyAttribute {};

/// Snaps the local position, rotation and scale to grids of units; 0 or less leaves an axis.
class SnapTransformValue : public engine::Component {
public:
    engine::Vec3 localPositionSnapUnit{0};
    engine::Vec3 localRotationSnapUnit{0};
    engine::Vec3 localScaleSnapUnit{0};

    void SnapValue();
    void SnapLocalPosition();
    void SnapLocalRotaiton();
    void SnapLocalScale();
    static engine::Vec3 snapVector3(engine::Vec3 targetValue, engine::Vec3 snapVector3Unit);
    /// The nearest multiple of the unit, an exact half rounding toward zero.
    static float snapFloat(float targetValue, float snapFloatUnit);
    static void Describe(engine::Type<SnapTransformValue>& type);
};

enum class TransformAdjustSpace { World = 0, Self = 1, Local = 2 };
enum class TransformProperties { Position = 0, Rotaition = 1, Scale = 2 };
enum class TransformAdjustCalculation { Addition = 0, multiply = 1 };

namespace engine {
template <>
struct EnumNames<TransformAdjustSpace> {
    static constexpr const char* names[] = {"World", "Self", "Local"};
};
template <>
struct EnumNames<TransformProperties> {
    static constexpr const char* names[] = {"Position", "Rotaition", "Scale"};
};
template <>
struct EnumNames<TransformAdjustCalculation> {
    static constexpr const char* names[] = {"Addition", "multiply"};
};
}  // namespace engine

/// Moves, turns or scales its object by a vector in a chosen space.
class TransformAdjust : public engine::Component {
public:
    TransformAdjustSpace targetSpace = TransformAdjustSpace::Self;
    TransformProperties targetProperties = TransformProperties::Position;
    TransformAdjustCalculation targetCaculation = TransformAdjustCalculation::Addition;
    engine::Vec3 adjustValue{0};

    void Adjust();
    engine::Vec3 GetCurrentValue() const;
    void SetCurrentValue(engine::Vec3 v);
    static void Describe(engine::Type<TransformAdjust>& type);
};

/// Puts a model's lowest point on the ground, or moves it by its measured heights.
class PivotBottomOffset : public engine::Component {
public:
    float lowest = 0;  ///< Lowest vertex height of the model, in model space.
    float offset = 0;  ///< World height of the object minus `lowest`.

    /// Measures `lowest` and `offset`; an object without a model is reported and left alone.
    void CaculateOffset();
    void MoveOffset() { MoveTargetOffset(offset); }
    void MoveLower() { MoveTargetOffset(lowest); }
    /// Moves the object to the height -`lowest`: the model's lowest vertex touches 0 when the
    /// object is neither turned nor scaled.
    void SetGroudPosition();
    /// Moves the object up by `targetOffset` in world space, through its TransformAdjust.
    void MoveTargetOffset(float targetOffset);
    static void Describe(engine::Type<PivotBottomOffset>& type);
};

/// Moves its object to a factor of its local position while its children stay where they are.
class AnchorLocalPosition : public engine::Component {
public:
    engine::Vec3 anchorValue{0};

    void SetToAnchorPositionWithoutChangeChildren();
    static void Describe(engine::Type<AnchorLocalPosition>& type);
};

/// Lays the children of a root out on a grid: rows along x, rows after rows along z, layers up y.
class GridSetPosition : public engine::Component {
public:
    engine::Ref<engine::Transform> targetRoot;
    engine::Vec3 startPosition{0};
    engine::Vec3 offset{10, 0, 10};
    int columnCount = 5;
    int rowCount = 5;
    bool executeInEditModeFlag = false;
    engine::Vec3 oldStartPosition{0};
    engine::Vec3 oldOffset{0};
    int oldcolumnCount = 0;
    int oldRowCount = 5;
    int oldChildCount = 0;

    bool CheckNeedSortPosition() const;
    void SortPosition();
    static void Describe(engine::Type<GridSetPosition>& type);
    void Update() override {
        if (executeInEditModeFlag && CheckNeedSortPosition()) SortPosition();
    }
};

/// Shows an interface element's layout values and re-anchors it at its pivot's place in its
/// parent without moving or resizing it.
class RectTransformInfoViewer : public engine::Component {
public:
    /// A copy of an element's layout values.
    struct RectValueInfo {
        engine::Vec2 anchoredPosition{0};
        engine::Vec3 anchoredPosition3D{0};
        engine::Vec2 anchorMax{0};
        engine::Vec2 anchorMin{0};
        engine::Vec2 offsetMax{0};
        engine::Vec2 offsetMin{0};
        engine::Vec2 pivot{0};
        engine::Vec4 rect{0};  ///< x, y, width, height, in the element's own space.
        engine::Vec2 rectSize{0};
        engine::Vec2 sizeDelta{0};
        /// Where the element's pivot lies, as a fraction of its parent.
        engine::Vec2 inParentAnchor{0};

        void GetValueInfo(const engine::RectTransform& item);
        static void Describe(engine::Type<RectValueInfo>& type);
    };

    engine::Ref<engine::RectTransform> targetRect;
    RectValueInfo valueInfo;

    /// Points `targetRect` at the object's own rectangle, as adding the component does.
    void Reset();
    /// Copies the values of `targetRect` into `valueInfo`; runs each frame.
    void Update() override;
    void SetHorizontalToParentAnchor();
    void SetVerticalToParentAnchor();
    void SetAllAnchorToParentAnchor();

    /// Axis 0 is horizontal, 1 vertical.
    static void SetToParentAnchorByAxis(engine::RectTransform* targetRect, engine::Vec2 inParentAnchor, int axis);
    static void SetToParentAnchorBothAxis(engine::RectTransform* targetRect, engine::Vec2 inParentAnchor);
    static engine::Vec2 CaculateInParentAnchor(const engine::RectTransform& item);
    static float CaculateAnchorPosition(float currentPosition, float parentSizeValue, float contentAnchorMin,
                                        float contentAnchorMax, float contentPivot);
    static void Describe(engine::Type<RectTransformInfoViewer>& type);
};

/// A colour and its red, green and blue bytes.
struct ColorValue {
    engine::Color32 color;
    engine::Vec3 colorRGBValue{0};  ///< 0 to 255 each.

    void SetColor(engine::Color32 targetColor);
    static void Describe(engine::Type<ColorValue>& type);
};

/// Finds the strongest red, blue and green pixels of a picture, and shows a label's colour.
class ColorShow : public engine::Component {
public:
    std::string targetTexture;  ///< Picture path.
    std::string preTexture;     ///< The picture analysed last.
    int listCount = 3;
    std::vector<ColorValue> maxR, maxB, maxG;
    engine::Ref<engine::Text> targetText;
    engine::Color32 targetColor;
    ColorValue currentMax;

    /// Each frame: analyses a newly chosen picture and copies the label's colour.
    void Update() override;
    /// Reads the picture's pixels and keeps the `listCount` strongest of each channel.
    void UpdateValue();
    /// -1 when a > b, 1 when a < b, 0 when they are equal.
    static int FloatCompare(float a, float b);
    static void Describe(engine::Type<ColorShow>& type);
};

/// Plays or cross-fades the states of an animator, to look at them while building a scene.
class AnimatorStatePreview : public engine::Component {
public:
    engine::Ref<engine::Animator> targetAnimator;
    std::vector<std::string> stateList;
    std::vector<engine::AnimationState> animationClips;
    float crossfadeTime = 0.5f;

    void PlayState(const std::string& stateName);
    void CrossState(const std::string& stateName, float transitionDuration);
    /// The part after the last "/", else after the last backslash, else the whole text.
    static std::string GetFileName(const std::string& source);
    /// The selected objects of a type; nothing is selected outside an editor, so it is empty.
    template <class T>
    std::vector<T*> GetSelectedTypeObject() const {
        return {};
    }
    static void Describe(engine::Type<AnimatorStatePreview>& type);
};

/// Detaches its object to the top of the scene when it is created, keeping its world pose.
class SetParent : public engine::Component {
public:
    void Init();
    static void Describe(engine::Type<SetParent>& type) { type.Method("Init", &SetParent::Init); }

private:
    void OnCreate() override { Init(); }
};

/// A test of three snow effects: its overlay buttons switch one on and the others off.
class Snow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Blizzard, FastSnow, FluffySnow;

    static void Describe(engine::Type<Snow>& type);
    void Start() override;
    void OnOverlay() override;

private:
    void Show(engine::SceneObject* effect);
};

/// A scratch test: sets its body moving along x before its first frame.
class Ctrl : public engine::Component {
public:
    engine::Vec3 speed{0};
    engine::Vec3 target{0};
    static void Describe(engine::Type<Ctrl>& type);
    void Start() override;
};

/// A scratch test: logs when something enters its trigger.
class triggrttrrtrt : public engine::Component {
public:
    static void Describe(engine::Type<triggrttrrtrt>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

class TestButton : public engine::Component {
public:
    static void Describe(engine::Type<TestButton>&) {}
};

class Ball : public engine::Component {
public:
    static void Describe(engine::Type<Ball>&) {}
};
