#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

/// Plays a clip from its object. Spatial blend 0 plays straight to the ears; 1 places the sound
/// at the object, fading with distance from the listener between `minDistance` and
/// `maxDistance`. Playback runs on real time, whatever the time scale.
class AudioSource : public Component {
public:
    ClipHandle clip;
    float volume = 1;  ///< 0..1.
    float pitch = 1;   ///< Playback speed; 0 or less holds the sound silent.
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0;   ///< 0 flat .. 1 fully placed in the world.
    float minDistance = 1;    ///< Metres within which the sound is at full volume.
    float maxDistance = 500;  ///< Metres beyond which it grows no quieter.

    /// Starts the clip from its beginning.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Playing, or paused part-way: what a caller waits on to know the sound is over.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    /// Seconds into the clip.
    float Time() const { return time_; }
    void SetTime(float seconds);

    /// The gain this source reaches the listener with, distance and volume included.
    float AudibleGain() const { return audibleGain_; }

    static void Describe(Type<AudioSource>& type);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    friend class AudioSystem;
    bool playing_ = false;
    bool paused_ = false;
    bool restart_ = false;  ///< Play was called since the output last heard of this source.
    bool seek_ = false;
    float time_ = 0;
    float audibleGain_ = 0;
    uint32_t voice_ = 0;  ///< The output's voice for this source; 0 for none yet.
};

/// The ears of the game: sounds are placed relative to the first active listener's transform.
/// A camera object usually carries one.
class AudioListener : public Component {
public:
    static void Describe(Type<AudioListener>& type);
};

}  // namespace engine
