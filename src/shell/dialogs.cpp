/*
 * Shows the modal boxes of the menus. InfoWindowsCtrl makes a new dialog for each request and
 * answers by sending a named message to a target object. MessageBox is one reused box that Show
 * refills with texts and callbacks; a click runs the matching callback, and closing is left to
 * that callback. SaveNotice outlives scene changes and uses MessageBox to report queued notes and
 * the settings store's trouble, one at a time and outside play and loading. MessageBoxDemo tries
 * out the forms of the box.
 */
#include "shell/dialogs.h"

// Reachable by name: InfoWindowsCtrl's "OnYes", "OnNo"; MessageBox's "CloseMessageBox";
// MessageBoxDemo's "ShowOkTip", "ShowYesNo", "ShowOption", "ShowMessage".

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "shell/scene_changes.h"

namespace {

engine::Engine& Game() { return engine::Engine::Current(); }

// Hides by scaling to zero, so the button object stays active, unlike with SetActive below.
void SetShown(engine::SceneObject* button, bool shown) {
    if (button) button->GetTransform().SetLocalScale(engine::Vec3(shown ? 1.0f : 0.0f));
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- Confirm and tip dialog ----

InfoWindowsCtrl* InfoWindowsCtrl::AddInfo(engine::SceneObject* target, const std::string& info,
                                          const std::string& yesFunction, bool isTip, const std::string& nofunction) {
    // One dialog at a time: an open one is removed without sending either of its answers. This
    // happens before anything can fail, so a null return also means that the earlier dialog is
    // gone.
    auto& engine = Game();
    if (auto* open = sington->Get()) {
        open->Object().SetActive(false);
        engine.Destroy(open->Object());
        *sington = {};
    }
    engine::SceneObject* holder = engine.Find(kHolder);
    if (!holder) {
        engine::LogError(std::string("InfoWindowsCtrl: this scene has no active ") + kHolder + " to hold a dialog");
        return nullptr;
    }
    engine::SceneObject* o = engine.Instantiate(kTemplate, &holder->GetTransform());
    auto* dialog = o ? o->GetComponent<InfoWindowsCtrl>() : nullptr;
    if (!dialog) {
        // A template without the component would leave an object on screen that nobody could
        // close.
        if (o) engine.Destroy(*o);
        return nullptr;
    }
    *sington = engine::Ref<InfoWindowsCtrl>(dialog);
    o->GetTransform().SetLocalScale(engine::Vec3(1));
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&o->GetTransform())) rect->SetAnchoredPosition({0, 0});

    SetText(dialog->info, info);
    // Held as a reference because the target may be gone by the time a button is pressed; Answer
    // checks for that.
    dialog->messTarget = engine::Ref<engine::SceneObject>(target);
    dialog->messFunction = yesFunction;
    dialog->noFunction = nofunction;
    // A tip shows ok at scale 1 with yes and no at 0; a question shows the reverse.
    SetShown(dialog->ok.Get(), isTip);
    SetShown(dialog->yes.Get(), !isTip);
    SetShown(dialog->no.Get(), !isTip);
    return dialog;
}

// The empty name is tested before the target, so a tip opened with a null target logs no error.
void InfoWindowsCtrl::Answer(const std::string& method) {
    // The ok button of a tip has no answer to send.
    if (method.empty()) return;
    if (auto* target = messTarget.Get())
        target->SendMessage(method);
    else
        engine::LogError("InfoWindowsCtrl: the object to answer with " + method + " is gone");
}

// Closing comes first so that sington is already empty when the answer runs: a handler that opens
// the next dialog through AddInfo does not find this one to remove.
void InfoWindowsCtrl::OnYes() {
    std::string method = messFunction;
    Close();
    Answer(method);
}

void InfoWindowsCtrl::OnNo() {
    std::string method = noFunction;
    Close();
    Answer(method);
}

// Clears sington only when it still points here, so closing an older dialog cannot drop the
// reference to a newer one.
void InfoWindowsCtrl::Close() {
    if (sington->Get() == this) *sington = {};
    Object().SetActive(false);
    GetEngine().Destroy(Object());
}

void InfoWindowsCtrl::Describe(engine::Type<InfoWindowsCtrl>& type) {
    using I = InfoWindowsCtrl;
    type.Field("info", &I::info)
        .Field("body", &I::body)
        .Field("ok", &I::ok)
        .Field("yes", &I::yes)
        .Field("no", &I::no)
        .State("messTarget", &I::messTarget)
        .State("messFunction", &I::messFunction)
        .State("noFunction", &I::noFunction)
        .Method("OnYes", &I::OnYes)
        .Method("OnNo", &I::OnNo);
}

// ---- Message box ----

MessageBox* MessageBox::Instance() {
    // Tries the remembered box, then one found among the existing objects, then a new one from the
    // template. A failure is not remembered, so the next call tries again; callers must expect
    // null.
    if (auto* live = _instance->Get()) return live;
    auto& engine = Game();
    MessageBox* box = engine.FindObjectOfType<MessageBox>(true);
    if (!box) {
        engine::SceneObject* o = engine.Instantiate(kTemplate);
        box = o ? o->GetComponent<MessageBox>() : nullptr;
    }
    if (box) *_instance = engine::Ref<MessageBox>(box);
    return box;
}

void MessageBox::OnCreate() {
    // Every button answers through OnButtonClick with itself.
    for (const auto* ref : {&okButton, &yesButton, &noButton, &cancelButton}) {
        engine::SceneObject* o = ref->Get();
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        engine::Ref<engine::SceneObject> pressed(o);
        engine::Ref<MessageBox> self(this);
        // The listener holds references instead of raw pointers, so a click that arrives after the
        // box has gone does nothing.
        button->onClick.AddListener([self, pressed] {
            if (auto* box = self.Get()) box->OnButtonClick(pressed.Get());
        });
    }
}

// Message part and star part exclude each other; one of the two roots is switched on and the other
// off.
void MessageBox::ShowPart(bool message) {
    SetActive(messageBoxRoot, message);
    SetActive(starRoot, !message);
}

void MessageBox::Show(const std::string& message, const std::string& yes, Action yesCallBackAction,
                      const std::string& no, Action noCallBackAction, Action closeCallBackAction) {
    // An empty `no` selects the single-button form, where the yes text and callback go to the ok
    // button. ShowTip(text, "OK", f) thus shows "OK" alone and stores f in okAction.
    ShowPart(true);
    SetText(messageText, message);
    // Must be tested before the move on the next line, after which the parameter can no longer be
    // relied on.
    SetActive(cancelButton, static_cast<bool>(closeCallBackAction));
    cancelAction = std::move(closeCallBackAction);
    if (no.empty()) {
        SetActive(noButton, false);
        SetActive(yesButton, false);
        // Drops the callbacks of an earlier call, along with whatever they captured.
        noAction = nullptr;
        yesAction = nullptr;
        SetActive(okButton, true);
        SetText(okButtonText, yes);
        okAction = std::move(yesCallBackAction);
    } else {
        SetActive(noButton, true);
        SetText(noButtonText, no);
        noAction = std::move(noCallBackAction);
        SetActive(yesButton, true);
        SetText(yesButtonText, yes);
        yesAction = std::move(yesCallBackAction);
        SetActive(okButton, false);
        okAction = nullptr;
    }
    // Activated last, once texts, buttons and actions all belong to this request.
    Object().SetActive(true);
}

MessageBox* MessageBox::ShowTip(const std::string& message, const std::string& ok, Action okCallBackAction) {
    auto* box = Instance();
    if (box) box->Show(message, ok, std::move(okCallBackAction), "", nullptr, nullptr);
    return box;
}

MessageBox* MessageBox::ShowYesNoDialog(const std::string& message, const std::string& yes, Action yesCallBackAction,
                                        const std::string& no, Action noCallBackAction) {
    auto* box = Instance();
    if (box) box->Show(message, yes, std::move(yesCallBackAction), no, std::move(noCallBackAction), nullptr);
    return box;
}

// Both options use the yes and no buttons; a null cancel callback leaves the cancel button hidden.
MessageBox* MessageBox::ShowOptions(const std::string& message, const std::string& option1,
                                    Action option1CallBackAction, const std::string& option2,
                                    Action option2CallBackAction, Action cancelCallBackAction) {
    auto* box = Instance();
    if (box)
        box->Show(message, option1, std::move(option1CallBackAction), option2, std::move(option2CallBackAction),
                  std::move(cancelCallBackAction));
    return box;
}

MessageBox* MessageBox::ShowRatepanel(const std::string& ratestring) {
    auto* box = Instance();
    if (!box) return nullptr;
    // Only the rating text is filled in; button texts and actions stay as the last Show left them.
    SetText(box->rateText, "Show your love by giving " + ratestring + " 5 stars! Or tell us what do you think.");
    box->ShowPart(false);
    box->Object().SetActive(true);
    return box;
}

void MessageBox::OnButtonClick(engine::SceneObject* evt) {
    // Without this, a null object would match the first button reference that is unset, since both
    // sides would compare as null.
    if (!evt) return;
    // Copied first: an action may show the box again and replace its actions.
    if (evt == okButton.Get()) {
        if (Action a = okAction) a();
    } else if (evt == yesButton.Get()) {
        if (Action a = yesAction) a();
    } else if (evt == noButton.Get()) {
        if (Action a = noAction) a();
    } else if (evt == cancelButton.Get()) {
        if (Action a = cancelAction) a();
    }
}

void MessageBox::CloseMessageBox() {
    if (_instance->Get() == this) *_instance = {};
    Object().SetActive(false);
    GetEngine().Destroy(Object());
}

void MessageBox::Describe(engine::Type<MessageBox>& type) {
    using M = MessageBox;
    type.Field("okButton", &M::okButton)
        .Field("okButtonText", &M::okButtonText)
        .Field("yesButton", &M::yesButton)
        .Field("yesButtonText", &M::yesButtonText)
        .Field("noButton", &M::noButton)
        .Field("noButtonText", &M::noButtonText)
        .Field("cancelButton", &M::cancelButton)
        .Field("messageText", &M::messageText)
        .Field("rateText", &M::rateText)
        .Field("messageBoxRoot", &M::messageBoxRoot)
        .Field("starRoot", &M::starRoot)
        .Method("CloseMessageBox", &M::CloseMessageBox);
}

// ---- Saving ----

void SaveNotice::Install(engine::Engine& engine) {
    // The object must survive scene loads, because notes wait in it until a menu can show them.
    engine::SceneObject& o = engine.CreateObject("SaveNotice");
    o.AddComponent<SaveNotice>();
    engine.DontDestroyOnLoad(o);
}

void SaveNotice::Describe(engine::Type<SaveNotice>& type) { type.State("shown", &SaveNotice::shown); }

// Appends at the back, so the note now on screen stays at the front. Without an installed notice
// the text is dropped.
void SaveNotice::Tell(std::string text) {
    if (auto* notice = engine::Engine::Current().FindObjectOfType<SaveNotice>())
        notice->notes.push_back(std::move(text));
}

bool SaveNotice::MenuShows() {
    auto& engine = GetEngine();
    // Before the first scene has loaded there is nothing yet to show a box in: what is shown in
    // the empty start-up scene goes with it.
    if (engine.Scenes().LastLoaded().empty()) return false;
    const std::string& scene = engine.Scenes().ActiveName();
    // These are exact scene names. A living ChangeScene object also counts as no menu, so no box
    // opens in the middle of a change.
    return scene != "ingame" && scene != "Loading" && scene != "Spalsh_QNG" && !engine.FindObjectOfType<ChangeScene>();
}

void SaveNotice::Update() {
    // A box on screen is waiting for its OK; one that went with its scene before it was pressed
    // is shown again in the next menu.
    if (box) return;
    if (!MenuShows()) return;
    const auto& store = GetEngine().Settings();
    if (!notes.empty()) {
        // The note is erased on OK, not on showing, so one whose box vanished with its scene is
        // still queued.
        Show(notes.front(), [](SaveNotice& self) { self.notes.erase(self.notes.begin()); });
        return;
    }
    // `shown` is the trouble count already acknowledged. With shown 1 and a count of 3, one box
    // appears and its OK sets shown to 3.
    if (store.TroubleCount() <= shown || store.Trouble().empty()) return;
    // Captured when the box opens: if the count rises from 3 to 4 while it is up, OK stores 3 and
    // the fourth brings another box.
    int count = store.TroubleCount();
    Show(store.Trouble(), [count](SaveNotice& self) { self.shown = count; });
}

void SaveNotice::Show(const std::string& text, std::function<void(SaveNotice&)> told) {
    engine::Ref<SaveNotice> self(this);
    auto* shownBox = MessageBox::ShowTip(text, "OK", [self, told] {
        // Marked as told before the box closes; otherwise Update would find the same text still
        // pending and show it again.
        if (self) told(*self);
        if (auto* b = MessageBox::Instance()) b->CloseMessageBox();
    });
    // If no box could be made the reference stays empty, and Update tries again on the next frame.
    box = engine::Ref<MessageBox>(shownBox);
}

// ---- Demo scene ----

namespace {
// The bench's answers close the box with their button, so that the next form can be tried.
void Tip(const std::string& text) {
    MessageBox::ShowTip(text, "Get it", [] {
        if (auto* box = MessageBox::Instance()) box->CloseMessageBox();
    });
}
}  // namespace

void MessageBoxDemo::ShowOkTip() {
    // The answer calls Tip, which refills the same box with the result; the "Get it" of that
    // second text closes it.
    MessageBox::ShowTip("this is a tip!", "Get it", [] { Tip("You click Ok"); });
}

void MessageBoxDemo::ShowYesNo() {
    MessageBox::ShowYesNoDialog(
        "Do you want to have a test!", "Yes", [] { Tip("You click Yes"); }, "No", [] { Tip("You click No"); });
}

// Passes a cancel callback, so this form also shows the cancel button.
void MessageBoxDemo::ShowOption() {
    MessageBox::ShowOptions(
        "Which one would you choose?", "Die", [] { Tip("You choose Die"); }, "Live", [] { Tip("You choose Live"); },
        [] { Tip("You just give up!"); });
}

void MessageBoxDemo::ShowMessage(const std::string& text) { Tip(text); }

void MessageBoxDemo::Describe(engine::Type<MessageBoxDemo>& type) {
    type.Method("ShowOkTip", &MessageBoxDemo::ShowOkTip)
        .Method("ShowYesNo", &MessageBoxDemo::ShowYesNo)
        .Method("ShowOption", &MessageBoxDemo::ShowOption)
        .Method("ShowMessage", &MessageBoxDemo::ShowMessage);
}
