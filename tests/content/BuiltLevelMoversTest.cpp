// Moving pieces of the built levels that a crossing depends on, run by the game's own movements in the physics
// world: a pit that only a moving plank spans must stay crossable however often the cat falls.

#include "../level/KBWorldTestSupport.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "level/KBObjectActions.h"
#include "level/LevelMapHandler.h"
#include "record/GameRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifdef KOBORU_BUILT_ASSETS_DIR

namespace {

using namespace kbworld_test;
using Koboru::LevelMapHandler;

// Kinds of the tapir planet's legend: the ground's right edge before a pit, its left edge after one, and the
// moving one-way plank (96 x 16 pixels).
constexpr int kPitLeftEdgeKind = 4;
constexpr int kPitRightEdgeKind = 3;
constexpr int kPlankKind = 74;
constexpr float kPlankWidth = 96.0f;
constexpr float kPlankHeight = 16.0f;
constexpr float kTile = 32.0f;
// However the cat lost the plank, it waits no longer than this for it to come by again, seconds.
constexpr int kLongestWait = 20;

// A map object moved by the behaviour properties it is given.
class Mover : public FakeObject {
public:
    static Mover* create(EventLog* log) {
        auto* object = new Mover(log);
        object->autorelease();
        return object;
    }
    void setMeta(engine::ValueMap meta) { _meta = std::move(meta); }

private:
    explicit Mover(EventLog* log) : FakeObject("plank", log) {}
};

class BuiltLevelMovers : public KBWorldFixture {
protected:
    void SetUp() override {
        KBWorldFixture::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        Koboru::GameRecord::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths({KOBORU_BUILT_ASSETS_DIR});
        engine::Director::getInstance().setContentScaleFactor(2.0f);
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchPaths({});
        Koboru::GameRecord::destroyInstance();
        _store.reset();
        KBWorldFixture::TearDown();
    }

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

TEST_F(BuiltLevelMovers, Tapir6sPlankShuttlesAcrossItsPitForAsLongAsTheLevelRuns) {
    engine::RefPtr<LevelMapHandler> map = LevelMapHandler::create("level/mirrowen/tapir-6.tmx", "");
    ASSERT_TRUE(map);
    std::vector<engine::Vec2> planks;
    std::vector<float> pitLefts;
    std::vector<float> pitRights;
    for (auto& queue = map->getMapDataQueue(); !queue.empty(); queue.pop()) {
        const LevelMapHandler::mapdata& cell = queue.top();
        const engine::Vec2 corner = map->getCellPosition(cell);
        switch (map->getKBID(cell.gid)) {
        case kPlankKind:
            planks.push_back(corner);
            break;
        case kPitLeftEdgeKind:
            pitLefts.push_back(corner.x + kTile);
            break;
        case kPitRightEdgeKind:
            pitRights.push_back(corner.x);
            break;
        default:
            break;
        }
    }
    ASSERT_EQ(planks.size(), 1u);
    const engine::Vec2 start = planks.front();
    // The pit under the plank: from the edge it starts over to the next edge on the right.
    ASSERT_TRUE(std::count(pitLefts.begin(), pitLefts.end(), start.x + kTile));
    const float pitLeft = start.x + kTile;
    float pitRight = 1e9f;
    for (const float x : pitRights) {
        if (x > pitLeft) {
            pitRight = std::min(pitRight, x);
        }
    }
    ASSERT_LT(pitRight, 1e9f);
    ASSERT_GT(pitRight - pitLeft, 4 * kTile) << "a double jump clears this pit without the plank";

    const LevelMapHandler::behavior* rule = map->FindBehavior(kPlankKind, start);
    ASSERT_NE(rule, nullptr);
    const std::map<int, int> movementOfBid = {{Koboru::LevelMapConfig::kBidPatrolWaitPlayer, 0},
                                              {Koboru::LevelMapConfig::kBidMove, 1},
                                              {Koboru::LevelMapConfig::kBidPatrolNoWaitPlayer, 2},
                                              {Koboru::LevelMapConfig::kBidMoveDistance, 3}};
    ASSERT_TRUE(movementOfBid.count(rule->BID)) << "BID " << rule->BID << " does not move the plank";

    // The plank as the level makes it, and the cat waiting on the near edge, out of the plank's way.
    Mover* plank = Mover::create(&log);
    const float startCentre = start.x + kPlankWidth / 2;
    plank->makeBox(b2_kinematicBody, startCentre, start.y + kPlankHeight / 2, kPlankWidth, kPlankHeight,
                   KBCategory::kOneWay);
    plank->SetXYSA(startCentre, start.y + kPlankHeight / 2, 0.0f, 0.0f);
    plank->setMeta(rule->properties);
    plank->setAction(Koboru::KBObjectActions::create(movementOfBid.at(rule->BID)));
    adopt(plank);
    FakeCat* cat = addCat(pitLeft - kTile, start.y + 1000.0f);
    cat->getB2Body()->SetGravityScale(0.0f);

    // Each stretch of play: the plank comes back over the near ground, where the cat boards it, and goes on over
    // the far ground, where the cat steps off (half a tile of plank over it at least).
    const float step = map->getSpeed() / 60.0f;
    for (int stretch = 0; stretch < 4; ++stretch) {
        float nearest = 1e9f;
        float farthest = -1e9f;
        for (int frame = 0; frame < kLongestWait * 60; ++frame) {
            world().update(step);
            const float left = plank->getPosition().x - kPlankWidth / 2;
            nearest = std::min(nearest, left);
            farthest = std::max(farthest, left + kPlankWidth);
        }
        EXPECT_LE(nearest, pitLeft - kTile / 2) << "stretch " << stretch << ": the plank never comes back";
        EXPECT_GE(farthest, pitRight + kTile / 2) << "stretch " << stretch << ": the plank never reaches across";
    }
}

} // namespace

#endif
