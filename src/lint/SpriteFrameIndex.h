#pragma once

#include "lint/ContentPack.h"
#include "lint/LintReport.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Every sprite-frame name the pack's sheets hold, and which sheet holds it. A sheet is a frame list plist under
// "images/" (its "frames" dictionary) with its texture beside it: the sheet name followed by ".pvr.ccz", or by
// ".png". Body-shape files ("-phy.plist") are not sheets.
class SpriteFrameIndex {
public:
    // The sheets the game loads at start, in load order (without extension).
    static const std::vector<std::string>& SharedSheets();

    // Reads every sheet of the pack through the engine's plist reader (the pack must be a search path) and
    // reports sheets that hold no frames or have no texture, textures that do not decode, and shared sheets that
    // are missing.
    void Load(const ContentPack& pack, LintReport& report);

    bool hasFrame(std::string_view name) const { return _frames.find(std::string(name)) != _frames.end(); }
    // The sheet (without extension) of the first sheet holding the frame; empty when none does.
    std::string sheetOf(std::string_view name) const;
    size_t frameCount() const { return _frames.size(); }
    size_t sheetCount() const { return _sheetCount; }

private:
    std::map<std::string, std::string> _frames;
    size_t _sheetCount = 0;
};
