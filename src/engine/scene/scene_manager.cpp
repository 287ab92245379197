/*
 * Turns scene files into live scenes and keeps the list of those loaded. Load and LoadAsync just
 * note a request; Process, called once a frame, does the work, while LoadNow does it on the spot.
 * Both routes expand the file, build its entries in order through a Builder and end in Activate,
 * which swaps scenes, tells the subsystems and wakes the objects. A file that fails to expand or
 * build does not reach Activate, so the scenes already loaded stay as they were.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/builder.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {
/// Root entries built per frame by an asynchronous load.
constexpr size_t kAsyncEntriesPerFrame = 4;
// Doubles as the mark of a fully built load: Process compares against it to tell building from
// waiting for activation.
constexpr float kHeldProgress = 0.9f;
}  // namespace

// What a load carries from frame to frame. `next` is the first entry not yet built; `byEntry` has
// one slot per entry handled, null for an override, while `roots` holds just the new roots.
struct SceneManager::AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadMode mode;
    Value file;
    std::unique_ptr<Builder> builder;
    std::vector<SceneObject*> roots;
    std::vector<SceneObject*> byEntry;
    size_t next = 0;
    bool parsed = false;
};

namespace {
/// How many scenes deep one scene may be made from another.
constexpr int kMaxSceneBases = 8;
/// Marks an entry of an expanded scene file that overrides the root built by an earlier entry.
constexpr std::string_view kOnto = "$onto";
}  // namespace

// The survivors' scene is kept outside scenes_, so a Single load, which empties that list, leaves
// it alone, and Find does not see it.
SceneManager::SceneManager(Engine& engine) : engine_(engine), survivors_(std::make_unique<Scene>()) {
    survivors_->name_ = "DontDestroyOnLoad";
}

// Defined here because destroying async_ needs the full AsyncLoad type, which the header just
// declares.
SceneManager::~SceneManager() = default;

const std::vector<std::string>& SceneManager::BuildOrder() const { return engine_.Config().buildOrder; }

int SceneManager::BuildIndexOf(std::string_view name) const {
    const auto& order = BuildOrder();
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

std::string SceneManager::NameAt(int buildIndex) const {
    const auto& order = BuildOrder();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= order.size()) return "";
    return order[static_cast<size_t>(buildIndex)];
}

bool SceneManager::Exists(std::string_view name) const { return engine_.GetResources().Exists("scene", name); }

std::string SceneManager::ActiveName() const { return active_ ? active_->Name() : ""; }

// The same scene may be loaded additively twice; the earlier one is then found.
Scene* SceneManager::Find(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::Loaded() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(survivors_.get());
    return out;
}

// There is one slot and no queue. The running scene is untouched until Process, and the name is
// copied, so the caller's view may end with the call.
void SceneManager::Load(std::string_view name, LoadMode mode) {
    pendingName_ = name;
    pendingMode_ = mode;
    hasPending_ = true;
}

// An unknown index is logged and leaves a request made earlier in the frame standing.
void SceneManager::Load(int buildIndex, LoadMode mode) {
    std::string name = NameAt(buildIndex);
    if (name.empty()) {
        LogError("Scene with build index " + std::to_string(buildIndex) +
                 " couldn't be loaded: it is not in the build order");
        return;
    }
    Load(name, mode);
}

Scene& SceneManager::EnsureActive() {
    if (!active_) {
        auto s = std::make_unique<Scene>();
        s->name_ = "Untitled";
        active_ = s.get();
        scenes_.push_back(std::move(s));
    }
    return *active_;
}

// The whole subtree gets the scene pointer, but just the top object joins the root list. It is not
// taken out of any list it was in before.
void SceneManager::AddRoot(SceneObject& object, Scene* scene) {
    Scene& target = scene ? *scene : EnsureActive();
    std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
        o.scene_ = &target;
        for (auto* c : o.children_) setScene(*c);
    };
    setScene(object);
    target.roots_.push_back(&object);
}

// A scene may be made "from" another: it holds the base scene's objects and then its own, and one
// of its objects named like a root of the base (and not itself from a template) is no new root
// but changes that root, as an instance's entry changes its template. Its settings, where it has
// them, replace the base's. So a try-out scene is the in-game scene and a few lines.
Value SceneManager::ExpandedFile(std::string_view name, int depth) {
    Value file = engine_.GetResources().LoadJson("scene", name);
    const std::string where = "scenes/" + std::string(name) + ".json";
    const Value& objects = file["objects"];
    if (!objects.IsNull() && !objects.IsArray()) throw ContentError(where + ": \"objects\" must be a list");
    const Value* from = file.Find("from");
    if (!from) return file;
    if (!from->IsString()) throw ContentError(where + ": \"from\" names a scene");
    // Also ends a loop of scenes made from each other. The first file has depth 0, so a chain of
    // eight bases passes and a ninth throws.
    if (depth >= kMaxSceneBases) throw ContentError(where + ": scenes made from one another too deep");
    if (!engine_.GetResources().Exists("scene", from->AsString()))
        throw ContentError(where + ": no scene \"" + from->AsString() + "\" to be made from");
    // The base comes back expanded, with its own override marks. Its entries stay at the front of
    // the list, so the indexes in those marks remain right.
    Value base = ExpandedFile(from->AsString(), depth + 1);
    Value::Array all = base["objects"].IsArray() ? base["objects"].AsArray() : Value::Array{};
    // Taken before the scene's own entries are added, so these match base entries and not one
    // another.
    const size_t baseEntries = all.size();
    if (objects.IsArray())
        for (const auto& v : objects.AsArray()) {
            Value entry = v;
            // With base entries Bus and Road, an own entry Bus is marked with index 0 and becomes
            // the third entry. Entries already marked are passed over because they built no root:
            // a Bus overridden at two levels points at entry 0 both times, and the changes apply
            // in list order.
            if (v.IsObject() && v["name"].IsString() && !v.Has("from"))
                for (size_t i = 0; i < baseEntries; ++i)
                    if (!all[i].Has(kOnto) && all[i]["name"].IsString() &&
                        all[i]["name"].AsString() == v["name"].AsString()) {
                        entry.Set(kOnto, Value(static_cast<int64_t>(i)));
                        break;
                    }
            all.push_back(std::move(entry));
        }
    Value out = Value::MakeObject();
    out.Set("objects", Value(std::move(all)));
    // Settings are taken whole, not merged key by key: a scene that gives just a light loses the
    // base's fog.
    out.Set("settings", file.Has("settings") ? file["settings"] : base["settings"]);
    return out;
}

// Entries must come in file order, as an override looks up a root built earlier. Each call adds
// one slot to byEntry, null for an override, to keep its positions equal to the entry indexes.
void SceneManager::BuildEntry(Builder& builder, const Value& entry, std::vector<SceneObject*>& byEntry,
                              std::vector<SceneObject*>& roots) {
    const Value* onto = entry.IsObject() ? entry.Find(kOnto) : nullptr;
    if (!onto) {
        SceneObject& root = builder.BuildRoot(entry);
        roots.push_back(&root);
        byEntry.push_back(&root);
        return;
    }
    Value change = entry;
    change.Erase(kOnto);
    builder.OverrideRoot(*byEntry.at(static_cast<size_t>(onto->AsInt())), change);
    byEntry.push_back(nullptr);
}

// The new objects are built while the old scenes still stand, and those go in Activate. Any
// exception abandons the half-built objects and is passed on to the caller.
Scene& SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    Builder builder(engine_, "scenes/" + std::string(name) + ".json");
    std::vector<SceneObject*> roots, byEntry;
    Value file;
    try {
        file = ExpandedFile(name);
        const Value& objects = file["objects"];
        if (objects.IsArray())
            for (const auto& v : objects.AsArray()) BuildEntry(builder, v, byEntry, roots);
        builder.Finish();
    } catch (...) {
        builder.Abandon();
        throw;
    }
    return Activate(std::string(name), mode, roots, file["settings"]);
}

Scene& SceneManager::Activate(const std::string& name, LoadMode mode, const std::vector<SceneObject*>& roots,
                              Value settings) {
    if (mode == LoadMode::Single) {
        // Everything but the survivors goes.
        auto old = std::move(scenes_);
        scenes_.clear();
        active_ = nullptr;
        for (auto& s : old) Unload(*s);
        engine_.ProcessDestruction();
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->buildIndex_ = BuildIndexOf(name);
    scene->settings_ = std::move(settings);
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    // An additive scene becomes active just when there is no active one.
    if (mode == LoadMode::Single || !active_) active_ = &ref;
    lastLoaded_ = name;
    ++loadCount_;
    // All roots join the scene before the first one wakes, so an object can find the others while
    // it is being created.
    for (auto* r : roots) {
        std::function<void(SceneObject&)> attach = [&](SceneObject& o) {
            o.detached_ = false;
            o.scene_ = &ref;
            for (auto* c : o.children_) attach(*c);
        };
        attach(*r);
        ref.roots_.push_back(r);
    }
    // Before the objects wake, so that what they set up at creation (a scene's light) stands.
    for (auto& s : engine_.subsystems_) engine_.Guard(nullptr, "SceneLoaded", [&] { s->SceneLoaded(ref); });
    // Walks the caller's list, not ref.roots_, since a waking object may add roots to the scene.
    for (auto* r : roots) engine_.Awaken(*r);
    return ref;
}

// Subsystems hear of it while the objects still exist. If the active scene goes, the latest loaded
// of the rest takes over: with A, B, C loaded and B active, C follows.
void SceneManager::Unload(Scene& scene) {
    for (auto& s : engine_.subsystems_) engine_.Guard(nullptr, "SceneUnloading", [&] { s->SceneUnloading(scene); });
    scene.loaded_ = false;
    // A copy, so the loop holds even if destruction changes the scene's list.
    auto roots = scene.roots_;
    for (auto* r : roots) engine_.DestroyNow(*r);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        if (active_ == &scene) active_ = nullptr;
        // Frees the scene, so the reference must not be used after this.
        scenes_.erase(it);
        if (!active_ && !scenes_.empty()) active_ = scenes_.back().get();
    }
}

// Reads no file yet; a missing or broken scene shows up later in the operation's Error().
std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(std::string_view name, LoadMode mode) {
    auto load = std::make_unique<AsyncLoad>();
    load->op = std::make_shared<AsyncOperation>();
    load->name = name;
    load->mode = mode;
    auto op = load->op;
    async_.push_back(std::move(load));
    return op;
}

// The first step expands the whole file at once. With 10 entries progress goes 0.36, 0.72, then
// 0.9 once Finish has run; an empty scene gets there in one step.
void SceneManager::StepAsync(AsyncLoad& load) {
    if (!load.parsed) {
        load.file = ExpandedFile(load.name);
        load.builder = std::make_unique<Builder>(engine_, "scenes/" + load.name + ".json");
        load.parsed = true;
    }
    const Value& objects = load.file["objects"];
    size_t total = objects.IsArray() ? objects.Size() : 0;
    for (size_t n = 0; n < kAsyncEntriesPerFrame && load.next < total; ++n)
        BuildEntry(*load.builder, objects[load.next++], load.byEntry, load.roots);
    if (load.next >= total && load.builder) {
        load.builder->Finish();
        load.op->progress_ = kHeldProgress;
    } else {
        load.op->progress_ =
            kHeldProgress * static_cast<float>(load.next) / static_cast<float>(std::max<size_t>(total, 1));
    }
}

void SceneManager::Process() {
    if (hasPending_) {
        // Cleared, and the name copied, before loading: a waking object may call Load again, and
        // that request must stand for the next Process.
        hasPending_ = false;
        std::string name = pendingName_;
        try {
            LoadNow(name, pendingMode_);
        } catch (const std::exception& e) {
            engine_.ReportContentFailure("Scene \"" + name + "\" couldn't be loaded: " + e.what());
        }
    }
    // One asynchronous load advances at a time, in the order they were asked for.
    if (async_.empty()) return;
    AsyncLoad& load = *async_.front();
    try {
        // A built load held back skips StepAsync, which would run Finish a second time. While it
        // waits at the front, the loads behind it wait too.
        bool built = load.parsed && load.op->progress_ >= kHeldProgress;
        if (!built) StepAsync(load);
        built = load.op->progress_ >= kHeldProgress;
        if (built && load.op->allowSceneActivation) {
            auto roots = std::move(load.roots);
            // From here the objects belong to the scene; without a builder, the handler below
            // abandons nothing.
            load.builder.reset();
            Activate(load.name, load.mode, roots, load.file["settings"]);
            load.op->progress_ = 1;
            load.op->done_ = true;
            async_.erase(async_.begin());
        }
    } catch (const std::exception& e) {
        // Put together before the erase below, which frees `load`. A failed operation is done as
        // well, so waiters end and can read the error.
        std::string why = "Scene \"" + load.name + "\" couldn't be loaded: " + e.what();
        if (load.builder) load.builder->Abandon();
        load.op->error_ = e.what();
        load.op->done_ = true;
        async_.erase(async_.begin());
        engine_.ReportContentFailure(why);
    }
}

}  // namespace engine
