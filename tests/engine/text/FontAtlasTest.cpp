/*
 * Checks how glyph atlases are shared, how their pages store ink, and how further pages are added.
 * Two tests reach the atlas through labels; the last asks the cache for one and requests glyphs
 * itself, calling commit before it looks at the pages. The font fixture fails a test early when
 * the font file is missing and destroys the atlas cache afterwards, so each test starts with no
 * atlases of an earlier one.
 */
#include "engine/text/FontAtlas.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "tests/engine/text/FontFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

using testsupport::kMicroHei;

class FontAtlasTest : public testsupport::FontTest {};

TEST_F(FontAtlasTest, OneAtlasPerFontAndSizeRasterisesEachGlyphOnce) {
    Label* first = Label::createWithTTF("你好 hello", kMicroHei, 20);
    FontAtlas* atlas = first->getFontAtlas();
    const size_t glyphs = atlas->getGlyphCount();
    // The same characters in another order: the shared atlas has nothing to add, so its glyph
    // count must not move.
    Label* second = Label::createWithTTF("hello 你好", kMicroHei, 20);
    EXPECT_EQ(second->getFontAtlas(), atlas);
    EXPECT_EQ(atlas->getGlyphCount(), glyphs);
    Label* bigger = Label::createWithTTF("你好", kMicroHei, 30);
    EXPECT_NE(bigger->getFontAtlas(), atlas);
    // The factor is part of the key: the same size at factor 2 has its own pixels.
    Director::getInstance().setContentScaleFactor(2.0f);
    Label* sharp = Label::createWithTTF("你好", kMicroHei, 20);
    EXPECT_NE(sharp->getFontAtlas(), atlas);
    // Size 20 and size 30 at factor 1, and size 20 at factor 2; the second label added none.
    EXPECT_EQ(FontAtlasCache::getInstance().getAtlasCount(), 3u);
}

TEST_F(FontAtlasTest, PagesHoldWhiteInkWithPremultipliedAlphaInTwoBytesAPixel) {
    Label* label = Label::createWithTTF("永W", kMicroHei, 40);
    FontAtlas* atlas = label->getFontAtlas();
    ASSERT_EQ(atlas->getPageCount(), 1u);
    const Texture2D* page = atlas->getPage(0);
    // Luminance equal to alpha samples as white premultiplied ink, (a, a, a, a).
    EXPECT_EQ(page->getPixelFormat(), Texture2D::PixelFormat::LuminanceAlpha);
    const std::vector<uint8_t>& pixels = page->getPixels();
    const int side = atlas->getPageSide();
    // Pins the layout the index arithmetic below depends on: rows of side pixels, two bytes each,
    // with no gap between rows.
    ASSERT_EQ(pixels.size(), size_t(side) * page->getPixelsHigh() * 2);
    EXPECT_EQ(page->getBytesInMemory(), pixels.size());
    size_t inked = 0;
    for (size_t i = 0; i < pixels.size(); i += 2) {
        ASSERT_EQ(pixels[i], pixels[i + 1]);
        inked += pixels[i + 1] == 255;
    }
    // Guards against a blank page, which would pass the equal-pairs check above.
    EXPECT_GT(inked, 100u);
    // The glyph's rectangle holds its ink, and the padding around it is blank.
    const GlyphInfo& glyph = atlas->getGlyph(U'永');
    // Reads the second byte of a pair: on a page 256 wide, pixel (3, 2) would be at (2 * 256 + 3)
    // * 2 + 1 = 1031.
    const auto alpha = [&](int x, int y) { return pixels[(size_t(y) * side + x) * 2 + 1]; };
    const Rect& r = glyph.rectInPixels;
    int inside = 0;
    for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y) {
        for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x) {
            inside += alpha(x, y) > 0;
        }
        // The rectangle's maximum is exclusive, so the neighbouring columns are minX - 1 on the
        // left and maxX itself on the right.
        EXPECT_EQ(alpha(int(r.getMinX()) - 1, y), 0);
        EXPECT_EQ(alpha(int(r.getMaxX()), y), 0);
    }
    // At least a fifth of the rectangle must carry ink, so one far too large for its glyph fails.
    EXPECT_GT(inside, int(r.size.width * r.size.height) / 5);
}

TEST_F(FontAtlasTest, FillsFurtherPagesWhenOneIsFullTheFirstTwoShorter) {
    // At 100 pixels pages are 2048 wide: a quarter-high, a half-high, then square pages, so 600 ideographs fill
    // more than two of them.
    std::u32string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 600; ++c) {
        text.push_back(c);
    }
    FontAtlas* atlas = FontAtlasCache::getInstance().getFontAtlasTTF(kMicroHei, 100);
    ASSERT_NE(atlas, nullptr);
    for (char32_t c : text) {
        atlas->getGlyph(c);
    }
    atlas->commit();
    const int side = atlas->getPageSide();
    ASSERT_EQ(side, 2048);
    ASSERT_GE(atlas->getPageCount(), 3u);
    // 512, 1024, then 2048 for the third page and all later ones, which is why the index is
    // clamped to 2.
    const int heights[] = {side / 4, side / 2, side};
    for (size_t i = 0; i < atlas->getPageCount(); ++i) {
        EXPECT_EQ(atlas->getPage(i)->getPixelsWide(), side) << i;
        EXPECT_EQ(atlas->getPage(i)->getPixelsHigh(), heights[std::min<size_t>(i, 2)]) << i;
    }
    // Glyphs lie inside their page and never overlap.
    std::vector<std::vector<const GlyphInfo*>> onPage(atlas->getPageCount());
    for (char32_t c : text) {
        const GlyphInfo& glyph = atlas->getGlyph(c);
        // Checked before the casts to size_t below, where a negative page would turn into a huge
        // index.
        ASSERT_GE(glyph.page, 0);
        ASSERT_LE(glyph.rectInPixels.getMaxX(), float(side));
        ASSERT_LE(glyph.rectInPixels.getMaxY(), float(atlas->getPage(size_t(glyph.page))->getPixelsHigh()));
        // The pointers are used after the loop, so the references getGlyph returns must stay valid
        // across later calls.
        onPage[size_t(glyph.page)].push_back(&glyph);
    }
    // Only glyphs of one page are compared, since rectangles on different pages may coincide.
    for (const auto& glyphs : onPage) {
        ASSERT_FALSE(glyphs.empty());
        for (size_t a = 0; a < glyphs.size(); ++a) {
            for (size_t b = a + 1; b < glyphs.size(); ++b) {
                const Rect& p = glyphs[a]->rectInPixels;
                const Rect& q = glyphs[b]->rectInPixels;
                // Touching edges count as apart, as the maximum is exclusive.
                const bool apart = p.getMaxX() <= q.getMinX() || q.getMaxX() <= p.getMinX() ||
                                   p.getMaxY() <= q.getMinY() || q.getMaxY() <= p.getMinY();
                ASSERT_TRUE(apart) << a << " and " << b;
            }
        }
    }
}

} // namespace
} // namespace engine
