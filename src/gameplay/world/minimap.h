#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/type.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class MiniMapPoint;
class MiniMapKuai;

/// The level's minimap: the road as blocks and the vehicles and targets as icons, placed from
/// their world x and z. It can keep the player in the middle and turn with the player, and it
/// holds important icons at its edge when they are out of view.
class MiniMap : public engine::Component {
public:
    static inline engine::RunLocal<engine::Ref<MiniMap>> single;

    std::vector<engine::Ref<MiniMapPoint>> points;
    /// The visible panel's edges: top, bottom, left, right.
    std::vector<engine::Ref<engine::Transform>> limits;
    engine::Ref<engine::RectTransform> map;     ///< Parent of every icon and block.
    engine::Ref<engine::RectTransform> center;  ///< Turned with the player's heading.
    float scale = 1;                            ///< Panel units a metre, for icons.
    engine::Vec2 centeroffset{0};
    bool followPlayer = false;
    bool isAngleFollowPlayer = false;
    engine::Ref<engine::RectTransform> rectTransform;
    bool useRange = false;
    float range = 1;
    bool autoFreshRange = false;

    void AddPoint(MiniMapPoint& point);
    void RemovePoint(MiniMapPoint& point);
    void AddMapKuai(MiniMapKuai& block);
    void FreashPoints();
    engine::Routine Move();

    static void Describe(engine::Type<MiniMap>& type);

private:
    void OnCreate() override;
    void Start() override;
    void AfterUpdate() override;
    void OnDestroy() override;
    bool HasLimits() const;
    float MeasureRange() const;
};

/// A vehicle's or a target's icon on the minimap, shown while this is enabled.
class MiniMapPoint : public engine::Component {
public:
    enum class MiniPointType { Player = 0, Other = 1 };

    MiniPointType type = MiniPointType::Other;
    std::string pointSptite;
    engine::Ref<engine::Image> inMiniMapUI;
    engine::Color uiColor = engine::kWhite;
    bool alwaysShow = true;  ///< Held inside the visible panel.
    bool flashPoint = false;
    float width = 32, height = 32;

    static void Describe(engine::Type<MiniMapPoint>& type);

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool started_ = false;
};

/// A road tile's or a block's shape on the minimap, added once.
class MiniMapKuai : public engine::Component {
public:
    engine::Vec2 size{130, 130};  ///< Panel units.
    engine::Vec2 offset{0};
    engine::Ref<engine::Image> inMiniMapUI;
    engine::Color uiColor = engine::kWhite;
    std::string mapSprite;

    static void Describe(engine::Type<MiniMapKuai>& type);

private:
    void Start() override;
    void OnDisable() override;
};

template <>
struct engine::EnumNames<MiniMapPoint::MiniPointType> {
    static constexpr const char* names[] = {"Player", "Other"};
};
