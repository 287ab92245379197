#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/run_local.h"
#include "engine/core/value.h"
#include "engine/scene/component.h"
#include "engine/scene/resources.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/subsystem.h"
#include "engine/scene/transform.h"
#include "engine/scene/type.h"
#include "engine/system/paths.h"

namespace engine {

class SettingsStore;
class SceneManager;

/// What kind of device the game believes it runs on. The desktop takes the editor's side
/// wherever the game tells the editor from a device.
enum class Platform { Desktop, Android, IPhone, Other };

struct EngineConfig {
    std::filesystem::path contentDir;
    /// The settings store; empty keeps it in memory only.
    std::filesystem::path settingsFile;
    AppFolders folders;
    uint64_t seed = 1;
    /// Local date at start, seconds since the epoch; none: the wall clock.
    std::optional<int64_t> startDate;
    /// Read dates in UTC rather than the machine's zone (tests).
    bool utcDates = false;
    Platform platform = Platform::Desktop;
    /// The application identifier that the stores know the game by.
    std::string applicationId = "com.example.kerbside";
    /// Scene names in build order; index 0 is loaded first.
    std::vector<std::string> buildOrder;
    /// The game's name as players see it; names its folders on a device.
    std::string productName = "Kerbside";
    /// Layer names by number, for content that names a layer.
    std::vector<std::string> layers;
    /// The tags content may give an object; empty takes any.
    std::vector<std::string> tags;
    /// This device's identifier for servers: the same on every run of this machine.
    std::string deviceId;
};

/// One run of the game: its objects and scenes, its clock and generator, its settings store,
/// its subsystems and its run-local state. One engine runs at a time in a process.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    /// Runs one frame that lasted `realSeconds` (engine.md, The frame).
    void Frame(double realSeconds);
    /// Runs frames of 1/60 s until `seconds` of real time have passed.
    void Run(double seconds, double frameSeconds = 1.0 / 60.0);
    /// Tells every component and subsystem that the application quits, then commits the store.
    void Quit();
    void RequestQuit(int exitStatus = 0) {
        quitRequested_ = true;
        exitStatus_ = std::max(exitStatus_, exitStatus);
    }
    bool QuitRequested() const { return quitRequested_; }
    /// What the program should end with: 0 unless a quit asked for more.
    int ExitStatus() const { return exitStatus_; }
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    const EngineConfig& Config() const { return config_; }
    Platform GetPlatform() const { return config_.platform; }
    Clock& GetClock() { return clock_; }
    Random& GetRandom() { return random_; }
    Resources& GetResources() { return resources_; }
    SettingsStore& Settings() { return *settings_; }
    SceneManager& Scenes() { return *scenes_; }
    RunLocalStore& Locals() { return locals_; }

    // ---- Objects ----
    /// A new empty object, active, in the active scene (or under `parent`).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// An instance of a template, named after it. On broken content: logs one message, returns null.
    SceneObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    SceneObject* Instantiate(std::string_view templatePath, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    /// The same, throwing ContentError.
    SceneObject& InstantiateOrThrow(std::string_view templatePath, Transform* parent = nullptr);
    /// A copy of an object and its tree; references inside the tree point at the copies.
    SceneObject& Clone(const SceneObject& original, Transform* parent = nullptr);
    /// Destroys an object (with its tree) or a component at the end of this frame, or after
    /// `delay` seconds of game time.
    void Destroy(Entity& target, float delay = 0);
    void Destroy(Entity* target, float delay = 0) {
        if (target) Destroy(*target, delay);
    }
    /// Destroys at once.
    void DestroyImmediate(Entity& target);
    /// Keeps a root object (the root of the given one) across scene changes.
    void DontDestroyOnLoad(SceneObject& object);

    // ---- Searches: active objects only, in a stable order (scenes, then tree order) ----
    SceneObject* Find(std::string_view nameOrPath) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false) const;
    /// The first of those, or null.
    Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return static_cast<T*>(FindObjectOfType(TypeOf<T>(), includeInactive));
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* c : FindObjectsOfType(TypeOf<T>(), includeInactive)) out.push_back(static_cast<T*>(c));
        return out;
    }
    /// Calls `visit` on every object of the loaded scenes, in tree order, active or not.
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;
    size_t ObjectCount() const { return objects_.size(); }
    /// Calls `visit` on every live component, in creation order.
    void ForEachComponent(const std::function<void(Component&)>& visit) const;

    /// Resolves a reference as content writes it: a handle, or a path "Root/Child(:Type)".
    Entity* ResolveReference(const Value& v, const TypeInfo* want) const;

    // ---- Subsystems ----
    template <class T, class... A>
    T& AddSubsystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        subsystemIndex_[std::type_index(typeid(T))] = s.get();
        subsystems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* TryGet() const {
        auto it = subsystemIndex_.find(std::type_index(typeid(T)));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& Get() const {
        T* t = TryGet<T>();
        if (!t) throw std::logic_error("the engine has no " + ClassNameOf(typeid(T)));
        return *t;
    }

    // ---- Faults ----
    /// Logs a failure inside a callback with object, component and cause, and counts it.
    void ReportFault(const Entity* where, std::string_view callback, std::string_view cause);
    int Faults() const { return faults_; }
    /// Content that failed while the game runs: a scene that could not be loaded, or a template
    /// that is there but broken. The game decides what the player sees; unset, it is only logged.
    std::function<void(const std::string& what)> onContentFailure;
    void ReportContentFailure(const std::string& what);
    /// Runs `fn`, turning any throw into a reported fault. True when it returned normally.
    bool Guard(const Entity* where, std::string_view callback, const std::function<void()>& fn);

    // ---- Timed calls and routines (used through Component) ----
    void AddTimedCall(Component& owner, std::string method, float delay, float rate);
    void CancelTimedCalls(const Component& owner, std::string_view method);
    bool HasTimedCall(const Component& owner, std::string_view method) const;
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const;

    /// Carries out the destruction asked for so far, as the end of a frame does; for tools that
    /// change content without running frames.
    void ProcessDestruction();

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;
    friend class Builder;
    friend class Transform;

    /// Visits the objects of the loaded scenes in tree order, parents first, skipping those being
    /// destroyed and, with `activeOnly`, the inactive ones and all below them. Stops when `visit`
    /// returns false.
    template <class Visit>
    void WalkObjects(bool activeOnly, Visit&& visit) const;

    struct TimedCall {
        Ref<Component> owner;
        std::string method;
        double due;
        float rate;  ///< 0: once.
    };
    struct RoutineRecord {
        RoutineId id;
        Ref<Component> owner;
        std::vector<Routine::Handle> stack;  ///< The routine, then any routine it awaits.
        double waitUntil = 0;
        bool atEndOfFrame = false;
        bool stopped = false;  ///< Stopped while it was running; ends at its next wait.
    };
    struct DelayedDestroy {
        Ref<Entity> target;
        double due;
    };

    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    void BrokenTemplate(std::string_view templatePath, const std::exception& e);
    SceneObject& Spawn(std::string_view templatePath, Transform* parent, const Pose* pose);
    SceneObject& NewObject(std::string name, bool detached);
    void RegisterComponent(Component& c);
    /// Runs OnCreate and OnEnable for the components of a tree that has just become active.
    void Awaken(SceneObject& root);
    void ActivateTree(SceneObject& object);
    void DeactivateTree(SceneObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunStarts();
    void PhysicsPhase();
    void UpdatePhase();
    void RunTimedCalls();
    void RunRoutines(bool endOfFrame);
    /// Resumes a routine until it waits; false when it is over.
    bool Step(RoutineRecord& r);
    bool WaitIsOver(RoutineRecord& r);
    static bool Alive(const RoutineRecord& r);

    void DestroyNow(Entity& target);
    void DestroyObjectTree(SceneObject& object);
    void ReleaseObject(SceneObject& object);
    /// Empties the component's slot in the update list.
    void ForgetComponent(const Component& c);
    void CompactComponents();

    EngineConfig config_;
    RunLocalStore locals_;
    Clock clock_;
    Random random_;
    Resources resources_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<SceneManager> scenes_;

    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  ///< Creation order; null where destroyed.
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Entity>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<TimedCall> timedCalls_;
    std::vector<RoutineRecord> routines_;
    /// Routines being resumed now, outside routines_; a stop reaches them through their flag.
    std::vector<RoutineRecord*> stepping_;
    RoutineId nextRoutineId_ = 1;
    double physicsAccumulator_ = 0;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemIndex_;

    int faults_ = 0;
    bool quitRequested_ = false;
    int exitStatus_ = 0;
    bool quitDone_ = false;
    bool inFrame_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
