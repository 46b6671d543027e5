/*
 * Checks how a nine-slice sprite cuts a sprite frame into quads and places them at a chosen size.
 * The tests build a Scale9Sprite over a blank white texture, set a preferred size, then read the
 * quads back with getQuads or through a NullRenderer, so no GL context is needed. Quads run from a
 * bottom corner at index 0 to the top-right corner at index 8, and within a quad vertex 0 is
 * bottom-left and vertex 3 is top-right. Expected values are in design units, which equal pixels
 * here because the fixture sets the content scale to 1.
 */
#include "engine/sprites/Scale9Sprite.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

class Scale9SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance().setContentScaleFactor(1.0f); }
    void TearDown() override { testing::resetEngine(); }

    static Texture2D* texture(int w, int h) {
        Texture2D* t = Texture2D::create();
        const std::vector<uint8_t> rgba = testimages::pixels(w, h, [](int, int) { return Color4B::WHITE; });
        t->initWithData(rgba.data(), w, h, false);
        return t;
    }
    // Collects the distinct x or y values of the vertices, so nine quads of four vertices come
    // down to the four cut lines of one axis. The set compares floats exactly, so neighbouring
    // slices must meet at the very same value; a tiny mismatch would show up as an extra edge.
    static std::set<float> edges(const std::vector<std::array<QuadVertex, 4>>& quads, bool xAxis) {
        std::set<float> out;
        for (const auto& q : quads) {
            for (const QuadVertex& v : q) {
                out.insert(xAxis ? v.x : v.y);
            }
        }
        return out;
    }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAndTheCentreStretches) {
    // The game's frame pictures: 180 x 180 with the centre rectangle (15, 15, 150, 150).
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture(180, 180), Rect{0, 0, 180, 180}), Rect{15, 15, 150, 150});
    EXPECT_EQ(frame->getContentSize(), (Size{180, 180}));
    EXPECT_EQ(frame->getInsetLeft(), 15);
    EXPECT_EQ(frame->getInsetBottom(), 15);
    // The 15-unit borders stay and the middle takes the rest: 300 - 15 - 15 = 270 units across (15
    // to 285) and 100 - 30 = 70 up (15 to 85).
    frame->setPreferredSize(Size{300, 100});

    const auto& quads = frame->getQuads();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(edges(quads, true), (std::set<float>{0, 15, 285, 300}));
    EXPECT_EQ(edges(quads, false), (std::set<float>{0, 15, 85, 100}));
    // The centre slice samples the picture's centre rectangle; v = 0 is the picture's top.
    const auto& centre = quads[4];
    EXPECT_NEAR(centre[0].x, 15, kEps);
    EXPECT_NEAR(centre[0].y, 15, kEps);
    EXPECT_NEAR(centre[3].x, 285, kEps);
    EXPECT_NEAR(centre[3].y, 85, kEps);
    EXPECT_NEAR(centre[0].u, 15 / 180.0f, kEps);
    EXPECT_NEAR(centre[0].v, 165 / 180.0f, kEps);
    EXPECT_NEAR(centre[3].u, 165 / 180.0f, kEps);
    EXPECT_NEAR(centre[3].v, 15 / 180.0f, kEps);
    // A corner keeps the corner's pixels unscaled.
    const auto& topRight = quads[8];
    EXPECT_NEAR(topRight[3].x - topRight[0].x, 15, kEps);
    EXPECT_NEAR(topRight[3].u, 1.0f, kEps);
    EXPECT_NEAR(topRight[3].v, 0.0f, kEps);
}

TEST_F(Scale9SpriteTest, SizesBelowTheBordersShrinkThemAndDropTheCentre) {
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture(180, 180), Rect{0, 0, 180, 180}), Rect{15, 15, 150, 150});
    // The side borders need 15 + 15 = 30 units but only 20 are there, so each shrinks to 10 and
    // the middle column vanishes. The height still holds three rows, which leaves 2 x 3 = 6 quads.
    frame->setPreferredSize(Size{20, 100});
    const auto& quads = frame->getQuads();
    EXPECT_EQ(quads.size(), 6u);
    EXPECT_EQ(edges(quads, true), (std::set<float>{0, 10, 20}));
    frame->setPreferredSize(Size{0, 0});
    EXPECT_TRUE(frame->getQuads().empty());
}

TEST_F(Scale9SpriteTest, ZeroInsetsMeanTheMiddleThird) {
    Scale9Sprite* frame =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture(90, 60), Rect{0, 0, 90, 60}));
    // No centre rectangle was given, so a 90 x 60 picture gets borders of 30 and 20. At 120 x 60
    // the middle column widens from 30 to 60 units while the rows keep their 20 each.
    frame->setPreferredSize(Size{120, 60});
    EXPECT_EQ(edges(frame->getQuads(), true), (std::set<float>{0, 30, 90, 120}));
    EXPECT_EQ(edges(frame->getQuads(), false), (std::set<float>{0, 20, 40, 60}));
}

TEST_F(Scale9SpriteTest, TrimmedRotatedFrameAtItsOwnSizeMatchesTheSprite) {
    SpriteFrame* packed =
        SpriteFrame::createWithTextureInPixels(texture(128, 64), Rect{2, 2, 40, 50}, true, Vec2{1, -2}, Size{48, 58});
    // The centre rectangle is measured on the untrimmed 48 x 58 picture, so the right border is 48
    // - 10 - 28 = 10 and the cuts fall at x 10 and 38. The trimmed pixels start at (48 - 40) / 2 +
    // 1 = 5 across and (58 - 50) / 2 - 2 = 2 up.
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrame(packed, Rect{10, 10, 28, 38});
    Sprite* sprite = Sprite::createWithSpriteFrame(packed);
    const auto& quads = frame->getQuads();
    ASSERT_EQ(quads.size(), 9u);
    // Trimmed pixels cover x 5..45, y 2..52 of the 48 x 58 picture; slices stop at the trimmed edges.
    EXPECT_EQ(edges(quads, true), (std::set<float>{5, 10, 38, 45}));
    EXPECT_EQ(edges(quads, false), (std::set<float>{2, 10, 48, 52}));
    // A plain sprite of the same frame serves as the reference for texture coordinates, so the
    // turned packing need not be worked out by hand. Three outer corners are enough to catch a
    // wrong turn or a mirrored slice.
    const auto& s = sprite->getQuad();
    EXPECT_NEAR(quads[0][0].u, s[0].u, kEps);
    EXPECT_NEAR(quads[0][0].v, s[0].v, kEps);
    EXPECT_NEAR(quads[8][3].u, s[3].u, kEps);
    EXPECT_NEAR(quads[8][3].v, s[3].v, kEps);
    EXPECT_NEAR(quads[2][1].u, s[1].u, kEps);
    EXPECT_NEAR(quads[2][1].v, s[1].v, kEps);
}

TEST_F(Scale9SpriteTest, DrawsItsSlicesInItsColour) {
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture(30, 30), Rect{0, 0, 30, 30}), Rect{10, 10, 10, 10});
    frame->setPreferredSize(Size{100, 50});
    frame->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    frame->setPosition(10, 20);
    frame->setColor(Color3B{124, 115, 127});
    NullRenderer renderer;
    frame->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_EQ(renderer.getFrameQuadCount(), 9u);
    const QuadCommand& last = renderer.getLastCommand(); // top-right corner
    // With the bottom-left anchor at (10, 20), a 100 x 50 sprite has its far corner at (110, 70).
    EXPECT_NEAR(last.quad[3].x, 110, kEps);
    EXPECT_NEAR(last.quad[3].y, 70, kEps);
    EXPECT_EQ(last.quad[3].color, (Color4B{124, 115, 127, 255}));

    frame->setScale9Enabled(false);
    // Starts the quad count afresh; otherwise the single quad of the unsliced sprite would be
    // added to the nine before it.
    renderer.beginFrame();
    frame->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_EQ(renderer.getFrameQuadCount(), 1u);
}

} // namespace
} // namespace engine
