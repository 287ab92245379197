#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Text;
}  // namespace engine
namespace services {
struct Notification;
}  // namespace services
namespace vehicle {
class VehicleDrive;
}  // namespace vehicle

class CarInsideRadio;
class CarParkUICtrl;
class EasyTrafficSystem;
class GameStart;
class SmoothFollow;
class UITween;

/// Runs one level: places the level and the chosen vehicle, starts the mission graph, counts
/// the time limit down, decides failure and victory, pays a win and hands the controls from
/// one vehicle to another. Its operations are also the in-level buttons.
class MiniMapPoint;

class CarParkGameRule : public engine::Component {
public:
    enum class GameState { 普通 = 0, 暂停 = 1 };

    static inline engine::RunLocal<engine::Ref<CarParkGameRule>> single;

    GameState gameState = GameState::普通;
    engine::Ref<SmoothFollow> followCamera;
    engine::Ref<vehicle::VehicleDrive> userCar;
    engine::Ref<vehicle::VehicleDrive> userTruck;
    engine::Ref<MiniMapPoint> userCarMapPoint;  ///< The minimap icon of `userCar`.
    std::vector<std::string> cameraList;
    engine::Ref<CarParkUICtrl> uiCtrl;
    int nowCameraIndex = 0;
    int nowCameraIndex_SmallCar = 1;
    float time = 100;  ///< Seconds left.
    int level = 1;
    bool isFail = false;
    /// Why the level is lost, in the player's words, for the fail panel; the first reason stands.
    std::string failReason;
    bool isGameOver = false;
    int missionCount = 0;
    engine::Ref<engine::SceneObject> finalPoint;
    bool EditorLevel = false;
    engine::Ref<GameStart> gameStart;
    float carHeighOffset = 0;  ///< Metres above a start node.
    int nowGoods = 0;
    float s1Time = 0, s2Time = 0, s3Time = 0;  ///< Star thresholds, seconds left.
    engine::Ref<engine::SceneObject> truckBody;
    engine::Ref<engine::SceneObject> FoutruckBody;
    engine::Ref<engine::Transform> FollowTransform;
    engine::Ref<UITween> blackcloth;
    bool SmallCarChangeCameraFlag = false;
    bool isReseting = false;
    float nowretime = 0;  ///< Game time of the last reset.
    engine::Ref<engine::Text> musicText;
    int musicNumber = 0;
    bool lightMusicButton = true;
    std::function<void()> ChangeUserCarCallBack;
    /// Keeps where a reset puts the vehicle and its trailer back; found in the scene when unset.
    engine::Ref<EasyTrafficSystem> path;

    // Level messages from the bus.
    void ParkComplete(const services::Notification& n);
    void BusPeopleGoInOver(const services::Notification& n);
    void MissionComplete(const services::Notification& n);
    void OutSide(const services::Notification& n);
    void GoodChange(const services::Notification& n);

    void ShowFail();
    void CarDead();
    /// Keeps the reason the level is lost, unless one is kept already.
    void NoteFailReason(const std::string& reason);

    static constexpr const char* kTimeOutReason = "The time ran out.";
    static constexpr const char* kCrashReason = "Your vehicle left the road and crashed.";
    static constexpr const char* kGoodsReason = "All the goods fell off.";
    static constexpr const char* kDeadReason = "Your vehicle drove where it must not go.";
    void ChangeUsrCar(vehicle::VehicleDrive* car);
    void ChangeUsrCar(vehicle::VehicleDrive* car, const std::function<void()>& callBack);
    void OpenBlckInterlude(float durationtime);

    // Buttons.
    void ResetCarPosition();
    void ShowPause();
    void HidePause();
    void OnMenu();
    void OnLevelSelect();
    void OnReset();
    void OnNextLevel();
    void CameraNextChange();
    void CameraNextChange(int index);
    void ChangeMusic();

    /// The level has been decided, won or lost; the first decision stands.
    bool IsDecided() const { return isGameOver || isFail; }

    static void Describe(engine::Type<CarParkGameRule>& type);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayMusic();
    void ShowOutSideOver();
    void ShowGoodLoseOver();
    void ShowWinUI();
    /// Pays a win the moment it is decided, so that leaving before the panel loses nothing.
    void PayWin();
    void ShowWinInfoMenu();
    void CloseBlackCloth();
    void SpawnLevel();
    void SpawnVehicle();
    /// The stored level, or level 1 when the data has no such level.
    int PlayableLevel();
    /// The stored vehicle when it is owned, else the first owned one.
    std::string PlayableVehicle();
    engine::Routine StarRoutine();
    void ChangeCamera(const std::string& name);
    void SetCameraTarget(engine::Transform* target);
    void ShowDriver(bool show);
    /// The equaliser of the main vehicle's cab radio, if it has one.
    CarInsideRadio* CabRadio() const;
    void StoreRespawnPoses();
    /// The driven vehicle's minimap icon shows; the one of the vehicle left does not.
    void MoveMapPoint(vehicle::VehicleDrive& car);
    /// The respawn store: the scene's traffic system, or one of the rules' own in a scene without roads.
    EasyTrafficSystem& Respawns();
    bool HasControl() const;
    void ZeroVelocities();
    engine::SceneObject* CoupledTrailer() const;
    void AfterRealSeconds(float seconds, void (CarParkGameRule::*step)());
    int pauses_ = 0;  ///< Times paused: a resume's late step is void once paused again.

    /// What the win paid, for its panel.
    struct WinPaid {
        bool earned[3] = {false, false, false};
        int stars = 0;
        int newStars = 0;
        int starCoins = 0;
        int seconds = 0;
        int timeCoins = 0;
    };
    WinPaid winPaid_;
};
