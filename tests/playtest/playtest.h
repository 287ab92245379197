#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/value.h"
#include "engine/scene/engine.h"

class CarParkGameRule;

namespace playtest {

class Driver;

/// Runs the whole game on a simulated clock and answers one command a line.
class Playtest {
public:
    using Args = std::vector<std::string>;
    using Command = std::function<engine::Value(const Args&)>;

    explicit Playtest(kerbside::Options options);
    ~Playtest();

    /// Answers one line: {"ok":true,"value":...} or {"ok":false,"error":"..."}.
    std::string Execute(const std::string& line, bool& ok);
    engine::Engine& Engine() { return *engine_; }
    /// Adds a command; later issues' features add theirs.
    void AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

    /// One frame of 1/60 s, timed; none once the game has quit.
    void Frame();
    /// The game asked to quit (its exit dialog, say) and has been shut down as the program would.
    bool HasQuit() const { return quit_; }
    /// The status the game asked to end with.
    int ExitStatus() const;
    void RunFor(double seconds);
    /// Runs until `done` holds or 60 s have passed; false on time-out.
    bool RunUntil(const std::function<bool()>& done);

private:
    /// Plays the level with the test driver until it is won and paid, or lost, or for at most
    /// `seconds` of game time, after which a second drive goes on from there. With `toLastBay`
    /// it stops instead once the level's last bay is the running step and its bar is filling
    /// under the vehicle.
    engine::Value Drive(double seconds, bool toLastBay = false);
    void AddStandardCommands();
    void AddWidgetCommands();
    engine::Value Tap(const Args& a, bool optional);
    engine::Entity& Target(const std::string& spec, std::string& member);

    kerbside::Options options_;
    std::string tempDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Driver> driver_;
    engine::Ref<CarParkGameRule> driverRules_;
    std::shared_ptr<int> knocks_;  ///< Of every vehicle driven in this run of the level.
    std::map<std::string, Command> commands_;
    std::vector<double> frameMs_;
    size_t openedSeen_ = 0;  ///< Addresses already reported by stats.
    bool quit_ = false;
};

}  // namespace playtest
