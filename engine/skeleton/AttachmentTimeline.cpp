/*
 * Sorts attachment keys by time once, on construction, so that the key in force can be found by
 * binary search.
 */
#include "engine/skeleton/AttachmentTimeline.h"

#include <algorithm>

namespace engine {

AttachmentTimeline::AttachmentTimeline(int slot, std::vector<Key> keys) : _slot(slot), _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

const AttachmentTimeline::Key* AttachmentTimeline::keyAt(float time) const {
    // Finds the first key later than time; among keys with equal times, the last one wins.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return next == _keys.begin() ? nullptr : &*(next - 1);
}

} // namespace engine
