/*
 * Checks what the numbered scripts do to the shown line, the record, the level and the boxes they
 * ask for, with the fixture recording the requests instead of showing real boxes. Opening a talk
 * runs the script of its first line at once; the test then closes or answers a recorded request,
 * or taps an option, and reads the result. The record, the playing level and the request list
 * carry over between talks opened in one test, so some cases reset them first. Checks through
 * reloadRecord concern what was stored, the others what is in memory.
 */
#include "TalkSceneTestSupport.h"

#include "engine/io/UserDefault.h"

#include <gmock/gmock.h>

namespace talk_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each talk puts one script on its first line and an ordinary line after it.
constexpr const char* kStory = R"({
  "item-1": [{"script": 1, "font_size": 20, "text": "301"}, {"text": "after"}],
  "noitem-1": [{"script": 1, "text": "0"}, {"text": "after"}],
  "name-1": [{"script": 2, "text": "Who are you?"}, {"text": "Hello %USER_NAME%"}],
  "photo-1": [{"script": 4, "text": "images/picture/beach.png"}, {"text": "after"}],
  "nophoto-1": [{"script": 4, "text": ""}, {"text": "after"}],
  "shop-1": [{"script": 5, "text": "tapir-mall"}, {"text": "after"}],
  "craft-1": [{"script": 6, "text": "tapir-craft"}, {"text": "after"}],
  "noshop-1": [{"script": 5, "text": ""}, {"text": "after"}],
  "url-1": [{"script": 7, "text": "https://example.org/news"}, {"text": "after"}],
  "step-1": [{"script": 8, "text": "owl,wool-1"}, {"text": "after"}],
  "stepnocomma-1": [{"script": 8, "text": "owl"}, {"text": "after"}],
  "steplast-1": [{"text": "first"}, {"script": 8, "text": "owl,wool-1"}],
  "branch-1": [{"script": 10, "text": "ignored"}],
  "branch-1-A": [{"text": "unhurt"}],
  "branch-1-B": [{"text": "hurt"}],
  "nobranch-1": [{"script": 10, "text": "ignored"}],
  "ghost-1": [{"script": 11, "text": "Ghosts, begone"}, {"text": "after"}],
  "ask-1": [{"script": 12, "text": "The password?"}, {"text": "after"}],
  "odd-1": [{"script": 13, "text": "thirteen"}, {"script": -1, "text": "minus"}],
  "menu-1": [{"script": 3, "text": "A:Yes,junk,B:,:Anon,C:No:extra"}, {"text": "after"}],
  "emptymenu-1": [{"script": 3, "text": ""}, {"text": "after"}],
  "badmenu-1": [{"script": 3, "text": "junk,B:"}, {"text": "after"}],
  "emptycounted-1": [{"script": 9, "text": ""}, {"text": "after"}],
  "default-1": [{"text": "..."}]
})";

// Quest talks whose choice line is script 3 (uncounted) or 9 (counted); "wool-1" costs two wool.
constexpr const char* kQuests = R"({
  "quest_info": {
    "q1": {"mission_id": "wool-1", "title": "Wool", "start_condition": "", "goal_condition": "I:301:2"},
    "q2": {"mission_id": "map-1", "title": "Map", "start_condition": "", "goal_condition": "M:0:50"},
    "q3": {"mission_id": "bare-1", "title": "Bare", "start_condition": "", "goal_condition": "M:0:50"}
  },
  "npc_quest_list": {"owl": ["wool-1", "map-1", "bare-1"]},
  "quest_dialog_info": {
    "wool-1": [{"text": "Wool?"}, {"script": 3, "text": "A:Here,B:Later"}],
    "wool-1-A": [{"text": "Thanks"}],
    "wool-1-B": [{"text": "Later then"}],
    "map-1": [{"script": 9, "text": "A:Pay,B:Skip"}],
    "map-1-A": [{"text": "Paid"}],
    "map-1-B": [{"text": "Skipped"}],
    "bare-1": [{"script": 3, "text": "A:Pay,B:Skip"}]
  },
  "quest_chain_list": {}
})";

// Story talks open straight on their first line, while quest talks go through the owl's menu, so
// that the quest is accepted before its choice line runs.
class TalkSceneScriptsTest : public TalkSceneTest {
protected:
    void SetUp() override {
        TalkSceneTest::SetUp();
        loadStory(kStory);
        loadQuests(kQuests);
    }
    // The quest talk of `missionId` chosen from the owl's opening menu.
    void openQuestTalk(const std::string& title) {
        // Passing quests makes the talk start with its menu. The option is found by its label, the
        // quest's title such as "Wool", and not by the mission id "wool-1".
        open("owl", "1", QuestManager::getInstance().CheckQuestAvailable("owl"));
        // A failing ASSERT leaves just this helper: the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(tapOption(title));
    }
    // Writes the bag entry directly and replaces an earlier count. The "Item301" counter stays as
    // it was, unlike when script 1 gives the item.
    void own(int itemId, int count) { record().bag[itemId] = {itemId, count, 0}; }
};

TEST_F(TalkSceneScriptsTest, Script1GivesTheItemWithTextSoundAndAwardThatFliesInALevel) {
    Koboru::TalkScene::setPlayingLevel(&level);
    open("item", "1");
    // The item is given as the line is shown, before the pop-up closes, both in the bag and in the
    // "Item301" counter.
    EXPECT_EQ(record().GetItemCount(301), 1);
    EXPECT_EQ(record().GetSystemItemCount("Item301"), 1);
    EXPECT_EQ(talk->getLastItemId(), "301");
    EXPECT_EQ(shownText(), "得到Wool");
    EXPECT_EQ(rewardSounds(), 1);
    ASSERT_EQ(popups.requests.size(), 1u);
    EXPECT_EQ(popups.requests[0].kind, "item");
    EXPECT_EQ(popups.requests[0].argument, "wool.png");
    EXPECT_EQ(popups.requests[0].node->getParent(), talk.get());

    // The talk types on under the pop-up; the flight waits for the pop-up to close.
    engine::testing::advanceSeconds(0.2f);
    EXPECT_GT(revealedLetters(), 0);
    EXPECT_THAT(level.flownItems, IsEmpty());
    popups.close(0);
    EXPECT_THAT(level.flownItems, ElementsAre(301));

    // The first advance leads to "after", the second goes past the last line, which finishes the
    // talk and saves the record.
    advanceLines(2);
    ASSERT_TRUE(finished());
    EXPECT_EQ(reloadRecord().GetItemCount(301), 1); // the bag is saved with the talk
}

TEST_F(TalkSceneScriptsTest, Script1OutsideALevelAndForItemZero) {
    open("item", "1");
    // Closing the pop-up is what starts the flight in a level; here there is no level to fly the
    // item in.
    popups.close(0);
    EXPECT_THAT(level.flownItems, IsEmpty());

    // Item 0 stands for no item: the line shows its own text, and neither the bag nor the last
    // item id changes.
    open("noitem", "1");
    EXPECT_EQ(shownText(), "Nothing at all");
    EXPECT_EQ(record().GetItemCount(0), 0);
    EXPECT_EQ(talk->getLastItemId(), "");
    // This is still the request of the first talk; item 0 asks for no award.
    EXPECT_EQ(popups.requests.size(), 1u);
}

TEST_F(TalkSceneScriptsTest, Script2AsksTheNameAndStoresIt) {
    open("name", "1");
    EXPECT_EQ(shownText(), "Who are you?");
    ASSERT_EQ(popups.requests.size(), 1u);
    const PopupRequest& box = popups.requests[0];
    EXPECT_EQ(box.kind, "text");
    EXPECT_EQ(box.argument, "Your name?");
    EXPECT_EQ(box.placeholder, "Your name?");
    EXPECT_EQ(box.preset, "Momo");

    // Typing to the end puts the letter index at -1, so the 0 checked further down must come from
    // the confirmation starting to type.
    typeOut();
    popups.answer(0, "Kiki");
    EXPECT_EQ(Util::GetUserName(), "Kiki");
    // The name is stored at once under its own key and doesn't wait for the talk to finish.
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("username"), "Kiki");
    EXPECT_EQ(shownText(), "名字已登入！");
    EXPECT_EQ(talk->getLetterIndex(), 0); // typed out again
    advanceLines(1);
    EXPECT_EQ(shownText(), "Hello Kiki");
}

TEST_F(TalkSceneScriptsTest, Script4ShowsThePhotoInItsFrameAndAdvancesWhenClosed) {
    open("photo", "1");
    EXPECT_EQ(shownText(), "");
    ASSERT_EQ(popups.requests.size(), 1u);
    EXPECT_EQ(popups.requests[0].kind, "picture");
    EXPECT_EQ(popups.requests[0].argument, "images/picture/beach.png");
    engine::Node* award = popups.requests[0].node.get();
    EXPECT_EQ(award->getScale(), 0.8f);
    // The recorded node has a single child, the frame, which the talk adds itself. It is centred
    // at (320, 180), half of the 640 x 360 screen.
    ASSERT_EQ(award->getChildrenCount(), 1u);
    EXPECT_EQ(award->getChildren().front()->getPosition(), (engine::Vec2{320, 180}));
    EXPECT_EQ(rewardSounds(), 1);

    // Time alone doesn't move the talk on; it waits at index 0 until the award is closed.
    engine::testing::advanceSeconds(0.5f);
    EXPECT_EQ(talk->getLineIndex(), 0);
    popups.close(0);
    EXPECT_EQ(talk->getLineIndex(), 1);
    EXPECT_EQ(shownText(), "after");
}

TEST_F(TalkSceneScriptsTest, Scripts5And6OpenTheShopAndWorkshopAndAdvanceWhenClosed) {
    struct Case {
        const char* talk;
        const char* kind;
        const char* id;
    };
    for (const Case& c : {Case{"shop", "shop", "tapir-mall"}, Case{"craft", "craft", "tapir-craft"}}) {
        SCOPED_TRACE(c.talk);
        // Requests pile up from talk to talk, so the list is emptied to make index 0 the request
        // of this case.
        popups.requests.clear();
        open(c.talk, "1");
        EXPECT_EQ(shownText(), "");
        ASSERT_EQ(popups.requests.size(), 1u);
        EXPECT_EQ(popups.requests[0].kind, c.kind);
        EXPECT_EQ(popups.requests[0].argument, c.id);
        popups.close(0);
        EXPECT_EQ(shownText(), "after");
    }
    // One sound for each of the two screens, counted over the whole loop.
    EXPECT_EQ(rewardSounds(), 2);
}

TEST_F(TalkSceneScriptsTest, MissingScreensAreLoggedAndTheScriptActsAsIfItHadNoArgument) {
    // From here on the fixture supplies no boxes, so the scripts have to cope with a request that
    // brings nothing.
    popups.available = false;
    struct Case {
        const char* talk;
        const char* screen;
        const char* text; // what the line shows
    };
    // The name line keeps its prompt, since that text is shown in the talk as well as asked in the
    // box. In the other four the text is an argument or the box's own question, so the line stays
    // empty.
    const Case cases[] = {{"shop", "shop view", ""},
                          {"craft", "crafting view", ""},
                          {"photo", "award pop-up", ""},
                          {"name", "text-entry box", "Who are you?"},
                          {"ask", "text-entry box", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talk);
        // The last two cases log the same screen name, so without this the warning of "name" would
        // satisfy the check for "ask".
        warnings.clear();
        open(c.talk, "1");
        EXPECT_TRUE(warned(c.screen));
        EXPECT_EQ(shownText(), c.text);
        // No box means nothing that could close and advance the talk, so it has to stay put until
        // the tap.
        engine::testing::advanceSeconds(0.5f);
        EXPECT_EQ(talk->getLineIndex(), 0);
        advanceLines(1);
        EXPECT_EQ(talk->getLineIndex(), 1) << "the talk goes on with a tap";
    }
    // Checked before the item talk below, so it covers the five missing boxes and nothing else.
    EXPECT_EQ(rewardSounds(), 0);

    // Script 1 still gives the item without its pop-up.
    open("item", "1");
    EXPECT_EQ(record().GetItemCount(301), 1);
    EXPECT_TRUE(warned("award pop-up"));
}

TEST_F(TalkSceneScriptsTest, EmptyArgumentsOfScripts4To9OnlyClearTheText) {
    for (const char* name : {"nophoto", "noshop", "emptycounted"}) {
        SCOPED_TRACE(name);
        open(name, "1");
        EXPECT_EQ(shownText(), "");
        EXPECT_EQ(talk->getOptionContainer(), nullptr);
        engine::testing::advanceSeconds(0.5f);
        EXPECT_EQ(talk->getLineIndex(), 0);
    }
    EXPECT_THAT(popups.requests, IsEmpty());
}

TEST_F(TalkSceneScriptsTest, Script7OpensTheAddressAndAdvancesAtOnce) {
    // Has to exist before open, because the address is opened while the first line is being shown
    // and is recorded in this object.
    UrlApplication application;
    open("url", "1");
    EXPECT_THAT(application.opened, ElementsAre("https://example.org/news"));
    EXPECT_EQ(talk->getLineIndex(), 1);
    EXPECT_EQ(shownText(), "after");
}

TEST_F(TalkSceneScriptsTest, Script8RaisesTheCounterMakesTheQuestAvailableAndAdvances) {
    // The text "owl,wool-1" is split at the comma: the first part names the counter to raise, the
    // second the quest to make available.
    open("step", "1");
    EXPECT_EQ(record().GetSystemItemCount("owl"), 1);
    EXPECT_EQ(record().GetQuestStatus("wool-1"), quest_status::kAvailable);
    EXPECT_EQ(shownText(), "after");

    // Without a comma nothing is counted, so the counter keeps the 1 from the first talk, yet the
    // talk still advances.
    open("stepnocomma", "1");
    EXPECT_EQ(record().GetSystemItemCount("owl"), 1);
    EXPECT_EQ(shownText(), "after");
}

TEST_F(TalkSceneScriptsTest, Script8OnTheLastLineFinishesTheTalkAtOnce) {
    open("steplast", "1");
    // This advance shows the last line, whose script advances again and so runs past the end. One
    // call therefore finishes the talk, and the callback must still come just once.
    advanceLines(1);
    EXPECT_TRUE(finished());
    EXPECT_EQ(callbacks, 1);
    // The script changes the record before the finish saves it, so both its effects are in the
    // store beside the talk's own count.
    Koboru::GameRecord& saved = reloadRecord();
    EXPECT_EQ(saved.GetSystemItemCount("owl"), 1);
    EXPECT_EQ(saved.GetSystemItemCount("steplast-1"), 1);
    EXPECT_EQ(saved.GetQuestStatus("wool-1"), quest_status::kAvailable);
}

TEST_F(TalkSceneScriptsTest, Script10BranchesOnTheCatInALevelAndWaitsOutsideOne) {
    // With no level there is no cat to ask: the text is cleared, no lines are added and the talk
    // stays open.
    open("branch", "1");
    EXPECT_EQ(shownText(), "");
    EXPECT_EQ(talk->getLines().size(), 1u);
    EXPECT_FALSE(finished());

    Koboru::TalkScene::setPlayingLevel(&level);
    struct Case {
        const char* talk;
        bool hurt;
        const char* shown;
    };
    // An unhurt cat selects the "-A" talk and a hurt one "-B". "nobranch-1" has neither, so the
    // line of the default talk is used.
    for (const Case& c :
         {Case{"branch", false, "unhurt"}, Case{"branch", true, "hurt"}, Case{"nobranch", true, "..."}}) {
        SCOPED_TRACE(c.shown);
        level.hurt = c.hurt;
        open(c.talk, "1");
        EXPECT_EQ(talk->getLineIndex(), 1);
        // The branch is appended after the script's line, so one line becomes two and the index
        // moves from 0 to 1. The talk keeps its own id, even when the default talk supplied the
        // line.
        EXPECT_EQ(talk->getLines().size(), 2u);
        EXPECT_EQ(shownText(), c.shown);
        EXPECT_EQ(talk->getCurrentTalkId(), std::string(c.talk) + "-1");
    }
}

TEST_F(TalkSceneScriptsTest, Script11ClearsTheGhostsInALevelAndKeepsTheText) {
    // Outside a level the script leaves just its text; the second round below has ghosts to clear,
    // and the text is the same.
    open("ghost", "1");
    EXPECT_EQ(shownText(), "Ghosts, begone");
    Koboru::TalkScene::setPlayingLevel(&level);
    open("ghost", "1");
    EXPECT_EQ(level.ghostClears, 1);
    EXPECT_EQ(shownText(), "Ghosts, begone");
    EXPECT_EQ(talk->getLineIndex(), 0);
}

TEST_F(TalkSceneScriptsTest, Script12AsksAQuestionAndAdvancesOnTheAnswer) {
    open("ask", "1");
    // The question appears in the box, so the talk's own line is left empty.
    EXPECT_EQ(shownText(), "");
    ASSERT_EQ(popups.requests.size(), 1u);
    EXPECT_EQ(popups.requests[0].argument, "The password?");
    EXPECT_EQ(popups.requests[0].placeholder, "Type it");
    EXPECT_EQ(popups.requests[0].preset, "");
    popups.answer(0, "swordfish");
    EXPECT_EQ(shownText(), "after");
    EXPECT_EQ(Util::GetUserName(), "no name"); // the answer is not kept
}

TEST_F(TalkSceneScriptsTest, UnknownScriptNumbersDoNothing) {
    // Script numbers 13 and -1 leave their lines as ordinary text that types and advances as
    // usual.
    open("odd", "1");
    EXPECT_EQ(shownText(), "thirteen");
    advanceLines(1);
    EXPECT_EQ(shownText(), "minus");
}

TEST_F(TalkSceneScriptsTest, OptionEntriesWithoutAKeyAndLabelAreSkipped) {
    open("menu", "1");
    EXPECT_EQ(shownText(), "");
    // Split at commas, the list gives five entries. "junk" has no colon and "B:" has no label, so
    // both are dropped; ":Anon" stays despite its empty key, and "C:No:extra" is cut to "No".
    EXPECT_THAT(optionLabels(), ElementsAre("Yes", "Anon", "No"));
}

TEST_F(TalkSceneScriptsTest, AScript3ListWithoutOptionsShowsNoMenuAndAdvances) {
    for (const char* name : {"emptymenu", "badmenu"}) {
        SCOPED_TRACE(name);
        open(name, "1");
        EXPECT_EQ(talk->getOptionContainer(), nullptr);
        EXPECT_EQ(shownText(), "after");
    }
}

TEST_F(TalkSceneScriptsTest, Script3PaysTheGoalWhenItHoldsAndFinishesTheQuest) {
    // The goal "I:301:2" takes two of the three wool, which leaves the one checked below.
    own(301, 3);
    openQuestTalk("Wool");
    advanceLines(1);
    EXPECT_THAT(optionLabels(), ElementsAre("Here", "Later"));
    ASSERT_TRUE(tapOption("Here"));
    EXPECT_EQ(talk->getOptionContainer(), nullptr);
    EXPECT_EQ(record().GetItemCount(301), 1);
    // Paying marks the goal as fulfilled. The quest is finished only when the branch has been
    // played to its end.
    EXPECT_EQ(record().GetQuestStatus("wool-1"), quest_status::kGoalFulfilled);
    EXPECT_EQ(shownText(), "Thanks");
    // The chosen branch replaces the lines, so the index starts again at 0; script 10 appends its
    // branch instead.
    EXPECT_EQ(talk->getLineIndex(), 0);

    advanceLines(1);
    ASSERT_TRUE(finished());
    Koboru::GameRecord& saved = reloadRecord();
    EXPECT_EQ(saved.GetQuestStatus("wool-1"), quest_status::kFinished);
    EXPECT_EQ(saved.GetSystemItemCount("quest-wool-1"), 1);
    EXPECT_EQ(saved.GetItemCount(301), 1);
}

TEST_F(TalkSceneScriptsTest, Script3ChoosingAWhenTheGoalFailsActsAsBAndCountsNothing) {
    // One wool is short of the two required, so choosing A leads to the B branch and takes
    // nothing.
    own(301, 1);
    openQuestTalk("Wool");
    advanceLines(1);
    ASSERT_TRUE(tapOption("Here"));
    EXPECT_EQ(shownText(), "Later then");
    // With counting off, the finish still fires the callback but raises no counters, leaves the
    // quest accepted and saves nothing.
    EXPECT_FALSE(talk->getCountsOnFinish());
    advanceLines(1);
    ASSERT_TRUE(finished());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(record().GetItemCount(301), 1);
    EXPECT_EQ(record().GetQuestStatus("wool-1"), quest_status::kAccepted);
    EXPECT_EQ(record().GetSystemItemCount("quest-wool-1"), 0);
    EXPECT_EQ(record().GetSystemItemCount("wool-1"), 0);
    // The quest is accepted in memory, yet the store has no status for it, because this finish
    // skipped the save.
    EXPECT_EQ(reloadRecord().GetQuestStatus("wool-1"), 0); // nothing was saved
}

TEST_F(TalkSceneScriptsTest, Script9EitherChoiceFinishesTheQuest) {
    struct Case {
        const char* option;
        int money;
        const char* shown;
        int moneyAfter;
    };
    // The goal "M:0:50" costs 50: paying from 80 leaves 30, skipping leaves 80, and 10 is too
    // little, so "Pay" ends in the "Skipped" branch with the 10 untouched.
    for (const Case& c :
         {Case{"Pay", 80, "Paid", 30}, Case{"Skip", 80, "Skipped", 80}, Case{"Pay", 10, "Skipped", 10}}) {
        SCOPED_TRACE(std::string(c.option) + " with " + std::to_string(c.money));
        // A case ends with the quest finished, so it is set back before the owl's menu is built
        // again.
        record().UpdateQuestStatus("map-1", quest_status::kNotStarted);
        record().money = c.money;
        openQuestTalk("Map");
        // The choice is on the first line of this talk, so the options are up without an advance.
        ASSERT_TRUE(tapOption(c.option));
        EXPECT_EQ(shownText(), c.shown);
        // Unlike script 3, the counted choice fulfils the goal even on the B branch, so all three
        // cases finish the quest.
        EXPECT_EQ(record().GetQuestStatus("map-1"), quest_status::kGoalFulfilled);
        EXPECT_TRUE(talk->getCountsOnFinish());
        advanceLines(1);
        ASSERT_TRUE(finished());
        EXPECT_EQ(record().GetQuestStatus("map-1"), quest_status::kFinished);
        EXPECT_EQ(reloadRecord().money, c.moneyAfter);
    }
}

TEST_F(TalkSceneScriptsTest, AChoiceWhoseBranchIsMissingFallsBackToTheDefaultTalk) {
    openQuestTalk("Bare");
    ASSERT_TRUE(tapOption("Skip"));
    // Here the default talk takes over completely, id included, while a missing branch of script
    // 10 keeps the id of the talk that asked for it.
    EXPECT_EQ(talk->getCurrentTalkId(), "default-1");
    EXPECT_EQ(shownText(), "...");
}

} // namespace
} // namespace talk_test
