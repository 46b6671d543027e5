/*
 * Checks SceneryCover from both ends. measure turns a picture's alpha channel into row marks, and
 * drawnRows takes rows with such marks, nearest first, and returns the range of picture rows each
 * one still has to draw. Rows count down from the top and a range leaves out its end, so an
 * opaqueTop equal to the height means there is no opaque band. The two tests share no data: the
 * second writes its marks by hand through row.
 */
#include "level/SceneryCover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Koboru::SceneryCover;

namespace {

// A picture width pixels wide whose rows take the given alphas (the first pixel of each row takes firstAlpha
// when it is not negative).
std::vector<uint8_t> picture(int width, const std::vector<int>& rowAlphas, int firstAlpha = -1) {
    // The alpha goes into all four channels, and firstAlpha replaces the first pixel of every row,
    // the bottom row included.
    std::vector<uint8_t> rgba;
    for (const int alpha : rowAlphas) {
        for (int x = 0; x < width; ++x) {
            const int a = x == 0 && firstAlpha >= 0 ? firstAlpha : alpha;
            rgba.insert(rgba.end(), {uint8_t(a), uint8_t(a), uint8_t(a), uint8_t(a)});
        }
    }
    return rgba;
}

// The view flag comes before the scale here, the reverse of the order in Row, so that most cases
// can leave the scale at 1.
SceneryCover::Row row(int height, int visibleTop, int visibleBottom, int opaqueTop, bool spansView,
                      float pixelsPerUnit = 1.0f) {
    return SceneryCover::Row{{height, visibleTop, visibleBottom, opaqueTop}, pixelsPerUnit, spansView};
}

} // namespace

TEST(SceneryCover, MeasuresTheVisibleAndTheOpaqueRows) {
    const struct {
        const char* what;
        std::vector<int> rows;
        int firstAlpha;
        // With rows {0, 0, 0, 255} and a first alpha of 1, each row has a visible pixel, so
        // visibleTop is 0. The bottom row is then no longer opaque throughout, which leaves
        // opaqueTop at the height, 4.
        SceneryCover::PictureRows expected;
    } cases[] = {
        {"transparent top, an edge row, opaque bottom", {0, 0, 128, 255, 255}, -1, {5, 2, 5, 3}},
        {"one visible pixel in a transparent row counts", {0, 0, 0, 255}, 1, {4, 0, 4, 4}},
        {"one pixel short of opaque breaks the bottom band", {255, 255, 255}, 254, {3, 0, 3, 3}},
        {"translucent all through covers nothing", {0, 235, 235}, -1, {3, 1, 3, 3}},
        {"transparent rows under the picture", {255, 128, 0, 0}, -1, {4, 0, 2, 4}},
        {"wholly transparent", {0, 0, 0}, -1, {3, 3, 3, 3}},
        {"wholly opaque", {255, 255}, -1, {2, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        const auto rgba = picture(3, c.rows, c.firstAlpha);
        const auto m = SceneryCover::measure(rgba.data(), 3, static_cast<int>(c.rows.size()));
        EXPECT_EQ(m.height, c.expected.height) << c.what;
        EXPECT_EQ(m.visibleTop, c.expected.visibleTop) << c.what;
        EXPECT_EQ(m.visibleBottom, c.expected.visibleBottom) << c.what;
        EXPECT_EQ(m.opaqueTop, c.expected.opaqueTop) << c.what;
    }
    // Without pixels the whole picture shows and covers nothing.
    const auto none = SceneryCover::measure(nullptr, 3, 4);
    EXPECT_EQ(none.visibleTop, 0);
    EXPECT_EQ(none.visibleBottom, 4);
    EXPECT_EQ(none.opaqueTop, 4);
}

TEST(SceneryCover, FarRowsLoseOnlyWhatAnOpaqueNearerRowHides) {
    const struct {
        const char* what;
        std::vector<SceneryCover::Row> rows; // nearest first
        // First row and end row. At scale 2 the cover of 100 - 70 = 30 units gives up one texel,
        // leaving 29 units or 58 pixels; 200 - 58 = 142, and one spare texel makes 143. That row
        // then covers 99 / 2 = 49.5 units, or 24.75 pixels at scale 0.5, so the last row ends at
        // 26 + 1 = 27.
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {"an opaque bottom band hides the rows behind it, a texel to spare on each side",
         {row(100, 60, 100, 70, true), row(100, 0, 100, 0, true)},
         {{59, 100}, {0, 72}}},
        {"a translucent row hides nothing",
         {row(100, 40, 100, 100, true), row(100, 0, 100, 0, true)},
         {{39, 100}, {0, 100}}},
        {"a row that does not span the view hides nothing",
         {row(100, 60, 100, 70, false), row(100, 0, 100, 0, true)},
         {{59, 100}, {0, 100}}},
        {"the highest cover so far counts, in design units",
         {row(100, 60, 100, 70, true), row(200, 0, 200, 100, true, 2.0f), row(50, 0, 50, 50, true, 0.5f)},
         {{59, 100}, {0, 143}, {0, 27}}},
        {"a wholly covered row keeps one row",
         {row(100, 0, 100, 0, true), row(100, 10, 90, 100, true)},
         {{0, 100}, {9, 10}}},
        {"a wholly transparent row keeps one row", {row(30, 0, 0, 30, true)}, {{0, 1}}},
        {"no picture draws nothing", {row(0, 0, 0, 0, false)}, {{0, 0}}},
    };
    for (const auto& c : cases) {
        const auto drawn = SceneryCover::drawnRows(c.rows);
        ASSERT_EQ(drawn.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].first, c.expected[i].first) << c.what << ", row " << i;
            EXPECT_EQ(drawn[i].last, c.expected[i].second) << c.what << ", row " << i;
        }
    }
}
