#pragma once

#include "record/GameRecord.h"

namespace Koboru {

// What the bag view needs of the home room's furniture editor to put an item from the bag into the room. The
// editor draws the piece and owns the arrangement; the bag view moves the piece from usable to placed itself.
class IItemEditor {
public:
    virtual ~IItemEditor() = default;

    // Places a new piece at `layout`'s position (design units).
    virtual void addItemLayout(const ItemLayout& layout) = 0;
    // The room's wallpaper becomes item `itemId`.
    virtual void setWallPaparID(int itemId) = 0;
    virtual void enableEditorMode(bool on) = 0;
};

} // namespace Koboru
