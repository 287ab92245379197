/*
 * Completes levels through the rating handler and follows its prompt from the first question to
 * the star page. The handler is given a continuation with each level and runs it at once when it
 * does not ask, or after the player has answered. Counting those calls shows that a win is neither
 * held up for good nor continued twice.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "shell/dialogs.h"
#include "shell/rateme.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

class RatingPrompt : public ::testing::Test {
protected:
    void SetUp() override { Begin(); }
    // Kept apart from SetUp because a restart needs it again: the handler has to be fetched anew.
    void Begin() {
        game->Scenes().LoadNow("Cover");
        game.Frames(2);
        handler = RatemeLevelHandler::GetInstance();
        ASSERT_NE(handler, nullptr);
    }
    /// Completes a level; true when the prompt is open afterwards.
    bool Complete(const std::string& id) {
        handler->CompleteLevel(id, [this] { ++continued; });
        game.Frames(1);
        return Box() != nullptr;
    }
    MessageBox* Box() { return game->FindObjectOfType<MessageBox>(); }
    static void Press(const engine::Ref<engine::SceneObject>& button) {
        button->GetComponent<engine::Button>()->Press();
    }
    // Usable only while the prompt is open, since Box() is not checked for null.
    StarHandler* Stars() { return Box()->Object().GetComponentInChildren<StarHandler>(); }

    TestGame game;
    RatemeLevelHandler* handler = nullptr;
    int continued = 0;
};

TEST_F(RatingPrompt, AsksAfterEveryThirdNewLevelAndAtMostTwiceARun) {
    EXPECT_FALSE(Complete("1"));
    EXPECT_FALSE(Complete("2"));
    EXPECT_FALSE(Complete("2")) << "a level counts once";
    // The repeated level adds nothing towards the prompt, but its continuation still runs.
    EXPECT_EQ(continued, 3) << "with no prompt the win goes on at once";

    ASSERT_TRUE(Complete("3"));
    EXPECT_EQ(continued, 3) << "the win waits for the answer";
    EXPECT_EQ(Box()->messageText->text, "Are you enjoying " + game->Config().productName + " ?");
    EXPECT_EQ(game->Settings().GetString("Rateme_preLevel"), "1,2,3");
    Press(Box()->noButton);
    game.Frames(1);
    EXPECT_EQ(continued, 4);
    EXPECT_EQ(Box(), nullptr);

    EXPECT_FALSE(Complete("4"));
    EXPECT_FALSE(Complete("5"));
    ASSERT_TRUE(Complete("6"));
    Press(Box()->yesButton);
    game.Frames(1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->messageBoxRoot->IsActiveSelf());
    EXPECT_TRUE(Box()->starRoot->IsActiveSelf()) << "yes leads to the stars";
    // Four calls up to the first answer, then levels 4 and 5, make 6. Level 6 is still waiting, as
    // yes only moves on to the stars.
    EXPECT_EQ(continued, 6);
    Stars()->MaybeClicked();
    game.Frames(1);
    EXPECT_EQ(continued, 7);
    EXPECT_EQ(Box(), nullptr);

    for (const char* id : {"7", "8", "9"}) EXPECT_FALSE(Complete(id)) << "no third prompt in one run";
    EXPECT_EQ(game->Settings().GetString("Rateme_nowLevel"), "1,2,3,4,5,6,7,8,9");
}

TEST_F(RatingPrompt, NeverMeansNeverAgainAlsoAfterARestart) {
    for (const char* id : {"1", "2"}) Complete(id);
    ASSERT_TRUE(Complete("3"));
    Press(Box()->yesButton);
    game.Frames(1);
    Stars()->NeverClicked();
    game.Frames(1);
    EXPECT_EQ(continued, 3);
    EXPECT_EQ(Box(), nullptr);

    game.Restart();
    Begin();
    // A new run may ask again and four new levels are enough to trigger it, so only the stored
    // refusal keeps the prompt away.
    for (const char* id : {"4", "5", "6", "7"}) EXPECT_FALSE(Complete(id)) << id;
    EXPECT_EQ(continued, 7);
}

}  // namespace
