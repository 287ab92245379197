#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "screenshots/screenshot_data.h"
#include "services/tween/ease.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace MobileScreenshot {

class MobileScreenshotBrowerButton;
class MobileScreenshotElement;

/// The popup over the game right after a capture: keep the picture (it flies into the gallery
/// button and raises its badge) or discard it (the file goes, the picture slides away). In
/// auto-hide mode it keeps the picture by itself after a while. Runs on real time.
class MobileScreenshotAutoShow : public engine::Component {
public:
    bool enableAutoShow = true;
    float autoHideShowDuration = 2;  ///< Seconds; auto-hide waits twice this.
    float intervalLeft = 0;          ///< Seconds before auto-hide starts.
    engine::Ref<MobileScreenshotElement> showElement;
    float hideTweenDuration = 0.5f;  ///< Seconds of the auto-hide fade.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float delayShow = -1;  ///< Seconds; above 0 the popup appears this late.
    bool autoHide = false;
    bool setTimeScale = true;
    engine::Ref<MobileScreenshotBrowerButton> browerButton;
    float maxAnimationLocalScale = 0.25f;
    engine::Ref<engine::RectTransform> animationRoot;
    engine::Ref<engine::RectTransform> animationHidePosition;
    engine::Ref<engine::RectTransform> animationSavePosition;
    engine::Ref<engine::RectTransform> animationSaveInitPosition;
    engine::Vec3 initLocalPosition{0}, initLocalScale{1};
    std::vector<engine::Ref<engine::SceneObject>> buttons;
    engine::Ref<engine::Image> bgMask;
    engine::Color initBgMaskColor;
    engine::Vec3 saveAnimationDurationVector{0.4f, 0.25f, 0.75f};  ///< Seconds.
    engine::Vec3 saveAnimationRotationValueVector{20, -45, -405};  ///< Degrees.
    tween::Ease saveMoveTweenType = tween::Ease::Linear;

    /// True when the popup takes the picture and will unlock the service when it closes.
    bool ShowWithCheck(const ScreenshotData::Ptr& data);
    void SaveCurrentScreenshot();
    void DiscardCurrentScreenshot();
    void Hide(bool withoutTween);
    void BeginSaveAnimation();
    void BeginHideAnimation(bool saveFlag);
    void HideBgAndButtons();
    void EndAnimation(bool addElementFlag);

    /// Added or reset in the scene editor: the object takes the class's name.
    void Reset();

    static void Describe(engine::Type<MobileScreenshotAutoShow>& type);

    void Start() override;
    void Update() override;

private:
    /// Turns the picture about its forward axis, added to where it stands.
    float GetTurn() const { return turn_; }
    void SetTurn(float degrees);
    float turn_ = 0;  ///< Degrees since the rest pose.
};

/// The gallery button: opens the gallery and shows, as a number and a dot, how many pictures
/// were kept since the gallery was last opened. The count outlives the run.
class MobileScreenshotBrowerButton : public engine::Component {
public:
    static constexpr const char* kCountKey = "MobileScreenshotBrowerButton_ElementCount";

    static inline engine::RunLocal<engine::Ref<MobileScreenshotBrowerButton>> _instance;
    static inline engine::RunLocal<int> elementCount;

    engine::Ref<engine::Transform> dotFlag;
    engine::Ref<engine::Text> targetElementCountText;
    engine::Ref<engine::RectTransform> rootTransform;

    static MobileScreenshotBrowerButton* Instance();
    static int GetElementCount();
    static void SetElementCount(int count);
    static void FreshElementCount(int count);
    static void AddElementCount(int count);
    static void ClearElementCount();

    void FreshElementCount(bool withoutTween);
    void ShowScreenshotBrowser();
    void ShowScreenshotBrowserWithIndex();

    /// Added or reset in the scene editor: `rootTransform` becomes the button's own rectangle.
    void Reset();

    static void Describe(engine::Type<MobileScreenshotBrowerButton>& type);

    void Start() override;
};

}  // namespace MobileScreenshot
