#include "app/game_setup.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "ads/house_ad_banner.h"
#include "ads/register_types.h"
#include "ads/sdk_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_types.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/device.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/system/window.h"
#include "engine/widgets/register_types.h"
#include "engine/widgets/widget_system.h"
#include "gameplay/register_types.h"
#include "gameplay/vehicle/cockpit.h"
#include "promotion/promot_platform.h"
#include "promotion/register_types.h"
#include "promotion/server_connector.h"
#include "screenshots/register_types.h"
#include "services/ads/stand_in_ad_network.h"
#include "services/analytics/local_analytics.h"
#include "services/register_services.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/dialogs.h"
#include "shell/register_types.h"
#include "shell/time_manager.h"
#include "tools/register_types.h"
#include "ui/register_types.h"

namespace kerbside {

std::string ContentDir() {
    const char* env = std::getenv("KERBSIDE_CONTENT");
    return env && *env ? env : KERBSIDE_CONTENT_DIR;
}

std::string Version() { return KERBSIDE_VERSION; }

std::string FontDir() { return KERBSIDE_FONT_DIR; }

void RegisterAllTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterAnimationTypes();
    engine::widgets::RegisterTypes();
    engine::RegisterRenderTypes();
    services::RegisterTypes();
    vehicle::RegisterTypes();
    gameplay::RegisterTypes();
    shell::RegisterTypes();
    tools::RegisterTypes();
    PromotSystem::RegisterTypes();
    ui::RegisterTypes();
    ads::RegisterTypes();
    screenshots::RegisterTypes();
}

engine::EngineConfig MakeConfig(const Options& options) {
    engine::EngineConfig config = ContentConfig();
    config.folders = engine::AppFolders::Locate(options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                                                : std::nullopt);
    config.folders.Create();
    config.settingsFile = config.folders.SettingsFile();
    if (const char* id = std::getenv("KERBSIDE_APP_ID"); id && *id) config.applicationId = id;
    if (options.seed) config.seed = *options.seed;
    if (options.date) {
        long long t = 0;
        if (ParseDate(*options.date, t, false)) config.startDate = t;
    }
    return config;
}

engine::EngineConfig ContentConfig() {
    engine::EngineConfig config;
    config.contentDir = ContentDir();
    // The scenes of the game in build order and the layers content may name.
    config.buildOrder = {"Spalsh_QNG", "Cover", "Help", "LevelSelect", "Loading", "Shop", "Garage", "ingame"};
    config.layers = {"Default",
                     "TransparentFX",
                     "Ignore Raycast",
                     "",
                     "Water",
                     "UI",
                     "",
                     "",
                     "Vehicle",
                     "Wheel",
                     "Ground",
                     "Shodow",
                     "Item",
                     "TrafficPoint",
                     "SmallItem",
                     "Build",
                     "Goods",
                     "ParkingArrow",
                     "Zombie",
                     "GuardRail",
                     "Animal",
                     "Human",
                     "NpcCar",
                     "LampAndPoles",
                     "Roadblock",
                     "Other",
                     "OtherStatic",
                     "OtherUnBroken",
                     "OtherBroken",
                     "BarrierVehicle",
                     "CarCreatTrigger"};
    config.tags = {"Untagged",       "Respawn",   "Finish",       "EditorOnly",   "MainCamera", "Player",
                   "GameController", "RoadPoint", "Car Collider", "MissionPoint", "FinalPoint", "AnimTag",
                   "CarBody",        "TruckBody", "Fire",         "SmallCar"};
    config.deviceId = engine::DeviceIdentifier(config.applicationId);
    return config;
}

namespace {

/// The stand-in ad network and the local analytics service. "rewarded" turns the banner and
/// interstitial switches off where the player has not set them, so nobody sits through
/// placeholders while videos still pay; "all" leaves them on; with "none" nothing is filled.
void AddAdServices(engine::Engine& engine, const Options& options) {
    ads::StandInAdNetwork::Settings network;
    network.fill = options.ads != "none";
    engine.AddSubsystem<ads::StandInAdNetwork>(engine, network);
    bool everything = options.ads == "all";
    *SDKManager::switchDefaults = {.banner = everything, .interstitial = everything};

    analytics::LocalAnalytics::Settings local;
    local.file = engine.Config().folders.data / "analytics.log";
    local.now = [&engine] { return engine.GetClock().NowUnix(); };
    engine.AddSubsystem<analytics::LocalAnalytics>(local);
}

/// Which layers meet. A roadblock holds the traffic back (its cars look out for one) and lets the
/// player through, as the stop lines at a crossing do. The rail round a level's ground is there for
/// the player's vehicle alone: traffic driving off the end of a road passes through it.
void SetLayerCollisions(engine::Physics& physics) {
    auto layer = [](const char* name) { return engine::LayerMask::NameToLayer(name); };
    for (const char* player : {"Vehicle", "Wheel"})
        physics.IgnoreLayerCollision(layer("Roadblock"), layer(player), true);
    constexpr int kLayers = 32;
    for (int other = 0; other < kLayers; ++other)
        if (other != layer("Vehicle")) physics.IgnoreLayerCollision(layer("GuardRail"), other, true);
}

}  // namespace

int RunReportingErrors(const char* program, int (*body)(int, char**), int argc, char** argv) {
    try {
        return body(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

void AddServices(engine::Engine& engine, const Options& options) {
    // Input follows the window, which queues the device's events for it.
    engine.AddSubsystem<engine::Input>();
    // Transfers finish at the start of a frame, before anything looks at them.
    const char* caFile = std::getenv("KERBSIDE_CA_FILE");
    engine.AddSubsystem<engine::Http>(caFile ? caFile : "");
    HouseAdSettings::Configure(HouseAdSettings::FromEnvironment());
    PromotSystem::ServerConnector::Configure(PromotSystem::PromotServerSettings::FromEnvironment());
    PromotSystem::PromotPlatForm::ConfigureStoreHosts(PromotSystem::PromotStoreHosts::FromEnvironment());
    engine.AddSubsystem<engine::ModelLibrary>(engine.GetResources());
    if (engine::Window::Current()) {
        engine.AddSubsystem<engine::TextureCache>(engine.GetResources());
        // The world first; the interface draws over it.
        engine.AddSubsystem<engine::Renderer>(engine).autoDraw = options.drawEveryFrame;
    }
    services::AddServices(engine);
    SetLayerCollisions(engine.Get<engine::Physics>());
    AddAdServices(engine, options);
    engine.AddSubsystem<engine::AudioSystem>(engine, engine::AudioSettings{.output = options.sound});
    // Vehicles make their engine sound through the audio layer. A running loop (the engine, the
    // indicator's tick) goes quiet with the sound switch and while the game stands still.
    vehicle::SetAudioSourceMaker(
        [](engine::SceneObject& owner, const vehicle::AudioSourceSettings& s) -> engine::Component* {
            engine::SceneObject& o = owner.GetEngine().CreateObject(s.name, &owner.GetTransform());
            auto& source = o.AddComponent<engine::AudioSource>();
            if (auto* audio = owner.GetEngine().TryGet<engine::AudioSystem>()) source.clip = audio->LoadClip(s.clip);
            source.loop = s.loop;
            source.volume = s.volume;
            source.spatialBlend = 1;
            source.minDistance = s.minDistance;
            source.maxDistance = s.maxDistance;
            if (s.playNow) source.Play();
            if (s.loop) o.AddComponent<CarAudioDeal>();
            return &source;
        });
    // Widgets are laid out and drawn after the scene.
    engine.AddSubsystem<engine::WidgetSystem>(engine, FontDir());
}

void AddCommonOptions(CLI::App& app, Options& options) {
    app.add_option("--data-dir", options.dataDir, "Keep saves, screenshots, cache and log in this folder");
    app.add_option("--scene", options.scene, "Start in this scene (test and demo scenes too)");
    app.add_option("--level", options.level, "Start this level (1 to 40) directly")->check(CLI::Range(1, 40));
    app.add_option("--car", options.car, "Drive this vehicle (car1 to car6), which then counts as owned");
    app.add_option("--ads", options.ads, "Stand-in ad network: rewarded, all or none")
        ->check(CLI::IsMember({"rewarded", "all", "none"}));
    app.add_option("--seed", options.seed, "Seed of the run's random numbers");
    app.add_option("--date", options.date, "Pretend the local date is this, e.g. 2026-03-01T12:00:00");
    app.add_option("--size", options.size, "Window size, e.g. 1280x720");
}

namespace {

/// The title, where a player who met a broken file is taken.
constexpr const char* kTitleScene = "Cover";
/// Characters of the cause shown to the player; the log keeps it whole.
constexpr size_t kShownCause = 200;

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

/// A broken content file found while the first scene of the run is all there is ends the run
/// with one sentence; one found later takes the player back to the title and says why.
void WatchForBrokenContent(engine::Engine& engine) {
    engine.onContentFailure = [&engine, sentBackAt = -1](const std::string& what) mutable {
        auto& scenes = engine.Scenes();
        bool atStart = scenes.LoadCount() <= 1;
        // Nothing loaded since the player was sent back: the title itself does not load.
        bool titleFails = scenes.LoadCount() == sentBackAt || scenes.ActiveName() == kTitleScene;
        if (atStart || titleFails) {
            if (!engine.QuitRequested())
                std::fprintf(stderr, "kerbside: the game cannot go on, a game file is broken: %s\n",
                             OneLine(what).c_str());
            engine.RequestQuit(1);
            return;
        }
        sentBackAt = scenes.LoadCount();
        std::string cause = OneLine(what);
        if (cause.size() > kShownCause) cause = cause.substr(0, kShownCause) + "...";
        SaveNotice::Tell("A game file could not be loaded, so you are back at the title.\n(" + cause + ")");
        TimeManager::set_scale(1);
        scenes.Load(kTitleScene);
    };
}

}  // namespace

void StartFirstScene(engine::Engine& engine, const Options& options) {
    SaveNotice::Install(engine);
    WatchForBrokenContent(engine);
    auto& scenes = engine.Scenes();
    if (options.level) {
        auto& store = engine.Settings();
        store.SetInt("UserData_nowlevel", *options.level);
        if (options.car) {
            // The vehicle to try counts as owned, since the level drives owned vehicles only.
            store.SetString("UserData_nowcar", *options.car);
            store.SetInt(*options.car + "_isunlcok", 1);
        }
        scenes.Load("ingame");
    } else if (options.scene) {
        scenes.Load(*options.scene);
    } else {
        scenes.Load(0);
    }
}

}  // namespace kerbside
