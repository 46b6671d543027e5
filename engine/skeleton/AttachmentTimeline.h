#pragma once

#include <string>
#include <vector>

namespace engine {

// Which attachment a slot shows from each key on; a key without a name empties the slot.
class AttachmentTimeline {
public:
    struct Key {
        float time = 0.0f;
        std::string name;
        bool hidden = false;
    };

    AttachmentTimeline(int slot, std::vector<Key> keys);

    int getSlot() const { return _slot; }
    const std::vector<Key>& getKeys() const { return _keys; }
    float getLastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }
    // The key in force at time (seconds); null before the first key, where the set-up attachment holds.
    const Key* keyAt(float time) const;

private:
    int _slot;
    std::vector<Key> _keys;
};

} // namespace engine
