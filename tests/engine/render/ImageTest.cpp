/*
 * Checks that Image keeps its pixels through PNG encoding and decoding, in memory and on disk, and
 * that it refuses data that isn't a complete PNG. The source pictures from testimages are
 * themselves encoded by Image, so the round trip is compared with the raw painted bytes. Pixel
 * data is RGBA with the top row first.
 */
#include "engine/render/Image.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ImageTest : public ::testing::Test {
protected:
    void TearDown() override { testing::resetEngine(); }
};

TEST_F(ImageTest, PngRoundTripKeepsPixelsAndAlpha) {
    // Alpha runs from 0 to 200 across the five columns. Column 0 is fully transparent but still
    // has colour, which would be lost if the pixels were premultiplied on the way.
    const auto paint = [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60), 200, static_cast<uint8_t>(x * 50)};
    };
    const std::vector<uint8_t> png = testimages::png(5, 3, paint);
    ASSERT_TRUE(Image::isPNG(png.data(), png.size()));

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    EXPECT_EQ(decoded.getWidth(), 5);
    EXPECT_EQ(decoded.getHeight(), 3);
    EXPECT_FALSE(decoded.isPremultiplied());
    EXPECT_EQ(decoded.getData(), testimages::pixels(5, 3, paint));
}

TEST_F(ImageTest, PremultipliedPixelsAreSavedWithStraightAlpha) {
    // Half-transparent orange, premultiplied: (255, 128, 0) at alpha 128 is stored as (128, 64, 0).
    const uint8_t premultiplied[4] = {128, 64, 0, 128};
    Image image;
    ASSERT_TRUE(image.initWithRawData(premultiplied, 1, 1, true));
    const std::vector<uint8_t> png = image.encodePNG();

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    const auto& p = decoded.getData();
    // Dividing by alpha restores the colour: 128 * 255 / 128 = 255 and 64 * 255 / 128 = 127.5,
    // hence the tolerance on green.
    EXPECT_EQ(p[0], 255);
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 128);
}

TEST_F(ImageTest, RejectsWhatIsNotAPng) {
    Image image;
    const std::string text = "not a picture at all";
    EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(image.isEmpty());
    // A PNG cut short after its header.
    std::vector<uint8_t> png = testimages::solidPNG(8, 8, Color4B::WHITE);
    // The PNG signature (8 bytes) and the IHDR chunk (25) end at byte 33, so 40 bytes hold a valid
    // header and a broken next chunk.
    png.resize(40);
    EXPECT_FALSE(image.initWithImageData(png.data(), png.size()));
    EXPECT_FALSE(image.initWithImageFile("no/such/file.png"));
}

TEST_F(ImageTest, FlipAndSaveToFile) {
    const uint8_t rows[8] = {255, 0, 0, 255, 0, 0, 255, 255}; // red above blue
    Image image;
    ASSERT_TRUE(image.initWithRawData(rows, 1, 2));
    image.flipVertically();
    EXPECT_EQ(image.getData()[2], 255); // blue now on top
    const std::string path = FileUtils::getInstance().getWritablePath() + "flipped.png";
    ASSERT_TRUE(image.saveToFile(path));

    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(path));
    EXPECT_EQ(loaded.getData(), image.getData());
}

} // namespace
} // namespace engine
