#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// The only writer of the engine's time scale. Callers set the scale they want; any number of
/// lock holders keep it at 0 until the last lets go.
class TimeManager : public engine::Component {
public:
    float preTimeScale = 1;
    std::vector<engine::Ref<engine::SceneObject>> lockTimeFreezeItems;
    bool initialised = false;
    bool willDestroy = false;

    static inline engine::RunLocal<engine::Ref<TimeManager>> instance;
    static inline engine::RunLocal<bool> dontDestroyOnLoad{true};

    /// 0 while any lock is held, else the scale last asked for.
    static float scale();
    static void set_scale(float value);
    static bool IsTimeFreeze();
    static void FreezeTime(engine::SceneObject& item);
    static void UnFreezeTime(engine::SceneObject& item);
    static TimeManager& Instance();
    static TimeManager& GetInstance();
    static TimeManager* UnSafeInstance();

    int lockTimeFreezeItemsCount() const { return static_cast<int>(lockTimeFreezeItems.size()); }

    static void Describe(engine::Type<TimeManager>& type);

    void Update() override;

protected:
    void OnCreate() override;
    virtual void Init();
    bool WillBeDestroyed() const { return willDestroy; }

private:
    static std::mutex& InstanceLock();
};

/// Holds a time lock for its own object while that object is enabled.
class TimeFreezer : public engine::Component {
public:
    bool alwaysFreeze = false;
    bool alwaysUnFreeze = false;
    std::vector<std::string> freezeTimeSceneKeywords;

    void CheckFreezeTime();
    void CheckUnFreezeTime();
    bool CheckSceneKeywords() const;
    void FreezeTime();
    void UnFreezeTime();
    void FreezeTime(engine::SceneObject& item);
    void UnFreezeTime(engine::SceneObject& item);

    static void Describe(engine::Type<TimeFreezer>& type);

    void OnEnable() override { CheckFreezeTime(); }
    void OnDisable() override { CheckUnFreezeTime(); }
};
