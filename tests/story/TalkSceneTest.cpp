/*
 * Checks the talk layer apart from its scripts: layout, portraits, typing, taps, the opening menu
 * and what a finish writes to the record. A shown line starts at letter index 0, types on a timer
 * until the index is -1, and then a tap leads to the next line or to the finish, which fires the
 * callback. When quests are passed in, a menu comes first and the chosen option decides which talk
 * is played. The story and quest tables must be loaded before a talk opens, and the record is
 * shared by the talks of one test.
 */
#include "TalkSceneTestSupport.h"

#include "engine/sprites/Scale9Sprite.h"

#include <gmock/gmock.h>

namespace talk_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The "places-1" lines match the expected table of the portrait test row by row, with 7 as a place
// outside the table and "nobody.png" as a missing picture. "empty-1" exists but has no lines,
// which is a different case from a missing talk.
constexpr const char* kStory = R"({
  "owl-1": [
    {"tachie1": "owl.png", "location1": 1, "tachie2": "cat.png", "location2": 2, "font_size": 20,
     "text": "Hi %USER_NAME%!"},
    {"tachie1": "", "location1": 0, "tachie2": "owl.png", "location2": 3, "font_size": 24, "text": "A b"}
  ],
  "places-1": [
    {"tachie1": "cat.png", "location1": 0, "text": "0"}, {"tachie1": "cat.png", "location1": 1, "text": "1"},
    {"tachie1": "cat.png", "location1": 2, "text": "2"}, {"tachie1": "cat.png", "location1": 3, "text": "3"},
    {"tachie1": "cat.png", "location1": 7, "text": "7"}, {"tachie1": "nobody.png", "location1": 2, "text": "x"}
  ],
  "default-1": [{"font_size": 20, "text": "..."}],
  "empty-1": []
})";

// "silent-1" is a quest without a talk and belongs to no character's list, so it can be reached
// just by its key. Nothing in the entry of "japanmission12-1" marks it as repeatable; it differs
// from the others by its id.
constexpr const char* kQuests = R"({
  "quest_info": {
    "q1": {"mission_id": "wool-1", "title": "Wool for the owl", "start_condition": "", "goal_condition": ""},
    "q2": {"mission_id": "map-1", "title": "The map", "start_condition": "", "goal_condition": ""},
    "q3": {"mission_id": "japanmission12-1", "title": "Fish today", "start_condition": "", "goal_condition": ""},
    "q4": {"mission_id": "silent-1", "title": "No talk", "start_condition": "", "goal_condition": ""}
  },
  "npc_quest_list": {"owl": ["wool-1", "map-1"], "fisher": ["japanmission12-1"]},
  "quest_dialog_info": {
    "wool-1": [{"tachie1": "owl.png", "location1": 2, "font_size": 20, "text": "Bring wool"}],
    "map-1": [{"font_size": 20, "text": "A map"}],
    "japanmission12-1": [{"font_size": 20, "text": "Fish!"}]
  },
  "quest_chain_list": {}
})";

class TalkSceneCoreTest : public TalkSceneTest {
protected:
    void SetUp() override {
        TalkSceneTest::SetUp();
        loadStory(kStory);
        loadQuests(kQuests);
    }
    std::vector<Quest> owlQuests() { return QuestManager::getInstance().CheckQuestAvailable("owl"); }
};

TEST_F(TalkSceneCoreTest, BuildsTheTextBoxTextArrowAndPortraitsHiddenUntilShown) {
    // Show isn't called here, so the values below are those that create sets up.
    talk = Koboru::TalkScene::create();
    scene->addChild(talk.get());
    engine::Scale9Sprite* box = talk->getTextBox();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getContentSize(), (engine::Size{625, 125}));
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2::ZERO);
    // The box is 625 wide on a 640 wide screen, so 7.5 is left free on either side.
    EXPECT_EQ(box->getPosition(), (engine::Vec2{7.5f, 7.5f}));
    EXPECT_GT(box->getLocalZOrder(), talk->getPortrait(1)->getLocalZOrder()); // drawn above the portraits

    engine::Label* text = talk->getTextLabel();
    EXPECT_EQ(text->getParent(), box);
    EXPECT_EQ(text->getString(), "story");
    EXPECT_EQ(text->getTTFConfig().fontFilePath, "fonts/default.ttf");
    EXPECT_TRUE(text->hasFont());
    EXPECT_EQ(text->getFontSize(), 20);
    EXPECT_EQ(text->getPosition(), (engine::Vec2{20, 100}));
    // Anchored at its top left corner, the text starts 25 below the top of the 125 high box and
    // grows downwards.
    EXPECT_EQ(text->getAnchorPoint(), (engine::Vec2{0, 1}));
    EXPECT_EQ(text->getColor(), (engine::Color3B{124, 115, 127}));
    EXPECT_EQ(text->getOpacity(), 0);

    engine::Sprite* arrow = talk->getNextArrow();
    EXPECT_EQ(arrow->getParent(), box);
    EXPECT_EQ(arrow->getAnchorPoint(), (engine::Vec2{1, 0}));
    EXPECT_EQ(arrow->getPosition(), (engine::Vec2{595, 20}));

    // The first portrait is anchored at its right edge and the second at its left, so wider
    // pictures grow towards the sides of the screen and the gap from 195 to 455 stays free.
    EXPECT_EQ(talk->getPortrait(1)->getPosition(), (engine::Vec2{195, 100}));
    EXPECT_EQ(talk->getPortrait(1)->getAnchorPoint(), (engine::Vec2{1, 0}));
    EXPECT_EQ(talk->getPortrait(2)->getPosition(), (engine::Vec2{455, 100}));
    EXPECT_EQ(talk->getPortrait(2)->getAnchorPoint(), (engine::Vec2{0, 0}));
}

TEST_F(TalkSceneCoreTest, ALineShowsItsPortraitsInTheirPlacesAndItsTextHidden) {
    open("owl", "1");
    EXPECT_TRUE(talk->getTextBox()->isVisible());
    EXPECT_EQ(talk->getCurrentTalkId(), "owl-1");
    engine::Sprite* first = talk->getPortrait(1);
    engine::Sprite* second = talk->getPortrait(2);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getContentSize(), (engine::Size{120, 200})); // owl.png
    EXPECT_EQ(first->getPosition(), (engine::Vec2{195, 100}));
    EXPECT_EQ(first->getAnchorPoint(), (engine::Vec2{1, 0}));
    // Place 1 mirrors its picture; place 2, used by the second portrait, doesn't.
    EXPECT_TRUE(first->isFlippedX());
    EXPECT_EQ(second->getContentSize(), (engine::Size{100, 150})); // cat.png
    EXPECT_EQ(second->getPosition(), (engine::Vec2{455, 100}));
    EXPECT_FALSE(second->isFlippedX());

    EXPECT_EQ(talk->getLetterIndex(), 0);
    // Starting at x 20, a full line ends at 590, just short of the arrow's right edge at 595.
    EXPECT_EQ(talk->getTextLabel()->getMaxLineWidth(), 570);
    EXPECT_EQ(revealedLetters(), 0);
    EXPECT_FALSE(talk->getNextArrow()->isVisible());

    advanceLines(1);
    EXPECT_EQ(talk->getLineIndex(), 1);
    EXPECT_EQ(shownText(), "A b");
    EXPECT_EQ(talk->getTextLabel()->getFontSize(), 24);
    EXPECT_EQ(first->getContentSize(), (engine::Size{0, 0})); // an empty name clears the picture
    EXPECT_EQ(first->getTexture(), nullptr);
    // Mirroring belongs to the place and not to the sprite: moving from place 1 to place 0 has to
    // undo it.
    EXPECT_FALSE(first->isFlippedX());
    EXPECT_EQ(second->getContentSize(), (engine::Size{120, 200}));
    EXPECT_EQ(second->getPosition(), (engine::Vec2{350, 100}));
    EXPECT_EQ(second->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_EQ(revealedLetters(), 0);
}

TEST_F(TalkSceneCoreTest, PortraitPlacesFollowTheTableAndBadPlacesOrPicturesFallBack) {
    open("places", "1");
    struct Place {
        engine::Vec2 position;
        engine::Vec2 anchor;
        bool mirrored;
        float width;
    };
    // Row i belongs to line i. Place 7 falls back to the values of place 0, while a missing
    // picture keeps its place and just has no width.
    const Place expected[] = {{{0, 0}, {0, 0}, false, 100},     {{195, 100}, {1, 0}, true, 100},
                              {{455, 100}, {0, 0}, false, 100}, {{350, 100}, {0, 0}, false, 100},
                              {{0, 0}, {0, 0}, false, 100},     {{455, 100}, {0, 0}, false, 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(talk->getLines()[i].text);
        ASSERT_EQ(talk->getLineIndex(), static_cast<int>(i));
        engine::Sprite* portrait = talk->getPortrait(1);
        EXPECT_EQ(portrait->getPosition(), expected[i].position);
        EXPECT_EQ(portrait->getAnchorPoint(), expected[i].anchor);
        EXPECT_EQ(portrait->isFlippedX(), expected[i].mirrored);
        EXPECT_EQ(portrait->getContentSize().width, expected[i].width);
        // Moves on without waiting for the typing. The sixth call goes past the last line, which
        // is why the talk is finished after the loop.
        talk->JumpNext();
    }
    EXPECT_TRUE(finished());
}

TEST_F(TalkSceneCoreTest, TypesOneLetterEveryThreeFramesWithItsSound) {
    open("owl", "1");
    // With no name stored the marker becomes "no name", which gives 11 characters, two of them
    // spaces.
    const std::string line = "Hi no name!";
    ASSERT_EQ(shownText(), line);
    const int letters = talk->getTextLabel()->getStringLength();
    ASSERT_EQ(letters, 11);
    std::vector<int> tickFrames;
    int lastIndex = 0;
    // The twelve ticks take about 36 frames; the limit of 60 ends the loop even if the typing
    // never completes.
    for (int frame = 1; frame <= 60 && talk->getLetterIndex() != -1; ++frame) {
        engine::testing::advanceFrames(1);
        // A change of index marks a tick, and this includes the last one, from 11 to -1.
        if (talk->getLetterIndex() != lastIndex) {
            tickFrames.push_back(frame);
            lastIndex = talk->getLetterIndex();
        }
    }
    // One tick per letter, then one that finds the line complete: 0.05 s apart (3 frames at 60 per second).
    ASSERT_EQ(tickFrames.size(), static_cast<size_t>(letters + 1));
    // Just the distances between ticks are compared; the frame of the first tick is left open.
    for (size_t i = 1; i < tickFrames.size(); ++i) {
        EXPECT_EQ(tickFrames[i] - tickFrames[i - 1], 3) << "tick " << i;
    }
    EXPECT_EQ(talk->getLetterIndex(), -1);
    EXPECT_EQ(typingSounds(), letters); // the spaces sound too, though they have no sprite
    EXPECT_EQ(revealedLetters(), letters - 2);
    for (int i = 0; i < letters; ++i) {
        // A space has no sprite, so getLetter returns null for it and the colour check is skipped.
        if (const engine::Sprite* letter = talk->getTextLabel()->getLetter(i)) {
            EXPECT_EQ(letter->getColor(), (engine::Color3B{124, 115, 127}));
        }
    }
    EXPECT_TRUE(talk->getNextArrow()->isVisible());
    const auto& played = audio->getPlayedEffects().back().params;
    EXPECT_FALSE(played.loop);
    EXPECT_EQ(played.pitch, 1.0f);
    EXPECT_EQ(played.pan, 0.0f);
    EXPECT_EQ(played.gain, 1.0f);
}

TEST_F(TalkSceneCoreTest, ATapCompletesTheLineSilentlyTheNextAdvancesAndTheLastFinishes) {
    open("owl", "1");
    // 0.2 s is 12 frames, enough for about four of the eleven letters, so the tap comes in the
    // middle of the line.
    engine::testing::advanceSeconds(0.2f);
    const int soundsBefore = typingSounds();
    ASSERT_GT(soundsBefore, 0);
    ASSERT_LT(revealedLetters(), 9);

    tapTalk();
    EXPECT_EQ(talk->getLetterIndex(), -1);
    // Nine letters are visible: eleven characters less the two spaces.
    EXPECT_EQ(revealedLetters(), 9);
    EXPECT_TRUE(talk->getNextArrow()->isVisible());
    EXPECT_EQ(talk->getLineIndex(), 0);
    // The rest of the line would have needed about 0.4 s, so typing that was still running would
    // be heard in this time.
    engine::testing::advanceSeconds(0.5f);
    EXPECT_EQ(typingSounds(), soundsBefore);

    tapTalk();
    EXPECT_EQ(talk->getLineIndex(), 1);
    EXPECT_EQ(talk->getLetterIndex(), 0);
    EXPECT_EQ(revealedLetters(), 0);
    EXPECT_FALSE(talk->getNextArrow()->isVisible());

    // Without this the next tap would merely complete the line instead of finishing the talk.
    typeOut();
    EXPECT_EQ(callbacks, 0);
    tapTalk();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(finishedTalkId, "owl-1");
    EXPECT_TRUE(finished());
    tapTalk(); // nothing is left to hear it
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TalkSceneCoreTest, JumpNextAdvancesFromAnyStateAndEndsOnce) {
    open("owl", "1");
    // Letter index 0 is no obstacle: the call skips the rest of the line, where a tap would first
    // complete it.
    talk->JumpNext();
    EXPECT_EQ(talk->getLineIndex(), 1);
    talk->JumpNext();
    EXPECT_TRUE(finished());
    // A call after the end must neither fire the callback nor count the talk a second time.
    talk->JumpNext();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(record().GetSystemItemCount("owl-1"), 1);
}

TEST_F(TalkSceneCoreTest, TheUserNameMarkerIsReplacedAndStoredBackIntoTheLine) {
    // Markers are replaced as a line is shown, so the name has to be set before open. The stored
    // line then holds the name itself, and a later change of name no longer affects it.
    Util::SetUserName("Kiki");
    open("owl", "1");
    EXPECT_EQ(shownText(), "Hi Kiki!");
    EXPECT_EQ(talk->getLines()[0].text, "Hi Kiki!");
}

TEST_F(TalkSceneCoreTest, ACountedStoryTalkCountsItselfAndSavesTheRecord) {
    open("owl", "1");
    advanceLines(2);
    ASSERT_TRUE(finished());
    Koboru::GameRecord& saved = reloadRecord();
    EXPECT_EQ(saved.GetSystemItemCount("owl-1"), 1);
    EXPECT_THAT(saved.quest, IsEmpty()); // the story talk is no quest

    // Playing the talk again adds to the stored count, so 1 becomes 2.
    open("owl", "1");
    advanceLines(2);
    EXPECT_EQ(reloadRecord().GetSystemItemCount("owl-1"), 2);
}

TEST_F(TalkSceneCoreTest, AMissingTalkFallsBackToTheDefaultTalk) {
    open("nobody", "1");
    // The story key keeps what was asked for, while the current id names the talk that is really
    // played. The finish counts the latter, so "nobody-1" stays at 0.
    EXPECT_EQ(talk->getStoryKey(), "nobody-1");
    EXPECT_EQ(talk->getCurrentTalkId(), "default-1");
    EXPECT_EQ(shownText(), "...");
    advanceLines(1);
    ASSERT_TRUE(finished());
    EXPECT_EQ(record().GetSystemItemCount("default-1"), 1);
    EXPECT_EQ(record().GetSystemItemCount("nobody-1"), 0);
}

TEST_F(TalkSceneCoreTest, ATalkWithoutLinesShowsNothingAndATapEndsIt) {
    open("empty", "1");
    // The talk exists, so the default talk doesn't step in; there is merely no line to show. A tap
    // then finishes it, and it is counted like any other story talk.
    EXPECT_EQ(talk->getCurrentTalkId(), "empty-1");
    EXPECT_FALSE(talk->getTextBox()->isVisible());
    tapTalk();
    EXPECT_TRUE(finished());
    EXPECT_EQ(record().GetSystemItemCount("empty-1"), 1);
}

TEST_F(TalkSceneCoreTest, TheOpeningMenuListsTheQuestsTheNormalTalkAndCancel) {
    open("owl", "1", owlQuests());
    EXPECT_FALSE(talk->getTextBox()->isVisible());
    EXPECT_THAT(optionLabels(), ElementsAre("Wool for the owl", "The map", "Just talk", "Bye"));

    // Centred on the screen, 300 x 60 each, 20 apart, over a dark mask below them.
    engine::Node* container = talk->getOptionContainer();
    ASSERT_NE(container, nullptr);
    const auto options = detail::options(*talk);
    // Four options of 60 with three gaps of 20 make 300, so the lowest starts at (360 - 300) / 2 =
    // 30 and the others follow in steps of 80. Sideways, (640 - 300) / 2 gives 170.
    const float bottoms[] = {270, 190, 110, 30};
    for (size_t i = 0; i < options.size(); ++i) {
        engine::Node* option = options[i].first;
        // A bounding box is given in the parent's coordinates, so its origin is converted before
        // it is compared with screen positions.
        const engine::Rect box{option->getParent()->convertToWorldSpace(option->getBoundingBox().origin),
                               option->getBoundingBox().size};
        EXPECT_EQ(box, (engine::Rect{170, bottoms[i], 300, 60})) << options[i].second;
        auto* label = dynamic_cast<engine::Label*>(option->getChildren().front());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getPosition(), (engine::Vec2{150, 30}));
        EXPECT_EQ(label->getFontSize(), 30);
        EXPECT_EQ(label->getColor(), (engine::Color3B{124, 115, 127}));
    }
    // The mask is the container's first child, which puts it beneath the options, and it covers
    // the whole 640 x 360 screen.
    auto* mask = dynamic_cast<engine::Sprite*>(container->getChildren().front());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getBoundingBox(), (engine::Rect{0, 0, 640, 360}));
    EXPECT_EQ(mask->getOpacity(), 200);

    // A tap beside the options is taken by the mask: nothing changes.
    engine::testing::tap(20, 20);
    engine::testing::advanceFrames(1);
    EXPECT_EQ(optionLabels().size(), 4u);
    EXPECT_FALSE(finished());
}

TEST_F(TalkSceneCoreTest, WithoutAStoryKeyTheMenuHasNoNormalTalk) {
    // Built by hand because open would set a story key. The quests go in before Show, which puts
    // up the menu.
    talk = Koboru::TalkScene::create();
    talk->setQuest(owlQuests());
    attach(talk.get());
    talk->Show();
    EXPECT_THAT(optionLabels(), ElementsAre("Wool for the owl", "The map", "Bye"));
}

TEST_F(TalkSceneCoreTest, ChoosingAQuestAcceptsItAndFinishingItFinishesTheQuest) {
    open("owl", "1", owlQuests());
    // The quest is already available once the menu is up; choosing it is what makes it accepted.
    ASSERT_EQ(record().GetQuestStatus("wool-1"), quest_status::kAvailable);
    ASSERT_TRUE(tapOption("Wool for the owl"));
    EXPECT_EQ(talk->getOptionContainer(), nullptr);
    EXPECT_EQ(talk->getCurrentTalkId(), "wool-1");
    EXPECT_EQ(shownText(), "Bring wool");
    EXPECT_EQ(record().GetQuestStatus("wool-1"), quest_status::kAccepted);

    advanceLines(1);
    ASSERT_TRUE(finished());
    EXPECT_EQ(finishedTalkId, "wool-1");
    Koboru::GameRecord& saved = reloadRecord();
    EXPECT_EQ(saved.GetQuestStatus("wool-1"), quest_status::kFinished);
    // Finishing a quest raises two counters, one under "quest-" and the mission id and one under
    // the talk's own id, besides setting the status.
    EXPECT_EQ(saved.GetSystemItemCount("quest-wool-1"), 1);
    EXPECT_EQ(saved.GetSystemItemCount("wool-1"), 1);
    // The quest that wasn't chosen stays available, and that status is saved along with the rest.
    EXPECT_EQ(saved.GetQuestStatus("map-1"), quest_status::kAvailable);
}

TEST_F(TalkSceneCoreTest, ChoosingTheNormalTalkPlaysTheStoryTalk) {
    open("owl", "1", owlQuests());
    ASSERT_TRUE(tapOption("Just talk"));
    EXPECT_EQ(talk->getCurrentTalkId(), "owl-1");
    EXPECT_EQ(talk->getLines().size(), 2u);
    advanceLines(2);
    ASSERT_TRUE(finished());
    EXPECT_EQ(record().GetSystemItemCount("owl-1"), 1);
    // A story talk chosen from the menu leaves no trace as a quest: it gets neither a status nor a
    // "quest-" counter.
    EXPECT_EQ(record().GetQuestStatus("owl-1"), 0);
    EXPECT_EQ(record().GetSystemItemCount("quest-owl-1"), 0);
}

TEST_F(TalkSceneCoreTest, CancelEndsTheTalkWithoutTouchingTheRecord) {
    open("owl", "1", owlQuests());
    // Taken after open, when the listed quests are already available in memory. Cancelling must
    // leave that unchanged and store none of it.
    const auto statusBefore = record().quest;
    ASSERT_TRUE(tapOption("Bye"));
    EXPECT_TRUE(finished());
    EXPECT_EQ(callbacks, 1);
    // No talk was started, so the callback gets an empty id.
    EXPECT_EQ(finishedTalkId, "");
    EXPECT_EQ(record().quest, statusBefore);
    EXPECT_THAT(record().systemItem, IsEmpty());
    EXPECT_THAT(reloadRecord().quest, IsEmpty()); // nothing was saved
}

TEST_F(TalkSceneCoreTest, TheRepeatableQuestIsFinishedAndSetBackToNotStarted) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Asked again in the second round, which finds the quest only because the first round has
        // set it back.
        const auto quests = QuestManager::getInstance().CheckQuestAvailable("fisher");
        ASSERT_EQ(quests.size(), 1u);
        open("fisher", "1", quests);
        ASSERT_TRUE(tapOption("Fish today"));
        advanceLines(1);
        ASSERT_TRUE(finished());
        Koboru::GameRecord& saved = reloadRecord();
        EXPECT_EQ(saved.GetQuestStatus("japanmission12-1"), quest_status::kNotStarted);
        // The status no longer shows that the quest was done, so this counter is what remembers
        // the rounds.
        EXPECT_EQ(saved.GetSystemItemCount("quest-japanmission12-1"), round);
    }
}

TEST_F(TalkSceneCoreTest, AQuestKeyShowsTheQuestTalkAtOnceAndAcceptsOnlyAnAvailableQuest) {
    record().UpdateQuestStatus("wool-1", quest_status::kAvailable);
    // Opening by quest key skips the menu, so the quest is accepted as soon as its talk is shown.
    openQuest("wool-1");
    EXPECT_EQ(talk->getCurrentTalkId(), "wool-1");
    EXPECT_TRUE(talk->getTextBox()->isVisible());
    EXPECT_EQ(shownText(), "Bring wool");
    EXPECT_EQ(record().GetQuestStatus("wool-1"), quest_status::kAccepted);

    // A quest that is further along must not fall back to accepted, or its fulfilled goal would be
    // lost before the finish.
    record().UpdateQuestStatus("map-1", quest_status::kGoalFulfilled);
    openQuest("map-1");
    EXPECT_EQ(record().GetQuestStatus("map-1"), quest_status::kGoalFulfilled);
    advanceLines(1);
    EXPECT_EQ(record().GetQuestStatus("map-1"), quest_status::kFinished);
}

TEST_F(TalkSceneCoreTest, AQuestKeyWithoutATalkShowsNothing) {
    openQuest("silent-1");
    // Unlike a story key, a quest key without a talk doesn't fall back to the default talk: the id
    // stays and there are no lines.
    EXPECT_THAT(talk->getLines(), IsEmpty());
    EXPECT_FALSE(talk->getTextBox()->isVisible());
    EXPECT_EQ(talk->getCurrentTalkId(), "silent-1");
}

TEST_F(TalkSceneCoreTest, EachTalkReadsTheTextTableAgain) {
    // The start-up read found no table.
    LanguageHelper::Reset();
    // Both language files get the same content, so the result doesn't depend on which language is
    // in use.
    for (const char* file : {"lang/cht.json", "lang/en.json"}) {
        writeAsset(file, R"({"story": "Once upon", "cancel_dialog": "Later"})");
    }
    // Creating the talk is enough to read the table again; it needs neither a scene nor Show.
    talk = Koboru::TalkScene::create();
    EXPECT_EQ(shownText(), "Once upon");
    EXPECT_EQ(LanguageHelper::getString("cancel_dialog"), "Later");

    // A table that no longer reads keeps the last one.
    for (const char* file : {"lang/cht.json", "lang/en.json"}) {
        // The JSON breaks off after the key, so it can't be parsed and "Once upon" has to remain.
        writeAsset(file, R"({"story": )");
    }
    talk = Koboru::TalkScene::create();
    EXPECT_EQ(shownText(), "Once upon");

    for (const char* file : {"lang/cht.json", "lang/en.json"}) {
        writeAsset(file, R"({"story": "Long ago"})");
    }
    talk = Koboru::TalkScene::create();
    EXPECT_EQ(shownText(), "Long ago");
    // A table that reads replaces the old one as a whole, so a key it lacks gives "no value"
    // rather than the earlier "Later".
    EXPECT_EQ(LanguageHelper::getString("cancel_dialog"), "no value");
}

TEST_F(TalkSceneCoreTest, CreateSceneHoldsOneTalkLayer) {
    engine::Scene* holder = Koboru::TalkScene::createScene();
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Koboru::TalkScene*>(holder->getChildren().front()), nullptr);
}

} // namespace
} // namespace talk_test
