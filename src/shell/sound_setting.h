#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"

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

/// Keeps the screen awake while the game has the focus, and hands sleep back to the system's
/// setting while it is paused, in the background or quitting. One per run.
class ScreenSleepManager : public engine::Component {
public:
    bool disableScreenSleepWhenFocuson = true;
    bool enableScreenSlepWhenQuit = true;
    static inline engine::RunLocal<engine::Ref<ScreenSleepManager>> _instance;

    static void SetScreenNeverSleep();
    static void SetScreenSleepWithSystemSetting();
    static void Describe(engine::Type<ScreenSleepManager>& type);
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    /// Authoring: names the object after the manager.
    void Reset();
};

/// Prepares a click sound for a button. Nothing plays it: its press handler does nothing.
class ButtonSound : public engine::PointerHandler {
public:
    engine::ClipHandle click;
    engine::Ref<engine::AudioSource> source;

    unsigned Handles() const override { return kDown; }
    /// A press clicks: a button sound that never sounded would be no button sound at all.
    void OnPointerDown(engine::PointerEvent&) override;
    static void Describe(engine::Type<ButtonSound>& type);
    void Start() override;
};

/// The in-level music button of the settings.
class MusicControl : public engine::Component {
public:
    void MusicClickButton();
    static void Describe(engine::Type<MusicControl>& type);
};
