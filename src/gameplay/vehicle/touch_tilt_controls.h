#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Toggle;
}
namespace services {
class TouchAxis;
class TouchPad;
class VirtualAxis;
}  // namespace services
class TwoStateButton;

/// Tilt steering into the touch-control kit: the device's sideways tilt times a multiplier.
class AccelerometerAxis : public engine::Component {
public:
    std::string axisName = "Horizontal";
    float gyroTiltMultiplier = 2;
    std::shared_ptr<services::TouchAxis> valueAxis;

    static void Describe(engine::Type<AccelerometerAxis>& type);
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

namespace CrossPlatform {

/// Tilt steering into the cross-platform virtual-axis service.
class AccelerometerAxis : public engine::Component {
public:
    std::string axisName = "Horizontal";
    float gyroTiltMultiplier = 2;
    std::shared_ptr<services::VirtualAxis> valueAxis;

    static void Describe(engine::Type<AccelerometerAxis>& type);
    void OnEnable() override;
    void Update() override;
};

/// A pedal button that sets a cross-platform axis: positive with its gear toggle on.
class ThrottleCtrl1 : public engine::Component {
public:
    engine::Ref<engine::Toggle> gears;
    std::string Name;

    void OnThrottleDown();
    void OnThrottleUp();
    static void Describe(engine::Type<ThrottleCtrl1>& type);
};

}  // namespace CrossPlatform

/// Steering by two on-screen buttons, eased towards full lock and back to the middle.
class MobileButtonDirHandle : public engine::Component {
public:
    std::string axisName = "Horizontal";
    float axisValue = 1;
    float responseSpeed = 3;        ///< Units a second towards +-1 while held.
    float returnToCentreSpeed = 3;  ///< Units a second back to 0.
    bool isDown = false;
    std::shared_ptr<services::TouchAxis> m_Axis;
    engine::Ref<engine::SceneObject> addButton;
    engine::Ref<engine::SceneObject> subButton;
    float nowValue = 0;
    bool isAdd = false;
    bool isSub = false;
    float lastDir = 1;

    void OnAddDown(engine::SceneObject* pressed);
    void OnAddUp(engine::SceneObject* pressed);
    void OnSubDown(engine::SceneObject* pressed);
    void OnSubUp(engine::SceneObject* pressed);

    static void Describe(engine::Type<MobileButtonDirHandle>& type);
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

/// The drive and reverse switch on the throttle pedal.
class DirCtrl : public engine::Component {
public:
    engine::Ref<services::TouchPad> button;
    engine::Ref<TwoStateButton> dButton;
    engine::Ref<TwoStateButton> rButton;
    bool isD = false;

    void OnUp();
    void OnDown();
    void OnOther();
    static void Describe(engine::Type<DirCtrl>& type);
    void Start() override;
};

/// Shows the control layout chosen in the settings: buttons, tilt or wheel.
class CarControlUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> contrls;

    /// The layout saved under "CtrlType"; 0 when never saved.
    static int nowTypeId();
    void ChangeCtrl(int index);
    void ChangeTo1() { ChangeCtrl(0); }
    void ChangeTo2() { ChangeCtrl(1); }
    void ChangeTo3() { ChangeCtrl(2); }
    static void Describe(engine::Type<CarControlUI>& type);
    void Start() override { ChangeCtrl(nowTypeId()); }
};
