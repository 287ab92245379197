#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/render/picture.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/system/settings_store.h"

namespace testing_support {

/// A folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct GameOptions {
    /// The real content (the default) or the small fixtures kept with the tests.
    bool fixtures = false;
    /// A content folder of the test's own, when neither of those.
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> dataDir;
    uint64_t seed = 1;
    int64_t date = 1772366400;  ///< 2026-03-01 12:00 UTC.
    /// Silence, unless a test listens to the mix.
    engine::SoundOutput sound = engine::SoundOutput::None;
    /// The stand-in ad network's setting: "rewarded", "all" or "none".
    std::string ads = "rewarded";
    /// Draws offscreen into a window of this size; 0 runs without a window.
    int windowWidth = 0;
    int windowHeight = 0;
};

/// A game run on a simulated clock, with its own data folder unless given one.
class TestGame {
public:
    explicit TestGame(GameOptions options = {});
    ~TestGame();

    engine::Engine& Engine() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    /// Runs frames of 1/60 s for this long.
    void Run(std::chrono::duration<double> time);
    void Frames(int count);
    /// Runs one frame, drawn, and returns what it showed (rows from the bottom).
    engine::Picture Shot();
    /// Ends this run and starts a new one on the same data folder: every singleton new.
    void Restart();
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    void Start();
    GameOptions options_;
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

/// Runs frames until the transfers have been answered and none is started for a few frames,
/// in real time too; at most five seconds.
void SettleTransfers(TestGame& game);

std::filesystem::path FixturesDir();

/// A whole file as text; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

/// Runs frames until `done` holds, giving each a little real time so that worker threads (the
/// video decoder's, say) keep up; false when it never does.
template <class F>
bool FramesUntil(TestGame& game, F done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

/// Starts level `n` in the in-game scene, as the level grid would, and runs its first frame.
inline void LoadLevel(TestGame& game, int n) {
    game->Settings().SetInt("UserData_nowlevel", n);
    game->Scenes().LoadNow("ingame");
    game.Frames(1);
}

/// The component of type T on the object at `path`; throws when there is none, so that a test
/// stops with the path it looked for.
template <class T>
T& On(TestGame& game, const std::string& path) {
    auto* o = game->Find(path);
    if (!o || !o->GetComponent<T>()) throw std::runtime_error("nothing at " + path);
    return *o->GetComponent<T>();
}

}  // namespace testing_support
