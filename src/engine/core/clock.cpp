/*
 * Advances the game's running times by one frame and turns calendar dates into day counts that can
 * be subtracted.
 */
#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime_ += realSeconds;
    // A 2 s hitch adds 2 to realTime_, which drives the date, but only 0.1 to the unscaled time.
    unscaledDelta_ = static_cast<float>(std::min<double>(realSeconds, kMaxFrame));
    deltaTime_ = suspended ? 0.0f : unscaledDelta_ * std::max(0.0f, timeScale);
    time_ += deltaTime_;
    unscaledTime_ += unscaledDelta_;
    ++frameCount_;
}

std::tm Clock::LocalDate() const {
    std::time_t t = static_cast<std::time_t>(NowUnix());
    std::tm out{};
    if (useUtc)
        gmtime_r(&t, &out);
    else
        localtime_r(&t, &out);
    return out;
}

int64_t Clock::DayNumber(const std::tm& date) {
    // Days from the civil date, counted in 400-year eras of 146097 days from 0000-03-01.
    int64_t y = static_cast<int64_t>(date.tm_year) + 1900;
    int64_t m = date.tm_mon + 1;
    int64_t d = date.tm_mday;
    y -= m <= 2 ? 1 : 0;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Months count from March, so a leap day falls at the year's end. 1970-01-01 gives y 1969, era
    // 4, yoe 369, doy 306, doe 135080, and so day 0.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t Clock::LocalDayNumber() const { return DayNumber(LocalDate()); }

}  // namespace engine
