#pragma once

#include <cstdint>
#include <filesystem>

namespace testing_support {

/// Writes a short MP4 clip of a promoted game: a bus driving past on a coloured road with an
/// engine hum that rises and falls. `seed` picks the colours and the tone. Sound is left out when
/// `withSound` is false. False when no encoder is available or the file cannot be written.
bool MakeClip(const std::filesystem::path& file, uint32_t seed, double seconds = 2.0, int width = 320, int height = 180,
              bool withSound = true);

}  // namespace testing_support
