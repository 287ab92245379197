/*
 * Plays the whole game inside one process from text commands, on a clock of 60 frames to the game
 * second. Execute splits a line into words, looks the command up by the first and turns its value
 * or its exception into one JSON answer. Commands reach the game through the input queue, through
 * registered fields and methods, or through Drive, which follows a recorded route; those that need
 * time to pass run Frame themselves. A drive in progress, its knock tally and the frame times live
 * on between commands. Once the game has quit, Frame does nothing.
 */
#include "playtest/playtest.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "app/game_setup.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/picture.h"
#include "engine/render/renderer.h"
#include "engine/scene/event.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/address_opener.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/system/window.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_system.h"
#include "gameplay/data/main.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/mission_node.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/park_car_node.h"
#include "gameplay/mission/transporter.h"
#include "gameplay/mission/truck_body.h"
#include "playtest/driver.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/scene_changes.h"

namespace playtest {

namespace fs = std::filesystem;
using engine::Value;

namespace {

// Game seconds handed to the engine each frame, however long the frame really took: a wait of 2 s
// is 120 frames on a slow or a fast machine.
constexpr double kFrame = 1.0 / 60.0;
// Game seconds that RunUntil keeps trying, about 3600 frames. The error texts of the until command
// spell out 60 s, so they have to change along with this.
constexpr double kUntilLimit = 60.0;
/// Seconds a tap waits for its widget to stop moving.
constexpr double kSettleLimit = 2.0;

/// References in answers are paths; in arguments, paths or handles.
struct PathSave : engine::SaveContext {
    // A null reference answers as a null value, so a script can tell it from an object's path.
    Value RefToValue(const engine::Entity* target, const engine::TypeInfo*) override {
        return target ? Value(target->DebugName()) : Value();
    }
};
struct GlobalLoad : engine::LoadContext {
    void ResolveRef(const Value& v, const engine::TypeInfo* want,
                    std::function<void(engine::Entity*)> assign) override {
        // The reference is resolved and assigned on the spot, so the field already holds it when
        // the set command reads it back for its answer.
        assign(engine::Engine::Current().ResolveReference(v, want));
    }
    // The exception ends the command, and Execute passes the cause on as the answer's error.
    [[noreturn]] void Fail(std::string_view cause) override { throw engine::ContentError(std::string(cause)); }
};

// Text that parses as JSON wins: 12 becomes a number and true a boolean, while hello does not
// parse and stays a string.
Value ParseArg(const std::string& text) {
    try {
        return Value::Parse(text);
    } catch (const engine::ValueError&) {
        return Value(text);  // A bare word is a string.
    }
}

// Sorts its own copy, so the caller's samples keep their order. The rank is cut down to a whole
// index: for five samples 0.5 gives 0.5 * 4 = 2, the third smallest, and 0.99 gives 3.96, cut to
// 3, the fourth. The empty case has to leave first, because size() - 1 would wrap around.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i =
        static_cast<size_t>(std::clamp(p * static_cast<double>(v.size() - 1), 0.0, static_cast<double>(v.size() - 1)));
    return v[i];
}

/// Counts the knocks of a vehicle the player drives, into a tally of the whole drive: contacts that
/// push it sideways, not the ground's.
class CollisionCounter : public engine::Component {
public:
    // The same tally as the harness's knocks_, handed over by Drive on each of its frames. Shared
    // between all the vehicles of one drive, so changing cars does not start the count again. Null
    // until Drive sets it, and then nothing is counted.
    std::shared_ptr<int> hits;
    void OnCollisionEnter(const engine::Collision& c) override {
        if (!hits) return;
        // One collision adds at most one knock, however many contact points it has: the first
        // sideways one counts and returns. If no contact is sideways, as when wheels meet a flat
        // floor, the tally stays as it is.
        for (const auto& p : c.contacts)
            if (std::abs(p.normal.y) < kMostlyHorizontal) {
                ++*hits;
                // The log names what was hit and where, so a lost drive can be looked into: the point
                // in the other collider's own axes, and the vehicle's place in the level.
                if (c.collider) {
                    auto at = c.collider->GetTransform().InverseTransformPoint(p.point);
                    auto pose = GetTransform().Position();
                    auto xyz = [](engine::Vec3 v) {
                        return engine::Value(engine::Value::Array{v.x, v.y, v.z}).ToJson();
                    };
                    engine::LogInfo(
                        "knock: " + Object().Name() + " at " + xyz(pose) + " facing " + xyz(GetTransform().Forward()) +
                        ", " + std::to_string(GetEngine().GetClock().Time()) + " s, on " + c.collider->Object().Path() +
                        " at " + xyz(at) + " of it, at " + xyz(c.collider->GetTransform().Position()) + " facing " +
                        xyz(c.collider->GetTransform().Forward()));
                }
                return;
            }
    }

private:
    // Bound on the vertical part of a contact's unit normal. A flat floor has 1 and an upright
    // wall 0; 0.7 lies at about 45 degrees, so ramps gentler than that do not count as knocks.
    static constexpr float kMostlyHorizontal = 0.7f;
};

/// Seconds the driver plays on past the level's time limit before giving up on it: the clock runs
/// out within them, unless something holds the game still.
constexpr double kDriveOvertime = 60;
/// Seconds a tip is left up before the driver taps it away.
constexpr double kTipReadTime = 1.5;
/// Seconds of the last bay's hold that `drive last-bay` lets fill before it stops, so that the
/// vehicle has settled in the bay and its bar shows.
constexpr float kLastBayHold = 0.6f;

/// The level's last step with a bay: couple, drop, unload or park.
MissionNode* LastBay(engine::Engine& engine) {
    // Walks the steps from the back, so steps without a bay at the end of the level are passed
    // over. Null when there is no mission or no step has a bay.
    auto* handle = engine.FindObjectOfType<MissionHandle>();
    if (!handle) return nullptr;
    for (auto it = handle->nodes.rbegin(); it != handle->nodes.rend(); ++it)
        if (auto* node = it->Get(); node && BayOf(*node)) return node;
    return nullptr;
}

}  // namespace

Playtest::Playtest(kerbside::Options options) : options_(std::move(options)) {
    // tempDir_ is filled only for a folder chosen here, and the destructor deletes only what
    // tempDir_ names. A folder given in the options is therefore left in place.
    if (!options_.dataDir) {
        std::random_device rd;
        tempDir_ = (fs::temp_directory_path() / ("kerbside-playtest-" + std::to_string(rd()))).string();
        options_.dataDir = tempDir_;
    }
    // The harness plays in silence.
    options_.sound = engine::SoundOutput::None;
    kerbside::RegisterAllTypes();
    engine::EngineConfig config = kerbside::MakeConfig(options_);
    engine_ = std::make_unique<engine::Engine>(config);
    int width = 1280, height = 720;
    if (!kerbside::ParseSize(options_.size, width, height)) throw engine::ContentError("--size wants WIDTHxHEIGHT");
    // Only a missing display is tolerated: the game then plays on without a window, which is why
    // later code asks for the window with TryGet. Any other exception ends the construction.
    try {
        engine::WindowSettings window{width, height};
        window.offscreen = true;
        window.vsync = false;
        engine_->AddSubsystem<engine::Window>(*engine_, window);
    } catch (const engine::DisplayUnavailable& e) {
        engine::LogWarning(std::string("Playing without drawing: ") + e.what());
    }
    kerbside::AddServices(*engine_, options_);
    // Taps, drags and the see command measure in this size, and it is set here whether or not a
    // window could be opened.
    if (auto* input = engine_->TryGet<engine::Input>()) input->SetScreenSize(width, height);
    engine_->Get<engine::WidgetSystem>().drawing = options_.drawEveryFrame;
    AddStandardCommands();
    AddWidgetCommands();

    kerbside::StartFirstScene(*engine_, options_);
    Frame();
}

// The driver was built on a reference to the engine, so it goes first, along with the reference to
// the level's rules. The data folder goes last, when the engine that uses it is gone. The error
// code keeps a failed removal from throwing out of the destructor.
Playtest::~Playtest() {
    driver_.reset();
    driverRules_ = {};
    engine_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
    }
}

// The engine object outlives the quit and goes only with the harness, so the status can still be
// read after the last frame.
int Playtest::ExitStatus() const { return engine_->ExitStatus(); }

// Advances the game by one fixed step and records the real time the step took. After a quit it
// returns at once, so loops that count frames run out without touching the engine. The time is
// taken before the sleep below, so the stats show work and not waiting.
void Playtest::Frame() {
    if (quit_) return;
    auto start = std::chrono::steady_clock::now();
    engine_->Frame(kFrame);
    auto spent = std::chrono::steady_clock::now() - start;
    frameMs_.push_back(std::chrono::duration<double, std::milli>(spent).count());
    if (engine_->QuitRequested()) {
        engine_->Quit();
        quit_ = true;
        return;
    }
    // While a transfer is out, a frame takes its real time, so that a server can answer in it.
    auto* http = engine_->TryGet<engine::Http>();
    // A frame that took 5 ms sleeps for about 11.7 ms more. One that took longer than its 16.7 ms
    // gives a negative span, and sleep_for does not wait for that.
    if (http && http->InFlight() > 0) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame) - spent);
}

void Playtest::RunFor(double seconds) {
    // The small margin absorbs the rounding of the summed steps, which could otherwise add a 61st
    // frame to a wait of 1 s. Parts of a frame round up: 0.02 s runs two frames, and 0 runs none.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame();
}

// Asks before each frame, so a condition that already holds costs no game time, and once more at
// the end so that the last frame counts too. False means the time ran out; whether that is an
// error is up to the caller.
bool Playtest::RunUntil(const std::function<bool()>& done) {
    for (double t = 0; t < kUntilLimit; t += kFrame) {
        if (done()) return true;
        Frame();
    }
    return done();
}

// Splits at the last dot, so dots earlier in a path stay part of it: "Yard/Car.speed" gives
// "Yard/Car" and "speed". A colon or a slash in the first part marks a reference to one particular
// entity; otherwise it is a component type, and the first active one found is taken. The member's
// name comes back through the second argument, and it is not checked here.
engine::Entity& Playtest::Target(const std::string& spec, std::string& member) {
    auto dot = spec.rfind('.');
    if (dot == std::string::npos || dot == 0) throw engine::ContentError("expected C.name, found \"" + spec + "\"");
    member = spec.substr(dot + 1);
    std::string c = spec.substr(0, dot);
    if (c.find(':') != std::string::npos || c.find('/') != std::string::npos) {
        engine::Entity* e = engine_->ResolveReference(Value(c), nullptr);
        if (!e) throw engine::ContentError("no \"" + c + "\"");
        return *e;
    }
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(c);
    if (!type) throw engine::ContentError("no component type \"" + c + "\"");
    auto found = engine_->FindObjectsOfType(*type);
    if (found.empty()) throw engine::ContentError("no active " + c);
    return *found.front();
}

// Plays the running level along its recorded route, one frame a turn. Each turn first sees whether
// to stop, then either deals with a tip or lets the driver steer, and then runs the frame.
// Stopping early keeps driver_, so the next call continues the same drive; a win or a loss drops
// it. The answer holds the result and the knocks, and for a win also the time left and the stars.
engine::Value Playtest::Drive(double seconds, bool toLastBay) {
    // A level that has just opened spawns its vehicle within its first frames.
    auto running = [&] {
        auto* r = engine_->FindObjectOfType<CarParkGameRule>();
        return r && r->userCar ? r : nullptr;
    };
    // Any scene but the level's ends the wait at once, so a drive asked for from a menu fails
    // straight away and not after a minute of play.
    RunUntil([&] { return running() != nullptr || engine_->Scenes().ActiveName() != "ingame"; });
    auto* rules = running();
    if (!rules) throw engine::ContentError("no level is running");
    // A drive cut short goes on where it stopped, in the same run of the same level.
    if (!driver_ || driverRules_.Get() != rules) {
        // The route is picked by the level's number alone: level 3 reads Level3.json.
        fs::path file = fs::path(KERBSIDE_ROUTES_DIR) / ("Level" + std::to_string(rules->level) + ".json");
        std::ifstream in(file);
        if (!in) throw engine::ContentError("no route for level " + std::to_string(rules->level));
        std::stringstream text;
        text << in.rdbuf();
        driver_ = std::make_unique<Driver>(*engine_, Route::FromValue(Value::Parse(text.str())));
        // Remembering the rules object is how a later call recognises the same run: other rules
        // mean another run, which gets a new driver from the start of its route.
        driverRules_ = engine::Ref<CarParkGameRule>(rules);
        // A new tally belongs to a new run. A resumed drive keeps the old one, so the collisions
        // answered are the total since the run began, not since the last command.
        knocks_ = std::make_shared<int>(0);
    }
    Driver& driver = *driver_;
    MissionNode* lastBay = toLastBay ? LastBay(*engine_) : nullptr;
    if (toLastBay && !lastBay) throw engine::ContentError("level " + std::to_string(rules->level) + " has no bay");
    // Held as a reference and asked again on each frame, since the level goes on changing while
    // the drive runs.
    engine::Ref<MissionNode> lastBayRef(lastBay);
    // Every vehicle the player takes the wheel of counts its knocks, the small cars' too.
    auto count = [&](vehicle::VehicleDrive* car) {
        // Called on every frame, because the player may change vehicles at any time. A vehicle
        // that has its counter already keeps it and is only pointed at the tally again.
        if (car) car->Object().GetOrAddComponent<CollisionCounter>().hits = knocks_;
    };
    // A level of 180 s is given up after 240. The count starts at zero in each call and includes
    // the frames spent on tips, so a resumed drive has the whole limit again.
    const double limit = Main::Sington().GetNowLevelData(rules->level)->Time() + kDriveOvertime;
    auto& input = engine_->Get<engine::Input>();
    engine::Vec2 middle(static_cast<float>(input.ScreenWidth()) / 2, static_cast<float>(input.ScreenHeight()) / 2);
    // The unscaled time at which the current tip was first seen, or since its last tap; below zero
    // while there is none. The flag after it says whether the finger is down.
    double tipShown = -1;
    bool tapping = false;
    for (double t = 0; t < limit && !rules->isFail; t += kFrame) {
        if (rules->isGameOver) break;
        count(rules->userCar.Get());
        bool atLastBay = false;
        if (auto* bay = lastBayRef.Get(); bay && bay->isActive) {
            auto* area = BayOf(*bay);
            // Half the bay's own time caps the wait, so that a short hold is not completed before
            // the drive stops: a bay that needs 2 s stops at 0.6, one that needs 0.8 s at 0.4.
            atLastBay = area && area->time >= std::min(kLastBayHold, area->completeTime / 2);
        }
        // While the finger is down the stop waits a turn, so that a drive is not cut short between
        // a press and its release and leaves no finger on the screen for the next command.
        if ((t >= seconds || atLastBay) && !tapping) {
            // Cut short: the controls stay as they are, so that a shot shows the drive as it was.
            Value result = Value::MakeObject();
            result.Set("result", atLastBay ? "at last bay" : "driving");
            result.Set("collisions", *knocks_);
            return result;
        }
        // A tip stops the game until it is tapped away, after the player has read it.
        // A tip is a step's panel or a panel of its own that the level shows at its start.
        auto tips = engine_->FindObjectsOfType<TipNode>();
        // A stopped clock alone is not enough, nor is an active tip while the game still runs:
        // both together mean that the level waits for a tap.
        bool tip = engine_->GetClock().timeScale == 0 &&
                   (std::any_of(tips.begin(), tips.end(), [](const TipNode* n) { return n->isActive; }) ||
                    engine_->FindObjectOfType<Tip>() != nullptr);
        if (tip) {
            if (tipShown < 0) {
                // The player lets go of the controls to read the tip, and takes them up again after.
                driver.Release();
                tipShown = engine_->GetClock().UnscaledTime();
            }
            // Measured in unscaled time, because the game's own clock stands still under a tip and
            // the reading time would not pass.
            if (!tapping && engine_->GetClock().UnscaledTime() - tipShown > kTipReadTime) {
                input.QueuePointer(0, middle, true);
                tapping = true;
            } else if (tapping) {
                // The press went out a turn earlier, so a whole frame lies between it and this
                // release. The reading time starts over here: if a tip is still up, it gets its
                // full time before the next tap.
                input.QueuePointer(0, middle, false);
                tapping = false;
                tipShown = engine_->GetClock().UnscaledTime();
            }
        } else if (tapping) {
            // The tip closed under the finger: lift it before driving on.
            input.QueuePointer(0, middle, false);
            tapping = false;
        } else {
            // With no tip up the mark is cleared, so that the next one counts as new and makes the
            // driver let go of the controls again.
            tipShown = -1;
            if (auto* car = rules->userCar.Get()) driver.Step(*car);
        }
        Frame();
    }
    driver.Release();
    // The run is over, won or lost, so a further drive command loads its route afresh.
    driver_.reset();
    Value result = Value::MakeObject();
    // A failure counts as lost even if the game is over as well. Reaching the time limit with
    // neither flag set lands here too.
    if (!rules->isGameOver || rules->isFail) {
        result.Set("result", "lost");
        result.Set("collisions", *knocks_);
        return result;
    }
    // The win pays once its panel opens.
    float timeLeft = rules->time;
    // The time left was read before this wait, so the frames that run while the panel opens do not
    // enter into the stars.
    RunUntil([&] { return rules->uiCtrl && rules->uiCtrl->win && rules->uiCtrl->win->IsActive(); });
    auto level = Main::Sington().GetNowLevelData(rules->level);
    // Each mark that is beaten adds one star. With marks of 60, 40 and 20 s and 50 s left the sum
    // is 0 + 1 + 1 = 2; a time exactly on a mark does not earn its star.
    int stars = (timeLeft > level->g1st()) + (timeLeft > level->g2st()) + (timeLeft > level->g3st());
    result.Set("result", "won");
    result.Set("timeLeft", timeLeft);
    result.Set("stars", stars);
    result.Set("collisions", *knocks_);
    return result;
}

// A handler gets the whole line's words with the command's own name first, so a command with one
// argument checks for a size of 2. Wrong use and failures are thrown and become the error in
// Execute's answer; a null value means that there is nothing to tell.
void Playtest::AddStandardCommands() {
    AddCommand("drive", [this](const Args& a) {
        // Unless told otherwise, to the end of the level.
        double s = std::numeric_limits<double>::infinity();
        // Left at infinity, the seconds never stop the drive, which then ends at the last bay or
        // with the level.
        if (a.size() == 2 && a[1] == "last-bay") return Drive(s, true);
        if (a.size() > 2 || (a.size() == 2 && (!engine::ParseFloat(a[1], s) || s < 0)))
            throw engine::ContentError("usage: drive [SECONDS | last-bay]");
        return Drive(s);
    });
    AddCommand("wait", [this](const Args& a) {
        double s = 0;
        if (a.size() != 2 || !engine::ParseFloat(a[1], s) || s < 0) throw engine::ContentError("usage: wait SECONDS");
        RunFor(s);
        return Value();
    });
    AddCommand("until", [this](const Args& a) {
        if (a.size() < 3) throw engine::ContentError("usage: until scene NAME | until text TEXT");
        // The remaining words are joined with single spaces, so a text of several words needs no
        // quotes unless its spacing matters.
        std::string what = a[2];
        for (size_t i = 3; i < a.size(); ++i) what += " " + a[i];
        if (a[1] == "scene") {
            if (!RunUntil([&] { return engine_->Scenes().ActiveName() == what; }))
                throw engine::ContentError("the scene " + what + " did not open within 60 s");
            return Value();
        }
        if (a[1] == "text" && commands_.count("texts")) {
            auto visible = [&] {
                // Goes through the command table, so it sees just what the texts command answers.
                // A part of a text is enough here, unlike in tap, which wants the whole: "Lev"
                // finds "Level 1".
                Value texts = commands_["texts"]({"texts"});
                for (const auto& t : texts.AsArray())
                    if (t.IsString() && t.AsString().find(what) != std::string::npos) return true;
                return false;
            };
            if (!RunUntil(visible)) throw engine::ContentError("no text \"" + what + "\" within 60 s");
            return Value();
        }
        throw engine::ContentError("until what? scene or text");
    });
    AddCommand("scene", [this](const Args&) { return Value(engine_->Scenes().ActiveName()); });
    AddCommand("get", [this](const Args& a) {
        if (a.size() != 2) throw engine::ContentError("usage: get C.field");
        std::string field;
        engine::Entity& e = Target(a[1], field);
        auto* c = dynamic_cast<engine::Component*>(&e);
        if (!c) throw engine::ContentError("get needs a component");
        const engine::FieldInfo* f = c->GetType().FindField(field);
        if (!f) throw engine::ContentError(c->GetType().Name() + " has no field \"" + field + "\"");
        PathSave save;
        // Reads through the type's registered fields, so a member that is not registered cannot be
        // reached. References in the value come out as paths.
        return f->get(c, save);
    });
    AddCommand("set", [this](const Args& a) {
        if (a.size() != 3) throw engine::ContentError("usage: set C.field JSON");
        std::string field;
        engine::Entity& e = Target(a[1], field);
        auto* c = dynamic_cast<engine::Component*>(&e);
        if (!c) throw engine::ContentError("set needs a component");
        const engine::FieldInfo* f = c->GetType().FindField(field);
        if (!f) throw engine::ContentError(c->GetType().Name() + " has no field \"" + field + "\"");
        GlobalLoad load;
        f->set(c, ParseArg(a[2]), load);
        PathSave save;
        // Answers with the field as it reads after the change, not with the argument, so a script
        // sees what was really kept.
        return f->get(c, save);
    });
    AddCommand("call", [this](const Args& a) {
        if (a.size() < 2) throw engine::ContentError("usage: call C.Method [JSON...]");
        std::string method;
        engine::Entity& e = Target(a[1], method);
        std::vector<Value> args;
        for (size_t i = 2; i < a.size(); ++i) args.push_back(ParseArg(a[i]));
        // Unlike get and set, this does not insist on a component: whatever Target finds is passed
        // on, and CallByName looks the method up. A returned handle is turned into a path below,
        // since the answer is text.
        Value result = engine::CallByName(e, method, args);
        if (result.IsHandle()) {
            engine::Entity* r = result.AsEntity();
            return r ? Value(r->DebugName()) : Value();
        }
        return result;
    });
    AddCommand("store", [this](const Args& a) {
        auto& store = engine_->Settings();
        if (a.size() == 2) {
            // With a key alone the command only reads, and a key that is not there answers null.
            auto v = store.Get(a[1]);
            if (!v) return Value();
            return std::visit([](const auto& x) { return Value(x); }, *v);
        }
        if (a.size() != 3) throw engine::ContentError("usage: store KEY [JSON]");
        // A null argument deletes the key, and a boolean is kept as an integer. Lists and objects
        // are refused by a throw, which leaves before the commit.
        Value v = ParseArg(a[2]);
        if (v.IsNull())
            store.DeleteKey(a[1]);
        else if (v.IsInt() || v.IsBool())
            store.SetInt(a[1], v.AsInt());
        else if (v.IsNumber())
            store.SetFloat(a[1], v.AsDouble());
        else if (v.IsString())
            store.SetString(a[1], v.AsString());
        else
            throw engine::ContentError("the store keeps numbers and strings");
        store.Commit();
        return v;
    });
    AddCommand("shot", [this](const Args& a) {
        if (a.size() != 2) throw engine::ContentError("usage: shot FILE");
        auto* window = engine_->TryGet<engine::Window>();
        auto* renderer = engine_->TryGet<engine::Renderer>();
        if (!window || !renderer) throw engine::ContentError("nothing can be drawn here: there is no OpenGL ES 3");
        engine::Picture picture;
        // The capture is set up before the frame runs, and the callback fills the local picture
        // during that frame. If nothing was drawn the picture stays empty, which the check after
        // the frame turns into an error.
        window->CaptureNextFrame([&](std::vector<uint8_t> pixels) {
            picture = {window->Width(), window->Height(), std::move(pixels)};
        });
        renderer->RequestFrame();
        Frame();
        if (picture.Empty()) throw engine::ContentError("the frame was not drawn");
        if (!engine::SavePicture(picture, a[1])) throw engine::ContentError("cannot write " + a[1]);
        return Value();
    });
    AddCommand("stats", [this](const Args&) {
        Value v = Value::MakeObject();
        v.Set("faults", engine_->Faults());
        v.Set("objects", static_cast<long long>(engine_->ObjectCount()));
        Value opened = Value::MakeArray();
        const auto& all = engine::OpenedAddresses();
        // Only addresses opened since the last stats are listed; openedSeen_ then moves to the
        // end, so each shows up in one answer.
        for (size_t i = openedSeen_; i < all.size(); ++i) opened.Push(Value(all[i]));
        openedSeen_ = all.size();
        v.Set("opened", opened);
        v.Set("frameMsMedian", Percentile(frameMs_, 0.5));
        v.Set("frameMsP99", Percentile(frameMs_, 0.99));
        const engine::Renderer* renderer = engine_->TryGet<engine::Renderer>();
        v.Set("triangles", renderer ? renderer->LastFrame().triangles : 0);
        v.Set("drawCalls", renderer ? renderer->LastFrame().drawCalls : 0);
        // The frame times start over with each answer, so the median and the 99th percentile cover
        // the frames since the previous stats. Asked twice in a row, the second answer gives 0 for
        // both.
        frameMs_.clear();
        return v;
    });
}

namespace {

/// The widget a tap names: an active object by name or path, else a visible text; or null.
engine::RectTransform* TryFindWidget(engine::Engine& engine, const std::string& spec) {
    auto& widgets = engine.Get<engine::WidgetSystem>();
    // An object that is found but not visible does not end the search: the name is then tried as a
    // text, which may be showing elsewhere.
    if (engine::SceneObject* o = engine.Find(spec))
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&o->GetTransform()); rect && widgets.IsVisible(*o))
            return rect;
    for (engine::Canvas* canvas : widgets.Canvases())
        for (auto* t : canvas->Object().GetComponentsInChildren<engine::Text>()) {
            if (!t->IsEnabled() || !widgets.IsVisible(t->Object())) continue;
            // A text can be split into runs, so they are joined before comparing. The match has to
            // be exact, and the first one in the order of the canvases wins.
            std::string plain;
            for (const auto& run : t->Runs()) plain += run.text;
            if (plain == spec) return t->Rectangle();
        }
    return nullptr;
}

std::string Describe(engine::SceneObject* o) { return o ? o->Path() : "nothing"; }

}  // namespace

void Playtest::AddWidgetCommands() {
    AddCommand("texts", [this](const Args&) {
        Value list = Value::MakeArray();
        for (auto& t : engine_->Get<engine::WidgetSystem>().VisibleTexts()) list.Push(Value(t));
        return list;
    });
    // "tap-if" is for what shows only now and then, such as the rating prompt: it taps the widget
    // when it comes up and answers whether it did.
    AddCommand("tap", [this](const Args& a) { return Tap(a, false); });
    AddCommand("tap-if", [this](const Args& a) { return Tap(a, true); });
    AddCommand("drag", [this](const Args& a) {
        double n[5];
        if (a.size() != 6) throw engine::ContentError("usage: drag X0 Y0 X1 Y1 SECONDS");
        for (int i = 0; i < 5; ++i)
            if (!engine::ParseFloat(a[static_cast<size_t>(i) + 1], n[i]))
                throw engine::ContentError("drag takes numbers");
        auto& input = engine_->Get<engine::Input>();
        engine::Vec2 from(static_cast<float>(n[0]), static_cast<float>(n[1]));
        engine::Vec2 to(static_cast<float>(n[2]), static_cast<float>(n[3]));
        // Half a second becomes 30 moves, plus one frame each for the press and the release. The
        // floor of one move keeps a drag of 0 s from dividing by zero.
        int frames = std::max(1, static_cast<int>(std::lround(n[4] / kFrame)));
        input.QueuePointer(0, from, true);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            // Each position is worked out from the start and not from the one before, so rounding
            // does not pile up, and the last move arrives at the end point before the finger
            // lifts.
            input.QueuePointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Frame();
        }
        input.QueuePointer(0, to, false);
        Frame();
        return Value();
    });
    // Where a point of the world shows on the screen, and which of the interface's pictures and
    // texts lie over it there: "see X Y Z" for a point of the world, "see OBJECT X Y Z" for a
    // point in an object's own space, "see C.field" for the point a field holds.
    AddCommand("see", [this](const Args& a) {
        if (a.size() != 2 && a.size() != 4 && a.size() != 5)
            throw engine::ContentError("usage: see [OBJECT] X Y Z, or see C.field");
        engine::Vec3 point(0);
        if (a.size() == 2) {
            // Hands its own words to the get command, which looks only at the second, so the
            // lookup and its error messages are the same as there.
            Value held = commands_.at("get")(a);
            if (!held.IsArray() || held.AsArray().size() != 3) throw engine::ContentError(a[1] + " is not a point");
            point = {held[0].AsFloat(), held[1].AsFloat(), held[2].AsFloat()};
        } else {
            // The coordinates are the last three words: they start at 1 in "see X Y Z" and at 2
            // when an object's name comes first.
            size_t first = a.size() - 3;
            double n[3];
            for (size_t i = 0; i < 3; ++i)
                if (!engine::ParseFloat(a[first + i], n[i])) throw engine::ContentError("see takes numbers");
            point = {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
        }
        if (a.size() == 5) {
            engine::SceneObject* o = engine_->Find(a[1]);
            if (!o) throw engine::ContentError("no object " + a[1]);
            point = o->GetTransform().TransformPoint(point);
        }
        engine::SceneObject* eye = engine_->FindWithTag("MainCamera");
        auto* camera = eye ? eye->GetComponent<engine::Camera>() : nullptr;
        if (!camera) throw engine::ContentError("there is no main camera");
        auto& input = engine_->Get<engine::Input>();
        float width = static_cast<float>(input.ScreenWidth()), height = static_cast<float>(input.ScreenHeight());
        engine::Vec4 clip = camera->ProjectionMatrix(camera->Aspect(input.ScreenWidth(), input.ScreenHeight())) *
                            camera->ViewMatrix() * engine::Vec4(point, 1);
        engine::Vec2 screen(-1);
        // A point with w at or below zero is not in front of the camera, and dividing by it would
        // mirror the point onto the screen. It keeps the screen position -1, -1 and counts as out
        // of view.
        bool inView = clip.w > 0;
        if (inView) {
            // Maps the range -1 to 1 onto the screen's size: on a screen 1280 wide, a quotient of
            // 0.5 gives (0.5 + 1) * 0.5 * 1280 = 960.
            screen = {(clip.x / clip.w + 1) * 0.5f * width, (clip.y / clip.w + 1) * 0.5f * height};
            inView = screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= height;
        }
        Value under = Value::MakeArray();
        auto& widgets = engine_->Get<engine::WidgetSystem>();
        for (engine::Canvas* canvas : widgets.Canvases())
            for (auto* g : canvas->Object().GetComponentsInChildren<engine::Graphic>()) {
                auto* rect = g->Rectangle();
                // Leaves out what would not be noticed over the point: hidden, disabled or almost
                // transparent graphics. A point out of view has nothing over it, so the list stays
                // empty.
                if (!inView || !rect || !g->IsEnabled() || g->GetAlpha() < 0.05f || !widgets.IsVisible(g->Object()))
                    continue;
                if (auto* t = dynamic_cast<engine::Text*>(g); t && t->text.empty()) continue;
                auto c = widgets.ScreenCorners(*rect);
                // The test uses the upright box around the four corners, so a rotated picture also
                // counts where only its box covers the point.
                engine::Vec2 lo = c[0], hi = c[0];
                for (auto v : c) lo = glm::min(lo, v), hi = glm::max(hi, v);
                if (screen.x >= lo.x && screen.x <= hi.x && screen.y >= lo.y && screen.y <= hi.y)
                    under.Push(Value(g->Object().Path()));
            }
        Value v = Value::MakeObject();
        Value at = Value::MakeArray();
        at.Push(Value(screen.x));
        at.Push(Value(screen.y));
        v.Set("screen", at);
        v.Set("inView", inView);
        v.Set("under", under);
        return v;
    });
    AddCommand("key", [this](const Args& a) {
        if (a.size() != 3 || (a[2] != "down" && a[2] != "up")) throw engine::ContentError("usage: key NAME down|up");
        // Press and release are separate commands, so a script can hold a key while other commands
        // run.
        engine_->Get<engine::Input>().QueueKey(a[1], a[2] == "down");
        Frame();
        return Value();
    });
    AddCommand("tilt", [this](const Args& a) {
        double x = 0;
        if (a.size() != 2 || !engine::ParseFloat(a[1], x)) throw engine::ContentError("usage: tilt X");
        engine_->Get<engine::Input>().SetTilt(static_cast<float>(x));
        Frame();
        return Value();
    });
    if (!commands_.count("shot"))
        AddCommand("shot", [this](const Args& a) {
            if (a.size() != 2) throw engine::ContentError("usage: shot FILE");
            engine::Picture p = engine_->Get<engine::WidgetSystem>().Capture(engine::Color(0.1f, 0.1f, 0.12f));
            if (p.Empty()) throw engine::ContentError("there is no window to draw in");
            if (!engine::SavePicture(p, a[1])) throw engine::ContentError("cannot write " + a[1]);
            return Value();
        });
}

// Runs one command line and does not let a standard exception out: a failure answers ok false with
// the error's text, a success ok true with the value. The value is set only after the command
// returns, so a failed answer carries none. A blank line gives an empty string with ok true, and
// no JSON at all.
std::string Playtest::Execute(const std::string& line, bool& ok) {
    Value answer = Value::MakeObject();
    try {
        auto words = engine::SplitShellWords(line);
        if (words.empty()) {
            ok = true;
            return "";
        }
        auto it = commands_.find(words[0]);
        if (it == commands_.end()) throw engine::ContentError("no command \"" + words[0] + "\"");
        Value v = it->second(words);
        answer.Set("ok", true);
        answer.Set("value", v);
        ok = true;
    } catch (const std::exception& e) {
        answer.Set("ok", false);
        answer.Set("error", std::string(e.what()));
        ok = false;
    }
    return answer.ToJson();
}

// Finds the widget, waits for it to rest, checks that the press would really reach it, and then
// presses and releases over two frames. With optional set, a widget that does not show up answers
// false, but one that is covered or takes no presses is still an error.
engine::Value Playtest::Tap(const Args& a, bool optional) {
    if (a.size() < 2) throw engine::ContentError("usage: " + a[0] + " NAME|PATH|TEXT");
    std::string spec = a[1];
    for (size_t i = 2; i < a.size(); ++i) spec += " " + a[i];
    auto& widgets = engine_->Get<engine::WidgetSystem>();
    widgets.Layout();
    // A player taps a button once the screen has faded in and the button has come to rest,
    // not while its panel still grows in, and taps what is there then.
    engine::Ref<engine::RectTransform> found;
    engine::Vec2 at(-1);
    for (double t = 0;; t += kFrame) {
        // False on the first pass, so a widget is watched for at least one frame before it can
        // count as resting. If it disappears or is hidden meanwhile, the name is looked up again.
        bool same = found && widgets.IsVisible(found->Object());
        if (!same) {
            engine::RectTransform* now = TryFindWidget(*engine_, spec);
            // The search and the settling share one clock: a widget that comes up after 1.8 s has
            // only 0.2 s left to come to rest.
            if (!now && t >= kSettleLimit) {
                if (optional) return Value(false);
                throw engine::ContentError("no visible widget \"" + spec + "\"");
            }
            found = engine::Ref<engine::RectTransform>(now);
        }
        if (found) {
            engine::Vec2 now = widgets.ScreenCenter(*found);
            // A player waits for either fade, the picture's or the black one, to end.
            bool still = same && glm::distance(now, at) < 0.5f && !engine_->FindObjectOfType<ChangeScene>() &&
                         !engine_->FindObjectOfType<FadeEffect>();
            at = now;
            // A widget that is still moving at the limit is tapped where it is now; the check for
            // what covers it still applies.
            if (still || t >= kSettleLimit) break;
        }
        Frame();
        widgets.Layout();
    }
    engine::RectTransform& rect = *found;
    constexpr unsigned kPress = engine::PointerHandler::kClick | engine::PointerHandler::kDown;
    // Compares the objects that would take the press, not the graphics themselves, so naming a
    // button's text works even if the ray meets another graphic that leads to the same button.
    engine::SceneObject* wanted = engine::HandlerFor(&rect.Object(), kPress);
    engine::Graphic* hit = widgets.Raycast(at);
    engine::SceneObject* taker = engine::HandlerFor(hit ? &hit->Object() : nullptr, kPress);
    if (!wanted) throw engine::ContentError(spec + " takes no presses");
    // Stops before any input is queued, so a covered widget cannot cause a press on what lies over
    // it. The message names the object that would take the press, or the graphic in the way if
    // nothing takes it.
    if (taker != wanted)
        throw engine::ContentError(
            spec + " is covered: " + (taker || !hit ? Describe(taker) : "nothing under " + Describe(&hit->Object())) +
            " takes the press at (" + engine::ShortestText(at.x) + ", " + engine::ShortestText(at.y) + ")");
    auto& input = engine_->Get<engine::Input>();
    // The press gets a frame of its own, so the game handles it before the release arrives at the
    // same point.
    input.QueuePointer(0, at, true);
    Frame();
    input.QueuePointer(0, at, false);
    Frame();
    return optional ? Value(true) : Value();
}

}  // namespace playtest
