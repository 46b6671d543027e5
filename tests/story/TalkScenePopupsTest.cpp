/*
 * Plays one-script talks against the game's own boxes and screens, which are looked up by type
 * among the talk's children. A test opens a talk, finds the box with topChild, taps it through the
 * engine's touch path and then checks which line the talk stands on. SetUp has to switch the
 * pop-ups and load the story before a talk is opened, because the script on the first line runs as
 * that line is shown. A box counts as closed once topChild returns null.
 */
#include "TalkSceneTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "level/GameScene.h"
#include "screens/CraftView.h"
#include "screens/ShopView.h"
#include "story/TalkScenePopups.h"
#include "ui/EditBoxDialog.h"
#include "ui/GetItem.h"

#include <gmock/gmock.h>

namespace talk_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The second line of a script's talk lets a test tell an advance (index 1, "after") from a talk
// that is still waiting at index 0.
constexpr const char* kStory = R"({
  "item-1": [{"script": 1, "text": "301"}, {"text": "after"}],
  "name-1": [{"script": 2, "text": "Who are you?"}, {"text": "Hello %USER_NAME%"}],
  "photo-1": [{"script": 4, "text": "images/picture/beach.png"}, {"text": "after"}],
  "ask-1": [{"script": 12, "text": "The password?"}, {"text": "after"}],
  "shop-1": [{"script": 5, "text": "tapir-mall"}, {"text": "after"}],
  "craft-1": [{"script": 6, "text": "tapir-craft"}, {"text": "after"}],
  "default-1": [{"text": "..."}]
})";

// The talk's scripts with the game's own boxes: the text-entry dialog and the award pop-up.
class TalkScenePopupsTest : public TalkSceneTest {
protected:
    void SetUp() override {
        TalkSceneTest::SetUp();
        // Null selects the game's own boxes. It follows the base SetUp so that this choice is the
        // one in force when a talk opens.
        Koboru::TalkScene::setPopups(nullptr);
        loadStory(kStory);
    }
    void TearDown() override {
        Koboru::GameScene::destroyInstance(); // the shop and the workshop draw with its seed
        TalkSceneTest::TearDown();
    }
    // Looks at direct children in list order and returns the first match, so null means that no
    // such box is attached to the talk itself.
    template <typename T> T* topChild() const {
        for (engine::Node* child : talk->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // The bounding box is in the parent's coordinates, so its centre is converted by the parent
    // and the node must have one. A frame then passes before the caller checks the result.
    static void tapNode(engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        engine::testing::tap(node->getParent()->convertToWorldSpace(engine::Vec2{box.getMidX(), box.getMidY()}));
        engine::testing::advanceFrames(1);
    }
};

TEST_F(TalkScenePopupsTest, TheNameBoxTakesEveryTouchAndStoresANonEmptyName) {
    open("name", "1");
    EditBoxDialog* box = topChild<EditBoxDialog>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInfoLabel()->getString(), "Your name?");
    EXPECT_EQ(box->getEditBox()->getPlaceHolder(), "Your name?");
    EXPECT_EQ(box->GetString(), "Momo");

    // Taps outside the box reach neither the talk nor close the box.
    typeOut();
    // The line is already typed out, so a tap that got through would advance the talk to index 1.
    tapTalk();
    EXPECT_EQ(talk->getLineIndex(), 0);
    EXPECT_EQ(topChild<EditBoxDialog>(), box);

    box->getEditBox()->setText("");
    tapNode(box->getYesButton());
    EXPECT_EQ(topChild<EditBoxDialog>(), box); // an empty entry keeps it open

    box->getEditBox()->setText("Kiki");
    tapNode(box->getYesButton());
    EXPECT_EQ(topChild<EditBoxDialog>(), nullptr);
    EXPECT_EQ(Util::GetUserName(), "Kiki");
    EXPECT_EQ(shownText(), "名字已登入！");
    advanceLines(1);
    EXPECT_EQ(shownText(), "Hello Kiki");
}

TEST_F(TalkScenePopupsTest, TheQuestionBoxAdvancesOnYes) {
    open("ask", "1");
    EditBoxDialog* box = topChild<EditBoxDialog>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInfoLabel()->getString(), "The password?");
    EXPECT_EQ(box->getEditBox()->getPlaceHolder(), "Type it");
    EXPECT_EQ(box->GetString(), "");
    box->getEditBox()->setText("fish");
    // Unlike the name box, yes advances the talk by itself, from index 0 to 1.
    tapNode(box->getYesButton());
    EXPECT_EQ(talk->getLineIndex(), 1);
    EXPECT_EQ(shownText(), "after");
}

TEST_F(TalkScenePopupsTest, TheItemAwardShowsThePictureAndATapClosesItAndFliesTheItem) {
    // The level records the flights. Without one, closing the pop-up gives no flight.
    Koboru::TalkScene::setPlayingLevel(&level);
    open("item", "1");
    GetItem* award = topChild<GetItem>();
    ASSERT_NE(award, nullptr);
    bool showsWool = false;
    for (engine::Node* child : award->getChildren()) {
        // The mask is a sprite too and has to be left out; the picture is then recognised by its
        // 40 x 40 size.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite != award->getMask()) {
            showsWool = sprite->getContentSize() == engine::Size{40, 40};
        }
    }
    EXPECT_TRUE(showsWool);

    tapTalk(); // taken by the pop-up
    EXPECT_EQ(topChild<GetItem>(), nullptr);
    EXPECT_THAT(level.flownItems, ElementsAre(301));
    // Closing the item award leaves the talk on its line, so it still needs an advance of its own.
    EXPECT_EQ(talk->getLineIndex(), 0);
    advanceLines(1);
    EXPECT_EQ(shownText(), "after");
}

TEST_F(TalkScenePopupsTest, ThePhotoAwardIsFramedScaledAndAdvancesTheTalkWhenClosed) {
    open("photo", "1");
    GetItem* award = topChild<GetItem>();
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getScale(), 0.8f);
    EXPECT_EQ(award->getChildrenCount(), 3u); // mask, photo, frame
    // For a photo the same tap closes the award and advances the talk.
    tapTalk();
    EXPECT_EQ(topChild<GetItem>(), nullptr);
    EXPECT_EQ(talk->getLineIndex(), 1);
    EXPECT_EQ(shownText(), "after");
}

TEST_F(TalkScenePopupsTest, TheShopAndTheWorkshopOpenWithTheScriptsIdAndLeavingThemGoesOn) {
    open("shop", "1");
    // The script's text is the shop's id, an argument rather than something to read, so the label
    // is empty.
    EXPECT_EQ(shownText(), "");
    Koboru::ShopView* shop = topChild<Koboru::ShopView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getShopID(), "tapir-mall");
    tapNode(shop->getLeaveButton());
    EXPECT_EQ(topChild<Koboru::ShopView>(), nullptr);
    EXPECT_EQ(talk->getLineIndex(), 1);
    EXPECT_EQ(shownText(), "after");

    open("craft", "1");
    Koboru::CraftView* workshop = topChild<Koboru::CraftView>();
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->getCraftID(), "tapir-craft");
    tapNode(workshop->getLeaveButton());
    EXPECT_EQ(topChild<Koboru::CraftView>(), nullptr);
    EXPECT_EQ(shownText(), "after");
    // A screen that can't be opened is logged under these names, so their absence confirms that
    // neither was missed.
    EXPECT_FALSE(warned("shop view"));
    EXPECT_FALSE(warned("crafting view"));
}

} // namespace
} // namespace talk_test
