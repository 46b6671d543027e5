// A generated level of 3,000 columns (about 9,500 tile cells: two rows of ground, platforms and one-way planks,
// 500 coins, 300 kinematic movers on behaviours, some traps) loaded through the level map and made into objects
// at once, then stepped for 600 frames with the cat running right. Measured: the load (map read, every object
// made, the cat placed), and the world's per-frame update against a bare Box2D world holding copies of the same
// bodies, stepped the same way (three sub-steps, the movers' and the cat's velocities set each frame). In the
// bare world the pass-through categories are sensors, which is how it skips solving what the level's contact
// listener disables. Aims, printed at the end: load under 30 ms, world update at most 1.5x the bare step.
#include "../tests/level/LevelDriver.h"

#include "engine/base/Log.h"
#include "engine/testing/TestEnvironment.h"
#include "level/KBBodyUserData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Koboru::KBObject;
using level_driver::LevelDriver;
using level_driver::MapText;
namespace KBCategory = Koboru::KBCategory;
using Clock = std::chrono::steady_clock;

constexpr int kColumns = 3000;
constexpr int kRows = 15;
constexpr int kFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;
// Movers patrol left and right at this speed (m/s), turning every this many frames.
constexpr float kMoverSpeed = 1.0f;
constexpr int kMoverTurnFrames = 60;

b2Vec2 moverVelocity(int frame) {
    return {(frame / kMoverTurnFrames) % 2 ? -kMoverSpeed : kMoverSpeed, 0.0f};
}

class PatrolAction : public Koboru::IKBObjectAction {
public:
    static PatrolAction* create() {
        auto* action = new PatrolAction();
        action->autorelease();
        return action;
    }
    b2Vec2 doAction(const Koboru::IReadOnlyKBObject*, const engine::Vec2&, int time) override {
        return moverVelocity(time);
    }
};

std::string makeLevel() {
    std::vector<std::string> rows(kRows, std::string(kColumns, '.'));
    for (int c = 0; c < kColumns; ++c) {
        auto cell = [&](int row) -> char& { return rows[static_cast<size_t>(row)][static_cast<size_t>(c)]; };
        cell(14) = '#';
        cell(13) = '#';
        if (c % 60 == 30) {
            cell(12) = '^';
        }
        if (c % 6 == 3) {
            cell(11) = 'o';
        }
        if (c % 10 < 6) {
            cell(9) = '=';
        }
        if (c % 10 == 5) {
            cell(7) = 'M';
        }
        if (c % 20 < 6) {
            cell(5) = '#';
        }
    }
    rows[11][1] = 'S';
    rows[12][kColumns - 2] = 'E';
    MapText map(rows);
    for (int c = 5; c < kColumns; c += 10) {
        const float left = level_driver::kTile * static_cast<float>(c);
        const float bottom = level_driver::kTile * static_cast<float>(kRows - 7 - 1);
        map.behavior(level_driver::kind::kMover, Koboru::LevelMapConfig::kBidMove, left, bottom, 32.0f, 32.0f,
                     "<property name=\"Period\" type=\"int\" value=\"120\"/>");
    }
    return map.str();
}

const std::string& levelText() {
    static const std::string text = makeLevel();
    return text;
}

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The level on a fresh driver; load time measured from reading the map to the cat's placing.
struct Level {
    std::unique_ptr<LevelDriver> driver;
    double loadMs = 0.0;

    Level() {
        driver = std::make_unique<LevelDriver>();
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        driver->setActionFactory([](const Koboru::LevelMapHandler::behavior&) { return PatrolAction::create(); });
        driver->writeMapFile(levelText());
        const Clock::time_point start = Clock::now();
        const bool loaded = driver->loadMapFile(LevelDriver::kMapFile);
        if (loaded) {
            driver->makeAllObjects();
            driver->placeCat();
        }
        loadMs = millisSince(start);
        if (!loaded) {
            std::fprintf(stderr, "the generated level did not load\n");
            std::abort();
        }
    }
    ~Level() {
        driver.reset();
        engine::setLogSink({});
    }
};

// Copies of the level world's bodies in a world without the level: same types, places, velocities, shapes,
// materials and filters, the cat's mass; pass-through categories as sensors.
struct BareWorld {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> movers;
    b2Body* cat = nullptr;

    explicit BareWorld(const b2World& level, const b2Body* levelCat) {
        world = std::make_unique<b2World>(level.GetGravity());
        world->SetAllowSleeping(true);
        world->SetContinuousPhysics(false);
        for (const b2Body* body = level.GetBodyList(); body; body = body->GetNext()) {
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            def.linearVelocity = body->GetLinearVelocity();
            def.fixedRotation = body->IsFixedRotation();
            b2Body* copy = world->CreateBody(&def);
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fixture;
                fixture.shape = f->GetShape();
                fixture.friction = f->GetFriction();
                fixture.restitution = f->GetRestitution();
                fixture.density = f->GetDensity();
                fixture.filter = f->GetFilterData();
                const uint16_t category = fixture.filter.categoryBits;
                fixture.isSensor = f->IsSensor() || category == KBCategory::kTreasure ||
                                   category == KBCategory::kTrap || category == KBCategory::kFinish;
                copy->CreateFixture(&fixture);
            }
            if (body == levelCat) {
                b2MassData mass;
                body->GetMassData(&mass);
                copy->SetMassData(&mass);
                cat = copy;
            }
            const auto* object = dynamic_cast<const KBObject*>(Koboru::objectOfBody(const_cast<b2Body*>(body)));
            if (object && object->getUpdateAction()) {
                movers.push_back(copy);
            }
        }
    }

    // One frame as the level world does it: three sub-steps, then the movers' and the cat's velocities.
    void update(int frame) {
        for (int i = 0; i < Koboru::KBWorldConfig::kSubSteps; ++i) {
            world->Step(kFrame / Koboru::KBWorldConfig::kSubSteps, Koboru::KBWorldConfig::kVelocityIterations,
                        Koboru::KBWorldConfig::kPositionIterations);
        }
        const b2Vec2 velocity = moverVelocity(frame);
        for (b2Body* mover : movers) {
            mover->SetLinearVelocity(velocity);
        }
        const b2Vec2 catVelocity = cat->GetLinearVelocity();
        cat->SetLinearVelocity({std::min(catVelocity.x + Koboru::PlayerConfig::kAcceleration, 1.875f), catVelocity.y});
    }
};

std::map<std::string, double> results;

void BM_LevelLoad(benchmark::State& state) {
    double total = 0.0;
    int bodies = 0;
    for (auto _ : state) {
        Level level;
        state.SetIterationTime(level.loadMs / 1000.0);
        total += level.loadMs;
        bodies = LevelDriver::world().getB2World()->GetBodyCount();
    }
    state.counters["load_ms"] = total / static_cast<double>(state.iterations());
    state.counters["bodies"] = bodies;
    results["load"] = total / static_cast<double>(state.iterations());
}

void BM_LevelWorldUpdate(benchmark::State& state) {
    double worldMs = 0.0;
    double bareMs = 0.0;
    float catTravel = 0.0f;
    for (auto _ : state) {
        Level level;
        LevelDriver& driver = *level.driver;
        BareWorld bare(*LevelDriver::world().getB2World(), driver.cat()->getB2Body());
        const float startX = driver.catPosition().x;
        driver.holdRight();
        double levelTime = 0.0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const Clock::time_point start = Clock::now();
            LevelDriver::world().update(kFrame);
            levelTime += millisSince(start);
            driver.pool().checkPool();
        }
        catTravel = driver.catPosition().x - startX;
        const Clock::time_point start = Clock::now();
        for (int frame = 1; frame <= kFrames; ++frame) {
            bare.update(frame);
        }
        const double bareTime = millisSince(start);
        benchmark::DoNotOptimize(bare.cat->GetPosition());
        state.SetIterationTime(levelTime / 1000.0);
        worldMs += levelTime;
        bareMs += bareTime;
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["world_us_per_frame"] = worldMs * 1000.0 / frames;
    state.counters["bare_us_per_frame"] = bareMs * 1000.0 / frames;
    state.counters["overhead"] = worldMs / bareMs;
    state.counters["cat_px"] = catTravel;
    results["overhead"] = worldMs / bareMs;
}

BENCHMARK(BM_LevelLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LevelWorldUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    engine::testing::prepareTestProcess();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (results.count("load")) {
        std::printf("Level load: %.2f ms (aim: under 30 ms)\n", results["load"]);
    }
    if (results.count("overhead")) {
        std::printf("World update / bare Box2D step: %.2fx (aim: at most 1.5x)\n", results["overhead"]);
    }
    return 0;
}
