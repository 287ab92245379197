#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/type.h"

namespace engine {

/// A decoded sound: 16-bit samples, one or two channels. Mono clips can be placed in the world;
/// stereo clips (music) always play straight to the ears.
class AudioClip {
public:
    /// Decodes a sound file; throws ContentError naming the file when it cannot be read.
    static std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file, std::string path);
    /// A clip made from samples, interleaved when stereo.
    AudioClip(std::string path, int channels, int rate, std::vector<int16_t> samples);

    /// The content path it was loaded from, such as "ui/click".
    const std::string& Path() const { return path_; }
    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    size_t Frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    /// Seconds at pitch 1.
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(rate_); }
    std::span<const int16_t> Samples() const { return samples_; }

    /// The clip at a content path of kind "sound", loaded once per run; null when it is missing.
    static std::shared_ptr<const AudioClip> Find(std::string_view path);

private:
    std::string path_;
    int channels_;
    int rate_;
    std::vector<int16_t> samples_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace engine

/// A clip field is written as its content path.
template <>
struct engine::ValueTraits<engine::ClipHandle> {
    static Value Save(const ClipHandle& clip, SaveContext&);
    static void Load(ClipHandle& out, const Value& v, LoadContext& ctx);
};
