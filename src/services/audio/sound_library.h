#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/scene/type.h"

namespace audio {

/// One take of a sound group.
struct SoundVariation {
    engine::ClipHandle clip;
    float volume = 1;
    float pitch = 1;

    static void Describe(engine::Type<SoundVariation>& type);
};

/// A sound played by name: one of its variations, chosen at random each time, at a random volume
/// and pitch within the group's ranges.
struct SoundGroup {
    std::string name;
    std::vector<SoundVariation> variations;
    engine::Vec2 volume{1, 1};  ///< Range of the volume factor.
    engine::Vec2 pitch{1, 1};   ///< Range of the pitch factor.
    bool loop = false;
    int voices = 4;          ///< Instances at once; a new one cuts the oldest.
    float spatialBlend = 1;  ///< When played at a transform.
    float minDistance = 5;   ///< Metres, when played at a transform.
    float maxDistance = 80;  ///< Metres.

    static void Describe(engine::Type<SoundGroup>& type);
};

/// Music: songs played one after the other, cross-faded, round and round.
struct Playlist {
    std::string name;
    std::vector<engine::ClipHandle> songs;
    bool shuffle = false;
    float crossfade = 2;  ///< Seconds.
    float volume = 1;

    static void Describe(engine::Type<Playlist>& type);
};

/// The sound groups and playlists of the game, read from one content file.
class SoundLibrary {
public:
    /// Reads the text resource `path`; throws ContentError naming the file and the place.
    static SoundLibrary Load(std::string_view path);

    const SoundGroup* FindGroup(std::string_view name) const;
    const Playlist* FindPlaylist(std::string_view name) const;
    const std::vector<SoundGroup>& Groups() const { return groups; }
    const std::vector<Playlist>& Playlists() const { return playlists; }

    std::vector<SoundGroup> groups;
    std::vector<Playlist> playlists;

    static void Describe(engine::Type<SoundLibrary>& type);
};

}  // namespace audio
