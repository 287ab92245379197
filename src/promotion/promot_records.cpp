/*
 * Turns the promotion server's requests into JSON text and its replies back into records, and
 * builds the short texts shown or logged for them. Request constructors store enum values and page
 * numbers as decimal strings, which the ToJson overloads write in a fixed key order. On the way
 * back, ToObject checks and parses the text, ReadBody reads the fields for the record type, and
 * ReadGames creates the shared game objects. Null entries stay in the game lists until
 * CheckAndFixNullError is run, so that call must come before code that follows the game pointers.
 */
#include "promotion/promot_records.h"

#include <nlohmann/json.hpp>

#include "engine/core/text.h"
#include "engine/core/value.h"
#include "promotion/promot_debug.h"

namespace PromotSystem {

using nlohmann::json;
/// Bodies keep their fields in the record's order.
using ordered = nlohmann::ordered_json;

const char* PlatformName(PromotPlatformType type) {
    switch (type) {
        case PromotPlatformType::Unknown:
            return "Unknown";
        case PromotPlatformType::Android:
            return "Android";
        case PromotPlatformType::IOS:
            return "IOS";
        case PromotPlatformType::Android_TapTap:
            return "Android_TapTap";
    }
    return "Unknown";
}

// The case numbers repeat the values of PromotResourceType, so a new enumerator needs its own case
// here; without one, type 5 comes out as "5".
std::string ResourceTypeName(int type) {
    switch (type) {
        case 0:
            return "Icon";
        case 1:
            return "InterstitialHouseAd";
        case 2:
            return "RectangleHouseAd";
        case 3:
            return "FullScreenHouseAd";
        case 4:
            return "ShortVideo";
        default:
            return std::to_string(type);
    }
}

// ---- Requests ----

PromotRequestBodyGameKey::PromotRequestBodyGameKey(std::string b, PromotPlatformType p)
    : bundle(std::move(b)), platform(std::to_string(static_cast<int>(p))) {}

// The base constructor stores the platform as its number in text: Android becomes "0" and Unknown
// "-1". Likewise the types {Icon, ShortVideo} are held as {"0", "4"}.
PromotRequestBodyResourceType::PromotRequestBodyResourceType(std::string b, PromotPlatformType p,
                                                             const std::vector<PromotResourceType>& types)
    : PromotRequestBodyGameKey(std::move(b), p), resource_type(JsonCustom::EnumIntToString(types)) {}

void PromotRequestBodyResourceType::SetResourceTypesJson(std::vector<std::string>& list,
                                                         const std::vector<PromotResourceType>& types) {
    list = JsonCustom::EnumIntToString(types);
}

PromotRequestBodyResourceTypeAndPage::PromotRequestBodyResourceTypeAndPage(std::string b, PromotPlatformType p, int pg,
                                                                           const std::vector<PromotResourceType>& types)
    : PromotRequestBodyResourceType(std::move(b), p, types), page(std::to_string(pg)) {}

PromotRequestBodyGameResource::PromotRequestBodyGameResource(std::string gameId,
                                                             const std::vector<PromotResourceType>& types)
    : game_id(std::move(gameId)), resource_type(JsonCustom::EnumIntToString(types)) {}

PromotRequestBodyGameResource::PromotRequestBodyGameResource(std::string gameId, std::vector<std::string> types)
    : game_id(std::move(gameId)), resource_type(std::move(types)) {}

PromotRequestBodyGameResourceList::PromotRequestBodyGameResourceList(std::vector<PromotRequestBodyGameResource> list)
    : game_ids(std::move(list)) {}

PromotEventBodyClientDevice::PromotEventBodyClientDevice(std::string deviceId, std::string b, PromotPlatformType p)
    : PromotRequestBodyGameKey(std::move(b), p), device_id(std::move(deviceId)) {}

PromotEventBodyDeviceAndPromotIds::PromotEventBodyDeviceAndPromotIds(std::string deviceId,
                                                                     std::vector<PromotEventBodyPromotIDs> ids)
    : device_id(std::move(deviceId)), info(std::move(ids)) {}

// ---- Replies: text forms ----

std::string PromotResponseBodyResourceInfo::ToString() const {
    return "(" + resource_id + "," + ResourceTypeName(resource_type) + "," + url + ")";
}

std::string PromotResponseBodyResourceInfo::Info() const {
    return "(" + name + "," + size + "," + ResourceTypeName(resource_type) + ")";
}

// Joins type, underscore, id and the part of name from its last dot on: type 0, id "12" and name
// "art.big.png" give "0_12.png". A name without a dot is appended whole, so "art" gives "0_12art".
std::string PromotResponseBodyResourceInfo::GetCacheFileName() const {
    size_t dot = name.rfind('.');
    std::string ending = dot == std::string::npos ? name : name.substr(dot);
    std::string file = std::to_string(resource_type) + "_" + resource_id + ending;
    // The id and the name come from the server: nothing may lead out of the cache folder.
    if (resource_id.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file.find("..") != std::string::npos || file.find('\0') != std::string::npos)
        return "";
    return file;
}

std::string PromotResponseBodyGameInfo::ToString() const { return game_id + ", " + name + ", " + url; }

std::string PromotResponseBodyGameInfo::GetRatingValueShowString() const {
    return engine::Format("({0:f1})", rating_value);
}

std::string PromotResponseBodyGameInfo::GetRatingCountShowString() const {
    return rating_count.empty() ? "" : "(" + rating_count + ")";
}

// Shows the lower end of an install range: "1000 - 5000" gives "(1000)". Text without a dash is
// shown as it came.
std::string PromotResponseBodyGameInfo::GetInstallCountShowString() const {
    if (install.empty()) return "";
    std::string shown = install;
    if (size_t dash = install.find('-'); dash != std::string::npos) {
        shown = install.substr(0, dash);
        size_t first = shown.find_first_not_of(' ');
        size_t last = shown.find_last_not_of(' ');
        // If only blanks stand before the dash, first is npos, and substr would throw
        // std::out_of_range on it.
        shown = first == std::string::npos ? "" : shown.substr(first, last - first + 1);
    }
    return "(" + shown + ")";
}

std::string PromotResponseBodyGameInfoAndResource::ToString() const {
    return PromotResponseBodyGameInfo::ToString() + " " + std::to_string(resources.size());
}

// The pointer leads into resources, so it is valid only while the game lives and that vector is
// unchanged. Callers must test for null.
const PromotResponseBodyResourceInfo* PromotResponseBodyGameInfoAndResource::GetResource(
    PromotResourceType type, bool logTargetTypeError) const {
    // An empty list is logged whatever logTargetTypeError says; the flag governs only the case
    // where resources exist but none has the type.
    if (resources.empty()) {
        PromotDebug::Log(name + " Empty Resource List, Require " + ResourceTypeName(type));
        return nullptr;
    }
    for (const auto& r : resources)
        if (r.resource_type == static_cast<int>(type)) return &r;
    if (logTargetTypeError) PromotDebug::Log(name + " Not Find Target Resource type " + ResourceTypeName(type));
    return nullptr;
}

// Turns "&amp;" in the name into "&", one level deep. The next search starts after the "&" just
// written, so "&amp;amp;" ends as "&amp;" and is not decoded twice.
void PromotResponseBodyGameInfoAndResource::CheckAndFixNullError() {
    static constexpr std::string_view kEscaped = "&amp;";
    for (size_t at = name.find(kEscaped); at != std::string::npos; at = name.find(kEscaped, at + 1))
        name.replace(at, kEscaped.size(), "&");
}

// Repairs one list in place. Null entries go first, because the loop follows each pointer. Games
// are shared, so a corrected name shows in every list holding the same game.
void PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(PromotGameList& list) {
    try {
        // A game the reply left as null has nothing to show.
        std::erase(list, nullptr);
        for (auto& game : list) {
            // A try for each game lets the others be processed when one throws; the outer one
            // covers the erase and the loop.
            try {
                game->CheckAndFixNullError();
            } catch (const std::exception& e) {
                PromotDebug::LogError(" CheckAndFixNullError " + game->name + " Exception " + e.what());
            }
        }
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("List CheckAndFixNullError  Exception ") + e.what());
    }
}

// Overrides the empty version in PromotResponseBodyMessage, so a caller with only a base reference
// still reaches both lists.
void PromotResponseBodyOnPromotGames::CheckAndFixNullError() {
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(inner_games);
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(ext_games);
}

void PromotResponseBodyUnPromotGames::CheckAndFixNullError() {
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(games);
}

void PromotResponseBodyAdditionPromotGames::CheckAndFixNullError() {
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(results);
}

// ---- JSON ----

namespace {

// Adds to an object the caller made, so that larger records can append their own keys after these.
void Write(ordered& j, const PromotRequestBodyGameKey& b) {
    j["bundle"] = b.bundle;
    j["platform"] = b.platform;
}

void Write(ordered& j, const PromotRequestBodyResourceType& b) {
    // The cast picks the overload above; without it this function would call itself without end.
    Write(j, static_cast<const PromotRequestBodyGameKey&>(b));
    j["resource_type"] = b.resource_type;
}

/// A field the reply may leave out; a field of the wrong type throws.
template <class V>
void Read(const json& j, const char* key, V& out) {
    // On a JSON value that is not an object, find returns end, so every field counts as missing
    // and keeps its default.
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}

void Read(const json& j, PromotResponseBodyMessage& m) {
    Read(j, "code", m.code);
    Read(j, "msg", m.msg);
}

PromotResponseBodyResourceInfo ReadResource(const json& j) {
    PromotResponseBodyResourceInfo r;
    Read(j, "resource_id", r.resource_id);
    Read(j, "resource_type", r.resource_type);
    Read(j, "name", r.name);
    Read(j, "size", r.size);
    Read(j, "md5", r.md5);
    Read(j, "url", r.url);
    return r;
}

// A missing or null list gives an empty result. A value of another type throws, as does a wrong
// field in a single game, and either makes ToObject reject the whole reply.
PromotGameList ReadGames(const json& j, const char* key) {
    PromotGameList list;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return list;
    if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
    // A reply names a few dozen games at most; more than this is a server gone wrong.
    for (const json& g : *it) {
        // Counts the output list, null entries included; entries past the limit are neither read
        // nor checked.
        if (list.size() >= kMaxGamesInReply) break;
        if (g.is_null()) {
            // Holds the place of the null for now; CheckAndFixNullError takes it out.
            list.push_back(nullptr);
            continue;
        }
        auto game = std::make_shared<PromotResponseBodyGameInfoAndResource>();
        Read(g, "name", game->name);
        Read(g, "game_id", game->game_id);
        Read(g, "price", game->price);
        Read(g, "url", game->url);
        Read(g, "interstitial", game->interstitial);
        Read(g, "install", game->install);
        Read(g, "rating_value", game->rating_value);
        Read(g, "rating_count", game->rating_count);
        if (auto r = g.find("resources"); r != g.end() && !r->is_null()) {
            if (!r->is_array()) throw std::runtime_error("resources is not a list");
            for (const json& res : *r) {
                if (game->resources.size() >= kMaxResourcesOfGame) break;
                game->resources.push_back(ReadResource(res));
            }
        }
        list.push_back(std::move(game));
    }
    return list;
}

// The overload is chosen at compile time by the record type in ToObject. A new reply type without
// its own overload would land here and be read for code and msg only.
void ReadBody(const json& j, PromotResponseBodyMessage& m) { Read(j, m); }

void ReadBody(const json& j, PromotResponseBodyPromotFlag& m) {
    Read(j, m);
    Read(j, "enable_promote_other", m.enable_promote_other);
    Read(j, "account_url", m.account_url);
    Read(j, "game_url", m.game_url);
}

void ReadBody(const json& j, PromotResponseBodyOnPromotGames& m) {
    Read(j, m);
    m.inner_games = ReadGames(j, "inner_games");
    m.ext_games = ReadGames(j, "ext_games");
}

void ReadBody(const json& j, PromotResponseBodyUnPromotGames& m) {
    Read(j, m);
    m.games = ReadGames(j, "games");
}

void ReadBody(const json& j, PromotResponseBodyAdditionPromotGames& m) {
    Read(j, m);
    m.results = ReadGames(j, "results");
}

// Declared without a body, so a reply type that has no specialization below fails at build time
// instead of logging a wrong name.
template <class T>
const char* FullName();
template <>
const char* FullName<PromotResponseBodyMessage>() {
    return "PromotSystem.PromotResponseBodyMessage";
}
template <>
const char* FullName<PromotResponseBodyPromotFlag>() {
    return "PromotSystem.PromotResponseBodyPromotFlag";
}
template <>
const char* FullName<PromotResponseBodyOnPromotGames>() {
    return "PromotSystem.PromotResponseBodyOnPromotGames";
}
template <>
const char* FullName<PromotResponseBodyUnPromotGames>() {
    return "PromotSystem.PromotResponseBodyUnPromotGames";
}
template <>
const char* FullName<PromotResponseBodyAdditionPromotGames>() {
    return "PromotSystem.PromotResponseBodyAdditionPromotGames";
}

}  // namespace

// The overload follows the declared type of the argument: a PromotRequestBodyResourceType passed
// through a base reference is written with bundle and platform only. Strings must be valid UTF-8,
// because dump throws otherwise.
std::string JsonCustom::ToJson(const PromotRequestBodyGameKey& body) {
    ordered j = ordered::object();
    Write(j, body);
    return j.dump();
}

std::string JsonCustom::ToJson(const PromotRequestBodyResourceType& body) {
    ordered j = ordered::object();
    Write(j, body);
    return j.dump();
}

std::string JsonCustom::ToJson(const PromotRequestBodyResourceTypeAndPage& body) {
    ordered j = ordered::object();
    Write(j, static_cast<const PromotRequestBodyResourceType&>(body));
    j["page"] = body.page;
    return j.dump();
}

// One game gives {"game_ids":[{"game_id":"7","resource_type":["0","4"]}]}. With no games the value
// is an empty array and not null, because list starts as an array.
std::string JsonCustom::ToJson(const PromotRequestBodyGameResourceList& body) {
    ordered list = ordered::array();
    for (const auto& g : body.game_ids) {
        ordered item = ordered::object();
        item["game_id"] = g.game_id;
        item["resource_type"] = g.resource_type;
        list.push_back(std::move(item));
    }
    ordered j = ordered::object();
    j["game_ids"] = std::move(list);
    return j.dump();
}

std::string JsonCustom::ToJson(const PromotEventBodyClientDevice& body) {
    ordered j = ordered::object();
    Write(j, body);
    j["device_id"] = body.device_id;
    return j.dump();
}

std::string JsonCustom::ToJson(const PromotEventBodyDeviceAndPromotIds& body) {
    ordered info = ordered::array();
    for (const auto& e : body.info) {
        ordered item = ordered::object();
        item["game_id"] = e.game_id;
        item["resource_ids"] = e.resource_ids;
        info.push_back(std::move(item));
    }
    ordered j = ordered::object();
    j["device_id"] = body.device_id;
    j["info"] = std::move(info);
    return j.dump();
}

// Returns a complete record or nothing: when a step throws, the half-filled record is freed and
// the text and reason are logged. successFlag is written on both paths, so its earlier value does
// not matter. It says only that the text was read; the server's own verdict is in the record's
// code.
template <class T>
std::unique_ptr<T> JsonCustom::ToObject(const std::string& text, bool& successFlag) {
    try {
        // Comes before the parse, so text it throws on never reaches the parser.
        engine::CheckJsonDepth(text);
        json j = json::parse(text);
        // An array or a bare number is valid JSON too, but would otherwise give an empty record
        // marked as read.
        if (!j.is_object()) throw std::runtime_error("the reply is not an object");
        auto record = std::make_unique<T>();
        ReadBody(j, *record);
        successFlag = true;
        return record;
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("JsonTo ") + FullName<T>() + " Error:" + text + " -> Exception:" + e.what());
        successFlag = false;
        return nullptr;
    }
}

// The template's body is in this source file, so other sources can link only to the types
// instantiated here. A new reply record needs a line here, a FullName and a ReadBody.
template std::unique_ptr<PromotResponseBodyMessage> JsonCustom::ToObject(const std::string&, bool&);
template std::unique_ptr<PromotResponseBodyPromotFlag> JsonCustom::ToObject(const std::string&, bool&);
template std::unique_ptr<PromotResponseBodyOnPromotGames> JsonCustom::ToObject(const std::string&, bool&);
template std::unique_ptr<PromotResponseBodyUnPromotGames> JsonCustom::ToObject(const std::string&, bool&);
template std::unique_ptr<PromotResponseBodyAdditionPromotGames> JsonCustom::ToObject(const std::string&, bool&);

std::vector<std::string> JsonCustom::EnumIntToString(const std::vector<PromotResourceType>& types) {
    std::vector<std::string> out;
    out.reserve(types.size());
    for (auto t : types) out.push_back(std::to_string(static_cast<int>(t)));
    return out;
}

}  // namespace PromotSystem
