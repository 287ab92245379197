/*
 * Runs the game frame by frame and owns what lives in it: scene objects, subsystems, timed calls
 * and routines. Each frame goes through physics, updates, destruction, drawing and scene changes
 * in a fixed order, with game callbacks called through Guard so that a throw costs one callback
 * and not the frame. New trees are built detached, placed, and only then woken. Callbacks may add
 * or destroy things at any moment, so lists are walked by index or by copy, dead entries are
 * blanked first and swept later, and queued work holds references that are checked before use.
 */
#include "engine/scene/engine.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/builder.h"
#include "engine/scene/event.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"

namespace engine {

namespace {
// The engine made last. Each engine remembers the one before it in previous_ and puts it back on
// destruction, so nested engines must be destroyed in reverse order of their making.
Engine* current = nullptr;
// Bounds a chain of Starts that keep creating components. What is left after the last pass stays
// in pendingStart_ for the next RunStarts.
constexpr int kMaxStartPasses = 4;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), resources_(config_.contentDir) {
    previous_ = current;
    current = this;
    SetCurrentRunLocals(&locals_);
    clock_.useUtc = config_.utcDates;
    clock_.SetDate(config_.startDate ? *config_.startDate
                                     : std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
    settings_ = SettingsStore::Open(config_.settingsFile);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    if (!quitDone_) Quit();
    // Objects first, while subsystems can still hear of them; then the subsystems.
    for (auto& [ptr, obj] : objects_) obj->destroying_ = true;
    // Components are marked dead here and not taken through DestroyNow, so this destructor calls
    // neither OnDisable nor OnDestroy; the last callback they get from it is OnApplicationQuit, by
    // way of Quit.
    for (auto* c : components_)
        if (c) c->MarkDead();
    // A coroutine handle does not free its frame, so each level of a stack is destroyed by hand.
    // This comes before the objects go, as locals in those frames may still refer to them.
    for (auto& r : routines_)
        for (auto h : r.stack) h.destroy();
    routines_.clear();
    objects_.clear();
    components_.clear();
    scenes_.reset();
    // The index goes before the subsystems it refers to. They are then removed from the back, so a
    // later one can still use an earlier one while it shuts down.
    subsystemIndex_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
    locals_.Clear();
    settings_.reset();
    current = previous_;
    SetCurrentRunLocals(current ? &current->locals_ : nullptr);
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

// ---- The frame ----

void Engine::Frame(double realSeconds) {
    inFrame_ = true;
    // The clock moves first, as due times, waits and the physics accumulator below are all
    // measured against this frame's time.
    clock_.BeginFrame(realSeconds);
    // 1. Input and events.
    for (auto& s : subsystems_) Guard(nullptr, "FrameStart", [&] { s->FrameStart(); });
    // 2. Physics.
    PhysicsPhase();
    for (auto& s : subsystems_) Guard(nullptr, "AfterPhysics", [&] { s->AfterPhysics(); });
    // 3. Updates.
    UpdatePhase();
    // 4. Destruction, layout and drawing, end-of-frame routines, scene changes.
    ProcessDestruction();
    for (auto& s : subsystems_) Guard(nullptr, "FrameEnd", [&] { s->FrameEnd(); });
    // Only routines waiting for the end of the frame run in this pass, after every FrameEnd and
    // before Present.
    RunRoutines(true);
    for (auto& s : subsystems_) Guard(nullptr, "Present", [&] { s->Present(); });
    scenes_->Process();
    // A second time, so that objects queued for destruction by end-of-frame routines, Present or
    // the scene change do not live on into the next frame.
    ProcessDestruction();
    // Safe for indexes only here, where no loop of the frame is walking components_.
    CompactComponents();
    // 5. The settings store commits all writes of the frame at once.
    settings_->Commit();
    inFrame_ = false;
}

void Engine::Run(double seconds, double frameSeconds) {
    // The tolerance absorbs rounding in the sum. Ten additions of 0.1 give slightly less than 1.0,
    // so Run(1.0, 0.1) would otherwise run an eleventh frame.
    for (double t = 0; t < seconds - 1e-9; t += frameSeconds) Frame(frameSeconds);
}

void Engine::PhysicsPhase() {
    if (clock_.timeScale <= 0 || clock_.suspended) return;
    // Time that does not fill a step is carried over. With nothing carried in, a frame of 0.05 s
    // runs two steps of 0.02 s and leaves about 0.01 s for the next frame; a frame of 0.01 s may
    // run none.
    physicsAccumulator_ += clock_.DeltaTime();
    constexpr double kStep = Clock::kPhysicsStep;
    while (physicsAccumulator_ >= kStep - 1e-9) {
        physicsAccumulator_ -= kStep;
        // Inside the loop, so that a component created during one step gets its Start before its
        // first PhysicsUpdate in the next.
        RunStarts();
        // By index, with the size read again each time: a callback may append components and move
        // the storage, or destroy one and leave a null. A component added meanwhile is passed over
        // until RunStarts has set started_.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c || !c->started_ || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            Guard(c, "PhysicsUpdate", [c] { c->PhysicsUpdate(); });
        }
        clock_.AdvanceFixed(static_cast<float>(kStep));
        for (auto& s : subsystems_) Guard(nullptr, "PhysicsStep", [&] { s->PhysicsStep(static_cast<float>(kStep)); });
    }
}

void Engine::UpdatePhase() {
    // Needed here too, as a frame may have no physics step at all, and Update is called only on
    // started components.
    RunStarts();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        Guard(c, "Update", [c] { c->Update(); });
    }
    RunTimedCalls();
    RunRoutines(false);
    for (auto& s : subsystems_) Guard(nullptr, "LateUpdate", [&] { s->LateUpdate(); });
    // A separate walk, so that each AfterUpdate sees the results of all Updates, timed calls and
    // routines of this frame.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        Guard(c, "AfterUpdate", [c] { c->AfterUpdate(); });
    }
}

void Engine::RunStarts() {
    // A Start may create components that want their own Start before the next update.
    for (int pass = 0; pass < kMaxStartPasses && !pendingStart_.empty(); ++pass) {
        // Taken out of the member first: a Start that creates components appends to pendingStart_
        // and would otherwise change the list being walked.
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : pending) {
            Component* c = r.Get();
            if (!c || c->started_) continue;
            // Not ready yet, such as a component on an inactive object. It goes back in the list
            // and is tried again at every later RunStarts.
            if (!c->created_ || !c->IsActiveAndEnabled()) {
                pendingStart_.push_back(r);
                continue;
            }
            // Set before the call, so a Start that throws is reported once and not repeated.
            c->started_ = true;
            Guard(c, "Start", [c] { c->Start(); });
        }
        // Another pass is worth making only if something left could start now. If A's Start
        // creates B and B's creates C, all on active objects, they start in passes one, two and
        // three.
        if (std::all_of(pendingStart_.begin(), pendingStart_.end(),
                        [](const Ref<Component>& r) { return !r || !r->created_ || !r->IsActiveAndEnabled(); }))
            break;
    }
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set first, so a callback that calls Quit again returns at once. The destructor relies on the
    // same flag to avoid a second round.
    quitDone_ = true;
    // Unlike pause and focus, quitting is also told to components that are disabled or inactive,
    // provided they have had OnCreate.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->IsAlive() && c->created_)
            Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    for (auto& s : subsystems_) Guard(nullptr, "Quit", [&] { s->Quit(); });
    settings_->Commit();
}

void Engine::SetPaused(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->IsAlive() && c->IsActiveAndEnabled())
            Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    // Stores what the callbacks above have written without waiting for the end of a frame, which
    // may be long in coming while paused.
    if (paused) settings_->Commit();
}

void Engine::SetFocused(bool focused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->IsAlive() && c->IsActiveAndEnabled())
            Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

// ---- Faults ----

void Engine::ReportFault(const Entity* where, std::string_view callback, std::string_view cause) {
    ++faults_;
    LogError("Fault in " + (where ? where->DebugName() : std::string("the engine")) + " (" + std::string(callback) +
             "): " + std::string(cause));
}

bool Engine::Guard(const Entity* where, std::string_view callback, const std::function<void()>& fn) {
    // Nothing thrown by fn gets past this point; the caller sees false and carries on. The second
    // handler takes throws that do not derive from std::exception, which have no text to log.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        ReportFault(where, callback, e.what());
    } catch (...) {
        ReportFault(where, callback, "an unknown error");
    }
    return false;
}

// ---- Objects ----

SceneObject& Engine::NewObject(std::string name, bool detached) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *obj;
    ref.detached_ = detached;
    // objects_ owns every object under its own address, which lets ReleaseObject free one from a
    // plain reference.
    objects_.emplace(&ref, std::move(obj));
    // Every object has its transform from the start, and Destroy refuses to remove it, so
    // GetTransform can be used without a check.
    ref.Attach(TypeOf<Transform>().Create(), TypeOf<Transform>());
    return ref;
}

void Engine::RegisterComponent(Component& c) {
    // A plain pointer that owns nothing: the object's own list holds the component.
    // ForgetComponent must blank this entry before the component is freed.
    components_.push_back(&c);
    pendingStart_.emplace_back(&c);
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    SceneObject& o = NewObject(std::move(name), false);
    // Placed in the hierarchy before it wakes, because whether it is active depends on its
    // parents.
    if (parent)
        o.GetTransform().SetParent(parent, false);
    else
        scenes_->AddRoot(o, nullptr);
    Awaken(o);
    return o;
}

SceneObject& Engine::InstantiateOrThrow(std::string_view templatePath, Transform* parent) {
    return Spawn(templatePath, parent, nullptr);
}

SceneObject& Engine::Spawn(std::string_view templatePath, Transform* parent, const Pose* pose) {
    Builder builder(*this, std::string(templatePath));
    SceneObject* root = nullptr;
    // The tree is built completely before any of it joins the scene. If a part fails to load,
    // Abandon drops what was built and the exception goes on to the caller, with no half-made
    // object left in a scene.
    try {
        root = &builder.BuildTemplate(templatePath);
        builder.Finish();
    } catch (...) {
        builder.Abandon();
        throw;
    }
    // Cleared over the whole tree and before Awaken, which ignores a detached root. A child left
    // detached would also fail IsActiveAndEnabled and so never start or update.
    std::function<void(SceneObject&)> attach = [&](SceneObject& o) {
        o.detached_ = false;
        for (auto* c : o.children_) attach(*c);
    };
    attach(*root);
    if (parent) {
        root->GetTransform().SetParent(parent, false);
    } else {
        scenes_->AddRoot(*root, nullptr);
    }
    // Placed before it wakes, so OnCreate and OnEnable see where it stands.
    if (pose) root->GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
    Awaken(*root);
    return *root;
}

SceneObject* Engine::Instantiate(std::string_view templatePath, Transform* parent) {
    // The forgiving form: a failure is logged and comes back as null, so callers must check the
    // result. InstantiateOrThrow lets the exception through.
    try {
        return &Spawn(templatePath, parent, nullptr);
    } catch (const std::exception& e) {
        BrokenTemplate(templatePath, e);
        return nullptr;
    }
}

SceneObject* Engine::Instantiate(std::string_view templatePath, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    Pose pose{position, rotation};
    try {
        return &Spawn(templatePath, parent, &pose);
    } catch (const std::exception& e) {
        BrokenTemplate(templatePath, e);
        return nullptr;
    }
}

void Engine::BrokenTemplate(std::string_view templatePath, const std::exception& e) {
    // A template that is not there is the caller's to handle (some are optional); one that is
    // there and does not load is broken content.
    if (dynamic_cast<const ContentError*>(&e) && resources_.Exists("template", templatePath))
        ReportContentFailure(e.what());
    else
        LogError(e.what());
}

void Engine::ReportContentFailure(const std::string& what) {
    LogError(what);
    if (onContentFailure) onContentFailure(what);
}

SceneObject& Engine::Clone(const SceneObject& original, Transform* parent) {
    // The copy is made by saving the original to a value and building a new tree from it, so it
    // holds what saving covers and starts its own life with OnCreate, not with the original's
    // running state.
    Value form = Builder::SaveForClone(*this, original);
    Builder builder(*this, "copy of " + original.Path(), true);
    SceneObject* root = nullptr;
    try {
        root = &builder.BuildRoot(form);
        builder.Finish();
    } catch (...) {
        builder.Abandon();
        throw;
    }
    root->SetTemplatePath(original.TemplatePath());
    std::function<void(SceneObject&)> attach = [&](SceneObject& o) {
        o.detached_ = false;
        for (auto* c : o.children_) attach(*c);
    };
    attach(*root);
    // Without a parent the copy joins the original's scene, but only while that scene is still
    // loaded; otherwise AddRoot is given no scene.
    if (parent)
        root->GetTransform().SetParent(parent, false);
    else
        scenes_->AddRoot(*root, original.GetScene() && original.GetScene()->IsLoaded() ? original.GetScene() : nullptr);
    Awaken(*root);
    return *root;
}

void Engine::Awaken(SceneObject& root) {
    if (root.detached_ || !root.IsActive()) return;
    ActivateTree(root);
}

void Engine::ActivateTree(SceneObject& object) {
    // Wakes an object's components in order, then its children, so a parent's OnCreate comes
    // before its child's. OnCreate and OnEnable are paired per component: the first component gets
    // both before the second gets OnCreate.
    if (!object.activeSelf_ || object.destroying_) return;
    // Copies: a callback may add components or children.
    std::vector<Ref<Component>> comps;
    for (auto& c : object.components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.Get();
        // Checked again for each component, as an earlier callback may have destroyed this one or
        // switched the object off.
        if (!c || c->destroying_ || !object.IsActive()) continue;
        if (!c->created_) {
            // Set before the call, so OnCreate runs once even if it throws or activates the tree
            // again. If OnCreate itself enables the component, enabledCalled_ stops a second
            // OnEnable below.
            c->created_ = true;
            Guard(c, "OnCreate", [c] { c->OnCreate(); });
        }
        if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ && object.IsActive()) EnableComponent(*c);
    }
    std::vector<Ref<SceneObject>> children;
    for (auto* ch : object.children_) children.emplace_back(ch);
    // A child that a callback has moved to another parent is no longer this object's to wake.
    for (auto& ch : children)
        if (SceneObject* o = ch.Get(); o && o->parent_ == &object && object.IsActive()) ActivateTree(*o);
}

void Engine::DeactivateTree(SceneObject& object) {
    for (auto& c : object.components_)
        if (c->IsAlive() && c->enabledCalled_) DisableComponent(*c);
    // A child switched off by itself was inactive already, so its subtree has nothing to be told.
    for (auto* ch : object.children_)
        if (ch->activeSelf_) DeactivateTree(*ch);
}

void Engine::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    // enabledCalled_ keeps OnEnable and OnDisable strictly in turn, whichever path leads here. It
    // changes before the callback, so a callback that comes back to this method does not repeat
    // itself.
    c.enabledCalled_ = true;
    Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    // A routine ends when its object is deactivated or its component disabled.
    StopRoutines(c);
    Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::Destroy(Entity& target, float delay) {
    if (delay > 0) {
        // Due in game time: a delay of 2 asked for at time 10 is carried out by the first
        // ProcessDestruction at 12 or later. The reference lets the entry lapse if the target is
        // gone by then.
        delayedDestroys_.push_back({Ref<Entity>(&target), clock_.Time() + delay});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        if (o->destroying_) return;
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->destroying_) return;
        if (dynamic_cast<Transform*>(c)) throw BadData("a transform cannot be destroyed apart from its object");
    }
    // Only queued, so the target stays usable until ProcessDestruction and the code that asked can
    // finish with it. destroying_ is not set yet; a target queued twice is destroyed once, as its
    // second reference is empty by then.
    destroyQueue_.emplace_back(&target);
}

void Engine::DestroyImmediate(Entity& target) { DestroyNow(target); }

void Engine::ProcessDestruction() {
    double now = clock_.Time();
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= now) {
            if (Entity* e = delayedDestroys_[i].target.Get()) destroyQueue_.emplace_back(e);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // An OnDestroy may ask for more destruction. Those requests land in the emptied queue and are
    // carried out in this same call, round after round, until none are left.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue)
            if (Entity* e = r.Get()) DestroyNow(*e);
    }
}

void Engine::DestroyNow(Entity& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        if (o->destroying_) return;
        bool wasActive = !o->detached_ && o->IsActive();
        // All callbacks of the tree run while its memory and its link to the parent are intact.
        // Only afterwards is it unlinked and freed.
        DestroyObjectTree(*o);
        (void)wasActive;
        // Out of its parent or scene, then the memory.
        if (o->parent_)
            std::erase(o->parent_->children_, o);
        else if (o->scene_)
            std::erase(o->scene_->roots_, o);
        ReleaseObject(*o);
        return;
    }
    auto* c = dynamic_cast<Component*>(&target);
    if (!c || c->destroying_) return;
    // Set before any callback, so destroying the component again from its own OnDisable or
    // OnDestroy has no effect.
    c->destroying_ = true;
    if (c->enabledCalled_) DisableComponent(*c);
    StopRoutines(*c);
    // A component that never woke had no OnCreate, so it gets no OnDestroy either.
    if (c->created_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    SceneObject& owner = c->Object();
    c->MarkDead();
    // Emptied, not erased: the frame may be walking this list by index.
    ForgetComponent(*c);
    // Erasing the owning pointer frees the component, so this comes last and c must not be used
    // after it.
    for (auto it = owner.components_.begin(); it != owner.components_.end(); ++it) {
        if (it->get() == c) {
            owner.components_.erase(it);
            break;
        }
    }
}

void Engine::DestroyObjectTree(SceneObject& object) {
    object.destroying_ = true;
    // Children first go inactive with their parent; every component hears OnDisable, then OnDestroy.
    for (auto& c : object.components_)
        if (c->IsAlive() && c->enabledCalled_) DisableComponent(*c);
    // Runs between the parent's OnDisable and OnDestroy. For P with child C the order is P
    // OnDisable, C OnDisable, C OnDestroy, P OnDestroy. The list is copied, as these callbacks may
    // change it.
    for (auto* ch : std::vector<SceneObject*>(object.children_)) DestroyObjectTree(*ch);
    for (auto& c : object.components_) {
        Component* comp = c.get();
        if (!comp->IsAlive()) continue;
        comp->destroying_ = true;
        StopRoutines(*comp);
        if (comp->created_) Guard(comp, "OnDestroy", [comp] { comp->OnDestroy(); });
    }
}

void Engine::ReleaseObject(SceneObject& object) {
    for (auto* ch : std::vector<SceneObject*>(object.children_)) ReleaseObject(*ch);
    // Subsystems are told while the object and its components are still whole, so they can look up
    // what they hold for it. Its children have been released by now.
    for (auto& s : subsystems_) Guard(nullptr, "ObjectDestroyed", [&] { s->ObjectDestroyed(object); });
    for (auto& c : object.components_) {
        c->MarkDead();
        ForgetComponent(*c);
    }
    object.MarkDead();
    // The children are freed already and these pointers lead nowhere, so they go before the
    // object's own destructor runs.
    object.children_.clear();
    // Frees the object; the reference passed in is dead from here on.
    objects_.erase(&object);
}

void Engine::ForgetComponent(const Component& c) {
    auto it = std::find(components_.begin(), components_.end(), &c);
    if (it != components_.end()) *it = nullptr;
}

void Engine::CompactComponents() {
    std::erase(components_, nullptr);
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = object.Root();
    // The whole tree is kept, even when a child is passed in. A tree that is already among the
    // survivors is left alone, which avoids listing its root twice.
    if (root->scene_ == &scenes_->Survivors()) return;
    if (root->scene_) std::erase(root->scene_->roots_, root);
    std::function<void(SceneObject&)> move = [&](SceneObject& o) {
        o.scene_ = &scenes_->Survivors();
        for (auto* c : o.children_) move(*c);
    };
    move(*root);
    scenes_->Survivors().roots_.push_back(root);
}

// ---- Searches ----

template <class Visit>
void Engine::WalkObjects(bool activeOnly, Visit&& visit) const {
    // One stack for the whole walk, as the searches run every frame. An object's children are
    // taken after it is visited, in reverse so that they come off in their order.
    std::vector<SceneObject*> stack;
    for (Scene* s : scenes_->Loaded()) {
        stack.assign(s->roots_.rbegin(), s->roots_.rend());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Skipping an object skips everything below it, so testing activeSelf_ alone is
            // enough: an object under an inactive parent is never reached.
            if (o->destroying_ || (activeOnly && !o->activeSelf_)) continue;
            // False from the visitor ends the walk through all scenes, not just this one.
            if (!visit(*o)) return;
            stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
        }
    }
}

void Engine::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    WalkObjects(false, [&](SceneObject& o) {
        visit(o);
        return true;
    });
}

void Engine::ForEachComponent(const std::function<void(Component&)>& visit) const {
    // Goes through the registration list and not the scenes, so it also reaches inactive and
    // disabled components, as long as they have had OnCreate.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->IsAlive() && c->created_) visit(*c);
}

SceneObject* Engine::Find(std::string_view nameOrPath) const {
    SceneObject* found = nullptr;
    // A slash makes it a path from a root: "Menu/Panel/Title" looks for "Panel/Title" under a root
    // named "Menu", and "/Menu" matches the root alone. If one root of that name has no active
    // match, the next one is tried. Without a slash, the first active object of that name at any
    // depth is returned.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (Scene* s : scenes_->Loaded()) {
            for (auto* r : s->roots_) {
                if (!found && r->name_ == rootName && !r->destroying_) {
                    SceneObject* o = slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
                    if (o && o->IsActive()) found = o;
                }
            }
        }
        return found;
    }
    WalkObjects(true, [&](SceneObject& o) {
        if (o.name_ == nameOrPath) found = &o;
        return !found;
    });
    return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    WalkObjects(true, [&](SceneObject& o) {
        if (o.tag_ == tag) found = &o;
        return !found;
    });
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    WalkObjects(true, [&](SceneObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return true;
    });
    return out;
}

std::vector<Component*> Engine::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    WalkObjects(!includeInactive, [&](SceneObject& o) {
        // Without includeInactive a component must itself be enabled, besides sitting on an active
        // object.
        for (auto& c : o.components_)
            if (c->IsAlive() && !c->destroying_ && (includeInactive || c->enabled_) && type.IsInstance(c.get()))
                out.push_back(c.get());
        return true;
    });
    return out;
}

Component* Engine::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    WalkObjects(!includeInactive, [&](SceneObject& o) {
        for (auto& c : o.components_) {
            if (c->IsAlive() && !c->destroying_ && (includeInactive || c->enabled_) && type.IsInstance(c.get())) {
                found = c.get();
                break;
            }
        }
        return !found;
    });
    return found;
}

Entity* Engine::ResolveReference(const Value& v, const TypeInfo* want) const {
    if (v.IsNull()) return nullptr;
    if (v.IsHandle()) return v.AsEntity();
    if (!v.IsString()) throw ContentError(std::string("expected a reference path, found ") + v.KindName());
    std::string path = v.AsString();
    std::string typeName;
    // The last colon splits off a type: "Menu/Panel:Transform" gives the path "Menu/Panel" and the
    // type "Transform".
    if (auto colon = path.rfind(':'); colon != std::string::npos) {
        typeName = path.substr(colon + 1);
        path.erase(colon);
    }
    SceneObject* target = nullptr;
    // Inactive objects count here: content refers to panels that are hidden at first.
    std::string_view p = path;
    if (!p.empty() && p[0] == '/') p.remove_prefix(1);
    auto slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    for (Scene* s : scenes_->Loaded()) {
        for (auto* r : s->roots_)
            if (!target && r->name_ == rootName && !r->destroying_)
                target = slash == std::string_view::npos ? r : r->FindChild(p.substr(slash + 1));
    }
    // A plain name that matches no root may mean an object at any depth; the first in walk order
    // is taken. A path with a slash gets no such second chance.
    if (!target && slash == std::string_view::npos) {
        ForEachObject([&](SceneObject& o) {
            if (!target && o.name_ == p) target = &o;
        });
    }
    if (!target) throw ContentError("no object \"" + path + "\" in the loaded scenes");
    // A type written in the reference wins over the one the caller wants. With neither, the result
    // is the object itself and not a component.
    const TypeInfo* type = !typeName.empty() ? TypeRegistry::Global().Find(typeName) : want;
    if (!typeName.empty() && !type) throw ContentError("no type \"" + typeName + "\"");
    if (!type) return target;
    Component* c = target->GetComponent(*type);
    if (!c) throw ContentError(target->Path() + " has no " + type->Name());
    return c;
}

// ---- Timed calls ----

void Engine::AddTimedCall(Component& owner, std::string method, float delay, float rate) {
    if (!owner.GetType().HasMethod(method)) {
        LogError("Trying to Invoke method: " + owner.GetType().Name() + "." + method + " couldn't be called.");
        return;
    }
    // Negative times count as 0. A call with no delay made from Update still runs in this frame,
    // since timed calls come after the updates; one made from a timed call waits for the next.
    timedCalls_.push_back(
        {Ref<Component>(&owner), std::move(method), clock_.Time() + std::max(0.0f, delay), std::max(0.0f, rate)});
}

void Engine::CancelTimedCalls(const Component& owner, std::string_view method) {
    std::erase_if(timedCalls_, [&](const TimedCall& t) {
        return t.owner.Get() == &owner && (method.empty() || t.method == method);
    });
}

bool Engine::HasTimedCall(const Component& owner, std::string_view method) const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](const TimedCall& t) {
        return t.owner.Get() == &owner && (method.empty() || t.method == method);
    });
}

void Engine::RunTimedCalls() {
    double now = clock_.Time();
    // Due calls in the order they fall due; calls added meanwhile wait for the next frame.
    std::vector<TimedCall> due;
    for (size_t i = 0; i < timedCalls_.size();) {
        TimedCall& t = timedCalls_[i];
        if (!t.owner) {
            timedCalls_.erase(timedCalls_.begin() + static_cast<long>(i));
            continue;
        }
        if (t.due <= now + 1e-9) {
            // Copied out, because the methods called below may add or cancel entries and so move
            // the list.
            due.push_back(t);
            if (t.rate > 0) {
                // Counted from the due time and not from now, so lateness does not add up: due at
                // 1.0 with rate 0.5 and run at 1.1, it is next due at 1.5. A call that is several
                // periods behind runs once per frame until it has caught up.
                t.due += t.rate;
                ++i;
            } else {
                timedCalls_.erase(timedCalls_.begin() + static_cast<long>(i));
            }
        } else {
            ++i;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) { return a.due < b.due; });
    for (auto& t : due) {
        Component* c = t.owner.Get();
        // An earlier call in this batch may have destroyed the owner.
        if (!c) continue;
        Guard(c, t.method, [&] { CallByName(*c, t.method, {}); });
    }
}

// ---- Routines ----

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return 0;
    RoutineRecord r;
    r.id = nextRoutineId_++;
    r.owner = Ref<Component>(&owner);
    // From here the record is responsible for the coroutine frame, and every path out must either
    // store it or destroy it.
    r.stack.push_back(routine.Release());
    if (!owner.IsActiveAndEnabled()) {
        LogError("Routine couldn't be started because " + owner.DebugName() + " is inactive");
        r.stack.back().destroy();
        return 0;
    }
    RoutineId id = r.id;
    // Runs to its first wait before it is listed. A routine that finishes, fails or loses its
    // owner on the way is never stored, though its id is still returned; stopping that id later
    // does nothing.
    if (Step(r) && Alive(r))
        routines_.push_back(std::move(r));
    else
        for (auto h : r.stack) h.destroy();
    return id;
}

size_t Engine::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineRecord& r) { return !r.stack.empty(); }));
}

void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_) {
        if (r.id == id) {
            // Listed routines are suspended, so their frames can be destroyed now. The emptied
            // record stays in place, as RunRoutines may be walking the list, and is swept at its
            // end. A routine that is running is not in the list and is only marked, for Step to
            // end.
            for (auto h : r.stack) h.destroy();
            r.stack.clear();
        }
    }
    for (auto* r : stepping_)
        if (r->id == id) r->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r.owner.Get() == &owner || !r.owner) {
            for (auto h : r.stack) h.destroy();
            r.stack.clear();
        }
    }
    for (auto* r : stepping_)
        if (r->owner.Get() == &owner) r->stopped = true;
}

bool Engine::Alive(const RoutineRecord& r) {
    // A routine that disabled its own component or object has ended.
    return !r.stack.empty() && r.owner && r.owner->IsActiveAndEnabled() && !r.owner->destroying_;
}

bool Engine::Step(RoutineRecord& r) {
    // A routine may stop itself, or its siblings may, while it runs: its frame stays intact
    // until it has suspended, and only then is it destroyed.
    stepping_.push_back(&r);
    // Takes the record off again on every way out of Step. Steps nest when a routine starts
    // another, and end in reverse order, so the last entry is always this one.
    struct Unlist {
        std::vector<RoutineRecord*>& list;
        ~Unlist() { list.pop_back(); }
    } unlist{stepping_};
    // Resumes the innermost routine; a finished one hands over to the routine that awaited it.
    while (!r.stack.empty()) {
        Routine::Handle h = r.stack.back();
        Component* owner = r.owner.Get();
        // The frames are left in the stack here; both callers destroy what remains when Step
        // returns false.
        if (!owner) return false;
        bool ok = Guard(owner, "routine", [&] {
            h.resume();
            // The coroutine keeps its exception in the promise, so resume returns normally.
            // Throwing it again here lets Guard report it against the owner.
            if (h.promise().error) std::rethrow_exception(h.promise().error);
        });
        // An error in a child ends the whole stack; the routines awaiting it are not resumed and
        // cannot catch it.
        if (!ok) {
            for (auto x : r.stack) x.destroy();
            r.stack.clear();
            return false;
        }
        if (r.stopped) {
            for (auto x : r.stack) x.destroy();
            r.stack.clear();
            return false;
        }
        if (h.done()) {
            h.destroy();
            r.stack.pop_back();
            continue;  // Resume the awaiting routine in the same frame.
        }
        Wait& w = h.promise().wait;
        if (w.kind == Wait::Kind::Child) {
            Routine::Handle child = h.promise().child;
            // The handle moves from the promise to the stack, so that the child has one owner and
            // is not pushed again.
            h.promise().child = {};
            if (child) r.stack.push_back(child);
            continue;  // The child runs to its first wait at once.
        }
        // Picks which of the frame's two RunRoutines passes resumes it. A routine that asks for
        // the end of the frame during the update pass goes on in the same frame.
        r.atEndOfFrame = w.kind == Wait::Kind::EndOfFrame;
        if (w.kind == Wait::Kind::GameSeconds) r.waitUntil = clock_.Time() + w.seconds;
        if (w.kind == Wait::Kind::RealSeconds) r.waitUntil = clock_.UnscaledTime() + w.seconds;
        return true;
    }
    return false;
}

bool Engine::WaitIsOver(RoutineRecord& r) {
    Wait& w = r.stack.back().promise().wait;
    switch (w.kind) {
        // Reaching the next matching pass is all these wait for. The caller has already chosen the
        // pass by atEndOfFrame.
        case Wait::Kind::NextFrame:
        case Wait::Kind::EndOfFrame:
            return true;
        case Wait::Kind::GameSeconds:
            return clock_.Time() >= r.waitUntil - 1e-9;
        case Wait::Kind::RealSeconds:
            return clock_.UnscaledTime() >= r.waitUntil - 1e-9;
        case Wait::Kind::Condition:
            // A missing condition counts as met. One that throws is reported by the Guard in
            // RunRoutines and leaves the wait open, so it is asked again at the next pass.
            return !w.done || w.done();
        case Wait::Kind::Operation:
            return !w.operation || w.operation->IsDone();
        case Wait::Kind::Child:
            return true;
    }
    return true;
}

void Engine::RunRoutines(bool endOfFrame) {
    size_t count = routines_.size();  // Routines started now wait for their first wait to end.
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineRecord& r = routines_[i];
        if (r.stack.empty() || r.atEndOfFrame != endOfFrame) continue;
        Component* owner = r.owner.Get();
        if (!owner) {
            for (auto h : r.stack) h.destroy();
            r.stack.clear();
            continue;
        }
        bool over = false;
        Guard(owner, "routine wait", [&] { over = WaitIsOver(r); });
        if (!over) continue;
        // Moved to a local because Step may start routines, which can shift the list and leave r
        // dangling, while stepping_ needs a fixed address. The emptied slot also keeps StopRoutine
        // from destroying a frame that is running.
        RoutineRecord moved = std::exchange(r, RoutineRecord{});
        if (Step(moved) && Alive(moved))
            routines_[i] = std::move(moved);
        else
            for (auto h : moved.stack) h.destroy();
    }
    // Swept only after the walk, so indexes hold throughout. This also clears records emptied by
    // StopRoutine and StopRoutines.
    std::erase_if(routines_, [](const RoutineRecord& r) { return r.stack.empty(); });
}

WaitAwaiter Await(std::shared_ptr<AsyncOperation> operation) {
    Wait w{Wait::Kind::Operation};
    // The wait shares ownership, so the operation lives at least as long as it is awaited. A null
    // one counts as done, and the routine goes on at its next pass.
    w.operation = std::move(operation);
    return {std::move(w)};
}

}  // namespace engine
