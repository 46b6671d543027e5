/*
 * Takes a cat through standing, running, jumping, injury, revival, slide and ride by calling its
 * controls and then reading its state, body, node and skeleton after a counted number of frames. A
 * frame steps the physics first and the engine's actions second, 60 to the second, so 12 frames
 * stand for 0.2 s. In free play the node takes its place from the body; while the cat is busy the
 * body is moved to the node instead. framesUntil gives -1 when its limit passes, so its result is
 * checked to be above 0 before later expectations count.
 */
#include "PlayerTestSupport.h"

#include "engine/skeleton/SkeletonData.h"
#include "level/KBBodyUserData.h"
#include "record/User.h"

#include <cmath>

namespace player_test {
namespace {

using PlayerTest = LevelFixture;

// No frame runs after addCat, so these are the values that creation and placement leave behind,
// before gravity or braking can act on them.
TEST_F(PlayerTest, ACatIsMadeStandingWithItsBody) {
    Player* player = addCat(100.0f, 200.0f);
    EXPECT_EQ(player->getTag(), Koboru::KBPhysics::kPlayerTag);
    EXPECT_EQ(player->getState(), PlayerConfig::kStateOnGround);
    EXPECT_EQ(player->getContentSize(), (engine::Size{27.0f, 60.5f}));
    EXPECT_EQ(player->getCategoryBits(), 0x0002);
    EXPECT_EQ(player->getMaskBits(), 0xFFFF);
    EXPECT_TRUE(player->isIdle());
    EXPECT_FALSE(player->isBusy());
    EXPECT_FALSE(player->isUnbeatable());
    EXPECT_TRUE(player->isShown());
    EXPECT_FALSE(player->getIsDead());

    engine::SkeletonNode* skeleton = player->getSkeleton();
    EXPECT_EQ(skeleton->getParent(), player);
    EXPECT_EQ(skeleton->getPosition(), (engine::Vec2{14.0f, 13.0f}));
    EXPECT_FLOAT_EQ(skeleton->getScaleX(), 0.073f);
    EXPECT_FLOAT_EQ(skeleton->getScaleY(), 0.073f);
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 2.0f);
    EXPECT_EQ(skeleton->getCurrentAnimationName(), "walk");
    EXPECT_TRUE(skeleton->isLooping());
    // Dressed in the default clothes.
    EXPECT_EQ(cat_skeleton_test::shownOn(skeleton, "other-hat"), "hat-cap");
    EXPECT_EQ(cat_skeleton_test::shownOn(skeleton, "other-left"), "boot-left");

    // The body: dynamic at the centre, fixed rotation, 1 kg, the cat as its user data, moving right at 1.875 m/s.
    b2Body* body = player->getB2Body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_FLOAT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(Koboru::objectOfBody(body), static_cast<Koboru::IKBObject*>(player));
    // The cat was placed by its bottom-left corner, but the body sits at its middle. Half of 27 by
    // 60.5 px is 13.5 by 30.25 px, so x is 113.5 / 32 = 3.546875 m.
    EXPECT_FLOAT_EQ(body->GetPosition().x, (100.0f + 13.5f) / 32.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, (200.0f + 30.25f) / 32.0f);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 1.875f);
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.0f, 1e-6f);
}

TEST_F(PlayerTest, TheBodyHasTheCatsFiveFixtures) {
    Player* player = addCat(0.0f, 0.0f);
    struct Edge {
        b2Vec2 v0, v1, v2, v3;
        uint16_t category;
        float friction;
    };
    // A one-sided edge collides on the right-hand side of the way from v1 to v2, so the order of
    // the points matters: the foot runs left to right and faces down, followed by the right side,
    // the head and the left side, all facing outwards. v0 and v3 are ghost points that smooth
    // contacts at the corners and do not collide themselves. The foot lies at -0.9375 m, 30 px
    // below the centre.
    const Edge edges[] = {
        {{-1.2601875f, -0.18596875f},
         {-0.2289375f, -0.9375f},
         {0.2085625f, -0.9375f},
         {1.2398125f, 1.8140312f},
         0x0002,
         0.8f},
        {{-1.2601875f, -1.9375f},
         {0.2398125f, -0.875f},
         {0.2398125f, 0.8140312f},
         {-1.2601875f, 1.8140312f},
         0x0001,
         0.0f},
        {{0.2398125f, -0.9375f},
         {0.2398125f, 0.8140312f},
         {-0.2601875f, 0.8140312f},
         {-0.2601875f, -0.9375f},
         0x0001,
         0.0f},
        {{1.2398125f, 1.8140312f},
         {-0.2601875f, 0.8140312f},
         {-0.2601875f, -0.875f},
         {1.2398125f, -1.9375f},
         0x0001,
         0.0f},
    };
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = player->getB2Body()->GetFixtureList(); f; f = f->GetNext()) {
        fixtures.insert(fixtures.begin(), f); // Box2D lists the newest first
    }
    ASSERT_EQ(fixtures.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const b2Fixture* f = fixtures[i];
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 0.0f);
        EXPECT_FALSE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(f->GetFilterData().groupIndex, 0);
        if (i < 4) {
            ASSERT_EQ(f->GetType(), b2Shape::e_edge);
            const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
            const Edge& want = edges[i];
            EXPECT_EQ(edge->m_vertex0, want.v0);
            EXPECT_EQ(edge->m_vertex1, want.v1);
            EXPECT_EQ(edge->m_vertex2, want.v2);
            EXPECT_EQ(edge->m_vertex3, want.v3);
            EXPECT_TRUE(edge->m_oneSided);
            EXPECT_FLOAT_EQ(edge->m_radius, 0.01f);
            EXPECT_EQ(f->GetFilterData().categoryBits, want.category);
            EXPECT_FLOAT_EQ(f->GetFriction(), want.friction);
        } else {
            ASSERT_EQ(f->GetType(), b2Shape::e_circle);
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            EXPECT_FLOAT_EQ(circle->m_radius, 0.09375f);
            // The lowest point of the circle is -0.84375 - 0.09375 = -0.9375 m, level with the
            // foot edge.
            EXPECT_EQ(circle->m_p, b2Vec2(0.0f, -0.84375f));
            EXPECT_EQ(f->GetFilterData().categoryBits, 0x0002);
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.0f);
        }
    }
}

TEST_F(PlayerTest, LandsAndStandsOnGround) {
    addGround(0.0f);
    Player* player = addCat(100.0f, 100.0f);
    // A new cat counts as on the ground even here, 100 px up, so this is a ground jump and the
    // state turns to rising inside the call, with no frame between.
    player->jump();
    ASSERT_EQ(player->getState(), PlayerConfig::kStateRising);
    const int falling = framesUntil([&] { return player->getState() == PlayerConfig::kStateFalling; });
    ASSERT_GT(falling, 0);
    EXPECT_LT(velocity().y, 0.0f);
    const int landed = framesUntil([&] { return player->getState() == PlayerConfig::kStateOnGround; });
    ASSERT_GT(landed, 0);

    // The body set off to the right at 1.875 m/s. Braking from that speed takes 28 frames, so 60
    // frames leave time for the cat to stop and settle.
    frames(60);
    EXPECT_NEAR(player->getPosition().y, kStandingHeight, 1.5f);
    EXPECT_NEAR(velocity().y, 0.0f, 0.01f);
    EXPECT_EQ(player->getState(), PlayerConfig::kStateOnGround);
    // Idle on the ground: the cat has stopped and shows "idel" at normal speed.
    EXPECT_EQ(velocity().x, 0.0f);
    EXPECT_EQ(animation(), "idel");
    EXPECT_TRUE(Player::isIdleAnimationShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // The node follows the body.
    EXPECT_FLOAT_EQ(player->getPositionX(), player->getB2Body()->GetPosition().x * kPtm);
}

TEST_F(PlayerTest, ARunningCatLandsWalking) {
    Player* player = standingCat();
    player->runRight();
    player->jump();
    ASSERT_GT(framesUntil([&] { return player->getState() == PlayerConfig::kStateFalling; }), 0);
    EXPECT_FALSE(Player::isIdleAnimationShown());
    ASSERT_GT(framesUntil([&] { return player->getState() == PlayerConfig::kStateOnGround; }), 0);
    EXPECT_EQ(animation(), "walk");
    EXPECT_TRUE(player->getSkeleton()->isLooping());
    // Landing again while on the ground changes nothing.
    player->getSkeleton()->setAnimation(0, "sit", false);
    player->run();
    EXPECT_EQ(animation(), "sit");
}

TEST_F(PlayerTest, HoldingADirectionAcceleratesToTheRunningSpeedAndReleasingBrakesToAStop) {
    Player* player = standingCat();
    player->runRight();
    for (int frame = 1; frame <= 21; ++frame) {
        frames(1);
        SCOPED_TRACE(frame);
        // The speed grows by 0.09375 m/s a frame: frame 20 reaches 20 x 0.09375 = 1.875, and frame
        // 21 is the first that the cap holds back.
        EXPECT_FLOAT_EQ(player->getHorizontalSpeed(), std::min(0.09375f * static_cast<float>(frame), 1.875f));
        // Walking pace until the cap is passed, then running pace.
        EXPECT_FLOAT_EQ(timeScale(), frame <= 20 ? 0.7f : 2.0f);
        if (frame == 1) {
            EXPECT_EQ(animation(), "walk");
            EXPECT_FALSE(Player::isIdleAnimationShown());
        }
    }
    EXPECT_FLOAT_EQ(velocity().x, 1.875f);

    player->runRightStop();
    EXPECT_TRUE(player->isIdle());
    float expected = 1.875f;
    // Braking keeps nine tenths of the speed each frame. 1.875 x 0.9^27 is about 0.109, still
    // above 0.1, while the 28th frame would give about 0.098 and is cut to exactly 0, which also
    // brings the idle animation. The tolerance allows for rounding that adds up over the frames.
    for (int frame = 1; frame <= 27; ++frame) {
        frames(1);
        expected *= 0.9f;
        ASSERT_NEAR(player->getHorizontalSpeed(), expected, 1e-5f) << frame;
        ASSERT_EQ(animation(), "walk");
    }
    EXPECT_GT(player->getHorizontalSpeed(), 0.1f);
    frames(1);
    EXPECT_EQ(player->getHorizontalSpeed(), 0.0f);
    EXPECT_EQ(velocity().x, 0.0f);
    EXPECT_EQ(animation(), "idel");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(PlayerTest, FacingFollowsTheLastDirectionPressed) {
    Player* player = standingCat();
    player->runRight();
    // No frame runs between the two presses, so no speed to the right has built up, and three
    // frames to the left give -3 x 0.09375 = -0.28125.
    player->runLeft();
    EXPECT_TRUE(player->isFacingLeft());
    // Facing left is a mirror image: the x scale changes its sign and keeps its size.
    EXPECT_FLOAT_EQ(player->getSkeleton()->getScaleX(), -0.073f);
    frames(3);
    EXPECT_FLOAT_EQ(player->getHorizontalSpeed(), -3.0f * 0.09375f);
    EXPECT_LT(velocity().x, 0.0f);

    // Left released while right is still held: no longer idle, still facing left, so still running left.
    player->runLeftStop();
    EXPECT_FALSE(player->isIdle());
    EXPECT_TRUE(player->isFacingLeft());
    frames(1);
    EXPECT_FLOAT_EQ(player->getHorizontalSpeed(), -4.0f * 0.09375f);
    player->runRightStop();
    EXPECT_TRUE(player->isIdle());

    // Unlike releasing a direction, this acts inside the call: no frame runs before the speed and
    // the body's velocity are read as zero.
    player->runStopImmediately();
    EXPECT_EQ(player->getHorizontalSpeed(), 0.0f);
    EXPECT_EQ(velocity(), b2Vec2(0.0f, 0.0f));
}

// One run of the jump test: whether unlimited jumps are switched on, and how many air jumps a jump
// from the ground must then grant.
struct JumpCase {
    bool unlimited;
    int airJumps;
};

class PlayerJumpTest : public LevelFixture, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(PlayerJumpTest, AGroundJumpAllowsItsAirJumps) {
    const JumpCase c = GetParam();
    Player* player = standingCat();
    player->setUnlimitedJump(c.unlimited);
    player->jump();
    EXPECT_EQ(player->getState(), PlayerConfig::kStateRising);
    EXPECT_FLOAT_EQ(velocity().y, 7.0f);
    EXPECT_EQ(player->getAirJumpsLeft(), c.airJumps);
    EXPECT_EQ(animation(), "jump/jump");
    EXPECT_FALSE(player->getSkeleton()->isLooping());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    // Air jumps, each again at 7 m/s upwards, until none are left; the state stays what it was.
    int made = 0;
    // The bound of 1100 lies above the larger case of 1000, so a count that never runs out ends
    // the loop and fails the comparison below instead of hanging the test.
    for (; made < 1100; ++made) {
        frames(2);
        // Forcing a downward speed first tells the outcomes apart: a refused jump leaves -1, an
        // accepted one sets exactly 7, so the plain float comparison below is enough.
        player->getB2Body()->SetLinearVelocity({0.0f, -1.0f});
        const int stateBefore = player->getState();
        player->jump();
        if (velocity().y != 7.0f) {
            break;
        }
        ASSERT_EQ(player->getState(), stateBefore);
    }
    EXPECT_EQ(made, c.airJumps);
    EXPECT_EQ(player->getAirJumpsLeft(), 0);
    EXPECT_EQ(animation(), "jump/w-jump");
}

INSTANTIATE_TEST_SUITE_P(Jumps, PlayerJumpTest, ::testing::Values(JumpCase{false, 1}, JumpCase{true, 1000}));

TEST_F(PlayerTest, AJumpIsCountedOnceTheCatLandsAgain) {
    Player* player = standingCat();
    player->jump();
    player->jump(); // the air jump
    const int landed = framesUntil([&] { return player->getState() == PlayerConfig::kStateOnGround; });
    ASSERT_GT(landed, 0);
    // Landing does not give the air jump back. The count is set to 1 again only by the next jump
    // from the ground, so it still reads 0 here.
    EXPECT_EQ(player->getAirJumpsLeft(), 0);
    player->jump();
    EXPECT_EQ(player->getState(), PlayerConfig::kStateRising);
    EXPECT_EQ(player->getAirJumpsLeft(), 1);
}

TEST_F(PlayerTest, ATrapHitMakesTheCatBlinkAndTrapsDoNotTouchItMeanwhile) {
    Player* player = standingCat(100.0f);
    int hits = 0;
    // A long trap the cat walks through at 1 px a frame.
    addTrap(140.0f, 0.0f, 300.0f, 20.0f, &hits);
    player->runRight();
    ASSERT_GT(framesUntil([&] { return hits > 0; }, 60), 0);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(player->isUnbeatable());
    // Just the trap bit is taken out, 0xFFFF - 0x0008 = 0xFFF7, so the ground still carries the
    // cat while it blinks.
    EXPECT_EQ(catMask(), 0xFFFF - 0x0008);
    EXPECT_EQ(world().getShakeCounter(), 10.0f);

    // The blink: fade out, in, out, in, 0.2 s each; no trap contact while it lasts.
    frames(12);
    EXPECT_LT(player->getSkeleton()->getOpacity(), 30);
    frames(12);
    EXPECT_GT(player->getSkeleton()->getOpacity(), 225);
    // 12 + 12 + 22 = 46 frames, two short of the 48 that 0.8 s takes, so the blink is still
    // running at the checks below.
    frames(22);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(player->isUnbeatable());

    // After 0.8 s traps collide again, and the cat is still inside this one.
    const int restored = framesUntil([&] { return !player->isUnbeatable(); }, 10);
    ASSERT_GT(restored, 0);
    EXPECT_EQ(catMask(), 0xFFFF);
    EXPECT_EQ(player->getSkeleton()->getOpacity(), 255);
    // At 1.875 x 32 / 60 = 1 px a frame the cat has gone only some 50 px into a trap 300 px wide.
    // Giving the bit back therefore makes a new contact although the cat never left the trap.
    frames(2);
    EXPECT_EQ(hits, 2);
}

TEST_F(PlayerTest, AHitWhileBlinkingDoesNothing) {
    Player* player = standingCat();
    player->injury(100);
    ASSERT_TRUE(player->isUnbeatable());
    // Six frames are half of the first 0.2 s fade, so the opacity is well between full and none,
    // and the next frame must lower it further.
    frames(6);
    const uint8_t opacity = player->getSkeleton()->getOpacity();
    player->injury(100);
    frames(1);
    // The blink goes on as before instead of starting again.
    EXPECT_LT(player->getSkeleton()->getOpacity(), opacity);
    // A count of 1 shows that the second hit put no other blink beside the first.
    EXPECT_EQ(player->getSkeleton()->getNumberOfRunningActions(), 1u);
}

TEST_F(PlayerTest, AnInjuryShowsFiveCoinsFlyingOff) {
    // The coins' picture has to be in the frame cache before injury() makes them.
    addFrames({"coin-g-1.png"});
    Player* player = standingCat();
    const size_t before = worldNode()->getChildrenCount();
    player->injury(100);
    std::vector<engine::Node*> coins;
    for (engine::Node* child : worldNode()->getChildren()) {
        // Z order 501 tells the coins from the ground and from the cat, which addCat puts at 41.
        if (child->getLocalZOrder() == 501) {
            coins.push_back(child);
        }
    }
    ASSERT_EQ(coins.size(), 5u);
    for (engine::Node* coin : coins) {
        EXPECT_EQ(coin->getPosition(), player->getPosition());
    }
    // A 0.4 s flight up in an arc and then down towards 400 px below, less than 200 px to the side.
    frames(12);
    for (engine::Node* coin : coins) {
        EXPECT_GT(coin->getPositionY(), player->getPositionY());
        EXPECT_LT(coin->getPositionY(), player->getPositionY() + 100.0f);
    }
    frames(11);
    for (engine::Node* coin : coins) {
        EXPECT_LT(coin->getPositionY(), player->getPositionY() - 200.0f);
        EXPECT_LT(std::abs(coin->getPositionX() - player->getPositionX()), 200.0f);
    }
    // 12 + 11 + 2 = 25 frames are about 0.417 s, past the 0.4 s flight, so the coins have left the
    // world node. Their raw pointers may be dead from here on, so the children are counted
    // instead.
    frames(2);
    EXPECT_EQ(worldNode()->getChildrenCount(), before);
}

// Where the world node and the cat stand, and whether CheckInMap must hold there. The left edge is
// judged by worldX + catX: -200 + 191 = -9 is still inside, -200 + 190 = -10 is not. At the
// bottom, -4.9 is inside and -5 itself is already outside.
struct MapCase {
    const char* name;
    float worldX;
    float catX;
    float catY;
    bool inMap;
};

class PlayerInMapTest : public LevelFixture, public ::testing::WithParamInterface<MapCase> {};

TEST_P(PlayerInMapTest, TheCatLeavesTheMapBelowOrOffTheLeftEdge) {
    const MapCase c = GetParam();
    Player* player = addCat(0.0f, 0.0f);
    worldNode()->setPosition(c.worldX, 0.0f);
    // No frame may run between this and the check, as the next world step would take the node's
    // place from the body again.
    player->setPosition(c.catX, c.catY);
    EXPECT_EQ(player->CheckInMap(), c.inMap);
}

INSTANTIATE_TEST_SUITE_P(Places, PlayerInMapTest,
                         ::testing::Values(MapCase{"Inside", -100.0f, 300.0f, 50.0f, true},
                                           MapCase{"JustAboveTheBottom", 0.0f, 300.0f, -4.9f, true},
                                           MapCase{"BelowTheBottom", 0.0f, 300.0f, -5.0f, false},
                                           MapCase{"NineOffTheLeftEdge", -200.0f, 191.0f, 50.0f, true},
                                           MapCase{"TenOffTheLeftEdge", -200.0f, 190.0f, 50.0f, false},
                                           MapCase{"FarAboveAndRight", -5000.0f, 9000.0f, 2000.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ABusyOrDeadCatIsJudgedByThatAlone) {
    Player* player = addCat(0.0f, 0.0f);
    player->setPosition(0.0f, -100.0f);
    // At y = -100 the cat is far below the limit, so the true that follows can only come from the
    // flight begun here. The false after it shows that being dead outweighs being busy.
    player->revive();
    EXPECT_TRUE(player->CheckInMap());
    player->setIsDead(true);
    EXPECT_FALSE(player->CheckInMap());
}

TEST_F(PlayerTest, ReviveFliesTheCatToItsCheckPointForFiveHundredCoins) {
    addGround(0.0f);
    Player* player = addCat(400.0f, 10.0f);
    player->setCheckPoint(200);
    Koboru::User::getInstance().addMoney(800);
    // Out of the map below; the level scene revives it.
    player->getB2Body()->SetTransform({400.0f / kPtm, -20.0f / kPtm}, 0.0f);
    frames(1);
    ASSERT_FALSE(player->CheckInMap());
    player->revive();
    EXPECT_EQ(Koboru::User::getInstance().getMoney(), 300);
    EXPECT_TRUE(player->isBusy());
    EXPECT_TRUE(player->isUnbeatable());
    // With no mask bits left the cat collides with nothing, so neither ground nor traps can stop
    // it on the way to the check point.
    EXPECT_EQ(catMask(), 0);
    EXPECT_EQ(animation(), "fail");

    // Controls and a second revive are ignored on the way; the body follows the node.
    player->revive();
    player->jump();
    player->runLeft();
    EXPECT_FALSE(player->isFacingLeft());
    EXPECT_EQ(Koboru::User::getInstance().getMoney(), 300);
    frames(90);
    // frames() ends with the engine moving the node on, which leaves the body one step behind.
    // This extra world step, with no engine frame after it, brings the body level so that the two
    // can be compared.
    world().update(kFrame);
    EXPECT_TRUE(player->isBusy());
    EXPECT_NEAR(player->getB2Body()->GetPosition().x * kPtm, player->getPositionX(), 0.01f);
    EXPECT_NEAR(player->getB2Body()->GetPosition().y * kPtm, player->getPositionY(), 0.01f);
    EXPECT_EQ(player->getB2Body()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));

    const int arrived = framesUntil([&] { return !player->isBusy(); }, 120);
    ASSERT_GT(arrived, 0);
    // The check point gives the x of 200; the flight ends at a height of 300 px, so the cat
    // arrives in the air and in the falling state.
    EXPECT_EQ(player->getPosition(), (engine::Vec2{200.0f, 300.0f}));
    EXPECT_EQ(player->getState(), PlayerConfig::kStateFalling);
    EXPECT_FALSE(player->isUnbeatable());
    EXPECT_EQ(catMask(), 0xFFFF);
    EXPECT_EQ(animation(), "jump/jump");

    // Then it falls back onto the ground and stands.
    ASSERT_GT(framesUntil([&] { return player->getState() == PlayerConfig::kStateOnGround; }), 0);
    frames(30);
    EXPECT_NEAR(player->getPositionY(), kStandingHeight, 1.5f);
    // The body followed the node one frame behind, so the cat comes down where the flight's last frame began.
    EXPECT_NEAR(player->getPositionX(), 200.0f, 2.0f);
}

TEST_F(PlayerTest, ReviveEndsABlinkAndShowsTheCatFully) {
    Player* player = standingCat();
    player->injury(100);
    frames(10);
    ASSERT_LT(player->getSkeleton()->getOpacity(), 255);
    player->revive();
    EXPECT_EQ(player->getSkeleton()->getOpacity(), 255);
    EXPECT_EQ(player->getSkeleton()->getNumberOfRunningActions(), 0u);
    // The cancelled blink would have restored the mask halfway through the flight.
    frames(60);
    EXPECT_EQ(catMask(), 0);
}

TEST_F(PlayerTest, TheSlideCarriesTheCatDownToTheLeftAndEnds) {
    Player* player = addCat(500.0f, 300.0f);
    const engine::Vec2 start = player->getPosition();
    player->doSliderAction();
    EXPECT_TRUE(player->isBusy());
    EXPECT_TRUE(player->isFacingLeft());
    EXPECT_FLOAT_EQ(player->getSkeleton()->getScaleX(), -0.073f);
    EXPECT_EQ(animation(), "sit");
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(player->getHorizontalSpeed(), 1.875f);
    // The sitting animation starts at a tenth of its speed and has reached normal speed by frame
    // 19, about 0.32 s into the slide.
    frames(19);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    player->doSliderAction(); // ignored while sliding
    const int ended = framesUntil([&] { return !player->isBusy(); }, 60);
    ASSERT_GT(ended, 0);
    // The distance is that of one slide, 100 px left and 85 px down, so the second call added
    // nothing. The half pixel of tolerance also shows that gravity does not pull on a sliding cat.
    EXPECT_NEAR(player->getPositionX(), start.x - 100.0f, 0.5f);
    EXPECT_NEAR(player->getPositionY(), start.y - 85.0f, 0.5f);
    EXPECT_EQ(animation(), "walk");
}

TEST_F(PlayerTest, TheRideCarriesTheCatRightAndStaysBusy) {
    Player* player = addCat(100.0f, 300.0f);
    // Turning the cat left first makes sure that facing right afterwards is the ride's own doing.
    player->runLeft();
    const engine::Vec2 start = player->getPosition();
    player->doRideAction();
    EXPECT_TRUE(player->isBusy());
    EXPECT_FALSE(player->isFacingLeft());
    EXPECT_FLOAT_EQ(player->getSkeleton()->getScaleX(), 0.073f);
    EXPECT_EQ(animation(), "ride");
    EXPECT_TRUE(player->getSkeleton()->isLooping());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // 60 px/s x 30 x 2.5 over 30 s: 150 px a second.
    frames(60);
    // One second at 150 px a second, with a tolerance of 150 / 60 = 2.5 px, which is one frame of
    // the ride.
    EXPECT_NEAR(player->getPositionX(), start.x + 150.0f, 2.5f);
    EXPECT_NEAR(player->getPositionY(), start.y, 0.01f);
    world().update(kFrame);
    EXPECT_NEAR(player->getB2Body()->GetPosition().x * kPtm, player->getPositionX(), 0.01f);
    EXPECT_TRUE(player->isBusy());
}

TEST_F(PlayerTest, StopEndsTheCatsOwnActions) {
    Player* player = addCat(100.0f, 300.0f);
    player->doRideAction();
    // Ends the movement but leaves the busy flag set, so controls that a busy cat ignores do not
    // come back by this call. A ride still running would add 25 px in the ten frames below.
    player->stop();
    const float x = player->getPositionX();
    frames(10);
    EXPECT_EQ(player->getPositionX(), x);
    EXPECT_TRUE(player->isBusy());
}

TEST_F(PlayerTest, ACatWithoutItsSkeletonFileStillRunsAndJumps) {
    // SetUp has already installed the file, so it has to be removed before addCat creates the cat
    // and its skeleton.
    _content->remove(Koboru::CatSkeleton::kJsonFile);
    addGround(0.0f);
    Player* player = addCat(100.0f, 10.0f);
    EXPECT_TRUE(player->getSkeleton()->getSkeletonData().isEmpty());
    frames(30);
    player->runRight();
    // 20 x 0.09375 = 1.875, just enough frames to reach full speed from a standstill.
    frames(20);
    EXPECT_FLOAT_EQ(player->getHorizontalSpeed(), 1.875f);
    player->jump();
    EXPECT_EQ(player->getState(), PlayerConfig::kStateRising);
    EXPECT_GT(framesUntil([&] { return player->getState() == PlayerConfig::kStateOnGround; }), 0);
}

} // namespace
} // namespace player_test
