#include "app/game_setup.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/physics/register_types.h"
#include "gameplay/register_types.h"
#include "services/register_services.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/register_types.h"
#include "tools/register_types.h"

namespace kerbside {

std::string ContentDir() {
    const char* env = std::getenv("KERBSIDE_CONTENT");
    return env && *env ? env : KERBSIDE_CONTENT_DIR;
}

std::string Version() { return KERBSIDE_VERSION; }

void RegisterAllTypes() {
    engine::RegisterPhysicsTypes();
    services::RegisterTypes();
    vehicle::RegisterTypes();
    gameplay::RegisterTypes();
    shell::RegisterTypes();
    tools::RegisterTypes();
}

engine::EngineConfig MakeConfig(const Options& options) {
    engine::EngineConfig config;
    config.contentDir = ContentDir();
    config.folders = engine::AppFolders::Locate(options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                                                : std::nullopt);
    config.folders.Create();
    config.settingsFile = config.folders.SettingsFile();
    if (options.seed) config.seed = *options.seed;
    if (options.date) {
        long long t = 0;
        if (ParseDate(*options.date, t, false)) config.startDate = t;
    }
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
    return config;
}

void AddServices(engine::Engine& engine, const Options& options) {
    (void)options;
    services::AddServices(engine);
}

}  // namespace kerbside
