#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

/// The shell's confirm and tip dialog. It answers by calling the caller's own methods by name
/// on the caller's object: one for yes, optionally one for no. Only one is open at a time.
class InfoWindowsCtrl : public engine::Component {
public:
    static constexpr const char* notAdCheckinternet = "Please check your internet connection!";
    static constexpr const char* kTemplate = "Dialog";
    /// Every scene that opens a dialog has an active object of this name to hold it.
    static constexpr const char* kHolder = "FWindow";

    engine::Ref<engine::Text> info;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::SceneObject> messTarget;
    std::string messFunction;
    std::string noFunction;
    engine::Ref<engine::SceneObject> ok;
    engine::Ref<engine::SceneObject> yes;
    engine::Ref<engine::SceneObject> no;

    static inline engine::RunLocal<engine::Ref<InfoWindowsCtrl>> sington;

    /// Opens the dialog: a tip with one ok button, or a question with yes and no.
    static InfoWindowsCtrl* AddInfo(engine::SceneObject* target, const std::string& info,
                                    const std::string& yesFunction, bool isTip, const std::string& nofunction);
    void OnYes();
    void OnNo();

    static void Describe(engine::Type<InfoWindowsCtrl>& type);

private:
    void Answer(const std::string& method);
    void Close();
};

/// A general box with callbacks: a tip with one button, a yes/no question, two options with a
/// cancel button, and the star-rating panel. It stays open until closed.
class MessageBox : public engine::Component {
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplate = "MessageBox";

    engine::Ref<engine::SceneObject> okButton;
    engine::Ref<engine::Text> okButtonText;
    Action okAction;
    engine::Ref<engine::SceneObject> yesButton;
    engine::Ref<engine::Text> yesButtonText;
    Action yesAction;
    engine::Ref<engine::SceneObject> noButton;
    engine::Ref<engine::Text> noButtonText;
    Action noAction;
    engine::Ref<engine::SceneObject> cancelButton;
    Action cancelAction;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> rateText;
    engine::Ref<engine::SceneObject> messageBoxRoot;
    engine::Ref<engine::SceneObject> starRoot;

    static inline engine::RunLocal<engine::Ref<MessageBox>> _instance;

    static MessageBox* Instance();
    static MessageBox* ShowTip(const std::string& message, const std::string& ok, Action okCallBackAction);
    static MessageBox* ShowYesNoDialog(const std::string& message, const std::string& yes, Action yesCallBackAction,
                                       const std::string& no, Action noCallBackAction);
    static MessageBox* ShowOptions(const std::string& message, const std::string& option1, Action option1CallBackAction,
                                   const std::string& option2, Action option2CallBackAction,
                                   Action cancelCallBackAction);
    static MessageBox* ShowRatepanel(const std::string& ratestring);

    void Show(const std::string& message, const std::string& yes, Action yesCallBackAction, const std::string& no,
              Action noCallBackAction, Action closeCallBackAction);
    /// Runs the action of the button pressed; the box stays open.
    void OnButtonClick(engine::SceneObject* evt);
    void CloseMessageBox();

    static void Describe(engine::Type<MessageBox>& type);
    void OnCreate() override;

private:
    void ShowPart(bool message);
};

/// Tells the player, once each time it happens, that progress is not being saved (a read-only or
/// full save folder, another copy of the game on the same save). It waits for the menus, so
/// a level being driven is not covered.
class SaveNotice : public engine::Component {
public:
    int shown = 0;  ///< The store's trouble count already told.
    /// Other news for the player (a broken game file), shown in the same way, oldest first.
    std::vector<std::string> notes;
    engine::Ref<MessageBox> box;  ///< The box now waiting for its OK.

    /// Adds the notice for the whole run.
    static void Install(engine::Engine& engine);
    /// Shows `text` in the next menu, until the player presses OK.
    static void Tell(std::string text);
    static void Describe(engine::Type<SaveNotice>& type);
    void Update() override;

private:
    bool MenuShows();
    void Show(const std::string& text, std::function<void(SaveNotice&)> told);
};

/// The test scene's buttons for the three forms of the box.
class MessageBoxDemo : public engine::Component {
public:
    void ShowOkTip();
    void ShowYesNo();
    void ShowOption();
    void ShowMessage(const std::string& text);
    static void Describe(engine::Type<MessageBoxDemo>& type);
};
