#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class SceneObject;

/// A loaded scene: its root objects in order and the settings its file gives (light, fog...).
class Scene {
public:
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    const Value& Settings() const { return settings_; }
    Value& Settings() { return settings_; }
    bool IsLoaded() const { return loaded_; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;
    friend class Builder;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = true;
    Value settings_;
    std::vector<SceneObject*> roots_;
};

enum class LoadMode { Single, Additive };

/// An asynchronous scene load. Progress is true progress; with activation held back it stops
/// at 0.9 until allowed.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    /// Set when the scene could not be loaded.
    const std::string& Error() const { return error_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

}  // namespace engine
