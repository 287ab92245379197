/*
 * Plays music on two decks, one live and one fading out or idle. Begin, NextSong and AfterUpdate
 * all start songs through PlaySong, which swaps the decks; AfterUpdate then moves the fades, sets
 * the source volumes and starts the following song near the end of the live one. Playlists are
 * looked up by name in the AudioManager component each time, so without that component nothing
 * starts. OnCreate has to run first, since it makes the two sources.
 */
#include "services/audio/playlist_controller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "services/audio/audio_manager.h"

namespace audio {

void PlaylistController::Describe(engine::Type<PlaylistController>& type) {
    type.State("playlistName", &PlaylistController::playlistName_)
        .State("songIndex", &PlaylistController::song_)
        .State("state", &PlaylistController::state_)
        .Method("StartPlaylist", &PlaylistController::StartPlaylist)
        .Method("PlayRandomSong", &PlaylistController::PlayRandomSong)
        .Method("NextSong", &PlaylistController::NextSong)
        .Method("Pause", &PlaylistController::Pause)
        .Method("Resume", &PlaylistController::Resume)
        .Method("Stop", &PlaylistController::Stop);
}

void PlaylistController::OnCreate() {
    const char* names[] = {"Music A", "Music B"};
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& o = GetEngine().CreateObject(names[i], &GetTransform());
        decks_[i].source = engine::Ref<engine::AudioSource>(&o.AddComponent<engine::AudioSource>());
    }
}

const Playlist* PlaylistController::Current() const {
    if (playlistName_.empty()) return nullptr;
    auto* manager = GetComponent<AudioManager>();
    return manager ? manager->Library().FindPlaylist(playlistName_) : nullptr;
}

bool PlaylistController::StartPlaylist(const std::string& name) { return Begin(name, false); }

bool PlaylistController::PlayRandomSong(const std::string& name) { return Begin(name, true); }

bool PlaylistController::Begin(const std::string& name, bool randomSong) {
    auto* manager = GetComponent<AudioManager>();
    const Playlist* list = manager ? manager->Library().FindPlaylist(name) : nullptr;
    if (!list || list->songs.empty()) {
        engine::LogWarning("No playlist \"" + name + "\" to play.");
        return false;
    }
    int count = static_cast<int>(list->songs.size());
    int first = randomSong || list->shuffle ? GetEngine().GetRandom().Range(0, count) : 0;
    // Only music that is sounding can be faded from. Paused music is stopped outright on both
    // decks, and before the name is stored, because Stop clears playlistName_.
    bool crossfade = state_ == State::Playing;
    if (state_ == State::Paused) Stop();
    playlistName_ = name;
    state_ = State::Playing;
    PlaySong(*list, first, crossfade);
    return true;
}

void PlaylistController::NextSong() {
    const Playlist* list = Current();
    if (state_ == State::Stopped || !list) return;
    PlaySong(*list, NextIndex(*list), true);
}

int PlaylistController::NextIndex(const Playlist& list) const {
    int n = static_cast<int>(list.songs.size());
    // In order, the last song wraps to the first: with 3 songs, (2 + 1) % 3 gives 0. A single song
    // follows itself. This relies on Begin having refused empty playlists, as n = 0 would divide
    // by zero.
    if (!list.shuffle || n < 2) return (song_ + 1) % n;
    // Never the same song twice running.
    int pick = GetEngine().GetRandom().Range(0, n - 1);
    // The draw covers one song fewer than there are, and picks from the current song upwards move
    // up by one. With 4 songs and song 1 playing, draws 0, 1, 2 become 0, 2, 3.
    return pick >= song_ ? pick + 1 : pick;
}

void PlaylistController::PlaySong(const Playlist& list, int song, bool crossfade) {
    float seconds = crossfade ? list.crossfade : 0.0f;
    Deck& old = Live();
    // The speed comes from the fade reached so far, so a song caught halfway in still takes the
    // full time to go: 0.5 over 2 seconds gives -0.25 a second.
    if (seconds > 0 && old.fade > 0)
        old.fadeSpeed = -old.fade / seconds;
    else if (old.source)
        old.source->Stop();
    // With only two decks, the one taken here may still be fading out from an earlier change; its
    // song is then cut off by the new one.
    live_ ^= 1;
    Deck& deck = Live();
    if (!deck.source) return;
    deck.volume = list.volume;
    deck.fade = seconds > 0 ? 0.0f : 1.0f;
    deck.fadeSpeed = seconds > 0 ? 1.0f / seconds : 0.0f;
    deck.source->clip = list.songs[static_cast<size_t>(song)];
    // Starts silent; the next pass of AfterUpdate sets the real level from playlist, fade and
    // music volume.
    deck.source->volume = 0;
    deck.source->Play();
    song_ = song;
}

void PlaylistController::Pause() {
    if (state_ != State::Playing) return;
    // AfterUpdate does nothing outside Playing, so a cross-fade under way freezes here and goes on
    // after Resume.
    state_ = State::Paused;
    for (auto& d : decks_)
        if (d.source) d.source->Pause();
}

void PlaylistController::Resume() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    for (auto& d : decks_)
        if (d.source) d.source->UnPause();
}

void PlaylistController::Stop() {
    for (auto& d : decks_) {
        if (d.source) d.source->Stop();
        d.fade = d.fadeSpeed = 0;
    }
    state_ = State::Stopped;
    playlistName_.clear();
    song_ = -1;
}

void PlaylistController::AfterUpdate() {
    if (state_ != State::Playing) return;
    float dt = GetEngine().GetClock().UnscaledDeltaTime();
    float music = AudioManager::MusicVolume();
    for (auto& d : decks_) {
        if (!d.source) continue;
        if (d.fadeSpeed != 0) {
            d.fade = std::clamp(d.fade + d.fadeSpeed * dt, 0.0f, 1.0f);
            if (d.fade <= 0) d.source->Stop();
            if (d.fade <= 0 || d.fade >= 1) d.fadeSpeed = 0;
        }
        d.source->volume = d.volume * d.fade * music;
    }
    const Playlist* list = Current();
    engine::AudioSource* live = Live().source.Get();
    if (!list || !live || !live->clip) return;
    // Clip time turned into real time: 4 seconds of clip at pitch 2 last 2 seconds. The floor of
    // 0.01 keeps a zero or negative pitch out of the division.
    float remaining = (live->clip->Length() - live->Time()) / std::max(live->pitch, 0.01f);
    // A clip no longer than two fades would have to fade out before it had properly faded in, so
    // it plays to its end instead: with a 2 second fade, clips up to 4 seconds.
    bool roomToFade = live->clip->Length() > 2 * list->crossfade;
    if (!live->IsPlaying())
        PlaySong(*list, NextIndex(*list), false);  // Ran out without a fade.
    else if (list->crossfade > 0 && roomToFade && remaining <= list->crossfade)
        PlaySong(*list, NextIndex(*list), true);
}

}  // namespace audio
