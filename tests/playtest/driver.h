#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/value.h"

namespace engine {
class Engine;
}
namespace vehicle {
class VehicleDrive;
}
namespace services {
class TouchSteeringWheel;
}

namespace playtest {

/// A way through a level, kept with the tests: stretches driven forwards or backwards, each a
/// line of points on the ground (x, z) and a speed. Where the direction changes is a cusp.
struct Route {
    struct Stretch {
        bool reverse = false;
        float speed = 10;  ///< Kilometres an hour.
        std::vector<engine::Vec2> points;
        std::string car;  ///< The vehicle that drives it, by object name; empty: whichever the player has.
        /// Points lie in this object's own axes (x right, z ahead), placed where it stands when the
        /// stretch begins: a player lines up with the ramp or the deck, not with the map.
        std::string frame;
        float wait = 0;  ///< Seconds held still before setting off, as for a ramp coming down.
    };
    std::vector<Stretch> stretches;

    /// {"stretches": [{"reverse": false, "speed": 10, "car": "SmallCar1", "frame": "Fou1", "wait": 2,
    ///                 "points": [[x, z], ...]}, ...]}
    static Route FromValue(const engine::Value& v);
};

/// The test driver: a player, not a cheat. It reads the vehicle's pose and size from the scene
/// and acts only through the controls a player has: the steering of the layout in use (buttons,
/// tilt or the on-screen wheel), the gas and brake pedals, and the gear switch, all through the
/// device's input.
class Driver {
public:
    Driver(engine::Engine& engine, Route route);

    /// One frame of driving; true once the route is done and the vehicle stands still.
    bool Step(vehicle::VehicleDrive& drive);
    /// Releases every control.
    void Release();
    size_t Stretch() const { return stretch_; }

private:
    enum class Phase { Driving, Stopping, Shifting };
    struct Axles {
        engine::Vec2 front, rear;
        float wheelbase;
    };
    /// A coupled trailer, from above: its hitch and the middle of its axles.
    struct Towed {
        engine::Vec2 hitch, axle;
        float length;  ///< Hitch to axle, metres.
    };
    Axles Measure(vehicle::VehicleDrive& drive) const;
    /// The trailer on the vehicle's hitch, if there is one.
    std::optional<Towed> MeasureTrailer(vehicle::VehicleDrive& drive) const;
    /// Steering share that backs the trailer's axle through the goal.
    float BackTrailer(const Axles& axles, const Towed& trailer, engine::Vec2 goal,
                      const vehicle::VehicleDrive& drive) const;
    bool InReverse(vehicle::VehicleDrive& drive) const;
    /// A parking bar is filling under the vehicle.
    bool ParkingUnderWay() const;
    /// A bay holding this vehicle, or the trailer it tows, is filling its bar.
    bool OwnBayFilling(const vehicle::VehicleDrive& drive) const;
    /// The vehicle has rolled on past the end of the stretch it last drove.
    bool Overshot(vehicle::VehicleDrive& drive) const;
    /// Metres to the traffic ahead, or the look-ahead when there is none.
    float ClearWay(vehicle::VehicleDrive& drive, engine::Vec2 from, engine::Vec2 motion) const;
    void Press(const char* key, bool down);
    void Steer(float share);
    void SteerWheel(services::TouchSteeringWheel& wheel, float share);

    engine::Engine& engine_;
    Route route_;
    size_t stretch_ = 0;
    size_t progress_ = 0;            ///< The nearest point of the stretch reached so far.
    float waited_ = 0;               ///< Seconds held still at the start of the stretch.
    Phase phase_ = Phase::Stopping;  ///< Each stretch starts from standing.
    int shiftFrames_ = 0;
    bool gas_ = false, brake_ = false, left_ = false, right_ = false;
    bool wheelHeld_ = false;
    float wheelGrab_ = 0;  ///< The pointer's angle on the rim less the wheel's, degrees.
};

}  // namespace playtest
