#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

class Builder;
class Engine;
class SceneObject;
class Transform;

/// Scenes in build order: loading them at once, additively, or asynchronously with the
/// activation held back; and the scene of objects that survive a change.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    const std::vector<std::string>& BuildOrder() const;
    /// -1 when the scene is not in the build order.
    int BuildIndexOf(std::string_view name) const;
    /// "" when there is no such index.
    std::string NameAt(int buildIndex) const;
    bool Exists(std::string_view name) const;

    Scene* Active() const { return active_; }
    std::string ActiveName() const;
    void SetActive(Scene& scene) { active_ = &scene; }
    Scene* Find(std::string_view name) const;
    /// Loaded scenes in load order, the survivors' scene last.
    std::vector<Scene*> Loaded() const;
    Scene& Survivors() { return *survivors_; }
    /// The name of the scene loaded last.
    const std::string& LastLoaded() const { return lastLoaded_; }
    /// Scenes activated so far in this run.
    int LoadCount() const { return loadCount_; }

    /// Loads at the end of this frame; a later request in the same frame wins.
    void Load(std::string_view name, LoadMode mode = LoadMode::Single);
    void Load(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Loads at once. Throws ContentError when the scene is broken or missing.
    Scene& LoadNow(std::string_view name, LoadMode mode = LoadMode::Single);
    /// Starts a load spread over the coming frames.
    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    void Unload(Scene& scene);

    /// Step 4 of the frame: pending loads and activations.
    void Process();
    /// Adds a root object to a scene (null: the active scene).
    void AddRoot(SceneObject& object, Scene* scene);
    /// An empty scene to put objects into when none is loaded.
    Scene& EnsureActive();

private:
    struct AsyncLoad;
    Scene& Activate(const std::string& name, LoadMode mode, const std::vector<SceneObject*>& roots, Value settings);
    void StepAsync(AsyncLoad& load);
    /// The scene's file with the scene it is made "from" spelled out (see LoadNow).
    Value ExpandedFile(std::string_view name, int depth = 0);
    /// Builds entry `index` of an expanded file: a new root, or an override of one built before.
    static void BuildEntry(Builder& builder, const Value& entry, std::vector<SceneObject*>& byEntry,
                           std::vector<SceneObject*>& roots);

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    std::string lastLoaded_;
    int loadCount_ = 0;
    std::string pendingName_;
    LoadMode pendingMode_ = LoadMode::Single;
    bool hasPending_ = false;
    std::vector<std::unique_ptr<AsyncLoad>> async_;
};

}  // namespace engine
