#pragma once

#include "ArtPainter.h"
#include "ArtSpec.h"
#include "OutputTree.h"
#include "Report.h"

#include "engine/base/Xxtea.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

// How sheet textures are written: with an archive key, as the enciphered ".pvr.ccz" archive the frame list names,
// and (while keepPng is set) the same picture as a plain ".png" beside it, which the engine falls back to when
// an archive cannot be read; without a key, as the ".png" alone.
struct TextureOptions {
    std::optional<engine::xxtea::Key> archiveKey;
    bool keepPng = true;
};

// Builds one sprite sheet: paints every frame, packs them, and writes the texture and its frame list (format 2:
// "frame", "offset", "rotated", "sourceColorRect", "sourceSize"; frames trimmed of transparent margins
// (FrameTrim), unrotated).
class SheetBuilder {
public:
    SheetBuilder(ArtPainter& painter, OutputTree& out, Report& report, TextureOptions options)
        : _painter(painter), _out(out), _report(report), _options(std::move(options)) {}

    bool build(const std::string& sheet, const std::vector<ArtSpec>& frames);
    // A picture file (always PNG: the screens name these files with their ".png").
    bool buildPicture(const ArtSpec& picture);

private:
    ArtPainter& _painter;
    OutputTree& _out;
    Report& _report;
    TextureOptions _options;
};

} // namespace content
