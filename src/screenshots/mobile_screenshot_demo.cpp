/*
 * Connects the demo's buttons to the screenshot manager and redraws a running clock each frame.
 * Each capture passes its button's object along, so that the manager can disable that button until
 * the capture is finished. When no manager can be had, the buttons do nothing.
 */
#include "screenshots/mobile_screenshot_demo.h"

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "screenshots/mobile_screenshot_manager.h"

// Reachable by name: GetScreenshot, GetScreenshotWithSingleCamera (index),
// GetScreenshotWithCameraList, ClearAllScreenshots (the demo's buttons).

namespace MobileScreenshot {

namespace {
// An unset button gives null, which the manager accepts as a capture without a button to lock.
engine::SceneObject* ObjectOf(const engine::Ref<engine::Button>& b) { return b ? &b->Object() : nullptr; }
}  // namespace

void MobileScreenshotDemo::GetScreenshot() {
    if (auto* m = MobileScreenshotManager::Instance()) m->GetScreenshot(ObjectOf(screenshotUIButton), nullptr);
}

void MobileScreenshotDemo::GetScreenshotWithSingleCamera(int index) {
    auto* m = MobileScreenshotManager::Instance();
    // The index comes from the caller by name, so it is checked against the list on both sides.
    if (!m || index < 0 || index >= static_cast<int>(cameraList.size())) return;
    // An unset camera in the list arrives as null, and the manager then returns before taking its
    // lock.
    m->GetScreenshot(cameraList[static_cast<size_t>(index)].Get(), ObjectOf(screenshotSingleCameraButton));
}

void MobileScreenshotDemo::GetScreenshotWithCameraList() {
    auto* m = MobileScreenshotManager::Instance();
    if (!m) return;
    std::vector<engine::Camera*> cameras;
    for (auto& c : cameraList)
        if (c) cameras.push_back(c.Get());
    m->GetScreenshot(cameras, ObjectOf(screenshotCameraListButton));
}

void MobileScreenshotDemo::ClearAllScreenshots() {
    if (auto* m = MobileScreenshotManager::Instance()) m->ClearAllScreenshots();
}

void MobileScreenshotDemo::Update() {
    if (timeText) {
        auto& clock = GetEngine().GetClock();
        std::tm t = clock.LocalDate();
        // The fraction of the unscaled run time, so 12.5 seconds shows as 500. It keeps moving
        // while a popup has the game time frozen.
        int ms = static_cast<int>(std::fmod(clock.UnscaledTime(), 1.0) * 1000);
        timeText->SetText(fmt::format("{:02}:{:02}:{:02}  {:03}", t.tm_hour, t.tm_min, t.tm_sec, ms));
    }
    // Reacts to the release of the key, so holding it down does not ask to quit again and again.
    if (engine::Input::Get().GetKeyUp("Escape")) GetEngine().RequestQuit();
}

void MobileScreenshotDemo::Describe(engine::Type<MobileScreenshotDemo>& type) {
    using D = MobileScreenshotDemo;
    type.Field("screenshotSingleCameraButton", &D::screenshotSingleCameraButton)
        .Field("screenshotCameraListButton", &D::screenshotCameraListButton)
        .Field("screenshotUIButton", &D::screenshotUIButton)
        .Field("cameraList", &D::cameraList)
        .Field("timeText", &D::timeText)
        .Method("GetScreenshot", &D::GetScreenshot)
        .Method("GetScreenshotWithSingleCamera", &D::GetScreenshotWithSingleCamera)
        .Method("GetScreenshotWithCameraList", &D::GetScreenshotWithCameraList)
        .Method("ClearAllScreenshots", &D::ClearAllScreenshots);
}

}  // namespace MobileScreenshot
