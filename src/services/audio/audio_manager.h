#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "services/audio/sound_library.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace audio {

class PlaylistController;

/// Plays the game's sound groups and music by name, and keeps the sound-effect and music
/// volumes in the settings store. One lives per run, made on first use and kept across scenes;
/// callers go through the static operations.
class AudioManager : public engine::Component {
public:
    static constexpr const char* kSfxVolumeKey = "MA_sfxVolume";
    static constexpr const char* kMusicVolumeKey = "MA_musicVolume";

    std::string library = "audio";  ///< The text resource holding the groups and playlists.

    /// The manager of this run, or null when there is none yet.
    static AudioManager* Instance();
    /// The manager of this run, made when there is none.
    static AudioManager& GetOrCreate();

    /// Plays a group flat; `volume` and `pitch` multiply the group's own. Returns the source that
    /// plays, or null when the group is unknown. With a delay (seconds of real time) the sound
    /// starts later.
    static engine::AudioSource* PlaySound(std::string_view group, float volume = 1, float pitch = 1, float delay = 0);
    /// Plays a group placed at a transform, following it while it lives.
    static engine::AudioSource* PlaySound3DAtTransform(std::string_view group, engine::Transform& at, float volume = 1,
                                                       float pitch = 1, float delay = 0);
    static void StopAllOfSound(std::string_view group);
    static void FadeOutAllOfSound(std::string_view group, float seconds);
    /// Every sound effect and every playlist.
    static void StopEverything();
    /// Instances of a group now playing or waiting for their delay.
    static int PlayingCount(std::string_view group);

    /// Volumes 0..1, 1 when never set.
    static float SfxVolume();
    static void SetSfxVolume(float volume);
    static bool HasSfxVolume();
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static bool HasMusicVolume();

    /// Music; see PlaylistController.
    static PlaylistController& Playlists();
    static void StartPlaylist(std::string_view name);
    static void PauseAllPlaylists();
    static void UnpauseAllPlaylists();
    static void StopAllPlaylists();

    const SoundLibrary& Library();

    static void Describe(engine::Type<AudioManager>& type);

    void OnCreate() override;
    void AfterUpdate() override;
    void OnDestroy() override;

private:
    struct Voice {
        engine::Ref<engine::AudioSource> source;
        std::string group;
        float volume = 1;  ///< Before the sound-effect volume and any fade.
        float delay = 0;   ///< Seconds of real time before it starts.
        float fade = 1;
        float fadeSpeed = 0;  ///< Fade lost a second; 0 while not fading.
        engine::Ref<engine::Transform> follow;
    };

    engine::AudioSource* Play(std::string_view group, engine::Transform* at, float volume, float pitch, float delay);
    void Apply(Voice& voice);

    static inline engine::RunLocal<engine::Ref<AudioManager>> instance;
    SoundLibrary library_;
    bool loaded_ = false;
    std::vector<Voice> voices_;
};

}  // namespace audio
