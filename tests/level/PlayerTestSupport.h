#pragma once

// A platform level without the level scene: the real physics world on a world node in a running scene on the
// null renderer, the cat (dressed from the small cat skeleton fixture) placed as the level map places it, and
// invisible boxes as ground and traps. Every frame steps the world once and then runs one engine frame, so
// actions (blinks, flights) and skeleton animations advance with the physics.

#include "CallbackContact.h"
#include "CatSkeletonFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "level/IKBObjectContact.h"
#include "level/KBObject.h"
#include "level/KBWorld.h"
#include "level/Player.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace player_test {

using Koboru::GameRecord;
using Koboru::KBObject;
using Koboru::KBWorld;
using Koboru::Player;
namespace KBCategory = Koboru::KBCategory;
namespace PlayerConfig = Koboru::PlayerConfig;

constexpr float kPtm = Koboru::KBPhysics::kPtmRatio;
constexpr float kFrame = 1.0f / 60.0f;
// Height of a standing cat's centre above the ground's top: its foot edge lies this far below, pixels.
constexpr float kStandingHeight = 0.9375f * kPtm;

using level_test::CallbackContact;

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        _content = std::make_unique<data_test::ContentDirectory>();
        cat_skeleton_test::installCatSkeleton(*_content);
        cat_skeleton_test::loadClothes();
        engine::testing::useNullRenderer();
        _scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(_scene.get());
        engine::testing::advanceFrames(1);
        _worldNode = engine::Node::create();
        _scene->addChild(_worldNode.get());
        world().setWorldNode(_worldNode.get());
    }
    void TearDown() override {
        world().ClearAll();
        world().setWorldNode(nullptr);
        _cat.reset();
        _worldNode.reset();
        _scene.reset();
        _content.reset();
        resetAll();
        _store.reset();
    }

    static KBWorld& world() { return KBWorld::getInstance(); }
    engine::Node* worldNode() const { return _worldNode.get(); }
    Player* cat() const { return _cat.get(); }

    // The cat with its bottom-left corner at (x, y) pixels, placed as the level map places it.
    Player* addCat(float x, float y, int zOrder = 41) {
        Player* player = Player::create();
        player->setRunningMode(false);
        player->SetXYSA(x, y, PlayerConfig::kSpeed, PlayerConfig::kDirection);
        worldNode()->addChild(player, zOrder);
        world().setPlayer(player);
        player->setCheckPoint(static_cast<int>(x));
        player->ShowOnMap();
        _cat = player;
        return player;
    }
    // An invisible box with its bottom-left corner at (x, y) pixels.
    KBObject* addArea(float x, float y, float width, float height, int category) {
        KBObject* area = KBObject::create();
        area->SetID(10000, width, height, category, KBCategory::kAll);
        area->SetXYSA(x, y, 0.0f, 0.0f);
        worldNode()->addChild(area);
        area->ShowOnMap();
        return area;
    }
    // Ground whose top is at y = top pixels, from x = -1000 to 3000.
    KBObject* addGround(float top = 0.0f) { return addArea(-1000.0f, top - 32.0f, 4000.0f, 32.0f, KBCategory::kWall); }
    // A trap whose contact hurts the cat, as the trap behaviour does; counts its contacts.
    KBObject* addTrap(float x, float y, float width, float height, int* contacts) {
        KBObject* trap = addArea(x, y, width, height, KBCategory::kTrap);
        trap->SetContact(CallbackContact::create([contacts](Koboru::IPlayer* player, Koboru::IKBObject*) {
            ++*contacts;
            player->injury(100);
        }));
        return trap;
    }
    // Puts frames the cat's coins and the ghosts show into the frame cache.
    static void addFrames(const std::vector<std::string>& names) {
        engine::Texture2D* sheet = engine::Texture2D::create();
        const std::vector<uint8_t> rgba(64 * 16 * 4, 255);
        sheet->initWithData(rgba.data(), 64, 16, false, 1.0f);
        float x = 0.0f;
        for (const std::string& name : names) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(sheet, engine::Rect{x, 0.0f, 16.0f, 16.0f}), name);
            x += 16.0f;
        }
    }

    // One level frame: the physics update the level map makes, then one engine frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            world().update(kFrame);
            engine::testing::advanceFrames(1);
        }
    }
    // Frames until the predicate holds (the frames it took) or the limit passes (-1).
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    // The cat standing still on ground whose top is at y = 0, its left at x.
    Player* standingCat(float x = 100.0f) {
        addGround();
        Player* player = addCat(x, 10.0f);
        EXPECT_GT(framesUntil([&] { return std::abs(player->getB2Body()->GetLinearVelocity().y) < 1e-3f; }), 0);
        frames(30);
        return player;
    }

    std::string animation() const { return cat()->getSkeleton()->getCurrentAnimationName(); }
    float timeScale() const { return cat()->getSkeleton()->getTimeScale(); }
    b2Vec2 velocity() const { return cat()->getB2Body()->GetLinearVelocity(); }
    // The mask bits every fixture of the cat has, or -1 when they differ.
    int catMask() const {
        int mask = -2;
        for (const b2Fixture* f = cat()->getB2Body()->GetFixtureList(); f; f = f->GetNext()) {
            const int bits = f->GetFilterData().maskBits;
            mask = mask == -2 || mask == bits ? bits : -1;
        }
        return mask;
    }

    std::unique_ptr<data_test::ContentDirectory> _content;

private:
    static void resetAll() {
        engine::testing::resetEngine();
        KBWorld::destroyInstance();
        Koboru::SkeletonOperation::destroyInstance();
        GameRecord::destroyInstance();
        Player::ResetSharedState();
        data_test::resetDataTables();
    }

    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
    engine::RefPtr<engine::Scene> _scene;
    engine::RefPtr<engine::Node> _worldNode;
    engine::RefPtr<Player> _cat;
};

} // namespace player_test
