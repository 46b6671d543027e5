#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine::tmx {

// Typed property lookups shared by every part of a map. Properties keep the type the file gives them: "int" and
// "object" become INTEGER, "float" DOUBLE, "bool" BOOLEAN, "class" a MAP of its members, and "string", "color",
// "file" and unknown types STRING. A missing name yields Value::Null, which reads as 0, false or empty.
inline const Value& findProperty(const ValueMap& properties, const std::string& name) {
    const auto it = properties.find(name);
    return it == properties.end() ? Value::Null : it->second;
}

} // namespace engine::tmx
