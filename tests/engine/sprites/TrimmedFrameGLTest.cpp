/*
 * Draws the same picture twice through the GL renderer, once from a whole texture and once from a
 * trimmed copy on a larger sheet, and compares the two screenshots byte by byte. makeFrames builds
 * both frames and has to run first in each test, because the frame members are empty until then.
 * shot renders one node into a fresh frame and reads it back. The GL context is kept for the whole
 * suite, while each test initialises its own renderer on it; without a context the tests are
 * skipped.
 */
#include "FrameTrim.h"

#include "engine/base/RefPtr.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/testing/KeptGLContext.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

// A sheet frame trimmed by the content build draws the same pixels as its whole picture: the trim rectangle and
// offset the build writes, read back as the engine reads a frame list, under moves, scales, turns and flips.
namespace engine {
namespace {

// A 64 x 36 design space at an uneven 2.34 pixels a unit.
constexpr int kFrameWidth = 150;
// 150 / 64 is 2.344 and 85 / 36 is 2.361; SHOW_ALL takes the smaller. Texel edges therefore seldom
// meet pixel edges, and filtering at the trimmed border is put to the test.
constexpr int kFrameHeight = 85;
// The picture: 23 x 17 pixels with transparent margins of 2..6 pixels and soft edges.
constexpr int kWidth = 23;
constexpr int kHeight = 17;
// Where the sheet holds the trimmed pixels.
constexpr int kSheetX = 7;
constexpr int kSheetY = 4;
constexpr int kSheetSide = 40;

// The colours change with x and y, so sampling one texel too far alters the bytes. Everything
// outside the loops stays fully transparent.
std::vector<uint8_t> picturePixels() {
    std::vector<uint8_t> rgba(kWidth * kHeight * 4, 0);
    // Visible are columns 5..20 and rows 3..14, which leaves 5 clear columns on the left but 2 on
    // the right, and 3 clear rows above but 2 below. Uneven margins make the trim offset matter.
    for (int y = 3; y < 15; ++y) {
        for (int x = 5; x < 21; ++x) {
            const bool edge = y == 3 || y == 14 || x == 5 || x == 20;
            uint8_t* p = &rgba[(y * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x * 11);
            p[1] = static_cast<uint8_t>(y * 15);
            p[2] = static_cast<uint8_t>((x * y) % 256);
            // The border's alpha runs from 40 + 5 * 3 = 55 to 40 + 20 * 3 = 100.
            p[3] = static_cast<uint8_t>(edge ? 40 + x * 3 : 255);
        }
    }
    return rgba;
}

// The largest difference of one channel of one pixel.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    // Stops at the end of the shorter buffer, so callers must assert equal sizes first or missing
    // bytes would go unnoticed.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

class TrimmedFrameGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static void TearDownTestSuite() { engine::testing::KeptGLContext::release(); }

    void SetUp() override {
        // Skipping here keeps the test body from running, so the bodies can rely on a context and
        // an initialised renderer.
        if (!context()) {
            GTEST_SKIP() << "no offscreen GL context can be made here (" << contextError() << ")";
        }
        std::string error;
        ASSERT_TRUE(_renderer.init(&error)) << error;
        Director& director = Director::getInstance();
        // The frame and design sizes must be set before applyScreenMapping, which takes the
        // mapping from the Director.
        director.setFrameSize(Size{float(kFrameWidth), float(kFrameHeight)});
        director.setDesignResolutionSize(64.0f, 36.0f, ResolutionPolicy::SHOW_ALL);
        director.setContentScaleFactor(1.0f);
        director.setRenderer(&_renderer);
        _renderer.applyScreenMapping(director, context()->getDrawableSize());
        // On a coloured, opaque background a difference in coverage alone also changes the bytes.
        _renderer.setClearColor(Color4F{0.3f, 0.1f, 0.2f, 1.0f});
    }
    void TearDown() override {
        // The Director was given a pointer to a member of this fixture, so it has to let go before
        // the fixture is destroyed.
        Director::getInstance().setRenderer(nullptr);
        testing::resetEngine();
    }

    static engine::GLContext* context() { return engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static const std::string& contextError() { return engine::testing::KeptGLContext::error(); }

    std::vector<uint8_t> shot(Node* node) {
        _renderer.beginFrame();
        node->visit(_renderer, AffineTransform::IDENTITY, true);
        _renderer.endFrame();
        Image image;
        // EXPECT rather than ASSERT, which can only be used in functions returning void.
        EXPECT_TRUE(context()->readPixels(image));
        return image.getData();
    }

    // The whole picture's frame, and the frame of its trimmed pixels on a sheet, as the build lays them out.
    void makeFrames() {
        const std::vector<uint8_t> rgba = picturePixels();
        Texture2D* whole = Texture2D::create();
        whole->initWithData(rgba.data(), kWidth, kHeight, false, 1.0f);
        _whole = SpriteFrame::createWithTexture(whole, Rect{0, 0, float(kWidth), float(kHeight)});

        _trim = content::FrameTrim::visibleRect(rgba.data(), kWidth, kHeight);
        // Zero-filled, so the packed picture has transparent neighbours on all sides.
        std::vector<uint8_t> sheet(kSheetSide * kSheetSide * 4, 0);
        for (int y = 0; y < _trim.height; ++y) {
            for (int x = 0; x < _trim.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    // With the trim at (4, 2), sheet pixel (7, 4) takes picture pixel (4, 2): byte
                    // (4 * 40 + 7) * 4 = 668 from byte (2 * 23 + 4) * 4 = 200.
                    sheet[((kSheetY + y) * kSheetSide + kSheetX + x) * 4 + c] =
                        rgba[((_trim.y + y) * kWidth + _trim.x + x) * 4 + c];
                }
            }
        }
        Texture2D* packed = Texture2D::create();
        packed->initWithData(sheet.data(), kSheetSide, kSheetSide, false, 1.0f);
        // For the pixels to keep their place the offset has to be (1.5, -0.5): (23 - 18) / 2 + 1.5
        // gives the 4 columns cut on the left, and (17 - 14) / 2 - 0.5 the 1 row cut at the
        // bottom.
        const content::FrameTrim::Offset offset = content::FrameTrim::offsetOf(_trim, kWidth, kHeight);
        _trimmed = SpriteFrame::createWithTextureInPixels(
            packed, Rect{float(kSheetX), float(kSheetY), float(_trim.width), float(_trim.height)}, false,
            Vec2{float(offset.x), float(offset.y)}, Size{float(kWidth), float(kHeight)});
    }

    GLRenderer _renderer;
    RefPtr<SpriteFrame> _whole;
    RefPtr<SpriteFrame> _trimmed;
    content::FrameTrim::Rect _trim;
};

TEST_F(TrimmedFrameGLTest, TrimmedSpritesDrawTheSamePixelsAsWholeOnes) {
    makeFrames();
    // The margins go, a texel to spare.
    EXPECT_EQ(_trim.x, 4);
    EXPECT_EQ(_trim.y, 2);
    // Visible columns 5..20 grow by one on each side to 4..21, which is 18; rows 3..14 grow to
    // 2..15, which is 14. The clear texel lets filtering fade the edge out as it does in the whole
    // picture.
    EXPECT_EQ(_trim.width, 18);
    EXPECT_EQ(_trim.height, 14);
    // Upright quads give the very same bytes. A turned quad's texture coordinates are interpolated from other
    // corner values (a part of another texture), which may round a channel of a pixel one step apart.
    const struct {
        const char* what;
        std::function<void(Node&)> pose;
        // The largest difference allowed in one channel of one pixel.
        int tolerance;
    } poses[] = {
        {"placed by its centre", [](Node& n) { n.setPosition(20.3f, 17.6f); }, 0},
        {"scaled up unevenly",
         [](Node& n) {
             n.setPosition(31.7f, 18.2f);
             n.setScale(2.37f, 1.61f);
         },
         0},
        {"anchored at a corner",
         [](Node& n) {
             // The anchor is a fraction of the content size, so this pose would shift the trimmed
             // sprite if its size were the trimmed 18 x 14.
             n.setAnchorPoint(Vec2{1.0f, 0.0f});
             n.setPosition(40.4f, 3.3f);
             n.setScale(1.9f);
         },
         0},
        {"turned and shrunk",
         [](Node& n) {
             n.setPosition(30.0f, 19.0f);
             n.setRotation(23.0f);
             n.setScale(0.83f);
         },
         1},
    };
    for (const auto& p : poses) {
        // Bit 0 flips x and bit 1 flips y, so 0 to 3 covers the four combinations.
        for (int flips = 0; flips < 4; ++flips) {
            std::vector<uint8_t> shots[2];
            for (int i = 0; i < 2; ++i) {
                RefPtr<Sprite> sprite(Sprite::createWithSpriteFrame(i == 0 ? _whole.get() : _trimmed.get()));
                EXPECT_EQ(sprite->getContentSize(), (Size{float(kWidth), float(kHeight)}));
                p.pose(*sprite);
                sprite->setFlippedX(flips & 1);
                sprite->setFlippedY(flips & 2);
                shots[i] = shot(sprite.get());
            }
            ASSERT_EQ(shots[0].size(), shots[1].size());
            EXPECT_LE(largestDifference(shots[0], shots[1]), p.tolerance) << p.what << ", flips " << flips;
        }
    }
}

TEST_F(TrimmedFrameGLTest, TrimmedNineSliceSpritesDrawTheSamePixelsAsWholeOnes) {
    makeFrames();
    const struct {
        const char* what;
        // The same rectangle goes to both frames, so it is measured on the untrimmed 23 x 17
        // picture. The last case starts at (3, 1), outside the trim that starts at (4, 2), so its
        // left and top slices begin in margins the sheet does not hold.
        Rect caps;
        Size size;
    } cases[] = {
        {"stretched", Rect::ZERO, Size{41.3f, 23.9f}},
        {"sliced inside the trim", Rect{7, 5, 9, 6}, Size{52.0f, 30.5f}},
        {"sliced across the margins", Rect{3, 1, 16, 14}, Size{37.0f, 27.0f}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> shots[2];
        for (int i = 0; i < 2; ++i) {
            RefPtr<Scale9Sprite> sprite(
                Scale9Sprite::createWithSpriteFrame(i == 0 ? _whole.get() : _trimmed.get(), c.caps));
            sprite->setContentSize(c.size);
            sprite->setPosition(32.3f, 18.1f);
            shots[i] = shot(sprite.get());
        }
        ASSERT_EQ(shots[0].size(), shots[1].size());
        // No quad is turned here, so no rounding step is allowed for.
        EXPECT_EQ(largestDifference(shots[0], shots[1]), 0) << c.what;
    }
}

} // namespace
} // namespace engine
