/*
 * Turns device tilt and on-screen buttons into axis values, and switches the gear and the visible
 * control layout. Two axis services are fed separately: the touch-control kit, where a component
 * owns an axis object and registers it while enabled, and the virtual-axis service, where axes are
 * obtained or set by name. Tilt and eased button steering are pushed every frame; pedals, gears
 * and layouts change only when called.
 */
#include "gameplay/vehicle/touch_tilt_controls.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/selectable.h"
#include "services/controls/input_kits.h"
#include "services/controls/onscreen_controls.h"
#include "shell/sound_setting.h"
#include "ui/small_widgets.h"

namespace {
// Without an input system the tilt reads as 0, which leaves the steering centred.
float TiltX() {
    auto* input = engine::Engine::Current().TryGet<engine::Input>();
    return input ? input->Acceleration().x : 0.0f;
}
}  // namespace

// ---- Tilt ----

void AccelerometerAxis::OnEnable() {
    // The axis object is made once and kept, so disabling and enabling again registers the same
    // one.
    if (!valueAxis) valueAxis = std::make_shared<services::TouchAxis>(axisName);
    services::TouchControls::Get().RegisterAxis(valueAxis);
}

void AccelerometerAxis::Update() {
    // The product is not clamped here: a tilt of 0.3 with the default multiplier of 2 gives 0.6,
    // and a tilt of 0.8 gives 1.6.
    if (valueAxis) valueAxis->SetValue(TiltX() * gyroTiltMultiplier);
}

void AccelerometerAxis::OnDisable() {
    if (valueAxis) services::TouchControls::Get().UnregisterAxis(valueAxis);
}

void AccelerometerAxis::Describe(engine::Type<AccelerometerAxis>& type) {
    type.Field("axisName", &AccelerometerAxis::axisName)
        .Field("gyroTiltMultiplier", &AccelerometerAxis::gyroTiltMultiplier);
}

namespace CrossPlatform {

void AccelerometerAxis::OnEnable() {
    // The axis of that name when the service has one, else a new one.
    valueAxis = services::VirtualAxes::Get().RegisterVirtualAxis(axisName);
}

void AccelerometerAxis::Update() {
    if (valueAxis) valueAxis->Update(TiltX() * gyroTiltMultiplier);
}

void AccelerometerAxis::Describe(engine::Type<AccelerometerAxis>& type) {
    type.Field("axisName", &AccelerometerAxis::axisName)
        .Field("gyroTiltMultiplier", &AccelerometerAxis::gyroTiltMultiplier);
}

// The gear is read at the moment of the press. Flipping the toggle while the pedal is held does
// not change the sign until the next press.
void ThrottleCtrl1::OnThrottleDown() {
    auto& axes = services::VirtualAxes::Get();
    if (gears && gears->GetIsOn())
        axes.SetAxisPositive(Name);
    else
        axes.SetAxisNegative(Name);
}

void ThrottleCtrl1::OnThrottleUp() { services::VirtualAxes::Get().SetAxisZero(Name); }

void ThrottleCtrl1::Describe(engine::Type<ThrottleCtrl1>& type) {
    type.Field("gears", &ThrottleCtrl1::gears)
        .Field("Name", &ThrottleCtrl1::Name)
        .Method("OnThrottleDown", &ThrottleCtrl1::OnThrottleDown)
        .Method("OnThrottleUp", &ThrottleCtrl1::OnThrottleUp);
}

}  // namespace CrossPlatform

// ---- Steering buttons ----

void MobileButtonDirHandle::OnCreate() {
    // The handlers hold this reference and test it on every event, because the listeners sit on
    // the button objects and not on this component.
    engine::Ref<MobileButtonDirHandle> self(this);
    auto listen = [&](engine::SceneObject* button, void (MobileButtonDirHandle::*down)(engine::SceneObject*),
                      void (MobileButtonDirHandle::*up)(engine::SceneObject*)) {
        if (!button) return;
        auto& l = engine::PointerListener::On(*button);
        l.Add(engine::PointerHandler::kDown, [self, down](engine::SceneObject& o, engine::PointerEvent&) {
            if (self) (self.Get()->*down)(&o);
        });
        l.Add(engine::PointerHandler::kUp, [self, up](engine::SceneObject& o, engine::PointerEvent&) {
            if (self) (self.Get()->*up)(&o);
        });
    };
    listen(addButton.Get(), &MobileButtonDirHandle::OnAddDown, &MobileButtonDirHandle::OnAddUp);
    listen(subButton.Get(), &MobileButtonDirHandle::OnSubDown, &MobileButtonDirHandle::OnSubUp);
}

void MobileButtonDirHandle::OnEnable() {
    if (!m_Axis) m_Axis = std::make_shared<services::TouchAxis>(axisName);
    services::TouchControls::Get().RegisterAxis(m_Axis);
}

void MobileButtonDirHandle::OnDisable() {
    if (m_Axis) services::TouchControls::Get().UnregisterAxis(m_Axis);
}

void MobileButtonDirHandle::OnAddDown(engine::SceneObject*) {
    isAdd = true;
    lastDir = 1;
}
void MobileButtonDirHandle::OnAddUp(engine::SceneObject*) { isAdd = false; }
void MobileButtonDirHandle::OnSubDown(engine::SceneObject*) {
    isSub = true;
    lastDir = -1;
}
void MobileButtonDirHandle::OnSubUp(engine::SceneObject*) { isSub = false; }

// Eases the value instead of jumping. At a response speed of 3 and a frame of 0.02 s the step is
// 0.06, so centre to full lock takes about a third of a second and lock to lock twice that.
void MobileButtonDirHandle::Update() {
    float dt = GetEngine().GetClock().DeltaTime();
    float goal = 0, rate = returnToCentreSpeed;
    if (isAdd && isSub) {
        // Letting go of the newer button falls back to the older one, whose flag is still set.
        goal = lastDir;  // The newer press wins.
        rate = responseSpeed;
    } else if (isAdd) {
        goal = 1;
        rate = responseSpeed;
    } else if (isSub) {
        goal = -1;
        rate = responseSpeed;
    }
    // The step stops at the goal, so the value cannot swing past full lock or the centre.
    nowValue = engine::MoveTowards(nowValue, goal, rate * dt);
    if (m_Axis) m_Axis->SetValue(nowValue);
}

void MobileButtonDirHandle::Describe(engine::Type<MobileButtonDirHandle>& type) {
    type.Field("axisName", &MobileButtonDirHandle::axisName)
        .Field("axisValue", &MobileButtonDirHandle::axisValue)
        .Field("responseSpeed", &MobileButtonDirHandle::responseSpeed)
        .Field("returnToCentreSpeed", &MobileButtonDirHandle::returnToCentreSpeed)
        .State("isDown", &MobileButtonDirHandle::isDown)
        .Field("addButton", &MobileButtonDirHandle::addButton)
        .Field("subButton", &MobileButtonDirHandle::subButton)
        .State("nowValue", &MobileButtonDirHandle::nowValue)
        .State("isAdd", &MobileButtonDirHandle::isAdd)
        .State("isSub", &MobileButtonDirHandle::isSub)
        .State("lastDir", &MobileButtonDirHandle::lastDir);
}

// ---- Gear switch ----

void DirCtrl::Start() {
    // OnUp flips the state, so clearing it first makes the switch begin in drive with a multiplier
    // of 1.
    isD = false;
    OnUp();
}

void DirCtrl::OnUp() {
    engine::LogInfo("OnDown");
    OnOther();
}

void DirCtrl::OnDown() {
    engine::LogInfo("OnDown");
    OnOther();
}

// Flips between drive and reverse on every call, so one press must lead to exactly one call. The
// state changes even when the pedal or a button is unset; those parts are just skipped.
void DirCtrl::OnOther() {
    services::TouchAxis* axis = button ? button->axis.get() : nullptr;
    if (isD) {
        isD = false;
        if (axis) axis->multiplier = -1;
        // The old button is reset before the new one is selected, so the two are not both shown as
        // selected.
        if (dButton) dButton->ChangeToNormal();
        if (rButton) rButton->ChangeToSelect();
    } else {
        isD = true;
        if (axis) axis->multiplier = 1;
        if (rButton) rButton->ChangeToNormal();
        if (dButton) dButton->ChangeToSelect();
    }
}

void DirCtrl::Describe(engine::Type<DirCtrl>& type) {
    type.Field("button", &DirCtrl::button)
        .Field("dButton", &DirCtrl::dButton)
        .Field("rButton", &DirCtrl::rButton)
        .State("isD", &DirCtrl::isD)
        .Method("OnUp", &DirCtrl::OnUp)
        .Method("OnDown", &DirCtrl::OnDown)
        .Method("OnOther", &DirCtrl::OnOther);
}

// ---- Layouts ----

int CarControlUI::nowTypeId() { return CtrlChoose::TypeId_PrefsValue(); }

void CarControlUI::ChangeCtrl(int index) {
    // A stored layout that does not exist leaves the layouts as they are.
    if (index < 0 || static_cast<size_t>(index) >= contrls.size()) return;
    // Every layout is hidden before the chosen one is shown, so this order leaves the chosen one
    // visible even if the same object is listed twice.
    for (auto& c : contrls)
        if (c) c->SetActive(false);
    if (auto& chosen = contrls[static_cast<size_t>(index)]) chosen->SetActive(true);
}

void CarControlUI::Describe(engine::Type<CarControlUI>& type) {
    type.Field("contrls", &CarControlUI::contrls)
        .Method("ChangeCtrl", &CarControlUI::ChangeCtrl)
        .Method("ChangeTo1", &CarControlUI::ChangeTo1)
        .Method("ChangeTo2", &CarControlUI::ChangeTo2)
        .Method("ChangeTo3", &CarControlUI::ChangeTo3);
}
