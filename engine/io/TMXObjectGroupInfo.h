#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/io/TMXObjectInfo.h"
#include "engine/io/TMXProperties.h"

#include <string>
#include <vector>

namespace engine {

// One object group ("objectgroup") with its objects in file order. The group's offset is already applied to the
// objects' coordinates.
struct TMXObjectGroupInfo {
    int id = 0;
    std::string name;
    float opacity = 1.0f;
    bool visible = true;
    Vec2 offset; // pixels, as in the file (x right, y down), nested group offsets included
    ValueMap properties;
    std::vector<TMXObjectInfo> objects;

    const Value& getProperty(const std::string& name) const { return tmx::findProperty(properties, name); }
};

} // namespace engine
