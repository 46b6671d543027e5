// Fuzzes the texture-archive reader under a fixed key: whatever the bytes, unpacking yields either nothing with a
// reason or a PNG that re-packs and unpacks to itself; a PNG that comes out is decoded as the texture loader would.
// Input without the archive magic is packed first and must come back unchanged.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The seeds in the corpus were packed under this key.
constexpr engine::xxtea::Key kKey{0x4B4F424Fu, 0x52550001u, 0xF00DCAFEu, 0x13572468u};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogThreshold(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Mutated archives rarely keep their checksum; bytes that are no archive are packed as the image instead, so
    // the decoding behind a sound archive is fuzzed too.
    std::vector<uint8_t> archive(data, data + size);
    const bool packed = !engine::TextureArchive::isArchive(data, size);
    if (packed) {
        archive = engine::TextureArchive::pack(archive, kKey);
        if (archive.empty()) {
            return 0; // nothing to pack
        }
    }
    std::string error;
    const std::vector<uint8_t> png = engine::TextureArchive::unpack(archive.data(), archive.size(), kKey, error);
    if (png.empty() == error.empty() || (packed && png != std::vector<uint8_t>(data, data + size))) {
        std::abort(); // exactly one of a result and a reason; what was packed comes back
    }
    if (png.empty()) {
        return 0;
    }
    const std::vector<uint8_t> repacked = engine::TextureArchive::pack(png, kKey);
    std::string again;
    if (engine::TextureArchive::unpack(repacked.data(), repacked.size(), kKey, again) != png) {
        std::abort();
    }
    engine::Image* image = engine::Image::create();
    // Re-encoding a huge (valid) image only costs time.
    if (image->initWithImageData(png.data(), png.size()) && image->getWidth() * image->getHeight() <= (1 << 16)) {
        (void)image->encodePNG();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
