/*
 * Takes single map objects through their life: the look, body and contact behaviour that come from
 * a catalogue entry, how the sprite follows its body, and how the object leaves the map. Most
 * tests start with makeShown, which takes an object from the pool and calls SetID, SetXYSA and
 * ShowOnMap in that order; the test then reads the Box2D body, the sprite or the captured log. Two
 * clocks are driven separately: world().update steps the physics and copies body state to the
 * sprites, while frame() runs actions, animations and the delayed removal from the parent.
 */
#include "KBObjectTestSupport.h"

#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/testing/Input.h"
#include "level/KBBodyUserData.h"

#include <cmath>
#include <set>

namespace kbobject_test {
namespace {

using KBObjectTest = KBObjectFixture;

// Each category of the catalogue: a kinematic body at the centre with one box fixture of the picture's size and
// the catalogue's bits, the object as user data, and the contact behaviour the category calls for.
TEST_F(KBObjectTest, EveryCategoryGetsItsBoxBodyAndContact) {
    struct Case {
        int kbid;
        float w, h;
        uint16_t category, mask;
        // An int rather than the enum, so that -1 can stand beside the enum values.
        int contact; // -1: none
    };
    // Sizes must match the frames that the fixture's addFrames registers, and the bits must match
    // kCatalogue. Trap, bounce and finish share trap.png, hence the same 32 x 16.
    const Case cases[] = {
        {kind::kGround, 64, 32, KBCategory::kWall, 0xFFFF, -1},
        {kind::kCoin, 32, 32, KBCategory::kTreasure, 0xFFFF, Koboru::KBObjectContactTreasure},
        {kind::kTrap, 32, 16, KBCategory::kTrap, 0xFFFF, Koboru::KBObjectContactTrap},
        {kind::kBounce, 32, 16, KBCategory::kBounce, 0xFFFF, Koboru::KBObjectContactBounce},
        {kind::kOneWay, 64, 32, KBCategory::kOneWay, 0xFFFF, -1},
        {kind::kFinish, 32, 16, KBCategory::kFinish, 0xFFFF, Koboru::KBObjectContactFinish},
        // No catalogue entry: no picture, so a box of no size that collides with nothing.
        {kind::kUnknown, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kbid);
        // The factory appends to this list on each call, so it is emptied to let the check for no
        // contact see this kind alone.
        madeContacts.clear();
        KBObject* object = makeShown(c.kbid, 200.0f, 40.0f);
        EXPECT_EQ(object->getKBID(), c.kbid);
        EXPECT_EQ(object->getContentSize(), (engine::Size{c.w, c.h}));
        EXPECT_EQ(object->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
        EXPECT_EQ(object->getOpacity(), 255);
        EXPECT_TRUE(object->isShown());
        EXPECT_TRUE(object->isVisible());
        EXPECT_FALSE(object->getIsDead());

        b2Body* body = object->getB2Body();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_kinematicBody);
        EXPECT_EQ(Koboru::objectOfBody(body), static_cast<IKBObject*>(object));
        // SetXYSA takes the bottom-left corner in pixels, while the body sits at the centre in
        // metres. Ground at 32 px per metre: (200 + 32) / 32 = 7.25 and (40 + 16) / 32 = 1.75.
        EXPECT_FLOAT_EQ(body->GetPosition().x, (200.0f + c.w / 2) / kPtm);
        EXPECT_FLOAT_EQ(body->GetPosition().y, (40.0f + c.h / 2) / kPtm);

        const std::vector<b2Fixture*> fixtures = fixturesOf(body);
        ASSERT_EQ(fixtures.size(), 1u);
        const b2Fixture* f = fixtures[0];
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
        const auto* box = static_cast<const b2PolygonShape*>(f->GetShape());
        ASSERT_EQ(box->m_count, 4);
        // Equals Box2D's default polygon skin, twice the linear slop of 0.005 m.
        EXPECT_FLOAT_EQ(box->m_radius, 0.01f);
        for (int i = 0; i < 4; ++i) {
            // Absolute values make the check independent of the vertex order. A 64 px width gives
            // 1 m to each side; the unknown kind still has four vertices, all at 0.
            EXPECT_FLOAT_EQ(std::abs(box->m_vertices[i].x), c.w / kPtm / 2);
            EXPECT_FLOAT_EQ(std::abs(box->m_vertices[i].y), c.h / kPtm / 2);
        }
        EXPECT_EQ(f->GetFilterData().categoryBits, c.category);
        EXPECT_EQ(f->GetFilterData().maskBits, c.mask);
        EXPECT_EQ(f->GetFilterData().groupIndex, 0);
        EXPECT_EQ(f->GetFriction(), 0.0f);
        EXPECT_EQ(f->GetRestitution(), 0.0f);
        EXPECT_EQ(f->GetDensity(), 0.0f);
        EXPECT_FALSE(f->IsSensor());

        // Without a behaviour the object holds none, and the factory was not even asked for one.
        if (c.contact < 0) {
            EXPECT_EQ(object->getContact(), nullptr);
            EXPECT_TRUE(madeContacts.empty());
        } else {
            ASSERT_NE(object->getContact(), nullptr);
            // The downcast is valid because the fixture's factory makes nothing but
            // RecordingContact.
            EXPECT_EQ(static_cast<RecordingContact*>(object->getContact())->type(), c.contact);
        }
    }
    EXPECT_TRUE(logged("kind 999 has no catalogue entry"));
}

TEST_F(KBObjectTest, BoxFollowsTheScaleAndEventAreasTakeTheirOwnSizeAndBits) {
    // Built by hand because makeShown shows the object at once, and the scale has to be set before
    // ShowOnMap makes the box. Half of 64 x 32 px is 32 x 16 px, so the half extents are 16 and 8
    // px, or 0.5 and 0.25 m.
    KBObject* scaled = pool->getResource(kind::kGround);
    scaled->SetID(kind::kGround);
    scaled->setScale(0.5f);
    scaled->SetXYSA(0, 0, 0, 0);
    scaled->ShowOnMap();
    const auto* box = static_cast<const b2PolygonShape*>(scaled->getB2Body()->GetFixtureList()->GetShape());
    EXPECT_FLOAT_EQ(std::abs(box->m_vertices[0].x), 0.5f);
    EXPECT_FLOAT_EQ(std::abs(box->m_vertices[0].y), 0.25f);

    KBObject* area = makeArea(300, 20, 50, 120, KBCategory::kFinish);
    area->ShowOnMap();
    EXPECT_EQ(area->getKBID(), kind::kEventArea);
    EXPECT_EQ(area->getOpacity(), 0);
    // Corner plus half the size: 300 + 50 / 2 = 325 and 20 + 120 / 2 = 80.
    EXPECT_EQ(area->getPosition(), (engine::Vec2{325, 80}));
    const b2Fixture* f = area->getB2Body()->GetFixtureList();
    EXPECT_EQ(f->GetFilterData().categoryBits, KBCategory::kFinish);
    EXPECT_EQ(f->GetFilterData().maskBits, KBCategory::kAll);
    const auto* areaBox = static_cast<const b2PolygonShape*>(f->GetShape());
    EXPECT_FLOAT_EQ(std::abs(areaBox->m_vertices[0].x), 25.0f / kPtm);
    EXPECT_FLOAT_EQ(std::abs(areaBox->m_vertices[0].y), 60.0f / kPtm);
    ASSERT_NE(area->getContact(), nullptr);
    EXPECT_EQ(static_cast<RecordingContact*>(area->getContact())->type(), Koboru::KBObjectContactFinish);
    // A click area (category 0) gets no contact.
    EXPECT_EQ(makeArea(0, 0, 10, 10, 0)->getContact(), nullptr);
}

TEST_F(KBObjectTest, PlacedCentreMovesWithItsBody) {
    // 64 px/s at a quarter turn: straight up at 2 m/s; the body also turns.
    KBObject* object = makeShown(kind::kTrap, 100.0f, 40.0f, 64.0f, 0.25f);
    // The corner (100, 40) plus half of 32 x 16 gives (116, 48). The original position keeps this
    // value to the end of the test, while the position follows the body.
    EXPECT_EQ(object->getOriPosition(), (engine::Vec2{116, 48}));
    EXPECT_EQ(object->getPosition(), (engine::Vec2{116, 48}));
    const b2Vec2 v = object->getB2Body()->GetLinearVelocity();
    // Needs a tolerance, since the cosine of a quarter turn is not exactly 0 in float.
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    object->getB2Body()->SetAngularVelocity(0.6f);

    // Moving the world node must change only the world position: 116 - 30 = 86 across. The
    // object's own position stays relative to the node.
    worldNode->setPosition(-30.0f, 5.0f);
    for (int i = 0; i < 30; ++i) {
        world().update(kFrame);
    }
    // Half a second: 1 m up, 0.3 rad turned (counter-clockwise, so the node turns -17.19 degrees).
    EXPECT_NEAR(object->getPosition().x, 116.0f, 1e-3f);
    // 30 steps of 1/60 s at 2 m/s make 1 m, or 32 px, so y goes from 48 to 80. The tolerance takes
    // up the rounding of the summed steps.
    EXPECT_NEAR(object->getPosition().y, 48.0f + kPtm, 1e-2f);
    EXPECT_NEAR(object->getRotation(), -0.3f * 57.29578f, 1e-2f);
    EXPECT_NEAR(object->getWorldPosition().x, 86.0f, 1e-3f);
    EXPECT_NEAR(object->getWorldPosition().y, 53.0f + kPtm, 1e-2f);
    EXPECT_EQ(object->getOriPosition(), (engine::Vec2{116, 48}));
}

// A movement behaviour sets the body's velocity each frame and turns the sprite to face right while it moves
// right; kinds 534 to 536 are then drawn 25 px left of their body.
TEST_F(KBObjectTest, MovementBehaviourSetsVelocityFlipAndFlipOffset) {
    struct Case {
        int kbid;
        float vx;
        bool flipped;
        float offset;
    };
    // The rows bound the rules: 537 flips but lies past the kinds with an offset, ground flips
    // without one, and a speed of 0.0005 is too small to count as moving right.
    const Case cases[] = {
        {kind::kDino, 1.0f, true, -25.0f},   {535, 1.0f, true, -25.0f}, {kind::kDino, -1.0f, false, 0.0f},
        {kind::kDino, 0.0f, false, 0.0f},    {537, 1.0f, true, 0.0f},   {kind::kGround, 1.0f, true, 0.0f},
        {kind::kDino, 0.0005f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kbid << " vx " << c.vx);
        KBObject* object = makeShown(c.kbid, 100.0f, 100.0f);
        // getFlipOffset depends on the kind alone and is the same for a dino facing left. Only the
        // position check below shows whether the offset is applied.
        EXPECT_FLOAT_EQ(object->getFlipOffset(), c.kbid >= 534 && c.kbid <= 536 ? -25.0f : 0.0f);
        auto* action = kbworld_test::RecordingAction::create({c.vx, 0.5f});
        object->SetUpdateAction(action);
        // One update has to do it all: run the action, take its velocity, then set the flip and
        // the sprite's position from the body.
        world().update(kFrame);
        EXPECT_EQ(object->getB2Body()->GetLinearVelocity(), (b2Vec2{c.vx, 0.5f}));
        EXPECT_EQ(object->isFlippedX(), c.flipped);
        EXPECT_FLOAT_EQ(object->getPosition().x, object->getB2Body()->GetPosition().x * kPtm + c.offset);
        ASSERT_EQ(action->times.size(), 1u);
        // The action is handed the world's frame counter, and the counter still has that value
        // after the update.
        EXPECT_EQ(action->times[0], static_cast<int>(world().getFrameCounter()));
        // The second update takes the dead object's body out of the world, so the next row starts
        // without it.
        object->setIsDead(true);
        world().update(kFrame);
    }
}

TEST_F(KBObjectTest, CustomShapesComeFromTheBodyDefinitions) {
    KBObject* rock = makeShown(kind::kRock, 100.0f, 100.0f);
    // Box2D lists the newest fixture first; fixturesOf reverses that, so index 0 is the square and
    // index 1 the circle, as in kBodyShapes.
    const std::vector<b2Fixture*> fixtures = fixturesOf(rock->getB2Body());
    ASSERT_EQ(fixtures.size(), 2u);
    EXPECT_EQ(fixtures[0]->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(fixtures[0]->GetFilterData().categoryBits, KBCategory::kWall);
    EXPECT_FLOAT_EQ(fixtures[0]->GetFriction(), 0.5f);
    EXPECT_FALSE(fixtures[0]->IsSensor());
    EXPECT_EQ(fixtures[1]->GetType(), b2Shape::e_circle);
    EXPECT_EQ(fixtures[1]->GetFilterData().categoryBits, KBCategory::kBounce);
    // These bits come from the shape definition, where the mask is 2, and not from the catalogue,
    // whose mask is 65535.
    EXPECT_EQ(fixtures[1]->GetFilterData().maskBits, KBCategory::kFoot);
    EXPECT_FLOAT_EQ(fixtures[1]->GetRestitution(), 0.2f);
    EXPECT_TRUE(fixtures[1]->IsSensor());
    // The catalogue's category still chooses the contact behaviour.
    EXPECT_EQ(rock->getCategoryBits(), KBCategory::kTrap);
    // Neither fixture carries the trap bit, so this behaviour can only have been chosen from the
    // catalogue entry.
    ASSERT_NE(rock->getContact(), nullptr);
    EXPECT_EQ(static_cast<RecordingContact*>(rock->getContact())->type(), Koboru::KBObjectContactTrap);

    // A shape the definitions lack: a body without fixtures, and a log line.
    KBObject* lost = makeShown(kind::kLostShape, 200.0f, 100.0f);
    ASSERT_NE(lost->getB2Body(), nullptr);
    EXPECT_EQ(lost->getB2Body()->GetFixtureList(), nullptr);
    EXPECT_TRUE(lost->isShown());
    EXPECT_TRUE(logged("no body shape \"no-such-shape\""));
    // There is no check after this step: it is enough that the world can update an object whose
    // body has no fixtures.
    world().update(kFrame);
}

// Content that breaks the catalogue's rules leaves that piece out with a log line.
TEST_F(KBObjectTest, MissingPicturesAndFramesAreLeftOut) {
    KBObject* unknown = makeShown(kind::kUnknown);
    EXPECT_EQ(unknown->getTexture(), nullptr);
    EXPECT_TRUE(logged("kind 999 has no catalogue entry"));

    KBObject* noPicture = makeShown(kind::kNoPicture);
    EXPECT_EQ(noPicture->getTexture(), nullptr);
    EXPECT_TRUE(logged("kind 702 has no picture"));
    // A missing picture does not cost the object its catalogue bits, unlike a kind without an
    // entry, which gets 0 for both.
    EXPECT_EQ(noPicture->getB2Body()->GetFixtureList()->GetFilterData().categoryBits, KBCategory::kWall);

    KBObject* lostPicture = makeShown(kind::kLostPicture);
    EXPECT_EQ(lostPicture->getTexture(), nullptr);
    EXPECT_TRUE(logged("no sprite frame \"lost.png\""));

    // Frames the cache lacks are left out of the animation; an animation of no frames still runs.
    KBObject* shortAnimation = makeShown(kind::kShortAnimation);
    engine::Animation* spin = engine::AnimationCache::getInstance().getAnimation("spin-");
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->getFrames().size(), 2u);
    EXPECT_EQ(spin->getFrames()[0].spriteFrame, frameNamed("spin-1.png"));
    // The list closes up over the gap: spin-2.png is not in the cache, so spin-3.png moves to
    // index 1.
    EXPECT_EQ(spin->getFrames()[1].spriteFrame, frameNamed("spin-3.png"));
    EXPECT_TRUE(logged("animation \"spin-\" lacks 1 of its 3 frames"));
    EXPECT_EQ(shortAnimation->getNumberOfRunningActions(), 1u);

    KBObject* emptyAnimation = makeShown(kind::kEmptyAnimation);
    engine::Animation* none = engine::AnimationCache::getInstance().getAnimation("none-");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getFrames().empty());
    EXPECT_EQ(emptyAnimation->getNumberOfRunningActions(), 1u);
    // An animation of no frames has a length of 0 s, yet its action loops. Half a second on both
    // clocks shows that this neither hangs nor changes the picture set before it.
    for (int i = 0; i < 30; ++i) {
        frame();
        world().update(kFrame);
    }
    EXPECT_TRUE(emptyAnimation->isFrameDisplayed(frameNamed("coin.png")));
}

TEST_F(KBObjectTest, CatalogueAnimationIsBuiltOnceAndLoops) {
    KBObject* coin = makeShown(kind::kCoin);
    // Until actions are stepped, the object shows its catalogue picture rather than the first
    // animation frame.
    EXPECT_TRUE(coin->isFrameDisplayed(frameNamed("coin.png")));
    engine::Animation* animation = engine::AnimationCache::getInstance().getAnimation("coin-");
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(animation->getFrames()[static_cast<size_t>(i)].spriteFrame,
                  frameNamed("coin-" + std::to_string(i + 1) + ".png"));
    }
    // 0.05 s, 0.15 s, ... : frames 1, 2, 3 and round again.
    frame(0.0f);
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        // Each sample falls in the middle of a 0.1 s slot, so rounding cannot tip it into the next
        // one. The fourth is at 0.35 s, which is 0.05 s into the second round, hence frame 1.
        frame(i == 0 ? 0.05f : 0.1f);
        for (int n = 1; n <= 3; ++n) {
            if (coin->isFrameDisplayed(frameNamed("coin-" + std::to_string(n) + ".png"))) {
                shown.push_back(std::to_string(n));
            }
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "1", "2"}));

    // The next coin takes the cached animation; giving a kind again replaces the running look.
    makeShown(kind::kCoin);
    // The same pointer as before shows that the second coin did not build the animation again.
    EXPECT_EQ(engine::AnimationCache::getInstance().getAnimation("coin-"), animation);
    coin->SetID(kind::kCoin);
    // A count of 2 would mean that the old loop kept running beside the new one.
    EXPECT_EQ(coin->getNumberOfRunningActions(), 1u);
    coin->SetID(kind::kGround);
    EXPECT_EQ(coin->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(coin->isFrameDisplayed(frameNamed("ground.png")));
}

TEST_F(KBObjectTest, BillboardShowsOnePictureDrawnAnewForEachKind) {
    std::set<engine::Texture2D*> seen;
    for (int32_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        engine::Random::shared().seed(seed);
        // A twin generator with the same seed predicts the picture. The two stay in step only
        // while each SetID of a board takes exactly one number from the shared generator and
        // nothing else here draws from it.
        engine::Random expected(seed);
        KBObject* board = pool->getResource(kind::kBoard);
        for (int again = 0; again < 3; ++again) {
            board->SetID(kind::kBoard);
            // Still one child after a repeated SetID, so the earlier picture was taken off before
            // the new one was added.
            ASSERT_EQ(board->getChildrenCount(), 1u);
            auto* picture = dynamic_cast<engine::Sprite*>(board->getChildByName(KBObjectConfig::kBillboardName));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getTexture(), billboards[expected.next() % 2]);
            seen.insert(picture->getTexture());
            EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2::ANCHOR_BOTTOM_LEFT);
            EXPECT_EQ(picture->getPosition(), (engine::Vec2{12.0f, 49.5f}));
            EXPECT_EQ(picture->getLocalZOrder(), 1);
        }
        board->SetID(kind::kGround);
        EXPECT_EQ(board->getChildrenCount(), 0u);
    }
    // Six seeds with three draws each give 18 draws, over which both pictures have to turn up.
    EXPECT_EQ(seen.size(), 2u);
    // Without the pictures the board shows none.
    engine::TextureCache::getInstance().removeAllTextures();
    // The fixture writes only the coin sound to its content directory, so the pictures cannot be
    // loaded again once the cache is empty.
    KBObject* bare = makeShown(kind::kBoard);
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("billboard picture"));
}

TEST_F(KBObjectTest, RemovingTheBodyKillsTheObjectAndCoinsRing) {
    KBObject* coin = makeShown(kind::kCoin);
    KBObject* ground = makeShown(kind::kGround, 300.0f, 0.0f);
    ASSERT_EQ(bodyCount(), 2);
    // Keeps the coin alive for the calls made after it has left its parent, whatever the pool does
    // with its list.
    const engine::RefPtr<KBObject> keep = coin;

    coin->RemoveFromMap();
    EXPECT_EQ(coin->getB2Body(), nullptr);
    EXPECT_TRUE(coin->getIsDead());
    EXPECT_FALSE(coin->isShown());
    EXPECT_FALSE(coin->isVisible());
    EXPECT_FALSE(coin->CheckInMap());
    EXPECT_EQ(bodyCount(), 1);
    EXPECT_EQ(coinSounds(), 1);
    // Still a child until the next action update; a second removal changes nothing.
    EXPECT_EQ(coin->getParent(), worldNode);
    coin->RemoveFromMap();
    EXPECT_EQ(coinSounds(), 1);
    frame();
    EXPECT_EQ(coin->getParent(), nullptr);
    coin->RemoveFromMap();
    EXPECT_EQ(coinSounds(), 1);

    // A ground tile goes silently: the body count drops to 0 while the sound count stays at 1.
    ground->RemoveFromMap();
    EXPECT_EQ(bodyCount(), 0);
    EXPECT_EQ(coinSounds(), 1);

    // Shown again, an object gets a new body and lives again; showing twice makes no second body.
    KBObject* again = makeShown(kind::kTrap);
    // Dropping only the body already marks the object dead, so ShowOnMap has to clear that flag as
    // well as make a new body.
    again->RemovePhysicsBody();
    EXPECT_TRUE(again->getIsDead());
    again->ShowOnMap();
    again->ShowOnMap();
    EXPECT_FALSE(again->getIsDead());
    EXPECT_EQ(bodyCount(), 1);
}

TEST_F(KBObjectTest, AnObjectOutsideTheRunningSceneLeavesItsParentAtOnce) {
    engine::RefPtr<engine::Node> offstage = engine::Node::create();
    // Declared after the node, so the pool is destroyed first, while its parent still exists.
    KBObjectPool offstagePool(offstage.get());
    KBObject* object = offstagePool.getResource(kind::kGround);
    object->SetID(kind::kGround);
    object->ShowOnMap();
    // No frame() follows: the parent is not in the running scene, so the removal cannot be left to
    // an action update.
    object->RemoveFromMap();
    EXPECT_EQ(object->getParent(), nullptr);
    EXPECT_EQ(bodyCount(), 0);
}

TEST_F(KBObjectTest, CheckInMapFollowsThePlayingArea) {
    struct Case {
        float parentX, x, y;
        bool inside;
    };
    // A 64 x 32 ground tile; x and y are its centre: in while parent x + x + 64 > -10 and parent x + x < 900.
    const Case cases[] = {
        {0, 100, 100, true},  {-200, 126.5f, 100, true}, {-200, 126, 100, false}, {0, -73.9f, 100, true},
        {0, -74, 100, false}, {0, 899, 100, true},       {100, 800, 100, false},  {0, 100, -79, true},
        {0, 100, -80, false}, {0, 100, 899, true},       {0, 100, 900, false},
    };
    // The left limit is exclusive: -200 + 126 + 64 = -10 is out, while 126.5 gives -9.5 and is in.
    // Vertically the rows have -79 in and -80 out, 899 in and 900 out.
    KBObject* tile = makeShown(kind::kGround);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentX << " " << c.x << " " << c.y);
        worldNode->setPositionX(c.parentX);
        // Moves the sprite but not its body. The world is not updated in this loop, since an
        // update would set the position from the body again.
        tile->setPosition(c.x, c.y);
        EXPECT_EQ(tile->CheckInMap(), c.inside);
    }
    // Back at a place that the first row found inside, so the false result below can only come
    // from the dead flag.
    tile->setPosition(100, 100);
    worldNode->setPositionX(0);
    tile->setIsDead(true);
    EXPECT_FALSE(tile->CheckInMap());
}

TEST_F(KBObjectTest, BounceActionSquashesAndSettles) {
    KBObject* pad = makeShown(kind::kBounce);
    pad->RunBounceAction();
    frame(0.0f);
    // The scale at the end of each 0.07 s step: smaller, larger, then back to normal. Both axes
    // change together.
    const float ends[] = {0.8f, 1.2f, 1.0f};
    for (float end : ends) {
        frame(0.07f);
        EXPECT_NEAR(pad->getScaleX(), end, 1e-4f);
        EXPECT_NEAR(pad->getScaleY(), end, 1e-4f);
    }
    // One more frame makes sure that the finished action is gone, even if rounding left a sliver
    // of the last step.
    frame();
    EXPECT_EQ(pad->getNumberOfRunningActions(), 0u);
}

TEST_F(KBObjectTest, ContactRunsTheBehaviourWithTheCat) {
    KBObject* trap = makeShown(kind::kTrap, 100.0f, 0.0f);
    // One foot box overlapping the trap's top, so there is exactly one contact.
    kbworld_test::FakeCat* cat = kbworld_test::FakeCat::create(&events);
    worldNode->addChild(cat);
    // The trap is centred at (116, 8) and its top is at y = 16, so the probe sits over the middle
    // of the tile.
    cat->makeProbeBody(116.0f, 20.0f, -0.5f, KBCategory::kFoot);
    world().setPlayer(cat);
    world().update(kFrame);
    ASSERT_EQ(contactCalls.size(), 1u);
    EXPECT_EQ(contactCalls[0].type, Koboru::KBObjectContactTrap);
    EXPECT_EQ(contactCalls[0].player, static_cast<IPlayer*>(cat));
    EXPECT_EQ(contactCalls[0].object, static_cast<IKBObject*>(trap));
    // An object without a behaviour takes the contact quietly.
    trap->SetContact(nullptr);
    // Called directly instead of through a physics step, so the unchanged count cannot be due to a
    // contact that never began.
    trap->doContact(cat);
    EXPECT_EQ(contactCalls.size(), 1u);
}

} // namespace
} // namespace kbobject_test
