#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RegionAttachment;

// A named set of attachments, each filed under a slot index and the name that slots and timelines use.
// Attachments are shared, so a slot showing one keeps it alive whatever happens to the skin.
class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const { return _name; }
    void setAttachment(int slotIndex, const std::string& name, std::shared_ptr<const RegionAttachment> attachment);
    // Null when the skin has nothing of that name for the slot.
    std::shared_ptr<const RegionAttachment> getAttachment(int slotIndex, std::string_view name) const;
    size_t getAttachmentCount() const;

private:
    using Entries = std::map<std::string, std::shared_ptr<const RegionAttachment>, std::less<>>;

    std::string _name;
    std::vector<Entries> _slots;
};

} // namespace engine
