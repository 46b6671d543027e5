/*
 * Checks how atlas text becomes pages and regions, and how a region becomes the corners and
 * texture coordinates of an attachment. Fixture atlases written in two key styles must give the
 * same regions, and damaged text must still give usable values. The last test feeds parsed regions
 * into attachments and compares the result with positions worked out by hand.
 */
#include "SkeletonFixture.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/RegionAttachment.h"

#include <gtest/gtest.h>

namespace engine::skeletontest {
namespace {

// Uses EXPECT throughout, so one run reports all differing fields of a region, not just the first.
void expectSameRegion(const AtlasRegion& a, const AtlasRegion& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.page, b.page);
    EXPECT_EQ(a.x, b.x) << a.name;
    EXPECT_EQ(a.y, b.y) << a.name;
    EXPECT_EQ(a.width, b.width) << a.name;
    EXPECT_EQ(a.height, b.height) << a.name;
    EXPECT_EQ(a.originalWidth, b.originalWidth) << a.name;
    EXPECT_EQ(a.originalHeight, b.originalHeight) << a.name;
    EXPECT_EQ(a.offsetX, b.offsetX) << a.name;
    EXPECT_EQ(a.offsetY, b.offsetY) << a.name;
    EXPECT_EQ(a.degrees, b.degrees) << a.name;
}

TEST(AtlasTest, OldAndNewKeyFormsReadAlike) {
    const Atlas old = fixtureAtlas(kAtlas);
    const Atlas current = fixtureAtlas(kAtlasNewForm);
    ASSERT_EQ(old.getPages().size(), 1u);
    ASSERT_EQ(current.getPages().size(), 1u);
    EXPECT_EQ(old.getPages()[0].name, "fixture.png");
    EXPECT_EQ(current.getPages()[0].name, "fixture.png");
    EXPECT_EQ(old.getPages()[0].width, 256);
    EXPECT_EQ(old.getPages()[0].height, 128);
    // The two fixtures differ in this page flag on purpose, so pages are checked one by one and
    // only regions go through the common comparison.
    EXPECT_FALSE(old.getPages()[0].premultipliedAlpha);
    EXPECT_TRUE(current.getPages()[0].premultipliedAlpha);
    ASSERT_EQ(old.getRegions().size(), 5u);
    ASSERT_EQ(current.getRegions().size(), 5u);
    // Regions are paired by position, so both texts must list them in the same order.
    for (size_t i = 0; i < old.getRegions().size(); ++i) {
        expectSameRegion(old.getRegions()[i], current.getRegions()[i]);
    }
    const AtlasRegion* tail = old.findRegion("tail");
    ASSERT_NE(tail, nullptr);
    // Turned by 90 degrees, the 28 × 10 region takes up 10 × 28 pixels on the page, so the packed
    // sizes are swapped.
    EXPECT_EQ(tail->degrees, 90);
    EXPECT_EQ(tail->packedWidth(), 10);
    EXPECT_EQ(tail->packedHeight(), 28);
    EXPECT_EQ(tail->originalWidth, 30);
    // The untrimmed width is 30 and the stored width 28, with one pixel cut from the left.
    EXPECT_EQ(tail->offsetX, 1);
    // Without orig, the untrimmed size is the packed size.
    EXPECT_EQ(current.findRegion("body")->originalWidth, 60);
    EXPECT_EQ(old.findRegion("missing"), nullptr);
}

TEST(AtlasTest, PagesAreSeparatedByBlankLinesAndRegionsBelongToTheirPage) {
    Atlas atlas;
    // Mixes both line endings. Leading blank lines are skipped, and the blank line before b.png
    // holds only a carriage return, which must still count as blank and end the first page.
    ASSERT_TRUE(atlas.parse("\n\na.png\nsize: 64,64\none\n  xy: 1, 2\n  size: 3, 4\n\r\nb.png\r\nsize: 32, 16\r\n"
                            "two\r\n  bounds: 5, 6, 7, 8\r\n  rotate: 270\r\nthree\r\n  size: 1,1\r\n"));
    ASSERT_EQ(atlas.getPages().size(), 2u);
    EXPECT_EQ(atlas.getPages()[1].name, "b.png");
    EXPECT_EQ(atlas.getPages()[1].width, 32);
    ASSERT_EQ(atlas.getRegions().size(), 3u);
    EXPECT_EQ(atlas.getRegions()[0].page, 0);
    EXPECT_EQ(atlas.getRegions()[0].y, 2);
    EXPECT_EQ(atlas.getRegions()[1].page, 1);
    EXPECT_EQ(atlas.getRegions()[1].name, "two");
    EXPECT_EQ(atlas.getRegions()[1].degrees, 270);
    // bounds carries x, y, width and height in one key, so 8 is the height.
    EXPECT_EQ(atlas.getRegions()[1].height, 8);
    EXPECT_EQ(atlas.getRegions()[2].page, 1);
}

TEST(AtlasTest, DamagedTextGivesFewerRegionsNeverAFailure) {
    // Each row gives a text, the expected parse result and the expected counts. Parsing fails only
    // when there is no page at all. Unreadable numbers keep their region, stray colons create
    // none, and several blank lines in a row separate pages just as one does.
    const struct {
        const char* text;
        bool ok;
        size_t pages, regions;
    } rows[] = {
        {"", false, 0, 0},
        {"\n\n\r\n", false, 0, 0},
        {"page.png", true, 1, 0},
        {"page.png\nsize: x, y\nr\n  xy: a, b\n  size: -5, 99999999999\n  rotate: 45\n", true, 1, 1},
        {"page.png\n:\n::\n r \n  bounds: 1\n  offsets: ,,,\n  index: 1e400\n", true, 1, 1},
        {"page.png\nsize:\n\n\n\nsecond.png\n", true, 2, 0},
    };
    for (const auto& row : rows) {
        Atlas atlas;
        EXPECT_EQ(atlas.parse(row.text), row.ok) << row.text;
        EXPECT_EQ(atlas.getPages().size(), row.pages) << row.text;
        EXPECT_EQ(atlas.getRegions().size(), row.regions) << row.text;
        // Whatever the text said, a region that survives has sizes of zero or more and a rotation
        // in quarter turns.
        for (const AtlasRegion& r : atlas.getRegions()) {
            EXPECT_GE(r.width, 0);
            EXPECT_GE(r.height, 0);
            EXPECT_EQ(r.degrees % 90, 0);
        }
    }
    Atlas atlas;
    atlas.parse("page.png\nr\n  size: -5, 7\n  rotate: 45\n");
    // The negative width becomes 0, and 45, not a quarter turn, falls back to 0.
    EXPECT_EQ(atlas.getRegions()[0].width, 0);
    EXPECT_EQ(atlas.getRegions()[0].degrees, 0);
}

// Corners bottom-left, bottom-right, top-left, top-right.
TEST(AtlasTest, RegionAttachmentTrimsAndMapsTurnedPixels) {
    const Atlas atlas = fixtureAtlas();
    RegionAttachment tail("tail", "tail");
    tail.x = 15;
    tail.width = 30;
    tail.height = 12;
    // 256 and 128 are the page size, which turns pixels into texture coordinates. Centred at x =
    // 15, the 30 × 12 picture spans 0 to 30 and -6 to 6; trimming one pixel per side gives 1 to 29
    // and -5 to 5.
    tail.update(*atlas.findRegion("tail"), 256, 128);
    // One pixel trimmed from each side of a 30 × 12 picture.
    const Vec2 corners[4] = {{1, -5}, {29, -5}, {1, 5}, {29, 5}};
    // Packed turned a quarter counter-clockwise: the picture's top-right is the packed rectangle's top-left.
    const float u1 = 130 / 256.0f, u2 = 140 / 256.0f, v1 = 2 / 128.0f, v2 = 30 / 128.0f;
    // The packed rectangle runs from (130, 2) to (140, 30), with v growing downwards. The
    // picture's bottom-left corner therefore reads the packed bottom-right, (140, 30), and its
    // bottom-right reads the packed top-right, (140, 2).
    const Vec2 uvs[4] = {{u2, v2}, {u2, v1}, {u1, v2}, {u1, v1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(tail.getCorners()[i].x, corners[i].x, 1e-4f) << i;
        EXPECT_NEAR(tail.getCorners()[i].y, corners[i].y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(tail.getUVs()[i].x, uvs[i].x) << i;
        EXPECT_FLOAT_EQ(tail.getUVs()[i].y, uvs[i].y) << i;
    }

    RegionAttachment body("body", "body");
    body.x = 25;
    body.rotation = -90;
    body.width = 60;
    body.height = 80;
    body.update(*atlas.findRegion("body"), 256, 128);
    // Turned a quarter clockwise about its centre at (25, 0).
    EXPECT_NEAR(body.getCorners()[0].x, -15, 1e-4f);
    // The bottom-left corner is (-30, -40) from the centre. A quarter turn clockwise makes it
    // (-40, 30), and adding the centre gives (-15, 30). The top-right corner goes from (30, 40) to
    // (40, -30) and ends at (65, -30).
    EXPECT_NEAR(body.getCorners()[0].y, 30, 1e-4f);
    EXPECT_NEAR(body.getCorners()[3].x, 65, 1e-4f);
    EXPECT_NEAR(body.getCorners()[3].y, -30, 1e-4f);
    // The attachment's own rotation moves corners, not texture coordinates: they still cover the
    // upright 60 × 80 rectangle from (2, 2) to (62, 82).
    EXPECT_FLOAT_EQ(body.getUVs()[0].x, 2 / 256.0f);
    EXPECT_FLOAT_EQ(body.getUVs()[0].y, 82 / 128.0f);
    EXPECT_FLOAT_EQ(body.getUVs()[3].x, 62 / 256.0f);
    EXPECT_FLOAT_EQ(body.getUVs()[3].y, 2 / 128.0f);
}

} // namespace
} // namespace engine::skeletontest
