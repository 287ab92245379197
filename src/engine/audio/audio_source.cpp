/*
 * Turns requests to play, stop, pause and seek into flags and a time on the source, without
 * touching the output. AudioSystem::FrameEnd reads those flags on its next pass, acts on the voice
 * and writes the playing time back, so nothing is heard before that pass. A source gets its voice
 * from Attach on its first Play and gives it back in the destructor.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/scene/engine.h"

namespace engine {

void AudioSource::Describe(Type<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .State("isPlaying", &AudioSource::playing_)
        .State("time", &AudioSource::time_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("IsPlaying", &AudioSource::IsPlaying);
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    restart_ = true;
    time_ = 0;
    if (auto* system = GetEngine().TryGet<AudioSystem>()) system->Attach(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    restart_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

// Must follow Play, not precede it, because Play sets the time back to 0. A time past the end is
// held at the clip's length.
void AudioSource::SetTime(float seconds) {
    time_ = clip ? std::clamp(seconds, 0.0f, clip->Length()) : 0.0f;
    seek_ = true;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

AudioSource::~AudioSource() {
    if (!voice_) return;
    if (auto* engine = Engine::CurrentOrNull())
        if (auto* system = engine->TryGet<AudioSystem>()) system->Release(*this);
}

void AudioListener::Describe(Type<AudioListener>& type) { (void)type; }

}  // namespace engine
