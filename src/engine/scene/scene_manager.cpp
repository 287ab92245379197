#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/builder.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {
/// Root entries built per frame by an asynchronous load.
constexpr size_t kAsyncEntriesPerFrame = 4;
constexpr float kHeldProgress = 0.9f;
}  // namespace

struct SceneManager::AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadMode mode;
    Value file;
    std::unique_ptr<Builder> builder;
    std::vector<SceneObject*> roots;
    size_t next = 0;
    bool parsed = false;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine), survivors_(std::make_unique<Scene>()) {
    survivors_->name_ = "DontDestroyOnLoad";
}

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

void SceneManager::Load(std::string_view name, LoadMode mode) {
    pendingName_ = name;
    pendingMode_ = mode;
    hasPending_ = true;
}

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

void SceneManager::AddRoot(SceneObject& object, Scene* scene) {
    Scene& target = scene ? *scene : EnsureActive();
    std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
        o.scene_ = &target;
        for (auto* c : o.children_) setScene(*c);
    };
    setScene(object);
    target.roots_.push_back(&object);
}

Scene& SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    const Value& file = engine_.GetResources().LoadJson("scene", name);
    Builder builder(engine_, "scenes/" + std::string(name) + ".json");
    std::vector<SceneObject*> roots;
    try {
        const Value& objects = file["objects"];
        if (!objects.IsNull() && !objects.IsArray())
            throw ContentError("scenes/" + std::string(name) + ".json: \"objects\" must be a list");
        if (objects.IsArray())
            for (const auto& v : objects.AsArray()) roots.push_back(&builder.BuildRoot(v));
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
    if (mode == LoadMode::Single || !active_) active_ = &ref;
    lastLoaded_ = name;
    ++loadCount_;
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
    for (auto* r : roots) engine_.Awaken(*r);
    return ref;
}

void SceneManager::Unload(Scene& scene) {
    for (auto& s : engine_.subsystems_) engine_.Guard(nullptr, "SceneUnloading", [&] { s->SceneUnloading(scene); });
    scene.loaded_ = false;
    auto roots = scene.roots_;
    for (auto* r : roots) engine_.DestroyNow(*r);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        if (active_ == &scene) active_ = nullptr;
        scenes_.erase(it);
        if (!active_ && !scenes_.empty()) active_ = scenes_.back().get();
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(std::string_view name, LoadMode mode) {
    auto load = std::make_unique<AsyncLoad>();
    load->op = std::make_shared<AsyncOperation>();
    load->name = name;
    load->mode = mode;
    auto op = load->op;
    async_.push_back(std::move(load));
    return op;
}

void SceneManager::StepAsync(AsyncLoad& load) {
    if (!load.parsed) {
        load.file = engine_.GetResources().LoadJson("scene", load.name);
        load.builder = std::make_unique<Builder>(engine_, "scenes/" + load.name + ".json");
        load.parsed = true;
    }
    const Value& objects = load.file["objects"];
    size_t total = objects.IsArray() ? objects.Size() : 0;
    for (size_t n = 0; n < kAsyncEntriesPerFrame && load.next < total; ++n)
        load.roots.push_back(&load.builder->BuildRoot(objects[load.next++]));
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
        bool built = load.parsed && load.op->progress_ >= kHeldProgress;
        if (!built) StepAsync(load);
        built = load.op->progress_ >= kHeldProgress;
        if (built && load.op->allowSceneActivation) {
            auto roots = std::move(load.roots);
            load.builder.reset();
            Activate(load.name, load.mode, roots, load.file["settings"]);
            load.op->progress_ = 1;
            load.op->done_ = true;
            async_.erase(async_.begin());
        }
    } catch (const std::exception& e) {
        std::string why = "Scene \"" + load.name + "\" couldn't be loaded: " + e.what();
        if (load.builder) load.builder->Abandon();
        load.op->error_ = e.what();
        load.op->done_ = true;
        async_.erase(async_.begin());
        engine_.ReportContentFailure(why);
    }
}

}  // namespace engine
