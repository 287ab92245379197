/*
 * Runs one driving level from spawn to its win or fail panel. Start picks a playable level and
 * vehicle, builds them and starts the star countdown; Update then runs the clock down, while bus
 * messages report parking, crashes, lost goods and completion. A win is paid at once and a loss
 * keeps its first reason; both open their panel after a delay in real time, because game time is
 * slowed or stopped by then. Buttons reset the vehicle, pause, change scene, camera and music. The
 * driven vehicle, camera target and respawn poses change together at a hand-over.
 */
#include "gameplay/level/car_park_game_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/text.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/data/main.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/mission_node.h"
#include "gameplay/vehicle/cockpit.h"
#include "gameplay/world/minimap.h"
#include "gameplay/world/traffic.h"
#include "services/audio/audio_manager.h"
#include "services/audio/playlist_controller.h"
#include "services/game_data/gde_data_manager.h"
#include "services/message_bus/notification_center.h"
#include "services/tween/tween.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/rateme.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "shell/time_manager.h"
#include "ui/ui_tween.h"

// Reachable by name: the bus messages "ParkComplete", "BusPeopleGoInOver", "MissionComplete",
// "OutSide", "GoodChange"; the buttons "ResetCarPosition", "ShowPause", "HidePause", "OnMenu",
// "OnLevelSelect", "OnReset", "OnNextLevel", "CameraNextChange", "ChangeMusic"; "CarDead",
// "ShowFail", "OpenBlckInterlude"; the timed steps "PlayMusic", "ShowOutSideOver",
// "ShowGoodLoseOver", "CloseBlackCloth".

namespace {
constexpr float kWinSlowMotion = 0.5f;
constexpr float kCrashSlowMotion = 0.5f;
constexpr float kWinPanelDelay = 2;      ///< Seconds of real time.
constexpr float kFailPanelDelay = 2;     ///< Seconds of real time, after a crash or goods loss.
constexpr float kTimeOutPanelDelay = 1;  ///< Seconds of real time.
constexpr float kCrashDelay = 1.5f;      ///< Seconds of game time.
constexpr float kGoodsGrace = 1;         ///< Seconds of game time for a good to come back.
constexpr float kResetHold = 0.1f;       ///< Seconds of game time the velocities stay zero.
constexpr float kRespawnLift = 0.5f;     ///< Metres above the start pose.
// The place in cameraList that CameraNextChange treats as the driver's view, so the order of that
// list matters.
constexpr int kFirstPersonIndex = 3;
constexpr int kMusicTracks = 10;
constexpr const char* kMusicOffLabel = "MUSIC OFF";
// Five units above the body's origin, high enough that a crashed vehicle tips over.
const engine::Vec3 kToppleCentreOfMass{0, 5, 0};
// Each name must also be registered as a method in Describe, since observers are added here by
// name only.
const char* const kMessages[] = {"ParkComplete", "BusPeopleGoInOver", "MissionComplete", "OutSide", "GoodChange"};

/// Reads a described field as a plain value; references come out empty.
struct PlainSave : engine::SaveContext {
    engine::Value RefToValue(const engine::Entity*, const engine::TypeInfo*) override { return {}; }
};
engine::Value ReadField(const engine::Component& c, std::string_view name) {
    const auto* f = c.GetType().FindField(name);
    // A component without the field gives an empty value instead of an error.
    if (!f) return {};
    PlainSave ctx;
    return f->get(&c, ctx);
}

// Case-sensitive, and matches anywhere in the name: "Small" is found in "SmallCar(Clone)".
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

/// The level's natural breaks offer an interstitial, or a rewarded video in its place.
void RequestInterstitial() { SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "", true); }
}  // namespace

// ---- Start ----

void CarParkGameRule::OnCreate() {
    *single = engine::Ref<CarParkGameRule>(this);
    RequestInterstitial();
}

void CarParkGameRule::OnDestroy() {
    services::NotificationCenter::DefaultCenter().RemoveObserver(*this);
    // Clears the shared reference only if it still points here; another rule may have taken it
    // over before this one is destroyed.
    if (single->Get() == this) *single = {};
}

void CarParkGameRule::Start() {
    auto& bus = services::NotificationCenter::DefaultCenter();
    for (const char* m : kMessages) bus.AddObserver(*this, m);
    Invoke("PlayMusic", 0.1f);
    // Settled first, because SpawnLevel uses it for the template path and the time limit.
    level = PlayableLevel();
    SpawnLevel();
    // The nodes are created before SpawnVehicle, which searches the scene for the start node.
    if (gameStart) gameStart->CreateLevelNode();
    SpawnVehicle();
    missionCount = static_cast<int>(GetEngine().FindAllWithTag("MissionPoint").size());
    // Must follow SpawnLevel: with time not yet set, the star waits would be compared with the
    // wrong clock.
    StartRoutine(StarRoutine());
    FoutruckBody = engine::Ref<engine::SceneObject>(GetEngine().FindWithTag("TruckBody"));
    GetEngine().Settings().SetInt("DoorIsOpened", 0);
    UITween::HideTween("Door");
}

void CarParkGameRule::SpawnLevel() {
    if (EditorLevel) {
        // Update counts up in this mode, so starting above zero keeps the time-out from firing.
        time = 1;
        return;
    }
    std::string path = "Level/Level" + std::to_string(level);
    if (!GetEngine().GetResources().Exists("template", path)) {
        // A level that is listed but not built yet: back to the grid rather than an empty yard.
        engine::LogError("No level template " + path);
        Loading::LoadScene("LevelSelect", "Loading");
        return;
    }
    auto* root = GetEngine().Instantiate(path);
    if (!root) return;
    gameStart = engine::Ref<GameStart>(root->GetComponent<GameStart>());
    time = Main::Sington().GetNowLevelData(level)->Time();
}

void CarParkGameRule::SpawnVehicle() {
    // Without a start node there is no vehicle; the rest of the rule checks userCar before using
    // it.
    auto* start = GetEngine().FindObjectOfType<SetCarPositionNode>(true);
    if (!start) return;
    auto& node = start->GetTransform();
    auto* car = GetEngine().Instantiate("Bus/" + PlayableVehicle(), node.Position() + engine::kUp * carHeighOffset,
                                        node.Rotation());
    if (!car) return;
    auto* drive = car->GetComponent<vehicle::VehicleDrive>();
    // Both refer to the spawned vehicle now. A later ChangeUsrCar moves userCar only, so the
    // driver figure and cab radio are still looked up on userTruck.
    userCar = userTruck = engine::Ref<vehicle::VehicleDrive>(drive);
    FollowTransform = engine::Ref<engine::Transform>(&car->GetTransform());
    ChangeUsrCar(drive);
    auto& respawns = Respawns();
    // Written straight into the store, so a reset works before any hand-over has saved a pose. A
    // vehicle spawned at height 1 comes back at 1.5 and settles onto the ground.
    respawns.oldCarPosition = car->GetTransform().Position() + engine::kUp * kRespawnLift;
    respawns.oldCarAngle = car->GetTransform().EulerAngles();
    start->MissionStart();
    // Its work is done once the vehicle is placed; only the component is destroyed, after its
    // mission step has run.
    GetEngine().Destroy(*start);
}

int CarParkGameRule::PlayableLevel() {
    auto user = Main::Sington().GetUserData();
    int stored = user->nowlevel();
    // Asks the data manager directly, since TryGetCustom would also return a record for a level
    // that the data lacks.
    if (services::GDEDataManager::Get("level" + std::to_string(stored))) return stored;
    engine::LogError("No level " + std::to_string(stored) + "; playing level 1");
    // Stored as well as returned, because OnNextLevel counts on from the player record and not
    // from this rule's level.
    user->set_nowlevel(1);
    return 1;
}

std::string CarParkGameRule::PlayableVehicle() {
    auto user = Main::Sington().GetUserData();
    std::string key = user->nowcar();
    auto owned = [this](const std::string& k) {
        auto car = GDEDataExtensions::TryGetCustom<GameDataEditor::GDECarData>(k);
        // Needs a data entry, the unlock flag and a vehicle template. The entry is checked
        // separately because a record is returned for unknown keys too.
        return services::GDEDataManager::Get(k) && car && car->isunlcok() &&
               GetEngine().GetResources().Exists("template", "Bus/" + k);
    };
    if (owned(key)) return key;
    // A vehicle that is not owned, or not known, stays in the garage: the first owned one drives.
    for (const auto& k : GDEDataExtensions::GetKeysList<GameDataEditor::GDECarData>()) {
        if (owned(k)) {
            engine::LogError(fmt::format("Vehicle {} is not owned; driving {}", key, k));
            user->set_nowcar(k);
            return k;
        }
    }
    // With no owned vehicle the stored key is returned unchanged, and SpawnVehicle stops if
    // nothing can be built from it.
    return key;
}

void CarParkGameRule::PlayMusic() {
    // Runs shortly after Start and also puts the camera on the first view, so the index and the
    // shown camera agree.
    nowCameraIndex = 0;
    if (!cameraList.empty()) ChangeCamera(cameraList[0]);
    SoundSetting::StartPlaylist("InGame");
}

engine::Routine CarParkGameRule::StarRoutine() {
    auto data = Main::Sington().GetNowLevelData(level);
    // Time runs down, so the three-star limit is passed first. With limits of 20, 40 and 60
    // seconds the label shows 60 until the clock reaches 60, then 40, then 20. This expects g3st
    // to be the largest; a limit already passed is stepped over without waiting.
    s1Time = data->g1st();
    s2Time = data->g2st();
    s3Time = data->g3st();
    auto setBest = [this](float t) {
        if (uiCtrl && uiCtrl->bestTime) uiCtrl->bestTime->SetText(CarParkUICtrl::GetTimeString(t));
    };
    setBest(s3Time);
    while (time > s3Time) co_await engine::NextFrame();
    // Comes when time is equal to the limit or below it, matching PayWin, where a star needs
    // strictly more time than its limit.
    UITween::ShowTween("BestStar1");
    setBest(s2Time);
    while (time > s2Time) co_await engine::NextFrame();
    UITween::ShowTween("BestStar2");
    setBest(s1Time);
    while (time > s1Time) co_await engine::NextFrame();
    UITween::ShowTween("BestStar3");
}

// ---- Each frame ----

void CarParkGameRule::Update() {
    // Holds the vehicle still after ResetCarPosition, zeroing the speeds in each frame until 0.1
    // seconds of game time have gone by. It stands before the isGameOver check, so a hold that is
    // under way still ends after a win.
    if (isReseting) {
        ZeroVelocities();
        engine::LogInfo("刷新中...");
        if (GetEngine().GetClock().Time() - nowretime >= kResetHold) isReseting = false;
    }
    // Only a win stops the clock here; after a loss it keeps running, and isFail below prevents a
    // second time-out.
    if (isGameOver) return;
    float dt = GetEngine().GetClock().DeltaTime();
    if (EditorLevel)
        time += dt;
    else if (time > 0)
        time -= dt;
    // The last step may go below zero, for example 0.01 - 0.016, hence <= and not ==. A level
    // already lost by a crash does not report a time-out as well.
    if (time <= 0 && !isFail) {
        isFail = true;
        NoteFailReason(kTimeOutReason);
        if (uiCtrl) uiCtrl->ShowInfo("Time Out!");
        SoundSetting::PlaySoundDelay("TimeOut", 0);
        AfterRealSeconds(kTimeOutPanelDelay, &CarParkGameRule::ShowFail);
    }
}

void CarParkGameRule::ZeroVelocities() {
    auto zero = [](engine::Rigidbody* body) {
        if (!body) return;
        body->SetVelocity(engine::Vec3{0});
        body->SetAngularVelocity(engine::Vec3{0});
    };
    if (userCar) zero(userCar->Body());
    // The trailer is a separate body, so stopping only the vehicle would leave it pulling on the
    // joint.
    if (auto* trailer = CoupledTrailer()) zero(trailer->GetComponent<engine::Rigidbody>());
}

engine::SceneObject* CarParkGameRule::CoupledTrailer() const {
    // While the small car is driven the trailer is left out, so resetting the small car does not
    // move it.
    return truckBody && !SmallCarChangeCameraFlag ? truckBody.Get() : nullptr;
}

void CarParkGameRule::AfterRealSeconds(float seconds, void (CarParkGameRule::*step)()) {
    // Holds a checked reference and not a bare pointer: the scene may change before the delay
    // ends, and then the step is skipped.
    engine::Ref<CarParkGameRule> self(this);
    tween::Service::Get().DelayedCall(seconds, [self, step] {
        if (self) (self.Get()->*step)();
    });
}

// ---- Messages ----

void CarParkGameRule::ParkComplete(const services::Notification&) {
    ChangeCamera("Camera2");
    // Also blocks pause and camera change, which ask HasControl, until BusPeopleGoInOver gives
    // control back.
    if (userCar) userCar->canControl = false;
}

void CarParkGameRule::BusPeopleGoInOver(const services::Notification&) {
    if (userCar) userCar->canControl = true;
    // The index is checked because cameraList may be empty or shorter than the stored index.
    if (nowCameraIndex >= 0 && nowCameraIndex < static_cast<int>(cameraList.size()))
        ChangeCamera(cameraList[static_cast<size_t>(nowCameraIndex)]);
    // Compares before counting down. With 2 mission points the first message sees 2 and the second
    // sees 1, which shows the final point. With no points the count starts at 0 and never matches.
    if (missionCount-- == 1 && finalPoint) finalPoint->SetActive(true);
}

void CarParkGameRule::MissionComplete(const services::Notification&) {
    // A lost level stays lost, and a win is paid once.
    if (IsDecided()) return;
    TimeManager::set_scale(kWinSlowMotion);
    // Set before anything else can run, so the clock stops and later crash, goods and fail steps
    // return early.
    isGameOver = true;
    // Paid now and not when the panel opens, so the time left is the time at completion and the
    // reward does not hang on the delayed step.
    PayWin();
    SoundSetting::StopMusic();
    SoundSetting::PlaySoundDelay("LevelComplete", 0);
    AfterRealSeconds(kWinPanelDelay, &CarParkGameRule::ShowWinUI);
}

void CarParkGameRule::ShowWinUI() {
    RequestInterstitial();
    // Game time stops here, so a black interlude still showing would never lift and would
    // cover the panel's buttons.
    CloseBlackCloth();
    TimeManager::set_scale(0);
    if (uiCtrl) uiCtrl->OpenWin();
    // All are hidden first, so that only the stars earned this time are shown again below.
    for (const char* id : {"winOver", "winOverButton", "Star1", "Star2", "Star3"}) UITween::SetTweenHide(id);

    const char* stars[] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i)
        if (winPaid_.earned[i]) UITween::ShowTween(stars[i]);
    // Leaves 0.3 seconds more for each star: none gives 1 second, three give 1.9.
    float delay = 1 + 0.3f * static_cast<float>(winPaid_.stars);
    if (uiCtrl) {
        // Read again only for the coin rates. The counts come from winPaid_, because PayWin has
        // already raised nowStars and a new comparison would find no new stars.
        auto record = Main::Sington().GetNowLevelData(level);
        uiCtrl->SetWinInfo(winPaid_.starCoins, winPaid_.timeCoins,
                           "x" + std::to_string(winPaid_.newStars) + "    x" + std::to_string(record->money()),
                           "x" + std::to_string(winPaid_.seconds) + "    x" + std::to_string(record->exmoney()));
    }
    AfterRealSeconds(delay, &CarParkGameRule::ShowWinInfoMenu);
}

void CarParkGameRule::PayWin() {
    auto record = Main::Sington().GetNowLevelData(level);
    WinPaid paid;
    // Worked example: limits 20, 40 and 60, 45.7 seconds left, 1 star held, 100 coins a star and 5
    // a second. Two stars are earned and one is new, so 100 coins are paid for it, plus 45 * 5 =
    // 225 for time, 325 in all.
    const float thresholds[] = {record->g1st(), record->g2st(), record->g3st()};
    for (int i = 0; i < 3; ++i) {
        paid.earned[i] = time > thresholds[i];
        if (paid.earned[i]) ++paid.stars;
    }
    // Only stars beyond the best earlier result are paid, and nowStars never goes down, so
    // replaying pays no star twice. Time coins are paid on every win.
    if (record->nowStars() < paid.stars) {
        paid.newStars = paid.stars - record->nowStars();
        paid.starCoins = Main::SaturatedCoins(static_cast<long long>(record->money()) * paid.newStars);
        record->set_nowStars(paid.stars);
    }
    Main::Sington().GetNowLevelData(level + 1)->set_isunlcok(true);
    // Paid for every whole second left.
    paid.seconds = static_cast<int>(std::clamp(time, 0.0f, static_cast<float>(std::numeric_limits<int>::max() / 2)));
    // Multiplied in 64 bits and then limited, so a large rate cannot wrap to a negative reward.
    paid.timeCoins = Main::SaturatedCoins(static_cast<long long>(record->exmoney()) * paid.seconds);
    Main::AddMoney(static_cast<long long>(paid.starCoins) + paid.timeCoins);
    winPaid_ = paid;
}

void CarParkGameRule::ShowWinInfoMenu() {
    engine::LogInfo("ShowWinInfoMenu");
    UITween::ShowTween("winOver");
    std::string id = std::to_string(level);
    // Captures only the level's name, so it does not depend on this rule still existing when the
    // half second is over.
    tween::Service::Get().DelayedCall(0.5f, [id] {
        auto showButtons = [] { UITween::ShowTween("winOverButton"); };
        // The rating handler decides when the buttons appear by calling showButtons; without a
        // handler they are shown at once, or the player could not leave the panel.
        if (auto* rateme = RatemeLevelHandler::GetInstance())
            rateme->CompleteLevel(id, showButtons);
        else
            showButtons();
    });
}

void CarParkGameRule::OutSide(const services::Notification&) {
    if (isGameOver) return;  // A won level stays won.
    ChangeCamera("Dead");
    if (userCar) userCar->canControl = false;
    // Tested before isFail is set below, so repeated messages schedule the crash report once. The
    // 1.5 seconds are game time, so at half speed they last about 3 real seconds.
    if (!isFail) Invoke("ShowOutSideOver", kCrashDelay);
    TimeManager::set_scale(kCrashSlowMotion);
    if (userCar && userCar->Body()) userCar->Body()->SetCenterOfMass(kToppleCentreOfMass);
    isFail = true;
    // Kept only if no earlier reason is noted: a vehicle that tips over after the time ran out
    // still reports the time-out.
    NoteFailReason(kCrashReason);
}

void CarParkGameRule::ShowOutSideOver() {
    TimeManager::set_scale(kCrashSlowMotion);
    if (uiCtrl) uiCtrl->ShowInfo("Your vehicle crashed!");
    // Counted in real time, so the slow motion does not stretch this second wait.
    AfterRealSeconds(kFailPanelDelay, &CarParkGameRule::ShowFail);
    SoundSetting::PlaySoundDelay("TimeOut", 0);
}

void CarParkGameRule::GoodChange(const services::Notification& n) {
    if (isGameOver) return;
    auto* sender = n.sender.Get();
    if (!sender) return;
    // The goods trigger is read through its description: its count and its list of boxes.
    nowGoods = static_cast<int>(ReadField(*sender, "totleGoods").AsInt());
    int count = static_cast<int>(ReadField(*sender, "goods").Size());
    // Shows goods still aboard against the whole load, for example "2/5".
    if (uiCtrl) uiCtrl->FreashGoodData(std::to_string(nowGoods) + "/" + std::to_string(count));
    // Only schedules the loss; ShowGoodLoseOver looks at nowGoods again, so a good that returns
    // within the second saves the level.
    if (nowGoods == 0 && !isFail) Invoke("ShowGoodLoseOver", kGoodsGrace);
}

void CarParkGameRule::ShowGoodLoseOver() {
    // Several of these may be pending after goods bounce in and out; the first to find the load
    // empty decides the level and the others stop here.
    if (nowGoods != 0 || IsDecided()) return;
    isFail = true;
    NoteFailReason(kGoodsReason);
    if (uiCtrl) uiCtrl->ShowInfo("All the goods lost!");
    AfterRealSeconds(kFailPanelDelay, &CarParkGameRule::ShowFail);
    SoundSetting::PlaySoundDelay("TimeOut", 0);
}

void CarParkGameRule::ShowFail() {
    // A fail step still waiting when the level is won must not open its panel over the win.
    if (isGameOver) return;
    RequestInterstitial();
    // Game time stops here, so a black interlude still showing would never lift and would
    // cover the panel's buttons.
    CloseBlackCloth();
    TimeManager::set_scale(0);
    if (uiCtrl) {
        // Set before the panel opens, so it opens with the right reason.
        uiCtrl->SetFailReason(failReason);
        uiCtrl->OpenFail();
    }
}

void CarParkGameRule::CarDead() {
    if (isGameOver) return;
    // Decided here, so that nothing later wins the level.
    isFail = true;
    NoteFailReason(kDeadReason);
    ShowFail();
}

void CarParkGameRule::NoteFailReason(const std::string& reason) {
    if (failReason.empty()) failReason = reason;
}

// ---- Hand-over ----

void CarParkGameRule::ChangeUsrCar(vehicle::VehicleDrive* car) {
    // Taken away before the switch, so two vehicles never answer the controls together. With a
    // null car nothing is driven afterwards and HasControl is false.
    if (userCar) userCar->canControl = false;
    SmallCarChangeCameraFlag = car && Contains(car->Object().Name(), "Small");
    userCar = engine::Ref<vehicle::VehicleDrive>(car);
    if (!car) return;
    car->canControl = true;
    MoveMapPoint(*car);
    SetCameraTarget(&car->GetTransform());
}

void CarParkGameRule::MoveMapPoint(vehicle::VehicleDrive& car) {
    // Off before on: this leaves one marker lit, and handing over to the same vehicle ends with
    // its marker enabled.
    if (userCarMapPoint) userCarMapPoint->SetEnabled(false);
    auto points = car.Object().GetComponentsInChildren<MiniMapPoint>(true);
    // Only the first marker found under the vehicle is used; a vehicle without one leaves the
    // reference empty.
    userCarMapPoint = engine::Ref<MiniMapPoint>(points.empty() ? nullptr : points.front());
    if (userCarMapPoint) userCarMapPoint->SetEnabled(true);
}

void CarParkGameRule::ChangeUsrCar(vehicle::VehicleDrive* car, const std::function<void()>& callBack) {
    // With a null car the current vehicle keeps control and the callback is not run, but the
    // respawn poses are still saved.
    if (car) {
        if (userCar) userCar->canControl = false;
        userCar = engine::Ref<vehicle::VehicleDrive>(car);
        car->canControl = true;
        MoveMapPoint(*car);
        SetCameraTarget(&car->GetTransform());
        if (Contains(car->Object().Name(), "SmallCar")) {
            UITween::SetTweenTarget("HideLight");
            SmallCarChangeCameraFlag = true;
            // The small car has its own named cameras and does not use cameraList.
            ChangeCamera("Camera1_SmallCar");
        } else {
            UITween::SetTweenShow("HideLight");
            SmallCarChangeCameraFlag = false;
            if (!cameraList.empty()) ChangeCamera(cameraList[0]);
        }
        // Cleared before the callback runs, so a callback that sets a new one does not have it
        // wiped.
        ChangeUserCarCallBack = nullptr;
        if (callBack) callBack();
    }
    // A reset after the hand-over returns the new vehicle to where it was taken over, not to the
    // level's start.
    StoreRespawnPoses();
}

EasyTrafficSystem& CarParkGameRule::Respawns() {
    // Uses the scene's traffic system if there is one and otherwise adds one to this object, so
    // callers always get a place to store poses. The result is kept, so the search is not
    // repeated.
    if (!path) path = engine::Ref<EasyTrafficSystem>(GetEngine().FindObjectOfType<EasyTrafficSystem>());
    if (!path) path = engine::Ref<EasyTrafficSystem>(&Object().GetOrAddComponent<EasyTrafficSystem>());
    return *path;
}

void CarParkGameRule::StoreRespawnPoses() {
    if (userCar) Respawns().FreashPoint(userCar->GetTransform().Position(), userCar->GetTransform().EulerAngles());
    if (!SmallCarChangeCameraFlag && FoutruckBody) {
        auto* joint = FoutruckBody->GetComponent<engine::CharacterJoint>();
        // The tagged trailer counts as coupled only once its joint is connected to a body; before
        // that its pose is not saved and a reset leaves it alone.
        if (joint && joint->connectedBody) truckBody = FoutruckBody;
    }
    if (truckBody)
        Respawns().FreashFouPoint(truckBody->GetTransform().Position(), truckBody->GetTransform().EulerAngles());
}

void CarParkGameRule::OpenBlckInterlude(float durationtime) {
    // The interlude lifts after game time; with the game stopped under a panel it never would.
    if (!blackcloth || GetEngine().GetClock().timeScale == 0) return;
    blackcloth->Object().SetActive(true);
    blackcloth->showTime = durationtime;
    blackcloth->Show();
    Invoke("CloseBlackCloth", durationtime);
}

void CarParkGameRule::CloseBlackCloth() {
    if (blackcloth) blackcloth->Object().SetActive(false);
}

// ---- Buttons ----

bool CarParkGameRule::HasControl() const { return userCar && userCar->canControl; }

void CarParkGameRule::ResetCarPosition() {
    // Ignored while an earlier reset is still holding the vehicle, so quick presses do not restart
    // the hold.
    if (isReseting || !userCar) return;
    OpenBlckInterlude(1);
    ZeroVelocities();
    if (auto* body = userCar->Body()) body->SetVelocity(engine::Vec3{0});
    auto& respawns = Respawns();
    // The vehicle moves first, because the fallback below reads a point attached to it.
    respawns.SetCarPoint(userCar->GetTransform());
    if (auto* trailer = CoupledTrailer()) {
        // A zero position stands for "never saved". The trailer then goes to the vehicle's
        // "Connect" child, whose position is already that of the moved vehicle.
        if (respawns.oldFouPosition == engine::Vec3{0})
            if (auto* connect = userCar->Object().FindChild("Connect"))
                respawns.oldFouPosition = connect->GetTransform().Position();
        respawns.SetFouPoint(trailer->GetTransform());
    }
    // Repeated after the moves so that neither body starts from its new place with speed; Update
    // goes on with this for the hold time.
    ZeroVelocities();
    engine::LogError("移动位置完毕");
    isReseting = true;
    nowretime = static_cast<float>(GetEngine().GetClock().Time());
}

void CarParkGameRule::ShowPause() {
    // No pause while control is withheld, as during boarding or after a crash.
    if (!HasControl()) return;
    RequestInterstitial();
    // Game time stops here, so a black interlude still showing would never lift and would
    // cover the panel's buttons.
    CloseBlackCloth();
    TimeManager::set_scale(0);
    if (uiCtrl) uiCtrl->OpenPause();
    gameState = GameState::暂停;
    // Numbers this pause so that a resume still waiting can tell that a newer one has begun.
    ++pauses_;
}

void CarParkGameRule::HidePause() {
    TimeManager::set_scale(1);
    if (uiCtrl) uiCtrl->ClosePause();
    engine::Ref<CarParkGameRule> self(this);
    // The state turns normal 0.1 seconds late, and only if no new pause came. Resuming pause 1
    // remembers 1; pausing again at once makes it 2, so the old call leaves the paused state
    // alone.
    tween::Service::Get().DelayedCall(0.1f, [self, pauses = pauses_] {
        if (self && self->pauses_ == pauses) self->gameState = GameState::普通;
    });
}

void CarParkGameRule::OnMenu() {
    // The panels leave game time at 0, so it must run again before the next scene loads.
    TimeManager::set_scale(1);
    Loading::LoadScene("Cover", "Loading");
}

void CarParkGameRule::OnLevelSelect() {
    TimeManager::set_scale(1);
    Loading::LoadScene("Garage", "Loading");
}

void CarParkGameRule::OnReset() {
    TimeManager::set_scale(1);
    Loading::LoadScene(GetEngine().Scenes().ActiveName(), "Loading");
}

void CarParkGameRule::OnNextLevel() {
    auto user = Main::Sington().GetUserData();
    // A next level on another map is not entered directly: the player goes to the level list and
    // nowlevel stays as it was.
    if (Main::Sington().GetNowLevelData(user->nowlevel() + 1)->belongscene() != user->nowScene()) {
        Loading::LoadScene("LevelSelect", "Loading");
        return;
    }
    user->set_nowlevel(user->nowlevel() + 1);
    Loading::LoadScene("Garage", "Loading");
}

void CarParkGameRule::ChangeCamera(const std::string& name) {
    if (followCamera) followCamera->ChangeCameraByName(name, true);
}

void CarParkGameRule::SetCameraTarget(engine::Transform* target) {
    if (followCamera) followCamera->target = engine::Ref<engine::Transform>(target);
}

void CarParkGameRule::ShowDriver(bool show) {
    if (!userTruck) return;
    // Looked up on the spawned vehicle, so it has no effect on a small car taken over later.
    auto* cab = userTruck->Object().GetComponent<CarMachineCtrl>();
    if (cab && cab->driverPeople) cab->driverPeople->SetActive(show);
}

// A negative index means "the next camera"; other values select that camera directly.
void CarParkGameRule::CameraNextChange() { CameraNextChange(-1); }

void CarParkGameRule::CameraNextChange(int index) {
    // From here on userCar is known to be set, which the small-car branch relies on.
    if (!HasControl()) return;
    bool counting = index < 0;
    if (SmallCarChangeCameraFlag) {
        bool wasOne = nowCameraIndex_SmallCar == 1;
        // Switches by sign: from 1 it goes to -1 and the inside view, from -1 back to 1 and the
        // outside view. A given index does not choose the view here; it only affects the arrow.
        nowCameraIndex_SmallCar = -nowCameraIndex_SmallCar;
        if (wasOne) {
            if (counting)
                UITween::SetTweenTarget("FristArrow_small");
            else
                UITween::SetTweenShow("FristArrow_small");
            auto* eye = userCar->Object().FindChild("FirstPersonCameraTarget");
            // Falls back to the vehicle itself if it has no eye point, so the camera keeps a
            // target.
            SetCameraTarget(eye ? &eye->GetTransform() : &userCar->GetTransform());
            ChangeCamera("Camera4_SmallCar");
        } else {
            UITween::SetTweenShow("FristArrow_small");
            SetCameraTarget(&userCar->GetTransform());
            ChangeCamera("Camera1_SmallCar");
        }
        return;
    }
    nowCameraIndex = counting ? nowCameraIndex + 1 : index;
    // Checked before the index wraps. With 4 cameras, presses lead from 2 to 3, the driver's view,
    // and then to 4, which takes the outside branch and wraps to 0 below.
    if (nowCameraIndex == kFirstPersonIndex) {
        if (!counting) engine::LogInfo("切换视角!!!1");
        if (auto* eye = GetEngine().Find("CarFirstPersonCameraTarget")) SetCameraTarget(&eye->GetTransform());
        UITween::SetTweenTarget("FristArrow");
        UITween::SetTweenShow("BusInfoShow");
        // The figure would stand in the way of a camera placed at the driver's eyes.
        ShowDriver(false);
    } else {
        if (!counting) engine::LogInfo("切换视角");
        // Returns to the vehicle that SpawnVehicle placed, since the driver's view had moved the
        // target to the eye point.
        SetCameraTarget(FollowTransform.Get());
        UITween::SetTweenShow("FristArrow");
        UITween::SetTweenTarget("BusInfoShow");
        ShowDriver(true);
    }
    if (nowCameraIndex >= static_cast<int>(cameraList.size())) nowCameraIndex = 0;
    if (!cameraList.empty()) ChangeCamera(cameraList[static_cast<size_t>(nowCameraIndex)]);
}

void CarParkGameRule::ChangeMusic() {
    // Found by name on first use and then kept. Without the label the press is dropped before
    // anything is counted.
    if (!musicText) {
        auto* o = GetEngine().Find("MusicText");
        musicText = engine::Ref<engine::Text>(o ? o->GetComponent<engine::Text>() : nullptr);
        if (!musicText) {
            engine::LogError("尚未加载音乐组件");
            return;
        }
    }
    // From 9 a press shows "MUSIC 10" and plays; the next shows "MUSIC OFF", stops the music and
    // sets the count to 0; the one after shows "MUSIC 1".
    bool wasLast = musicNumber == kMusicTracks;
    // The press after the last track switches the music off: the label says so, not "MUSIC 11".
    musicText->SetText(wasLast ? std::string(kMusicOffLabel) : "MUSIC " + std::to_string(musicNumber + 1));
    musicNumber += 1;
    if (wasLast) {
        musicNumber = 0;
        SoundSetting::StopMusic();
        UITween::ShowTween("MusicButon");
        lightMusicButton = true;
        if (auto* radio = CabRadio()) radio->StopPlay();
        return;
    }
    // The song is random, so the number on the label counts presses and does not name a particular
    // track.
    audio::AudioManager::Playlists().PlayRandomSong("InGame");
    // Set only by switching off above, so the button and cab radio are restored once, on the first
    // press afterwards. The radio stays silent if music is muted in the settings.
    if (lightMusicButton) {
        UITween::HideTween("MusicButon");
        lightMusicButton = false;
        if (auto* radio = CabRadio(); radio && !SoundSetting::MusicMuted()) radio->StartPlay();
    }
}

CarInsideRadio* CarParkGameRule::CabRadio() const {
    // Null when there is no spawned vehicle, no cab on it or no radio in the cab; callers test for
    // this.
    auto* cab = userTruck ? userTruck->Object().GetComponent<CarMachineCtrl>() : nullptr;
    return cab ? cab->radioui.Get() : nullptr;
}

void CarParkGameRule::Describe(engine::Type<CarParkGameRule>& type) {
    using R = CarParkGameRule;
    // Bus messages and Invoke find methods by these strings, so renaming a method means changing
    // its string here and where it is called. Steps passed to AfterRealSeconds, such as ShowWinUI,
    // are member pointers and need no entry. CameraNextChange is overloaded, so each entry needs a
    // cast to pick its version.
    type.State("gameState", &R::gameState)
        .Field("followCamera", &R::followCamera)
        .State("userCar", &R::userCar)
        .State("userCarMapPoint", &R::userCarMapPoint)
        .State("userTruck", &R::userTruck)
        .Field("cameraList", &R::cameraList)
        .Field("uiCtrl", &R::uiCtrl)
        .State("nowCameraIndex", &R::nowCameraIndex)
        .State("nowCameraIndex_SmallCar", &R::nowCameraIndex_SmallCar)
        .State("time", &R::time)
        .State("level", &R::level)
        .State("isFail", &R::isFail)
        .State("failReason", &R::failReason)
        .State("isGameOver", &R::isGameOver)
        .State("missionCount", &R::missionCount)
        .Field("finalPoint", &R::finalPoint)
        .Field("EditorLevel", &R::EditorLevel)
        .Field("gameStart", &R::gameStart)
        .Field("carHeighOffset", &R::carHeighOffset)
        .State("nowGoods", &R::nowGoods)
        .State("s1Time", &R::s1Time)
        .State("s2Time", &R::s2Time)
        .State("s3Time", &R::s3Time)
        .State("truckBody", &R::truckBody)
        .State("FoutruckBody", &R::FoutruckBody)
        .State("FollowTransform", &R::FollowTransform)
        .Field("blackcloth", &R::blackcloth)
        .State("SmallCarChangeCameraFlag", &R::SmallCarChangeCameraFlag)
        .State("isReseting", &R::isReseting)
        .State("nowretime", &R::nowretime)
        .Field("musicText", &R::musicText)
        .State("musicNumber", &R::musicNumber)
        .State("lightMusicButton", &R::lightMusicButton)
        .Field("path", &R::path)
        .Method("ParkComplete", &R::ParkComplete)
        .Method("BusPeopleGoInOver", &R::BusPeopleGoInOver)
        .Method("MissionComplete", &R::MissionComplete)
        .Method("OutSide", &R::OutSide)
        .Method("GoodChange", &R::GoodChange)
        .Method("ShowFail", &R::ShowFail)
        .Method("CarDead", &R::CarDead)
        .Method("OpenBlckInterlude", &R::OpenBlckInterlude)
        .Method("ResetCarPosition", &R::ResetCarPosition)
        .Method("ShowPause", &R::ShowPause)
        .Method("HidePause", &R::HidePause)
        .Method("OnMenu", &R::OnMenu)
        .Method("OnLevelSelect", &R::OnLevelSelect)
        .Method("OnReset", &R::OnReset)
        .Method("OnNextLevel", &R::OnNextLevel)
        .Method("CameraNextChange", static_cast<void (R::*)()>(&R::CameraNextChange))
        .Method("CameraNextChange", static_cast<void (R::*)(int)>(&R::CameraNextChange))
        .Method("ChangeMusic", &R::ChangeMusic)
        .Method("PlayMusic", &R::PlayMusic)
        .Method("ShowOutSideOver", &R::ShowOutSideOver)
        .Method("ShowGoodLoseOver", &R::ShowGoodLoseOver)
        .Method("CloseBlackCloth", &R::CloseBlackCloth);
}
