#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class MeshRenderer;
}

/// One way into a tile and the ways it may be turned to take the road on: `outRotate[k]` is
/// the tile's yaw in degrees for the exit `outMap[k]`.
struct MapData {
    engine::Vec2 inMap{0};
    std::vector<float> outRotate;
    std::vector<engine::Vec2> outMap;

    static void Describe(engine::Type<MapData>& type);
};

/// A square road tile 130 m on a side: its difficulty, whether it is a corner, and the grid
/// direction in which its road leaves once it has been turned into place.
class Map : public engine::Component {
public:
    static constexpr float kSize = 130;  ///< Metres on a side.

    bool easy = false, medium = false, hard = false;
    std::vector<engine::Ref<engine::MeshRenderer>> list;
    std::vector<MapData> mapDatas;
    bool is90 = false;
    engine::Vec2 outMapVec{0};

    /// Turns the tile for a road that comes in going `entry`, choosing one of the turns its
    /// turn table allows, and sets the exit.
    void ChooseRotateRandom(engine::Vec2 entry);
    void SetVisibal();
    void SetDisVisibal();
    /// The tile's scenery never moves: merge it.
    void BatchObj();

    static void Describe(engine::Type<Map>& type);

private:
    void OnCreate() override;
};

/// Lays a random chain of road tiles under a budget of easy, medium and hard ones, closes it
/// with a start and an end tile, keeps the layout in its lists, and rebuilds from them.
class RoadMapCreator : public engine::Component {
public:
    std::vector<std::string> maps;  ///< Tile templates.
    int easyCount = 0, mediumCount = 0, hardCount = 0;
    int easyCountSave = 0, mediumCountSave = 0, hardCountSave = 0;
    std::string startMap, endMap;
    std::vector<engine::Vec2> mapIndex;
    std::vector<engine::Ref<Map>> loadmap;
    int nowIndex = 0;
    engine::Vec2 nowVec{0};
    std::vector<std::string> mapsName;
    std::vector<engine::Vec3> mapsPosition;
    std::vector<engine::Vec3> mapsAnlge;
    engine::Vec3 startMapPosition{0}, endMapPosition{0};
    engine::Vec3 startMapAngle{0}, endMapAngle{0};
    float BestTime = 0;  ///< Seconds: 13 a generated tile.
    bool createChunks = false;

    /// A new layout.
    void CrearWorld();
    /// The tiles again, from the saved layout.
    void CreatLevel();
    void LoadLevel();
    void CreateLevelNode();
    void SaveLevel();
    void Clear();
    /// One placement attempt.
    void CreatOne();

    static void Describe(engine::Type<RoadMapCreator>& type);

private:
    Map* Place(const std::string& path, engine::Vec3 position, engine::Vec3 angles);
};

/// A marker for laying roads by hand: it goes before play, and while two overlap one takes
/// the other's place.
class RoadPoint : public engine::Component {
public:
    engine::Ref<RoadPoint> next;

    static void Describe(engine::Type<RoadPoint>& type);

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Authoring: keeps a random few of the hand-placed mission points and one end point.
class LevelCreator : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> missionlist;
    std::vector<engine::Ref<engine::SceneObject>> finallist;
    engine::Ref<engine::Transform> startpoint;
    int number = 4;

    void CreartLevel();

    static void Describe(engine::Type<LevelCreator>& type);
};

/// One recorded set of parking markers.
struct AutoCreatePosition {
    std::vector<engine::Vec3> positionInfo;
    std::vector<engine::Quat> rotationInfo;
    std::vector<engine::Ref<engine::SceneObject>> CreatePosition;

    static void Describe(engine::Type<AutoCreatePosition>& type);
};

/// Authoring: records where the designer put parking markers and puts chosen ones back.
class CreateCarParkPosition : public engine::Component {
public:
    int currentType = 0;
    std::vector<std::string> createObjectes;  ///< Marker template of each set.
    std::vector<AutoCreatePosition> autoGenerate;
    std::vector<engine::Ref<engine::Transform>> CurrentRecoverPos;
    std::vector<bool> SelectPos;

    void RecoverPos();
    void CreatePos();
    void ClearPos();

    static void Describe(engine::Type<CreateCarParkPosition>& type);

private:
    AutoCreatePosition* Current();
};
