#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Kinds of memory the engine's own objects hold, for the memory report.
enum class MemoryOwner {
    TexturePixels,  // texture pixels kept in memory (before upload, or where no GL context draws them)
    TextureUploads, // textures as uploaded to GL (width * height * bytes a pixel), the driver's copies
    FontAtlases,    // glyph pages the font atlases rasterise into
    Images,         // decoded pictures (Image) alive
    LevelWorld,     // the level's physics world: bodies, fixtures, shapes, contacts (approximate)
    Count
};

// Bytes held by each kind of owner and the most it has held, so a run can name what its resident size is made of.
// Owners count what they take and give back through a MemoryCharge; counters are atomic (decoders may run on
// another thread).
class MemoryCounters {
public:
    static void add(MemoryOwner owner, int64_t bytes);
    static int64_t held(MemoryOwner owner);
    static int64_t peak(MemoryOwner owner);
    // Every owner together, now and at its most.
    static int64_t heldTotal();
    static int64_t peakTotal();
    // Peaks restart at what is held now (tests, benchmarks).
    static void resetPeaks();
    static const char* nameOf(MemoryOwner owner);
};

// One owner's share: set() moves the counter by the difference, the destructor gives the rest back.
class MemoryCharge {
public:
    explicit MemoryCharge(MemoryOwner owner) : _owner(owner) {}
    ~MemoryCharge() { set(0); }
    MemoryCharge(const MemoryCharge&) = delete;
    MemoryCharge& operator=(const MemoryCharge&) = delete;

    void set(size_t bytes);
    size_t bytes() const { return _bytes; }
    // Moves the share to another owner's counter.
    void setOwner(MemoryOwner owner);

private:
    MemoryOwner _owner;
    size_t _bytes = 0;
};

} // namespace engine
