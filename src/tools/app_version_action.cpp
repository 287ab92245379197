#include "tools/app_version_action.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"

void AppVersionAction::SetVersionActions() {
    // No version so far has needed a one-time action.
    std::vector<VersionAction> actions;
    VersionAction::CheckAndInvoke(actions);
}

void AppVersionAction::VersionAction::CheckAndInvoke(const std::vector<VersionAction>& versionActions) {
    for (const auto& action : versionActions) action.CheckAndInvokeVersionAction();
    engine::LogInfo("End VersionAction Checker");
}

void AppVersionAction::VersionAction::CheckAndInvokeVersionAction() const {
    auto& store = engine::Engine::Current().Settings();
    std::string key = prefsKey();
    if (store.GetInt(key, 0) == 1) {
        engine::LogInfo(key + " Has Been Invoke Addition Action");
        return;
    }
    // Marked first: an action that fails part-way is not tried again.
    store.SetInt(key, 1);
    try {
        engine::LogInfo(key + " begin Invoke Addition Action");
        if (!additionAction) throw std::bad_function_call();
        additionAction();
        engine::LogInfo(key + " end Invoke Addition Action");
    } catch (const std::exception& e) {
        engine::LogInfo(key + " exception Invoke Addition Action : " + e.what());
    } catch (...) {
        // Whatever an action throws stays inside it: the other actions and the start go on.
        engine::LogInfo(key + " exception Invoke Addition Action : unknown exception");
    }
}

void AppVersionAction::Describe(engine::Type<AppVersionAction>& type) {
    type.Method("SetVersionActions", &AppVersionAction::SetVersionActions)
        .Method("VersionCode_1_Action", &AppVersionAction::VersionCode_1_Action)
        .Method("VersionCode_2_Action", &AppVersionAction::VersionCode_2_Action);
}
