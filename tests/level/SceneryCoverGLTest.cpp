/*
 * Proves that leaving out hidden rows of scenery pictures does not change the screen, by drawing
 * one scene twice on a real GL context and comparing the bytes. rowOf measures each picture,
 * drawnRows works out from all of them, nearest first, which rows still need drawing, and frameOf
 * turns each result into a sprite frame. A second test measures a picture again after its pixels
 * have gone to GL. The tests share one kept context, use a renderer of their own and are skipped
 * where no context can be made.
 */
#include "level/SceneryCover.h"

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/KeptGLContext.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// A 64 x 36 design space at an uneven 2.34 pixels a unit, so the cut edges fall between framebuffer pixels.
constexpr int kFrameWidth = 150;
constexpr int kFrameHeight = 85;
constexpr int kWidth = 64;
constexpr int kHeight = 36;

// Near, middle, far: the picture's rows as (alpha, from row) runs, and where the current copy stands.
struct RowPicture {
    // The runs must be in rising order of their first row, since the last one that has begun wins:
    // with {140, 20} and {255, 21}, row 20 alone gets 140.
    std::vector<std::pair<int, int>> alphaFrom;
    float x;
};
const RowPicture kRows[] = {
    {{{0, 0}, {140, 20}, {255, 21}}, -0.71f},
    {{{0, 0}, {100, 10}, {235, 11}}, -40.5f},
    {{{255, 0}}, -13.37f},
};

// The salt shifts the colours so that each picture differs, and a row showing through from the
// wrong one changes the result. Partly clear rows get an alpha that moves by 37 a pixel, wrapping
// at 256: 140 at x = 0, 177 at x = 1, 32 at x = 4.
engine::Texture2D* rowTexture(const RowPicture& row, int salt) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y) {
        int alpha = 0;
        for (const auto& [a, from] : row.alphaFrom) {
            if (y >= from) {
                alpha = a;
            }
        }
        for (int x = 0; x < kWidth; ++x) {
            // Edge rows vary along x as drawn outlines do.
            const int a = alpha > 0 && alpha < 255 ? (alpha + 37 * x) % 256 : alpha;
            rgba.insert(rgba.end(), {uint8_t((x * 4 + salt) % 256), uint8_t((y * 7 + salt) % 256),
                                     uint8_t((x * y + salt) % 256), uint8_t(a)});
        }
    }
    engine::Texture2D* texture = engine::Texture2D::create();
    texture->initWithData(rgba.data(), kWidth, kHeight, false, 1.0f);
    return texture;
}

class SceneryCoverGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static void TearDownTestSuite() { engine::testing::KeptGLContext::release(); }

    void SetUp() override {
        // TearDown still runs after a skip, so it must not count on the renderer having been set
        // up.
        if (!context()) {
            GTEST_SKIP() << "no offscreen GL context can be made here (" << contextError() << ")";
        }
        std::string error;
        ASSERT_TRUE(_renderer.init(&error)) << error;
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(engine::Size{float(kFrameWidth), float(kFrameHeight)});
        // SHOW_ALL takes the smaller of 150 / 64 = 2.34 and 85 / 36 = 2.36 for both axes. The
        // sizes have to be set before applyScreenMapping, which reads them from the director.
        director.setDesignResolutionSize(float(kWidth), float(kHeight), engine::ResolutionPolicy::SHOW_ALL);
        director.setContentScaleFactor(1.0f);
        director.setRenderer(&_renderer);
        _renderer.applyScreenMapping(director, context()->getDrawableSize());
        _renderer.setClearColor(engine::Color4F{0.1f, 0.3f, 0.5f, 1.0f});
    }
    void TearDown() override {
        // The director was given a plain pointer to a member of this fixture, so it has to let go
        // before the fixture is destroyed.
        engine::Director::getInstance().setRenderer(nullptr);
        engine::testing::resetEngine();
    }

    static engine::GLContext* context() { return engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static const std::string& contextError() { return engine::testing::KeptGLContext::error(); }

    std::vector<uint8_t> shot(engine::Node* scene) {
        _renderer.beginFrame();
        scene->visit(_renderer, engine::AffineTransform::IDENTITY, true);
        _renderer.endFrame();
        engine::Image image;
        EXPECT_TRUE(context()->readPixels(image));
        return image.getData();
    }

    engine::GLRenderer _renderer;
};

TEST_F(SceneryCoverGLTest, CutRowsDrawTheSamePixelsAsWholeOnes) {
    engine::RefPtr<engine::Node> scene(engine::Node::create());
    std::array<std::array<engine::Sprite*, 3>, 3> copies{};
    std::vector<Koboru::SceneryCover::Row> rows;
    int row = 0;
    for (const RowPicture& picture : kRows) {
        engine::Texture2D* texture = rowTexture(picture, 29 * row);
        for (int copy = 0; copy < 3; ++copy) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
            sprite->setAnchorPoint(engine::Vec2::ZERO);
            // The copies stand side by side with the middle one at picture.x. The near row's begin
            // at -64.71, -0.71 and 63.29, each 64 wide, so they leave no gap in the view.
            sprite->setPosition(picture.x + float(kWidth * (copy - 1)), 0.0f);
            // The rows are listed from near to far, so the negative order draws the far one first
            // and the near one on top.
            scene->addChild(sprite, -row);
            copies[row][copy] = sprite;
        }
        rows.push_back(Koboru::SceneryCover::rowOf(*texture));
        // rowOf sees just a texture and cannot know where its copies stand, so the test itself
        // states that they fill the view's width.
        rows.back().spansView = true;
        ++row;
    }
    const std::vector<uint8_t> whole = shot(scene.get());

    const auto drawn = Koboru::SceneryCover::drawnRows(rows);
    // Something is cut: the empty sky of the near and middle rows, and the middle and far rows under the near
    // row's opaque ground (rows 21 on, a texel to spare on each side).
    EXPECT_EQ(drawn[0].first, 19);
    // The last row is exclusive, as the full height of 36 shows: the middle picture, with 9 and
    // 23, draws rows 9 to 22.
    EXPECT_EQ(drawn[0].last, kHeight);
    EXPECT_EQ(drawn[1].first, 9);
    EXPECT_EQ(drawn[1].last, 23);
    EXPECT_EQ(drawn[2].first, 0);
    EXPECT_EQ(drawn[2].last, 23);
    for (row = 0; row < 3; ++row) {
        for (engine::Sprite* sprite : copies[row]) {
            sprite->setSpriteFrame(Koboru::SceneryCover::frameOf(sprite->getTexture(), drawn[row]));
            // A cut frame still reports the whole picture's size, so the sprite keeps its place
            // and no row shifts.
            EXPECT_EQ(sprite->getContentSize(), (engine::Size{float(kWidth), float(kHeight)}));
        }
    }
    const std::vector<uint8_t> cut = shot(scene.get());
    ASSERT_EQ(cut.size(), whole.size());
    // Counting the differences gives one number on failure instead of printing two whole images.
    size_t differing = 0;
    for (size_t i = 0; i < cut.size(); ++i) {
        differing += cut[i] != whole[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

// A picture read from a file drops its memory copy once GL holds it; measuring it again (the level loaded a
// second time) reads the file instead of losing the cut.
TEST_F(SceneryCoverGLTest, APictureWhoseMemoryCopyIsGoneIsMeasuredFromItsFile) {
    // The lambda returns a copy of the pixels, so they outlive the texture, which is released when
    // the lambda ends.
    const std::vector<uint8_t> rgba = [] {
        engine::RefPtr<engine::Texture2D> made(rowTexture(kRows[0], 0));
        return made->getPixels();
    }();
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), kWidth, kHeight, true));
    const std::string path = (std::filesystem::temp_directory_path() / "koboru-scenery-cover-row.png").string();
    ASSERT_TRUE(image.saveToFile(path));
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(path);
    ASSERT_NE(texture, nullptr);
    const Koboru::SceneryCover::PictureRows expected = Koboru::SceneryCover::rowOf(*texture).rows;
    EXPECT_EQ(expected.visibleTop, 20);
    EXPECT_EQ(expected.opaqueTop, 21);

    engine::RefPtr<engine::Node> scene(engine::Node::create());
    scene->addChild(engine::Sprite::createWithTexture(texture));
    // The image is not needed: drawing makes GL take the picture, which is what drops the memory
    // copy. The first measurement had to come before this.
    shot(scene.get());
    ASSERT_TRUE(texture->getPixels().empty()) << "the memory copy is expected gone once GL holds the picture";
    const Koboru::SceneryCover::PictureRows again = Koboru::SceneryCover::rowOf(*texture).rows;
    EXPECT_EQ(again.visibleTop, expected.visibleTop);
    EXPECT_EQ(again.visibleBottom, expected.visibleBottom);
    EXPECT_EQ(again.opaqueTop, expected.opaqueTop);
    std::filesystem::remove(path);
}

} // namespace
