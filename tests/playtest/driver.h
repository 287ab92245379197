#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/value.h"

namespace engine {
class Engine;
}  // namespace engine
namespace vehicle {
class VehicleDrive;
}
namespace services {
class TouchSteeringWheel;
}
class MissionNode;
class ParkArea;

namespace playtest {

/// The bay that a mission step waits for the vehicle in, if it is one that does.
ParkArea* BayOf(MissionNode& node);

/// A way through a level, kept with the tests: stretches driven forwards or backwards, each a
/// line of points on the ground (x, z) and a speed. Where the direction changes is a cusp.
struct Route {
    struct Stretch {
        bool reverse = false;
        float speed = 10;  ///< Kilometres an hour.
        std::vector<engine::Vec2> points;
        std::string car;  ///< The vehicle that drives it, by object name; empty: the player's own, not a small car.
        /// Points lie in this object's own axes (x right, z ahead), placed where it stands when the
        /// stretch begins: a player lines up with the ramp or the deck, not with the map.
        std::string frame;
        float wait = 0;           ///< Seconds held still before setting off, as for a ramp coming down.
        size_t from = 0;          ///< The point the driver takes it up at: a stretch broken off goes on there.
        bool backingOff = false;  ///< Added by the driver to back away from what held it up.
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
    /// A key the driver holds down, and how long it has been held without the game feeling it.
    struct Key {
        const char* name;
        bool down = false;
        int unfelt = 0;  ///< Frames.
    };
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
    /// The axle that leads driving forwards or backing up: backing a trailer, the trailer's.
    engine::Vec2 Leading(vehicle::VehicleDrive& drive, bool reverse) const;
    /// A parking bar is filling under the vehicle.
    bool ParkingUnderWay() const;
    /// The vehicle has rolled on past the end of the stretch it last drove.
    bool Overshot(vehicle::VehicleDrive& drive) const;
    /// Metres to the traffic in the way the vehicle moves, or the look-ahead when there is none.
    float ClearWay(vehicle::VehicleDrive& drive, engine::Vec2 from, engine::Vec2 motion) const;
    /// The running step's bay near the end of the stretch last driven, while its bar stands empty.
    ParkArea* MissedBay() const;
    /// The bay the vehicle has stood at, without it taking the vehicle, for long enough that a
    /// player would give up waiting and come round again.
    ParkArea* GivenUpWaiting(vehicle::VehicleDrive& drive);
    /// Metres along `along` that would bring the middle of the vehicle's markers, and its
    /// trailer's, to the middle of the bay.
    float BayShift(vehicle::VehicleDrive& drive, const ParkArea& bay, engine::Vec2 along) const;
    /// Backs off along the stretch last driven and comes in again, to stand with the vehicle's
    /// marker in the middle of the bay.
    void TryAgain(vehicle::VehicleDrive& drive, const ParkArea& bay);
    /// Backs off a little way and takes the stretch up again, the way clear of what held it.
    /// On to the next stretch of the route, from its start and standing.
    void NextStretch();
    void BackOff(vehicle::VehicleDrive& drive);
    void Press(const char* key, bool down);
    /// Holds or lets go of a key; a press that the game has not felt for a while is let go and made
    /// again, as a player presses again a pedal that did nothing.
    void Hold(Key& key, bool down, bool felt);
    void Pedals(vehicle::VehicleDrive& drive, bool gas, bool brake);
    void Steer(float share);
    void SteerWheel(services::TouchSteeringWheel& wheel, float share);

    engine::Engine& engine_;
    Route route_;
    size_t stretch_ = 0;
    size_t progress_ = 0;            ///< The nearest point of the stretch reached so far.
    float waited_ = 0;               ///< Seconds held still at the start of the stretch.
    Phase phase_ = Phase::Stopping;  ///< Each stretch starts from standing.
    int shiftFrames_ = 0;
    Key gas_{"Up"}, brake_{"Space"}, left_{"Left"}, right_{"Right"};
    float stood_ = 0;        ///< Seconds stood at a bay whose bar does not start.
    float stalled_ = 0;      ///< Seconds on the gas without moving.
    bool rested_ = false;    ///< Come to rest at the end of its last stretch.
    int backOffs_ = 0;       ///< Times backed off since a stretch was last driven to its end.
    float lastBayTime_ = 0;  ///< The bay's hold clock when last looked at.
    bool wheelHeld_ = false;
    float wheelGrab_ = 0;  ///< The pointer's angle on the rim less the wheel's, degrees.
};

}  // namespace playtest
