#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"

namespace engine {
class CanvasScaler;
}

namespace PromotSystem {

/// The screen's orientations as the device names them.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};
const char* OrientationName(ScreenOrientation o);

/// The device's screen turning: what it shows, how it is held, and what it may turn to. The
/// desktop's window is landscape or portrait by its shape and cannot be turned.
struct ScreenDevice {
    std::function<ScreenOrientation()> current;
    std::function<ScreenOrientation()> held;
    std::function<void(ScreenOrientation)> set;
    /// Landscape left, landscape right, portrait, portrait upside down.
    std::function<void(bool, bool, bool, bool)> setAutorotation;

    static ScreenDevice& Get();
    /// Back to the window's own shape.
    static void Reset();
};

struct ScreenOrientationConfig {
    std::string tempName;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    bool autorotateToPortrait = false;
    bool autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeRight = false;
    bool autorotateToLandscapeLeft = false;

    std::string ToString() const;
    bool IsAvailableOrientation(ScreenOrientation target) const;
    static ScreenOrientation ClampScreenOrientationType(ScreenOrientation value);
    static void Describe(engine::Type<ScreenOrientationConfig>& type);
};

/// Keeps a canvas's reference resolution turned with the screen, shows the objects meant for
/// the new orientation and tells its listeners. The promotion client's orientation rule.
class PromotCanvasOrientation : public engine::Component {
public:
    bool showDebugLog = false;
    engine::Event _canvasOrientationChangeEvent;
    std::vector<engine::Ref<engine::SceneObject>> portraitStateItems;
    std::vector<engine::Ref<engine::SceneObject>> landscapeStateItems;
    bool inChangeCanvasOrientation = false;
    bool detectCanvasOrientation = true;
    float detectCanvasOrientationDelay = 1;  ///< Seconds of real time after enabling.
    float detectCanvasOrientationLeft = 0.5f;
    bool setDeviceOrientation = false;
    ScreenOrientationConfig oldScreenOrientation;
    ScreenOrientationConfig targetScreenOrientation;

    /// Portrait or landscape (left) as the screen shows; on the desktop, by the window's shape.
    static ScreenOrientation screenOrientation();
    static ScreenOrientation deviceOrientation();

    engine::CanvasScaler* rootCanvasScaler();
    ScreenOrientation canvasOrientation();
    void CheckCanvasOrientation();
    void SetCanvasToOrientation(ScreenOrientation target);
    void SetScreenStateItems();
    void SetScreenStateItems(ScreenOrientation state);
    void TriggerOrientationChangeEvent() { _canvasOrientationChangeEvent.Invoke(); }
    void ChangeDeviceToTargetScreenOrientation() { SetDeviceToScreenOrientation(targetScreenOrientation); }
    void ChangeDeviceBackToScreenOrientation() { SetDeviceToScreenOrientation(oldScreenOrientation); }
    void SetDeviceToScreenOrientation(const ScreenOrientationConfig& config);

    static void Describe(engine::Type<PromotCanvasOrientation>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine ChangeRoutine(ScreenOrientation target);
    engine::Ref<engine::CanvasScaler> _rootCanvasScaler;
    engine::Ref<engine::Transform> _rootParentItem;
    bool looked_ = false;
};

}  // namespace PromotSystem

template <>
struct engine::EnumNames<PromotSystem::ScreenOrientation> {
    static constexpr const char* names[] = {"Unknown",       "Portrait",       "PortraitUpsideDown",
                                            "LandscapeLeft", "LandscapeRight", "AutoRotation"};
};
