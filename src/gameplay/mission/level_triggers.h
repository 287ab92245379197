#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

#include "engine/scene/component.h"
#include "engine/scene/type.h"

class MissionHandle;

/// The road's edge: touching it with the vehicle is a crash ("OutSide").
class OutSideTriger : public engine::Component {
public:
    static void Describe(engine::Type<OutSideTriger>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// The finish: reaching it wins the level ("MissionComplete").
class EndTriger : public engine::Component {
public:
    static void Describe(engine::Type<EndTriger>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Ground the vehicle must not touch: its marker entering or leaving fails the level at once.
class DeadZone : public engine::Component {
public:
    engine::Color color{1, 0, 0, 0.35f};                      ///< Of its box in the scene editor.
    std::string failReason = "You drove onto wet concrete.";  ///< Shown on the fail panel.

    static void Describe(engine::Type<DeadZone>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Fail(engine::Collider& other);
};

/// Counts the goods boxes inside the truck's cargo space and tells the level ("GoodChange").
class GoodTriger : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> goods;
    int totleGoods = 0;  ///< Boxes inside now.

    static void Describe(engine::Type<GoodTriger>& type);

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

/// The arrow that rides over the player's vehicle and points at the step that started last.
/// It tilts forward when the step lies ahead or behind and rolls when it lies to the side.
class MissionArrow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<MissionHandle> mission;
    engine::Vec3 angleOffset{0};  ///< Degrees, recomputed each frame.
    float value1 = 15;            ///< Forward tilt in degrees, pointing ahead or back.
    float value2 = 20;            ///< Roll in degrees, pointing to the side.
    bool show = true;
    engine::Vec3 point{0};
    engine::Vec3 point2{0};

    static void Describe(engine::Type<MissionArrow>& type);

private:
    void AfterUpdate() override;
    void FaceTheView();
    engine::Transform* Model();
    std::optional<float> modelLean_;        ///< The model's own lean, in degrees, as the template sets it.
    engine::Ref<engine::Transform> model_;  ///< The arrow's drawn part, which leans.
    engine::Ref<engine::Transform> eye_;    ///< The main camera.
};
