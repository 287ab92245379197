#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace engine {

/// The game's times. The engine feeds it each frame's real length and the wall-clock date;
/// nothing else in the game reads the system clock, so a run can be replayed.
class Clock {
public:
    static constexpr float kMaxFrame = 0.1f;      ///< Seconds; a longer frame counts as this.
    static constexpr float kPhysicsStep = 0.02f;  ///< Seconds of game time.

    /// Starts a frame that lasted `realSeconds`.
    void BeginFrame(double realSeconds);

    float timeScale = 1;
    /// An outside screen covers the game (a full-screen ad): game time stands still whatever
    /// the time scale, while real time goes on.
    bool suspended = false;

    /// Scaled seconds of this frame; 0 while the time scale is 0.
    float DeltaTime() const { return deltaTime_; }
    /// Unscaled seconds of this frame.
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    /// Scaled seconds since start.
    double Time() const { return time_; }
    /// Unscaled seconds since start, capped per frame like the frame time.
    double UnscaledTime() const { return unscaledTime_; }
    /// Real seconds since start, uncapped.
    double RealTimeSinceStartup() const { return realTime_; }
    uint64_t FrameCount() const { return frameCount_; }

    /// Game time during a physics step.
    void AdvanceFixed(float step) { fixedTime_ += step; }
    double FixedTime() const { return fixedTime_; }

    /// Local date and time, as seconds since the epoch; set by the engine from the wall clock
    /// or from a fixed start date in tests, and moved on with real time.
    int64_t NowUnix() const { return dateBase_ + static_cast<int64_t>(realTime_); }
    /// The same in milliseconds.
    int64_t NowUnixMilliseconds() const { return dateBase_ * 1000 + static_cast<int64_t>(realTime_ * 1000); }
    void SetDate(int64_t unixSeconds) { dateBase_ = unixSeconds - static_cast<int64_t>(realTime_); }
    /// Broken-down local date (the local zone of the machine, or UTC in tests).
    std::tm LocalDate() const;
    /// Whole days from 1970-01-01 to the local date, so that dates compare across years.
    int64_t LocalDayNumber() const;
    /// The same for a broken-down date.
    static int64_t DayNumber(const std::tm& date);
    bool useUtc = false;

private:
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realTime_ = 0;
    double fixedTime_ = 0;
    uint64_t frameCount_ = 0;
    int64_t dateBase_ = 0;
};

}  // namespace engine
