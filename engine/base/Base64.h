#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::base64 {

// Standard alphabet, "=" padding, no line breaks.
std::string encode(const uint8_t* data, size_t length);
constexpr size_t encodedSize(size_t length) {
    return (length + 2) / 3 * 4;
}
// Writes encodedSize(length) characters at out. out may overlap data only when the bytes are at the tail of out's
// buffer (data == out + encodedSize(length) - length, or later): each group is read before its text is written
// and the text never catches up with bytes still to be read, so a caller can encode in place.
void encodeTo(const uint8_t* data, size_t length, char* out);
inline std::string encode(std::string_view bytes) {
    return encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Decoding stops at the first character outside the alphabet (padding included) and keeps every whole byte read
// so far, so damaged text yields a shorter result rather than an error.
std::vector<uint8_t> decode(std::string_view text);

} // namespace engine::base64
