#pragma once

#include "engine/base/Color.h"

#include <memory>
#include <string>

namespace engine {

class RegionAttachment;
struct SlotData;

// A slot of a posed skeleton: the picture it shows on its bone (none leaves it empty) and its colour. Animations
// and the game both change the attachment; the colour multiplies the node's colour and opacity when drawn.
class Slot {
public:
    Slot(const SlotData& data, int index) : _data(&data), _index(index) {}

    const SlotData& getData() const { return *_data; }
    const std::string& getName() const;
    int getIndex() const { return _index; }
    int getBone() const;

    const std::shared_ptr<const RegionAttachment>& getAttachment() const { return _attachment; }
    // Null clears the slot's picture.
    void setAttachment(std::shared_ptr<const RegionAttachment> attachment) { _attachment = std::move(attachment); }

    Color4B color;

private:
    const SlotData* _data;
    int _index;
    std::shared_ptr<const RegionAttachment> _attachment;
};

} // namespace engine
