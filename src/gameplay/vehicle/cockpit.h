#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class AudioSource;
class Billboard;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace services {
class TouchPad;
}
namespace vehicle {
class VehicleDrive;
}
class TwoStateButton;

/// The radio in the cab: its equaliser bars dance while it plays.
class CarInsideRadio : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> bars;

    void StartPlay();
    void StopPlay();
    static void Describe(engine::Type<CarInsideRadio>& type);
};

/// The dashboard's widgets, as the cockpit reads and wires them.
class TruckUi : public engine::Component {
public:
    engine::Ref<TwoStateButton> twoFlashButton;
    engine::Ref<TwoStateButton> leftFlashButton;
    engine::Ref<TwoStateButton> rightFlashButton;
    engine::Ref<TwoStateButton> wiperButton;
    engine::Ref<TwoStateButton> carLightButton;
    engine::Ref<engine::Button> trumpetButton;
    engine::Ref<TwoStateButton> engineButton;
    /// The pedal whose axis multiplier is the gear: +1 drive, -1 reverse.
    engine::Ref<services::TouchPad> carRunDir;
    engine::Ref<engine::Transform> speedArrow;
    engine::Ref<engine::Transform> rpmArrow;
    engine::Ref<engine::Transform> waterArrow;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> dirText;

    /// The gear multiplier of the pedal's axis; 1 when the pedal has none yet.
    float GearMultiplier() const;
    static void Describe(engine::Type<TruckUi>& type);
};

/// The cockpit of a player bus or truck: the on-screen dashboard, lamps, gauges, wipers, horn
/// and the in-cab instruments.
class CarMachineCtrl : public engine::Component {
public:
    engine::Ref<engine::SceneObject> leftBackLight;
    engine::Ref<engine::SceneObject> rightBackLight;
    engine::Ref<engine::SceneObject> backRunLight;
    engine::Ref<engine::SceneObject> breakLight;
    engine::Ref<engine::Transform> swperRight;
    engine::Ref<engine::Transform> swperLeft;
    engine::Ref<engine::SceneObject> nearLight;
    engine::Ref<engine::SceneObject> farLight;
    engine::Ref<engine::SceneObject> driverPeople;
    engine::Ref<engine::Image> leftFlashUiLight;
    engine::Ref<engine::Image> rightFlashUiLight;
    engine::Ref<engine::Image> nearUiLight;
    engine::Ref<engine::Image> farUiLight;
    engine::Ref<engine::Image> noLightUi;
    engine::Ref<engine::Text> dirText;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Transform> steeringWheel;
    engine::Ref<engine::Transform> insideSpeedArrow;
    engine::Ref<engine::Transform> insideRpmArrow;
    engine::Ref<engine::Transform> insideWaterArrow;
    engine::Ref<CarInsideRadio> radioui;
    std::string flashSoundClip;
    std::string breakSoundClip;
    int backFlashType = 0;  ///< 0 off, 1 left, 2 right, 3 hazard.
    bool backLightIsOn = false;
    bool swperOn = false;
    int carLightState = 0;  ///< 0 off, 1 dipped, 2 main beam.
    engine::Ref<TruckUi> ui;
    bool canBreak = false;
    engine::Ref<engine::AudioSource> flashAudio;
    engine::Ref<engine::AudioSource> breakAudio;
    float nowWheelAngle = 0;       ///< Degrees.
    float speedRate = 1.5f;        ///< Shown speed per km/h of the drive.
    float EngineRPMs = -0.016f;    ///< Dashboard rpm needle, degrees per rpm.
    float EngineRPMs_2 = -1.375f;  ///< In-cab rpm needle, degrees per rpm.
    float SpeedRPMs = -1.17857f;   ///< In-cab speed needle, degrees per shown km/h.

    /// The drive on this object, looked up once.
    vehicle::VehicleDrive* targetCar();

    void TwoFlash() { StartBackFreash(3); }
    void LeftFlash() { StartBackFreash(1); }
    void RightFlash() { StartBackFreash(2); }
    void StartBackFreash(int type);
    void BackFreash();
    void OnSwper();
    void OnCarLight();
    void OnTrumpet();
    void OnEngineStart();

    static void Describe(engine::Type<CarMachineCtrl>& type);
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void WireButtons();
    void MakeAudio();
    void UpdateGear();
    void UpdateBrakeSqueal();
    void UpdateNeedles(float speed, float dt);
    void UpdateSpeedTexts(float speed);
    TwoStateButton* FlashButton(int type) const;

    engine::Ref<vehicle::VehicleDrive> targetCar_;
    bool targetCarLooked_ = false;
};

/// A lamp sprite that glows while braking or while steering to its side under power.
class BackLight : public engine::Component {
public:
    engine::Ref<vehicle::VehicleDrive> targetCar;
    engine::Ref<engine::Billboard> sprender;
    bool isRight = false;
    engine::Color currentColor = engine::kWhite;
    float darkAlpha = 0;

    static void Describe(engine::Type<BackLight>& type);
    void Start() override;
    void Update() override;
};

/// The reversing beeper.
class CarLightsCtrl : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> breakLight;
    std::vector<engine::Ref<engine::SceneObject>> rightLight;
    std::vector<engine::Ref<engine::SceneObject>> leftLight;
    bool isBackPlaying = false;

    static void SetLightsOn(const std::vector<engine::Ref<engine::SceneObject>>& lights, bool on);
    void PlayBackSound();
    static void Describe(engine::Type<CarLightsCtrl>& type);
    void Update() override;
};

/// A steering wheel model turned by the steering axis.
class SteeringAngle : public engine::Component {
public:
    engine::Ref<engine::Transform> steeringWheel;
    float nowWheelAngle = 0;  ///< Degrees.

    static void Describe(engine::Type<SteeringAngle>& type);
    void Update() override;
};

/// Something hung in the cab that swings a little as the vehicle steers.
class TLJHear : public engine::Component {
public:
    float nowangel = 0;  ///< Degrees.

    static void Describe(engine::Type<TLJHear>& type);
    void Update() override;
};

/// Puts the vehicle sound on its object under the sound switch; it also falls silent while time
/// stands still.
class CarAudioDeal : public engine::Component {
public:
    static void Describe(engine::Type<CarAudioDeal>& type);
    void Start() override;
};
