#include "engine/base/Log.h"
#include "engine/physics/BodyShapeCache.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Loads body shapes from the input and puts every body on a dynamic, a kinematic and a static Box2D body, then
// steps the world: any Box2D assert reached from content aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::BodyShapeCache cache;
    cache.addShapesWithString(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");

    b2World world(b2Vec2(0.0f, -10.0f));
    int bodies = 0;
    for (const std::string& name : cache.getShapeNames()) {
        for (const b2BodyType type : {b2_dynamicBody, b2_kinematicBody, b2_staticBody}) {
            if (++bodies > 96) {
                break;
            }
            b2BodyDef def;
            def.type = type;
            def.position.Set(static_cast<float>(bodies % 8), static_cast<float>(bodies / 8));
            cache.addFixturesToBody(world.CreateBody(&def), name);
            cache.anchorPointForShape(name);
        }
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0f / 60.0f, 8, 3);
    }
    return 0;
}
