#pragma once

#include <string>
#include <vector>

namespace preview {

// What the developer entry points (previews, a level on its own) load before their first scene, in place of the
// game's start-up: the texture-archive key of the build, the text table, the item, level and physical-object
// catalogues, and
// sprite sheets. The sheets are loaded into the shared frame cache; one that cannot be read is logged and skipped.
namespace content {

// The engine as the game configures it: 60 frames a second, content scale 2 (the pack's pictures are drawn at
// twice the design size) and the 640 x 360 design area shown whole.
void configureEngine();
// The build's archive key, the text table and the catalogues; each table loads only while it is empty.
void loadCatalogues();
// Sheets named prefix + 1, 2, ... + ".plist" for each prefix, up to the first number that does not exist.
void loadNumberedSheets(const std::vector<std::string>& prefixes);
// Every sprite sheet under images/ of the asset folders (body definitions, "-phy.plist", are not sheets);
// returns how many were loaded.
int loadAllSheets();

} // namespace content
} // namespace preview
