/*
 * Checks how a ghost trails a node through a ring of ten remembered positions, and how the player
 * grows, caps and shrinks its chain of ghosts. The first tests drive a ghost by hand: one
 * UpdateFollowPosition call stands for one frame, and the target has to be moved before it. The
 * later ones go through addGhost and removeGhost on a cat in the fixture's world and compare the
 * chain with the count kept in GameRecord. That record is a singleton the player writes to, so the
 * outfit cases fill it in before the cat is created.
 */
#include "PlayerTestSupport.h"

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "level/Ghost.h"

#include <vector>

namespace player_test {
namespace {

using Koboru::Ghost;

using GhostTest = LevelFixture;

constexpr const char* kGhostSize = "player-ghost-size";

TEST_F(GhostTest, FollowingFillsTheRingWithTheNodesPositionInWholePixels) {
    engine::RefPtr<engine::Node> target = engine::Node::create();
    // Cutting off the fraction gives 10 and -20. Rounding would give 11 and -21, and flooring -21
    // for y, so this point tells the three apart.
    target->setPosition(10.7f, -20.9f);
    engine::RefPtr<Ghost> ghost = Ghost::create();
    ghost->SetFollowSprite(target.get());
    EXPECT_EQ(ghost->getFollowSprite(), target.get());
    for (const engine::Vec2& remembered : ghost->getHistory()) {
        EXPECT_EQ(remembered, (engine::Vec2{10.0f, -20.0f}));
    }
}

TEST_F(GhostTest, AGhostTakesWhereItsTargetWasNineFramesAgoAndKeepsWithinThirtyPixels) {
    engine::RefPtr<engine::Node> target = engine::Node::create();
    target->setPosition(100.0f, 50.0f);
    engine::RefPtr<Ghost> ghost = Ghost::create();
    ghost->setPosition(0.0f, 0.0f);
    ghost->SetFollowSprite(target.get());

    // The target moves 10 px right and 1 px up per frame.
    std::vector<engine::Vec2> path;
    for (int frame = 1; frame <= 25; ++frame) {
        target->setPosition(100.0f + 10.0f * static_cast<float>(frame), 50.0f + static_cast<float>(frame));
        // path[0] belongs to frame 1, so on frame 12 the aim is path[2], where the target was on
        // frame 3, nine frames earlier.
        path.push_back(target->getPosition());
        ghost->UpdateFollowPosition();
        SCOPED_TRACE(frame);
        // The index wraps after ten updates: it is 0 after frames 10 and 20 and ends at 5, so the
        // ring is overwritten more than once.
        EXPECT_EQ(ghost->getHistoryIndex(), frame % 10);
        // Until the ring has gone round, the oldest slot still holds the start.
        const engine::Vec2 aim = frame >= 10 ? path[static_cast<size_t>(frame - 10)] : engine::Vec2{100.0f, 50.0f};
        EXPECT_FLOAT_EQ(ghost->getPositionY(), aim.y);
        // The ghost closes in until 30 px are left and no further: with the aim at x 110 on frame
        // 10 it stands at 80.
        EXPECT_FLOAT_EQ(ghost->getPositionX(), aim.x - 30.0f);
        EXPECT_TRUE(ghost->isFlippedX());
    }

    // The target turns back left: the ghost stays put until it is more than 30 px behind, then is pushed along.
    const float parked = ghost->getPositionX();
    float x = target->getPositionX();
    for (int frame = 1; frame <= 30; ++frame) {
        x -= 10.0f;
        target->setPositionX(x);
        ghost->UpdateFollowPosition();
    }
    // Nine frames ago the target was 90 px further right, and the ghost is now held 30 px to the
    // right of that. The target ends at 350 - 300 = 50, so the ghost is at 170, left of the 230
    // where it was parked.
    EXPECT_FLOAT_EQ(ghost->getPositionX(), x + 90.0f + 30.0f);
    EXPECT_LT(ghost->getPositionX(), parked);
    EXPECT_FALSE(ghost->isFlippedX());
}

TEST_F(GhostTest, AGhostWithinRangeOnlyTakesItsTargetsHeight) {
    engine::RefPtr<engine::Node> target = engine::Node::create();
    target->setPosition(100.0f, 50.0f);
    engine::RefPtr<Ghost> ghost = Ghost::create();
    // This is 10 px from the target's x of 100, inside the 30 px slack, so the update must leave x
    // and the flip alone and change y.
    ghost->setPosition(110.0f, 0.0f);
    ghost->SetFollowSprite(target.get());
    ghost->UpdateFollowPosition();
    EXPECT_EQ(ghost->getPosition(), (engine::Vec2{110.0f, 50.0f}));
    EXPECT_FALSE(ghost->isFlippedX());
}

TEST_F(GhostTest, TheGhostAnimationIsBuiltOnceFromItsThreeFrames) {
    // The frames have to be registered before the first ghost is made, because creating it is what
    // builds and caches the animation.
    addFrames({"obstacle-mini-ghost1.png", "obstacle-mini-ghost2.png", "obstacle-mini-ghost3.png"});
    engine::RefPtr<Ghost> first = Ghost::create();
    engine::Animation* animation = engine::AnimationCache::getInstance().getAnimation("obstacle-mini-ghost");
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.3f);
    EXPECT_EQ(animation->getFrames()[1].spriteFrame,
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("obstacle-mini-ghost2.png"));
    EXPECT_EQ(first->getNumberOfRunningActions(), 1u);

    engine::RefPtr<Ghost> second = Ghost::create();
    EXPECT_EQ(engine::AnimationCache::getInstance().getAnimation("obstacle-mini-ghost"), animation);
}

TEST_F(GhostTest, WithoutItsFramesAGhostShowsNothingAndCachesNothing) {
    engine::RefPtr<Ghost> ghost = Ghost::create();
    EXPECT_EQ(ghost->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(engine::AnimationCache::getInstance().getAnimation("obstacle-mini-ghost"), nullptr);
}

TEST_F(GhostTest, GhostsFormAChainBehindTheCatInTheWorldNode) {
    // The ghosts are expected at local z order 40, one less than the 41 passed here.
    Player* player = addCat(100.0f, 100.0f, 41);
    player->addGhost(3);
    ASSERT_EQ(player->getGhostSize(), 3);
    const auto& ghosts = player->getGhosts();
    EXPECT_EQ(ghosts[0]->getFollowSprite(), player);
    EXPECT_EQ(ghosts[1]->getFollowSprite(), ghosts[0].get());
    EXPECT_EQ(ghosts[2]->getFollowSprite(), ghosts[1].get());
    for (const auto& ghost : ghosts) {
        EXPECT_EQ(ghost->getParent(), worldNode());
        EXPECT_EQ(ghost->getLocalZOrder(), 40);
    }
    EXPECT_EQ(GameRecord::getInstance().GetSystemItemCount(kGhostSize), 3);

    // The cat moves them every frame it is not busy.
    frames(1);
    // An index of 1 at both ends of the chain shows that one frame updated them once, not once per
    // link.
    EXPECT_EQ(ghosts[0]->getHistoryIndex(), 1);
    EXPECT_EQ(ghosts[2]->getHistoryIndex(), 1);
    // The inner cast drops the fraction as the ring does, so 130.25 becomes 130.
    EXPECT_FLOAT_EQ(ghosts[0]->getPositionY(), static_cast<float>(static_cast<int>(100.0f + 30.25f)));
}

TEST_F(GhostTest, AtMostTwentyGhostsFollowAndTheLastOnesLeaveFirst) {
    Player* player = addCat(100.0f, 100.0f);
    player->addGhost(19);
    // 19 + 5 would be 24; the surplus four are dropped and the stored count stops at 20 as well.
    player->addGhost(5);
    EXPECT_EQ(player->getGhostSize(), 20);
    EXPECT_EQ(GameRecord::getInstance().GetSystemItemCount(kGhostSize), 20);

    // Indices 16 and 17 lie on either side of the cut when 3 of 20 leave. Both are held by RefPtr
    // so that the dropped ghost can still be examined after the player lets go of it.
    const engine::RefPtr<Ghost> kept = player->getGhosts()[16];
    const engine::RefPtr<Ghost> dropped = player->getGhosts()[17];
    player->removeGhost(3);
    EXPECT_EQ(player->getGhostSize(), 17);
    EXPECT_EQ(player->getGhosts().back(), kept);
    EXPECT_EQ(dropped->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), worldNode());
    EXPECT_EQ(GameRecord::getInstance().GetSystemItemCount(kGhostSize), 17);

    // Asks for 22 when 17 are left: the chain must end empty, with the count at 0 and not below.
    player->removeGhost(player->getGhostSize() + 5);
    EXPECT_EQ(player->getGhostSize(), 0);
    EXPECT_EQ(GameRecord::getInstance().GetSystemItemCount(kGhostSize), 0);
}

struct OutfitCase {
    const char* name;
    int hat;
    int neck;
    int foot;
    int ghosts;
};

class GhostOutfitTest : public LevelFixture, public ::testing::WithParamInterface<OutfitCase> {};

TEST_P(GhostOutfitTest, OnlyTheWholeOutfitKeepsGhostsAway) {
    const OutfitCase c = GetParam();
    GameRecord& record = GameRecord::getInstance();
    record.playerSkinHat = c.hat;
    record.playerSkinNeck = c.neck;
    record.playerSkinFoot = c.foot;
    // The 7 is a mark that no chain here produces. If the outfit keeps ghosts away, addGhost must
    // leave the stored count untouched; otherwise it is overwritten with 2, which also shows that
    // the stored 7 was not turned into ghosts.
    record.SetSystemItemCount(kGhostSize, 7);
    Player* player = addCat(100.0f, 100.0f);
    player->addGhost(2);
    EXPECT_EQ(player->getGhostSize(), c.ghosts);
    EXPECT_EQ(record.GetSystemItemCount(kGhostSize), c.ghosts == 0 ? 7 : c.ghosts);
}

// The three Other cases change one piece of the full set at a time. PiecesSwapped has the right
// three numbers with hat and foot exchanged, which catches a check that ignores where a piece is
// worn.
INSTANTIATE_TEST_SUITE_P(Outfits, GhostOutfitTest,
                         ::testing::Values(OutfitCase{"WholeOutfit", 30222, 30221, 30220, 0},
                                           OutfitCase{"DefaultClothes", 30000, 30002, 30001, 2},
                                           OutfitCase{"OtherHat", 30000, 30221, 30220, 2},
                                           OutfitCase{"OtherNeck", 30222, 30002, 30220, 2},
                                           OutfitCase{"OtherShoes", 30222, 30221, 30001, 2},
                                           OutfitCase{"PiecesSwapped", 30220, 30221, 30222, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace player_test
