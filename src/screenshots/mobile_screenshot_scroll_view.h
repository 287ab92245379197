#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "engine/widgets/scroll_view.h"
#include "screenshots/screenshot_data.h"

namespace engine {
class Button;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace MobileScreenshot {

class MobileScreenshotElement;
class MobileScreenshotManager;

/// The gallery: the saved screenshots one page at a time on a strip that loops round. A few
/// views (the page and `preLoadCountInSidee` on each side) are moved from end to end and
/// refilled as the strip glides; pictures are decoded when near and, with `preLoadDataLimit`
/// set, let go again when far. Page i sits at strip position -i x `pageDistance`.
class MobileScreenshotScrollView : public engine::Component {
public:
    bool setTimeScale = true;
    engine::Ref<MobileScreenshotManager> manager;
    int preLoadCountInSidee = 1;
    int preLoadDataLimit = -1;  ///< Decoded pictures kept round the page; -1 keeps all.
    bool loop = true;
    std::vector<ScreenshotData::Ptr> dataList;
    std::vector<engine::Ref<MobileScreenshotElement>> screenshotElementList;
    engine::Ref<MobileScreenshotElement> elementPrefab;
    engine::Color elementEmptyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::RectTransform> showPosition;
    float pagesOffset = 10;  ///< Canvas units between two pages.
    engine::Vec3 pageLocalPositionVector{0};
    engine::Ref<engine::RectTransform> pageRoot;
    float targetPagePosition = 0;
    float pageMoveSpeed = 800;   ///< Canvas units a second.
    float pageMoveDuration = 1;  ///< Seconds every glide takes.
    int loopClampCount = 5;
    engine::Ref<engine::Transform> loadingFlag;
    float rotationSpeed = 0;  ///< Degrees a second.
    engine::Ref<engine::Button> leftButton, rightButton;
    engine::Ref<engine::SceneObject> emptyListTip;
    engine::Ref<engine::Text> pageIndexText;
    std::string pageIndexFormat;
    engine::Ref<engine::ScrollView> pageScrollRect;
    int _currentDataIndex = 0;
    int _targetDataIndex = 0;
    bool onDraging = false;

    float pageDistance() const;
    float PagePosition() const;
    void SetPagePosition(float x);
    int CurrentDataIndex();
    void SetCurrentDataIndex(int value);
    int TargetDataIndex() const;
    void SetTargetDataIndex(int value);
    MobileScreenshotElement* currentElement();
    ScreenshotData::Ptr currentData();
    MobileScreenshotElement* Element(int index) const;
    ScreenshotData::Ptr Data(int index) const;
    static int RepeatIndex(int index, int count);
    float LimitPosition() const { return pageDistance() * static_cast<float>(preLoadCountInSidee); }

    void Load(const std::vector<ScreenshotData::Ptr>& list, int showIndex);
    void Init();
    void LoadAllSprites();
    void FreshPagePosition();
    void FreshElementDatas(int targetIndex);
    void FreshIndexTextInfo(int index);
    int CaculatePageIndex(float position) const;
    bool InPreLoadRange(int index, int showedIndex) const;
    void ShowPageElement(int targetIndex, bool withoutTween);
    void PageStep(int step);
    void PageStep(int step, bool withoutTween);
    void OnBeginDrag();
    void OnDrag() {}
    void OnEndDrag();
    int DataIndex(const MobileScreenshotElement* elemet) const;
    int DataIndex(int screenshotElementIndex) const;
    /// Decoded pictures held by the records now.
    int LoadedCount() const;

    /// Added or reset in the scene editor: the object takes the class's name.
    void Reset();

    static void Describe(engine::Type<MobileScreenshotScrollView>& type);

    void Update() override;

private:
    void JumpToGoal();
    bool ReleasesPictures() const;
    void SetButton(engine::Ref<engine::Button>& button, bool shown, bool interactable);
};

/// One picture view of the gallery or the popup.
class MobileScreenshotElement : public engine::Component {
public:
    engine::Ref<engine::RawImage> image;
    engine::Ref<MobileScreenshotScrollView> scrollView;
    engine::Ref<MobileScreenshotManager> manager;
    engine::Color emptyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Vec3 positionVector{0};
    ScreenshotData::Ptr data;

    float Width() const;
    float Position() const;
    void SetPosition(float x);
    void Load(const ScreenshotData::Ptr& targetData);
    void ReLoad();
    void Clear();
    bool ShowedFlag() const;
    /// The view shows a picture.
    bool HasSprite() const;

    /// Added or reset in the scene editor: `image` becomes the view's own picture.
    void Reset();

    static void Describe(engine::Type<MobileScreenshotElement>& type);

protected:
    void OnCreate() override;
};

/// The gallery's scroll view: moves the strip while it is dragged and tells the gallery when a
/// drag begins, goes on and ends.
class MobileScreenshotScrollRect : public engine::ScrollView {
public:
    engine::Event onBeginDragEvent, onDragEvent, onEndDragEvent;

    void OnBeginDrag(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;

    static void Describe(engine::Type<MobileScreenshotScrollRect>& type);
};

}  // namespace MobileScreenshot
