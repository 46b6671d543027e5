/*
 * Files attachments in one name-keyed map per slot index, growing the table as slots are filled
 * and answering unknown slots or names with null.
 */
#include "engine/skeleton/Skin.h"

#include "engine/skeleton/RegionAttachment.h"

namespace engine {

void Skin::setAttachment(int slotIndex, const std::string& name, std::shared_ptr<const RegionAttachment> attachment) {
    if (slotIndex < 0) {
        return;
    }
    // The table reaches up to the highest index set, so filing under slot 5 first leaves slots 0
    // to 4 as empty maps.
    if (static_cast<size_t>(slotIndex) >= _slots.size()) {
        _slots.resize(static_cast<size_t>(slotIndex) + 1);
    }
    _slots[static_cast<size_t>(slotIndex)][name] = std::move(attachment);
}

std::shared_ptr<const RegionAttachment> Skin::getAttachment(int slotIndex, std::string_view name) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= _slots.size()) {
        return nullptr;
    }
    const Entries& entries = _slots[static_cast<size_t>(slotIndex)];
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : it->second;
}

size_t Skin::getAttachmentCount() const {
    size_t count = 0;
    for (const Entries& entries : _slots) {
        count += entries.size();
    }
    return count;
}

} // namespace engine
