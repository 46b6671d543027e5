#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "engine/testing/Input.h"
#include "engine/testing/TestEnvironment.h"
#include "engine/text/FontAtlasCache.h"
#include "record/GameRecord.h"
#include "tests/data/DataTestSupport.h"
#include "ui/ScreenLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ui_test {

// The font the game ships as "fonts/default.ttf": Debian's fonts-wqy-microhei, face 0 of the collection.
inline const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A few entries of the text table, distinct from their keys so a caption shows which key it came from.
inline const char* kTextTable = R"({
    "yes": "Yes!", "no": "No!", "buy": "Buy!", "cancel": "Cancel!", "try_dress": "Try!",
    "craft_info": "Needs:", "level_info_go": "Go!", "level_info_cancel": "Later!",
    "level_info_go_next": "Next!"
})";

// Puts a frame of a plain white texture of the given size (design units) into the frame cache.
inline void addFrame(const std::string& name, float width, float height) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    engine::Texture2D* texture = engine::Texture2D::create();
    texture->initWithData(rgba.data(), w, h, false, 1.0f);
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect{0, 0, width, height}), name);
}

// Engine, tables, record, fonts and the screen log back to a fresh process state.
inline void resetUiState() {
    ScreenLog::destroyInstance();
    data_test::resetDataTables();
    Koboru::GameRecord::destroyInstance();
    engine::testing::resetEngine();
    engine::FontAtlasCache::destroyInstance();
}

// Base of the pop-up tests: a running scene on the null renderer, an asset folder holding the font as
// "fonts/default.ttf", the frames the dialogs name, and a small text table.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUiState();
        ASSERT_TRUE(std::filesystem::exists(kMicroHei)) << kMicroHei << " is missing: install fonts-wqy-microhei";
        assets = engine::testing::makeTempDirectory("ui-assets");
        std::filesystem::create_directories(assets + "fonts");
        std::filesystem::create_symlink(kMicroHei, assets + "fonts/default.ttf");
        engine::FileUtils::getInstance().setSearchPaths({assets});
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTextTable));
        for (const char* frame : {"frame-gray.png", "frame-light.png", "frame-light3.png"}) {
            addFrame(frame, 180, 180);
        }
        engine::testing::useNullRenderer();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testing::advanceFrames(1);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override { resetUiState(); }

    void writeAsset(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(assets) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A plain PNG picture file of the given size (pixels) in the asset folder.
    void writePng(const std::string& name, int width, int height) const {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), width, height));
        std::filesystem::create_directories(std::filesystem::path(assets + name).parent_path());
        ASSERT_TRUE(image.saveToFile(assets + name));
    }

    // A full-screen control under everything else that notes every touch reaching it.
    void addBackstop() {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size{640, 360});
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            backstopTouches.push_back(touch->getLocation());
            return true;
        };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        scene->addChild(node, -100);
    }

    static void tap(float x, float y) {
        engine::testing::tap(x, y);
        engine::testing::advanceFrames(1);
    }

    std::string assets;
    engine::Scene* scene = nullptr;
    std::vector<engine::Vec2> backstopTouches;
};

} // namespace ui_test
