/*
 * Offers two separate stores through static calls: game data that Init parses from a JSON
 * resource, and single values kept in the engine's settings store. The data lookups find nothing
 * until Init has filled them. The typed getters and setters work on the settings alone and don't
 * depend on Init, so a Set call doesn't alter what Get or DataDictionary returns.
 */
#include "services/game_data/gde_data_manager.h"

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"

namespace services {

namespace {

struct Data {
    bool initialised = false;
    // Sorted by key for lookup, which loses the file's sequence; `order` keeps that for the schema
    // query. The transparent comparator lets a string_view search without building a string.
    std::map<std::string, engine::Value, std::less<>> items;
    std::vector<std::pair<std::string, std::string>> order;  ///< Key and schema, in file order.
};
engine::RunLocal<Data> data;

engine::SettingsStore& Store() { return engine::Engine::Current().Settings(); }

}  // namespace

bool GDEDataManager::Init(std::string_view dataFileName, bool encrypted) {
    Data& d = *data;
    // The old data goes before anything can fail, so a failed Init doesn't leave the previous
    // file's items in use. Pointers obtained earlier from Get become invalid here.
    d.items.clear();
    d.order.clear();
    d.initialised = false;
    if (encrypted) return false;  // The game's data file is plain text.
    try {
        const engine::Value& file = engine::Engine::Current().GetResources().LoadJson("text", dataFileName);
        if (!file.IsObject()) return false;
        for (const auto& [key, fields] : file.AsObject()) {
            // Top-level entries that aren't objects are skipped without a message and don't make
            // Init fail.
            if (!fields.IsObject()) continue;
            d.items[key] = fields;
            // An item whose schema is missing or not text is still kept and can be found by key;
            // it is merely listed under an empty schema name.
            d.order.emplace_back(key, fields["_gdeSchema"].IsString() ? fields["_gdeSchema"].AsString() : "");
        }
    } catch (const std::exception& e) {
        // A missing or malformed file ends as a log line and a false result, so callers must check
        // the result instead of catching.
        engine::LogError(e.what());
        return false;
    }
    d.initialised = true;
    return true;
}

bool GDEDataManager::IsInitialised() { return data->initialised; }

const std::map<std::string, engine::Value, std::less<>>& GDEDataManager::DataDictionary() { return data->items; }

// Null for an unknown key. The pointer leads into the stored map and is good only until the next
// Init.
const GDEDataManager::FieldDict* GDEDataManager::Get(std::string_view key) {
    auto it = data->items.find(key);
    return it == data->items.end() ? nullptr : &it->second;
}

std::vector<std::string> GDEDataManager::GetAllDataKeysBySchema(std::string_view schema) {
    std::vector<std::string> keys;
    // Walks `order` rather than the map, so keys come back in file order, not alphabetically.
    for (const auto& [key, s] : data->order)
        if (s == schema) keys.push_back(key);
    return keys;
}

int GDEDataManager::GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
float GDEDataManager::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
std::string GDEDataManager::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
bool GDEDataManager::GetBool(std::string_view key, bool fallback) {
    // Tells a value never saved from a saved false. Booleans are stored as integers, and only
    // exactly 1 reads as true: a stored 2 gives false, not the fallback.
    if (!Store().HasKey(key)) return fallback;
    return Store().GetInt(key, 0) == 1;
}
engine::Color GDEDataManager::GetColor(std::string_view key, const engine::Color& fallback) {
    std::string s = Store().GetString(key, "");
    auto parts = engine::Split(s, ',');
    double c[4];
    // The text must hold exactly four numbers, as in \"1,0.5,0,1\" for red 1, green 0.5, blue 0,
    // alpha 1. A wrong count or one unreadable part yields the whole fallback, never a mix of the
    // two.
    if (parts.size() != 4) return fallback;
    for (int i = 0; i < 4; ++i)
        if (!engine::ParseFloat(parts[static_cast<size_t>(i)], c[i])) return fallback;
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
}
void GDEDataManager::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void GDEDataManager::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void GDEDataManager::SetString(std::string_view key, std::string value) { Store().SetString(key, std::move(value)); }
void GDEDataManager::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }
void GDEDataManager::SetColor(std::string_view key, const engine::Color& c) {
    // Writes the parts in the order GetColor reads them, with the same comma; change both
    // together, or colours already saved will be misread.
    Store().SetString(key, engine::Join({engine::ShortestText(c.r), engine::ShortestText(c.g),
                                         engine::ShortestText(c.b), engine::ShortestText(c.a)},
                                        ","));
}
// Removes the saved value, so the next getter returns the fallback its caller passes, not a value
// from the game data.
void GDEDataManager::ResetToDefault(std::string_view key) { Store().DeleteKey(key); }
bool GDEDataManager::HasSaved(std::string_view key) { return Store().HasKey(key); }

}  // namespace services
