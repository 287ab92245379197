#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// One sensor of a parking area: counts the vehicle marker boxes inside it.
class ParkTriger : public engine::Component {
public:
    int hitCount = 0;
    /// A marker box that is inside; empty when none is.
    engine::Ref<engine::Transform> target;
    int smallCarParkAreaHitCount = 0;  ///< Objects named "center" inside.
    bool isSmallCar = false;           ///< Counts the small cars' markers instead of the vehicles'.

    static void Describe(engine::Type<ParkTriger>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool IsMarker(const engine::SceneObject& o) const;

    /// The markers inside, so that one leaving hands `target` to another still inside.
    std::vector<engine::Ref<engine::Transform>> inside_;
};

/// The progress bar shown while a vehicle stands in a parking area.
class ParkInfo : public engine::Component {
public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> label;  ///< What the player is to do now.

    void SetBar(float t);
    void SetLabel(const std::string& text);
    static void Describe(engine::Type<ParkInfo>& type);
};

/// A marked bay: satisfied when a vehicle's marker lies inside the centre sensor, clear of the
/// four side sensors, for the hold time.
class ParkArea : public engine::Component {
public:
    engine::Ref<ParkTriger> center;
    std::vector<engine::Ref<ParkTriger>> Sides;
    float completeTime = 2;  ///< Seconds of game time.
    /// Metres a second at or above which the hold clock stops at half of `completeTime`.
    float maxSpeed = 0.5f;
    float time = 0;
    float progress = 0;
    bool succeed = false;
    float targetSpeed = 0;
    std::string parkinfo;  ///< Template of the progress bar.
    engine::Ref<ParkInfo> bar;
    std::string ParkCompleteSendMessge = "ParkComplete";
    engine::Ref<engine::SceneObject> fou;
    bool isCar = false;
    float angle = 0;
    bool needDir = false;

    static void Describe(engine::Type<ParkArea>& type);
    void Update() override;

    /// The bar's words for a vehicle whose marker is `marker` over the line of sensor `side` of the
    /// bay whose middle is `bay`.
    static std::string LineInTheWay(const engine::Transform& marker, const ParkTriger& side,
                                    const engine::Transform& bay);
    static constexpr const char* kHoldText = "Hold it there";

private:
    void OnDisable() override;
    const ParkTriger* FirstSideTouched() const;
    void ShowBar();
    void RemoveBar();
    /// Lights the lines that the vehicle stands over, and only those.
    void LightLines(bool any);
    void Succeed();

    /// One glow a side sensor, made the first time its line is in the way.
    std::vector<engine::Ref<engine::SceneObject>> lit_;
};

/// Once the goods are aboard, the bay goes with the trailer: it becomes the trailer's child a
/// little after the goods trigger has come in.
class ParkAreaSetParent : public engine::Component {
public:
    engine::Ref<ParkArea> parkArea;

    void SetParent();
    static void Describe(engine::Type<ParkAreaSetParent>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
};
