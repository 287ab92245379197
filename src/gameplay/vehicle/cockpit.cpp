/*
 * Runs the player vehicle's cockpit: dashboard buttons, lamps, gauges, wipers, horn, radio and
 * sounds. CarMachineCtrl is the hub. Its Start creates the dashboard, then wires the buttons found
 * there to its handlers, so that order matters. The handlers change small state fields such as
 * backFlashType and swperOn, while Update copies the drive's speed, rpm and engine state to the
 * widgets every frame. Blinking and the reversing beep run as repeating calls by name, and bars
 * and wipers run as looping tweens that have to be killed before new ones start. The remaining
 * components work on their own from the input axes.
 */
#include "gameplay/vehicle/cockpit.h"

#include "engine/physics/collider.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/level/car_park_game_rule.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "services/audio/audio_manager.h"
#include "services/controls/input_kits.h"
#include "services/controls/onscreen_controls.h"
#include "services/tween/tween.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/sound_setting.h"
#include "ui/small_widgets.h"

// Reachable by name:
//   CarMachineCtrl::TwoFlash, LeftFlash, RightFlash, OnSwper, OnCarLight, OnTrumpet, OnEngineStart
//   CarMachineCtrl::BackFreash          the blink step, every 0.5 s while an indicator is on
//   CarInsideRadio::StartPlay, StopPlay the level's music button
//   CarLightsCtrl::PlayBackSound        the reversing beep, every second while backing up

namespace {
/// Metres a second of impact that shake the camera.
constexpr float kShakeSpeed = 5;

// Start passes this name to Instantiate and then looks for a TruckUi inside the result. If either
// is missing, ui stays null and the cockpit runs with its in-cab instruments alone.
constexpr const char* kDashboardTemplate = "MobileCarControl";
constexpr float kBlinkInterval = 0.5f;       ///< Seconds of game time.
constexpr float kWheelLock = 540;            ///< Steering wheel degrees at full lock.
constexpr float kWheelTurnSpeed = 300;       ///< Degrees a second.
// The factor applies to the speed after speedRate, so it has to fit the same scale as the number
// shown in the speed text.
constexpr float kDashSpeedNeedle = -1.375f;  ///< Dashboard speed needle, degrees per shown km/h.
// This is compared with the drive's own speed, before speedRate. With the default rate of 1.5, the
// change comes when the display shows 15.
constexpr float kHotBelowSpeed = 10;         ///< km/h under which the engine cools.
constexpr float kHotNeedle = -40;            ///< Degrees of the temperature needle when warm.
constexpr float kSqualStopSpeed = 1;         ///< m/s under which a held brake squeals.
// Keep this above kSqualStopSpeed. The gap between the two stops a vehicle that creeps around one
// threshold from squealing again and again.
constexpr float kSqualRearmSpeed = 2;        ///< m/s over which the squeal may play again.
constexpr float kReversingSpeed = 2;         ///< m/s backwards that sets the beeper off.
const engine::Color kTellTaleOn{0, 1, 0, 1};
// Zero alpha hides an image without deactivating its object. The headlight tell-tales use this
// when off, whereas the indicator tell-tales go back to plain white and stay visible.
const engine::Color kHidden{1, 1, 1, 0};

// The cockpit components read their axes from the on-screen controls through this helper. TLJHear
// is the exception and asks services::SteeringAxis instead.
float Axis(const char* name) { return services::TouchControls::Get().GetAxis(name); }

/// The shared rule of every steering wheel: it follows the steering axis, a turn and a half each
/// way, at a hand's speed, turning about its column only.
void TurnSteeringWheel(float& angle, engine::Transform* wheel, float dt) {
    // The angle lives in the caller's field because it runs to 540 either way, and a rotation read
    // back from the transform could not tell 540 from 180. From centre to full lock takes 540 /
    // 300 = 1.8 seconds. It keeps following the axis even when there is no wheel to turn.
    angle = engine::MoveTowards(angle, Axis("Horizontal") * kWheelLock, kWheelTurnSpeed * dt);
    if (!wheel) return;
    engine::Vec3 e = wheel->LocalEulerAngles();
    // Only z is replaced; x and y are read back first so that the tilt of the column survives.
    wheel->SetLocalEulerAngles(engine::Vec3(e.x, e.y, angle));
}

// Sets the angle at once, for gauges that follow their value directly. x and y are forced to zero,
// so a needle has to be modelled to turn about its local z.
void SetNeedle(engine::Transform* needle, float z) {
    if (needle) needle->SetLocalEulerAngles(engine::Vec3(0, 0, z));
}

/// Turns a needle towards a local angle about z by at most `maxDegrees`.
void TurnNeedleTowards(engine::Transform* needle, float z, float maxDegrees) {
    if (!needle) return;
    engine::Quat from = needle->LocalRotation();
    engine::Quat to = engine::EulerToQuat(engine::Vec3(0, 0, z));
    // The rotation that leads from the current pose to the target is inverse(from) * to, and its
    // angle is the distance still to go.
    float apart = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
    // A quaternion and its negative are the same pose, so the angle can come out the long way
    // round: 350 degrees here really means 10.
    if (apart > 180) apart = 360 - apart;
    // Close enough to finish in this step, so land exactly on the target. The second test also
    // covers a zero step with the needle already there, which would otherwise divide by zero
    // below.
    if (apart <= maxDegrees || apart <= 1e-4f) {
        needle->SetLocalRotation(to);
        return;
    }
    // Slerp takes a fraction, not degrees. With 40 degrees to go and 0.5 allowed, it moves 0.5 /
    // 40 = 0.0125 of the way.
    needle->SetLocalRotation(glm::slerp(from, to, maxDegrees / apart));
}

// This helper and the ones below ignore empty references, so a vehicle that lacks a lamp, image,
// text or button needs no checks at the call sites.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

void SetColor(const engine::Ref<engine::Image>& image, const engine::Color& c) {
    if (image) image->color = c;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& s) {
    if (text) text->SetText(s);
}

void Select(TwoStateButton* button, bool selected) {
    if (!button) return;
    if (selected)
        button->ChangeToSelect();
    else
        button->ChangeToNormal();
}

}  // namespace

// ---- CarInsideRadio ----

void CarInsideRadio::Describe(engine::Type<CarInsideRadio>& type) {
    type.Field("bars", &CarInsideRadio::bars)
        .Method("StartPlay", &CarInsideRadio::StartPlay)
        .Method("StopPlay", &CarInsideRadio::StopPlay);
}

// Gives every bar its own random start height, peak and period, so the bars drift out of step and
// look like music. Calling it again simply restarts the dance with new numbers.
void CarInsideRadio::StartPlay() {
    auto& random = GetEngine().GetRandom();
    for (auto& bar : bars) {
        if (!bar) continue;
        auto& tweens = tween::Service::Get();
        // The old tween has to go first. It loops forever, and two tweens on one bar would both
        // write its size. Kill finds it through the target set at the end of the chain.
        tweens.Kill(*bar);
        bar->SetSizeDelta(engine::Vec2(15, static_cast<float>(random.Range(0, 30))));
        // The callbacks hold their own copy of the reference and test it on every call, because
        // the tween outlives this function and may run after the bar has gone.
        engine::Ref<engine::RectTransform> r = bar;
        tweens
            .To<engine::Vec2>([r] { return r ? r->SizeDelta() : engine::Vec2(0); },
                              [r](engine::Vec2 v) {
                                  if (r) r->SetSizeDelta(v);
                              },
                              engine::Vec2(15, static_cast<float>(random.Range(50, 113))), random.Range(0.3f, 0.5f))
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::InOutSine)
            .SetTarget(bar.Get());
    }
}

// Ends the endless loops and lets every bar sink from its present height to zero in half a second.
// The width stays at the 15 that StartPlay uses.
void CarInsideRadio::StopPlay() {
    for (auto& bar : bars) {
        if (!bar) continue;
        auto& tweens = tween::Service::Get();
        tweens.Kill(*bar);
        engine::Ref<engine::RectTransform> r = bar;
        tweens
            .To<engine::Vec2>([r] { return r ? r->SizeDelta() : engine::Vec2(0); },
                              [r](engine::Vec2 v) {
                                  if (r) r->SetSizeDelta(v);
                              },
                              engine::Vec2(15, 0), 0.5f)
            .SetTarget(bar.Get());
    }
}

// ---- TruckUi ----

void TruckUi::Describe(engine::Type<TruckUi>& type) {
    type.Field("twoFlashButton", &TruckUi::twoFlashButton)
        .Field("leftFlashButton", &TruckUi::leftFlashButton)
        .Field("rightFlashButton", &TruckUi::rightFlashButton)
        .Field("wiperButton", &TruckUi::wiperButton)
        .Field("carLightButton", &TruckUi::carLightButton)
        .Field("trumpetButton", &TruckUi::trumpetButton)
        .Field("engineButton", &TruckUi::engineButton)
        .Field("carRunDir", &TruckUi::carRunDir)
        .Field("speedArrow", &TruckUi::speedArrow)
        .Field("rpmArrow", &TruckUi::rpmArrow)
        .Field("waterArrow", &TruckUi::waterArrow)
        .Field("speedText", &TruckUi::speedText)
        .Field("dirText", &TruckUi::dirText);
}

// The fallback of 1 matters to UpdateGear, which takes any other value as reverse: a pedal whose
// axis is not set up yet shows as drive.
float TruckUi::GearMultiplier() const { return carRunDir && carRunDir->axis ? carRunDir->axis->multiplier : 1; }

// ---- CarMachineCtrl ----

void CarMachineCtrl::Describe(engine::Type<CarMachineCtrl>& type) {
    type.Field("leftBackLight", &CarMachineCtrl::leftBackLight)
        .Field("rightBackLight", &CarMachineCtrl::rightBackLight)
        .Field("backRunLight", &CarMachineCtrl::backRunLight)
        .Field("breakLight", &CarMachineCtrl::breakLight)
        .Field("swperRight", &CarMachineCtrl::swperRight)
        .Field("swperLeft", &CarMachineCtrl::swperLeft)
        .Field("nearLight", &CarMachineCtrl::nearLight)
        .Field("farLight", &CarMachineCtrl::farLight)
        .Field("driverPeople", &CarMachineCtrl::driverPeople)
        .Field("leftFlashUiLight", &CarMachineCtrl::leftFlashUiLight)
        .Field("rightFlashUiLight", &CarMachineCtrl::rightFlashUiLight)
        .Field("nearUiLight", &CarMachineCtrl::nearUiLight)
        .Field("farUiLight", &CarMachineCtrl::farUiLight)
        .Field("noLightUi", &CarMachineCtrl::noLightUi)
        .Field("dirText", &CarMachineCtrl::dirText)
        .Field("speedText", &CarMachineCtrl::speedText)
        .Field("steeringWheel", &CarMachineCtrl::steeringWheel)
        .Field("insideSpeedArrow", &CarMachineCtrl::insideSpeedArrow)
        .Field("insideRpmArrow", &CarMachineCtrl::insideRpmArrow)
        .Field("insideWaterArrow", &CarMachineCtrl::insideWaterArrow)
        .Field("radioui", &CarMachineCtrl::radioui)
        .Field("flashSoundClip", &CarMachineCtrl::flashSoundClip)
        .Field("breakSoundClip", &CarMachineCtrl::breakSoundClip)
        .State("backFlashType", &CarMachineCtrl::backFlashType)
        .State("backLightIsOn", &CarMachineCtrl::backLightIsOn)
        .State("swperOn", &CarMachineCtrl::swperOn)
        .State("carLightState", &CarMachineCtrl::carLightState)
        .State("ui", &CarMachineCtrl::ui)
        .State("canBreak", &CarMachineCtrl::canBreak)
        .State("flashAudio", &CarMachineCtrl::flashAudio)
        .State("breakAudio", &CarMachineCtrl::breakAudio)
        .State("nowWheelAngle", &CarMachineCtrl::nowWheelAngle)
        .Field("speedRate", &CarMachineCtrl::speedRate)
        .Field("EngineRPMs", &CarMachineCtrl::EngineRPMs)
        .Field("EngineRPMs_2", &CarMachineCtrl::EngineRPMs_2)
        .Field("SpeedRPMs", &CarMachineCtrl::SpeedRPMs)
        .Method("TwoFlash", &CarMachineCtrl::TwoFlash)
        .Method("LeftFlash", &CarMachineCtrl::LeftFlash)
        .Method("RightFlash", &CarMachineCtrl::RightFlash)
        .Method("StartBackFreash", &CarMachineCtrl::StartBackFreash)
        .Method("BackFreash", &CarMachineCtrl::BackFreash)
        .Method("OnSwper", &CarMachineCtrl::OnSwper)
        .Method("OnCarLight", &CarMachineCtrl::OnCarLight)
        .Method("OnTrumpet", &CarMachineCtrl::OnTrumpet)
        .Method("OnEngineStart", &CarMachineCtrl::OnEngineStart);
}

// The flag records that the search was made, not that it succeeded. A miss is remembered too, so a
// drive added after the first call is not picked up, and callers have to be ready for null.
vehicle::VehicleDrive* CarMachineCtrl::targetCar() {
    if (!targetCarLooked_) {
        targetCar_ = engine::Ref<vehicle::VehicleDrive>(GetComponent<vehicle::VehicleDrive>());
        targetCarLooked_ = true;
    }
    return targetCar_.Get();
}

void CarMachineCtrl::OnCollisionEnter(const engine::Collision& collision) {
    // Needs a real contact and at least 5 m/s between the two bodies, so gentle nudges while
    // parking leave the camera still.
    bool hard = !collision.contacts.empty() && glm::length(collision.relativeVelocity) >= kShakeSpeed;
    if (!hard) return;
    engine::LogInfo("Shake");
    if (CarParkGameRule* rules = CarParkGameRule::single->Get())
        if (SmoothFollow* camera = rules->followCamera.Get()) camera->ShakeCamera(0.5f, 1, 50, 90, false);
}

// Puts the lamps and tell-tales in the state that matches the fields' defaults: no indicator,
// headlights at 0, the "no light" image showing. Then it builds the dashboard, the sounds and the
// radio display.
void CarMachineCtrl::Start() {
    SetActive(leftBackLight, false);
    SetActive(rightBackLight, false);
    SetActive(backRunLight, false);
    SetActive(breakLight, false);
    SetColor(nearUiLight, kHidden);
    SetColor(farUiLight, kHidden);
    SetColor(noLightUi, engine::kWhite);
    SetActive(driverPeople, true);
    if (auto* dashboard = GetEngine().Instantiate(kDashboardTemplate))
        ui = engine::Ref<TruckUi>(dashboard->GetComponentInChildren<TruckUi>(true));
    // Has to follow the creation of the dashboard, since it returns at once while ui is null.
    WireButtons();
    MakeAudio();
    // The bars follow the music setting as it stands at this moment. Later changes reach them
    // through StartPlay and StopPlay.
    if (radioui) {
        if (SoundSetting::MusicMuted())
            radioui->StopPlay();
        else
            radioui->StartPlay();
    }
}

void CarMachineCtrl::WireButtons() {
    if (!ui) return;
    engine::Ref<CarMachineCtrl> self(this);
    // Takes a plain Component so that both TwoStateButton and Button fields can be passed. The
    // click event comes from the Button on the same object, and a widget without one is skipped.
    auto wire = [&](engine::Component* widget, void (CarMachineCtrl::*handler)()) {
        auto* button = widget ? widget->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        // The listener is held by the dashboard's button, not by this component, so it checks its
        // reference before calling the handler.
        button->onClick.AddListener([self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    wire(ui->twoFlashButton.Get(), &CarMachineCtrl::TwoFlash);
    wire(ui->leftFlashButton.Get(), &CarMachineCtrl::LeftFlash);
    wire(ui->rightFlashButton.Get(), &CarMachineCtrl::RightFlash);
    wire(ui->wiperButton.Get(), &CarMachineCtrl::OnSwper);
    wire(ui->carLightButton.Get(), &CarMachineCtrl::OnCarLight);
    wire(ui->trumpetButton.Get(), &CarMachineCtrl::OnTrumpet);
    wire(ui->engineButton.Get(), &CarMachineCtrl::OnEngineStart);
}

// Creates both sounds through the drive. Without a drive the two references stay as they were,
// which is why the users of flashAudio and breakAudio test them first.
void CarMachineCtrl::MakeAudio() {
    auto* drive = targetCar();
    if (!drive) return;
    auto make = [&](const char* name, const std::string& clip, float volume, bool loop, bool play) {
        auto* c = drive->CreateAudioSource({name, clip, 20, 100, volume, loop, play});
        return engine::Ref<engine::AudioSource>(dynamic_cast<engine::AudioSource*>(c));
    };
    // The indicator tick starts now, looping at volume 0, and Update makes it heard by raising the
    // volume. The brake squeal is a one-shot that waits for UpdateBrakeSqueal.
    flashAudio = make("flashSound", flashSoundClip, 0, true, true);
    breakAudio = make("breakSound", breakSoundClip, 1, false, false);
}

void CarMachineCtrl::Update() {
    float dt = GetEngine().GetClock().DeltaTime();
    auto* drive = targetCar();
    float speed = drive ? drive->speed : 0;
    UpdateGear();
    SetActive(breakLight, Axis("Jump") == 1);
    // The button's look is taken from the drive every frame instead of being flipped on a press,
    // so it stays right however the engine was started or stopped.
    if (ui) Select(ui->engineButton.Get(), drive && drive->engineRunning);
    // The loop is muted, not stopped, when no indicator is on.
    if (flashAudio) flashAudio->volume = backFlashType != 0 ? 1.0f : 0.0f;
    UpdateBrakeSqueal();
    UpdateNeedles(speed, dt);
    UpdateSpeedTexts(speed);
    TurnSteeringWheel(nowWheelAngle, steeringWheel.Get(), dt);
}

void CarMachineCtrl::UpdateGear() {
    // Reverse needs a dashboard: without one the multiplier cannot be read, the reversing lamp
    // stays off and the in-cab text shows D.
    bool reverse = ui && ui->GearMultiplier() != 1;
    SetActive(backRunLight, reverse);
    const char* letter = reverse ? "R" : "D";
    if (ui) SetText(ui->dirText, letter);
    SetText(dirText, letter);
}

void CarMachineCtrl::UpdateBrakeSqueal() {
    auto* drive = targetCar();
    auto* body = drive ? drive->Body() : nullptr;
    if (!body) return;
    // Speed along the vehicle's own length, without its sign, so backing up counts like driving
    // forward and sideways sliding does not count.
    float forward = std::abs(GetTransform().InverseTransformDirection(body->Velocity()).z);
    // Plays once per stop. Slowing from 3 m/s with the brake held, canBreak is already true and
    // the squeal sounds below 1 m/s; creeping up to 1.5 does not arm it again, passing 2 does. As
    // canBreak starts false, a vehicle that has not moved yet makes no squeal.
    if (Axis("Jump") > 0.5f && breakAudio && !breakAudio->IsPlaying() && forward < kSqualStopSpeed && canBreak) {
        canBreak = false;
        breakAudio->Play();
    }
    if (forward > kSqualRearmSpeed) canBreak = true;
}

void CarMachineCtrl::UpdateNeedles(float speed, float dt) {
    float rpm = targetCar() ? targetCar()->engineRPM : 0;
    // The needle aims at 0 when slow and at -40 otherwise. Passing dt as the largest step below
    // means one degree a second, so a full sweep takes 40 seconds.
    float warm = speed < kHotBelowSpeed ? 0 : kHotNeedle;
    if (ui) {
        TurnNeedleTowards(ui->waterArrow.Get(), warm, dt);
        SetNeedle(ui->rpmArrow.Get(), rpm * EngineRPMs);
        // With the default rate, a drive speed of 40 is shown as 60 and turns this needle to 60 *
        // -1.375 = -82.5 degrees. The in-cab needle has its own factor, SpeedRPMs, for its own
        // dial.
        SetNeedle(ui->speedArrow.Get(), speed * kDashSpeedNeedle * speedRate);
    }
    TurnNeedleTowards(insideWaterArrow.Get(), warm, dt);
    SetNeedle(insideRpmArrow.Get(), rpm * EngineRPMs_2);
    SetNeedle(insideSpeedArrow.Get(), speed * SpeedRPMs * speedRate);
}

void CarMachineCtrl::UpdateSpeedTexts(float speed) {
    // Cuts the fraction instead of rounding: 33.5 * 1.5 = 50.25 shows 50, and a slight backward
    // roll of -0.4 shows 0 with no minus sign, because the conversion to int drops it.
    std::string shown = std::to_string(static_cast<int>(std::trunc(speed * speedRate)));
    if (ui) SetText(ui->speedText, shown + "KM/H");
    SetText(speedText, shown + "km/h");
}

// Maps an indicator type to its button. Type 0, or a missing dashboard, gives null, which Select
// accepts.
TwoStateButton* CarMachineCtrl::FlashButton(int type) const {
    if (!ui) return nullptr;
    switch (type) {
        case 1:
            return ui->leftFlashButton.Get();
        case 2:
            return ui->rightFlashButton.Get();
        case 3:
            return ui->twoFlashButton.Get();
        default:
            return nullptr;
    }
}

// Switches one indicator mode on, or off if it is already running. It first clears everything,
// whichever mode was active. With left (1) blinking, pressing right (2) moves over to right;
// pressing right again finds the types equal and ends at 0.
void CarMachineCtrl::StartBackFreash(int type) {
    SetActive(leftBackLight, false);
    SetActive(rightBackLight, false);
    // Starting from dark makes the first BackFreash a lighting step, so the lamp answers the press
    // almost at once.
    backLightIsOn = false;
    // Without this, changing from one mode to another would leave two repeating calls running, and
    // each would undo the other's flips.
    CancelInvoke("BackFreash");
    for (int t = 1; t <= 3; ++t) Select(FlashButton(t), false);
    SetColor(leftFlashUiLight, engine::kWhite);
    SetColor(rightFlashUiLight, engine::kWhite);
    if (type != backFlashType) {
        if (flashAudio) flashAudio->Play();
        backFlashType = type;
        // The name has to match the one registered in Describe. backFlashType is set before this
        // because the blink step reads it to choose the side.
        InvokeRepeating("BackFreash", 0.01f, kBlinkInterval);
    } else {
        backFlashType = 0;
    }
}

// One blink step, which flips the lamps each time it runs. At 0.5 s a step, a full on-and-off
// cycle takes one second. Hazard (3) counts as both left and right, so the two sides share one
// phase.
void CarMachineCtrl::BackFreash() {
    bool left = backFlashType == 1 || backFlashType == 3;
    bool right = backFlashType == 2 || backFlashType == 3;
    bool on = !backLightIsOn;
    if (left) {
        SetActive(leftBackLight, on);
        SetColor(leftFlashUiLight, on ? kTellTaleOn : engine::kWhite);
    }
    if (right) {
        SetActive(rightBackLight, on);
        SetColor(rightFlashUiLight, on ? kTellTaleOn : engine::kWhite);
    }
    Select(FlashButton(backFlashType), on);
    backLightIsOn = on;
}

void CarMachineCtrl::OnCarLight() {
    // Steps 0, 1, 2 and back to 0. Everything below is derived from the new value, so at most one
    // of the two beams and one of the three tell-tales is on.
    carLightState = (carLightState + 1) % 3;
    if (ui && ui->carLightButton) ui->carLightButton->ChangeTo(carLightState);
    SetActive(nearLight, carLightState == 1);
    SetActive(farLight, carLightState == 2);
    SetColor(nearUiLight, carLightState == 1 ? kTellTaleOn : kHidden);
    SetColor(farUiLight, carLightState == 2 ? kTellTaleOn : kHidden);
    SetColor(noLightUi, carLightState == 0 ? engine::kWhite : kHidden);
}

// Toggles the wipers. Both arms get the same tween, so they sweep in parallel.
void CarMachineCtrl::OnSwper() {
    swperOn = !swperOn;
    if (ui) Select(ui->wiperButton.Get(), swperOn);
    auto& tweens = tween::Service::Get();
    for (auto* arm : {swperLeft.Get(), swperRight.Get()}) {
        if (!arm) continue;
        // Needed both ways: the sweep never ends by itself, and a quick second press may find the
        // arm still on its way back to rest.
        tweens.Kill(*arm);
        if (swperOn) {
            // Linear motion over 84 degrees, half a second out and half a second back, until
            // killed.
            tweens.LocalRotate(*arm, engine::Vec3(0, 0, 84), 0.5f)
                .SetLoops(-1, tween::LoopType::Yoyo)
                .SetEase(tween::Ease::Linear)
                .SetTarget(arm);
        } else {
            // Starts from wherever the sweep was cut off, so the arm glides home to zero instead
            // of jumping.
            tweens.LocalRotate(*arm, engine::Vec3(0), 0.5f).SetTarget(arm);
        }
    }
}

void CarMachineCtrl::OnTrumpet() { audio::AudioManager::PlaySound("TruckSiren"); }

void CarMachineCtrl::OnEngineStart() {
    if (auto* drive = targetCar()) drive->KillOrStartEngine();
}

// ---- BackLight ----

void BackLight::Describe(engine::Type<BackLight>& type) {
    type.Field("targetCar", &BackLight::targetCar)
        .State("sprender", &BackLight::sprender)
        .Field("isRight", &BackLight::isRight)
        .State("currentColor", &BackLight::currentColor)
        .Field("darkAlpha", &BackLight::darkAlpha);
}

void BackLight::Start() {
    // A drive assigned beforehand wins. Otherwise it is looked for on the topmost object, as the
    // lamp sits somewhere below the vehicle's root.
    if (!targetCar) {
        engine::Transform* root = &GetTransform();
        while (root->Parent()) root = root->Parent();
        targetCar = engine::Ref<vehicle::VehicleDrive>(root->Object().GetComponent<vehicle::VehicleDrive>());
    }
    sprender = engine::Ref<engine::Billboard>(GetComponent<engine::Billboard>());
    if (sprender) {
        currentColor = sprender->color;
        // Only alpha is used for the glow; the sprite keeps its own red, green and blue. The lamp
        // starts fully transparent and Update then brings it to darkAlpha.
        currentColor.a = 0;
        sprender->color = currentColor;
    }
}

void BackLight::Update() {
    if (!sprender) return;
    float steer = Axis("Horizontal");
    bool toThisSide = isRight ? steer > 0 : steer < 0;
    // Braking lights both sides. Steering lights the lamp on the side of the turn, and only while
    // the vertical axis is pressed, in either direction.
    bool signalled = services::TouchControls::Get().GetButton("Jump") || (Axis("Vertical") != 0 && toThisSide);
    // With no drive found the lamp still reacts to input; with one, it goes dark while the player
    // has no control.
    bool lit = (!targetCar || targetCar->canControl) && signalled;
    currentColor = sprender->color;
    // Closes a share of the remaining gap each frame, so the glow changes fast at first and then
    // eases in. At 0.02 s a frame the share is a tenth: from 0 towards 1 it goes 0.1, then 0.19.
    currentColor.a = engine::Lerp(currentColor.a, lit ? 1.0f : darkAlpha, 5 * GetEngine().GetClock().DeltaTime());
    sprender->color = currentColor;
}

// ---- CarLightsCtrl ----

void CarLightsCtrl::Describe(engine::Type<CarLightsCtrl>& type) {
    type.Field("breakLight", &CarLightsCtrl::breakLight)
        .Field("rightLight", &CarLightsCtrl::rightLight)
        .Field("leftLight", &CarLightsCtrl::leftLight)
        .State("isBackPlaying", &CarLightsCtrl::isBackPlaying)
        .Method("PlayBackSound", &CarLightsCtrl::PlayBackSound);
}

void CarLightsCtrl::SetLightsOn(const std::vector<engine::Ref<engine::SceneObject>>& lights, bool on) {
    for (const auto& light : lights) SetActive(light, on);
}

void CarLightsCtrl::Update() {
    auto* body = GetComponentInParent<engine::Rigidbody>();
    // Both the input and the motion are needed. Pulling back while still rolling forward is
    // braking, so it does not beep, and neither does rolling backwards with no input.
    bool reversing = Axis("Vertical") < 0 && body &&
                     body->GetTransform().InverseTransformDirection(body->Velocity()).z < -kReversingSpeed;
    if (reversing) {
        // Acts only when the state changes. Without the flag every frame of reversing would add
        // another repeating call, and the beeps would pile up.
        if (!isBackPlaying) {
            isBackPlaying = true;
            InvokeRepeating("PlayBackSound", 0.1f, 1);
        }
    } else if (isBackPlaying) {
        isBackPlaying = false;
        CancelInvoke("PlayBackSound");
    }
}

void CarLightsCtrl::PlayBackSound() { audio::AudioManager::PlaySound3DAtTransform("CarBackSound", GetTransform()); }

// ---- SteeringAngle, TLJHear ----

void SteeringAngle::Describe(engine::Type<SteeringAngle>& type) {
    type.Field("steeringWheel", &SteeringAngle::steeringWheel).State("nowWheelAngle", &SteeringAngle::nowWheelAngle);
}

void SteeringAngle::Update() {
    // Keeps its own angle, so a wheel driven here needs no CarMachineCtrl.
    TurnSteeringWheel(nowWheelAngle, steeringWheel.Get(), GetEngine().GetClock().DeltaTime());
}

void TLJHear::Describe(engine::Type<TLJHear>& type) { type.State("nowangel", &TLJHear::nowangel); }

void TLJHear::Update() {
    // Swings at most 10 degrees to either side. At 50 degrees a second it gets there from the
    // centre in 0.2 seconds.
    float target = services::SteeringAxis("Horizontal") * 10;
    nowangel = engine::MoveTowards(nowangel, target, 50 * GetEngine().GetClock().DeltaTime());
    // Writes the whole local rotation every frame, so -90 about x is the fixed resting pose and a
    // rotation set elsewhere is lost.
    GetTransform().SetLocalEulerAngles(engine::Vec3(-90, nowangel, 0));
}

// ---- CarAudioDeal ----

void CarAudioDeal::Describe(engine::Type<CarAudioDeal>& type) { (void)type; }

void CarAudioDeal::Start() {
    // The audio source has to be on this object by the time Start runs, as it is not looked for
    // again.
    if (auto* source = GetComponent<engine::AudioSource>()) SoundSetting::AdditionSoundAudio(source, true);
}
