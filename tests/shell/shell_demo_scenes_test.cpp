// The shell's demo scenes, opened as a tester opens them (--scene NAME) and played through their
// buttons: the dialog bench with its clicking buttons, and the test scene's scene switcher.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_system.h"
#include "shell/dialogs.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "support/test_game.h"
#include "ui/drop_down_item.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// Presses and releases on the middle of what is at `path`, through real hit testing.
void TapAt(TestGame& game, engine::SceneObject& object) {
    auto& widgets = game->Get<engine::WidgetSystem>();
    // The layout is brought up to date first, so that the centre is taken from where the object is
    // now and not from where it was before the last change.
    widgets.Layout();
    engine::Vec2 at = widgets.ScreenCenter(*object.GetComponent<engine::RectTransform>());
    engine::Input::Get().QueuePointer(0, at, true);
    // The press gets a frame of its own before the release is queued, so the two never arrive
    // together. The two frames after the release let its effects show.
    game.Frames(1);
    engine::Input::Get().QueuePointer(0, at, false);
    game.Frames(2);
}

void Tap(TestGame& game, const std::string& path) {
    auto* o = game->Find(path);
    // A failed assertion leaves only this helper. The calling test goes on with its next line.
    ASSERT_NE(o, nullptr) << path;
    TapAt(game, *o);
}

/// The text that the open message box shows, and its buttons by their labels.
std::string Message() {
    auto* box = engine::Engine::Current().FindObjectOfType<MessageBox>();
    // No box, an inactive box and a box without a text field all give the same empty result.
    return box && box->Object().IsActive() && box->messageText ? box->messageText->GetText() : "";
}

void Press(TestGame& game, const std::string& label) {
    auto* box = game->FindObjectOfType<MessageBox>();
    ASSERT_NE(box, nullptr) << "no box open for \"" << label << "\"";
    // The button is chosen by the label it shows, not by its role, so the caller need not know
    // which of the three is in use. The cancel button is not searched, and the test taps that one
    // directly.
    for (auto* button : {box->okButton.Get(), box->yesButton.Get(), box->noButton.Get()}) {
        auto* text = button ? button->GetComponentInChildren<engine::Text>() : nullptr;
        if (button && button->IsActive() && text && text->GetText() == label) return TapAt(game, *button);
    }
    FAIL() << "no button \"" << label << "\" on the box saying \"" << Message() << "\"";
}

}  // namespace

TEST(ShellDemoScenes, TheDialogBenchShowsEachFormOfTheBoxAndItsButtonsClick) {
    TestGame game;
    game->Scenes().LoadNow("MessageBoxDemo");
    game.Frames(2);
    auto* clicks = game->Find("Canvas/Buttons/OkTip")->GetComponent<ButtonSound>();
    // The sound source is dereferenced right after the first tap, so a missing component, source
    // or clip has to stop the test here.
    ASSERT_TRUE(clicks && clicks->source && clicks->source->clip);

    Tap(game, "Canvas/Buttons/OkTip");
    EXPECT_TRUE(clicks->source->IsPlaying()) << "the button clicks under the finger";
    EXPECT_EQ(Message(), "this is a tip!");
    // The same label is pressed twice: first on the tip, which brings up the answer, then on the
    // answer itself.
    Press(game, "Get it");
    EXPECT_EQ(Message(), "You click Ok");
    Press(game, "Get it");
    EXPECT_EQ(Message(), "") << "the answer closes with its button";

    Tap(game, "Canvas/Buttons/YesNo");
    EXPECT_EQ(Message(), "Do you want to have a test!");
    Press(game, "No");
    EXPECT_EQ(Message(), "You click No");
    Press(game, "Get it");

    Tap(game, "Canvas/Buttons/Options");
    EXPECT_EQ(Message(), "Which one would you choose?");
    // Asserted before use, since the next step dereferences both the box and its cancel button.
    auto* box = game->FindObjectOfType<MessageBox>();
    ASSERT_TRUE(box && box->cancelButton && box->cancelButton->IsActive()) << "two choices and a way out";
    TapAt(game, *box->cancelButton);
    EXPECT_EQ(Message(), "You just give up!");
    Press(game, "Get it");

    Tap(game, "Canvas/Buttons/Message");
    EXPECT_EQ(Message(), "Messages take any text.");
    // Read last, so that a fault raised by any of the steps above is counted.
    EXPECT_EQ(game->Faults(), 0);
}

TEST(ShellDemoScenes, TheTestScenesDropDownSwitchesScenes) {
    TestGame game;
    game->Scenes().LoadNow("SDKDemoScene");
    game.Frames(2);
    auto* drop = game->Find("Canvas/Scenes")->GetComponent<DropDownItem>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->Value(), "SDKDemoScene") << "it opens on the scene shown";
    ASSERT_GE(drop->itemButtons.size(), 10u);

    // Unfold the list and choose the dialog bench, as a tester does.
    drop->ToggleFold(false);  // What its header does.
    game.Run(0.5s);           // The list has unfolded.
    // Stays null when no item carries the wanted text, which the assertion below catches. Empty
    // slots in the list are skipped.
    engine::SceneObject* entry = nullptr;
    for (auto& item : drop->itemButtons)
        if (item && item->text() == "MessageBoxDemo") entry = &item->Object();
    // The entry must be active as well as present, because the tap goes to a screen position and
    // needs the unfolded item to be there.
    ASSERT_TRUE(entry && entry->IsActive());
    TapAt(game, *entry);
    game.Frames(3);
    EXPECT_EQ(game->Scenes().ActiveName(), "MessageBoxDemo");
    // The button is found by its path in the scene now shown. Nothing taken from the earlier
    // scene, such as the drop-down or its entry, is used after the switch.
    Tap(game, "Canvas/Buttons/Back");
    game.Frames(3);
    EXPECT_EQ(game->Scenes().ActiveName(), "SDKDemoScene");
    EXPECT_EQ(game->Faults(), 0);
}
