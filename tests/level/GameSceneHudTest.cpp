// The level scene's heads-up display as the player meets it: coins and items flying to their counters, the
// leave dialog, the unlimited-jump offer with and without a video, the bag, and the tutorial's opening talk.
// Positions, paths and times are the layout's own numbers.

#include "GameSceneTestSupport.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "engine/services/ManualRewardedVideo.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Input.h"
#include "screens/BagView.h"
#include "services/ADHander.h"
#include "ui/Dialog.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

using namespace game_scene_test;

// The dialogs in these tests show these strings, and the tests compare labels and button titles
// with them word for word, so a changed text has to be changed in the expectations too.
constexpr const char* kTexts = R"({"yes": "Yes", "no": "No", "leave_level_info": "Leave the level?",
  "unlimited_jump_info": "Fly without limit?", "loading_video": "Loading..."})";
// Repeats the ground's entry from the base fixture's catalogue and adds kind 315, the kind the
// coin test hands to AddMoney, drawn with coin-g-3.png.
constexpr const char* kHudCatalogue = R"({"info": [
  {"kbid": 101, "picture": "ground.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 315, "picture": "coin-g-3.png", "physics_category_bits": 4, "physics_mask_bits": 65535}]})";
constexpr const char* kHudItems = R"({"2001": {"name": "Wool", "type": "item", "picture": "wool.png"}})";

// A frame of the given size, design units, on a white texture of its own.
void addSizedFrame(const std::string& name, float width, float height) {
    // Four bytes a pixel, all 255, make opaque white: a 40 x 40 frame takes 6400 bytes. The pixel
    // size is cut to whole numbers, so pass whole widths and heights.
    engine::Texture2D* texture = engine::Texture2D::create();
    const std::vector<uint8_t> rgba(static_cast<size_t>(width * height) * 4, 255);
    texture->initWithData(rgba.data(), static_cast<int>(width), static_cast<int>(height), false, 1.0f);
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect{0, 0, width, height}), name);
}

// The point of a cubic Bézier curve at parameter u.
engine::Vec2 bezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p3, float u) {
    // The four weights add up to 1. At u = 0.5 they are 1/8, 3/8, 3/8 and 1/8, which puts the
    // coin's flight from (400, 200) to (30, 340) at about (130.6, 118.1).
    const float v = 1.0f - u;
    return p0 * (v * v * v) + c1 * (3 * v * v * u) + c2 * (3 * v * u * u) + p3 * (u * u * u);
}

// Adds to the level fixture what the display needs: texts, one item, frames of known size and a
// rewarded video played by hand. Most checks compare the level's direct children before and after
// a step, or pick them out by type.
class GameSceneHudTest : public GameSceneTest {
protected:
    // The base set-up goes first because it resets the data tables and the engine; texts,
    // catalogue and frames loaded before it could be lost. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override {
        GameSceneTest::SetUp();
        video = engine::services::ManualRewardedVideo::install();
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        ASSERT_TRUE(PhysicalHelper::LoadFromString(kHudCatalogue));
        ASSERT_TRUE(ItemHelper::LoadFromString(kHudItems));
        for (const char* hud : {"bag.png", "shop-back.png", "invincible.png", "coin-g-3.png"}) {
            addSizedFrame(hud, 40, 40);
        }
        for (const char* frame : {"frame-gray.png", "frame-light.png"}) {
            addSizedFrame(frame, 180, 180);
        }
        // Deliberately not square: fitting it into 40 x 40 allows 40/80 = 0.5 by width and 40/20 =
        // 2 by height, and the smaller one must win.
        addSizedFrame("wool.png", 80, 20);
        // Names count from 1 to 4, the order in which the badge test expects to see them loop.
        for (int i = 1; i <= 4; ++i) {
            addSizedFrame("invincible-time-" + std::to_string(i) + ".png", 30, 30);
        }
    }
    // What this class added goes first, while the base fixture is still up; the base then destroys
    // the level and resets the engine.
    void TearDown() override {
        Koboru::ADHander::destroyInstance();
        video.reset();
        GameSceneTest::TearDown();
    }

    // Children of the level that are not in `before`.
    static std::vector<engine::Node*> added(GameScene* level, const std::set<engine::Node*>& before) {
        // Nodes are told apart by address alone, so take `before` immediately ahead of the step
        // under test: a node freed in between could lend its address to a new one, which would
        // then be missed.
        std::vector<engine::Node*> found;
        for (engine::Node* child : level->getChildren()) {
            if (!before.count(child)) {
                found.push_back(child);
            }
        }
        return found;
    }
    static std::set<engine::Node*> children(GameScene* level) {
        const auto& list = level->getChildren();
        return {list.begin(), list.end()};
    }
    // Looks at direct children only, and the cast also accepts classes derived from T.
    template <typename T> static std::vector<T*> childrenOf(GameScene* level) {
        std::vector<T*> found;
        for (engine::Node* child : level->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) {
                found.push_back(t);
            }
        }
        return found;
    }
    // The extra frame lets whatever the tap started take effect before the caller checks it.
    static void tap(engine::Vec2 point) {
        engine::testing::tap(point.x, point.y);
        engine::testing::advanceFrames(1);
    }
    // Half the content size is the middle in the node's own space; converting it to world space
    // lets the tap hit a dialog's button wherever the dialog has placed it.
    static void tapOn(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2{size.width / 2, size.height / 2}));
    }

    // Runs a flight: the sprite the call added starts at `from` at z-order 1, passes through the Bézier curve
    // from `from` over `c1` and `c2` to `to` (eased out at rate 0.9) and removes itself after 0.5 s at `to`.
    void expectFlight(GameScene* level, const std::function<void()>& start, engine::Vec2 from, engine::Vec2 c1,
                      engine::Vec2 c2, engine::Vec2 to, float scale) {
        const std::set<engine::Node*> before = children(level);
        start();
        const std::vector<engine::Node*> flights = added(level, before);
        ASSERT_EQ(flights.size(), 1u);
        // Holds a reference so that the node outlives its removal from the level; the parent and
        // position are still read after the landing.
        engine::RefPtr<engine::Node> flight(flights.front());
        EXPECT_EQ(flight->getPosition(), from);
        EXPECT_EQ(flight->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(flight->getScale(), scale);

        // The flight lasts 30 frames, so 15 frames are half of it in time, though not half of the
        // curve's parameter.
        engine::testing::advanceFrames(15);
        // Half-way in time: on the curve at the eased parameter, give or take a frame.
        float nearest = 1e9f;
        // Easing turns the share of time t into t^(1/0.9): frame 15 gives 0.5^1.11, about 0.46,
        // and frames 13 to 17 span about 0.40 to 0.53. Being within one unit of any of these five
        // points is enough.
        for (int frame = 13; frame <= 17; ++frame) {
            const float u = std::pow(static_cast<float>(frame) / 30.0f, 1.0f / 0.9f);
            nearest = std::min(nearest, flight->getPosition().distance(bezier(from, c1, c2, to, u)));
        }
        EXPECT_LT(nearest, 1.0f) << "at (" << flight->getPosition().x << ", " << flight->getPosition().y << ")";
        ASSERT_NE(flight->getParent(), nullptr);

        // 15 + 14 = 29 frames, one short of the landing, so the sprite must still be in the level.
        engine::testing::advanceFrames(14);
        EXPECT_NE(flight->getParent(), nullptr) << "landed before 0.5 s";
        // Frame 32 is two past the end, which leaves room for the removal to run after the move.
        engine::testing::advanceFrames(3);
        EXPECT_EQ(flight->getParent(), nullptr) << "still flying after 0.5 s";
        EXPECT_LT(flight->getPosition().distance(to), 0.01f);
    }

    // Stands in for the video service: a test sets which placement is ready, reads the requests to
    // show it and plays it to its end.
    std::shared_ptr<engine::services::ManualRewardedVideo> video;
};

TEST_F(GameSceneHudTest, TheCoinIconSitsAtTheCounterWhereCoinsFlyTo) {
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    std::vector<engine::Sprite*> icons;
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(level)) {
        // Frames are compared by identity with the cached one, which singles out the coin icon
        // among the level's other sprites.
        if (sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName("coin-g-1.png")) {
            icons.push_back(sprite);
        }
    }
    ASSERT_EQ(icons.size(), 1u);
    // The same point is the end of the coin's flight in the next test, so the two have to move
    // together.
    EXPECT_EQ(icons[0]->getPosition(), (engine::Vec2{30, 340}));
    EXPECT_EQ(icons[0]->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(icons[0]->getLocalZOrder(), 2);
}

TEST_F(GameSceneHudTest, ACoinFliesFromItsObjectToTheCoinIconAndTheCounterShowsTheWallet) {
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    Koboru::User::getInstance().addMoney(300);
    expectFlight(
        level,
        [&] {
            level->AddMoney({400, 200}, 315, 300);
        },
        {400, 200}, {170, 40}, {35, 95}, {30, 340}, 1.0f);
    // The wallet already holds the 300 when the coin takes off; the counter must read 300 and not
    // 600, so the coin's amount is not counted twice.
    EXPECT_EQ(level->getShownMoney(), 300);
    EXPECT_EQ(level->getMoneyLabel()->getString(), "300");
}

TEST_F(GameSceneHudTest, AnItemFliesFromTheMiddleToTheBagScaledToFortyUnits) {
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    // 80 x 20 fits 40 x 40 at half its size.
    expectFlight(
        level, [&] { level->AddItem(2001); }, {320, 180}, {482, 190}, {533, 229}, {560, 330}, 0.5f);
}

TEST_F(GameSceneHudTest, TheLeaveButtonAsksFirstAndOnlyYesLeavesTheLevel) {
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    int finishes = 0;
    level->setFinishCallBack([&](GameScene*) { ++finishes; });

    // The button is placed by its top-right corner at (630, 350); with a 40 x 40 picture its
    // middle is 20 in from both edges, at (610, 330). The other buttons' taps follow the same sum.
    tap({610, 330});
    std::vector<Dialog*> dialogs = childrenOf<Dialog>(level);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), 3);
    EXPECT_EQ(dialogs[0]->getInfoLabel()->getString(), "Leave the level?");
    tapOn(dialogs[0]->getNoButton());
    EXPECT_TRUE(childrenOf<Dialog>(level).empty());
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(level->IsRunningScene());

    // Asking a second time shows that No left the button working. The dialogs are looked up afresh
    // because the first one is no longer in the level.
    tap({610, 330});
    dialogs = childrenOf<Dialog>(level);
    ASSERT_EQ(dialogs.size(), 1u);
    tapOn(dialogs[0]->getYesButton());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(running(), _base);
}

TEST_F(GameSceneHudTest, TheUnlimitedJumpOfferPlaysTheFlyVideoOnlyWhenOneIsReady) {
    struct Case {
        const char* name;
        bool ready;
        bool yesEnabled;
        const char* yesTitle;
    };
    for (const Case& c :
         {Case{"a video is ready", true, true, "Yes"}, Case{"no video yet", false, false, "Loading..."}}) {
        SCOPED_TRACE(c.name);
        GameScene* level = open("meadow");
        ASSERT_NE(level, nullptr);
        // Readiness is set after the level has opened, so the dialog has to reflect the state at
        // the tap. The requests are cleared because both rounds share one video, and the second
        // expects none.
        video->setAvailable("game_fly", c.ready);
        video->clearRequests();

        tap({510, 330});
        const std::vector<Dialog*> dialogs = childrenOf<Dialog>(level);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->getLocalZOrder(), 3);
        EXPECT_EQ(dialogs[0]->getInfoLabel()->getString(), "Fly without limit?");
        EXPECT_EQ(dialogs[0]->getYesButton()->isEnabled(), c.yesEnabled);
        EXPECT_EQ(dialogs[0]->getYesButton()->getTitleText(), c.yesTitle);

        // Tapped in both rounds: while the video is loading, the disabled button must ask for
        // nothing.
        tapOn(dialogs[0]->getYesButton());
        if (c.ready) {
            EXPECT_EQ(video->getShowRequests(), std::vector<std::string>{"game_fly"});
            // Taken after the tap and before the video ends, so the badge is the only node that
            // can count as new.
            const std::set<engine::Node*> before = children(level);
            video->playToEnd("game_fly");
            engine::testing::advanceFrames(1);
            EXPECT_TRUE(level->getPlayer()->isUnlimitedJump());
            // The badge: at the middle of the screen, looping its four frames.
            const std::vector<engine::Node*> badges = added(level, before);
            ASSERT_EQ(badges.size(), 1u);
            auto* badge = dynamic_cast<engine::Sprite*>(badges[0]);
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->getPosition(), (engine::Vec2{320, 180}));
            EXPECT_EQ(badge->getLocalZOrder(), 2);
            auto& cache = engine::SpriteFrameCache::getInstance();
            std::vector<engine::SpriteFrame*> shown;
            // Notes a picture only when it changes. Five changes within 48 frames are needed:
            // pictures 1, 2, 3, 4 and then 1 again, which i % 4 + 1 yields for i = 4 and which
            // proves the loop.
            for (int frame = 0; frame < 48; ++frame) {
                engine::SpriteFrame* now = badge->getSpriteFrame();
                if (shown.empty() || shown.back() != now) {
                    shown.push_back(now);
                }
                engine::testing::advanceFrames(1);
            }
            ASSERT_GE(shown.size(), 5u);
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(shown[i], cache.getSpriteFrameByName("invincible-time-" + std::to_string(i % 4 + 1) + ".png"))
                    << "frame " << i;
            }
        } else {
            EXPECT_TRUE(video->getShowRequests().empty());
            EXPECT_FALSE(level->getPlayer()->isUnlimitedJump());
        }
        // The next round could not open its level while this one is still shown, as createScene
        // then returns null.
        level->Finish();
        engine::testing::advanceFrames(1);
    }
}

TEST_F(GameSceneHudTest, TheBagButtonOpensTheBagOverTheLevel) {
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    tap({560, 330});
    const std::vector<Koboru::BagView*> bags = childrenOf<Koboru::BagView>(level);
    ASSERT_EQ(bags.size(), 1u);
    // Layer 3, like the dialogs, lies above the counter and buttons on layer 2.
    EXPECT_EQ(bags[0]->getLocalZOrder(), 3);
}

TEST_F(GameSceneHudTest, TheTutorialOpensWithItsTalkAndItsLeaveAndOfferButtonsDoNothing) {
    // Written before the level opens, since the talk is expected to be there with its lines after
    // the first frame.
    _content->write("story/chapter1.json", R"({"begin3-1": [{"font_size": 20, "text": "Welcome aboard"}]})");
    GameScene* level = open("level0");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->HasTalkLayer());
    auto* talk = dynamic_cast<Koboru::TalkScene*>(level->getChildByTag(2));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getLocalZOrder(), 3);
    EXPECT_EQ(talk->getStoryKey(), "begin3-1");
    EXPECT_EQ(talk->getCurrentTalkId(), "begin3-1");
    ASSERT_EQ(talk->getLines().size(), 1u);
    EXPECT_EQ(talk->getLines()[0].text, "Welcome aboard");

    // With the talk closed, a dialog that fails to appear is down to the buttons themselves and
    // not to a layer covering them.
    talk->Finish();
    EXPECT_FALSE(level->HasTalkLayer());
    for (const engine::Vec2 button : {engine::Vec2{610, 330}, engine::Vec2{510, 330}}) {
        tap(button);
        EXPECT_TRUE(childrenOf<Dialog>(level).empty()) << "the button at x " << button.x << " opened a dialog";
    }
    EXPECT_TRUE(level->IsRunningScene());
}

} // namespace
