#pragma once

#include <string>
#include <vector>

#include "ads/sdk_component.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "ui/paging.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

/// Clones an icon template into pages of a grid, with a background behind each page.
class LevelListMaker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> copyLevel;  ///< Destroyed after cloning.
    engine::Ref<engine::SceneObject> pagebg;     ///< Optional; destroyed after cloning.
    int tileX = 5;
    int tileY = 2;
    float tileXDistance = 10;
    float tileYDistance = 10;
    float pageDistance = 1280;
    float OffectX = 10;  ///< Extra x shift per row, horizontal pages only.
    engine::Vec2 positionOffset{0};
    bool useYDir = false;
    int makeNumber = 30;
    bool autoMaker = false;
    bool freashPosition = false;
    std::vector<engine::Ref<engine::SceneObject>> list;

    std::vector<engine::Ref<engine::SceneObject>>& MakeList(int number);
    void FreashPosition();
    int GetPageCountPer() const { return tileX * tileY; }
    int GetLevelPage(int nowlevel) const;

    static void Describe(engine::Type<LevelListMaker>& type);
    void OnCreate() override;
    void Update() override;
};

/// One level of the grid: its number and best stars, or a lock.
class LevelIcon : public engine::Component {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> lockimage;
    engine::Ref<engine::Image> star;  ///< The star row.
    std::vector<engine::Ref<engine::Image>> stars;
    std::string lightStar;
    std::string darkStar;
    int level = 0;
    int starCount = 0;
    bool islock = false;

    void SetLock();
    void SetUnLock();
    void OnClick();

    static void Describe(engine::Type<LevelIcon>& type);
};

/// The level grid's swiper: drag the pages, flick to the next, and snap.
class SelectType1 : public PageSelect {
public:
    engine::Ref<engine::RectTransform> rectTransfrom;
    bool moveX = true;
    bool moveY = false;
    bool fixLimit = false;
    float pageDistance = 1280;
    float moveScale = 3;
    float moveSpeed = 5;  ///< Share of the remaining way per second.
    float movePageByDragSpeed = 50;
    float screenScale = 1;
    engine::Vec2 oldAnchoredPosition{0};
    int oldPage = 0;
    engine::Vec2 vec{0};
    bool draging = false;

    unsigned Handles() const override { return kDrag | kEndDrag | kUp | kDown; }
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent& e) override;
    void OnPointerDown(engine::PointerEvent& e) override;
    void ClampPage();

    static void Describe(engine::Type<SelectType1>& type);
    void OnCreate() override;
    void Update() override;
};

/// The level selection scene: fills the grid from the level records.
class LevelSelect : public engine::Component {
public:
    engine::Ref<LevelListMaker> maker;
    engine::Ref<SelectType1> pageSelect;

    void Back();

    static void Describe(engine::Type<LevelSelect>& type);
    void Start() override;
};

/// The arrows beside the grid.
class LevelTurnPage : public engine::Component {
public:
    engine::Ref<SelectType1> pageselect;

    void TurnPage(int index);

    static void Describe(engine::Type<LevelTurnPage>& type);
};

/// In a level: hides its object once the next level is open.
class NextLevelIsUnlock : public engine::Component {
public:
    static void Describe(engine::Type<NextLevelIsUnlock>& type);
    void Start() override;
};

/// On the fail panel: a watched video skips to the next level.
class SkipLevelButton : public SDKComponent {
public:
    void OnClick();
    void OnRewardAdCompleted() override;

    static void Describe(engine::Type<SkipLevelButton>& type);
    void Update() override;
};
