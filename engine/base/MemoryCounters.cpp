/*
 * Keeps a running byte count and its high-water mark for each kind of memory, plus a pair for all
 * kinds together. A MemoryCharge turns an object's current size into differences for add(). add()
 * updates the kind's slot and then the shared last slot in separate atomic steps, so a reader on
 * another thread can briefly see them disagree.
 */
#include "engine/base/MemoryCounters.h"

#include <array>
#include <atomic>

namespace engine {

namespace {

constexpr size_t kOwners = static_cast<size_t>(MemoryOwner::Count);

struct Counter {
    std::atomic<int64_t> held{0};
    std::atomic<int64_t> peak{0};
};

// The last slot is every owner together.
std::array<Counter, kOwners + 1>& counters() {
    static std::array<Counter, kOwners + 1> all;
    return all;
}

void raise(Counter& counter, int64_t bytes) {
    const int64_t now = counter.held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t peak = counter.peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this value is stored or another thread
    // has recorded one at least as high.
    while (now > peak && !counter.peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

} // namespace

void MemoryCounters::add(MemoryOwner owner, int64_t bytes) {
    const auto index = static_cast<size_t>(owner);
    // Count has the index of the total's slot, so letting it through would add the bytes to the
    // total twice.
    if (index >= kOwners || bytes == 0) {
        return;
    }
    raise(counters()[index], bytes);
    raise(counters()[kOwners], bytes);
}

int64_t MemoryCounters::held(MemoryOwner owner) {
    const auto index = static_cast<size_t>(owner);
    return index < kOwners ? counters()[index].held.load(std::memory_order_relaxed) : 0;
}

int64_t MemoryCounters::peak(MemoryOwner owner) {
    const auto index = static_cast<size_t>(owner);
    return index < kOwners ? counters()[index].peak.load(std::memory_order_relaxed) : 0;
}

int64_t MemoryCounters::heldTotal() {
    return counters()[kOwners].held.load(std::memory_order_relaxed);
}

int64_t MemoryCounters::peakTotal() {
    return counters()[kOwners].peak.load(std::memory_order_relaxed);
}

void MemoryCounters::resetPeaks() {
    for (Counter& counter : counters()) {
        counter.peak.store(counter.held.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
}

const char* MemoryCounters::nameOf(MemoryOwner owner) {
    switch (owner) {
    case MemoryOwner::TexturePixels:
        return "texture pixels in memory";
    case MemoryOwner::TextureUploads:
        return "textures uploaded to GL";
    case MemoryOwner::FontAtlases:
        return "font atlas pages";
    case MemoryOwner::Images:
        return "decoded images";
    case MemoryOwner::LevelWorld:
        return "level world";
    case MemoryOwner::Count:
        break;
    }
    return "?";
}

void MemoryCharge::set(size_t bytes) {
    if (bytes != _bytes) {
        // Shrinking from 100 to 40 bytes adds -60; casting before subtracting keeps that from
        // wrapping around as unsigned.
        MemoryCounters::add(_owner, static_cast<int64_t>(bytes) - static_cast<int64_t>(_bytes));
        _bytes = bytes;
    }
}

void MemoryCharge::setOwner(MemoryOwner owner) {
    if (owner != _owner) {
        // Taking away first makes the total dip and return; adding first would push it past its
        // real level and could raise its peak.
        MemoryCounters::add(_owner, -static_cast<int64_t>(_bytes));
        MemoryCounters::add(owner, static_cast<int64_t>(_bytes));
        _owner = owner;
    }
}

} // namespace engine
