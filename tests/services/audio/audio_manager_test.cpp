/*
 * Drives the static AudioManager through a running TestGame and judges it by loudness or by state.
 * Where loudness matters the game starts with Loopback sound, and the mix is cleared before the
 * stretch that is measured, so that earlier sound does not count. The other checks read the
 * manager's own counts, the playlist controller, and the sources found by path under
 * "AudioManager/". Effects are looked at only after frames have run, because voices, fades and
 * songs move on with game time. The last test leaves playback aside and checks the loaded sound
 * library itself.
 */
#include "services/audio/audio_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"
#include "services/audio/event_sounds.h"
#include "services/audio/playlist_controller.h"
#include "support/mix_meter.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using audio::AudioManager;
using audio::PlaylistController;
using testing_support::Rms;
using testing_support::TestGame;

TEST(AudioManagerTest, AGroupPlaysThroughTheMixUntilItEndsOrIsStopped) {
    TestGame game({.sound = engine::SoundOutput::Loopback});
    auto& audio = game->Get<engine::AudioSystem>();
    game.Frames(1);
    audio.ClearMix();

    engine::AudioSource* source = AudioManager::PlaySound("TimeOut");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip->Path(), "jingles/time_out");
    game.Run(0.5s);
    EXPECT_GT(Rms(audio.Mix()), 0.03);
    EXPECT_EQ(AudioManager::PlayingCount("TimeOut"), 1);

    // With the 0.5 s above this makes 2.0 s, 0.3 s past the end of the clip.
    game.Run(1.5s);  // The sting is 1.7 s long; its voice is then cleared away.
    EXPECT_EQ(AudioManager::PlayingCount("TimeOut"), 0);
    // The count alone would not show a voice object left behind, so the path is looked up as well.
    EXPECT_EQ(game->Find("AudioManager/TimeOut"), nullptr);

    AudioManager::PlaySound("Water_OceanLoop");
    game.Run(0.5s);
    AudioManager::StopAllOfSound("Water_OceanLoop");
    // Two frames pass before the mix is cleared, so that sound rendered around the moment of the
    // stop is thrown away with the rest.
    game.Frames(2);
    audio.ClearMix();
    game.Run(0.3s);
    EXPECT_LT(Rms(audio.Mix()), 1e-4);
    EXPECT_EQ(game->Faults(), 0);
}

TEST(AudioManagerTest, TheSoundEffectVolumeSilencesGroupsAndFadesEndThem) {
    TestGame game({.sound = engine::SoundOutput::Loopback});
    auto& audio = game->Get<engine::AudioSystem>();
    AudioManager::PlaySound("Water_OceanLoop");
    game.Run(0.3s);
    audio.ClearMix();
    game.Run(0.3s);
    double loud = Rms(audio.Mix());
    EXPECT_GT(loud, 0.02);

    AudioManager::SetSfxVolume(0);
    game.Frames(2);
    audio.ClearMix();
    game.Run(0.3s);
    EXPECT_LT(Rms(audio.Mix()), 1e-4);

    // Volume 0 silenced the loop but did not end it: nothing starts it again, so the fade below
    // works on the same voice.
    AudioManager::SetSfxVolume(1);
    AudioManager::FadeOutAllOfSound("Water_OceanLoop", 1.0f);
    // Halfway through the 1 s fade the voice still counts as playing; at 0.5 + 0.6 = 1.1 s it must
    // be gone, not merely quiet.
    game.Run(0.5s);
    EXPECT_EQ(AudioManager::PlayingCount("Water_OceanLoop"), 1);
    game.Run(0.6s);
    EXPECT_EQ(AudioManager::PlayingCount("Water_OceanLoop"), 0);
}

TEST(AudioManagerTest, VolumesPersistAcrossARestartAndAFreshInstallHasNone) {
    TestGame game;
    EXPECT_FALSE(AudioManager::HasSfxVolume());
    EXPECT_FALSE(AudioManager::HasMusicVolume());
    // With nothing stored the volume reads 1, so only HasSfxVolume tells a default from a volume
    // that was set to 1.
    EXPECT_EQ(AudioManager::SfxVolume(), 1.0f);

    // Zero is a real setting: after the restart it has to come back as a stored 0, not be taken
    // for a missing value and read as 1.
    AudioManager::SetSfxVolume(0);
    AudioManager::SetMusicVolume(0.5f);
    game.Frames(1);
    game.Restart();
    EXPECT_TRUE(AudioManager::HasSfxVolume());
    EXPECT_EQ(AudioManager::SfxVolume(), 0.0f);
    EXPECT_EQ(AudioManager::MusicVolume(), 0.5f);
    // Reads the store directly, which ties the music volume to this key and to a float entry.
    EXPECT_FLOAT_EQ(game->Settings().GetFloat(AudioManager::kMusicVolumeKey), 0.5f);
}

TEST(AudioManagerTest, APlaylistAdvancesCrossFadesAndReportsItsState) {
    TestGame game;
    auto& playlists = AudioManager::Playlists();
    EXPECT_EQ(playlists.GetState(), PlaylistController::State::Stopped);
    EXPECT_EQ(playlists.PlaylistName(), "");

    AudioManager::StartPlaylist("InGame");
    EXPECT_EQ(playlists.GetState(), PlaylistController::State::Playing);
    EXPECT_EQ(playlists.PlaylistName(), "InGame");
    EXPECT_EQ(playlists.SongIndex(), 0);

    // The first song is about 18.5 s; the next fades in over its last 3 s.
    game.Run(14s);
    // The fade begins at about 18.5 - 3 = 15.5 s. At 14 s the first song is still current; at 16 s
    // the index has moved on although the first song is still heard.
    EXPECT_EQ(playlists.SongIndex(), 0);
    game.Run(2s);
    EXPECT_EQ(playlists.SongIndex(), 1);
    auto* a = game->Find("AudioManager/Music A")->GetComponent<engine::AudioSource>();
    auto* b = game->Find("AudioManager/Music B")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(a->IsPlaying() && b->IsPlaying()) << "both songs sound while they cross-fade";
    game.Run(3s);
    // Unequal flags mean that exactly one of the two sources plays, whichever it is. At 19 s the
    // first song is past its end.
    EXPECT_NE(a->IsPlaying(), b->IsPlaying()) << "the old song has faded out";

    AudioManager::PauseAllPlaylists();
    EXPECT_EQ(playlists.GetState(), PlaylistController::State::Paused);
    // The song may be on either source, so the paused one is picked. Its time is then compared
    // exactly, since a paused song must not move at all.
    float heldAt = (a->IsPaused() ? a : b)->Time();
    game.Run(1s);
    EXPECT_EQ((a->IsPaused() ? a : b)->Time(), heldAt);
    AudioManager::UnpauseAllPlaylists();
    EXPECT_EQ(playlists.GetState(), PlaylistController::State::Playing);

    AudioManager::StopAllPlaylists();
    EXPECT_EQ(playlists.GetState(), PlaylistController::State::Stopped);
    EXPECT_EQ(playlists.PlaylistName(), "");
    // An unknown playlist is refused with false and, as the next check shows, without raising a
    // fault.
    EXPECT_FALSE(AudioManager::Playlists().StartPlaylist("NoSuchList"));
    EXPECT_EQ(game->Faults(), 0);
}

TEST(AudioManagerTest, TheMusicVolumeScalesTheSongsHeard) {
    TestGame game({.sound = engine::SoundOutput::Loopback});
    auto& audio = game->Get<engine::AudioSystem>();
    AudioManager::StartPlaylist("Cover");
    game.Run(1s);
    audio.ClearMix();
    game.Run(1s);
    double full = Rms(audio.Mix());
    EXPECT_GT(full, 0.02);
    AudioManager::SetMusicVolume(0.25f);
    game.Frames(2);
    audio.ClearMix();
    game.Run(1s);
    // The two stretches are different parts of the song, so their ratio only comes near the
    // volume: 0.15 to 0.35 passes.
    EXPECT_NEAR(Rms(audio.Mix()) / full, 0.25, 0.1);
}

TEST(AudioManagerTest, EventSoundsAnswerShowAndHideWhenSwitchedOn) {
    TestGame game;
    auto& panel = game->CreateObject("Panel");
    auto& sounds = panel.AddComponent<audio::EventSounds>();
    sounds.useuishowSound = true;
    sounds.uishowSound = "UIShow";
    // The name below is set while its switch is off, so the silence on hide is due to the switch
    // and not to a missing name.
    sounds.useuihidesound = false;
    sounds.uihideSound = "UIHide";

    EXPECT_EQ(panel.SendMessage("KOZUUIShow"), 1);
    // The result 1 shows that the message found its handler even though no sound follows.
    EXPECT_EQ(panel.SendMessage("KOZUUIHide"), 1);
    EXPECT_EQ(AudioManager::PlayingCount("UIShow"), 1);
    EXPECT_EQ(AudioManager::PlayingCount("UIHide"), 0);
}

TEST(AudioManagerTest, GroupsKeepTheirVoiceLimitAndUnknownNamesPlayNothing) {
    TestGame game;
    auto& at = game->CreateObject("Truck").GetTransform();
    at.SetPosition({10, 0, 5});
    for (int i = 0; i < 3; ++i) AudioManager::PlaySound3DAtTransform("TruckSiren", at);
    EXPECT_EQ(AudioManager::PlayingCount("TruckSiren"), 1) << "a new horn cuts the last";
    game.Frames(1);
    auto* horn = game->Find("AudioManager/TruckSiren")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(horn->spatialBlend, 1.0f);
    at.SetPosition({20, 0, 5});
    game.Frames(1);
    EXPECT_EQ(horn->GetTransform().Position(), engine::Vec3(20, 0, 5)) << "it follows its transform";

    EXPECT_EQ(AudioManager::PlaySound("NoSuchGroup"), nullptr);
    EXPECT_EQ(AudioManager::PlaySound(""), nullptr);
    // The last argument is a delay of 0.5 s. PlayingCount includes the voice at once, while the
    // source itself is still silent at 0.4 s and plays at 0.6 s.
    AudioManager::PlaySound("Buy", 1, 1, 0.5f);
    EXPECT_EQ(AudioManager::PlayingCount("Buy"), 1) << "waiting counts as playing";
    game.Run(0.4s);
    EXPECT_FALSE(game->Find("AudioManager/Buy")->GetComponent<engine::AudioSource>()->IsPlaying());
    game.Run(0.2s);
    EXPECT_TRUE(game->Find("AudioManager/Buy")->GetComponent<engine::AudioSource>()->IsPlaying());
}

TEST(AudioManagerTest, TheGamesSoundLibraryLoadsWithTheNamesItPlays) {
    TestGame game;
    const audio::SoundLibrary library = audio::SoundLibrary::Load("audio");
    // PlaySound returns null for a name without a group, so a misspelt or dropped name would
    // otherwise just go unheard.
    for (const char* name :
         {"TimeOut", "LevelComplete", "Door_Open", "BodyConnect", "TruckSiren", "CarBackSound", "Ride", "Buy",
          "upgrade", "Menu_Click01", "Paint", "WheelUpdate", "GetReward", "Water_OceanLoop"})
        EXPECT_NE(library.FindGroup(name), nullptr) << name;
    for (const char* name : {"InGame", "Cover"}) EXPECT_NE(library.FindPlaylist(name), nullptr) << name;
    for (const auto& g : library.Groups())
        for (const auto& v : g.variations) {
            // Asserts rather than expects, because the clip is dereferenced just below.
            ASSERT_TRUE(v.clip) << g.name;
            if (g.spatialBlend > 0) {
                EXPECT_EQ(v.clip->Channels(), 1) << g.name << ": only mono can be placed";
            }
        }
}
