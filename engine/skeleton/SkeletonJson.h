#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Atlas;
class SkeletonData;

// Reads a skeleton's JSON text, in the 3.8 and 4.x forms and the older object-keyed skins, with the atlas its
// region attachments come from. Positions and sizes are multiplied by scale. What this runtime does not play
// (meshes, constraints, events, colour and draw-order keys) is skipped; a file that is not a JSON object gives
// empty data. Unknown bone, slot or region names drop the piece that names them, with a log line.
class SkeletonJson {
public:
    // Never null. atlasDirectory is where the atlas's page files are found ("" or ending in "/").
    static std::shared_ptr<SkeletonData> read(std::string_view json, Atlas atlas, float scale,
                                              std::string_view sourceName = {}, std::string atlasDirectory = {});
};

} // namespace engine
