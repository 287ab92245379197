/*
 * Plays short clips, made on the spot, through a video player and follows their pictures, sound
 * and end. Game time moves in frames while decoding takes real time, so the tests either run
 * frames until a condition holds or pace them with a short sleep. Other cases hand the player
 * lists, addresses and broken files, which must end in an error with no picture.
 */
#include "engine/audio/video_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "support/make_clip.h"
#include "support/mix_meter.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::FramesUntil;
using testing_support::TempDir;
using testing_support::TestGame;

namespace {

/// Runs this long of game time in frames, each given real time for the decoder.
void Play(TestGame& game, std::chrono::duration<double> time) {
    // Sixty frames make a second, so 0.5 seconds gives 30 frames and at least 60 ms of real time.
    // A part of a frame is cut off.
    for (int i = 0; i < static_cast<int>(time.count() * 60); ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(2ms);
    }
}

// Both components belong to the game's object, so a rig must not be used after its game is gone.
struct Rig {
    engine::VideoPlayer& player;
    engine::AudioSource& sound;
};

Rig MakePlayer(TestGame& game, const std::string& url) {
    auto& o = game->CreateObject("Screen");
    auto& sound = o.AddComponent<engine::AudioSource>();
    auto& player = o.AddComponent<engine::VideoPlayer>();
    // The clip's sound goes through this source, so tests can see from its state whether the clip
    // is heard.
    player.targetAudioSources = {&sound};
    player.url = url;
    return {player, sound};
}

/// The mean brightness of a picture, 0..255.
double Brightness(const engine::Picture& p) {
    // Averages red, green and blue and skips the fourth byte, alpha. A picture half white and half
    // black gives 127.5. It must have at least one pixel, as the sum is divided by their number.
    double sum = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4) sum += (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2]) / 3.0;
    return sum / (p.rgba.size() / 4.0);
}

}  // namespace

TEST(VideoPlayerTest, PlaysAClipsPicturesAndSoundToItsEnd) {
    TempDir dir;
    auto clip = dir.Path() / "clip.mp4";
    ASSERT_TRUE(testing_support::MakeClip(clip, 3, 1.0));
    TestGame game({.sound = engine::SoundOutput::Loopback});
    auto& audio = game->Get<engine::AudioSystem>();
    auto [player, sound] = MakePlayer(game, "file://" + clip.string());
    int ends = 0;
    player.loopPointReached.AddListener([&] { ++ends; });

    player.Play();
    // The first picture arrives some frames after Play, so it is awaited. If it never comes, the
    // player's own error is printed.
    ASSERT_TRUE(FramesUntil(game, [&] { return player.texture() != nullptr; })) << player.error();
    EXPECT_TRUE(player.isPrepared());
    EXPECT_EQ(player.width(), 320);
    EXPECT_EQ(player.height(), 180);
    // One second of clip holds 24 pictures.
    EXPECT_EQ(player.frameCount(), 24);
    EXPECT_GT(Brightness(*player.texture()), 40) << "the clip's first picture, not black";

    // Cleared here, so the loudness below comes only from the half second that follows.
    audio.ClearMix();
    auto first = player.texture();
    Play(game, 0.5s);
    EXPECT_NE(player.texture(), first) << "the pictures move on";
    // Half a second is about 12 pictures. Asking for 8 leaves room for a decoder that lags.
    EXPECT_GE(player.frame(), 8);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_GT(testing_support::Rms(audio.Mix()), 0.02) << "the clip's hum reaches the mix";

    ASSERT_TRUE(FramesUntil(game, [&] { return !player.isPlaying(); }));
    // Without looping, the end is announced exactly once.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_NEAR(static_cast<double>(player.frame()), 24, 2) << "every picture was shown once";
}

TEST(VideoPlayerTest, LoopsPausesAndStops) {
    TempDir dir;
    auto clip = dir.Path() / "clip.mp4";
    // Half a second long, small, and without a sound track.
    ASSERT_TRUE(testing_support::MakeClip(clip, 5, 0.5, 160, 90, false));
    TestGame game;
    auto [player, sound] = MakePlayer(game, clip.string());
    player.isLooping = true;
    int ends = 0;
    player.loopPointReached.AddListener([&] { ++ends; });
    player.Play();
    // Two ends are awaited, because the second can come only if the clip really started over.
    ASSERT_TRUE(FramesUntil(game, [&] { return ends >= 2; })) << player.error();
    EXPECT_TRUE(player.isPlaying()) << "a looping clip goes on";
    EXPECT_FALSE(sound.IsPlaying()) << "a clip without sound plays none";

    player.Pause();
    // A pause must keep both the picture and its number. Stop, further down, drops the picture.
    auto held = player.texture();
    int64_t frame = player.frame();
    Play(game, 0.3s);
    EXPECT_TRUE(player.isPaused());
    EXPECT_EQ(player.texture(), held);
    EXPECT_EQ(player.frame(), frame);
    player.Play();
    Play(game, 0.3s);
    EXPECT_TRUE(player.isPlaying());
    // Only a different number is asked for, not a larger one, since the clip may have looped in
    // the meantime.
    EXPECT_NE(player.frame(), frame);

    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.texture(), nullptr);
}

// A file from the server is read as a plain MP4: one that names another file, an address or a
// device must not make the decoder open it.
TEST(VideoPlayerTest, ReadsOnlyThePlainLocalFileItIsGiven) {
    TempDir dir;
    auto real = dir.Path() / "real.mp4";
    // The lists below name a clip that really plays, so following one of them would produce a
    // picture and fail the test.
    ASSERT_TRUE(testing_support::MakeClip(real, 1, 0.5, 160, 90, false));
    // Writes a small file and returns its path. The stream is a temporary, so the file is complete
    // before the player is given it.
    auto write = [&](const char* name, const std::string& text) {
        auto path = dir.Path() / name;
        std::ofstream(path) << text;
        return path.string();
    };
    struct Case {
        const char* what;
        std::string url;
    };
    // The first four are existing files whose name ends in .mp4 whatever they hold, so the ending
    // alone must not decide. The rest are wrong as addresses or name no file.
    const Case cases[] = {
        {"a playlist naming a local clip", write("list.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile://" +
                                                                 real.string() + "\n#EXT-X-ENDLIST\n")},
        {"a concat list naming a local clip",
         write("concat.mp4", "ffconcat version 1.0\nfile '" + real.string() + "'\n")},
        {"a playlist naming an address", write("web.mp4", "#EXTM3U\n#EXTINF:1,\nhttp://127.0.0.1:9/clip.mp4\n")},
        {"garbage", write("garbage.mp4", "not a video at all")},
        {"a missing file", (dir.Path() / "missing.mp4").string()},
        {"an address", "http://127.0.0.1:9/clip.mp4"},
        {"another scheme", "concat:" + real.string()},
        {"an empty file address", "file://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game and player for each case, so an error from the case before cannot end the
        // wait early.
        TestGame game;
        auto [player, sound] = MakePlayer(game, c.url);
        player.Play();
        // The refusal may come some frames after Play, so the error is awaited before the state is
        // checked.
        ASSERT_TRUE(FramesUntil(game, [&] { return !player.error().empty(); }));
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.texture(), nullptr) << "nothing was decoded";
    }
    // The same player plays the real clip afterwards.
    TestGame game;
    // The very clip the lists pointed to plays when it is named directly, so the errors above were
    // not caused by the clip itself.
    auto [player, sound] = MakePlayer(game, "file://" + real.string());
    player.Play();
    EXPECT_TRUE(FramesUntil(game, [&] { return player.texture() != nullptr; })) << player.error();
}

TEST(VideoPlayerTest, OnlyFileAddressesNameLocalFiles) {
    // Only the scheme and its two slashes are removed. The third slash begins the path.
    EXPECT_EQ(engine::LocalVideoPath("file:///tmp/a.mp4"), "/tmp/a.mp4");
    EXPECT_EQ(engine::LocalVideoPath("/tmp/a.mp4"), "/tmp/a.mp4");
    // An empty result stands for an address that names no local file.
    EXPECT_EQ(engine::LocalVideoPath("https://x/a.mp4"), "");
    EXPECT_EQ(engine::LocalVideoPath("concat:/tmp/a.mp4|/tmp/b.mp4"), "concat:/tmp/a.mp4|/tmp/b.mp4")
        << "a file of that name, not a list";
}
