/*
 * Plays the game unattended with random taps, drags, key holds, resizes and waits until the
 * requested game time is used up or something fails. Play starts a game and calls Move repeatedly;
 * Move queues input and hands control to Run, which steps frames and calls Check after each one
 * that did not end in a quit. The random choices are drawn from one generator seeded by the
 * settings, so the order of draws is part of what a seed means. Progress, the recent moves and the
 * first failure gather in report_, whose played time is also the clock for the stall limits.
 */
#include "playtest/monkey.h"

#include <algorithm>
#include <array>

#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/system/window.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/widget_system.h"
#include "playtest/playtest.h"

namespace playtest {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr size_t kMovesKept = 12;
/// The keys a player of this game presses: driving, the dashboard's switches, the menus'.
constexpr std::array<const char*, 24> kKeys = {"Up",    "Down", "Left", "Right",     "W",      "A",      "S", "D",
                                               "Space", "R",    "C",    "Backspace", "Escape", "Return", "Q", "E",
                                               "H",     "V",    "L",    "N",         "X",      "P",      "G", "F"};
/// Window sizes a player drags the window to, the odd and the small among them.
constexpr std::array<std::array<int, 2>, 6> kSizes = {
    {{1280, 720}, {800, 600}, {1920, 1080}, {640, 360}, {720, 1280}, {1001, 333}}};

}  // namespace

// A spot whose raycast was confirmed to land on a press handler, with that handler's path for the
// move log.
struct Monkey::Target {
    engine::Vec2 at;
    std::string name;
};

// The seed is read from settings_, not from the moved-from parameter, so settings_ has to be
// declared before rng_ in the class.
Monkey::Monkey(Settings settings) : settings_(std::move(settings)), rng_(settings_.seed) {}

Monkey::~Monkey() = default;

void Monkey::Start() {
    // The old game is destroyed before its successor is built, so two never exist at once.
    game_.reset();
    kerbside::Options options;
    options.dataDir = settings_.dataDir.string();
    options.ads = "all";
    // Drawn only when the game asks for a frame (a screenshot), as in the harness.
    options.drawEveryFrame = false;
    // Each start takes a fresh draw: a restarted game gets a new seed, yet the sequence still
    // follows from the settings' seed.
    options.seed = rng_();
    options.date = "2026-03-01T12:00:00";
    game_ = std::make_unique<Playtest>(options);
    scene_ = game_->Engine().Scenes().ActiveName();
    // Both stall timers restart here, so time spent in the previous game does not count against
    // the new one.
    sceneSince_ = reachableAt_ = report_.played;
    report_.scenes.insert(scene_);
}

Monkey::Report Monkey::Play() {
    report_ = {};
    Start();
    // Time is tested only between moves, so a run can overshoot its limit by the length of the
    // last move.
    while (report_.ok && report_.played < settings_.seconds) {
        Move();
        ++report_.moves;
    }
    game_.reset();
    return report_;
}

// Called before the move is run, so that a failure during it finds that move last in the list. The
// thirteenth entry pushes out the oldest.
void Monkey::Note(std::string move) {
    report_.lastMoves.push_back(engine::ShortestText(report_.played) + " s " + scene_ + ": " + move);
    if (report_.lastMoves.size() > kMovesKept) report_.lastMoves.erase(report_.lastMoves.begin());
}

void Monkey::Fail(const std::string& why) {
    // Only the first failure is kept; later ones would describe its aftermath.
    if (!report_.ok) return;
    report_.ok = false;
    report_.failure = "seed " + std::to_string(settings_.seed) + ", " + engine::ShortestText(report_.played) +
                      " s into the run, in " + scene_ + ": " + why;
    // What the player saw then, to look into it.
    auto& engine = game_->Engine();
    // Without an Input the screen size is written as "?" and the press in the middle is left out.
    auto* input = engine.TryGet<engine::Input>();
    report_.failure +=
        "; time scale " + engine::ShortestText(engine.GetClock().timeScale) + ", screen " +
        (input ? std::to_string(input->ScreenWidth()) + "x" + std::to_string(input->ScreenHeight()) : "?") + ", texts:";
    auto& widgets = engine.Get<engine::WidgetSystem>();
    for (const auto& t : widgets.VisibleTexts()) report_.failure += " \"" + t + "\"";
    if (input) {
        engine::Vec2 middle(static_cast<float>(input->ScreenWidth()) / 2,
                            static_cast<float>(input->ScreenHeight()) / 2);
        engine::Graphic* hit = widgets.Raycast(middle);
        report_.failure += "; a press in the middle meets " + (hit ? hit->Object().Path() : std::string("nothing"));
    }
}

std::vector<Monkey::Target> Monkey::Reachable() const {
    auto& engine = game_->Engine();
    auto& widgets = engine.Get<engine::WidgetSystem>();
    widgets.Layout();
    constexpr unsigned kPress = engine::PointerHandler::kClick | engine::PointerHandler::kDown;
    std::vector<Target> found;
    std::vector<engine::SceneObject*> seen;
    for (engine::Canvas* canvas : widgets.Canvases())
        for (auto* g : canvas->Object().GetComponentsInChildren<engine::Graphic>()) {
            if (!g->IsEnabled() || !g->raycastTarget || !widgets.IsVisible(g->Object())) continue;
            engine::SceneObject* handler = engine::HandlerFor(&g->Object(), kPress);
            // Several graphics, such as a background and a label, can share one handler, which is
            // listed once.
            if (!handler || std::find(seen.begin(), seen.end(), handler) != seen.end()) continue;
            engine::RectTransform* rect = g->Rectangle();
            if (!rect) continue;
            engine::Vec2 at = widgets.ScreenCenter(*rect);
            engine::Graphic* hit = widgets.Raycast(at);
            // The topmost graphic at the centre must lead to the same handler. A covered button is
            // left out, while one covered by its own label still counts.
            if (!hit || engine::HandlerFor(&hit->Object(), kPress) != handler) continue;
            // Marked only after the raycast agrees, so a handler rejected through one graphic can
            // still be found through another.
            seen.push_back(handler);
            found.push_back({at, handler->Path()});
        }
    return found;
}

void Monkey::Check() {
    auto& engine = game_->Engine();
    if (engine.Faults() > 0) return Fail(std::to_string(engine.Faults()) + " fault(s) caught; the log names them");
    // A balance that was never stored reads as 0 and passes.
    long long money = engine.Settings().GetLong("UserData_money", 0);
    if (money < 0) return Fail("the balance is " + std::to_string(money));
    std::string now = engine.Scenes().ActiveName();
    // Follows the scene by name, so reloading a scene of the same name does not restart
    // sceneSince_.
    if (now != scene_) {
        scene_ = now;
        sceneSince_ = report_.played;
        report_.scenes.insert(now);
    }
}

void Monkey::Run(double seconds) {
    // The small tolerance absorbs rounding in the summed frame times: 0.1 s gives six frames, not
    // a seventh when the sum falls just short. After a quit, the remaining time is played in the
    // new game.
    for (double t = 0; t < seconds - 1e-9 && report_.ok; t += kFrame) {
        game_->Frame();
        report_.played += kFrame;
        if (game_->HasQuit()) {
            // The player left through the exit dialog, and starts the game again.
            Note("quit, and start again");
            ++report_.restarts;
            Start();
            continue;
        }
        Check();
    }
}

void Monkey::Move() {
    auto& engine = game_->Engine();
    auto& input = engine.Get<engine::Input>();
    // Adding, removing or reordering a draw changes every later move for a given seed.
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); };
    // Needs n of at least 1, since n - 1 wraps around at zero.
    auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng_)); };
    float width = static_cast<float>(input.ScreenWidth());
    float height = static_cast<float>(input.ScreenHeight());
    auto anywhere = [&] {
        return engine::Vec2(static_cast<float>(uniform(0, width)), static_cast<float>(uniform(0, height)));
    };
    // A move that quits the game leaves the input it was giving with the old run.
    int run = report_.restarts;
    // After a restart, engine and input refer to the destroyed game, so this is asked before input
    // is used again after a Run.
    auto same = [&] { return report_.restarts == run; };

    std::vector<Target> reachable = Reachable();
    if (!reachable.empty() || scene_ != engine.Scenes().ActiveName()) reachableAt_ = report_.played;
    // Counts from the later of the two events: something reachable at 100 s and a scene change at
    // 130 s make 20 s stuck at 150 s.
    double stuck = report_.played - std::max(reachableAt_, sceneSince_);
    if (stuck > settings_.frozenAfter)
        return Fail("frozen: no scene change and nothing to press for " + engine::ShortestText(stuck) + " s");
    if (report_.played - sceneSince_ > settings_.trappedAfter)
        return Fail("trapped: every way out leads back here, " + engine::ShortestText(report_.played - sceneSince_) +
                    " s on");

    double roll = uniform(0, 1);
    // With nothing reachable, these rolls fall through to the random tap, raising its share from
    // 10 to 55 percent.
    if (roll < 0.45 && !reachable.empty()) {
        const Target& t = reachable[pick(reachable.size())];
        Note("tap " + t.name);
        input.QueuePointer(0, t.at, true);
        // Holds the press for one to six frames, so that frames pass between press and release.
        Run(kFrame * static_cast<double>(1 + pick(6)));
        if (same()) input.QueuePointer(0, t.at, false);
        Run(uniform(0.1, 1.5));
    } else if (roll < 0.55) {
        engine::Vec2 at = anywhere();
        Note("tap at " + engine::ShortestText(at.x) + ", " + engine::ShortestText(at.y));
        input.QueuePointer(0, at, true);
        Run(kFrame * 2);
        if (same()) input.QueuePointer(0, at, false);
        Run(uniform(0.05, 0.5));
    } else if (roll < 0.65) {
        engine::Vec2 from = anywhere(), to = anywhere();
        double seconds = uniform(0.1, 1.5);
        Note("drag from " + engine::ShortestText(from.x) + ", " + engine::ShortestText(from.y) + " to " +
             engine::ShortestText(to.x) + ", " + engine::ShortestText(to.y));
        input.QueuePointer(0, from, true);
        Run(kFrame);
        int frames = std::max(1, static_cast<int>(seconds / kFrame));
        for (int i = 1; i <= frames && report_.ok && same(); ++i) {
            // The fraction reaches 1 on the last step, so the drag ends at its target: 0.51 s
            // makes 30 frames, and step 15 is halfway.
            input.QueuePointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Run(kFrame);
        }
        if (same()) input.QueuePointer(0, to, false);
        Run(kFrame);
    } else if (roll < 0.9) {
        // Held keys drive: the arrows and WASD for seconds, the switches for a moment.
        std::string key = kKeys[pick(kKeys.size())];
        // Every name longer than one letter counts as driving, so Space, Backspace, Escape and
        // Return are also held for up to 4 s.
        bool driving = key.size() > 1 || key == "W" || key == "A" || key == "S" || key == "D";
        double hold = driving ? uniform(0.2, 4) : uniform(0.05, 0.3);
        Note("hold " + key + " for " + engine::ShortestText(hold) + " s");
        input.QueueKey(key, true);
        Run(hold);
        if (same()) input.QueueKey(key, false);
        Run(kFrame);
    } else if (roll < 0.95) {
        const auto& size = kSizes[pick(kSizes.size())];
        Note("resize to " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
        // Without a Window, the new size is given straight to the input.
        if (auto* window = engine.TryGet<engine::Window>())
            window->Resize(size[0], size[1]);
        else
            input.SetScreenSize(size[0], size[1]);
        Run(uniform(0.1, 1));
    } else {
        double idle = uniform(0.5, 8);
        Note("wait " + engine::ShortestText(idle) + " s");
        Run(idle);
    }
}

}  // namespace playtest
