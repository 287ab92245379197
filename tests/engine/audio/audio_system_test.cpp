/*
 * Checks sound by measuring it: with loopback output the mixed samples pile up in the audio
 * system, and the tests read their loudness after running some frames. The mix keeps growing until
 * it is cleared, so each measurement that must not include earlier sound clears it first. The
 * remaining tests need no loopback and cover a missing device and clips that cannot be found or
 * decoded.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "support/mix_meter.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::Rms;
using testing_support::TestGame;

namespace {

// The source belongs to the new object, so the reference ends with it. The clip is null if the
// name is not found.
engine::AudioSource& MakeSource(engine::Engine& e, const char* clip, engine::Vec3 at = {0, 0, 0}) {
    auto& o = e.CreateObject("Speaker");
    o.GetTransform().SetPosition(at);
    auto& s = o.AddComponent<engine::AudioSource>();
    s.clip = engine::AudioClip::Find(clip);
    return s;
}

}  // namespace

TEST(AudioSystemTest, LoopbackHearsAPlayingSourceAndSilenceAfterIt) {
    TestGame game({.sound = engine::SoundOutput::Loopback});
    auto& audio = game->Get<engine::AudioSystem>();
    ASSERT_EQ(audio.Output(), engine::SoundOutput::Loopback);
    auto& source = MakeSource(game.Engine(), "vehicle/horn");
    ASSERT_TRUE(source.clip);

    game.Run(0.2s);
    EXPECT_LT(Rms(audio.Mix()), 1e-4) << "nothing plays yet";
    // Drops the silent stretch, so the loudness and the length below cover only the half second of
    // playing.
    audio.ClearMix();

    source.Play();
    game.Run(0.5s);
    EXPECT_GT(Rms(audio.Mix()), 0.05);
    // The mix holds left and right samples in turn, hence the division by two. At a rate of 48000,
    // half a second is 24000 pairs, and two pairs of drift are allowed.
    EXPECT_NEAR(audio.Mix().size() / 2.0, 0.5 * audio.MixRate(), 2.0) << "the mix keeps pace with the frames";
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 0.05f);

    // Together with the half second before, this makes 1.2 seconds, past the horn's end.
    game.Run(0.7s);  // The horn is one second long.
    EXPECT_FALSE(source.IsPlaying());
    audio.ClearMix();
    game.Run(0.2s);
    EXPECT_LT(Rms(audio.Mix()), 1e-4);
}

TEST(AudioSystemTest, APlacedSoundComesFromItsSideAndFadesWithDistance) {
    TestGame game({.sound = engine::SoundOutput::Loopback});
    auto& audio = game->Get<engine::AudioSystem>();
    game->CreateObject("Ears").AddComponent<engine::AudioListener>();

    struct Case {
        float spatialBlend;
        engine::Vec3 at;
        bool louderRight;
    };
    double nearGain = 0;
    // The third case stands where the first does but with no spatial blend, so only the blend can
    // account for its equal channels.
    for (auto c : {Case{1, {4, 0, 0}, true}, Case{1, {-4, 0, 0}, false}, Case{0, {4, 0, 0}, false}}) {
        auto& s = MakeSource(game.Engine(), "vehicle/engine_run", c.at);
        s.loop = true;
        s.spatialBlend = c.spatialBlend;
        s.minDistance = 2;
        s.Play();
        // Two frames let the source start before the mix is cleared, so its beginning is not
        // measured.
        game.Frames(2);
        audio.ClearMix();
        game.Run(0.3s);
        double left = Rms(audio.Mix(), 0), right = Rms(audio.Mix(), 1);
        if (c.spatialBlend == 0) {
            EXPECT_NEAR(left / right, 1.0, 0.05) << "flat sound sits in the middle";
        } else if (c.louderRight) {
            EXPECT_GT(right, 2 * left);
        } else {
            EXPECT_GT(left, 2 * right);
        }
        // Only the first case sets louderRight, so this keeps the gain at distance 4 for the
        // comparison below.
        if (c.louderRight) nearGain = s.AudibleGain();
        // Removed before the next case, or two engines would sound together and blur the sides.
        game->DestroyImmediate(s.Object());
    }
    auto& far = MakeSource(game.Engine(), "vehicle/engine_run", {40, 0, 0});
    far.spatialBlend = 1;
    far.minDistance = 2;
    far.Play();
    game.Frames(1);
    // With a minimum distance of 2 and full volume, the gain is 2/4 = 0.5 at distance 4 and 2/40 =
    // 0.05 at 40, which is the near gain times 4/40.
    EXPECT_NEAR(far.AudibleGain(), nearGain * 4 / 40, 1e-3) << "gain falls as min distance over distance";
}

TEST(AudioSystemTest, WithoutADeviceTheGamePlaysOnInSilence) {
    engine::LogCapture log;
    engine::EngineConfig config;
    config.contentDir = kerbside::ContentDir();
    // The engine is built by hand here, so that the audio system can be added with a device name
    // that does not exist.
    engine::Engine game(config);
    auto& silent = game.AddSubsystem<engine::AudioSystem>(game, engine::AudioSettings{.deviceName = "no such device"});
    EXPECT_EQ(log.Count("No sound device"), 1u);
    EXPECT_EQ(silent.Output(), engine::SoundOutput::None);

    // Sources still take their clip's time, so a game that waits for a sound goes on.
    auto& source = MakeSource(game, "jingles/time_out");
    source.pitch = 2;
    source.Play();
    // At double speed this uses 1.0 of the 1.7 seconds. The next half second would reach 2.0, so
    // the clip ends on the way, after about 0.85 seconds of game time.
    game.Run(0.5);
    EXPECT_TRUE(source.IsPlaying());
    game.Run(0.5);  // 1.7 s of clip at double speed.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(game.Faults(), 0);
    EXPECT_EQ(log.Count("No sound device"), 1u) << "said once, not every frame";
}

TEST(AudioSystemTest, AMissingClipIsNamedOnceAndABrokenOneIsAContentError) {
    TestGame game;
    engine::LogCapture log;
    EXPECT_EQ(engine::AudioClip::Find("ui/no_such_sound"), nullptr);
    EXPECT_EQ(engine::AudioClip::Find("ui/no_such_sound"), nullptr);
    EXPECT_EQ(log.Count("ui/no_such_sound"), 1u);
    // A file that is not sound at all.
    EXPECT_THROW(engine::AudioClip::Decode(testing_support::FixturesDir() / "scenes/Small.json", "Small"),
                 engine::ContentError);
}
