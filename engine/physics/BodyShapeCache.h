#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

#include <box2d/box2d.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Body shapes drawn in PhysicsEditor and exported as "-phy.plist" files, kept by body name so a game object can
// give its Box2D body the fixtures drawn for its picture. Files are checked and converted to metres as they
// load: a polygon Box2D would reject is dropped or split there, bad material values read as Box2D's defaults,
// and adding fixtures to a body never reaches one of Box2D's asserts. Loading several files adds to the cache;
// a body name loaded again is replaced by the later definition.
class BodyShapeCache {
public:
    // Used when a file gives no usable "ptm_ratio"; the game's own pixels per metre.
    static constexpr float kDefaultPtmRatio = 32.0f;
    // A shape this small for its distance from the body origin would round a dynamic body's rotational
    // inertia to zero (a Box2D assert): the polar moment about its centroid per unit mass, over the squared
    // distance of that centroid from the origin, must reach this.
    static constexpr double kMinGyrationRatio = 1e-5;

    // One fixture as it will be created: the shape in metres relative to the body origin, and its material.
    struct FixtureDef {
        b2Shape::Type type = b2Shape::e_polygon;
        b2PolygonShape polygon;
        b2CircleShape circle;
        float density = 0.0f;
        float friction = 0.2f;
        float restitution = 0.0f;
        bool isSensor = false;
        b2Filter filter;
        std::string id;
        // "userdataCbValue"; also stored in the fixture's user data pointer.
        int userData = 0;
        // False when the shape may carry no mass on a dynamic body (see kMinGyrationRatio).
        bool massSafe = true;

        const b2Shape& shape() const {
            return type == b2Shape::e_circle ? static_cast<const b2Shape&>(circle) : polygon;
        }
    };

    struct BodyShape {
        // Normalised (0..1) point of the picture where the body origin sits.
        Vec2 anchorPoint = Vec2::ANCHOR_MIDDLE;
        // One entry per polygon piece or circle of the file.
        std::vector<FixtureDef> fixtures;
    };

    static BodyShapeCache& getInstance();
    // Drops the singleton (tests only).
    static void destroyInstance();

    BodyShapeCache() = default;

    // False, with a log line, when the file is missing or holds no body; bad entries inside a readable file are
    // skipped with one log line for the file.
    bool addShapesWithFile(const std::string& plist);
    bool addShapesWithString(std::string_view text, std::string_view sourceName = "body shapes");

    // Creates the named body's fixtures on body and returns how many it made: 0 for an unknown name, a null body
    // or a world in the middle of a step (logged). On a dynamic body, a fixture whose shape cannot carry mass
    // safely is added with density 0 (logged).
    int addFixturesToBody(b2Body* body, const std::string& name) const;
    // The shape's anchor point; the middle (0.5, 0.5) for an unknown name.
    Vec2 anchorPointForShape(const std::string& name) const;
    const BodyShape* getShape(const std::string& name) const;
    bool hasShape(const std::string& name) const { return getShape(name) != nullptr; }
    size_t size() const { return _shapes.size(); }
    // Every loaded body name, sorted (tools check content against them).
    std::vector<std::string> getShapeNames() const;
    void reset() { _shapes.clear(); }

private:
    bool addShapes(const ValueMap& root, std::string_view sourceName);

    std::map<std::string, BodyShape> _shapes;
};

} // namespace engine
