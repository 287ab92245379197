/*
 * Plays sound groups and forwards music calls to a PlaylistController on the same object. The
 * static operations find the run's manager; those that start something create it when missing,
 * while stopping, pausing and counting do nothing without one. Play turns a group into a child
 * object with an audio source and records it as a voice. AfterUpdate then drives each voice
 * through its delay, following and fade, and destroys it once it is silent. Volumes live in the
 * settings store, so they need no manager.
 */
#include "services/audio/audio_manager.h"

#include <algorithm>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"
#include "services/audio/playlist_controller.h"

namespace audio {

namespace {

engine::SettingsStore& Store() { return engine::Engine::Current().Settings(); }

// Clamped on reading too, so a stored value outside 0..1 never reaches a source.
float StoredVolume(const char* key) { return std::clamp(Store().GetFloat(key, 1), 0.0f, 1.0f); }

// A paused source counts as sounding, which keeps its voice from being cleaned up while paused.
bool Sounding(const engine::AudioSource* s) { return s && (s->IsPlaying() || s->IsPaused()); }

/// Unknown group names are reported once a run, not once a frame.
engine::RunLocal<std::set<std::string, std::less<>>> reportedGroups;

}  // namespace

void AudioManager::Describe(engine::Type<AudioManager>& type) {
    type.Field("library", &AudioManager::library)
        .Method(
            "PlayingCount", +[](const std::string& group) { return AudioManager::PlayingCount(group); });
}

AudioManager* AudioManager::Instance() {
    // The cached reference is used only while its manager is alive; otherwise the scene is
    // searched and the first manager not being destroyed is cached.
    if (AudioManager* m = instance->Get(); m && m->IsAlive()) return m;
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (auto* m : engine->FindObjectsOfType<AudioManager>(true)) {
        if (!m->Object().IsDestroying()) {
            instance = engine::Ref<AudioManager>(m);
            return m;
        }
    }
    return nullptr;
}

AudioManager& AudioManager::GetOrCreate() {
    if (AudioManager* m = Instance()) return *m;
    auto& engine = engine::Engine::Current();
    engine::SceneObject& o = engine.CreateObject("AudioManager");
    engine.DontDestroyOnLoad(o);
    return o.AddComponent<AudioManager>();
}

void AudioManager::OnCreate() {
    // A duplicate leaves before it touches the instance or gets a playlist controller, so the
    // existing manager's music is not disturbed.
    if (AudioManager* other = instance->Get(); other && other != this && other->IsAlive()) {
        // A scene brought its own, but the run already has one that keeps its music going.
        GetEngine().Destroy(Object());
        return;
    }
    instance = engine::Ref<AudioManager>(this);
    Object().GetOrAddComponent<PlaylistController>();
}

void AudioManager::OnDestroy() {
    for (auto& v : voices_)
        if (v.source) GetEngine().Destroy(v.source->Object());
    voices_.clear();
}

const SoundLibrary& AudioManager::Library() {
    if (!loaded_) {
        // Set before loading, so a library that fails to load is logged once and not read again at
        // each sound; its groups are then simply unknown.
        loaded_ = true;
        try {
            library_ = SoundLibrary::Load(library);
        } catch (const engine::ContentError& e) {
            engine::LogError(std::string("The sounds cannot be loaded: ") + e.what());
        }
    }
    return library_;
}

// ---- Sound effects ----

engine::AudioSource* AudioManager::PlaySound(std::string_view group, float volume, float pitch, float delay) {
    if (group.empty()) return nullptr;
    return GetOrCreate().Play(group, nullptr, volume, pitch, delay);
}

engine::AudioSource* AudioManager::PlaySound3DAtTransform(std::string_view group, engine::Transform& at, float volume,
                                                          float pitch, float delay) {
    if (group.empty()) return nullptr;
    return GetOrCreate().Play(group, &at, volume, pitch, delay);
}

// Returns a raw pointer to a source that AfterUpdate destroys once the sound ends, so callers must
// not keep it beyond that without a checked reference.
engine::AudioSource* AudioManager::Play(std::string_view name, engine::Transform* at, float volume, float pitch,
                                        float delay) {
    const SoundGroup* group = Library().FindGroup(name);
    if (!group) {
        if (reportedGroups->emplace(name).second) engine::LogWarning("No sound group \"" + std::string(name) + "\".");
        return nullptr;
    }
    // At the group's limit the oldest instance makes way.
    auto active = [&](const Voice& v) { return v.group == name && (v.delay > 0 || Sounding(v.source.Get())); };
    auto count = std::count_if(voices_.begin(), voices_.end(), active);
    // Voices are stored in the order they were started, so the scan from the front meets the
    // oldest first. With a limit of 2 and 2 active, one is stopped and the new one makes 2 again.
    // A limit below 1 is treated as 1.
    for (auto it = voices_.begin(); count >= std::max(group->voices, 1) && it != voices_.end(); ++it) {
        if (!active(*it)) continue;
        it->source->Stop();
        // Clearing the delay keeps a voice that was still waiting from starting later; AfterUpdate
        // removes it.
        it->delay = 0;
        --count;
    }

    auto& random = GetEngine().GetRandom();
    const SoundVariation& take =
        group->variations[static_cast<size_t>(random.Range(0, static_cast<int>(group->variations.size())))];
    engine::SceneObject& o = GetEngine().CreateObject(group->name, &GetTransform());
    auto& source = o.AddComponent<engine::AudioSource>();
    source.clip = take.clip;
    source.loop = group->loop;
    source.pitch = take.pitch * random.Range(group->pitch.x, group->pitch.y) * pitch;

    Voice voice;
    voice.source = engine::Ref<engine::AudioSource>(&source);
    voice.group = group->name;
    // Kept without the player's volume, so that can change during playback. A take of 0.5, a group
    // factor of 1 and a caller's 0.8 give 0.4; at a sound-effect volume of 0.5, Apply sets 0.2.
    voice.volume = take.volume * random.Range(group->volume.x, group->volume.y) * volume;
    voice.delay = std::max(delay, 0.0f);
    // Without a transform the source keeps its default spatial settings and position.
    if (at) {
        source.spatialBlend = group->spatialBlend;
        source.minDistance = group->minDistance;
        source.maxDistance = group->maxDistance;
        o.GetTransform().SetPosition(at->Position());
        voice.follow = engine::Ref<engine::Transform>(at);
    }
    // Applied before Play, so the first samples already have the right volume.
    Apply(voice);
    if (voice.delay <= 0) source.Play();
    voices_.push_back(std::move(voice));
    return &source;
}

// Needs a live source; callers check for that first.
void AudioManager::Apply(Voice& voice) { voice.source->volume = voice.volume * voice.fade * SfxVolume(); }

void AudioManager::AfterUpdate() {
    // Unscaled time keeps delays and fades running when the game's time is slowed or stopped.
    float dt = GetEngine().GetClock().UnscaledDeltaTime();
    for (auto& v : voices_) {
        if (!v.source) continue;
        if (v.delay > 0) {
            v.delay -= dt;
            // A waiting voice neither follows nor fades yet. A delay of 0.05 at 0.02 a frame
            // leaves 0.03, then 0.01, and starts in the third frame.
            if (v.delay > 0) continue;
            v.delay = 0;
            v.source->Play();
        }
        // Once the followed transform is gone, the sound plays on at its last position.
        if (v.follow) v.source->GetTransform().SetPosition(v.follow->Position());
        if (v.fadeSpeed > 0) {
            v.fade -= v.fadeSpeed * dt;
            if (v.fade <= 0) v.source->Stop();
        }
        Apply(v);
    }
    // Finished instances go; their objects with them.
    std::erase_if(voices_, [this](const Voice& v) {
        if (v.delay > 0 || Sounding(v.source.Get())) return false;
        if (v.source) GetEngine().Destroy(v.source->Object());
        return true;
    });
}

void AudioManager::StopAllOfSound(std::string_view group) {
    AudioManager* m = Instance();
    if (!m) return;
    for (auto& v : m->voices_) {
        if (v.group == group && v.source) {
            v.source->Stop();
            v.delay = 0;
        }
    }
}

void AudioManager::FadeOutAllOfSound(std::string_view group, float seconds) {
    AudioManager* m = Instance();
    if (!m) return;
    if (seconds <= 0) return StopAllOfSound(group);
    // Starts from the fade reached so far: a voice at 0.4 faded over 2 seconds loses 0.2 a second.
    // Instances started afterwards play at full level.
    for (auto& v : m->voices_)
        if (v.group == group && v.source) v.fadeSpeed = std::max(v.fade, 0.0f) / seconds;
}

void AudioManager::StopEverything() {
    AudioManager* m = Instance();
    if (!m) return;
    for (auto& v : m->voices_) {
        if (v.source) {
            v.source->Stop();
            v.delay = 0;
        }
    }
    // The controller is separate from the voices, so music needs its own stop.
    if (auto* p = m->GetComponent<PlaylistController>()) p->Stop();
}

int AudioManager::PlayingCount(std::string_view group) {
    AudioManager* m = Instance();
    if (!m) return 0;
    int n = 0;
    // Unlike the limit check in Play, this leaves paused instances out.
    for (const auto& v : m->voices_) n += v.group == group && v.source && (v.delay > 0 || v.source->IsPlaying());
    return n;
}

// ---- Volumes ----

float AudioManager::SfxVolume() { return StoredVolume(kSfxVolumeKey); }
bool AudioManager::HasSfxVolume() { return Store().HasKey(kSfxVolumeKey); }
float AudioManager::MusicVolume() { return StoredVolume(kMusicVolumeKey); }
bool AudioManager::HasMusicVolume() { return Store().HasKey(kMusicVolumeKey); }

void AudioManager::SetSfxVolume(float volume) {
    // Stored first, because Apply reads the volume back from the store.
    Store().SetFloat(kSfxVolumeKey, std::clamp(volume, 0.0f, 1.0f));
    if (AudioManager* m = Instance())
        for (auto& v : m->voices_)
            if (v.source) m->Apply(v);
}

void AudioManager::SetMusicVolume(float volume) { Store().SetFloat(kMusicVolumeKey, std::clamp(volume, 0.0f, 1.0f)); }

// ---- Music ----

PlaylistController& AudioManager::Playlists() { return GetOrCreate().Object().GetOrAddComponent<PlaylistController>(); }

void AudioManager::StartPlaylist(std::string_view name) {
    // An empty name returns before a manager would be created.
    if (!name.empty()) Playlists().StartPlaylist(std::string(name));
}

void AudioManager::PauseAllPlaylists() {
    if (AudioManager* m = Instance())
        if (auto* p = m->GetComponent<PlaylistController>()) p->Pause();
}

void AudioManager::UnpauseAllPlaylists() {
    if (AudioManager* m = Instance())
        if (auto* p = m->GetComponent<PlaylistController>()) p->Resume();
}

void AudioManager::StopAllPlaylists() {
    if (AudioManager* m = Instance())
        if (auto* p = m->GetComponent<PlaylistController>()) p->Stop();
}

}  // namespace audio
