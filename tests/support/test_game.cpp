/*
 * Runs the whole game inside a test, on a clock that the test steps by hand. Start builds an
 * engine from the stored options and the data folder, and both the constructor and Restart go
 * through it, so a restarted run finds the same settings and the same files.
 */
#include "support/test_game.h"

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/game_setup.h"
#include "engine/render/renderer.h"
#include "engine/system/http.h"
#include "engine/system/window.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("kerbside-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path FixturesDir() { return KERBSIDE_TEST_FIXTURES; }

TestGame::TestGame(GameOptions options) : options_(std::move(options)) {
    if (options_.dataDir) {
        dataDir_ = *options_.dataDir;
    } else {
        // Held by the object rather than by Start, so the folder survives Restart; the engine is
        // gone before it is removed.
        temp_ = std::make_unique<TempDir>();
        dataDir_ = temp_->Path();
    }
    Start();
}

TestGame::~TestGame() { engine_.reset(); }

void TestGame::Start() {
    kerbside::RegisterAllTypes();
    kerbside::Options opts;
    opts.dataDir = dataDir_.string();
    opts.sound = options_.sound;
    opts.ads = options_.ads;
    engine::EngineConfig config = kerbside::MakeConfig(opts);
    if (options_.fixtures) config.contentDir = FixturesDir();
    // Comes after the fixtures line, so a folder of the test's own wins when both are set.
    if (options_.contentDir) config.contentDir = *options_.contentDir;
    config.seed = options_.seed;
    config.startDate = options_.date;
    config.utcDates = true;
    engine_ = std::make_unique<engine::Engine>(config);
    if (options_.windowWidth > 0) {
        engine::WindowSettings window{options_.windowWidth, options_.windowHeight};
        window.offscreen = true;
        window.vsync = false;
        engine_->AddSubsystem<engine::Window>(*engine_, window);
        // Set after MakeConfig but before AddServices reads it. Frames are then not all drawn,
        // which is why Shot asks for its own.
        opts.drawEveryFrame = false;
    }
    kerbside::AddServices(*engine_, opts);
}

void TestGame::Run(std::chrono::duration<double> time) { engine_->Run(time.count()); }

void TestGame::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame(1.0 / 60.0);
}

engine::Picture TestGame::Shot() {
    auto& window = engine_->Get<engine::Window>();
    engine::Picture picture;
    // The callback fills a local variable, so the capture has to happen within the Frame call
    // below.
    window.CaptureNextFrame([&](std::vector<uint8_t> pixels) {
        picture = {window.Width(), window.Height(), std::move(pixels)};
    });
    engine_->Get<engine::Renderer>().RequestFrame();
    engine_->Frame(1.0 / 60.0);
    return picture;
}

void TestGame::Restart() {
    // Destroys the old engine first; assigning in Start alone would build the new one while the
    // old still lived.
    engine_.reset();
    Start();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void SettleTransfers(TestGame& game) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int quiet = 0;
    while (quiet < 5 && std::chrono::steady_clock::now() < until) {
        game.Frames(1);
        // One transfer in flight starts the count again, so a follow-up request started by an
        // answer is waited for too.
        quiet = game->Get<engine::Http>().InFlight() == 0 ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testing_support
