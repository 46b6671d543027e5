/*
 * Draws small scenes through GLRenderer into an offscreen framebuffer and checks the pixels, draw
 * calls and quads that result. One GLContext serves the whole fixture, while each test has its own
 * renderer, initialised on that context and registered with the Director. A test submits nodes
 * between beginFrame() and endFrame() and then samples the result with pixelAt(), which takes
 * design coordinates. Where no context can be made, the tests skip and give the reason. The
 * GLContextTest at the end makes its own contexts and needs the fixture's context to be gone by
 * then.
 */
#include "engine/render/GLRenderer.h"

#include "engine/base/RefPtr.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// A 64 x 36 design space shown at scale 2 in a 160 x 72 framebuffer: a 16-pixel letterbox on each side.
constexpr int kFrameWidth = 160;
constexpr int kFrameHeight = 72;
constexpr float kScale = 2.0f;
// SHOW_ALL uses the smaller of 160 / 64 = 2.5 and 72 / 36 = 2, so the picture is 64 * 2 = 128
// pixels wide and (160 - 128) / 2 = 16 remain on each side.
const Rect kViewport{16.0f, 0.0f, 128.0f, 72.0f};
const Color4F kClear{0.0f, 0.0f, 0.0f, 1.0f};

class GLRendererTest : public ::testing::Test {
protected:
    // The driver variable has to be set before the context is created, because SDL reads it when
    // its video part starts. A failure is only recorded in contextError(); SetUp() turns it into a
    // skip.
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GLContextOptions options;
        options.width = kFrameWidth;
        options.height = kFrameHeight;
        options.headless = true;
        context() = GLContext::create(options, &contextError());
    }
    // Releases the context before another suite runs, since GLContext::create() refuses to make a
    // second one while the first exists.
    static void TearDownTestSuite() { context().reset(); }

    void SetUp() override {
        // Skipping returns from SetUp() at once. GoogleTest still calls TearDown(), which
        // therefore has to work without the renderer ever having been registered.
        if (!context()) {
            GTEST_SKIP() << "no GL context can be made here (" << contextError() << "); the GL renderer is untested";
        }
        std::string error;
        ASSERT_TRUE(_renderer.init(&error)) << error;
        Director& director = Director::getInstance();
        director.setFrameSize(Size{float(kFrameWidth), float(kFrameHeight)});
        director.setDesignResolutionSize(64.0f, 36.0f, ResolutionPolicy::SHOW_ALL);
        director.setContentScaleFactor(1.0f);
        director.setRenderer(&_renderer);
        // The mapping is worked out from the director, so the frame and design sizes are set
        // before it. The assertion after it stops the test early if the renderer's viewport no
        // longer matches the constants pixelAt() relies on.
        _renderer.applyScreenMapping(director, context()->getDrawableSize());
        ASSERT_EQ(_renderer.getViewport(), kViewport);
        _renderer.setClearColor(kClear);
    }
    void TearDown() override {
        // The director was given the address of a fixture member, so it has to let go of it before
        // the fixture is destroyed.
        Director::getInstance().setRenderer(nullptr);
        testing::resetEngine();
    }

    static std::unique_ptr<GLContext>& context() {
        static std::unique_ptr<GLContext> instance;
        return instance;
    }
    static std::string& contextError() {
        static std::string error;
        return error;
    }

    // The framebuffer pixel at a design point.
    Color4B pixelAt(float x, float y) {
        // The framebuffer is read once, on the first call, and reused after that. All drawing must
        // be finished before the first pixelAt() of a test, or later changes go unseen.
        if (!_shotTaken) {
            EXPECT_TRUE(context()->readPixels(_shot));
            _shotTaken = true;
        }
        const int px = static_cast<int>(kViewport.origin.x + x * kScale);
        // Design y runs upwards while the rows of the shot run from the top down, so the row is
        // mirrored. For (5, 5), px is 16 + 10 = 26 and the row is 72 - 1 - 10 = 61. An x outside
        // 0..64 reaches the letterbox: -1 gives column 14 and 64.5 gives column 145.
        const int row = kFrameHeight - 1 - static_cast<int>(kViewport.origin.y + y * kScale);
        const uint8_t* p = &_shot.getData()[(static_cast<size_t>(row) * kFrameWidth + px) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }

    // A sprite without a texture, so it shows as a plain w by h rectangle; the anchor makes (x, y)
    // its lower left corner.
    static Sprite* box(const Color3B& colour, float x, float y, float w, float h) {
        Sprite* sprite = Sprite::create();
        sprite->setTextureRect(Rect{0, 0, w, h});
        sprite->setColor(colour);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(x, y);
        return sprite;
    }

    static Texture2D* solidTexture(Color4B colour) {
        const uint8_t pixels[16] = {colour.r, colour.g, colour.b, colour.a, colour.r, colour.g, colour.b, colour.a,
                                    colour.r, colour.g, colour.b, colour.a, colour.r, colour.g, colour.b, colour.a};
        Texture2D* texture = Texture2D::create();
        texture->initWithData(pixels, 2, 2, false, 1.0f);
        return texture;
    }

    // With the identity as parent transform, a node's own position is directly its place in design
    // space.
    void draw(Node* node) { node->visit(_renderer, AffineTransform::IDENTITY, true); }

    GLRenderer _renderer;
    Image _shot;
    bool _shotTaken = false;
};

TEST_F(GLRendererTest, ColouredQuadsLandInTheViewportInSubmissionOrder) {
    // Grey instead of the fixture's black, so the empty part of the viewport (0.2 * 255 = 51) can
    // be told from the letterbox.
    _renderer.setClearColor(Color4F{0.2f, 0.2f, 0.2f, 1.0f});
    _renderer.beginFrame();
    draw(box(Color3B::RED, 0, 0, 10, 10));
    draw(box(Color3B::GREEN, 20, 0, 10, 10));
    draw(box(Color3B::BLUE, 25, 5, 10, 10)); // over the green one
    Sprite* textured = Sprite::createWithTexture(solidTexture(Color4B{255, 255, 0, 255}));
    textured->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The texture is 2 x 2, so this gives a 10 x 10 square from (50, 20) to (60, 30), sampled
    // below at its centre.
    textured->setScale(5.0f);
    textured->setPosition(50, 20);
    draw(textured);
    _renderer.endFrame();

    EXPECT_EQ(pixelAt(5, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(22, 2), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(27, 7), (Color4B{0, 0, 255, 255})); // the later quad wins where they overlap
    EXPECT_EQ(pixelAt(55, 25), (Color4B{255, 255, 0, 255}));
    EXPECT_EQ(pixelAt(40, 30), (Color4B{51, 51, 51, 255}));
    // The letterbox columns stay black.
    EXPECT_EQ(pixelAt(-1, 30), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(64.5f, 30), (Color4B{0, 0, 0, 255}));
    // Three untextured quads share a batch; the textured one needs its own.
    EXPECT_EQ(_renderer.getDrawCallsLastFrame(), 2u);
    EXPECT_EQ(_renderer.getQuadsLastFrame(), 4u);
}

TEST_F(GLRendererTest, OneDrawCallPerRunOfSharedState) {
    Texture2D* a = solidTexture(Color4B{255, 0, 0, 255});
    Texture2D* b = solidTexture(Color4B{0, 0, 255, 255});
    _renderer.beginFrame();
    // The last sprite returns to the first texture but can't join the first run, as that would
    // draw it ahead of the b sprites submitted before it.
    for (Texture2D* texture : {a, a, a, b, b, a}) {
        draw(Sprite::createWithTexture(texture));
    }
    // Uses the same texture as the sprite before it, so only the blend function can force the
    // extra draw call.
    Sprite* additive = Sprite::createWithTexture(a);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    draw(additive);
    _renderer.endFrame();
    EXPECT_EQ(_renderer.getDrawCallsLastFrame(), 4u); // a a a | b b | a | a (other blend)
    EXPECT_EQ(_renderer.getQuadsLastFrame(), 7u);
}

TEST_F(GLRendererTest, OpacityBlendsOverWhatIsBelow) {
    _renderer.beginFrame();
    draw(box(Color3B::WHITE, 0, 0, 64, 36));
    Sprite* veil = box(Color3B::BLACK, 0, 0, 32, 36);
    veil->setOpacity(128);
    draw(veil);
    _renderer.endFrame();
    const Color4B half = pixelAt(10, 10);
    // Black at opacity 128 leaves 255 * (1 - 128 / 255) = 127 of the white; the tolerance allows
    // for rounding in the blend.
    EXPECT_NEAR(half.r, 127, 2);
    EXPECT_EQ(pixelAt(50, 10), (Color4B{255, 255, 255, 255}));
}

TEST_F(GLRendererTest, ScissorRectanglesClipAndNest) {
    _renderer.beginFrame();
    _renderer.pushScissor(Rect{10, 10, 30, 20});
    _renderer.pushScissor(Rect{20, 0, 40, 36}); // intersected: x 20..40, y 10..30
    draw(box(Color3B::RED, 0, 0, 64, 36));
    _renderer.popScissor();
    // One pop brings back the outer rectangle, x 10..40 and y 10..30, so only the corner from 10
    // to 15 of this box is visible.
    draw(box(Color3B::GREEN, 0, 0, 15, 15));
    _renderer.popScissor();
    // This box lies outside both rectangles, so it appears only if the last pop really turns
    // clipping off.
    draw(box(Color3B::BLUE, 60, 0, 4, 4));
    _renderer.endFrame();
    EXPECT_EQ(pixelAt(30, 20), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(15, 20), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(45, 20), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(30, 5), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(12, 12), (Color4B{0, 255, 0, 255})); // inside the outer rectangle only
    EXPECT_EQ(pixelAt(5, 5), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(62, 2), (Color4B{0, 0, 255, 255})); // no clipping once both are popped
}

TEST_F(GLRendererTest, ProgramStatesSetTheirUniformsAndBrokenProgramsFallBack) {
    GLProgram* tint = GLProgram::createWithByteArrays(
        GLProgram::positionTextureColorNoMVPVertex(),
        // Written as GLSL ES 1.00, with a bare precision statement and qualifiers.
        "#version 100\nprecision mediump float;\nuniform lowp vec3 u_tint;\nuniform float u_gain;\n"
        "varying vec4 v_fragmentColor;\nvoid main() { gl_FragColor = vec4(u_tint * u_gain, 1.0); }\n");
    GLProgramCache::getInstance().addGLProgram(tint, "TintShader");
    GLProgramState* state = GLProgramState::createWithGLProgramName("TintShader");
    state->setUniformVec3("u_tint", Vec3{0.0f, 1.0f, 0.5f});
    state->setUniformFloat("u_gain", 1.0f);

    GLProgram* broken =
        GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertex(), "void main() { oops }");

    _renderer.beginFrame();
    Sprite* tinted = box(Color3B::RED, 0, 0, 20, 20);
    tinted->setGLProgramState(state);
    draw(tinted);
    Sprite* fallback = box(Color3B::RED, 30, 0, 20, 20);
    // This source doesn't compile, yet the box is expected in its own red at (40, 10): a failed
    // program loses its effect, not the sprite.
    fallback->setGLProgram(broken);
    draw(fallback);
    _renderer.endFrame();

    const Color4B shaded = pixelAt(10, 10);
    // The shader never reads v_fragmentColor, so nothing of the box's red may remain. The blue of
    // 0.5 * 255 = 127.5 may round either way.
    EXPECT_EQ(shaded.r, 0);
    EXPECT_EQ(shaded.g, 255);
    EXPECT_NEAR(shaded.b, 128, 1);
    EXPECT_TRUE(broken->hasFailed());
    EXPECT_FALSE(broken->getErrorLog().empty());
    EXPECT_EQ(pixelAt(40, 10), (Color4B{255, 0, 0, 255}));
}

TEST_F(GLRendererTest, RenderTextureKeepsWhatWasDrawnIntoIt) {
    RefPtr<RenderTexture> target = RenderTexture::create(16, 16); // kept across the frame below
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0, 0, 0, 0);
    target->render(box(Color3B::RED, 0, 0, 16, 8)); // the lower half
    target->end();

    Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    const std::vector<uint8_t> px = image->getData(); // the image goes with the frame's pool
    // The image stores its top row first, so row 15 is the bottom one and its first pixel starts
    // at byte 15 * 16 * 4 = 960.
    EXPECT_EQ(px[(15 * 16) * 4 + 0], 255);            // bottom row, upright
    EXPECT_EQ(px[(15 * 16) * 4 + 3], 255);
    EXPECT_EQ(px[3], 0); // top row transparent

    bool called = false;
    std::string written;
    // The callback writes to locals captured by reference and runs only when a frame is advanced,
    // so that has to happen before they go out of scope.
    ASSERT_TRUE(target->saveToFile("snapshot.png", true, [&](RenderTexture* rt, const std::string& path) {
        called = rt == target.get();
        written = path;
    }));
    testing::advanceFrames(1);
    EXPECT_TRUE(called);
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(written));
    // An exact match is possible because every pixel is either opaque or fully transparent, so
    // converting between premultiplied and straight alpha rounds nothing.
    EXPECT_EQ(saved.getData(), px);

    // On screen: the render texture's own sprite shows the picture upright, a plain sprite of its texture
    // upside down.
    _renderer.beginFrame();
    target->setPosition(8, 8);
    draw(target);
    Sprite* plain = Sprite::createWithTexture(target->getTexture());
    plain->setPosition(40, 8);
    draw(plain);
    _renderer.endFrame();
    // Both pictures are 16 units high and centred on y = 8, so y = 2 samples the lower half and y
    // = 14 the upper. The transparent half lets the black clear colour through.
    EXPECT_EQ(pixelAt(8, 2), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(8, 14), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(40, 2), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(40, 14), (Color4B{255, 0, 0, 255}));
}

TEST(GLContextTest, SaysWhyNoContextCanBeMade) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string because the pointer from getenv() may no longer be valid once setenv()
    // changes the variable.
    const std::string saved = previous ? previous : "offscreen";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    GLContextOptions windowed;
    windowed.width = 32;
    windowed.height = 32;
    std::string error;
    EXPECT_EQ(GLContext::create(windowed, &error), nullptr);
    EXPECT_NE(error.find("SDL video could not start"), std::string::npos) << error;
    // A failed creation must not leave a current function table behind.
    EXPECT_EQ(gl::current(), nullptr);
    ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);

    GLContextOptions headless = windowed;
    headless.headless = true;
    std::unique_ptr<GLContext> first = GLContext::create(headless, &error);
    if (!first) {
        GTEST_SKIP() << "no GL context can be made here (" << error << ")";
    }
    EXPECT_EQ(first->getVideoDriver(), "offscreen");
    EXPECT_EQ(gl::current(), &first->functions());
    // Only one context may exist at a time. The refused second attempt reports an error, and
    // resetting the first clears the current functions.
    EXPECT_EQ(GLContext::create(headless, &error), nullptr);
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    first.reset();
    EXPECT_EQ(gl::current(), nullptr);
}

} // namespace
} // namespace engine
