/*
 * Checks that a PNG packed into an encrypted archive comes back byte for byte under the right key,
 * and that a wrong key or altered bytes give an empty result and an error text. The same kind of
 * archive is then loaded through TextureCache, which depends on the key given to setArchiveKey(),
 * and lastly keys are parsed from text. Log lines are collected in the fixture because addImage()
 * returns only null on failure and the reason goes to the log.
 */
#include "engine/render/TextureArchive.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr xxtea::Key kKey{0x1234ABCDu, 0x0F0E0D0Cu, 0xDEADBEEFu, 0x00C0FFEEu};

class TextureArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](LogLevel, const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        // The sink captured this fixture's address, so it is removed before the fixture goes away.
        setLogSink({});
        testing::resetEngine();
    }
    std::vector<std::string> _log;
};

TEST_F(TextureArchiveTest, RoundTripGivesTheSamePngBack) {
    const std::vector<uint8_t> png = testimages::png(33, 17, [](int x, int y) {
        return Color4B{uint8_t(x * 7), uint8_t(y * 13), 9, 255};
    });
    const std::vector<uint8_t> archive = TextureArchive::pack(png, kKey);
    ASSERT_GT(archive.size(), TextureArchive::kHeaderSize);
    EXPECT_TRUE(TextureArchive::isArchive(archive.data(), archive.size()));
    // XXTEA works on 32-bit words, so the payload is a whole number of them. The exact comparison
    // below also shows that any padding is taken off again.
    EXPECT_EQ((archive.size() - TextureArchive::kHeaderSize) % 4, 0u);

    std::string error;
    EXPECT_EQ(TextureArchive::unpack(archive.data(), archive.size(), kKey, error), png);
    EXPECT_EQ(error, "");
}

TEST_F(TextureArchiveTest, WrongKeyDamageAndTruncationFailCleanly) {
    const std::vector<uint8_t> png = testimages::solidPNG(16, 16, Color4B{10, 20, 30, 255});
    const std::vector<uint8_t> archive = TextureArchive::pack(png, kKey);

    std::vector<uint8_t> damagedPayload = archive;
    // Flipping a bit with XOR changes the byte whatever its value was, which assigning a constant
    // would not ensure.
    damagedPayload[archive.size() / 2] ^= 0x40;
    std::vector<uint8_t> damagedHeader = archive;
    damagedHeader[8] ^= 0x01; // the PNG length
    std::vector<uint8_t> badMagic = archive;
    badMagic[0] = 'X';
    // Cutting exactly four bytes keeps the payload a multiple of four, so the loss can't be
    // noticed from its alignment alone.
    const std::vector<uint8_t> truncated(archive.begin(), archive.end() - 4);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        xxtea::Key key;
    };
    const Case cases[] = {
        {"wrong key", archive, xxtea::Key{kKey[0], kKey[1], kKey[2], kKey[3] ^ 1u}},
        {"damaged payload", damagedPayload, kKey},
        {"damaged header", damagedHeader, kKey},
        {"not an archive", badMagic, kKey},
        {"truncated", truncated, kKey},
        {"empty", {}, kKey},
    };
    for (const Case& c : cases) {
        // A new string for each case, so an error left by an earlier one can't satisfy the check.
        // In the empty case data() may be null, with a size of 0.
        std::string error;
        EXPECT_TRUE(TextureArchive::unpack(c.bytes.data(), c.bytes.size(), c.key, error).empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(TextureArchiveTest, TextureCacheReadsArchivesUnderTheProcessKey) {
    const std::string dir = testing::makeTempDirectory("archive");
    const std::vector<uint8_t> png = testimages::solidPNG(4, 2, Color4B{255, 0, 0, 255});
    testimages::writeFile(dir + "sheet.pvr.ccz", TextureArchive::pack(png, kKey));

    // No key yet: no texture, and the log says why.
    EXPECT_EQ(TextureCache::getInstance().addImage(dir + "sheet.pvr.ccz"), nullptr);
    ASSERT_FALSE(_log.empty());
    EXPECT_NE(_log.back().find("key"), std::string::npos);

    // One bit away from the right key. The log must now name a wrong key, not a missing one.
    TextureArchive::setArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3] ^ 0x100u);
    EXPECT_EQ(TextureCache::getInstance().addImage(dir + "sheet.pvr.ccz"), nullptr);
    EXPECT_NE(_log.back().find("wrong texture-archive key"), std::string::npos);

    TextureArchive::setArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
    // The same path has failed twice by now, so this also shows that a failed load isn't
    // remembered by the cache.
    Texture2D* texture = TextureCache::getInstance().addImage(dir + "sheet.pvr.ccz");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getPixels()[0], 255);
}

} // namespace
// Each case pairs a text with the key it should give, or with nullopt where it must be refused.
// Decimal and 0x words are both accepted, up to 4294967295; 4294967296 is one past what 32 bits
// hold. Too few or too many words, an empty word, a bare 0x, a trailing space and a minus sign are
// all refused.
TEST(TextureArchiveKeyText, ReadsFourWordsOrNothing) {
    const struct {
        const char* text;
        std::optional<std::array<uint32_t, 4>> key;
    } cases[] = {
        {"0x6B6F626F,0x72752D74,0x65787475,0x72657321", {{0x6B6F626F, 0x72752D74, 0x65787475, 0x72657321}}},
        {"1,2,3,4294967295", {{1, 2, 3, 0xFFFFFFFFu}}},
        {"", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,2,,4", std::nullopt},
        {"1,2,3,4294967296", std::nullopt},
        {"1,2,3,0x", std::nullopt},
        {"1,2,3,4 ", std::nullopt},
        {"-1,2,3,4", std::nullopt},
    };
    for (const auto& c : cases) {
        engine::xxtea::Key key{};
        const bool read = engine::TextureArchive::parseKey(c.text, key);
        EXPECT_EQ(read, c.key.has_value()) << c.text;
        // The key is compared only when both sides have one; a mismatch between them has already
        // been reported above.
        if (read && c.key) {
            EXPECT_EQ(key, *c.key) << c.text;
        }
    }
}

} // namespace engine
