#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace playtest {

class Playtest;

/// A careless player: from the splash on, with every ad on, it taps what it can reach, taps
/// and drags anywhere, holds keys and resizes the window, chosen by a seeded random stream.
/// After every move it checks that the game has caught no fault, that the balance is not
/// negative and that the player still has a way on.
class Monkey {
public:
    struct Settings {
        uint64_t seed = 1;
        double seconds = 60;  ///< Game time to play, on the harness's clock.
        std::filesystem::path dataDir;
        /// Seconds without a scene change and without anything to press that count as frozen.
        double frozenAfter = 90;
        /// Seconds in one scene that count as trapped: whatever is pressed leads back to it.
        double trappedAfter = 600;
    };
    struct Report {
        bool ok = true;
        std::string failure;  ///< What went wrong, with the seed and the moment.
        double played = 0;
        int moves = 0;
        int restarts = 0;  ///< Times the player quit the game and started it again.
        std::set<std::string> scenes;
        std::vector<std::string> lastMoves;  ///< The moves leading up to a failure.
    };

    explicit Monkey(Settings settings);
    ~Monkey();
    Report Play();

private:
    struct Target;
    void Start();
    void Move();
    void Check();
    void Fail(const std::string& why);
    void Note(std::string move);
    /// Runs frames for this long, checking after each.
    void Run(double seconds);
    std::vector<Target> Reachable() const;

    Settings settings_;
    std::mt19937_64 rng_;
    std::unique_ptr<Playtest> game_;
    Report report_;
    std::string scene_;
    double sceneSince_ = 0;
    double reachableAt_ = 0;
};

}  // namespace playtest
