/*
 * Reads the input as skeleton JSON against a fixed atlas and exercises the result at two scales.
 */
#include "SkeletonFuzzSupport.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    skeleton_fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Parsed once and then shared, as const, by later inputs.
    static const engine::Atlas atlas = [] {
        engine::Atlas a;
        a.parse(skeleton_fuzz::kAtlas);
        return a;
    }();
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    // The JSON is read afresh for each scale.
    for (const float scale : {1.0f, 0.5f}) {
        skeleton_fuzz::exercise(engine::SkeletonJson::read(json, atlas, scale, "fuzz.json"));
    }
    return 0;
}
