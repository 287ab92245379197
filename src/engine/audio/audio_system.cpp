/*
 * Drives OpenAL from the state kept in each AudioSource. The constructor opens a device, a
 * loopback mixer or nothing; Attach gives a source a voice id, and FrameEnd then walks the voices,
 * works out gain and position, and carries play, seek, pause and stop over to OpenAL. It also
 * writes the playing time back, or advances it itself when no context is open. OpenAL sources and
 * buffers are made on first use and live in Impl, which has to delete them while its context is
 * current.
 */
#include "engine/audio/audio_system.h"

// The only place that speaks to OpenAL.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/audio/audio_source.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

constexpr float kMinPitch = 0.01f;  ///< OpenAL takes no pitch of 0.
constexpr float kMaxPitch = 8.0f;
constexpr double kMixKeptSeconds = 30;  ///< The loopback mix drops what is older.
#ifndef AL_SOURCE_RADIUS
constexpr ALenum AL_SOURCE_RADIUS = 0x1031;
#endif

/// Where a source sits as the listener hears it: OpenAL's right-handed frame looking down -z.
struct Placement {
    float gain = 0;
    Vec3 position{0};  ///< OpenAL listener space.
    float radius = 0;  ///< Spreads the sound out as the spatial blend falls.
};

/// The system's sound libraries write to the terminal when there is no sound card; our own log
/// line says what matters, so their chatter is dropped while the device opens.
class QuietStderr {
public:
    // The descriptor is swapped for the whole process, so output from other threads is lost too
    // while this object lives. When dup fails nothing is redirected, as there would be no way
    // back.
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

struct AudioSystem::Impl {
    struct Voice {
        Ref<AudioSource> owner;
        ALuint source = 0;
        const AudioClip* bound = nullptr;
    };
    struct Buffer {
        ClipHandle clip;  ///< Keeps the clip alive as long as OpenAL holds its samples.
        ALuint id = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool hasRadius = false;

    std::unordered_map<uint32_t, Voice> voices;
    uint32_t nextVoice = 1;
    // Keyed by address. Since each entry holds its clip, that address cannot be reused by another
    // clip while the entry stands.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::map<std::string, ClipHandle, std::less<>> clips;  ///< Null for clips found missing.

    bool Open() const { return context != nullptr; }

    // Uploads a clip on first use and hands the same buffer to every source that plays it. The
    // clip must not be null.
    ALuint BufferOf(const ClipHandle& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->Samples().data(),
                     static_cast<ALsizei>(clip->Samples().size_bytes()), clip->Rate());
        buffers.emplace(clip.get(), Buffer{clip, id});
        return id;
    }

    void DeleteSource(Voice& v) {
        if (!v.source) return;
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
        v.source = 0;
    }

    // Order matters: OpenAL refuses to delete a buffer still attached to a source, and both need
    // the current context, which must be let go before it is destroyed. The device closes last.
    // Also serves a half-finished opening, where either pointer may be null.
    void Close() {
        if (context) {
            for (auto& [id, v] : voices) DeleteSource(v);
            for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
        buffers.clear();
        context = nullptr;
        device = nullptr;
    }
};

AudioSystem::AudioSystem(Engine& engine, AudioSettings settings)
    : engine_(engine), settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
    engine_.GetResources().AddKind("sound", "sounds", {".ogg", ".wav", ".flac"});
    OpenOutput();
}

AudioSystem::~AudioSystem() { impl_->Close(); }

void AudioSystem::OpenOutput() {
    if (settings_.output == SoundOutput::None) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // See QuietStderr.
    Impl& d = *impl_;
    std::vector<ALCint> attributes;
    if (settings_.output == SoundOutput::Loopback) {
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (open && d.render) d.device = open(nullptr);
        // Pairs of key and value closed by a 0. The float stereo format must match what
        // RenderLoopback reserves: two floats a frame.
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      settings_.mixRate,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      0};
    } else {
        QuietStderr quiet;
        d.device = alcOpenDevice(settings_.deviceName.empty() ? nullptr : settings_.deviceName.c_str());
    }
    if (d.device) d.context = alcCreateContext(d.device, attributes.empty() ? nullptr : attributes.data());
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        std::string which = settings_.deviceName.empty() ? "" : " \"" + settings_.deviceName + "\"";
        LogWarning("No sound device" + which + " could be opened; the game plays on in silence.");
        // Frees a device that opened without a usable context; output_ stays None and FrameEnd
        // keeps time by itself.
        d.Close();
        return;
    }
    // Distance and spread are worked out here, so that the spatial blend behaves alike everywhere.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0);
    d.hasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
    output_ = settings_.output;
}

// A missing clip is stored as null, so it is looked up and logged once. Decode may throw before
// the store, in which case the next call tries the file again.
ClipHandle AudioSystem::LoadClip(std::string_view path) {
    auto& clips = impl_->clips;
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    ClipHandle clip;
    if (auto file = engine_.GetResources().Locate("sound", path))
        clip = AudioClip::Decode(*file, std::string(path));
    else
        LogError("No sound \"" + std::string(path) + "\" in the content.");
    clips.emplace(std::string(path), clip);
    return clip;
}

// A source keeps one voice through any number of plays, so a second call does nothing. Ids start
// at 1 because 0 means no voice.
void AudioSystem::Attach(AudioSource& source) {
    if (source.voice_) return;
    uint32_t id = impl_->nextVoice++;
    impl_->voices.emplace(id, Impl::Voice{Ref<AudioSource>(&source)});
    source.voice_ = id;
}

void AudioSystem::Release(AudioSource& source) {
    auto it = impl_->voices.find(source.voice_);
    if (it == impl_->voices.end()) return;
    impl_->DeleteSource(it->second);
    impl_->voices.erase(it);
    source.voice_ = 0;
}

namespace {

struct Ears {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

Ears FindListener(const Engine& engine) {
    Ears ears;
    if (auto* listener = engine.FindObjectOfType<AudioListener>()) {
        ears.position = listener->GetTransform().Position();
        ears.rotation = listener->GetTransform().Rotation();
    }
    return ears;
}

// Works out the gain by hand, as OpenAL's own distance model is off. With volume 1, minDistance 1,
// blend 0.5 and the listener 4 metres away, attenuation is 1 / 4 and the gain 0.5 + 0.5 * 0.25 =
// 0.625; the radius becomes 0.5 * 4 = 2. Stereo clips and a missing clip get blend 0, and so stay
// at the listener's own position.
Placement Place(const AudioSource& s, const Ears& ears) {
    Placement p;
    float blend = s.clip && s.clip->Channels() == 1 ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : 0.0f;
    Vec3 local = glm::inverse(ears.rotation) * (s.GetTransform().Position() - ears.position);
    float distance = glm::length(local);
    float near = std::max(s.minDistance, 0.001f);
    float far = std::max(s.maxDistance, near);
    float attenuation = near / std::clamp(distance, near, far);
    p.gain = s.mute || s.pitch <= 0 ? 0.0f : std::max(s.volume, 0.0f) * ((1 - blend) + blend * attenuation);
    if (blend > 0) {
        p.position = Vec3(local.x, local.y, -local.z);  // Our z looks forward, OpenAL's looks back.
        p.radius = (1 - blend) * distance;
    }
    return p;
}

}  // namespace

void AudioSystem::FrameEnd() {
    float dt = engine_.GetClock().UnscaledDeltaTime();
    Ears ears = FindListener(engine_);
    Impl& d = *impl_;
    for (auto it = d.voices.begin(); it != d.voices.end();) {
        Impl::Voice& v = it->second;
        AudioSource* s = v.owner.Get();
        if (!s || !s->IsAlive()) {
            d.DeleteSource(v);
            // erase returns the next element, so this path must not advance the iterator again.
            it = d.voices.erase(it);
            continue;
        }
        Placement place = Place(*s, ears);
        s->audibleGain_ = s->IsPlaying() ? place.gain : 0.0f;
        if (!d.Open()) {
            // No output: the clip still takes its time, so waiting for a sound to end works.
            s->restart_ = s->seek_ = false;
            if (s->IsPlaying() && s->clip && s->pitch > 0) {
                s->time_ += dt * s->pitch;
                float length = s->clip->Length();
                if (s->time_ >= length) {
                    // Keeps the overshoot: at length 2, a time of 4.5 wraps to 0.5.
                    if (s->loop && length > 0)
                        s->time_ = std::fmod(s->time_, length);
                    else
                        s->Stop();
                }
            }
            ++it;
            continue;
        }
        if (!v.source) alGenSources(1, &v.source);
        // The source has to be stopped first, as OpenAL rejects a new buffer on one that is
        // playing or paused. The state read below then shows it as not playing, so a clip swapped
        // without Play or SetTime ends the playback.
        if (v.bound != s->clip.get()) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, s->clip ? static_cast<ALint>(d.BufferOf(s->clip)) : 0);
            v.bound = s->clip.get();
        }
        alSourcef(v.source, AL_GAIN, place.gain);
        alSourcef(v.source, AL_PITCH, std::clamp(s->pitch, kMinPitch, kMaxPitch));
        alSourcei(v.source, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        alSource3f(v.source, AL_POSITION, place.position.x, place.position.y, place.position.z);
        if (d.hasRadius) alSourcef(v.source, AL_SOURCE_RADIUS, place.radius);

        ALint state = AL_INITIAL;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Tested first, since a source just asked to play is still initial or stopped in OpenAL,
        // and the branch further down would take that for a clip that has run out.
        if (s->restart_ || (s->seek_ && s->playing_)) {
            if (s->restart_) alSourceRewind(v.source);
            alSourcef(v.source, AL_SEC_OFFSET, s->time_);
            if (s->paused_)
                alSourcePause(v.source);
            else
                alSourcePlay(v.source);
            s->restart_ = s->seek_ = false;
        } else if (!s->playing_) {
            if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(v.source);
        } else if (state == AL_STOPPED || state == AL_INITIAL) {
            s->Stop();  // The clip has run out.
        } else {
            if (s->paused_ && state == AL_PLAYING) alSourcePause(v.source);
            if (!s->paused_ && state == AL_PAUSED) alSourcePlay(v.source);
            ALfloat offset = 0;
            alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
            s->time_ = offset;
        }
        ++it;
    }
    if (output_ == SoundOutput::Loopback) RenderLoopback(dt);
}

void AudioSystem::RenderLoopback(float dt) {
    pendingFrames_ += static_cast<double>(dt) * settings_.mixRate;
    auto frames = static_cast<size_t>(pendingFrames_);
    if (frames == 0) return;
    pendingFrames_ -= static_cast<double>(frames);
    size_t start = mix_.size();
    mix_.resize(start + frames * 2);
    impl_->render(impl_->device, mix_.data() + start, static_cast<ALCsizei>(frames));
    // Two floats a frame: 30 seconds at 44100 keep 2646000 floats, and the oldest are cut from the
    // front.
    auto keep = static_cast<size_t>(kMixKeptSeconds * settings_.mixRate) * 2;
    if (mix_.size() > keep) mix_.erase(mix_.begin(), mix_.end() - static_cast<std::ptrdiff_t>(keep));
}

}  // namespace engine
