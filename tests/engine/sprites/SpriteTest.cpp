/*
 * Pins down the quads sprites produce: corner positions, texture coordinates, vertex colours, and
 * what happens when the frame changes. Most tests build a sprite on a plain white 128 x 64 sheet
 * and read its quad directly; two of them visit the sprite into a NullRenderer and look at the
 * command it received. Quads list their corners as bottom-left, bottom-right, top-left, top-right,
 * and the indices 0 to 3 below rely on that order. The fixture sets the shared Director to scale 1
 * before each test and resets the engine after it.
 */
#include "engine/sprites/Sprite.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Far below one texel, which is 1/128 = 0.0078 in u, so a region that is off by a single texel
// still fails.
constexpr float kEps = 1e-4f;

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().setContentScaleFactor(1.0f);
        _sheet = sheet(1.0f);
    }
    void TearDown() override { testing::resetEngine(); }

    // contentScale is the number of pixels in a design unit: at 2 the 128 x 64 sheet measures 64 x
    // 32 units. The picture can be plain white because the tests compare coordinates and colours,
    // not sampled pixels.
    static Texture2D* sheet(float contentScale) {
        Texture2D* texture = Texture2D::create();
        const std::vector<uint8_t> rgba = testimages::pixels(128, 64, [](int, int) { return Color4B::WHITE; });
        texture->initWithData(rgba.data(), 128, 64, false, contentScale);
        return texture;
    }
    // The frame of the frame-list example: packed at (2, 2), 40 x 50 trimmed from 48 x 58, offset (1, -2).
    static SpriteFrame* frame(Texture2D* texture, bool rotated) {
        // The rectangle keeps its upright size, 40 x 50, even when rotated is true; the region
        // read from the sheet is then 50 wide and 40 high.
        return SpriteFrame::createWithTextureInPixels(texture, Rect{2, 2, 40, 50}, rotated, Vec2{1, -2}, Size{48, 58});
    }
    // vv is the expected v coordinate; what names the corner in a failure message.
    static void expectVertex(const QuadVertex& v, float x, float y, float u, float vv, const char* what) {
        EXPECT_NEAR(v.x, x, kEps) << what;
        EXPECT_NEAR(v.y, y, kEps) << what;
        EXPECT_NEAR(v.u, u, kEps) << what;
        EXPECT_NEAR(v.v, vv, kEps) << what;
    }
    Texture2D* _sheet = nullptr;
};

TEST_F(SpriteTest, TrimmedFrameDrawsWhereItsPixelsLayInTheOriginal) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame(_sheet, false));
    // The size stays that of the untrimmed picture, so anchors and layout do not depend on how
    // much the packer cut away.
    EXPECT_EQ(sprite->getContentSize(), (Size{48, 58}));
    EXPECT_EQ(sprite->getOffsetPosition(), (Vec2{5, 2})); // (48-40)/2+1, (58-50)/2-2
    const auto& q = sprite->getQuad();
    // v runs down the texture: the sprite's bottom edge is the packed region's bottom row (y 52).
    expectVertex(q[0], 5, 2, 2 / 128.0f, 52 / 64.0f, "bottom-left");
    // The right edge is 5 + 40 = 45 in the sprite and 2 + 40 = 42 in the texture.
    expectVertex(q[1], 45, 2, 42 / 128.0f, 52 / 64.0f, "bottom-right");
    expectVertex(q[2], 5, 52, 2 / 128.0f, 2 / 64.0f, "top-left");
    expectVertex(q[3], 45, 52, 42 / 128.0f, 2 / 64.0f, "top-right");
}

TEST_F(SpriteTest, RotatedFrameSamplesTheTurnedRegion) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame(_sheet, true));
    const auto& q = sprite->getQuad();
    // Stored turned clockwise over x 2..52, y 2..42: bottom-left at (x, y), top-left (x+h, y), top-right
    // (x+h, y+w), bottom-right (x, y+w).
    expectVertex(q[0], 5, 2, 2 / 128.0f, 2 / 64.0f, "bottom-left");
    // Going up the sprite moves along u here: its 50 units of height span texels 2 to 52
    // horizontally, while v stays at 2.
    expectVertex(q[2], 5, 52, 52 / 128.0f, 2 / 64.0f, "top-left");
    expectVertex(q[3], 45, 52, 52 / 128.0f, 42 / 64.0f, "top-right");
    expectVertex(q[1], 45, 2, 2 / 128.0f, 42 / 64.0f, "bottom-right");
}

TEST_F(SpriteTest, FlipsMirrorTheOffsetAndSwapTheTextureCorners) {
    // A rotated frame is the harder case, since a horizontal flip has to exchange v instead of u:
    // the bottom-left corner goes from v 2/64 to 42/64 and keeps u at 2/128.
    Sprite* plain = Sprite::createWithSpriteFrame(frame(_sheet, true));
    const auto unflipped = plain->getQuad();
    struct Case {
        bool x, y;
        Vec2 offsetPosition;
        int sourceOf[4]; // which unflipped corner's texture coordinates each corner takes
    };
    // Flipping negates the trim offset on that axis: x becomes (48-40)/2 - 1 = 3 and y becomes
    // (58-50)/2 + 2 = 6. A flip in x exchanges corners 0 with 1 and 2 with 3; a flip in y
    // exchanges 0 with 2 and 1 with 3.
    const Case cases[] = {
        {true, false, {3, 2}, {1, 0, 3, 2}},
        {false, true, {5, 6}, {2, 3, 0, 1}},
        {true, true, {3, 6}, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frame(_sheet, true));
        // The flips come after creation, so the setters have to bring an already built offset and
        // quad up to date.
        sprite->setFlippedX(c.x);
        sprite->setFlippedY(c.y);
        EXPECT_EQ(sprite->getOffsetPosition(), c.offsetPosition) << c.x << c.y;
        const auto& q = sprite->getQuad();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q[i].u, unflipped[c.sourceOf[i]].u, kEps) << c.x << c.y << " corner " << i;
            EXPECT_NEAR(q[i].v, unflipped[c.sourceOf[i]].v, kEps) << c.x << c.y << " corner " << i;
        }
    }
}

TEST_F(SpriteTest, EmitsOneWorldSpaceQuadWithItsState) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame(_sheet, false));
    sprite->setPosition(100, 50);
    sprite->setScale(2.0f);
    sprite->setColor(Color3B{200, 100, 50});
    // Opacity also scales the colour channels of the vertices: 200 * 128 / 255 is 100.4, stored as
    // 100.
    sprite->setOpacity(128);
    GLProgramState* state = GLProgramState::createWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    sprite->setGLProgramState(state);

    NullRenderer renderer;
    renderer.beginFrame();
    sprite->visit(renderer, AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.getFrameQuadCount(), 1u);
    const QuadCommand& command = renderer.getLastCommand();
    EXPECT_EQ(command.texture, _sheet);
    EXPECT_EQ(command.programState, state);
    EXPECT_EQ(command.blend, BlendFunc::ALPHA_PREMULTIPLIED);
    // Anchor in the middle of 48 x 58: world = (100, 50) + 2 * (local - (24, 29)).
    EXPECT_NEAR(command.quad[0].x, 62, kEps);
    // Bottom-left is local (5, 2): 100 + 2 * (5 - 24) = 62 and 50 + 2 * (2 - 29) = -4.
    EXPECT_NEAR(command.quad[0].y, -4, kEps);
    // Top-right is local (45, 52): 100 + 2 * (45 - 24) = 142 and 50 + 2 * (52 - 29) = 96.
    EXPECT_NEAR(command.quad[3].x, 142, kEps);
    EXPECT_NEAR(command.quad[3].y, 96, kEps);
    // Premultiplied colour.
    EXPECT_EQ(command.quad[0].color, (Color4B{100, 50, 25, 128}));
}

TEST_F(SpriteTest, DisplayedOpacityOfACascadingParentReachesTheVertices) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    Sprite* sprite = Sprite::createWithTexture(_sheet);
    parent->addChild(sprite);
    // Set after the child was added and without a visit, so the change itself must travel down to
    // the quad. White at 51/255 premultiplies to 51 in all four channels.
    parent->setOpacity(51);
    EXPECT_EQ(sprite->getQuad()[0].color, (Color4B{51, 51, 51, 51}));
}

TEST_F(SpriteTest, ContentScaleTurnsPixelsIntoDesignUnits) {
    Texture2D* doubled = sheet(2.0f);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame(doubled, false));
    EXPECT_EQ(sprite->getContentSize(), (Size{24, 29}));
    const auto& q = sprite->getQuad();
    // Positions are halved, 5 / 2 = 2.5 and 2 / 2 = 1, but texture coordinates are fractions of
    // the pixel size and stay as they were at scale 1.
    expectVertex(q[0], 2.5f, 1, 2 / 128.0f, 52 / 64.0f, "bottom-left");
    expectVertex(q[3], 22.5f, 26, 42 / 128.0f, 2 / 64.0f, "top-right");

    Sprite* whole = Sprite::createWithTexture(doubled);
    EXPECT_EQ(whole->getContentSize(), (Size{64, 32}));
    // Top-right of the whole texture is u 1, v 0, because v grows downwards.
    EXPECT_NEAR(whole->getQuad()[3].u, 1.0f, kEps);
    EXPECT_NEAR(whole->getQuad()[3].v, 0.0f, kEps);
}

TEST_F(SpriteTest, UntexturedSpriteIsARectangleOfItsColour) {
    // The full-screen mask: texture rect (0, 0, 640, 360), centred at (320, 180), black at opacity 200.
    Sprite* mask = Sprite::create();
    // With no texture the rectangle only supplies the size. Centred on (320, 180), it reaches from
    // 320 - 320 = 0 to 320 + 320 = 640.
    mask->setTextureRect(Rect{0, 0, 640, 360});
    mask->setPosition(320, 180);
    mask->setColor(Color3B::BLACK);
    mask->setOpacity(200);
    NullRenderer renderer;
    mask->visit(renderer, AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.getFrameQuadCount(), 1u);
    const QuadCommand& command = renderer.getLastCommand();
    EXPECT_EQ(command.texture, nullptr);
    EXPECT_EQ(command.quad[0].x, 0);
    EXPECT_EQ(command.quad[0].y, 0);
    EXPECT_EQ(command.quad[3].x, 640);
    EXPECT_EQ(command.quad[3].y, 360);
    EXPECT_EQ(command.quad[0].color, (Color4B{0, 0, 0, 200}));

    // An empty sprite draws nothing until it gets a picture.
    Sprite* empty = Sprite::create();
    empty->visit(renderer, AffineTransform::IDENTITY, true);
    // No new frame was begun, so the count still holds the mask's quad; a quad from the empty
    // sprite would make it 2.
    EXPECT_EQ(renderer.getFrameQuadCount(), 1u);
}

TEST_F(SpriteTest, FrameSwapsByObjectAndByName) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    Texture2D* other = sheet(1.0f);
    cache.addSpriteFrame(frame(_sheet, false), "a.png");
    cache.addSpriteFrame(SpriteFrame::createWithTexture(other, Rect{0, 0, 16, 8}), "b.png");

    Sprite* sprite = Sprite::create();
    sprite->setSpriteFrame("a.png");
    EXPECT_EQ(sprite->getTexture(), _sheet);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache.getSpriteFrameByName("a.png")));
    sprite->setSpriteFrame("b.png");
    EXPECT_EQ(sprite->getTexture(), other);
    EXPECT_EQ(sprite->getContentSize(), (Size{16, 8}));
    // The offset (5, 2) that the trimmed "a.png" gave must not survive the swap to an untrimmed
    // frame.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2::ZERO);
    EXPECT_FALSE(sprite->isFrameDisplayed(cache.getSpriteFrameByName("a.png")));

    // An unknown name leaves the current frame in place, whereas creating a sprite from an unknown
    // name or file gives null.
    sprite->setSpriteFrame("missing.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(cache.getSpriteFrameByName("b.png")));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    ASSERT_NE(Sprite::createWithSpriteFrameName("a.png"), nullptr);
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
}

} // namespace
} // namespace engine
