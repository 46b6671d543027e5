/*
 * Checks how a map object becomes a dialog that can be tapped. Its properties are set first;
 * SetDialogEvent then settles the dialog id and key, registers a tap listener and picks the bubble
 * picture. A tap in the object's area, or the cat's first touch of a forced dialog, ends up as an
 * entry in contactCalls, where a null player marks a tap. A second listener behind the scene
 * counts the taps that no dialog claimed, so the tests can tell a missed tap from a swallowed one.
 */
#include "KBObjectTestSupport.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/testing/Input.h"
#include "story/StoryHelper.h"

namespace kbobject_test {
namespace {

// Dialog objects on top of the map-object fixture, with a listener behind every scene-graph listener that
// counts the taps that get through.
class KBObjectDialogTest : public KBObjectFixture {
protected:
    void SetUp() override {
        KBObjectFixture::SetUp();
        auto* behind = engine::EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++tapsBehind;
            // Returning false leaves the touch unclaimed; this listener only counts.
            return false;
        };
        // A positive fixed priority is served after the scene-graph listeners, so a tap that a
        // dialog swallows never gets here.
        engine::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    }

    // An NPC whose dialog "owl" redirects to "owl-b"; having had one talk, its next story talk is "2".
    void loadOwlStory() {
        StoryHelper::LoadStoryFromString(StoryHelper::kStoryFile, R"({"owl-1": [], "owl-2": []})",
                                         R"({"1": {"check_npc_normal_dialog": "owl", "condition": "",
                                                   "goto_dialog": "owl-b"}})");
        // The count is stored under "owl" and nothing is stored under "owl-b". The expected key
        // "2" therefore shows that talks are counted by the original id and not by the redirected
        // one.
        record().SetSystemItemCount("owl", 1);
    }
    // Dialog calls made with no player: taps.
    int taps() const {
        // Filters out contacts made by the cat, which the forced dialog test records in the same
        // list.
        return static_cast<int>(std::count_if(contactCalls.begin(), contactCalls.end(), [](const auto& call) {
            return call.type == Koboru::KBObjectContactDialog && call.player == nullptr;
        }));
    }
    static std::string text(const engine::ValueMap& meta, const std::string& key) {
        const auto it = meta.find(key);
        // The marker tells a missing property from an empty one: a "Quest" object has no DIALOG_ID
        // at all, but its KEY is "".
        return it == meta.end() ? "<none>" : it->second.asString();
    }
    // A tap at a design point, delivered on a drawn frame.
    static void tapAt(float x, float y) {
        frame();
        engine::testing::tap(x, y);
    }

    int tapsBehind = 0;
};

TEST_F(KBObjectDialogTest, DialogIdAndKeyFollowTheType) {
    loadOwlStory();
    struct Case {
        const char* type;
        const char* key;
        const char* dialogId;
        const char* expectedKey;
    };
    // A "Normal" dialog without a key gets both the redirect and the next key, while a key of its
    // own, such as "5", keeps the id "owl" as well. "Dynamic" works out both and overrides the
    // given "7". "Quest" gets no dialog id.
    const Case cases[] = {
        {"Normal", "", "owl-b", "2"},
        {"Normal", "5", "owl", "5"},
        {"Dynamic", "7", "owl-b", "2"},
        {"Quest", "", "<none>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " key " << c.key);
        KBObject* area = makeArea(0, 0, 40, 40, 0, {{"TYPE", c.type}, {"NPCID", "owl"}, {"KEY", c.key}});
        area->SetDialogEvent();
        EXPECT_EQ(text(area->getDialogMeta(), "DIALOG_ID"), c.dialogId);
        EXPECT_EQ(text(area->getDialogMeta(), "KEY"), c.expectedKey);
        // Without FORCE_ONCE the object collides with nothing and has no contact, so only a tap
        // can open it.
        EXPECT_EQ(area->getCategoryBits(), 0);
        EXPECT_EQ(area->getContact(), nullptr);
        ASSERT_NE(area->getDialogTouchListener(), nullptr);
        EXPECT_TRUE(area->getDialogTouchListener()->isSwallowTouches());
        EXPECT_TRUE(area->getDialogTouchListener()->isRegistered());
    }
}

// "FORCE_ONCE": the cat's first touch opens the dialog; afterwards the trigger collides with nothing, so walking
// into it again does nothing, but a tap still opens the dialog.
TEST_F(KBObjectDialogTest, ForcedDialogFiresOnceOnContactAndStillOnTap) {
    makeShown(kind::kGround, 60.0f, -32.0f);
    KBObject* trigger = makeArea(100, 0, 40, 60, 0, {{"TYPE", "Quest"}, {"NPCID", "owl"}, {"FORCE_ONCE", true}});
    trigger->SetDialogEvent();
    EXPECT_EQ(trigger->getCategoryBits(), KBCategory::kDialog);
    ASSERT_NE(trigger->getContact(), nullptr);
    trigger->ShowOnMap();
    // The category was chosen before there was a body, so this checks that ShowOnMap passes it on
    // to the fixture.
    EXPECT_EQ(trigger->getB2Body()->GetFixtureList()->GetFilterData().categoryBits, KBCategory::kDialog);

    kbworld_test::FakeCat* cat = kbworld_test::FakeCat::create(&events);
    worldNode->addChild(cat);
    // The trigger spans x 100 to 140 and y 0 to 60, so the cat starts inside it and the first
    // update already finds the touch.
    cat->makeProbeBody(120.0f, 24.0f, -0.5f, KBCategory::kFoot);
    world().setPlayer(cat);
    world().update(kFrame);
    ASSERT_EQ(contactCalls.size(), 1u);
    EXPECT_EQ(contactCalls[0].type, Koboru::KBObjectContactDialog);
    EXPECT_EQ(contactCalls[0].player, static_cast<IPlayer*>(cat));
    EXPECT_EQ(contactCalls[0].object, static_cast<IKBObject*>(trigger));
    // Box2D lets two fixtures collide only if each one's mask accepts the other's category.
    // Category 0 fits no mask, so the trigger is out of play although its own mask still accepts
    // everything.
    EXPECT_EQ(trigger->getB2Body()->GetFixtureList()->GetFilterData().categoryBits, 0);
    EXPECT_EQ(trigger->getB2Body()->GetFixtureList()->GetFilterData().maskBits, KBCategory::kAll);
    EXPECT_EQ(trigger->getContact(), nullptr);

    // Out and back in.
    b2Body* body = cat->getB2Body();
    // Box2D positions are in metres, hence the division by kPtm. Moving to x = 400 takes the cat
    // out of the trigger, and the updates that follow let the world notice before it returns.
    body->SetTransform({400.0f / kPtm, body->GetPosition().y}, 0.0f);
    for (int i = 0; i < 5; ++i) {
        world().update(kFrame);
    }
    body->SetTransform({120.0f / kPtm, body->GetPosition().y}, 0.0f);
    for (int i = 0; i < 5; ++i) {
        world().update(kFrame);
    }
    EXPECT_EQ(contactCalls.size(), 1u);

    // The point lies inside the trigger. The tap still works because it goes through the listener
    // and needs no collision.
    tapAt(120.0f, 30.0f);
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(contactCalls.back().object, static_cast<IKBObject*>(trigger));
    EXPECT_EQ(tapsBehind, 0);
}

// The tap area is the content grown by 20 px, and a speech bubble's by 60 px below; a claimed tap is swallowed.
TEST_F(KBObjectDialogTest, TapAreaGrowsAroundTheObject) {
    // The listener hangs on this bare node instead of the object, so the tap area has to be worked
    // out from the object itself.
    engine::Node* emptyNode = engine::Node::create();
    scene->addChild(emptyNode, 1);
    KBObject::setDialogTouchNode(emptyNode);
    struct Tap {
        float x, y;
        bool opens;
    };
    // The 40 x 40 object at (180, 80) covers x 180 to 220 and y 80 to 120. Grown by 20 px it takes
    // taps from 160 to 240 and from 60 to 140, so x = 161 opens and 159 does not. The bubble
    // reaches down to 80 - 60 = 20, so y = 21 opens and 19 does not.
    const struct {
        int kbid;
        std::vector<Tap> taps;
    } cases[] = {
        {kind::kEventArea,
         {{200, 100, true},
          {161, 100, true},
          {159, 100, false},
          {239, 100, true},
          {241, 100, false},
          {200, 139, true},
          {200, 141, false},
          {200, 61, true},
          {200, 59, false}}},
        {kind::kBubble,
         {{161, 100, true}, {159, 100, false}, {200, 139, true}, {200, 141, false}, {200, 21, true}, {200, 19, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kbid);
        KBObject* object = pool->getResource(c.kbid);
        if (c.kbid == kind::kEventArea) {
            // An event area is given its size here, while the bubble is given only its kind.
            object->SetID(c.kbid, 40, 40, 0, KBCategory::kAll);
        } else {
            object->SetID(c.kbid);
        }
        object->SetXYSA(180, 80, 0, 0);
        object->setDialogMeta({{"TYPE", "Quest"}, {"NPCID", "nobody"}});
        object->SetDialogEvent();
        object->ShowOnMap();
        // The points in the table are right only for this size.
        ASSERT_EQ(object->getContentSize(), (engine::Size{40, 40}));
        EXPECT_EQ(object->getDialogTouchListener()->getAssociatedNode(), emptyNode);
        for (const Tap& tap : c.taps) {
            SCOPED_TRACE(testing::Message() << tap.x << ", " << tap.y);
            const int before = taps();
            const int behindBefore = tapsBehind;
            tapAt(tap.x, tap.y);
            EXPECT_EQ(taps() - before, tap.opens ? 1 : 0);
            // Each tap does exactly one thing: it opens the dialog or it reaches the listener
            // behind, never both.
            EXPECT_EQ(tapsBehind - behindBefore, tap.opens ? 0 : 1);
        }
        object->RemoveFromMap();
        EXPECT_EQ(object->getDialogTouchListener(), nullptr);
        // Taken after removal, so the tap on the object's old centre must add nothing.
        const int before = taps();
        tapAt(200, 100);
        EXPECT_EQ(taps(), before);
    }
}

TEST_F(KBObjectDialogTest, TapListenerGoesWithTheObjectOrItsNewKind) {
    engine::Node* emptyNode = engine::Node::create();
    scene->addChild(emptyNode, 1);
    KBObject::setDialogTouchNode(emptyNode);

    // Destroyed while its listener sits on another node.
    engine::RefPtr<KBObject> loose = KBObject::create();
    worldNode->addChild(loose.get());
    loose->SetID(kind::kEventArea, 40, 40, 0, KBCategory::kAll);
    loose->SetXYSA(180, 80, 0, 0);
    loose->setDialogMeta({{"TYPE", "Quest"}});
    loose->SetDialogEvent();
    // Neither the parent nor loose keeps the object after these two steps, while emptyNode lives
    // on. A listener left on that node would hand the next tap to a destroyed object.
    loose->removeFromParent();
    loose.reset();
    tapAt(200, 100);
    EXPECT_EQ(taps(), 0);

    // Given another kind, an object stops being a dialog; a second SetDialogEvent does not add a listener.
    KBObject* object = makeArea(180, 80, 40, 40, 0, {{"TYPE", "Quest"}});
    object->SetDialogEvent();
    object->SetDialogEvent();
    tapAt(200, 100);
    EXPECT_EQ(taps(), 1);
    // The object stays where it was, so the next tap hits the same spot and shows that the
    // listener is really gone.
    object->SetID(kind::kGround);
    EXPECT_EQ(object->getDialogTouchListener(), nullptr);
    tapAt(200, 100);
    EXPECT_EQ(taps(), 1);

    // A dead object opens nothing while it waits for removal.
    KBObject* dying = makeArea(180, 80, 40, 40, 0, {{"TYPE", "Quest"}});
    dying->SetDialogEvent();
    dying->setIsDead(true);
    tapAt(200, 100);
    // The count runs over the whole test; the 1 is the earlier tap on the living object.
    EXPECT_EQ(taps(), 1);
}

// The bubble follows the NPC: the quest bubble while it has quests available, else the item bubble for an
// "item" plot dialog, else the catalogue's picture.
TEST_F(KBObjectDialogTest, SpeechBubbleShowsQuestsThenItems) {
    // The capital in the cat's "Item" is deliberate test data: the type is matched exactly, so the
    // cat gets no item bubble.
    ASSERT_TRUE(PlotDialogHelper::LoadFromString(
        R"({"owl": {"bubble_type": "item"}, "fox": {"bubble_type": "item"}, "cat": {"bubble_type": "Item"}})"));
    ASSERT_TRUE(QuestManager::getInstance().LoadFromString(
        R"({"quest_info": {"q": {"mission_id": "fox-quest"}}, "npc_quest_list": {"fox": ["fox-quest"]},
            "quest_dialog_info": {"fox-quest": []}})"));
    struct Case {
        const char* npc;
        const char* bubble; // empty: the catalogue picture
    };
    // The fox has both a quest and an item dialog, and the quest wins. The mole has neither and
    // keeps the catalogue picture, like the cat.
    const Case cases[] = {
        {"owl", KBObjectConfig::kItemBubble},
        {"fox", KBObjectConfig::kQuestBubble},
        {"cat", ""},
        {"mole", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npc);
        KBObject* bubble = pool->getResource(kind::kBubble);
        bubble->SetID(kind::kBubble);
        bubble->SetXYSA(100, 100, 0, 0);
        bubble->setDialogMeta({{"TYPE", "Quest"}, {"NPCID", c.npc}});
        bubble->SetDialogEvent();
        const std::string base = c.bubble;
        if (base.empty()) {
            EXPECT_TRUE(bubble->isFrameDisplayed(frameNamed("bubble.png")));
            // A plain picture must not leave an animation running.
            EXPECT_EQ(bubble->getNumberOfRunningActions(), 0u);
            continue;
        }
        EXPECT_TRUE(bubble->isFrameDisplayed(frameNamed(base + "00.png")));
        // The animation is cached under the bubble's base name. Its frames 00 to 12 last 0.1 s
        // each, 1.3 s for one pass.
        engine::Animation* animation = engine::AnimationCache::getInstance().getAnimation(base);
        ASSERT_NE(animation, nullptr);
        ASSERT_EQ(animation->getFrames().size(), 13u);
        EXPECT_EQ(animation->getFrames()[12].spriteFrame, frameNamed(base + "12.png"));
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
        EXPECT_EQ(bubble->getNumberOfRunningActions(), 1u);
        // The zero-length frame starts the action without moving it on. After 0.15 s, at 0.1 s a
        // frame, the second picture, "01", is showing.
        frame(0.0f);
        frame(0.15f);
        EXPECT_TRUE(bubble->isFrameDisplayed(frameNamed(base + "01.png")));
    }

    // Once the fox's quest is done, its bubble falls back to the item bubble.
    KBObject* fox = pool->getUsedList().front().get();
    ASSERT_EQ(text(fox->getDialogMeta(), "NPCID"), "mole");
    // The pool lists the newest object first: mole, cat, fox, owl. The fox is therefore two steps
    // from the front, and the id checks guard this order.
    fox = std::next(pool->getUsedList().begin(), 2)->get();
    ASSERT_EQ(text(fox->getDialogMeta(), "NPCID"), "fox");
    QuestManager::getInstance().UpdateQuestStatus("fox-quest", quest_status::kFinished);
    // Finishing the quest is followed by an explicit refresh. The single running action afterwards
    // shows that the item animation replaced the quest one and did not join it.
    fox->UpdateDialogPicture();
    EXPECT_TRUE(fox->isFrameDisplayed(frameNamed(std::string(KBObjectConfig::kItemBubble) + "00.png")));
    EXPECT_EQ(fox->getNumberOfRunningActions(), 1u);

    // Other kinds keep their look.
    KBObject* area = makeArea(0, 0, 10, 10, 0, {{"TYPE", "Quest"}, {"NPCID", "fox"}});
    area->UpdateDialogPicture();
    EXPECT_EQ(area->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(area->getTexture(), nullptr);
}

} // namespace
} // namespace kbobject_test
