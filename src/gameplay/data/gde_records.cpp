/*
 * Fills game data records from the data dictionary and the settings store, and resets their
 * fields. Lookup makes a record and loads it: data values come first, then saved values over them,
 * with certain numbers brought into range. A field that refers to other records holds their keys,
 * so loading it calls Lookup again. The field lists are macros that take another macro as
 * argument, so one list produces a record's loading, saved loading and resets. Key has to be set
 * before saved values are read, because the store keys are built from it.
 */
#include "gameplay/data/gde_records.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text.h"
#include "services/game_data/gde_data_manager.h"

namespace GameDataEditor {

using services::GDEDataManager;

namespace detail {

// Accepts an integer as well as a bool; any other type leaves the field as it was.
void FromDict(const engine::Value& dict, const char* name, bool& out) {
    if (const auto* v = dict.Find(name); v && (v->IsBool() || v->IsInt())) out = v->AsBool();
}
// Takes whole and fractional numbers alike by way of double. A plain cast from a double outside
// int's range is undefined in C++, hence SaturatingInt.
void FromDict(const engine::Value& dict, const char* name, int& out) {
    if (const auto* v = dict.Find(name); v && v->IsNumber()) out = engine::SaturatingInt(v->AsDouble());
}
void FromDict(const engine::Value& dict, const char* name, float& out) {
    if (const auto* v = dict.Find(name); v && v->IsNumber()) out = v->AsFloat();
}
void FromDict(const engine::Value& dict, const char* name, std::string& out) {
    if (const auto* v = dict.Find(name); v && v->IsString()) out = v->AsString();
}
// All entries are checked before the colour is written, so a bad one leaves the old colour whole
// instead of half replaced. Three numbers are enough and alpha is then 1: [1, 0.5, 0] becomes (1,
// 0.5, 0, 1).
void FromDict(const engine::Value& dict, const char* name, engine::Color& out) {
    const auto* v = dict.Find(name);
    if (!v || !v->IsArray() || v->Size() < 3) return;
    for (size_t i = 0; i < v->Size(); ++i)
        if (!(*v)[i].IsNumber()) return;
    out = {(*v)[0].AsFloat(), (*v)[1].AsFloat(), (*v)[2].AsFloat(), v->Size() > 3 ? (*v)[3].AsFloat() : 1.0f};
}

// Keeps the order and any duplicates, skips entries that are not strings, and gives an empty list
// for a value that is not an array.
std::vector<std::string> KeysOf(const engine::Value& list) {
    std::vector<std::string> keys;
    if (list.IsArray())
        for (const auto& e : list.AsArray())
            if (e.IsString()) keys.push_back(e.AsString());
    return keys;
}

// Never gives null: a key without data still yields a record with its Key set, default values and
// whatever was saved. Each call builds a new object, so two holders of the same key do not see
// each other's changes until they load again. Nothing here stops a cycle, so records must not
// refer back to one another.
template <class R>
std::shared_ptr<R> Lookup(const std::string& key) {
    auto record = std::make_shared<R>();
    if (const auto* dict = GDEDataManager::Get(key))
        record->LoadFromDict(key, dict);
    else
        record->LoadFromSavedData(key);
    return record;
}

// The data holds the other record's key as a string. A value of another type leaves the reference
// as it was.
template <class R>
void FromDict(const engine::Value& dict, const char* name, std::shared_ptr<R>& out) {
    if (const auto* v = dict.Find(name); v && v->IsString()) out = Lookup<R>(v->AsString());
}

// A missing name keeps the current list, but a name that is present clears it first, so a value
// that is not an array ends as an empty list.
template <class R>
void FromDict(const engine::Value& dict, const char* name, std::vector<std::shared_ptr<R>>& out) {
    const auto* v = dict.Find(name);
    if (!v) return;
    out.clear();
    for (const auto& key : KeysOf(*v)) out.push_back(Lookup<R>(key));
}

namespace {
/// The longest a level's clock may run, in seconds: longer limits and thresholds are read as this.
constexpr float kLongestLevel = 3600;
// Upper limit for nowStars when it is loaded.
constexpr int kMostStars = 3;
}  // namespace

// Chooses the rule by exact field name, so a renamed field loses its limits without any error.
// Values from the data file pass through here too, since LoadFromDict ends in LoadFromSavedData. A
// nowStars of 7 becomes 3 and a money of -50 becomes 0.
int InRange(std::string_view name, int v) {
    // A saved file edited by hand, or damaged, must not pay or charge what no level or shop does.
    if (name == "nowStars") return std::clamp(v, 0, kMostStars);
    if (name == "money" || name == "exmoney" || name == "upDateMoney" || name == "unlockMoney" || name == "nowLevel" ||
        name == "nowLanLevel")
        return std::max(v, 0);
    return v;
}

// The finite test is needed because std::clamp returns NaN unchanged. Infinity also becomes 0, not
// the upper limit, while 5000 becomes 3600 and -3 becomes 0.
float InRange(std::string_view name, float v) {
    if (name == "Time" || name == "g1st" || name == "g2st" || name == "g3st" || name == "best")
        return std::isfinite(v) ? std::clamp(v, 0.0f, kLongestLevel) : 0.0f;
    return v;
}

// The current value is handed over as the default, which is how a field with nothing saved keeps
// what the data file gave it.
bool Saved(const std::string& key, bool current) { return GDEDataManager::GetBool(key, current); }
int Saved(const std::string& key, int current) { return GDEDataManager::GetInt(key, current); }
float Saved(const std::string& key, float current) { return GDEDataManager::GetFloat(key, current); }
std::string Saved(const std::string& key, const std::string& current) {
    return GDEDataManager::GetString(key, current);
}
engine::Color Saved(const std::string& key, const engine::Color& current) {
    return GDEDataManager::GetColor(key, current);
}

// Asks first whether anything is saved, because looking up a default key would replace the
// reference from the data file with a blank record.
template <class R>
std::shared_ptr<R> Saved(const std::string& key, const std::shared_ptr<R>& current) {
    if (!GDEDataManager::HasSaved(key)) return current;
    return Lookup<R>(GDEDataManager::GetString(key, ""));
}

// The saved text is a list of keys parted by commas, so a key must not contain one. Empty pieces
// are dropped: "a,,b" gives two records. A saved list replaces the current one as a whole and is
// not merged with it.
template <class R>
std::vector<std::shared_ptr<R>> Saved(const std::string& key, const std::vector<std::shared_ptr<R>>& current) {
    if (!GDEDataManager::HasSaved(key)) return current;
    std::vector<std::shared_ptr<R>> out;
    for (const auto& k : engine::Split(GDEDataManager::GetString(key, ""), ','))
        if (!k.empty()) out.push_back(Lookup<R>(k));
    return out;
}

void Write(const std::string& key, bool v) { GDEDataManager::SetBool(key, v); }
void Write(const std::string& key, int v) { GDEDataManager::SetInt(key, v); }
void Write(const std::string& key, float v) { GDEDataManager::SetFloat(key, v); }
void Write(const std::string& key, const std::string& v) { GDEDataManager::SetString(key, v); }
void Write(const std::string& key, const engine::Color& v) { GDEDataManager::SetColor(key, v); }
// Stores the record's key alone. The record's own fields are saved under that key by its own
// setters.
template <class R>
void Write(const std::string& key, const std::shared_ptr<R>& v) {
    GDEDataManager::SetString(key, v ? v->Key : "");
}

// After this a load finds no saved value; the reset macros then read the data file again to bring
// the field in memory into line.
void Delete(const std::string& key) { GDEDataManager::ResetToDefault(key); }

// The template bodies are in this file, so other source files can link only to the types
// instantiated here. A new record type needs its Lookup line, and one used as a reference field
// with a setter needs a Write line as well.
template std::shared_ptr<GDEItemData> Lookup<GDEItemData>(const std::string&);
template std::shared_ptr<GDECarData> Lookup<GDECarData>(const std::string&);
template std::shared_ptr<GDELevelDataData> Lookup<GDELevelDataData>(const std::string&);
template std::shared_ptr<GDEUserDataData> Lookup<GDEUserDataData>(const std::string&);
template std::shared_ptr<GDESceneDataData> Lookup<GDESceneDataData>(const std::string&);
template std::shared_ptr<GDEUnlockTypeData> Lookup<GDEUnlockTypeData>(const std::string&);
template void Write<GDEItemData>(const std::string&, const std::shared_ptr<GDEItemData>&);
template void Write<GDEUnlockTypeData>(const std::string&, const std::shared_ptr<GDEUnlockTypeData>&);

}  // namespace detail

// Each record lists its fields once, in the order they load: bools, ints, floats, strings,
// colours, references, lists.
#define GDE_LOAD_DICT(Type, name) ::GameDataEditor::detail::FromDict(*dict, #name, _##name);
// Builds the same store key as the setter, for example "Car1_money" for Key "Car1". It assigns the
// member directly, so loading does not write values back to the store. InRange may return a
// reference to the temporary from Saved, which lives until the assignment is done.
#define GDE_LOAD_SAVED(Type, name) \
    _##name = ::GameDataEditor::detail::InRange(#name, ::GameDataEditor::detail::Saved(Key + "_" + #name, _##name));
// Removes the saved value, then reads the data file into the member without the setter, which
// would save it again. If the key or the name is not in the data, the member keeps its present
// value.
#define GDE_RESET(Class, Type, name)                                                                                \
    void Class::Reset_##name() {                                                                                    \
        ::GameDataEditor::detail::Delete(Key + "_" + #name);                                                        \
        if (const auto* dict = GDEDataManager::Get(Key)) ::GameDataEditor::detail::FromDict(*dict, #name, _##name); \
    }
// Lists are public members without the leading underscore, so they need their own set of macros.
#define GDE_LIST_LOAD_DICT(Type, name) ::GameDataEditor::detail::FromDict(*dict, #name, name);
// No range check on the list itself: the records in it had their numbers checked when Lookup
// loaded them.
#define GDE_LIST_LOAD_SAVED(Type, name) name = ::GameDataEditor::detail::Saved(Key + "_" + #name, name);
// Reading the data again fills the list with new records, so a pointer kept from before the reset
// refers to an object no longer in it.
#define GDE_LIST_RESET(Class, Type, name)                                                                        \
    void Class::Reset_##name() {                                                                                 \
        ::GameDataEditor::detail::Delete(Key + "_" + #name);                                                     \
        if (const auto* dict = GDEDataManager::Get(Key)) ::GameDataEditor::detail::FromDict(*dict, #name, name); \
    }

// Key is set first because the field macros use it. Saved values are applied last and win: 500 in
// the data and 300 in the store gives 300. A null dict skips the first half, and the saved values
// are still read.
#define GDE_DEFINE_RECORD(Class, FIELDS, LISTS)                                       \
    void Class::LoadFromDict(const std::string& dataKey, const engine::Value* dict) { \
        Key = dataKey;                                                                \
        if (dict) {                                                                   \
            FIELDS(GDE_LOAD_DICT)                                                     \
            LISTS(GDE_LIST_LOAD_DICT)                                                 \
        }                                                                             \
        LoadFromSavedData(dataKey);                                                   \
    }                                                                                 \
    void Class::LoadFromSavedData(const std::string& dataKey) {                       \
        Key = dataKey;                                                                \
        FIELDS(GDE_LOAD_SAVED)                                                        \
        LISTS(GDE_LIST_LOAD_SAVED)                                                    \
    }

// Stands in for the list argument of a record without lists and expands to nothing.
#define GDE_NO_LISTS(X)

// One field a line; the formatter cannot settle on a layout for these lists.
// clang-format off
#define USER_FIELDS(X)       \
    X(int, money)            \
    X(int, nowlevel)         \
    X(std::string, nowcar)   \
    X(std::string, nowScene)
// The names here serve as data-file names and as part of the store keys, so changing a spelling
// cuts the field off from values already stored. A new field needs a line here and a declaration
// in its class. The type is there for the reader and other uses; the load and reset macros ignore
// it and pick the overload from the member.
#define LEVEL_FIELDS(X)         \
    X(bool, isunlcok)           \
    X(int, unlockMoney)         \
    X(int, hp)                  \
    X(int, nowStars)            \
    X(int, money)               \
    X(int, exmoney)             \
    X(float, Time)              \
    X(float, g3st)              \
    X(float, g2st)              \
    X(float, g1st)              \
    X(float, best)              \
    X(std::string, showName)    \
    X(std::string, belongscene)
// Holds plain values and no references, so a Lookup of an item goes no deeper.
#define ITEM_FIELDS(X)           \
    X(bool, isunlcok)            \
    X(int, money)                \
    X(std::string, resouce)      \
    X(std::string, icon)         \
    X(engine::Color, paintcolor)
#define UNLOCK_FIELDS(X)     \
    X(std::string, TypeName)
// The one record with references: loading a car also loads its paint, wheel and unlock type, from
// the data key first and again if another key is saved.
#define CAR_FIELDS(X)                                 \
    X(bool, isunlcok)                                 \
    X(int, money)                                     \
    X(int, nowLanLevel)                               \
    X(int, nowLevel)                                  \
    X(int, upDateMoney)                               \
    X(float, speed)                                   \
    X(float, handl)                                   \
    X(float, speedAdd)                                \
    X(float, handlAdd)                                \
    X(std::string, toshow)                            \
    X(std::shared_ptr<GDEItemData>, nowpaint)         \
    X(std::shared_ptr<GDEItemData>, nowwheel)         \
    X(std::shared_ptr<GDEUnlockTypeData>, unlockType)
// The entries are separate objects from nowpaint and nowwheel even where the keys are equal, so
// compare them by Key and not by pointer.
#define CAR_LISTS(X)           \
    X(GDEItemData, paint_list) \
    X(GDEItemData, wheel_list) \
    X(GDEItemData, borad_list)
// Of these names InRange knows money alone; the lighting values and indices are taken as they
// come.
#define SCENE_FIELDS(X)           \
    X(bool, isunlcok)             \
    X(int, TextureIndex)          \
    X(int, itemSkin)              \
    X(int, money)                 \
    X(float, light)               \
    X(float, skylight)            \
    X(float, shadowsStrength)     \
    X(std::string, sceneName)     \
    X(std::string, skymat)        \
    X(std::string, info)          \
    X(std::string, sceneShowName) \
    X(std::string, viewImage)     \
    X(std::string, roadTexture)   \
    X(std::string, cliffTexture)  \
    X(std::string, groundTexture) \
    X(std::string, twoTexture)    \
    X(std::string, bottomTexture) \
    X(engine::Color, lightColor)  \
    X(engine::Color, skyColor)
// clang-format on

GDE_DEFINE_RECORD(GDEUserDataData, USER_FIELDS, GDE_NO_LISTS)
GDE_DEFINE_RECORD(GDELevelDataData, LEVEL_FIELDS, GDE_NO_LISTS)
GDE_DEFINE_RECORD(GDEItemData, ITEM_FIELDS, GDE_NO_LISTS)
GDE_DEFINE_RECORD(GDEUnlockTypeData, UNLOCK_FIELDS, GDE_NO_LISTS)
GDE_DEFINE_RECORD(GDECarData, CAR_FIELDS, CAR_LISTS)
GDE_DEFINE_RECORD(GDESceneDataData, SCENE_FIELDS, GDE_NO_LISTS)

#define USER_RESET(Type, name) GDE_RESET(GDEUserDataData, Type, name)
#define LEVEL_RESET(Type, name) GDE_RESET(GDELevelDataData, Type, name)
#define ITEM_RESET(Type, name) GDE_RESET(GDEItemData, Type, name)
#define UNLOCK_RESET(Type, name) GDE_RESET(GDEUnlockTypeData, Type, name)
#define CAR_RESET(Type, name) GDE_RESET(GDECarData, Type, name)
#define CAR_LIST_RESET(Type, name) GDE_LIST_RESET(GDECarData, Type, name)
#define SCENE_RESET(Type, name) GDE_RESET(GDESceneDataData, Type, name)
USER_FIELDS(USER_RESET)
LEVEL_FIELDS(LEVEL_RESET)
ITEM_FIELDS(ITEM_RESET)
UNLOCK_FIELDS(UNLOCK_RESET)
CAR_FIELDS(CAR_RESET)
CAR_LISTS(CAR_LIST_RESET)
SCENE_FIELDS(SCENE_RESET)

#define CALL_RESET(Type, name) Reset_##name();
void GDEUserDataData::ResetAll() { USER_FIELDS(CALL_RESET) }
// Clears saved progress such as nowStars and best along with the settings, since all fields of the
// list are reset.
void GDELevelDataData::ResetAll() { LEVEL_FIELDS(CALL_RESET) }
void GDEItemData::ResetAll() { ITEM_FIELDS(CALL_RESET) }
void GDEUnlockTypeData::ResetAll() { UNLOCK_FIELDS(CALL_RESET) }
// Resets which items the car refers to, not the items: what was saved under an item's own key
// stays and is loaded again with it.
void GDECarData::ResetAll() { CAR_FIELDS(CALL_RESET) CAR_LISTS(CALL_RESET) }
void GDESceneDataData::ResetAll() { SCENE_FIELDS(CALL_RESET) }

// The switch has no default, so a compiler can warn when a new enumerator is not handled. The last
// return serves values outside the enumeration, such as a number cast to it. The strings are
// literals, so the caller must not free them.
const char* NameOf(GDEUnlockTypeDataKeys key) {
    switch (key) {
        case GDEUnlockTypeDataKeys::None:
            return "None";
        case GDEUnlockTypeDataKeys::Coin:
            return "Coin";
        case GDEUnlockTypeDataKeys::WatchAd:
            return "WatchAd";
        case GDEUnlockTypeDataKeys::CoinAndWatchAd:
            return "CoinAndWatchAd";
    }
    return "None";
}

}  // namespace GameDataEditor
