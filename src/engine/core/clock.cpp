#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime_ += realSeconds;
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

}  // namespace engine
