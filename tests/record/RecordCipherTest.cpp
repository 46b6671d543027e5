/*
 * Compares the cipher used for saved sections, Util's EncryptString and DecryptString, with a
 * second implementation and with fixed stored texts. Plain text is packed into 32-bit words,
 * lowest byte first, followed by a word with its length, mixed as one block and written as Base64;
 * the helpers rebuild that path step by step. Later tests damage the stored text, the key or the
 * length word and expect an empty result. The last two check the Base64 layer on its own, since
 * where decoding stops decides what reaches the cipher.
 */
#include "data/Util.h"
#include "engine/base/Base64.h"
#include "engine/base/Random.h"
#include "engine/base/Xxtea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kKey = "d41f7e02b9c6a8350e1d4f92c7b0a6e8";

// The published corrected block TEA in its original form (one routine, the sign of n choosing the direction),
// written independently of the engine's so the two check each other.
void referenceBtea(uint32_t* v, int n, const uint32_t k[4]) {
    constexpr uint32_t delta = 0x9e3779b9;
    uint32_t y, z, sum;
    unsigned p, rounds, e;
#define KOBORU_TEST_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)))
    if (n > 1) {
        // Shorter blocks get more rounds: 2 words give 6 + 52 / 2 = 32, 19 words give 8, and from
        // 53 words on the division yields 0 and 6 remain.
        rounds = 6 + 52 / n;
        sum = 0;
        z = v[n - 1];
        do {
            sum += delta;
            e = (sum >> 2) & 3;
            for (p = 0; p < static_cast<unsigned>(n - 1); p++) {
                y = v[p + 1];
                z = v[p] += KOBORU_TEST_MX;
            }
            y = v[0];
            z = v[n - 1] += KOBORU_TEST_MX;
        } while (--rounds);
    } else if (n < -1) {
        n = -n;
        rounds = 6 + 52 / n;
        sum = rounds * delta;
        y = v[0];
        do {
            e = (sum >> 2) & 3;
            for (p = static_cast<unsigned>(n - 1); p > 0; p--) {
                z = v[p - 1];
                y = v[p] -= KOBORU_TEST_MX;
            }
            z = v[n - 1];
            y = v[0] -= KOBORU_TEST_MX;
            sum -= delta;
        } while (--rounds);
    }
#undef KOBORU_TEST_MX
}

// The stored form built by hand: bytes, zero padding, length word, reference cipher, Base64.
std::string referenceStored(const std::string& plain, const std::string& keyText) {
    uint32_t key[4] = {};
    // Bytes go in lowest first, so "d41f" becomes 0x66313464. Key bytes past the sixteenth are
    // ignored, and a shorter key leaves the remaining bits zero.
    for (size_t i = 0; i < 16 && i < keyText.size(); ++i) {
        key[i / 4] |= uint32_t{static_cast<uint8_t>(keyText[i])} << (8 * (i % 4));
    }
    // Rounding up plus one leaves room for the length word: 5 bytes need 2 words of text and 1 for
    // the length. Unfilled bytes stay zero.
    std::vector<uint32_t> words((plain.size() + 3) / 4 + 1, 0);
    for (size_t i = 0; i < plain.size(); ++i) {
        words[i / 4] |= uint32_t{static_cast<uint8_t>(plain[i])} << (8 * (i % 4));
    }
    words.back() = static_cast<uint32_t>(plain.size());
    // An empty text leaves a single zero word here, and with n = 1 neither branch of the cipher
    // runs, so it stays four zero bytes.
    referenceBtea(words.data(), static_cast<int>(words.size()), key);
    std::string bytes;
    for (const uint32_t w : words) {
        for (int b = 0; b < 4; ++b) {
            bytes += static_cast<char>(w >> (8 * b));
        }
    }
    return engine::base64::encode(bytes);
}

std::string randomText(engine::Random& random, size_t length) {
    std::string text(length, ' ');
    for (auto& ch : text) {
        ch = static_cast<char>(1 + random.next() % 255); // no zero bytes
    }
    return text;
}

// Stored text of a hand-made block whose length word is `lengthWord`.
std::string storedWithLengthWord(size_t wordCount, uint32_t lengthWord) {
    // 0x41 is 'A', so the text part deciphers to a run of that letter. The block goes through the
    // engine's own cipher, which leaves the length word as the one thing that can make deciphering
    // refuse it.
    std::vector<uint32_t> words(wordCount, 0x41414141u);
    words.back() = lengthWord;
    engine::xxtea::encrypt(words.data(), words.size(), engine::xxtea::keyFromBytes(kKey, 32));
    return engine::base64::encode(reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4);
}

} // namespace

TEST(RecordCipher, MatchesTheReferenceBitForBitAndRoundTrips) {
    engine::Random random(20240611);
    // Lengths 1 to 70 give blocks of 2 to 19 words and cover each remainder by 4; the large text
    // below has 25001 words and gets the minimum of 6 rounds.
    for (size_t length = 1; length <= 70; ++length) {
        const std::string plain = randomText(random, length);
        const std::string stored = Util::EncryptString(plain, kKey);
        EXPECT_EQ(stored, referenceStored(plain, kKey)) << "length " << length;
        EXPECT_EQ(Util::DecryptString(stored, kKey), plain) << "length " << length;
    }
    const std::string large = randomText(random, 100000);
    EXPECT_EQ(Util::EncryptString(large, kKey), referenceStored(large, kKey));
    EXPECT_EQ(Util::DecryptString(Util::EncryptString(large, kKey), kKey), large);
}

TEST(RecordCipher, StoredTextsOfEarlierBuildsStillDecipher) {
    // Written once under the example key; a change to the format would make existing saves unreadable.
    const std::string plain = R"([{"item_id":2001,"count":3,"used_in_room":1}])";
    const std::string stored = "r6w0dd5ciZMFrX7NyNykiOri92hj1aUax1wdf70gTHcsoZq+p5VgcmBWQnLhwa8g57FkWw==";
    EXPECT_EQ(Util::DecryptString(stored, kKey), plain);
    EXPECT_EQ(Util::EncryptString(plain, kKey), stored);
}

TEST(RecordCipher, PublishedStoredLengths) {
    // Lengths 1 to 4 make 2 words, 8 bytes, 12 characters; 5 to 8 make 12 bytes and 16 characters;
    // 9 makes 16 bytes, which Base64 rounds up to six groups, 24 characters.
    const size_t expected[] = {12, 12, 12, 12, 16, 16, 16, 16, 24};
    for (size_t length = 1; length <= 9; ++length) {
        const std::string stored = Util::EncryptString(std::string(length, 'x'), kKey);
        EXPECT_EQ(stored.size(), expected[length - 1]) << "length " << length;
        EXPECT_EQ(engine::base64::decode(stored).size(), (length + 3) / 4 * 4 + 4);
        EXPECT_EQ(stored.find('\n'), std::string::npos);
    }
}

TEST(RecordCipher, EmptyTextIsFourZeroBytesAndDeciphersEmpty) {
    EXPECT_EQ(Util::EncryptString("", kKey), "AAAAAA==");
    EXPECT_EQ(Util::DecryptString("AAAAAA==", kKey), "");
}

TEST(RecordCipher, OnlyTheFirstSixteenKeyBytesCount) {
    const std::string plain = R"({"money":12345})";
    EXPECT_EQ(Util::EncryptString(plain, "d41f7e02b9c6a835XXXXXXXXXXXXXXXX"), Util::EncryptString(plain, kKey));
    EXPECT_NE(Util::EncryptString(plain, "d41f7e02b9c6a836"), Util::EncryptString(plain, kKey));
    // A short key is padded with zero bytes.
    EXPECT_EQ(Util::EncryptString(plain, "abc"),
              Util::EncryptString(plain, std::string("abc\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)));
}

TEST(RecordCipher, TextsThatDoNotDecipherGiveTheEmptyText) {
    const std::string plain = R"({"quest-1":4,"quest-2":2})";
    const std::string stored = Util::EncryptString(plain, kKey);
    std::string flipped = stored;
    // Whichever letter was there, the replacement differs and is still in the alphabet, so the
    // text decodes to the same number of bytes and the damage reaches the cipher.
    flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
    // Several cases do not even give whole words. The 25-character text is stored in 44
    // characters; cutting 8 leaves 36, or 27 bytes, and the foreign character at position 10 ends
    // decoding after 7 bytes. With another key the words decipher to noise, whose length word must
    // fall outside 25 to 28.
    const struct {
        const char* what;
        std::string text;
        std::string key;
    } cases[] = {
        {"another key", stored, "00000000000000000000000000000000"},
        {"one character changed", flipped, kKey},
        {"cut short", stored.substr(0, stored.size() - 8), kKey},
        {"a character outside the alphabet", stored.substr(0, 10) + "!" + stored.substr(11), kKey},
        {"empty", "", kKey},
        {"four bytes", "AAAAAA==", kKey},
        {"three bytes", "QUJD", kKey},
        {"not Base64 at all", "{\"money\":5}", kKey},
        {"plain default text", "[]", kKey},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::DecryptString(c.text, c.key), "") << c.what;
    }
}

TEST(RecordCipher, LengthWordMustLeaveAtMostThreePaddingBytes) {
    // Four words: 12 bytes of text before the length word, so lengths 9..12 are acceptable.
    const struct {
        // 8 would mean four padding bytes, a whole spare word, and 13 is more text than the block
        // holds. The largest value would wrap to 2 if 3 were added in 32 bits for rounding.
        uint32_t lengthWord;
        std::string expected;
    } cases[] = {
        {8, ""}, {9, "AAAAAAAAA"}, {12, "AAAAAAAAAAAA"}, {13, ""}, {0xFFFFFFFFu, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::DecryptString(storedWithLengthWord(4, c.lengthWord), kKey), c.expected) << c.lengthWord;
    }
}

TEST(RecordCipher, DecipheringStopsAtZeroBytes) {
    const std::string withZero("ab\0cd", 5);
    EXPECT_EQ(Util::DecryptString(Util::EncryptString(withZero, kKey), kKey), "ab");
    // The stored text is read up to its first zero byte only.
    const std::string stored = Util::EncryptString("hello", kKey);
    EXPECT_EQ(Util::DecryptString(stored + std::string("\0garbage", 8), kKey), "hello");
}

TEST(RecordCipher, Base64FollowsTheStandardAlphabetAndPadding) {
    const struct {
        std::string bytes;
        std::string text;
    } vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(engine::base64::encode(v.bytes), v.text);
        const auto decoded = engine::base64::decode(v.text);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), v.bytes) << v.text;
    }
    // Decoding keeps the whole bytes read before the first character outside the alphabet.
    const struct {
        // Six bits per character decide what survives: "Zm9vY" holds 30 bits, so three bytes and a
        // discarded remainder, while "Zm9vYg" holds 36 and gives four even without padding.
        std::string text;
        std::string bytes;
    } damaged[] = {{"Zm9vYg", "foob"},
                   {"Zm9v!mFy", "foo"},
                   {"Zm9vY!Fy", "foo"},
                   {"Zm9vYm!y", "foob"},
                   {std::string("Zm\0vYmFy", 8), "f"},
                   {"\nZm9v", ""}};
    for (const auto& d : damaged) {
        const auto decoded = engine::base64::decode(d.text);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), d.bytes) << d.text;
    }
}

TEST(RecordCipher, Base64MatchesABitByBitEncoderAtEveryLengthAndInPlace) {
    // Lengths around the six-byte groups and their tails; in place, the bytes lie at the tail of the text buffer.
    const auto bitByBit = [](const std::string& bytes) {
        constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text;
        // Each step takes six bits, highest first, and bits past the end count as 0: "f" is
        // 01100110, giving 011001 = 25 'Z' and 100000 = 32 'g'.
        for (size_t bit = 0; bit < bytes.size() * 8; bit += 6) {
            int value = 0;
            for (size_t b = bit; b < bit + 6; ++b) {
                const bool set = b < bytes.size() * 8 && (static_cast<uint8_t>(bytes[b / 8]) >> (7 - b % 8)) & 1;
                value = value * 2 + (set ? 1 : 0);
            }
            text += kAlphabet[value];
        }
        text.append((4 - text.size() % 4) % 4, '=');
        return text;
    };
    engine::Random random(77);
    for (size_t length = 0; length <= 40; ++length) {
        std::string bytes(length, '\0');
        for (auto& ch : bytes) {
            ch = static_cast<char>(random.next() % 256);
        }
        const std::string expected = bitByBit(bytes);
        EXPECT_EQ(engine::base64::encode(bytes), expected) << "length " << length;
        std::string buffer(engine::base64::encodedSize(length), '\0');
        // For 40 bytes the text takes 56 characters and the bytes start at offset 16. Encoding
        // forwards adds 4 characters for 3 bytes read, so the output does not run over bytes still
        // to be read.
        std::memcpy(buffer.data() + buffer.size() - length, bytes.data(), length);
        engine::base64::encodeTo(reinterpret_cast<const uint8_t*>(buffer.data() + buffer.size() - length), length,
                                 buffer.data());
        EXPECT_EQ(buffer, expected) << "in place, length " << length;
    }
}
