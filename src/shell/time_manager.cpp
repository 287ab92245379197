/*
 * Combines a wanted time scale with a list of lock holders and writes the result to the engine
 * clock. set_scale stores the wanted value, FreezeTime and UnFreezeTime edit the holder list, and
 * Update applies both, so a new lock reaches the clock at the next Update although scale() reports
 * 0 at once. The static calls work on one shared manager, which GetInstance finds or creates.
 * TimeFreezer takes and releases a lock as its object is enabled and disabled, subject to its
 * flags and the active scene's name.
 */
#include "shell/time_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace {
engine::Clock& GameClock() { return engine::Engine::Current().GetClock(); }
}  // namespace

std::mutex& TimeManager::InstanceLock() {
    static std::mutex lock;
    return lock;
}

float TimeManager::scale() {
    TimeManager& m = Instance();
    return m.lockTimeFreezeItems.empty() ? m.preTimeScale : 0.0f;
}

// While a lock is held the value is only remembered; Update writes it to the clock once the list
// is empty.
void TimeManager::set_scale(float value) {
    TimeManager& m = Instance();
    m.preTimeScale = value;
    if (m.lockTimeFreezeItems.empty() && GameClock().timeScale != value) GameClock().timeScale = value;
}

// Also true without any lock when the scale asked for is itself 0.001 or less.
bool TimeManager::IsTimeFreeze() { return scale() <= 0.001f; }

void TimeManager::FreezeTime(engine::SceneObject& item) {
    TimeManager& m = Instance();
    // One entry per object: freezing twice with the same item still takes a single UnFreezeTime to
    // let go.
    if (std::find(m.lockTimeFreezeItems.begin(), m.lockTimeFreezeItems.end(), &item) == m.lockTimeFreezeItems.end())
        m.lockTimeFreezeItems.emplace_back(&item);
}

void TimeManager::UnFreezeTime(engine::SceneObject& item) {
    // Asks without creating: where no manager exists there is no lock to release.
    TimeManager* m = UnSafeInstance();
    if (!m) return;
    std::erase_if(m->lockTimeFreezeItems, [&](const auto& r) { return r.Get() == &item; });
}

TimeManager& TimeManager::Instance() { return GetInstance(); }

TimeManager& TimeManager::GetInstance() {
    if (*instance) return **instance;
    std::lock_guard guard(InstanceLock());
    auto& engine = engine::Engine::Current();
    auto found = engine.FindObjectsOfType<TimeManager>(true);
    if (!found.empty()) {
        instance = engine::Ref<TimeManager>(found.front());
        for (size_t i = 1; i < found.size(); ++i) engine.Destroy(found[i]->Object());
    } else {
        engine::SceneObject& o = engine.CreateObject("TimeManager");
        auto& m = o.AddComponent<TimeManager>();
        instance = engine::Ref<TimeManager>(&m);
        m.Init();
    }
    return **instance;
}

TimeManager* TimeManager::UnSafeInstance() { return instance->Get(); }

void TimeManager::OnCreate() {
    if (*instance && instance->Get() != this) {
        // A surplus manager marks itself so that its Update leaves the clock alone for as long as
        // it still exists.
        willDestroy = true;
        GetEngine().Destroy(Object());
        return;
    }
    if (!*instance) {
        instance = engine::Ref<TimeManager>(this);
        Init();
    }
    if (*dontDestroyOnLoad) GetEngine().DontDestroyOnLoad(Object());
}

void TimeManager::Init() {
    // GetInstance and OnCreate can both get here for one manager; only the first call adopts the
    // clock's scale as the wanted one.
    if (initialised) return;
    initialised = true;
    preTimeScale = GameClock().timeScale;
    Object().SetName("TimeManager");
}

void TimeManager::Update() {
    if (willDestroy) return;
    auto& clock = GameClock();
    if (lockTimeFreezeItems.empty()) {
        float wanted = preTimeScale;
        if (clock.timeScale != wanted) {
            clock.timeScale = wanted;
            engine::LogInfo("Fix TimeSale :" + engine::ShortestText(wanted));
        }
        return;
    }
    // The clock stays at 0 for this frame even if the loop below empties the list; the next Update
    // restores preTimeScale.
    clock.timeScale = 0;
    for (size_t i = 0; i < lockTimeFreezeItems.size(); ++i) {
        if (!lockTimeFreezeItems[i]) {
            lockTimeFreezeItems.erase(lockTimeFreezeItems.begin() + static_cast<long>(i));
            // Stepping back keeps the entry that slid into the gap from being skipped. At i = 0
            // the unsigned index wraps round and ++i brings it back to 0.
            --i;
        }
    }
}

void TimeManager::Describe(engine::Type<TimeManager>& type) {
    type.State("preTimeScale", &TimeManager::preTimeScale)
        .State("lockTimeFreezeItems", &TimeManager::lockTimeFreezeItems)
        .State("initialised", &TimeManager::initialised)
        .State("willDestroy", &TimeManager::willDestroy);
}

void TimeFreezer::CheckFreezeTime() {
    if (alwaysFreeze || CheckSceneKeywords()) FreezeTime();
}

void TimeFreezer::CheckUnFreezeTime() {
    if (alwaysUnFreeze || CheckSceneKeywords()) UnFreezeTime();
}

// Matches by substring, ignoring ASCII case: the keyword "garage" fits a scene named
// "MainGarage2". An empty keyword fits every scene, an empty list fits none.
bool TimeFreezer::CheckSceneKeywords() const {
    std::string scene = engine::ToUpperAscii(GetEngine().Scenes().ActiveName());
    for (const auto& k : freezeTimeSceneKeywords)
        if (scene.find(engine::ToUpperAscii(k)) != std::string::npos) return true;
    return false;
}

void TimeFreezer::FreezeTime() { FreezeTime(Object()); }
void TimeFreezer::UnFreezeTime() { UnFreezeTime(Object()); }
void TimeFreezer::FreezeTime(engine::SceneObject& item) { TimeManager::FreezeTime(item); }
void TimeFreezer::UnFreezeTime(engine::SceneObject& item) { TimeManager::UnFreezeTime(item); }

void TimeFreezer::Describe(engine::Type<TimeFreezer>& type) {
    type.Field("alwaysFreeze", &TimeFreezer::alwaysFreeze)
        .Field("alwaysUnFreeze", &TimeFreezer::alwaysUnFreeze)
        .Field("freezeTimeSceneKeywords", &TimeFreezer::freezeTimeSceneKeywords)
        .Method("FreezeTime", static_cast<void (TimeFreezer::*)()>(&TimeFreezer::FreezeTime))
        .Method("UnFreezeTime", static_cast<void (TimeFreezer::*)()>(&TimeFreezer::UnFreezeTime));
}
