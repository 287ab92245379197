#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/text_layout.h"
#include "screenshots/screenshot_data.h"

namespace engine {
class Camera;
enum class Platform;
}  // namespace engine

namespace MobileScreenshot {

class MobileScreenshotAutoShow;
class MobileScreenshotElement;
class MobileScreenshotScrollView;

/// Takes screenshots of the running game, shrinks and stamps them with the logo, and saves them
/// in the game's picture folder, newest first by name; hands each to the popup, and opens the
/// gallery over the saved ones.
class MobileScreenshotManager : public engine::Component {
public:
    using Callback = std::function<void(const ScreenshotData::Ptr&)>;

    engine::Ref<MobileScreenshotAutoShow> screenshotAutoShow;  ///< Every capture needs it.
    std::string screenshotLogo;                                ///< A picture path; "" stamps nothing.
    float screenshotLogoAlpha = 1;
    engine::TextAnchor screenshotLogotAnchor = engine::TextAnchor::LowerRight;
    bool addLogo = true;
    bool limitScreenshotSize = true;
    engine::Vec2 screenshotTargetSize{1920, 1080};    ///< Pixels; the fit size once initialised.
    std::vector<std::string> screenshotFilePathList;  ///< The files the gallery last listed.
    std::vector<ScreenshotData::Ptr> dataList;        ///< The gallery's records.
    engine::Ref<MobileScreenshotScrollView> scrollViewCanvas;
    ScreenshotData::Ptr currnetScreenshotData = std::make_shared<ScreenshotData>();
    std::string pictureFormat = "jpg";  ///< "jpg" or "" saves JPEG, anything else PNG.
    bool inProcess = false;
    engine::Ref<engine::SceneObject> screenshotButton;
    bool initFlag = false;
    Callback getScreenshotCallbackAction;

    static inline engine::RunLocal<engine::Ref<MobileScreenshotManager>> _instance;
    /// The resolved folder, shared for the rest of the run; "" until resolved.
    static inline engine::RunLocal<std::string> targetSaveFolderPath;
    static const std::vector<std::string>& invalidCharList();

    static MobileScreenshotManager* Instance();
    static std::string GetScreenshotFolder();
    static std::string FolderSeparatedStr(const std::string& path);
    static std::string RemoveInvlidFileNameChar(std::string filename);
    static std::string GetFullFileName(const std::string& formatStr);
    static ScreenshotData::Ptr TextureToFile(const std::shared_ptr<engine::Picture>& tex, const std::string& path);
    /// The saved screenshots, .jpg and .png files only, newest first.
    static std::vector<std::string> LoadScreenshotPaths();
    template <class T>
    static std::string GetShortTypeName();
    static engine::Vec2 GetFitScreenSize(engine::Vec2 initSize);
    /// Where a device keeps the game's screenshots, before the folder is tried.
    static std::string ScreenshotFolderFor(engine::Platform platform, const std::string& dataFolder,
                                           const std::string& picturesFolder, const std::string& productName);

    void Init();
    /// Captures the whole screen at the end of this frame; the record arrives in `callback`.
    void GetScreenshot(engine::SceneObject* evt, Callback callback);
    /// The form a button calls: the button passes its own object.
    void GetScreenshotFromButton(const engine::Ref<engine::SceneObject>& evt);
    ScreenshotData::Ptr GetScreenshot(engine::Camera* targetCamera, engine::SceneObject* evt);
    ScreenshotData::Ptr GetScreenshot(const std::vector<engine::Camera*>& targetCameraList, engine::SceneObject* evt);
    ScreenshotData::Ptr CaptureCameraScreenshot(const std::vector<engine::Camera*>& cameraList,
                                                const std::string& path);
    ScreenshotData::Ptr CaptureCameraScreenshot(const std::vector<engine::Camera*>& cameraList, int width, int height,
                                                const std::string& path);
    std::shared_ptr<engine::Picture> DealScreenShot(std::shared_ptr<engine::Picture> source);
    void LockScreenshotProcess(engine::SceneObject* evt);
    void UnlockScreenshotProcess();
    void CheckAutoShowScreenshotElement(const ScreenshotData::Ptr& data);
    void GetScreenshotResult(const ScreenshotData::Ptr& data);
    engine::Routine RenderScreenToTexture(Callback callback);
    /// One of the views of the list shows `data`.
    bool CheckPreloadScreenshotFlag(const std::vector<engine::Ref<MobileScreenshotElement>>& preloadList,
                                    const ScreenshotData::Ptr& data) const;
    void ClearAllScreenshots();
    /// Opens the gallery at page `index`; -1 keeps the page it showed last.
    void Show(int index);
    void Hide();
    /// Added or reset in the scene editor: the object takes the class's name.
    void Reset();

    static void Describe(engine::Type<MobileScreenshotManager>& type);

protected:
    void OnCreate() override;

private:
    /// Pauses for the popup, remembering what to go back to if the popup refuses the picture.
    void PauseForPopup();
    /// The popup holds the time scale from the capture on.
    bool pausedForPopup_ = false;
};

template <class T>
std::string MobileScreenshotManager::GetShortTypeName() {
    std::string name = engine::ClassNameOf(typeid(T));
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace MobileScreenshot
