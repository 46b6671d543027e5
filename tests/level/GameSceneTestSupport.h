#pragma once

// The level scene on the null renderer: a private asset folder with the cat skeleton, a one-kind catalogue and
// small maps ("meadow" and "level0" with ground, "pit" without, "broken"), a fresh record, and a base scene the
// level is pushed over. Every singleton the level touches is reset before and after.

#include "../data/DataTestSupport.h"
#include "CatSkeletonFixture.h"
#include "level/GameScene.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "level/KBObjectContact.h"
#include "level/KBWorld.h"
#include "level/LevelMapHandler.h"
#include "level/Player.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "story/QuestManager.h"
#include "story/TalkScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game_scene_test {

using Koboru::GameScene;
using Koboru::KBWorld;
namespace config = Koboru::GameSceneConfig;

constexpr int kTile = 32;
constexpr int kColumns = 30;
constexpr int kRows = 6;

// gid 1 is solid ground, kind 101.
constexpr const char* kCatalogue =
    R"({"info": [{"kbid": 101, "picture": "ground.png", "physics_category_bits": 1, "physics_mask_bits": 65535}]})";

// A map kColumns x kRows tiles at speed 1 with the start point at (startX, startY) pixels; with ground, the
// bottom row is solid.
inline std::string mapXml(bool ground, float startX, float startY) {
    std::string cells;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            cells += (cells.empty() ? "" : ",");
            cells += (ground && row == kRows - 1) ? "1" : "0";
        }
    }
    const float top = static_cast<float>(kRows * kTile) - startY;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" +
           std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) +
           "\" tilewidth=\"32\" tileheight=\"32\"><properties><property name=\"speed\" type=\"float\" "
           "value=\"1\"/></properties>"
           "<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" "
           "columns=\"1\"><image source=\"ground.png\" width=\"32\" height=\"32\"/>"
           "<tile id=\"0\"><properties><property name=\"KBID\" type=\"int\" value=\"101\"/></properties></tile>"
           "</tileset><layer name=\"default\" width=\"" +
           std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) + "\"><data encoding=\"csv\">" + cells +
           "</data></layer><objectgroup name=\"event\"><object name=\"start_point\" x=\"" + std::to_string(startX) +
           "\" y=\"" + std::to_string(top) + "\" width=\"10\" height=\"10\"/></objectgroup></map>\n";
}

class GameSceneTest : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        resetLevel();
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { _log.push_back(line); });
        engine::Director::getInstance().setContentScaleFactor(1.0f);
        engine::testing::useNullRenderer();
        _content = std::make_unique<data_test::ContentDirectory>();
        cat_skeleton_test::installCatSkeleton(*_content);
        cat_skeleton_test::loadClothes();
        ASSERT_TRUE(PhysicalHelper::LoadFromString(kCatalogue));
        addFrames({"ground.png", config::kCoinFrame});
        _content->write("level/mirrowen/meadow.tmx", mapXml(true, 64.0f, 40.0f));
        _content->write("level/mirrowen/level0.tmx", mapXml(true, 64.0f, 40.0f));
        _content->write("level/mirrowen/pit.tmx", mapXml(false, 64.0f, 100.0f));
        _content->write("level/mirrowen/broken.tmx", "<map width=");
        _base = engine::Scene::create();
        engine::Director::getInstance().runWithScene(_base);
        engine::testing::advanceFrames(1);
    }
    void TearDown() override {
        engine::setLogSink({});
        resetLevel();
        _content.reset();
        RecordTest::TearDown();
    }
    static void resetLevel() {
        GameScene::destroyInstance();
        Koboru::KBObjectContact::ResetLinks();
        Koboru::TalkScene::ResetLinks();
        Koboru::LevelMapHandler::ResetSharedState();
        KBWorld::destroyInstance();
        Koboru::SkeletonOperation::destroyInstance();
        Koboru::Player::ResetSharedState();
        QuestManager::destroyInstance();
        engine::BodyShapeCache::destroyInstance();
        data_test::resetDataTables();
        engine::testing::resetEngine();
    }

    // Opens the level over the base scene and runs a frame so that it is on screen.
    GameScene* open(const std::string& key) {
        engine::Scene* scene = GameScene::createScene(key, "");
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance().pushScene(scene);
        engine::testing::advanceFrames(1);
        return GameScene::getInstance();
    }
    // Square frames of one tile on one in-memory texture; the ground's body takes its size from its frame.
    static void addFrames(const std::vector<std::string>& names) {
        engine::Texture2D* sheet = engine::Texture2D::create();
        const std::vector<uint8_t> rgba(static_cast<size_t>(kTile * kTile) * 4 * names.size(), 255);
        sheet->initWithData(rgba.data(), kTile * static_cast<int>(names.size()), kTile, false, 1.0f);
        float x = 0.0f;
        for (const std::string& name : names) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(sheet, engine::Rect{x, 0.0f, kTile, kTile}), name);
            x += kTile;
        }
    }
    bool logged(const std::string& part) const {
        return std::any_of(_log.begin(), _log.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }

    std::unique_ptr<data_test::ContentDirectory> _content;
    engine::Scene* _base = nullptr;
    std::vector<std::string> _log;
};

} // namespace game_scene_test
