#pragma once

#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class AudioSource;
class Toggle;
class Transform;
}  // namespace engine
namespace audio {
class AudioManager;
}  // namespace audio

/// Binds the sound and music switches to the audio manager's saved volumes, mutes extra
/// sources that gameplay registers, and mutes a further group while time is frozen.
class SoundSetting : public engine::Component {
public:
    bool debugLog = false;
    bool addChangeEventListener = true;
    engine::Ref<engine::Toggle> sound, music;
    bool hasInit = false;
    engine::Ref<audio::AudioManager> audioManagerRef;
    std::string nowScene;
    std::vector<engine::Ref<engine::AudioSource>> viewAdditionSoundList, viewAdditionSoundMuteInTimeFreezeList,
        viewAdditionMusicList;

    static inline engine::RunLocal<std::vector<engine::Ref<SoundSetting>>> soundSettingList;
    static inline engine::RunLocal<std::vector<engine::Ref<engine::AudioSource>>> additionSoundList;
    static inline engine::RunLocal<std::vector<engine::Ref<engine::AudioSource>>> additionSoundMuteInTimeFreezeList;
    static inline engine::RunLocal<std::vector<engine::Ref<engine::AudioSource>>> additionMusicList;
    static inline engine::RunLocal<bool> preNotMuteTimeFreeze;
    static inline engine::RunLocal<engine::Ref<SoundSetting>> TimeFreezeChecker;

    static bool MixerMuted();
    static void SetMixerMuted(bool muted);
    static bool MusicMuted();
    static void SetMusicMuted(bool muted);
    static bool IsTimeFreeze();

    static void AdditionSoundAudio(engine::AudioSource* audio, bool muteInTimeFreeze);
    static void AdditionSoundAudio(const std::vector<engine::AudioSource*>& audios, bool muteInTimeFreeze);
    static void AdditionMusicAudio(engine::AudioSource* audio);
    static void AdditionMusicAudio(const std::vector<engine::AudioSource*>& audios);

    void OnSound(bool ison);
    void OnMusic(bool ison);
    void OnSoundToggle();
    void OnMusicToggle();
    static void ForceAllFreshState();
    void FreshState();
    void FreshStaticList();
    void Init();

    static void PlaySoundDelay(const std::string& sType, float delay);
    static void PlaySound(const std::string& sType, float volume, float pitch, float delay);
    static void PlaySound(const std::string& sType, engine::Transform* parent, float volume, float pitch, float delay);
    static engine::AudioSource* PlaySoundWithReturn(const std::string& sType, float pitch);
    static void StopSound(const std::string& sType);
    static void FadeOutAllOfSound(const std::string& sType, float fadeTime);
    static void PlayMusic(const std::string& playlistName, float delayTime, bool ignoreTimeScale);
    static void StartPlaylist(const std::string& playlistName);
    static void PauseMusic();
    static void ResumeMusic();
    static void StopMusic();

    static void Describe(engine::Type<SoundSetting>& type);

    void Start() override;
    void Update() override;

private:
    static void EnsureChecker();
    /// Mutes or unmutes each live source, pausing a muted one that plays.
    static void MuteList(std::vector<engine::Ref<engine::AudioSource>>& list, bool muted);
    static void AddTo(std::vector<engine::Ref<engine::AudioSource>>& list,
                      const std::vector<engine::AudioSource*>& audios);
    void Log(const std::string& step) const;
};

/// The choice of on-screen control layout, saved under "CtrlType".
class CtrlChoose : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> yess;
    int nowChoose = 0;

    static constexpr int kLayouts = 3;
    /// The saved layout, 0 when never saved.
    static int TypeId_PrefsValue();
    static bool IsLayout(int value) { return value >= 0 && value < kLayouts; }
    static void SetTypeId_PrefsValue(int value);

    void Choose1();
    void Choose2();
    void Choose3();

    static void Describe(engine::Type<CtrlChoose>& type);
    void Start() override;

private:
    void Choose(int layout);
    void Refresh();
};

/// Starts a menu playlist shortly after the scene starts.
class BGMStayCtrl : public engine::Component {
public:
    std::string MusicName = "Cover";
    void PlayBGM();
    static void Describe(engine::Type<BGMStayCtrl>& type);
    void Start() override { Invoke("PlayBGM", 0.1f); }
};

/// Plays a looping ambient sound while enabled.
class SceneSoundPlay : public engine::Component {
public:
    std::string soundName = "Water_OceanLoop";
    static void Describe(engine::Type<SceneSoundPlay>& type);
    void Start() override;
    void OnDisable() override;
};

/// The in-level music button of the settings.
class MusicControl : public engine::Component {
public:
    void MusicClickButton();
    static void Describe(engine::Type<MusicControl>& type);
};
