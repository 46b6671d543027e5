#include "Image.h"
#include "SheetPacker.h"

#include "engine/base/RefPtr.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/testing/KeptGLContext.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Tiles laid edge to edge from a sheet the content build packs show no line between them, wherever their edges
// fall between screen pixels: linear filtering at a frame's edge reads the texel beyond it, which the packer
// fills with the frame's own border.
namespace engine {
namespace {

// A 64 x 36 design space at an uneven 2.34 pixels a unit, pictures at two pixels a unit as the game's.
constexpr int kFrameWidth = 150;
constexpr int kFrameHeight = 85;
constexpr float kPixelsPerUnit = kFrameWidth / 64.0f;
constexpr float kContentScale = 2.0f;
// Opaque tiles of one colour, and frames of another packed among them.
constexpr int kTileSide = 24;
constexpr float kTileUnits = kTileSide / kContentScale;
const content::Rgba kTileColour{200, 170, 60, 255};
const content::Rgba kOtherColour{20, 90, 230, 255};
const char* const kTiles[] = {"tile-a", "tile-b", "tile-c", "tile-d"};
// A steady channel may move a step through blending.
constexpr int kTolerance = 2;

class SheetSeamGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static void TearDownTestSuite() { engine::testing::KeptGLContext::release(); }

    void SetUp() override {
        if (!context()) {
            GTEST_SKIP() << "no offscreen GL context can be made here (" << contextError() << ")";
        }
        std::string error;
        ASSERT_TRUE(_renderer.init(&error)) << error;
        Director& director = Director::getInstance();
        director.setFrameSize(Size{float(kFrameWidth), float(kFrameHeight)});
        director.setDesignResolutionSize(64.0f, 36.0f, ResolutionPolicy::SHOW_ALL);
        director.setContentScaleFactor(kContentScale);
        director.setRenderer(&_renderer);
        _renderer.applyScreenMapping(director, context()->getDrawableSize());
        _renderer.setClearColor(Color4F{0.0f, 0.0f, 0.0f, 1.0f});
    }
    void TearDown() override {
        Director::getInstance().setRenderer(nullptr);
        testing::resetEngine();
    }

    static engine::GLContext* context() { return engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static const std::string& contextError() { return engine::testing::KeptGLContext::error(); }

    // The tiles and the other frames packed and composed as the content build does, as frames on one texture.
    void packSheet() {
        std::map<std::string, content::Image> pictures;
        std::vector<content::SheetPacker::Item> items;
        for (const char* name : kTiles) {
            pictures.emplace(name, content::Image(kTileSide, kTileSide, kTileColour));
        }
        pictures.emplace("other-tall", content::Image(kTileSide - 5, kTileSide + 3, kOtherColour));
        pictures.emplace("other-wide", content::Image(kTileSide + 7, kTileSide, kOtherColour));
        for (const auto& [name, picture] : pictures) {
            items.push_back({name, picture.width(), picture.height(), 0, 0});
        }
        int width = 0;
        int height = 0;
        ASSERT_TRUE(content::SheetPacker::pack(items, width, height));
        const content::Image sheet = content::SheetPacker::compose(items, pictures, width, height);
        Texture2D* texture = Texture2D::create();
        texture->initWithData(sheet.pixels().data(), width, height, false, kContentScale);
        for (const content::SheetPacker::Item& item : items) {
            _frames[item.name] = SpriteFrame::createWithTextureInPixels(
                texture, Rect{float(item.x), float(item.y), float(item.width), float(item.height)}, false, Vec2::ZERO,
                Size{float(item.width), float(item.height)});
        }
    }

    // Two by two tiles edge to edge, the group moved and scaled so every edge falls inside a screen pixel.
    std::vector<uint8_t> drawTiles(const Vec2& position, float scale, int& width, int& height) {
        RefPtr<Node> group(Node::create());
        group->setPosition(position);
        group->setScale(scale);
        for (int i = 0; i < 4; ++i) {
            Sprite* tile = Sprite::createWithSpriteFrame(_frames.at(kTiles[i]).get());
            tile->setAnchorPoint(Vec2::ZERO);
            tile->setPosition(kTileUnits * float(i % 2), kTileUnits * float(i / 2));
            group->addChild(tile);
        }
        _renderer.beginFrame();
        group->visit(_renderer, AffineTransform::IDENTITY, true);
        _renderer.endFrame();
        Image image;
        EXPECT_TRUE(context()->readPixels(image));
        width = image.getWidth();
        height = image.getHeight();
        return image.getData();
    }

    GLRenderer _renderer;
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
};

bool isTile(const uint8_t* p) {
    return std::abs(p[0] - kTileColour.r) <= kTolerance && std::abs(p[1] - kTileColour.g) <= kTolerance &&
           std::abs(p[2] - kTileColour.b) <= kTolerance;
}

// Pixels on a line between the first and last pixel of the tiles' colour that are not that colour: a seam, or
// the other frames bleeding in. The group's outer edges lie outside that span, so they may blend freely.
int seamPixels(const std::vector<uint8_t>& rgba, int width, int height, bool rows, int& tileLines) {
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const auto at = [&](int line, int i) {
        const int x = rows ? i : line;
        const int y = rows ? line : i;
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    };
    int seams = 0;
    tileLines = 0;
    for (int line = 0; line < lines; ++line) {
        int first = -1, last = -1;
        for (int i = 0; i < length; ++i) {
            if (isTile(at(line, i))) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        if (first < 0) {
            continue;
        }
        ++tileLines;
        for (int i = first; i <= last; ++i) {
            seams += isTile(at(line, i)) ? 0 : 1;
        }
    }
    return seams;
}

TEST_F(SheetSeamGLTest, AdjacentTilesFromAPackedSheetShowNoSeam) {
    packSheet();
    const struct {
        Vec2 position;
        float scale;
    } poses[] = {
        {{3.3f, 2.6f}, 1.13f},
        {{5.71f, 1.42f}, 1.0f},
        {{2.05f, 3.87f}, 0.77f},
        {{4.5f, 2.25f}, 1.29f},
    };
    for (const auto& pose : poses) {
        int width = 0;
        int height = 0;
        const std::vector<uint8_t> pixels = drawTiles(pose.position, pose.scale, width, height);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (const bool rows : {true, false}) {
            int tileLines = 0;
            EXPECT_EQ(seamPixels(pixels, width, height, rows, tileLines), 0)
                << (rows ? "rows" : "columns") << " at scale " << pose.scale;
            // The tiles were drawn: two tiles' worth of lines, less the blended outer edges.
            EXPECT_GE(tileLines, int(2.0f * kTileUnits * pose.scale * kPixelsPerUnit) - 2);
        }
    }
}

} // namespace
} // namespace engine
