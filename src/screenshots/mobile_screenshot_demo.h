#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Button;
class Camera;
class Text;
}  // namespace engine

namespace MobileScreenshot {

/// The screenshot demo scene: capture the screen, one camera or a list of cameras, clear the
/// folder, and a clock to the millisecond so that two captures can be told apart.
class MobileScreenshotDemo : public engine::Component {
public:
    engine::Ref<engine::Button> screenshotSingleCameraButton;
    engine::Ref<engine::Button> screenshotCameraListButton;
    engine::Ref<engine::Button> screenshotUIButton;
    std::vector<engine::Ref<engine::Camera>> cameraList;
    engine::Ref<engine::Text> timeText;

    void GetScreenshot();
    void GetScreenshotWithSingleCamera(int index);
    void GetScreenshotWithCameraList();
    void ClearAllScreenshots();

    static void Describe(engine::Type<MobileScreenshotDemo>& type);

    void Update() override;
};

}  // namespace MobileScreenshot
