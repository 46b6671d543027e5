#pragma once

#include "ArtManifest.h"
#include "OutputTree.h"
#include "Report.h"
#include "SheetBuilder.h"
#include "TableScan.h"

#include <string>

namespace content {

struct BuildOptions {
    std::string assetsDir; // the pack's text sources and manifests
    std::string outDir;    // the built pack
    std::string fontFile;  // the CJK font collection the pack's font and every label come from
    TextureOptions textures;
    bool debugNames = false; // write every picture's name on it
};

// One content build, start to end: reads the tables and manifests, draws the sheets and pictures, writes maps,
// skeleton, body shapes, sounds and the font, copies the text sources, and clears out whatever an earlier build
// left that this one did not make.
class ContentBuild {
public:
    ContentBuild(BuildOptions options, Report& report);

    bool run();

private:
    void collectArt();
    void buildArt();
    void buildFont();
    void copyTextSources();

    BuildOptions _options;
    Report& _report;
    OutputTree _out;
    TableScan _tables;
    ArtManifest _manifest;
    // Sheet -> frames, in manifest order, after the table frames are merged in.
    std::map<std::string, std::vector<ArtSpec>> _sheets;
    std::vector<ArtSpec> _pictures;
};

} // namespace content
