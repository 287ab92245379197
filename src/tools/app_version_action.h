#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// Runs actions that must happen once per installation for an application version. A flag in
/// the settings store, set before the action starts, keeps each from ever running again.
class AppVersionAction : public engine::Component {
public:
    class VersionAction {
    public:
        std::string versionName;
        std::string versionCode;
        std::function<void()> additionAction;

        VersionAction(std::string name, std::string code, std::function<void()> action)
            : versionName(std::move(name)), versionCode(std::move(code)), additionAction(std::move(action)) {}

        /// The settings-store key of this action's flag.
        std::string prefsKey() const { return "VersionAction (" + versionName + ":" + versionCode + ")"; }

        static void CheckAndInvoke(const std::vector<VersionAction>& versionActions);
        void CheckAndInvokeVersionAction() const;
    };

    void SetVersionActions();
    void VersionCode_1_Action() {}
    void VersionCode_2_Action() {}

    static void Describe(engine::Type<AppVersionAction>& type);
    void Start() override { SetVersionActions(); }
};
