/*
 * Flattens an object into one dictionary by copying its properties first and then overwriting the
 * keys that belong to the object's own attributes, flip bits and shape excluded.
 */
#include "engine/io/TMXObjectInfo.h"

namespace engine {

ValueMap TMXObjectInfo::toValueMap() const {
    ValueMap map = properties;
    map.insert_or_assign("id", Value(id));
    map.insert_or_assign("name", Value(name));
    map.insert_or_assign("type", Value(type));
    map.insert_or_assign("x", Value(x));
    map.insert_or_assign("y", Value(y));
    map.insert_or_assign("width", Value(width));
    map.insert_or_assign("height", Value(height));
    map.insert_or_assign("rotation", Value(rotation));
    return map;
}

} // namespace engine
