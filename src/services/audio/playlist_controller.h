#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class AudioSource;
}

namespace audio {

struct Playlist;

/// Plays the songs of one playlist after each other on two sources, cross-fading from each song
/// into the next, and from one playlist into another.
class PlaylistController : public engine::Component {
public:
    enum class State { Stopped, Playing, Paused };

    State GetState() const { return state_; }
    /// The playlist playing or paused; empty when stopped.
    const std::string& PlaylistName() const { return playlistName_; }
    /// The song heard now, from 0.
    int SongIndex() const { return song_; }
    bool IsPlaying(std::string_view playlist) const { return state_ == State::Playing && playlistName_ == playlist; }

    /// Starts a playlist at its first song (a random one when shuffled), fading over from any
    /// other music. False, with a log line, when there is no such playlist.
    bool StartPlaylist(const std::string& name);
    /// Changes to a playlist and plays a random song of it.
    bool PlayRandomSong(const std::string& name);
    /// Fades into the playlist's next song.
    void NextSong();
    void Pause();
    void Resume();
    void Stop();

    static void Describe(engine::Type<PlaylistController>& type);

    void OnCreate() override;
    void AfterUpdate() override;

private:
    struct Deck {
        engine::Ref<engine::AudioSource> source;
        float fade = 0;
        float fadeSpeed = 0;  ///< Change of fade a second: positive fading in, negative out.
        float volume = 1;
    };

    const Playlist* Current() const;
    bool Begin(const std::string& name, bool randomSong);
    void PlaySong(const Playlist& list, int song, bool crossfade);
    int NextIndex(const Playlist& list) const;
    Deck& Live() { return decks_[live_]; }

    Deck decks_[2];
    int live_ = 0;
    State state_ = State::Stopped;
    std::string playlistName_;
    int song_ = -1;
};

}  // namespace audio
