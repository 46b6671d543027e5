#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/io/TMXProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One object of an object group, in the reader's coordinates: points (map pixels divided by the content scale
// factor), origin at the map's bottom-left, y up. (x, y) is the bottom-left corner of the object's unrotated box:
// for rectangles and ellipses that is (x, H - y - height) of the file, for tile objects, whose file position is
// already their bottom, (x, H - y), where H is the map's height in pixels. Polygon and polyline points are relative
// to the object's file position (x, H - y), y up; such objects have no size, so that is also their (x, y). The
// rotation is the file's: degrees clockwise around the file position, which is the top-left corner of a rectangle
// and the bottom-left corner of a tile object.
struct TMXObjectInfo {
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Text, Tile };

    int id = 0;
    std::string name;
    std::string type; // "type", or "class" as some editor versions write it
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f;
    uint32_t gid = 0; // tile objects only, flip bits left in place
    bool visible = true;
    Shape shape = Shape::Rectangle;
    std::vector<Vec2> points; // polygons and polylines
    ValueMap properties;

    const Value& getProperty(const std::string& name) const { return tmx::findProperty(properties, name); }
    // The object as one dictionary: its properties plus "id", "name", "type", "x", "y", "width", "height" and
    // "rotation" as above. Those attributes win over properties of the same name.
    ValueMap toValueMap() const;
};

} // namespace engine
