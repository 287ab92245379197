/*
 * Lays a road of square tiles on a grid and offers editing helpers for mission points and parking
 * markers. RoadMapCreator keeps a grid cursor, nowVec, and each placed tile's outMapVec is the
 * step to the next one. CrearWorld draws a random road and records the names, positions and angles
 * of its tiles, and CreatLevel builds the same road from that record with no random choice.
 * LevelCreator and CreateCarParkPosition work apart from the road: one thins out lists of
 * candidate points, the other stores marker placements and creates objects from them.
 */
#include "gameplay/world/road_map.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/builder.h"
#include "engine/scene/engine.h"
#include "gameplay/mission/mission_node.h"

// Reachable by name: RoadMapCreator::CrearWorld, CreatLevel, LoadLevel, CreateLevelNode,
// SaveLevel, Clear, CreatOne; Map::ChooseRotateRandom, SetVisibal, SetDisVisibal, BatchObj
// (timed, after creation); LevelCreator::CreartLevel; CreateCarParkPosition::RecoverPos,
// CreatePos, ClearPos. All but BatchObj are authoring operations.

namespace {

const char* const kStraightTable = "RoadMapData/0Road";
const char* const kCornerTable = "RoadMapData/90Road";
constexpr float kBatchAfter = 0.1f;  ///< Seconds of game time.
constexpr int kPlacementAttempts = 1000;
constexpr float kSecondsPerTile = 13;
constexpr float kStartLift = 2.5f;  ///< Metres above a chosen mission point.

// Grid y becomes world z: cell (2, -1) lies at x = 2 * kSize, z = -kSize.
engine::Vec3 Cell(engine::Vec2 grid) { return {Map::kSize * grid.x, 0, Map::kSize * grid.y}; }

/// The yaw that faces an end tile's open side against the road's last exit, degrees.
float EndYaw(engine::Vec2 exit) {
    // The half-unit thresholds let a step that is slightly off one still pick its side. An exit of
    // (0, 1) gives 180, and (1, 0) gives 270; a zero exit falls through to 0 like (0, -1).
    if (exit.x > 0.5f) return 270;
    if (exit.x < -0.5f) return 90;
    if (exit.y > 0.5f) return 180;
    return 0;
}

/// The turn table of a road-data template, read without placing it.
std::vector<MapData> TurnTable(engine::Engine& engine, const char* path) {
    engine::Builder builder(engine, path, true);
    std::vector<MapData> table;
    try {
        auto& root = builder.BuildTemplate(path);
        // The table is copied out before the builder is abandoned. A template without a Map, or
        // one that fails with a content error, gives an empty table, and ChooseRotateRandom then
        // finds no row and leaves the tile's turn as it was.
        if (auto* map = root.GetComponent<Map>()) table = map->mapDatas;
        builder.Abandon();
    } catch (const engine::ContentError& e) {
        builder.Abandon();
        engine::LogError(std::string("no turn table: ") + e.what());
    }
    return table;
}

}  // namespace

// ---- Map ----

void MapData::Describe(engine::Type<MapData>& type) {
    type.Field("inMap", &MapData::inMap).Field("outRotate", &MapData::outRotate).Field("outMap", &MapData::outMap);
}

void Map::OnCreate() {
    list.clear();
    for (auto* r : Object().GetComponentsInChildren<engine::MeshRenderer>(true)) list.emplace_back(r);
    // The call is made by name, so it depends on the BatchObj entry in Describe. The delay also
    // lets CreatOne turn a new tile before its renderers are marked static.
    Invoke("BatchObj", kBatchAfter);
}

// Entry is the grid step by which the road arrives. The first row whose inMap equals it exactly is
// used, and one index picks both the yaw and the exit, so the two lists must stay in step. With
// outRotate {0, 90} and outMap {(1, 0), (-1, 0)}, k = 1 turns the tile to 90 and sends the road on
// by (-1, 0). Without a matching row the angle and outMapVec are left alone, though mapDatas has
// been replaced by then.
void Map::ChooseRotateRandom(engine::Vec2 entry) {
    mapDatas = TurnTable(GetEngine(), is90 ? kCornerTable : kStraightTable);
    for (const auto& data : mapDatas) {
        if (data.inMap != entry) continue;
        // Only indices present in both lists can be drawn, so a longer list's extra entries are
        // ignored.
        size_t choices = std::min(data.outMap.size(), data.outRotate.size());
        if (choices == 0) return;
        auto k = static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(choices)));
        GetTransform().SetEulerAngles(engine::Vec3(0, data.outRotate[k], 0));
        outMapVec = data.outMap[k];
        return;
    }
}

void Map::SetVisibal() {
    for (auto& r : list)
        if (r) r->SetEnabled(true);
}

void Map::SetDisVisibal() {
    for (auto& r : list)
        if (r) r->SetEnabled(false);
}

void Map::BatchObj() {
    for (auto& r : list)
        if (r) r->isStatic = true;
}

void Map::Describe(engine::Type<Map>& type) {
    type.Field("easy", &Map::easy)
        .Field("medium", &Map::medium)
        .Field("hard", &Map::hard)
        .State("list", &Map::list)
        .Field("mapDatas", &Map::mapDatas)
        .Field("is90", &Map::is90)
        .Field("outMapVec", &Map::outMapVec)
        .Method("ChooseRotateRandom", &Map::ChooseRotateRandom)
        .Method("SetVisibal", &Map::SetVisibal)
        .Method("SetDisVisibal", &Map::SetDisVisibal)
        .Method("BatchObj", &Map::BatchObj);
}

// ---- RoadMapCreator ----

void RoadMapCreator::Clear() {
    nowIndex = 0;
    nowVec = engine::Vec2(0);
    // Tiles go at once, because CrearWorld places new ones on the same cells straight after.
    for (auto& tile : loadmap)
        if (tile) GetEngine().DestroyImmediate(tile->Object());
    mapIndex.clear();
    loadmap.clear();
    mapsName.clear();
    mapsPosition.clear();
    mapsAnlge.clear();
}

// Gives null both when the template cannot be instantiated and when it has no Map. In the second
// case the new object is removed first, so no stray tile stays under this transform.
Map* RoadMapCreator::Place(const std::string& path, engine::Vec3 position, engine::Vec3 angles) {
    auto* o = GetEngine().Instantiate(path, position, engine::EulerToQuat(angles), &GetTransform());
    if (!o) return nullptr;
    auto* tile = o->GetComponent<Map>();
    if (!tile) {
        engine::LogError("road tile \"" + path + "\" has no Map");
        GetEngine().DestroyImmediate(*o);
    }
    return tile;
}

void RoadMapCreator::CrearWorld() {
    Clear();
    if (!createChunks) return;
    // The budgets are spent on copies, which leaves the authored counts intact for the next run.
    easyCountSave = easyCount;
    mediumCountSave = mediumCount;
    hardCountSave = hardCount;
    auto spent = [&] { return easyCountSave < 0 || mediumCountSave < 0 || hardCountSave < 0; };
    // A pick whose budget is used up places nothing but still costs an attempt, so the road can
    // end with fewer tiles than the counts add up to.
    for (int i = 0; i < kPlacementAttempts && !spent(); ++i) CreatOne();

    if (Map* start = Place(startMap, engine::Vec3(0), engine::Vec3(0))) {
        // The start tile goes in front after the road is laid, so loadmap runs in road order and
        // back() is still the last road tile, whose exit is read next. If no road tile was placed,
        // the start tile's own exit is used.
        loadmap.insert(loadmap.begin(), engine::Ref<Map>(start));
        startMapPosition = start->GetTransform().Position();
        startMapAngle = start->GetTransform().EulerAngles();
    }
    engine::Vec2 exit = loadmap.empty() || !loadmap.back() ? engine::Vec2(0, 1) : loadmap.back()->outMapVec;
    nowVec += exit;
    if (Map* end = Place(endMap, Cell(nowVec), engine::Vec3(0))) {
        end->GetTransform().SetLocalEulerAngles(engine::Vec3(0, EndYaw(exit), 0));
        loadmap.emplace_back(end);
        // The end tile's placement is stored apart from the per-tile lists, as is the start
        // tile's, because CreatLevel places these two separately.
        endMapPosition = end->GetTransform().Position();
        endMapAngle = end->GetTransform().EulerAngles();
    }
    // Counts only the tiles laid by CreatOne: 10 of them give 130 seconds, with nothing added for
    // start and end.
    BestTime = kSecondsPerTile * static_cast<float>(nowIndex);
}

void RoadMapCreator::CreatOne() {
    if (maps.empty()) return;
    // The upper bound of the draw has to be exclusive, since the result is used directly as an
    // index.
    const std::string& path =
        maps[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(maps.size())))];
    // Read the flags from the template itself before spending any budget on it.
    bool easy = false, medium = false, hard = false;
    {
        engine::Builder builder(GetEngine(), path, true);
        try {
            auto& root = builder.BuildTemplate(path);
            if (auto* m = root.GetComponent<Map>()) easy = m->easy, medium = m->medium, hard = m->hard;
            builder.Abandon();
        } catch (const engine::ContentError& e) {
            builder.Abandon();
            engine::LogError(std::string("no road tile: ") + e.what());
            // Leaves before any budget or the grid cursor has changed, so an unreadable template
            // costs just the attempt.
            return;
        }
    }
    // Each flag spends its own budget; a flag refused later leaves the earlier ones spent.
    for (auto [flag, budget] : {std::pair{easy, &easyCountSave}, {medium, &mediumCountSave}, {hard, &hardCountSave}}) {
        // A tile with no flag set passes through here without spending anything.
        if (!flag) continue;
        if (*budget <= 0) return;
        --*budget;
    }
    // The first tile is entered by a step of (0, 1), which puts it at cell (0, 1) and leaves the
    // origin for the start tile. If its exit is (1, 0), the next tile goes to cell (1, 1).
    engine::Vec2 entry =
        nowIndex == 0 || loadmap.empty() || !loadmap.back() ? engine::Vec2(0, 1) : loadmap.back()->outMapVec;
    nowVec += entry;
    Map* tile = Place(path, Cell(nowVec), engine::Vec3(0));
    if (!tile) return;
    // Has to come before the angles are recorded below, or CreatLevel would rebuild the road with
    // unturned tiles.
    tile->ChooseRotateRandom(entry);
    loadmap.emplace_back(tile);
    mapIndex.push_back(nowVec);
    // Name, position and angle are appended together, so one index describes one tile in all three
    // lists.
    mapsName.push_back(tile->Object().Name());
    mapsPosition.push_back(tile->GetTransform().Position());
    mapsAnlge.push_back(tile->GetTransform().EulerAngles());
    ++nowIndex;
}

// Rebuilds the recorded road, stopping at the shortest of the three lists.
void RoadMapCreator::CreatLevel() {
    if (!createChunks) return;
    for (size_t i = 0; i < mapsName.size() && i < mapsPosition.size() && i < mapsAnlge.size(); ++i) {
        for (const auto& path : maps) {
            // The record holds object names, not paths, so only the part after the last slash is
            // compared: "Roads/Turn" matches "Turn". Paths in maps should differ in that part,
            // since each match places a tile.
            auto slash = path.rfind('/');
            std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            if (name == mapsName[i]) Place(path, mapsPosition[i], mapsAnlge[i]);
        }
    }
    Place(startMap, startMapPosition, startMapAngle);
    Place(endMap, endMapPosition, endMapAngle);
}

// Tiles are placed before the mission nodes are loaded. Without a MissionHandle on this object
// only the road is built.
void RoadMapCreator::LoadLevel() {
    CreatLevel();
    if (auto* handle = GetComponent<MissionHandle>()) handle->LoadNode();
}

// Does the same as LoadLevel and then also initialises the nodes, which have to be loaded by then.
void RoadMapCreator::CreateLevelNode() {
    CreatLevel();
    if (auto* handle = GetComponent<MissionHandle>()) {
        handle->LoadNode();
        handle->InitNodes();
    }
}

void RoadMapCreator::SaveLevel() {
    if (auto* handle = GetComponent<MissionHandle>()) handle->SaveNodes();
}

void RoadMapCreator::Describe(engine::Type<RoadMapCreator>& type) {
    using T = RoadMapCreator;
    type.Field("maps", &T::maps)
        .Field("easyCount", &T::easyCount)
        .Field("mediumCount", &T::mediumCount)
        .Field("hardCount", &T::hardCount)
        .State("easyCountSave", &T::easyCountSave)
        .State("mediumCountSave", &T::mediumCountSave)
        .State("hardCountSave", &T::hardCountSave)
        .Field("startMap", &T::startMap)
        .Field("endMap", &T::endMap)
        .Field("mapIndex", &T::mapIndex)
        .Field("loadmap", &T::loadmap)
        .Field("nowIndex", &T::nowIndex)
        .Field("nowVec", &T::nowVec)
        .Field("mapsName", &T::mapsName)
        .Field("mapsPosition", &T::mapsPosition)
        .Field("mapsAnlge", &T::mapsAnlge)
        .Field("startMapPosition", &T::startMapPosition)
        .Field("endMapPosition", &T::endMapPosition)
        .Field("startMapAngle", &T::startMapAngle)
        .Field("endMapAngle", &T::endMapAngle)
        .Field("BestTime", &T::BestTime)
        .Field("createChunks", &T::createChunks)
        .Method("CrearWorld", &T::CrearWorld)
        .Method("CreatLevel", &T::CreatLevel)
        .Method("LoadLevel", &T::LoadLevel)
        .Method("CreateLevelNode", &T::CreateLevelNode)
        .Method("SaveLevel", &T::SaveLevel)
        .Method("Clear", &T::Clear)
        .Method("CreatOne", &T::CreatOne);
}

// ---- RoadPoint ----

void RoadPoint::Start() { GetEngine().Destroy(Object()); }

// Joins two overlapping points into one. If A has no next and touches B, whose next is C, A takes
// C over and B is destroyed. A point that already has a next ignores the contact, which keeps its
// link from being overwritten.
void RoadPoint::OnTriggerEnter(engine::Collider& other) {
    auto* point = other.Object().GetComponent<RoadPoint>();
    if (!point || point == this || next) return;
    next = point->next;
    GetEngine().Destroy(point->Object());
}

void RoadPoint::Describe(engine::Type<RoadPoint>& type) { type.Field("next", &RoadPoint::next); }

// ---- LevelCreator ----

void LevelCreator::CreartLevel() {
    auto& random = GetEngine().GetRandom();
    // All conditions are tested before anything is removed, so a refused run leaves the lists and
    // the scene unchanged. The lists are empty after a successful run, so they must be filled
    // again before the next one.
    if (number > static_cast<int>(missionlist.size()) || finallist.empty() || !startpoint) {
        engine::LogWarning("LevelCreator: not enough mission or end points to choose from");
        return;
    }
    // The points taken out of the lists are the ones that stay.
    for (int i = 0; i < number; ++i)
        missionlist.erase(missionlist.begin() + random.Range(0, static_cast<int>(missionlist.size())));
    // With 5 mission points and number 3, three random ones are kept and the start point moves to
    // one of the other two. If number equals the list's size, nothing is left to choose from and
    // the start point stays where it is.
    if (!missionlist.empty()) {
        auto& chosen = missionlist[static_cast<size_t>(random.Range(0, static_cast<int>(missionlist.size())))];
        if (chosen) {
            startpoint->SetPositionAndRotation(chosen->GetTransform().Position(), chosen->GetTransform().Rotation());
            // The lift follows the start point's own up direction, so the rotation has to be set
            // first.
            startpoint->SetPosition(startpoint->Position() + startpoint->Up() * kStartLift);
        }
    }
    // One random end point is taken out and thereby survives; the others are destroyed below.
    finallist.erase(finallist.begin() + random.Range(0, static_cast<int>(finallist.size())));
    // This comes after the start point has been placed, because the chosen mission point is among
    // the objects destroyed here.
    for (auto* list : {&missionlist, &finallist}) {
        for (auto& o : *list)
            if (o) GetEngine().DestroyImmediate(*o);
        list->clear();
    }
}

void LevelCreator::Describe(engine::Type<LevelCreator>& type) {
    type.Field("missionlist", &LevelCreator::missionlist)
        .Field("finallist", &LevelCreator::finallist)
        .Field("startpoint", &LevelCreator::startpoint)
        .Field("number", &LevelCreator::number)
        .Method("CreartLevel", &LevelCreator::CreartLevel);
}

// ---- CreateCarParkPosition ----

void AutoCreatePosition::Describe(engine::Type<AutoCreatePosition>& type) {
    type.Field("positionInfo", &AutoCreatePosition::positionInfo)
        .Field("rotationInfo", &AutoCreatePosition::rotationInfo)
        .Field("CreatePosition", &AutoCreatePosition::CreatePosition);
}

// The pointer leads into autoGenerate and holds only until that vector is resized. An index out of
// range logs a warning and gives null, which callers take as nothing to do.
AutoCreatePosition* CreateCarParkPosition::Current() {
    if (currentType < 0 || currentType >= static_cast<int>(autoGenerate.size())) {
        engine::LogWarning("CreateCarParkPosition: no marker set " + std::to_string(currentType));
        return nullptr;
    }
    return &autoGenerate[static_cast<size_t>(currentType)];
}

void CreateCarParkPosition::RecoverPos() {
    auto* set = Current();
    if (!set) return;
    // Both lists grow as needed but never shrink, so records beyond the present markers are kept.
    // An empty marker leaves its stored values alone; in a slot just added these are the zero
    // position and the identity rotation.
    for (size_t i = 0; i < CurrentRecoverPos.size(); ++i) {
        if (set->positionInfo.size() <= i) set->positionInfo.resize(i + 1, engine::Vec3(0));
        if (set->rotationInfo.size() <= i) set->rotationInfo.resize(i + 1, engine::Quat(1, 0, 0, 0));
        if (!CurrentRecoverPos[i]) continue;
        set->positionInfo[i] = CurrentRecoverPos[i]->LocalPosition();
        set->rotationInfo[i] = CurrentRecoverPos[i]->LocalRotation();
    }
}

void CreateCarParkPosition::CreatePos() {
    auto* set = Current();
    if (!set) return;
    // The templates are a separate list indexed by the same type and may be shorter than
    // autoGenerate, so Current's check does not cover them.
    if (currentType >= static_cast<int>(createObjectes.size())) {
        engine::LogWarning("CreateCarParkPosition: no marker template for set " + std::to_string(currentType));
        return;
    }
    if (set->positionInfo.empty()) {
        engine::LogError("请先记录点!");
        return;
    }
    // SelectPos ticks which recorded places get an object: {true, false, true} with two recorded
    // positions creates one, at index 0.
    for (size_t i = 0; i < SelectPos.size() && i < set->positionInfo.size(); ++i) {
        if (!SelectPos[i]) continue;
        auto* o = GetEngine().Instantiate(createObjectes[static_cast<size_t>(currentType)], &GetTransform());
        if (!o) continue;
        o->GetTransform().SetLocalPosition(set->positionInfo[i]);
        // A position without a recorded rotation keeps the rotation the new object came with.
        if (i < set->rotationInfo.size()) o->GetTransform().SetLocalRotation(set->rotationInfo[i]);
        // Remembered so that ClearPos can find it. A second call adds further objects instead of
        // replacing the earlier ones.
        set->CreatePosition.emplace_back(o);
    }
}

// Removes the objects of the current set only. The recorded positions and rotations stay, so
// CreatePos can put them back.
void CreateCarParkPosition::ClearPos() {
    auto* set = Current();
    if (!set) return;
    for (auto& o : set->CreatePosition)
        if (o) GetEngine().DestroyImmediate(*o);
    set->CreatePosition.clear();
}

void CreateCarParkPosition::Describe(engine::Type<CreateCarParkPosition>& type) {
    using T = CreateCarParkPosition;
    type.Field("currentType", &T::currentType)
        .Field("createObjectes", &T::createObjectes)
        .Field("autoGenerate", &T::autoGenerate)
        .Field("CurrentRecoverPos", &T::CurrentRecoverPos)
        .Field("SelectPos", &T::SelectPos)
        .Method("RecoverPos", &T::RecoverPos)
        .Method("CreatePos", &T::CreatePos)
        .Method("ClearPos", &T::ClearPos);
}
