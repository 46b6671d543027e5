/*
 * Prints what memory the run holds, from the engine's counters for each owner and together,
 * through the texture and font atlas caches, to the peak the system counted for the whole process.
 * The figures are read at the moment of the call, so runHeadless calls it before it destroys the
 * engine's instances.
 */
#include "headless/MemoryReport.h"

#include "engine/base/MemoryCounters.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontAtlasCache.h"

#include <sys/resource.h>

#include <cstddef>

namespace {

using namespace engine;

constexpr double kMegabyte = 1024.0 * 1024.0;
// Textures named one by one, largest first.
constexpr size_t kTexturesListed = 5;

// Converted before dividing, so the fraction survives: 1572864 bytes give 1.50.
double megabytes(long long bytes) {
    return static_cast<double>(bytes) / kMegabyte;
}

} // namespace

void printMemoryReport(std::FILE* out) {
    // Count closes the enum and is no owner itself. The loop needs the owners numbered from 0
    // without gaps.
    for (int i = 0; i < static_cast<int>(MemoryOwner::Count); ++i) {
        const auto owner = static_cast<MemoryOwner>(i);
        std::fprintf(out, "koboru: memory: %s: %.2f MB at most, %.2f MB now\n", MemoryCounters::nameOf(owner),
                     megabytes(MemoryCounters::peak(owner)), megabytes(MemoryCounters::held(owner)));
    }
    std::fprintf(out, "koboru: memory: engine counters together: %.2f MB at most, %.2f MB now\n",
                 megabytes(MemoryCounters::peakTotal()), megabytes(MemoryCounters::heldTotal()));
    const TextureCache& textures = TextureCache::getInstance();
    std::fprintf(out, "koboru: memory: texture cache: %zu textures, %.2f MB\n", textures.getTextureCount(),
                 megabytes(static_cast<long long>(textures.bytesHeld())));
    // The list's order decides which textures are named; with fewer than kTexturesListed, the loop
    // ends at the list's end.
    const std::vector<Texture2D*> largest = textures.texturesBySize();
    for (size_t i = 0; i < largest.size() && i < kTexturesListed; ++i) {
        const Texture2D* texture = largest[i];
        std::fprintf(out, "koboru: memory:   %s: %d x %d, %.2f MB in memory, %.2f MB uploaded\n",
                     texture->getPath().c_str(), texture->getPixelsWide(), texture->getPixelsHigh(),
                     megabytes(static_cast<long long>(texture->getBytesInMemory())),
                     megabytes(static_cast<long long>(texture->getBytesUploaded())));
    }
    const FontAtlasCache& fonts = FontAtlasCache::getInstance();
    std::fprintf(out, "koboru: memory: font atlas cache: %zu atlases, %.2f MB\n", fonts.getAtlasCount(),
                 megabytes(static_cast<long long>(fonts.bytesHeld())));
    rusage usage{};
    // When the call fails the line is left out, rather than printing a peak of zero. A ru_maxrss
    // of 51200 prints as 50.00 MB.
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        // Linux gives kilobytes.
        std::fprintf(out, "koboru: memory: peak resident size: %.2f MB\n",
                     megabytes(static_cast<long long>(usage.ru_maxrss) * 1024));
    }
    std::fflush(out);
}
