#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::tmx {

// Decoders of a tile layer's "data" text into exactly `count` 32-bit cell values (flip bits kept). Each returns an
// empty string on success, or the reason the data was refused; `cells` is then unspecified.

// Comma-separated unsigned numbers; whitespace around them is ignored and one trailing comma is tolerated.
std::string decodeCsvCells(std::string_view text, size_t count, std::vector<uint32_t>& cells);

// Base64 (whitespace ignored) of little-endian uint32 values, compressed when `compression` is "zlib", "gzip" or
// "zstd", plain when it is empty.
std::string decodeBase64Cells(std::string_view text, std::string_view compression, size_t count,
                              std::vector<uint32_t>& cells);

} // namespace engine::tmx
