#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"

namespace engine {
class Image;
}  // namespace engine

/// The base of a page swiper: the page shown and how many there are.
class PageSelect : public engine::PointerHandler {
public:
    int nowPage = 0;  ///< From 0.
    int maxPage = 5;

    unsigned Handles() const override { return 0; }
    static void Describe(engine::Type<PageSelect>& type);
};

/// A row of page dots, the current page's lit.
class PagePoint1 : public engine::Component {
public:
    std::string choosePoint;
    std::string noChoosePoint;
    std::vector<engine::Ref<engine::Image>> points;
    float xDistance = 10;
    float yDistance = 0;
    engine::Vec2 positionOffset{0};
    engine::Ref<PageSelect> selector;
    bool freashPositionInRuntime = false;

    void Creat();
    void FreashPosition();
    void FreashPoint();

    static void Describe(engine::Type<PagePoint1>& type);
    void Start() override;
    void Update() override;
};

/// Lights the image of the current page among a fixed set.
class PageShow : public engine::Component {
public:
    engine::Ref<PageSelect> selscttype;
    std::vector<engine::Ref<engine::Image>> images;
    std::string ActivateSprite;
    std::string NoActivateSprite;

    void ChangePageShow(int index);

    static void Describe(engine::Type<PageShow>& type);
    void PhysicsUpdate() override;
};
