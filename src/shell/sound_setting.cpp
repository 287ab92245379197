/*
 * Keeps the sound and music switches, the audio manager's volumes and the mute flags of extra
 * audio sources in step, next to several small menu and settings components. The saved volume is
 * the switch state: level 0 means muted. Registered sources sit in run-wide lists shared by the
 * SoundSetting instances; a switch change walks the matching lists, and Update does so again when
 * time freezes or thaws, or when a scene change calls for a new lookup of the audio manager.
 */
#include "shell/sound_setting.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/system/window.h"
#include "engine/widgets/selectable.h"
#include "gameplay/level/car_park_game_rule.h"
#include "services/audio/audio_manager.h"
#include "services/audio/playlist_controller.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"

// Reachable by name: SoundSetting "OnSound", "OnMusic", "OnSoundToggle", "OnMusicToggle",
// "FreshState"; CtrlChoose "Choose1" to "Choose3"; BGMStayCtrl "PlayBGM";
// MusicControl "MusicClickButton".

using audio::AudioManager;

namespace {
constexpr const char* kCtrlTypeKey = "CtrlType";
}  // namespace

// ---- Saved switches ----

bool SoundSetting::MixerMuted() { return AudioManager::HasSfxVolume() && AudioManager::SfxVolume() == 0; }

// The switch has two positions: it writes level 0 or 1, so a level in between, say 0.4, counts as
// unmuted and becomes 1 when the state is applied again.
void SoundSetting::SetMixerMuted(bool muted) {
    AudioManager::SetSfxVolume(muted ? 0.f : 1.f);
    MuteList(*additionSoundList, muted);
    // Unmuting leaves the time-freeze group silent while time stands still.
    MuteList(*additionSoundMuteInTimeFreezeList, muted || IsTimeFreeze());
}

bool SoundSetting::MusicMuted() { return AudioManager::HasMusicVolume() && AudioManager::MusicVolume() == 0; }

void SoundSetting::SetMusicMuted(bool muted) {
    AudioManager::SetMusicVolume(muted ? 0.f : 1.f);
    MuteList(*additionMusicList, MusicMuted());
    if (muted)
        AudioManager::PauseAllPlaylists();
    else
        AudioManager::UnpauseAllPlaylists();
}

bool SoundSetting::IsTimeFreeze() { return TimeManager::IsTimeFreeze(); }

// Sources whose flag already matches are skipped, so calling this again with the same value
// changes nothing. Dead references are passed over here, because these lists are pruned in AddTo
// and not on each walk.
void SoundSetting::MuteList(std::vector<engine::Ref<engine::AudioSource>>& list, bool muted) {
    for (auto& r : list) {
        auto* s = r.Get();
        if (!s || s->mute == muted) continue;
        s->mute = muted;
        if (muted && s->IsPlaying()) s->Pause();
        if (!muted && !s->IsPlaying()) s->UnPause();
    }
}

// ---- Extra sources ----

void SoundSetting::AddTo(std::vector<engine::Ref<engine::AudioSource>>& list,
                         const std::vector<engine::AudioSource*>& audios) {
    std::erase_if(list, [](const auto& r) { return !r; });
    // The search covers entries added earlier in this same loop, so of {a, a, null} one entry is
    // stored and the null is dropped.
    for (auto* a : audios)
        if (a && std::none_of(list.begin(), list.end(), [a](const auto& r) { return r.Get() == a; }))
            list.emplace_back(a);
}

// The checker has to exist once a source is registered, because its Update is what reacts to
// freezes in scenes without a settings panel.
void SoundSetting::AdditionSoundAudio(engine::AudioSource* audio, bool muteInTimeFreeze) {
    EnsureChecker();
    auto& list = muteInTimeFreeze ? *additionSoundMuteInTimeFreezeList : *additionSoundList;
    AddTo(list, {audio});
    // With sound on and time frozen, a source of the freeze group starts muted, false || (true &&
    // true), while one of the plain group stays audible. This sets the flag alone and does not
    // pause the source.
    if (audio) audio->mute = MixerMuted() || (muteInTimeFreeze && IsTimeFreeze());
}

void SoundSetting::AdditionSoundAudio(const std::vector<engine::AudioSource*>& audios, bool muteInTimeFreeze) {
    EnsureChecker();
    auto& list = muteInTimeFreeze ? *additionSoundMuteInTimeFreezeList : *additionSoundList;
    AddTo(list, audios);
    MuteList(list, MixerMuted() || (muteInTimeFreeze && IsTimeFreeze()));
}

void SoundSetting::AdditionMusicAudio(engine::AudioSource* audio) {
    AddTo(*additionMusicList, {audio});
    if (audio) audio->mute = MusicMuted();
}

void SoundSetting::AdditionMusicAudio(const std::vector<engine::AudioSource*>& audios) {
    AddTo(*additionMusicList, audios);
    MuteList(*additionMusicList, MusicMuted());
}

// ---- Switches ----

void SoundSetting::OnSound(bool ison) {
    Log("OnSound");
    SetMixerMuted(!ison);
}

void SoundSetting::OnMusic(bool ison) {
    Log("OnMusic");
    SetMusicMuted(!ison);
}

// Unlike OnSound, this change does not come from a toggle widget, so the toggles of the live
// panels are brought in line afterwards.
void SoundSetting::OnSoundToggle() {
    SetMixerMuted(!MixerMuted());
    ForceAllFreshState();
}

void SoundSetting::OnMusicToggle() {
    SetMusicMuted(!MusicMuted());
    ForceAllFreshState();
}

void SoundSetting::ForceAllFreshState() {
    auto& list = *soundSettingList;
    // Dead panels must go first, because the loop below dereferences each entry without a test.
    std::erase_if(list, [](const auto& r) { return !r; });
    for (auto& s : list) s->FreshState();
}

// Setting without notification matters: a notifying set would raise onValueChanged and lead back
// into OnSound and OnMusic. Either toggle may be absent, as on the checker object.
void SoundSetting::FreshState() {
    Log("FreshState");
    if (sound) sound->SetIsOnWithoutNotify(!MixerMuted());
    if (music) music->SetIsOnWithoutNotify(!MusicMuted());
}

void SoundSetting::FreshStaticList() {
    viewAdditionSoundList = *additionSoundList;
    viewAdditionSoundMuteInTimeFreezeList = *additionSoundMuteInTimeFreezeList;
    viewAdditionMusicList = *additionMusicList;
}

// Creates a SoundSetting without toggles on an object that outlives scene changes, so that Update
// keeps running where no settings panel exists. Returns at once while that instance lives.
void SoundSetting::EnsureChecker() {
    if (*TimeFreezeChecker) return;
    auto& engine = engine::Engine::Current();
    auto& o = engine.CreateObject("SoundsTimeFreezeChecker");
    engine.DontDestroyOnLoad(o);
    *TimeFreezeChecker = engine::Ref<SoundSetting>(&o.AddComponent<SoundSetting>());
}

// Can run ahead of Start; the flag stops a second pass from adding the listeners twice, which
// would run each handler twice per change.
void SoundSetting::Init() {
    if (hasInit) return;
    hasInit = true;
    EnsureChecker();
    if (addChangeEventListener) {
        // The listeners hold a reference that can be tested, not a bare this, so a toggle that
        // outlives this component calls nothing.
        engine::Ref<SoundSetting> self(this);
        if (sound) {
            sound->onValueChanged.AddListener([self](std::span<const engine::Value> a) {
                if (self && !a.empty()) self->OnSound(a[0].AsBool());
            });
        }
        if (music) {
            music->onValueChanged.AddListener([self](std::span<const engine::Value> a) {
                if (self && !a.empty()) self->OnMusic(a[0].AsBool());
            });
        }
    }
    FreshState();
    FreshStaticList();
}

void SoundSetting::Start() {
    soundSettingList->emplace_back(this);
    Init();
}

void SoundSetting::Update() {
    bool frozen = IsTimeFreeze();
    // The last seen freeze state is shared, so the first instance to update after a change does
    // the work and the others find nothing to do. While sound is muted the change stays pending:
    // if time froze meanwhile, SetMixerMuted(false) already keeps the group silent, and the next
    // Update just records the freeze.
    if (frozen != *preNotMuteTimeFreeze && !MixerMuted()) {
        *preNotMuteTimeFreeze = frozen;
        MuteList(*additionSoundMuteInTimeFreezeList, frozen);
    }
    std::string scene = GetEngine().Scenes().ActiveName();
    // While the reference is live, just the scene name is kept up to date. Without one, the
    // manager is looked up once per change of scene name, not every frame.
    if (audioManagerRef) {
        nowScene = scene;
    } else if (scene != nowScene) {
        nowScene = scene;
        audioManagerRef = engine::Ref<AudioManager>(AudioManager::Instance());
        // Writing each state back onto itself is not idle: the setters also push it to the manager
        // just found, its playlists and the registered sources.
        SetMusicMuted(MusicMuted());
        SetMixerMuted(MixerMuted());
    }
}

void SoundSetting::Log(const std::string& step) const {
    if (debugLog)
        engine::LogError(Object().Name() + " " + step + " " +
                         std::to_string(GetEngine().GetClock().RealTimeSinceStartup()));
}

// ---- Sound and music helpers ----

void SoundSetting::PlaySoundDelay(const std::string& sType, float delay) { PlaySound(sType, 1, 1, delay); }

// An empty name means that no sound is configured and the call does nothing; the other helpers
// that take a name treat it the same way.
void SoundSetting::PlaySound(const std::string& sType, float volume, float pitch, float delay) {
    if (!sType.empty()) AudioManager::PlaySound(sType, volume, pitch, delay);
}

void SoundSetting::PlaySound(const std::string& sType, engine::Transform* parent, float volume, float pitch,
                             float delay) {
    if (sType.empty()) return;
    if (parent)
        AudioManager::PlaySound3DAtTransform(sType, *parent, volume, pitch, delay);
    else
        AudioManager::PlaySound(sType, volume, pitch, delay);
}

engine::AudioSource* SoundSetting::PlaySoundWithReturn(const std::string& sType, float pitch) {
    return sType.empty() ? nullptr : AudioManager::PlaySound(sType, 1, pitch);
}

void SoundSetting::StopSound(const std::string& sType) {
    if (!sType.empty()) AudioManager::StopAllOfSound(sType);
}

void SoundSetting::FadeOutAllOfSound(const std::string& sType, float fadeTime) {
    if (!sType.empty()) AudioManager::FadeOutAllOfSound(sType, fadeTime);
}

void SoundSetting::PlayMusic(const std::string& playlistName, float delayTime, bool ignoreTimeScale) {
    if (playlistName.empty()) return;
    if (delayTime <= 0) {
        StartPlaylist(playlistName);
        return;
    }
    // The name is captured by value, because the caller's string may be gone when the delay ends.
    // StartPlaylist checks what is playing at that moment, so a list started in the meantime is
    // not restarted.
    tween::Service::Get().DelayedCall(
        delayTime, [playlistName] { StartPlaylist(playlistName); }, ignoreTimeScale);
}

void SoundSetting::StartPlaylist(const std::string& playlistName) {
    if (playlistName.empty() || AudioManager::Playlists().IsPlaying(playlistName)) return;
    AudioManager::StartPlaylist(playlistName);
}

void SoundSetting::PauseMusic() { AudioManager::PauseAllPlaylists(); }
void SoundSetting::ResumeMusic() { AudioManager::UnpauseAllPlaylists(); }
void SoundSetting::StopMusic() { AudioManager::StopAllPlaylists(); }

void SoundSetting::Describe(engine::Type<SoundSetting>& type) {
    using S = SoundSetting;
    type.Field("debugLog", &S::debugLog)
        .Field("addChangeEventListener", &S::addChangeEventListener)
        .Field("sound", &S::sound)
        .Field("music", &S::music)
        .State("hasInit", &S::hasInit)
        .State("nowScene", &S::nowScene)
        .State("viewAdditionSoundList", &S::viewAdditionSoundList)
        .State("viewAdditionSoundMuteInTimeFreezeList", &S::viewAdditionSoundMuteInTimeFreezeList)
        .State("viewAdditionMusicList", &S::viewAdditionMusicList)
        .Method("OnSound", &S::OnSound)
        .Method("OnMusic", &S::OnMusic)
        .Method("OnSoundToggle", &S::OnSoundToggle)
        .Method("OnMusicToggle", &S::OnMusicToggle)
        .Method("FreshState", &S::FreshState)
        .Method("FreshStaticList", &S::FreshStaticList);
}

// ---- Control layout ----

int CtrlChoose::TypeId_PrefsValue() { return engine::Engine::Current().Settings().GetInt(kCtrlTypeKey, 0); }

void CtrlChoose::SetTypeId_PrefsValue(int value) { engine::Engine::Current().Settings().SetInt(kCtrlTypeKey, value); }

// Layouts count from 0, so Choose1 stores 0 and Choose3 stores 2. The value is saved at once and
// read back by the next Start.
void CtrlChoose::Choose(int layout) {
    nowChoose = layout;
    SetTypeId_PrefsValue(layout);
    Refresh();
}

void CtrlChoose::Choose1() { Choose(0); }
void CtrlChoose::Choose2() {
    engine::LogInfo("choose2");
    Choose(1);
}
void CtrlChoose::Choose3() {
    engine::LogInfo("choose3");
    Choose(2);
}

void CtrlChoose::Refresh() {
    for (auto& m : yess)
        if (m) m->SetActive(false);
    // The list of marks may be shorter than the number of layouts: with two marks and nowChoose 2,
    // the test 2 < 2 fails and all marks stay off.
    if (nowChoose >= 0 && nowChoose < static_cast<int>(yess.size()) && yess[static_cast<size_t>(nowChoose)])
        yess[static_cast<size_t>(nowChoose)]->SetActive(true);
}

void CtrlChoose::Start() {
    // A stored value that names no layout leaves the marks as they are.
    int saved = TypeId_PrefsValue();
    if (!IsLayout(saved)) return;
    nowChoose = saved;
    Refresh();
}

void CtrlChoose::Describe(engine::Type<CtrlChoose>& type) {
    type.Field("yess", &CtrlChoose::yess)
        .State("nowChoose", &CtrlChoose::nowChoose)
        .Method("Choose1", &CtrlChoose::Choose1)
        .Method("Choose2", &CtrlChoose::Choose2)
        .Method("Choose3", &CtrlChoose::Choose3);
}

// ---- Small companions ----

void BGMStayCtrl::PlayBGM() { SoundSetting::StartPlaylist(MusicName); }

void BGMStayCtrl::Describe(engine::Type<BGMStayCtrl>& type) {
    // Start asks for this method by the string "PlayBGM", so the registration must keep exactly
    // that name for the delayed call to find it.
    type.Field("MusicName", &BGMStayCtrl::MusicName).Method("PlayBGM", &BGMStayCtrl::PlayBGM);
}

void SceneSoundPlay::Start() { SoundSetting::PlaySoundDelay(soundName, 0); }
void SceneSoundPlay::OnDisable() { SoundSetting::StopSound(soundName); }

void SceneSoundPlay::Describe(engine::Type<SceneSoundPlay>& type) {
    type.Field("soundName", &SceneSoundPlay::soundName);
}

// ---- Screen sleep ----

namespace {
engine::Window* ScreenWindow() { return engine::Window::Current(); }
void LogSleep(const std::string& what) {
    auto* w = ScreenWindow();
    engine::LogInfo(what + " sleepTimeout:" + std::to_string(w ? w->SleepTimeout() : engine::Window::kSystemSetting));
}
}  // namespace

void ScreenSleepManager::SetScreenNeverSleep() {
    if (auto* w = ScreenWindow()) w->SetSleepTimeout(engine::Window::kNeverSleep);
}

void ScreenSleepManager::SetScreenSleepWithSystemSetting() {
    if (auto* w = ScreenWindow()) w->SetSleepTimeout(engine::Window::kSystemSetting);
}

void ScreenSleepManager::Start() {
    // The first manager to start stays, and a later copy destroys its own object. The IsAlive test
    // lets a new manager take over from one that is no longer alive.
    if (auto* other = _instance->Get(); other && other != this && other->IsAlive()) {
        GetEngine().Destroy(Object());
        return;
    }
    *_instance = engine::Ref<ScreenSleepManager>(this);
    GetEngine().DontDestroyOnLoad(Object());
    if (disableScreenSleepWhenFocuson) SetScreenNeverSleep();
}

void ScreenSleepManager::OnDestroy() {
    // A duplicate removed by Start must not clear the entry of the manager that stays, hence the
    // comparison.
    if (_instance->Get() == this) *_instance = {};
}

// The two flags are independent: with enableScreenSlepWhenQuit off, a never-sleep timeout stays in
// force during a pause. The log comes last so that it shows the resulting timeout.
void ScreenSleepManager::OnApplicationPause(bool paused) {
    if (paused && enableScreenSlepWhenQuit) SetScreenSleepWithSystemSetting();
    if (!paused && disableScreenSleepWhenFocuson) SetScreenNeverSleep();
    LogSleep(std::string("OnApplicationPause:") + (paused ? "true" : "false"));
}

void ScreenSleepManager::OnApplicationFocus(bool focused) {
    if (focused && disableScreenSleepWhenFocuson) SetScreenNeverSleep();
    if (!focused && enableScreenSlepWhenQuit) SetScreenSleepWithSystemSetting();
    LogSleep(std::string("OnApplicationFocus:") + (focused ? "true" : "false"));
}

void ScreenSleepManager::OnApplicationQuit() {
    if (enableScreenSlepWhenQuit) SetScreenSleepWithSystemSetting();
    LogSleep("OnApplicationQuit");
}

void ScreenSleepManager::Reset() { Object().SetName("ScreenSleepManager"); }

void ScreenSleepManager::Describe(engine::Type<ScreenSleepManager>& type) {
    type.Field("disableScreenSleepWhenFocuson", &ScreenSleepManager::disableScreenSleepWhenFocuson)
        .Field("enableScreenSlepWhenQuit", &ScreenSleepManager::enableScreenSlepWhenQuit)
        .Method("SetScreenNeverSleep", &ScreenSleepManager::SetScreenNeverSleep)
        .Method("SetScreenSleepWithSystemSetting", &ScreenSleepManager::SetScreenSleepWithSystemSetting)
        .Method("Reset", &ScreenSleepManager::Reset);
}

// ---- Button click sound ----

void ButtonSound::Start() {
    auto& s = Object().AddComponent<engine::AudioSource>();
    s.clip = click;
    s.loop = false;
    source = engine::Ref<engine::AudioSource>(&s);
}

void ButtonSound::OnPointerDown(engine::PointerEvent&) {
    // A button without a clip stays silent, and so does one pressed before Start has made the
    // source.
    if (auto* s = source.Get(); s && s->clip) s->Play();
}

void ButtonSound::Describe(engine::Type<ButtonSound>& type) {
    type.Base<engine::PointerHandler>().Field("click", &ButtonSound::click).State("source", &ButtonSound::source);
}

void MusicControl::MusicClickButton() {
    // While no rule object is registered, the press does nothing.
    if (auto* rules = CarParkGameRule::single->Get()) rules->ChangeMusic();
}

void MusicControl::Describe(engine::Type<MusicControl>& type) {
    type.Method("MusicClickButton", &MusicControl::MusicClickButton);
}
