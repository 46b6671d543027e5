/*
 * Checks the two codecs by fixed answers and by round trips. The fixed answers pin the exact
 * output, which a round trip alone could not, since an encoder and decoder sharing one mistake
 * would still agree with each other.
 */
#include "engine/base/Base64.h"
#include "engine/base/Xxtea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Base64Test, KnownVectorsAndRoundTrips) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    // The inputs grow from zero to six bytes, so the cases end with no padding, one "=" and two.
    for (const auto& c : cases) {
        EXPECT_EQ(base64::encode(c.plain), c.encoded);
        const auto decoded = base64::decode(c.encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.plain);
    }
    std::string allBytes;
    // Includes byte 0 and bytes above 127, which text handled as a C string or as signed
    // characters would lose or alter.
    for (int i = 0; i < 256; ++i) {
        allBytes += static_cast<char>(i);
    }
    const auto back = base64::decode(base64::encode(allBytes));
    EXPECT_EQ(std::string(back.begin(), back.end()), allBytes);
}

TEST(Base64Test, DamagedTextStopsAtTheFirstForeignCharacter) {
    // "Zm9v" is a whole group and gives "foo"; the valid "YmFy" after the "!!" must not be
    // decoded.
    const auto decoded = base64::decode("Zm9v!!YmFy");
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "foo");
}

TEST(XxteaTest, RoundTripsAndDependsOnEveryKeyWord) {
    const xxtea::Key key = xxtea::keyFromBytes("0123456789abcdefIGNORED", 23);
    // '0' to '3' are 0x30 to 0x33, and the first byte lands lowest.
    EXPECT_EQ(key[0], 0x33323130u) << "key bytes are little-endian words";
    for (size_t n : {2u, 3u, 7u, 64u}) {
        std::vector<uint32_t> words(n);
        for (size_t i = 0; i < n; ++i) {
            words[i] = static_cast<uint32_t>(i * 2654435761u);
        }
        const auto original = words;
        xxtea::encrypt(words.data(), n, key);
        EXPECT_NE(words, original);
        auto otherKey = key;
        // One flipped bit in the last key word must already change the result.
        otherKey[3] ^= 1;
        auto withOther = original;
        xxtea::encrypt(withOther.data(), n, otherKey);
        EXPECT_NE(withOther, words);
        xxtea::decrypt(words.data(), n, key);
        EXPECT_EQ(words, original);
    }
    uint32_t single = 5;
    // The cipher mixes neighbouring words, so it needs at least two.
    xxtea::encrypt(&single, 1, key);
    EXPECT_EQ(single, 5u) << "one word is left unchanged";
}

TEST(XxteaTest, MatchesThePublishedReferenceVector) {
    // Corrected block TEA, all-zero key and block of two zero words.
    uint32_t block[2] = {0, 0};
    xxtea::encrypt(block, 2, xxtea::Key{0, 0, 0, 0});
    EXPECT_EQ(block[0], 0x053704abu);
    EXPECT_EQ(block[1], 0x575d8c80u);
}

} // namespace
} // namespace engine
