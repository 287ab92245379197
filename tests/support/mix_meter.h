#pragma once

#include <cmath>
#include <vector>

namespace testing_support {

/// Loudness of an interleaved stereo mix: root mean square of one channel (0 left, 1 right) or
/// of both (-1).
inline double Rms(const std::vector<float>& mix, int channel = -1) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
        sum += static_cast<double>(mix[i]) * mix[i];
        ++count;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

}  // namespace testing_support
