/*
 * Renders one label twice in a headless GL context and requires both frames to match byte for
 * byte. The first drawing uses the atlas page as stored; for the second, the letters are pointed
 * at an RGBA texture expanded from that page's alpha. Since the same letters are drawn both times,
 * the texture format is the only intended difference. makeContext has to succeed before drawn may
 * be called, and the test is skipped when it fails.
 */
#include "engine/base/RefPtr.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/Label.h"
#include "tests/engine/text/FontFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

using testsupport::kMicroHei;

constexpr int kWidth = 256;
// Frame and design size are both set from these, so one design unit is one pixel before the
// label's own scale.
constexpr int kHeight = 64;

class LabelGLTest : public testsupport::FontTest {
protected:
    void TearDown() override {
        Director::getInstance().setRenderer(nullptr);
        // The renderer goes before the context, so that whatever GL objects it frees still have
        // one.
        _renderer.reset();
        _context.reset();
        FontTest::TearDown();
    }

    // The video driver variable has to be set before the context is created, because SDL reads it
    // when video starts. False means either the context or the renderer failed; TearDown releases
    // whatever was made.
    bool makeContext() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GLContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        std::string error;
        _context = GLContext::create(options, &error);
        if (!_context) {
            return false;
        }
        _renderer = std::make_unique<GLRenderer>();
        if (!_renderer->init(&error)) {
            return false;
        }
        Director& director = Director::getInstance();
        director.setContentScaleFactor(1.0f);
        director.setFrameSize(Size{float(kWidth), float(kHeight)});
        director.setDesignResolutionSize(float(kWidth), float(kHeight), ResolutionPolicy::SHOW_ALL);
        _renderer->applyScreenMapping(director, _context->getDrawableSize());
        return true;
    }

    std::vector<uint8_t> drawn(Node* node) {
        _renderer->beginFrame();
        node->visit(*_renderer, AffineTransform::IDENTITY, true);
        _renderer->endFrame();
        Image shot;
        EXPECT_TRUE(_context->readPixels(shot));
        return shot.takeData();
    }

    std::unique_ptr<GLContext> _context;
    std::unique_ptr<GLRenderer> _renderer;
};

// Glyph pages are stored as luminance-alpha pairs; they must draw the very pixels the white RGBA pages of the same
// coverage drew, filtering and tinting included.
TEST_F(LabelGLTest, ALuminanceAlphaPageDrawsWhatTheRgbaPageOfTheSameInkDrew) {
    if (!makeContext()) {
        GTEST_SKIP() << "no GL context can be made here";
    }
    Label* label = Label::createWithTTF("Ag 永, kerning!", kMicroHei, 21.5f);
    // A tint with unequal channels and a partial opacity, so a channel that the two formats sample
    // differently cannot hide behind plain white.
    label->setTextColor(Color4B{250, 180, 40, 255});
    label->setOpacity(200);
    // Off the pixel grid and scaled, so the page is sampled between texels.
    label->setPosition(128.3f, 31.7f);
    label->setScale(1.37f);
    const std::vector<uint8_t> luminanceAlpha = drawn(label);

    FontAtlas* atlas = label->getFontAtlas();
    // The swap below gives every letter the same texture, which is only right while all glyphs
    // share one page.
    ASSERT_EQ(atlas->getPageCount(), 1u);
    const Texture2D* page = atlas->getPage(0);
    ASSERT_EQ(page->getPixelFormat(), Texture2D::PixelFormat::LuminanceAlpha);
    // The page as it was stored before, from the coverage alone: white premultiplied ink, (a, a, a, a).
    const std::vector<uint8_t>& pairs = page->getPixels();
    // Two bytes a pixel become four. A pair (90, 90) turns into (90, 90, 90, 90).
    std::vector<uint8_t> rgba(pairs.size() * 2);
    for (size_t i = 0; i < pairs.size() / 2; ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = pairs[i * 2 + 1];
    }
    RefPtr<Texture2D> rgbaPage(Texture2D::create());
    // Size and content scale match the original page, so the letters' rectangles select the same
    // texels.
    ASSERT_TRUE(rgbaPage->initWithPixels(std::move(rgba), page->getPixelsWide(), page->getPixelsHigh(), true,
                                         page->getContentScale()));
    for (int k = 0; k < label->getStringLength(); ++k) {
        // A character without a sprite, such as a space, gives null.
        if (Sprite* letter = label->getLetter(k)) {
            letter->setTexture(rgbaPage.get());
        }
    }
    const std::vector<uint8_t> rgbaDrawn = drawn(label);

    ASSERT_EQ(luminanceAlpha.size(), rgbaDrawn.size());
    size_t inked = 0, differing = 0;
    for (size_t i = 0; i < rgbaDrawn.size(); ++i) {
        // Both counters count channel bytes, not pixels.
        inked += rgbaDrawn[i] != 0;
        differing += luminanceAlpha[i] != rgbaDrawn[i];
    }
    // Two blank frames would also be equal, so a minimum of drawn bytes is required for the
    // comparison to mean anything.
    EXPECT_GT(inked, 1000u) << "the label drew nothing to compare";
    EXPECT_EQ(differing, 0u) << "bytes of the frame that differ";
}

} // namespace
} // namespace engine
