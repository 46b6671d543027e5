/*
 * Reads name and bone through the SlotData pointer, whose target must outlive the slot.
 */
#include "engine/skeleton/Slot.h"

#include "engine/skeleton/SkeletonData.h"

namespace engine {

const std::string& Slot::getName() const {
    return _data->name;
}

int Slot::getBone() const {
    return _data->bone;
}

} // namespace engine
