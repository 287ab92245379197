#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio_system.h"

namespace kerbside {

/// What a run of the game was asked for on its command line.
struct Options {
    std::optional<std::string> dataDir;
    std::optional<std::string> scene;
    std::optional<int> level;
    std::optional<std::string> car;
    std::string ads = "rewarded";
    std::optional<unsigned long long> seed;
    std::optional<std::string> date;  ///< "2026-03-01T12:00:00", local time.
    std::string size = "1280x720";
    bool verbose = false;
    bool fullscreen = false;
    /// Draw every frame; the playtest harness draws only on request unless told to.
    bool drawEveryFrame = true;
    /// Where the sound goes; the harness and the tests mix nothing.
    engine::SoundOutput sound = engine::SoundOutput::Device;
};

/// Reads a local date "YYYY-MM-DDTHH:MM:SS" as seconds since the epoch; false when malformed.
bool ParseDate(const std::string& text, long long& unixSeconds, bool utc);
/// Reads "WIDTHxHEIGHT"; false when malformed or out of range.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace kerbside
