/*
 * Creates the one Main on first use, loads the game data and turns keys into records. The player
 * record is kept in Main, while a level record is made anew on each call. The dictionary and key
 * lookups of GDEDataExtensions run the load first, so they need no Main to exist.
 */
#include "gameplay/data/main.h"

#include <algorithm>
#include <limits>

#include "engine/scene/engine.h"

using GameDataEditor::GDELevelDataData;
using GameDataEditor::GDEUserDataData;

namespace {
constexpr const char* kDataResource = "gde_data";
}

Main& Main::Sington() {
    if (!*_mainSington) {
        auto& engine = engine::Engine::Current();
        engine::SceneObject& o = engine.CreateObject("Main");
        engine.DontDestroyOnLoad(o);
        _mainSington = engine::Ref<Main>(&o.AddComponent<Main>());
    }
    return **_mainSington;
}

void Main::OnCreate() {
    // The result is ignored: a broken data file leaves keyed records with empty fields.
    services::GDEDataManager::Init(kDataResource, false);
    // Keeps the first instance: a second Main leaves the registered one in place.
    if (!*_mainSington) _mainSington = engine::Ref<Main>(this);
}

std::shared_ptr<GDEUserDataData> Main::GetUserData() {
    if (!_userData || _userData->Key.empty()) _userData = GDEDataExtensions::TryGetCustom<GDEUserDataData>("UserData");
    return _userData;
}

std::shared_ptr<GDELevelDataData> Main::GetNowLevelData(int levelIndex) {
    return GDEDataExtensions::TryGetCustom<GDELevelDataData>("level" + std::to_string(levelIndex));
}

int Main::SaturatedCoins(long long coins) {
    // Clamps while still in 64 bits, so the cast cannot overflow: 2147483647 + 100 gives
    // 2147483647, and 50 - 80 gives 0.
    return static_cast<int>(std::clamp<long long>(coins, 0, std::numeric_limits<int>::max()));
}

void Main::AddMoney(long long coins) {
    auto user = Sington().GetUserData();
    user->set_money(SaturatedCoins(static_cast<long long>(user->money()) + coins));
}

const std::map<std::string, engine::Value, std::less<>>& Main::GetGameDate() {
    return services::GDEDataManager::DataDictionary();
}

void GDEDataExtensions::InitGDEDataManager() {
    if (!*initDataFlag) return;
    if (!services::GDEDataManager::Init(kDataResource, false)) engine::LogError("Error initializing!");
    // Cleared even after a failed load, so the error is logged once and later lookups do not load
    // again.
    initDataFlag = false;
}

const std::map<std::string, engine::Value, std::less<>>& GDEDataExtensions::GetDataDictionary() {
    InitGDEDataManager();
    return services::GDEDataManager::DataDictionary();
}

std::vector<std::string> GDEDataExtensions::GetKeysList(const std::string& schema) {
    // Called only for the load it triggers; the returned dictionary is not used here.
    GetDataDictionary();
    return services::GDEDataManager::GetAllDataKeysBySchema(schema);
}

std::string GDEDataExtensions::SchemaOf(const std::string& typeName) {
    std::string name = typeName.substr(typeName.rfind('.') == std::string::npos ? 0 : typeName.rfind('.') + 1);
    if (name.size() < 7) return "";
    // Drops 3 leading and 4 trailing characters: "GDEUserDataData" has 15, so 8 remain,
    // "UserData".
    return name.substr(3, name.size() - 7);
}

bool GDEDataExtensions::ExistKey(const std::string& key) {
    const auto& dict = GetDataDictionary();
    if (dict.find(key) != dict.end()) return true;
    engine::LogError("Null Item Of Target Key:" + key);
    return false;
}
