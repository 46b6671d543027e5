// The built pack's art where the game relies on its shape: the hint cursor points the way the hint places it, and
// the frames of an animation differ from each other.

#include "engine/base/Value.h"
#include "engine/io/PlistReader.h"
#include "engine/render/Image.h"
#include "engine/render/TextureArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(KOBORU_BUILT_ASSETS_DIR) && defined(KOBORU_PACK_ARCHIVE_KEY)

namespace {

using engine::ValueMap;

// One frame's pixels cut from its sheet, as the engine reads the sheet (an archive opens with the build's key).
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Pixels lie row after row, four bytes each, with alpha as the last byte. In a frame 10 pixels
    // wide, pixel (2, 1) is number 1 * 10 + 2 = 12, so its alpha is byte 12 * 4 + 3 = 51. Nothing
    // checks the range, so x and y must stay inside width and height.
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// A path that cannot be opened gives an empty string, just as an empty file does; the caller
// notices it later, when the content does not parse or decode.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks the frame up in the sheet's list, opens the texture the metadata names and copies the
// frame's rectangle out of it. When the frame is not listed or the texture does not decode, it
// records a test failure and returns a frame of 0 x 0, so the caller goes on running and has to
// cope with an empty frame.
Frame loadFrame(const std::string& sheet, const std::string& name) {
    Frame out;
    const std::string pack = KOBORU_BUILT_ASSETS_DIR;
    const ValueMap root = engine::PlistReader::readMapFromString(readFile(pack + "/" + sheet + ".plist"), sheet);
    const auto frames = root.find("frames");
    const auto metadata = root.find("metadata");
    // The order matters: the iterators are compared with end() before the frame map behind them is
    // read.
    if (frames == root.end() || metadata == root.end() || !frames->second.asValueMap().count(name)) {
        ADD_FAILURE() << sheet << " has no frame " << name;
        return out;
    }
    const ValueMap& frame = frames->second.asValueMap().at(name).asValueMap();
    engine::Rect rect;
    EXPECT_TRUE(engine::PlistReader::parseRect(frame.at("frame").asString(), rect));
    // The copy below takes rows as they stand in the sheet, so a frame stored turned would come
    // out with its sides swapped and the checks on its shape would mean nothing.
    EXPECT_FALSE(frame.count("rotated") && frame.at("rotated").asBool()) << name << " is stored turned";
    // The texture name is relative to the sheet's own folder: "images/map/map" gives
    // "images/map/". A sheet name without a slash gives an empty folder, because npos + 1 wraps to
    // 0.
    const std::string folder = sheet.substr(0, sheet.rfind('/') + 1);
    std::string texture =
        readFile(pack + "/" + folder + metadata->second.asValueMap().at("realTextureFileName").asString());
    const auto* bytes = reinterpret_cast<const uint8_t*>(texture.data());
    // A texture may be packed or a plain picture. A packed one is replaced in place by its
    // unpacked bytes, so the decoding below is the same for both.
    if (engine::TextureArchive::isArchive(bytes, texture.size())) {
        engine::xxtea::Key key{};
        EXPECT_TRUE(engine::TextureArchive::parseKey(KOBORU_PACK_ARCHIVE_KEY, key));
        std::string error;
        const std::vector<uint8_t> png = engine::TextureArchive::unpack(bytes, texture.size(), key, error);
        texture.assign(png.begin(), png.end());
    }
    engine::Image image;
    if (!image.initWithImageData(reinterpret_cast<const uint8_t*>(texture.data()), texture.size())) {
        ADD_FAILURE() << sheet << ": the texture does not decode";
        return out;
    }
    out.width = static_cast<int>(rect.size.width);
    out.height = static_cast<int>(rect.size.height);
    // Copies row by row, since a frame's rows are not adjacent in the wider sheet. For a frame at
    // (10, 4) in a sheet 100 pixels wide, the first row starts at byte (4 * 100 + 10) * 4 = 1640.
    // The rectangle must lie inside the decoded image, which must hold four bytes a pixel.
    for (int y = 0; y < out.height; ++y) {
        const auto* row =
            image.getData().data() +
            ((static_cast<size_t>(rect.origin.y) + y) * image.getWidth() + static_cast<size_t>(rect.origin.x)) * 4;
        out.rgba.insert(out.rgba.end(), row, row + static_cast<size_t>(out.width) * 4);
    }
    return out;
}

// Opaque pixels of each row (alpha above half).
std::vector<int> rowWidths(const Frame& f) {
    std::vector<int> widths;
    for (int y = 0; y < f.height; ++y) {
        int n = 0;
        for (int x = 0; x < f.width; ++x) {
            // Faint edge pixels left by smoothing do not count, so a soft outline does not widen a
            // row.
            n += f.alpha(x, y) > 128 ? 1 : 0;
        }
        widths.push_back(n);
    }
    return widths;
}

TEST(BuiltPackArt, HintCursorPointsUpAtWhatItHints) {
    // The hint sets the cursor below the middle of its rectangle: the tip must be at the top, the head above the
    // stem, the tip over the frame's middle.
    const Frame cursor = loadFrame("images/common/common-1", "cursor.png");
    // Also ends the test when loadFrame came back empty; the steps below need at least one row to
    // work on.
    ASSERT_GT(cursor.height, 8);
    const std::vector<int> widths = rowWidths(cursor);
    const auto widest = std::max_element(widths.begin(), widths.end());
    // Of several rows equally wide, max_element returns the first, so a head with a flat widest
    // part is placed by its top row.
    EXPECT_LT(widest - widths.begin(), cursor.height / 2) << "the arrow's head is in the lower half";
    const auto firstRow = std::find_if(widths.begin(), widths.end(), [](int n) { return n > 0; });
    ASSERT_NE(firstRow, widths.end());
    // The first row with opaque pixels has to be under a third of the widest one: with a head 30
    // pixels wide, a tip of 9 passes and one of 10 does not.
    EXPECT_LT(*firstRow * 3, *widest) << "the top is no tip";
    const int top = static_cast<int>(firstRow - widths.begin());
    int left = cursor.width;
    int right = -1;
    for (int x = 0; x < cursor.width; ++x) {
        if (cursor.alpha(x, top) > 128) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // Both ends are inclusive pixel indexes, so a tip on pixels 19 and 20 of a 40-pixel frame has
    // its middle at 19.5, against 20 for the frame; the tolerance there is 4.
    EXPECT_NEAR((left + right) / 2.0, cursor.width / 2.0, cursor.width * 0.1);
    // Skips transparent rows under the arrow, so the stem is measured where it really ends.
    int lastRow = cursor.height - 1;
    while (lastRow > 0 && widths[lastRow] == 0) {
        --lastRow;
    }
    EXPECT_LT(widths[lastRow] * 2, *widest) << "the bottom is wider than a stem";
}

TEST(BuiltPackArt, AnimationFramesDiffer) {
    struct Case {
        const char* sheet;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"images/mirrowen/common/common", "coin-g-1.png", "coin-g-2.png"},
        {"images/mirrowen/common/common", "bird-1.png", "bird-2.png"},
        {"images/mirrowen/common/common", "item-click_bubble_00.png", "item-click_bubble_06.png"},
        {"images/map/map", "lock_00.png", "lock_10.png"},
        {"images/mirrowen/prairie/prairie-1", "dinosaur_00.png", "dinosaur_01.png"},
        {"images/mirrowen/prairie/prairie-2", "prairie-windmill-1.png", "prairie-windmill-2.png"},
        {"images/mirrowen/prairie/prairie-2", "dinosaur-carriage_01.png", "dinosaur-carriage_02.png"},
    };
    for (const Case& c : cases) {
        const Frame a = loadFrame(c.sheet, c.first);
        const Frame b = loadFrame(c.sheet, c.second);
        // Frames of different sizes already count as different; pixels are compared only when both
        // sizes match. Two frames that both failed to load are equal and empty, so they fail here
        // as well.
        EXPECT_FALSE(a.width == b.width && a.height == b.height && a.rgba == b.rgba)
            << c.first << " and " << c.second << " look the same";
    }
}

} // namespace

#endif
