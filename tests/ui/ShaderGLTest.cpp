/*
 * Draws sprites with the Shader programs into an offscreen framebuffer and compares single pixels
 * with worked-out colours. A test builds its sprites from painted textures and passes them to
 * drawFrame, which renders them and copies the framebuffer into _shot; pixelAt then reads _shot,
 * so it has to come after drawFrame. The GL context is shared by the suite, while the renderer,
 * the director's sizes and the shader folder are set up anew for each test.
 */
#include "ui/Shader.h"

#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/KeptGLContext.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/ui/ShaderTestSources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Color4B;

// A 64 x 36 design space drawn at 2 pixels a unit into a 128 x 72 offscreen framebuffer.
constexpr int kFrameWidth = 128;
constexpr int kFrameHeight = 72;
constexpr float kPixelsPerUnit = 2.0f;
const engine::Color4F kClear{0.2f, 0.2f, 0.2f, 1.0f};
// kClear in bytes: 0.2 x 255 = 51. The two must change together, since the tests recognise
// unpainted places by this value.
const Color4B kClearPixel{51, 51, 51, 255};

class ShaderGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static void TearDownTestSuite() { engine::testing::KeptGLContext::release(); }

    void SetUp() override {
        // Without a context the skip leaves SetUp here and the test body does not run, but
        // TearDown still does, so it must cope with a renderer that was never set.
        if (!context()) {
            GTEST_SKIP() << "no offscreen GL context can be made here (" << contextError()
                         << "); the shader programs are not drawn";
        }
        std::string error;
        ASSERT_TRUE(_renderer.init(&error)) << error;
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(engine::Size{float(kFrameWidth), float(kFrameHeight)});
        // Frame and design size share the 16:9 shape, so SHOW_ALL scales by 128 / 64 = 72 / 36 = 2
        // with no bars. pixelAt depends on that; another shape would shift its points.
        director.setDesignResolutionSize(64.0f, 36.0f, engine::ResolutionPolicy::SHOW_ALL);
        director.setContentScaleFactor(1.0f);
        director.setRenderer(&_renderer);
        _renderer.applyScreenMapping(director, context()->getDrawableSize());
        _renderer.setClearColor(kClear);
        shader_test::writeShaderFolder();
    }
    void TearDown() override {
        // _renderer is a member of the fixture and dies after TearDown, so the director must let
        // go of its pointer first.
        engine::Director::getInstance().setRenderer(nullptr);
        engine::testing::resetEngine();
    }

    static engine::GLContext* context() { return engine::testing::KeptGLContext::use(kFrameWidth, kFrameHeight); }
    static const std::string& contextError() { return engine::testing::KeptGLContext::error(); }

    // A texture painted per pixel (top row first), one pixel per design unit.
    static engine::Texture2D* texture(int w, int h, const std::function<Color4B(int, int)>& paint) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color4B c = paint(x, y);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        engine::Texture2D* result = engine::Texture2D::create();
        result->initWithData(rgba.data(), w, h, false, 1.0f);
        return result;
    }
    static engine::Sprite* solidSprite(Color4B colour, float x, float y) {
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(texture(8, 8, [colour](int, int) { return colour; }));
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(x, y);
        return sprite;
    }

    void drawFrame(const std::vector<engine::Node*>& nodes) {
        _renderer.beginFrame();
        for (engine::Node* node : nodes) {
            node->visit(_renderer, engine::AffineTransform::IDENTITY, true);
        }
        _renderer.endFrame();
        ASSERT_TRUE(context()->readPixels(_shot));
    }

    // The framebuffer pixel at a design point.
    Color4B pixelAt(float x, float y) const {
        // Design y grows upwards while the rows of _shot run from the top, hence the flip. (14, 4)
        // gives px 28 and row 71 - 8 = 63. Points must satisfy 0 <= x < 64 and 0 <= y < 36 to stay
        // inside the buffer.
        const int px = static_cast<int>(x * kPixelsPerUnit);
        const int row = kFrameHeight - 1 - static_cast<int>(y * kPixelsPerUnit);
        const uint8_t* p = &_shot.getData()[(static_cast<size_t>(row) * kFrameWidth + px) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }

    engine::GLRenderer _renderer;
    engine::Image _shot;
};

void expectNear(const Color4B& actual, const Color4B& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1);
    EXPECT_NEAR(actual.g, expected.g, 1);
    EXPECT_NEAR(actual.b, expected.b, 1);
    EXPECT_NEAR(actual.a, expected.a, 1);
}

TEST_F(ShaderGLTest, ProgramsBuildWithTheStandardVertexProgramAndTakeTheirUniforms) {
    engine::Sprite* black = solidSprite(Color4B{255, 255, 255, 255}, 0, 0);
    black->setGLProgramState(Shader::getBlackProgramState());
    engine::Sprite* gray = solidSprite(Color4B{255, 0, 0, 255}, 10, 0);
    gray->setGLProgramState(Shader::getGrayProgramState());
    // With size 2, colour (255, 255, 0) and texture 50 x 100 the test program paints red 255,
    // green 255 x 2 / 4 = 127.5 and blue 255 x 0.5 / 4 = 31.9, so a wrong uniform shows up in its
    // own channel.
    engine::Sprite* outline = solidSprite(Color4B{0, 0, 255, 255}, 20, 0);
    outline->setGLProgramState(
        Shader::getOutlineProgramState(2.0f, engine::Color3B{255, 255, 0}, engine::Size{50, 100}));
    // Carries no program state and is drawn last, so it shows that the programs before it do not
    // leak into a sprite without one.
    engine::Sprite* plain = solidSprite(Color4B{0, 0, 255, 255}, 30, 0);
    drawFrame({black, gray, outline, plain});

    for (engine::Sprite* sprite : {black, gray, outline}) {
        ASSERT_NE(sprite->getGLProgramState(), nullptr);
        EXPECT_FALSE(sprite->getGLProgramState()->getGLProgram()->hasFailed())
            << sprite->getGLProgramState()->getGLProgram()->getErrorLog();
    }
    expectNear(pixelAt(4, 4), Color4B{0, 0, 0, 255});
    expectNear(pixelAt(14, 4), Color4B{76, 76, 76, 255}); // red's luminance
    // outlineColor.r, outlineColor.g x outlineSize / 4, textureSize.x / textureSize.y / 4
    expectNear(pixelAt(24, 4), Color4B{255, 128, 32, 255});
    expectNear(pixelAt(34, 4), Color4B{0, 0, 255, 255});
    expectNear(pixelAt(50, 20), kClearPixel);
}

TEST_F(ShaderGLTest, OutlineSpriteIsAnUprightSnapshotInATransparentMargin) {
    // 20 x 10: red top half, blue bottom half.
    engine::Sprite* source = engine::Sprite::createWithTexture(texture(20, 10, [](int, int y) {
        return y < 5 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
    }));
    engine::Sprite* snapshot = Shader::getOutlineSprite(source);
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->getContentSize(), (engine::Size{30, 20}));
    snapshot->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    snapshot->setPosition(2, 2);
    drawFrame({snapshot});

    // From (2, 2) the snapshot reaches (32, 22) and the picture inside it (7, 7) to (27, 17),
    // split at y = 12. An upside-down snapshot would swap the colours at y 14.5 and 9.5.
    expectNear(pixelAt(2 + 15, 2 + 5 + 7.5f), Color4B{255, 0, 0, 255}); // upper half of the picture
    expectNear(pixelAt(2 + 15, 2 + 5 + 2.5f), Color4B{0, 0, 255, 255}); // lower half
    expectNear(pixelAt(2 + 5.5f, 2 + 5.5f), Color4B{0, 0, 255, 255});   // just inside the margin
    // The middle of the left, right, bottom and top margin strip. A transparent margin lets the
    // clear colour through.
    for (const engine::Vec2 margin : {engine::Vec2{2 + 2.5f, 2 + 10}, engine::Vec2{2 + 27.5f, 2 + 10},
                                      engine::Vec2{2 + 15, 2 + 2.5f}, engine::Vec2{2 + 15, 2 + 17.5f}}) {
        SCOPED_TRACE(margin.x * 100 + margin.y);
        expectNear(pixelAt(margin.x, margin.y), kClearPixel);
    }
}

} // namespace
