#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Takes one face out of a TrueType collection (".ttc") as a stand-alone TrueType file: the face's table
// directory is rewritten with fresh offsets, its tables are copied (4-byte aligned, checksums kept) and the
// "head" table's whole-file checksum adjustment is recomputed. A plain font file is returned unchanged.
class FontExtractor {
public:
    // Empty, with the reason in error, when the bytes are not a font or have no such face.
    static std::vector<uint8_t> extractFace(const std::vector<uint8_t>& font, uint32_t face, std::string& error);
};

} // namespace content
