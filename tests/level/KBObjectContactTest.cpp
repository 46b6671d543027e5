/*
 * Runs the contact behaviours of map objects against a fake level and checks what each does to the
 * wallet, the cat, the counters and the object itself. Nearly every test builds a bare object and
 * runs one behaviour on it directly; a single coin test lets the physics world find the touch
 * instead. Dialog tests have two halves: a touch opens a talk and leaves its finish callback with
 * the fake level, then endTalk runs that callback, and only there are counters, items and the
 * NPC's removal settled. The behaviours reach the level through a static link, so the fixture sets
 * it before each test and resets it afterwards.
 */
#include "KBObjectTestSupport.h"

#include "engine/services/RecordingAnalytics.h"
#include "level/IKBLevelScene.h"
#include "level/KBObjectContact.h"
#include "record/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kbobject_test;
using kbworld_test::FakeCat;
using kbworld_test::FakeObject;
using Koboru::GameRecord;
using Koboru::IKBLevelScene;
using Koboru::KBObjectContact;
using Koboru::User;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Prefix of the level's item counters: item "30101" is counted under "tapir-3-Item30101".
constexpr const char* kLevelKey = "tapir-3";

// The level scene as the contacts see it: it records what it was asked and holds the open talk's callback until
// the test ends the talk.
class FakeLevelScene : public IKBLevelScene {
public:
    // One AddMoney request, kept so that a test can compare where the coin flies from, its kind
    // and its amount.
    struct Flight {
        engine::Vec2 position;
        int kbid;
        int amount;
    };

    // True from OpenTalk until endTalk, which lets a test touch a second NPC in the middle of a
    // talk.
    bool HasTalkLayer() const override { return _talkOpen; }
    void Pause() override { calls.push_back("pause"); }
    void Resume() override { calls.push_back("resume"); }
    // Only stores the callback. Nothing that belongs to the end of a talk may happen before a test
    // calls endTalk.
    void OpenTalk(const TalkRequest& request, TalkFinished onFinished) override {
        calls.push_back("talk");
        talks.push_back(request);
        _onFinished = std::move(onFinished);
        _talkOpen = true;
    }
    // The short labels in calls are compared with ElementsAre, so the tests check the order of
    // these requests as well as their presence.
    void UpdateDialogStatus() override { calls.push_back("bubbles"); }
    void UpdateMoneyFromGameRecord() override { calls.push_back("counter"); }
    // Records the flight and leaves the wallet alone, so a change in money() comes from the
    // contact and not from this fake.
    void AddMoney(const engine::Vec2& position, int kbid, int amount) override {
        flights.push_back({position, kbid, amount});
    }
    void SetRunningSetting(const std::string& key, int value) override { settings[key] = value; }
    // A missing key reads as 0. It uses find and not operator[], so that asking adds no entry; the
    // cancelled talk test expects settings to stay empty.
    int GetRunningSetting(const std::string& key) const override {
        const auto it = settings.find(key);
        return it == settings.end() ? 0 : it->second;
    }
    std::string getLevelKey() const override { return kLevelKey; }

    // Ends the open talk as the talk layer does: the layer goes, then its finish callback runs.
    void endTalk(const std::string& currentTalkId, const std::string& lastItemId = "") {
        // A failed ASSERT leaves this helper only: the callback is not run, but the calling test
        // goes on with the failure recorded.
        ASSERT_TRUE(_talkOpen);
        _talkOpen = false;
        // The callback is moved out and the member cleared before the call. A callback that opened
        // another talk could then store a new one without replacing the one still running.
        const TalkFinished callback = std::move(_onFinished);
        _onFinished = nullptr;
        // An empty currentTalkId is how the tests express a cancelled talk; an empty lastItemId
        // means that the talk gave no item.
        callback({currentTalkId, lastItemId});
    }

    std::vector<std::string> calls;
    std::vector<TalkRequest> talks;
    std::vector<Flight> flights;
    std::map<std::string, int> settings;

private:
    bool _talkOpen = false;
    TalkFinished _onFinished;
};

// A map object whose dialog properties a test sets.
class Npc : public FakeObject {
public:
    // The result is autoreleased, so a caller has to attach it to something that keeps it, as
    // addNpc does with the world node.
    static Npc* create(engine::ValueMap meta, kbworld_test::EventLog* log) {
        auto* npc = new Npc(log);
        npc->_meta = std::move(meta);
        npc->autorelease();
        return npc;
    }

private:
    explicit Npc(kbworld_test::EventLog* log) : FakeObject("npc", log) {}
};

// The owl offers one quest with no start condition; the fox offers none.
constexpr const char* kQuests = R"({
  "quest_info": {"q1": {"mission_id": "owl1-1", "title": "Wool", "quest_chain_id": "owl1", "start_condition": "",
                        "goal_condition": "", "quest_chain_step": 1}},
  "npc_quest_list": {"owl": ["owl1-1"]},
  "quest_dialog_info": {"owl1-1": []}
})";

// Adds a fake level, a cat, recorded analytics and a small quest book to the map-object fixture.
// GoogleTest builds a new fixture for each test, so the level's logs start empty.
class KBObjectContactTest : public KBObjectFixture {
protected:
    void SetUp() override {
        // Comes first because the steps below use the world node, the world and the event log of
        // the base fixture.
        KBObjectFixture::SetUp();
        analytics = engine::services::RecordingAnalytics::install();
        _sounds = std::make_unique<data_test::ContentDirectory>();
        // The bounce test later counts the played effects whose path ends with this name.
        _sounds->write(Koboru::KBObjectContactConfig::kBounceSound, "sound");
        // Has to happen before a test makes its objects: without the link a new object gets no
        // contact, as the first test shows after ResetLinks.
        KBObjectContact::Install();
        KBObjectContact::setLevelScene(&level);
        // A fatal failure in SetUp keeps the test body from running, so no dialog test runs
        // against an empty quest book.
        ASSERT_TRUE(QuestManager::getInstance().LoadFromString(kQuests));
        // Screen x = world x - 200.
        worldNode->setPosition(-200.0f, 0.0f);
        cat = FakeCat::create(&events);
        worldNode->addChild(cat);
        // The cat stands at (100, 500), away from the objects that the helpers place at (400, 100)
        // and (600, 100). Tests that call a behaviour directly therefore get no extra touch from
        // the world.
        cat->makeProbeBody(100.0f, 500.0f, -0.5f, KBCategory::kFoot);
        world().setPlayer(cat);
    }
    void TearDown() override {
        // The links are static while the level is a member of this fixture, so they are reset
        // before the level goes. The base TearDown comes last, in the reverse order of SetUp.
        KBObjectContact::ResetLinks();
        _sounds.reset();
        engine::services::Analytics::resetInstance();
        KBObjectFixture::TearDown();
    }

    // A kinematic 32 x 32 object of the kind centred at (x, y) pixels.
    FakeObject* addObject(int kbid, float x = 400.0f, float y = 100.0f) {
        FakeObject* object = FakeObject::create("object", &events);
        object->makeBox(b2_kinematicBody, x, y, 32.0f, 32.0f, KBCategory::kWall);
        object->SetID(kbid);
        worldNode->addChild(object);
        return object;
    }
    // Every NPC has the speech bubble kind and stands at the same spot; the tests tell them apart
    // by their properties alone.
    Npc* addNpc(const engine::ValueMap& meta) {
        Npc* npc = Npc::create(meta, &events);
        npc->makeBox(b2_kinematicBody, 600.0f, 100.0f, 32.0f, 32.0f, KBCategory::kDialog);
        npc->SetID(Koboru::KBObjectConfig::kSpeechBubbleKind);
        worldNode->addChild(npc);
        return npc;
    }
    // The dialog id equals the NPC id and the key is "1", so the fox's story talk has the id
    // "fox-1". Tests pass that id to endTalk and then find it in the settings as "dialog-fox-1".
    static engine::ValueMap npcMeta(const std::string& type, const std::string& npcId, bool noClose,
                                    const std::string& forceClose = "") {
        return {{"TYPE", engine::Value(type)},        {"NPCID", engine::Value(npcId)},
                {"DIALOG_ID", engine::Value(npcId)},  {"KEY", engine::Value("1")},
                {"NO_CLOSE", engine::Value(noClose)}, {"FORCE_CLOSE", engine::Value(forceClose)}};
    }
    // Runs a behaviour without the physics world. The argument order differs: this helper takes
    // the object before the player, doContact the player first.
    void contact(int type, IKBObject* object, IPlayer* player) {
        KBObjectContact* behaviour = KBObjectContact::create(type);
        ASSERT_NE(behaviour, nullptr);
        behaviour->doContact(player, object);
    }
    // Passes no player, which is how a tap arrives. The talk tests therefore need no cat near the
    // NPC.
    void touch(IKBObject* object) { contact(Koboru::KBObjectContactDialog, object, nullptr); }
    static int money() { return User::getInstance().getMoney(); }
    static int counter(const std::string& name) { return GameRecord::getInstance().GetSystemItemCount(name); }
    // The counter as the store holds it.
    static int savedCounter(const std::string& name) {
        // Dropping the instance makes the next getInstance read the store again, so a change that
        // was never saved is lost here. Call it after the checks on the record in memory.
        GameRecord::destroyInstance();
        return GameRecord::getInstance().GetSystemItemCount(name);
    }

    FakeLevelScene level;
    FakeCat* cat = nullptr;
    std::shared_ptr<engine::services::RecordingAnalytics> analytics;

private:
    std::unique_ptr<data_test::ContentDirectory> _sounds;
};

TEST_F(KBObjectContactTest, CreateGivesEachTypeItsContactAndObjectsGetThemOnceInstalled) {
    EXPECT_EQ(KBObjectContact::create(-1), nullptr);
    EXPECT_EQ(KBObjectContact::create(6), nullptr);
    KBObject* coin = makeShown(kind::kCoin);
    auto* given = dynamic_cast<KBObjectContact*>(coin->getContact());
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->getType(), Koboru::KBObjectContactTreasure);
    const std::pair<int, int> kinds[] = {{kind::kTrap, Koboru::KBObjectContactTrap},
                                         {kind::kBounce, Koboru::KBObjectContactBounce},
                                         {kind::kFinish, Koboru::KBObjectContactFinish}};
    for (const auto& [kbid, type] : kinds) {
        auto* contact = dynamic_cast<KBObjectContact*>(makeShown(kbid)->getContact());
        ASSERT_NE(contact, nullptr) << kbid;
        EXPECT_EQ(contact->getType(), type);
    }
    // Without the link a new coin gets no contact. TearDown resets the links once more, so a
    // second reset has to be harmless.
    KBObjectContact::ResetLinks();
    EXPECT_EQ(makeShown(kind::kCoin)->getContact(), nullptr);
}

TEST_F(KBObjectContactTest, CoinsPayByKindIntoTheWalletAndFlyFromTheirScreenPosition) {
    // Three coin kinds pay. Their neighbours 314 and 318 pay nothing and send no flight, but they
    // are used up all the same.
    const struct {
        int kbid;
        int paid;
    } cases[] = {{315, 100}, {316, 300}, {317, 500}, {318, 0}, {314, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kbid);
        level.flights.clear();
        // The wallet keeps its money from case to case, so each payment is measured against the
        // sum before it: 0, 100, 400, 900 and 900.
        const int before = money();
        FakeObject* coin = addObject(c.kbid, 400.0f, 120.0f);
        contact(Koboru::KBObjectContactTreasure, coin, cat);
        EXPECT_EQ(money(), before + c.paid);
        EXPECT_TRUE(coin->getIsDead());
        if (c.paid == 0) {
            EXPECT_THAT(level.flights, IsEmpty());
            continue;
        }
        ASSERT_EQ(level.flights.size(), 1u);
        // The flight needs the screen position, not the world position: 400 - 200 = 200 for x,
        // while y stays 120 because the world node is not shifted vertically.
        EXPECT_EQ(level.flights[0].position, engine::Vec2(200.0f, 120.0f));
        EXPECT_EQ(level.flights[0].kbid, c.kbid);
        EXPECT_EQ(level.flights[0].amount, c.paid);
        // A coin already taken pays nothing more.
        contact(Koboru::KBObjectContactTreasure, coin, cat);
        EXPECT_EQ(money(), before + c.paid);
        EXPECT_EQ(level.flights.size(), 1u);
    }
}

TEST_F(KBObjectContactTest, TouchingACoinInTheWorldPaysIt) {
    // Here (84, 484) is the lower left corner. Half of the 32 px size added to it gives the centre
    // (100, 500), where the cat stands.
    KBObject* coin = makeShown(kind::kCoin, 84.0f, 484.0f); // centred on the cat's foot box
    world().update(kFrame);
    EXPECT_EQ(money(), 100);
    // Either state counts as taken, because the world may already have removed the dead coin
    // within the same update.
    EXPECT_TRUE(coin->getIsDead() || !coin->isShown());
    ASSERT_EQ(level.flights.size(), 1u);
    EXPECT_EQ(level.flights[0].kbid, kind::kCoin);
}

TEST_F(KBObjectContactTest, TrapsHurtTakeCoinsAndGhostTrapsAddAGhost) {
    const struct {
        int kbid;
        int moneyBefore;
        int moneyAfter;
        int ghosts;
    } cases[] = {{401, 700, 200, 0}, {404, 700, 200, 1}, {404, 300, 0, 1}, {401, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kbid << " with " << c.moneyBefore);
        // Written straight into the record and read back through User, so this holds only while
        // both use the same wallet.
        GameRecord::getInstance().money = c.moneyBefore;
        cat->injuries = 0;
        cat->ghosts = 0;
        FakeObject* trap = addObject(c.kbid);
        contact(Koboru::KBObjectContactTrap, trap, cat);
        EXPECT_EQ(cat->injuries, 1);
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_EQ(cat->ghosts, c.ghosts);
        // Unlike a coin, a trap is not used up and can hurt again.
        EXPECT_FALSE(trap->getIsDead());
    }
    // A tap on a trap (no cat) still costs the coins and hurts nobody.
    GameRecord::getInstance().money = 600;
    contact(Koboru::KBObjectContactTrap, addObject(404), nullptr);
    EXPECT_EQ(money(), 100);
}

TEST_F(KBObjectContactTest, BouncePadsThrowTheCatUpAt8MetresPerSecondWhateverItsFall) {
    b2Body* body = cat->getB2Body();
    // A mass other than 1 reveals an impulse worked out without it. Going from -20 to 8 is a
    // change of 28 m/s, which takes 2.5 x 28 = 70 N s.
    b2MassData mass{2.5f, {0.0f, 0.0f}, 0.0f};
    body->SetMassData(&mass);
    // Covers fast and slow falls, rest and a rise. The upward speed is replaced and not added to,
    // so a cat rising at 3 leaves with 8 and not 11, while its sideways 1.5 is kept.
    for (const float vy : {-20.0f, -1.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(vy);
        body->SetLinearVelocity({1.5f, vy});
        const int runs = cat->runs;
        contact(Koboru::KBObjectContactBounce, addObject(kind::kBounce), cat);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 1.5f);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 8.0f);
        EXPECT_EQ(cat->runs, runs + 1);
    }
    // A resting cat is woken to fly.
    body->SetAwake(false);
    contact(Koboru::KBObjectContactBounce, addObject(kind::kBounce), cat);
    // Putting a Box2D body to sleep also zeroes its velocity, so the 8 checked next comes from
    // this contact and is not left over from the loop.
    EXPECT_TRUE(body->IsAwake());
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 8.0f);
    const auto& played = audio->getPlayedEffects();
    // Four bounces in the loop and one from rest make five sounds. Paths are compared by their
    // ending because a directory may stand in front of the name.
    EXPECT_EQ(
        std::count_if(played.begin(), played.end(),
                      [](const auto& e) { return e.path.ends_with(Koboru::KBObjectContactConfig::kBounceSound); }),
        5);
}

TEST_F(KBObjectContactTest, BouncePadsSquashOnContact) {
    // Uses a shown KBObject, on which the squash can be counted as a running action.
    KBObject* pad = makeShown(kind::kBounce);
    contact(Koboru::KBObjectContactBounce, pad, cat);
    EXPECT_EQ(pad->getNumberOfRunningActions(), 1u);
}

TEST_F(KBObjectContactTest, CheckPointsStoreTheWholeXOnceAndFinishAreasEnd) {
    // The fraction is cut off and not rounded: 1234.75 is stored as 1234, where rounding would
    // give 1235.
    FakeObject* point = addObject(Koboru::KBObjectConfig::kEventAreaKind, 1234.75f, 100.0f);
    contact(Koboru::KBObjectContactCheckPoint, point, cat);
    EXPECT_EQ(cat->checkPoint, 1234);
    EXPECT_TRUE(point->getIsDead());
    // Cleared so that a second store would show. The point is dead by now and must leave the 0
    // alone.
    cat->checkPoint = 0;
    contact(Koboru::KBObjectContactCheckPoint, point, cat);
    EXPECT_EQ(cat->checkPoint, 0);

    FakeObject* finish = addObject(kind::kFinish);
    contact(Koboru::KBObjectContactFinish, finish, cat);
    EXPECT_TRUE(finish->getIsDead());
}

TEST_F(KBObjectContactTest, TriggeredDialogsLiveInTheRunningSettings) {
    EXPECT_FALSE(KBObjectContact::CheckIfDialogTriggered("fox-1"));
    KBObjectContact::AddTriggeredDialog("fox-1");
    EXPECT_TRUE(KBObjectContact::CheckIfDialogTriggered("fox-1"));
    EXPECT_EQ(level.settings.at("dialog-fox-1"), 1);
    // An entry alone is not enough: a dialog counts as triggered only if its value is not 0.
    level.settings["dialog-fox-2"] = 0;
    EXPECT_FALSE(KBObjectContact::CheckIfDialogTriggered("fox-2"));
    // Without a level nothing is triggered and nothing is kept.
    KBObjectContact::setLevelScene(nullptr);
    KBObjectContact::AddTriggeredDialog("fox-3");
    // The fake level still holds a 1 for "fox-1"; the answer turns false because the settings can
    // be reached only through the link.
    EXPECT_FALSE(KBObjectContact::CheckIfDialogTriggered("fox-1"));
}

TEST_F(KBObjectContactTest, NormalNpcWithoutNoCloseGoesAfterItsFirstStoryTalk) {
    Npc* fox = addNpc(npcMeta("Normal", "fox", false));
    touch(fox);
    ASSERT_EQ(level.talks.size(), 1u);
    // Nothing has marked "fox-1" as triggered yet, so the talk tells the story.
    EXPECT_TRUE(level.talks[0].withStory);
    EXPECT_EQ(level.talks[0].storyFile, "story/chapter1.json");
    EXPECT_EQ(level.talks[0].dialogId, "fox");
    EXPECT_EQ(level.talks[0].key, "1");
    EXPECT_THAT(level.talks[0].quests, IsEmpty());
    EXPECT_THAT(level.calls, ElementsAre("pause", "talk"));
    // The map may drop the NPC while it talks; the talk keeps it.
    worldNode->removeChild(fox);

    level.endTalk("fox-1");
    EXPECT_TRUE(fox->getIsDead());
    EXPECT_EQ(level.settings.at("dialog-fox-1"), 1);
    // The end of the talk updates the money counter, then the bubbles, and resumes the level last.
    // A cancelled talk leaves out the counter step.
    EXPECT_THAT(level.calls, ElementsAre("pause", "talk", "counter", "bubbles", "resume"));
    EXPECT_EQ(counter("fox"), 1);
    // Reads the count from the store, which proves that the end of the talk saved it. It stands
    // last because it replaces the record.
    EXPECT_EQ(savedCounter("fox"), 1);
}

TEST_F(KBObjectContactTest, NpcWithNoCloseStaysAndTellsItsStoryAgain) {
    Npc* fox = addNpc(npcMeta("Normal", "fox", true));
    // The first round marks "fox-1" as triggered, yet the second tells the story again because
    // NO_CLOSE is set. Each story talk raises the NPC's counter by one.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        touch(fox);
        ASSERT_EQ(level.talks.size(), static_cast<size_t>(time));
        EXPECT_TRUE(level.talks.back().withStory);
        level.endTalk("fox-1");
        EXPECT_FALSE(fox->getIsDead());
        EXPECT_EQ(counter("fox"), time);
    }
}

TEST_F(KBObjectContactTest, TriggeredNpcWithQuestsOffersOnlyTheQuestsAndStaysWhileItHasSome) {
    // Marks the owl's story as told before the first touch. With NO_CLOSE off, only its quests are
    // left to talk about.
    KBObjectContact::AddTriggeredDialog("owl-1");
    Npc* owl = addNpc(npcMeta("Normal", "owl", false));
    touch(owl);
    ASSERT_EQ(level.talks.size(), 1u);
    EXPECT_FALSE(level.talks[0].withStory);
    ASSERT_EQ(level.talks[0].quests.size(), 1u);
    EXPECT_EQ(level.talks[0].quests[0].mission_id, "owl1-1");
    level.endTalk("owl1-1");
    // NO_CLOSE is off, but an NPC that still has a quest to offer is kept.
    EXPECT_FALSE(owl->getIsDead());
    EXPECT_EQ(counter("owl"), 0); // a quest talk is not the NPC's story talk
    EXPECT_EQ(level.settings.at("dialog-owl1-1"), 1);

    // Its quest finished, the next talk's end takes it away.
    QuestManager::getInstance().UpdateQuestStatus("owl1-1", quest_status::kFinished);
    touch(owl);
    EXPECT_THAT(level.talks.back().quests, IsEmpty());
    // This id is neither the owl's story nor its quest. The owl goes because it has no quest left,
    // whichever talk has just ended.
    level.endTalk("default-1");
    EXPECT_TRUE(owl->getIsDead());
}

TEST_F(KBObjectContactTest, QuestNpcNeverTellsAStoryAndGoesWhenItsQuestsAreDone) {
    // NO_CLOSE is on and the owl still goes in the end: for the "Quest" type the remaining quests
    // decide. Its story was never marked as told either, so it is the type that keeps the story
    // out.
    Npc* owl = addNpc(npcMeta("Quest", "owl", true));
    touch(owl);
    EXPECT_FALSE(level.talks.back().withStory);
    EXPECT_EQ(level.talks.back().quests.size(), 1u);
    level.endTalk("owl1-1");
    EXPECT_FALSE(owl->getIsDead());

    QuestManager::getInstance().UpdateQuestStatus("owl1-1", quest_status::kFinished);
    touch(owl);
    level.endTalk("owl1-1");
    EXPECT_TRUE(owl->getIsDead());
}

TEST_F(KBObjectContactTest, CancelledTalkChangesNothingButResumes) {
    Npc* fox = addNpc(npcMeta("Normal", "fox", false));
    touch(fox);
    // The empty id means cancelled: no dialog is marked, no counter moves and the fox stays, but
    // the level must still resume or it would remain paused.
    level.endTalk("");
    EXPECT_FALSE(fox->getIsDead());
    EXPECT_THAT(level.settings, IsEmpty());
    EXPECT_EQ(counter("fox"), 0);
    EXPECT_THAT(level.calls, ElementsAre("pause", "talk", "bubbles", "resume"));
}

TEST_F(KBObjectContactTest, TalkEndingWithAnItemCountsItForTheLevel) {
    Npc* fox = addNpc(npcMeta("Normal", "fox", true));
    touch(fox);
    // The item is counted under the level key, and the analytics event carries that same full
    // name.
    level.endTalk("fox-1", "30101");
    EXPECT_EQ(counter("tapir-3-Item30101"), 1);
    // This local hides the fixture's event log of the same name for the rest of the test.
    const auto& events = analytics->events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) {
        return e.name == "get_system_item" && e.parameters.at("item_id") == "tapir-3-Item30101";
    }));
    // Another talk's item too, saved though the NPC's story counter did not move.
    KBObjectContact::AddTriggeredDialog("fox-1");
    touch(fox);
    // "fox-2" is not the fox's own "fox-1", so the story counter stays at 1 while the item count
    // rises to 2.
    level.endTalk("fox-2", "30101");
    EXPECT_EQ(counter("fox"), 1);
    EXPECT_EQ(savedCounter("tapir-3-Item30101"), 2);
}

TEST_F(KBObjectContactTest, ForceCloseConditionRemovesTheNpcWhenItHolds) {
    // The condition fails while the "door" counter is unset and holds once it is 1. NO_CLOSE is
    // on, so only this condition can remove the fox. It is tested again at the end of each talk.
    Npc* fox = addNpc(npcMeta("Normal", "fox", true, "S:door:1"));
    touch(fox);
    level.endTalk("fox-1");
    EXPECT_FALSE(fox->getIsDead());
    GameRecord::getInstance().SetSystemItemCount("door", 1);
    touch(fox);
    level.endTalk("fox-1");
    EXPECT_TRUE(fox->getIsDead());
}

TEST_F(KBObjectContactTest, DialogWhileATalkIsOpenOrWithoutALevelIsIgnored) {
    Npc* fox = addNpc(npcMeta("Normal", "fox", false));
    Npc* owl = addNpc(npcMeta("Normal", "owl", false));
    touch(fox);
    touch(owl);
    EXPECT_EQ(level.talks.size(), 1u);
    // The refused touch must not pause the level either, so the log still shows a single pause.
    EXPECT_THAT(level.calls, ElementsAre("pause", "talk"));
    // Closes the fox's talk first, so that the last touch is refused for want of a level and not
    // because a talk is open.
    level.endTalk("");

    KBObjectContact::setLevelScene(nullptr);
    touch(owl);
    EXPECT_EQ(level.talks.size(), 1u);
}

} // namespace
