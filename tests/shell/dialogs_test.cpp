/*
 * Drives the two kinds of dialog, InfoWindowsCtrl and MessageBox, through their buttons and checks
 * who hears the answer. The first answers by calling a method by name on the asking object, so
 * Asker registers two methods and counts the calls. The second runs the function objects it was
 * given, which here add words to a list. The fixture loads a scene and the window that the confirm
 * dialogs are put under before any test asks a question.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "shell/dialogs.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

/// Answers the confirm dialog by name.
class Asker : public engine::Component {
public:
    int yes = 0, no = 0;
    void BuyYes() { ++yes; }
    void OnClick() { ++no; }
    // Gives the methods the names under which a dialog can call them; a name passed to AddInfo has
    // to match one of these.
    static void Describe(engine::Type<Asker>& type) {
        type.Method("BuyYes", &Asker::BuyYes).Method("OnClick", &Asker::OnClick);
    }
};

// The game member is built before the constructor body runs, so the body can already load the
// scene.
class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        engine::TypeOf<Asker>();
        game->Scenes().LoadNow("Widgets");
        game->Instantiate("UI/FWindow");
    }
    Asker& NewAsker(const char* name) { return game->CreateObject(name).AddComponent<Asker>(); }
    static void Press(const engine::Ref<engine::SceneObject>& button) {
        button->GetComponent<engine::Button>()->Press();
    }
    TestGame game;
};

TEST_F(DialogsTest, AQuestionAnswersItsCallerByNameAndASecondReplacesTheFirst) {
    auto& first = NewAsker("First");
    auto& second = NewAsker("Second");
    auto* a = InfoWindowsCtrl::AddInfo(&first.Object(), "Do you wanna unlock this MAP?", "BuyYes", false, "");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Object().Parent()->Name(), "FWindow");
    // A button that is not wanted is scaled to zero rather than checked for being inactive; a
    // shown one has scale 1.
    EXPECT_EQ(a->ok->GetTransform().LocalScale().x, 0);
    auto* b = InfoWindowsCtrl::AddInfo(&second.Object(), "Not enough cash!\nDo you wanna buy some?", "BuyYes", false,
                                       "OnClick");
    game.Frames(1);
    EXPECT_EQ(game->FindObjectsOfType<InfoWindowsCtrl>().size(), 1u);
    EXPECT_EQ(b->info->text, "Not enough cash!\nDo you wanna buy some?");
    // Only the second asker gave a method for no, and its counter goes to 1. The replaced question
    // gets no answer at all.
    Press(b->no);
    game.Frames(1);
    EXPECT_EQ(second.no, 1);
    EXPECT_EQ(first.yes + first.no, 0);
    EXPECT_EQ(game->FindObjectOfType<InfoWindowsCtrl>(), nullptr);
}

TEST_F(DialogsTest, ATipShowsOnlyOkAndClosesWithoutAnswering) {
    auto& asker = NewAsker("Asker");
    auto* tip = InfoWindowsCtrl::AddInfo(&asker.Object(), InfoWindowsCtrl::notAdCheckinternet, "", true, "");
    EXPECT_EQ(tip->ok->GetTransform().LocalScale().x, 1);
    EXPECT_EQ(tip->yes->GetTransform().LocalScale().x, 0);
    // This question takes the place of the tip, so closing it below leaves no dialog open.
    auto* no = InfoWindowsCtrl::AddInfo(&asker.Object(), "Do you wanna buy this vehicle?", "BuyYes", false, "");
    no->OnNo();  // An empty no-answer sends nothing.
    game.Frames(1);
    EXPECT_EQ(asker.yes + asker.no, 0);
    EXPECT_EQ(game->FindObjectOfType<InfoWindowsCtrl>(), nullptr);
}

TEST_F(DialogsTest, TheMessageBoxIsReusedAndRunsOnlyThePressedButtonsAction) {
    std::vector<std::string> heard;
    auto* box = MessageBox::ShowOptions(
        "Which one would you choose?", "Die", [&] { heard.push_back("Die"); }, "Live", [&] { heard.push_back("Live"); },
        [&] { heard.push_back("cancel"); });
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->cancelButton->IsActiveSelf());
    Press(box->cancelButton);
    // The box still answers after cancel. The no button runs the second option, so the list reads
    // cancel, Live and never gets Die.
    Press(box->noButton);
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel", "Live"}));
    EXPECT_EQ(box->messageText->text, "Which one would you choose?");

    // The same pointer comes back: the box is filled anew, not created again.
    EXPECT_EQ(MessageBox::ShowTip("this is a tip!", "Get it", [&] { heard.push_back("ok"); }), box);
    EXPECT_FALSE(box->yesButton->IsActiveSelf());
    EXPECT_FALSE(box->noButton->IsActiveSelf());
    EXPECT_FALSE(box->cancelButton->IsActiveSelf());
    // The actions of the earlier question must be gone, or they could run from a later dialog.
    EXPECT_FALSE(box->yesAction || box->noAction);
    EXPECT_EQ(box->okButtonText->text, "Get it");
    Press(box->okButton);
    EXPECT_EQ(heard.back(), "ok");

    // The rating view uses the same box but another root, so one root goes off as the other comes
    // on.
    MessageBox::ShowRatepanel("Kerbside");
    EXPECT_FALSE(box->messageBoxRoot->IsActiveSelf());
    EXPECT_TRUE(box->starRoot->IsActiveSelf());
    EXPECT_EQ(box->rateText->text, "Show your love by giving Kerbside 5 stars! Or tell us what do you think.");
    box->CloseMessageBox();
    game.Frames(1);
    EXPECT_EQ(game->FindObjectOfType<MessageBox>(true), nullptr);
}

}  // namespace
