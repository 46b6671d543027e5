/*
 * Runs the whole content build: it scans the tables, loads the manifests, decides which art is
 * needed, and then writes art, physics shapes, sounds, the font and the copied sources. collectArt
 * merges what the manifests and the tables ask for into _sheets and _pictures, and buildArt draws
 * from these two, so it must come second. The steps share one report and one output tree. Most
 * failures are only reported, so later steps still run and add their own messages, and the error
 * count decides the result.
 */
#include "ContentBuild.h"

#include "ArtPainter.h"
#include "BodyShapeWriter.h"
#include "FontExtractor.h"
#include "LabelRenderer.h"
#include "LevelPack.h"
#include "SheetBuilder.h"
#include "SkeletonBuilder.h"
#include "SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace content {

namespace fs = std::filesystem;

namespace {

// Source folders that are build inputs, not part of the pack.
constexpr const char* kManifestFolder = "manifest";
// The font's place in the output tree; the font to read comes from the options.
constexpr const char* kFontFile = "fonts/default.ttf";

} // namespace

// The output folder is read from _options because the parameter has been moved from by then. This
// needs _options to be declared before _out in the class, since members are initialised in
// declaration order.
ContentBuild::ContentBuild(BuildOptions options, Report& report)
    : _options(std::move(options)), _report(report), _out(_options.outDir, report) {}

bool ContentBuild::run() {
    _tables.scan(_options.assetsDir, _report);
    const std::string manifestDir = _options.assetsDir + "/" + kManifestFolder + "/";
    _manifest.load(manifestDir + "sheets.txt", "manifest/sheets.txt", _report);
    _manifest.load(manifestDir + "pictures.txt", "manifest/pictures.txt", _report);
    collectArt();
    buildArt();
    BodyShapeWriter shapes(_tables, _out, _report);
    shapes.build(manifestDir + "shapes.txt");
    SoundSynth sounds(_out, _report);
    sounds.build(manifestDir + "sounds.txt");
    buildFont();
    copyTextSources();
    // Must come after every step that writes. It is left out after an error, because a failed step
    // may not have written files that still belong to the pack.
    if (_report.errors() == 0) {
        _out.removeStale();
    }
    return _report.errors() == 0;
}

// Sources are taken in order of rank, and a name once taken is not replaced. For frames the
// manifest comes first, then the tables' picture list, then names found only in the table data.
// For picture files the tables' list comes before the manifest. Sequence numbers and marker frames
// follow when the sheets are complete.
void ContentBuild::collectArt() {
    std::set<std::string> frameNames;
    for (const std::string& sheet : _manifest.sheets()) {
        // The bare lookup creates an empty entry, so a sheet without frames is still known to the
        // checks below and gets its marker.
        _sheets[sheet];
    }
    for (const ArtSpec& spec : _manifest.frames()) {
        if (!ArtPainter::knownStyle(spec.style)) {
            _report.error(spec.where, "unknown style \"" + spec.style + "\"");
            continue;
        }
        // Frame names are unique across all sheets, not just within one. The style test comes
        // before this, so a refused frame does not reserve its name.
        if (!frameNames.insert(spec.name).second) {
            _report.error(spec.where, "frame \"" + spec.name + "\" is already in a sheet");
            continue;
        }
        _sheets[spec.sheet].push_back(spec);
    }
    // The tables' own picture list: frames with their size and sheet, and picture files.
    std::set<std::string> pictureNames;
    for (const TableScan::ListedPicture& listed : _tables.listedPictures()) {
        if (listed.place == TableScan::ListedPicture::Place::Attachment) {
            continue;
        }
        ArtSpec spec;
        spec.name = listed.name;
        // Converted before the division so that odd sizes survive: 81 pixels become 40.5 units,
        // and pixelWidth turns them back into 81.
        spec.width = static_cast<float>(listed.pixelWidth) / ArtSpec::kPixelsPerUnit;
        spec.height = static_cast<float>(listed.pixelHeight) / ArtSpec::kPixelsPerUnit;
        spec.style = ArtPainter::styleFor(listed.name, listed.note);
        spec.hasColour = ArtPainter::colourFor(listed.name, spec.colour);
        spec.label = ArtManifest::defaultLabel(listed.name);
        spec.note = listed.note;
        spec.where = listed.where;
        if (listed.place == TableScan::ListedPicture::Place::File) {
            // A file listed more than once is taken from its first entry without a message.
            if (pictureNames.insert(spec.name).second) {
                _pictures.push_back(spec);
            }
            continue;
        }
        spec.sheet = listed.target;
        // Tested before the lookup with [] further down, which would otherwise create the unknown
        // sheet.
        if (!_sheets.count(spec.sheet)) {
            _report.error(listed.where, "sheet \"" + spec.sheet + "\" is not one of the manifest's sheets");
            continue;
        }
        if (!frameNames.insert(spec.name).second) {
            _report.warning(listed.where, "frame \"" + spec.name + "\" is drawn by the art manifest already");
            continue;
        }
        _sheets[spec.sheet].push_back(spec);
    }

    // Frames only the tables' data name: sized and placed by the manifest's rule for their category.
    std::map<std::string, size_t> turn;
    for (const auto& [name, category] : _tables.frames()) {
        if (frameNames.count(name)) {
            continue;
        }
        // A category without a rule of its own uses the rule "other".
        auto rule = _manifest.rules().find(category);
        if (rule == _manifest.rules().end()) {
            rule = _manifest.rules().find("other");
        }
        if (rule == _manifest.rules().end() || rule->second.sheets.empty()) {
            _report.error("manifest/sheets.txt", "no \"tables\" rule places frame \"" + name + "\" (" + category + ")");
            continue;
        }
        const TableRule& r = rule->second;
        ArtSpec spec;
        spec.name = name;
        spec.width = r.width;
        spec.height = r.height;
        spec.style = r.style;
        spec.label = ArtManifest::defaultLabel(name);
        spec.where = "tables (" + category + ")";
        // Deals the frames out over the rule's sheets in turn: with two sheets the third frame
        // goes to the first again. The counter belongs to the rule's category, so categories that
        // fall back to "other" share one. The test above rules out an empty list and with it a
        // division by zero.
        spec.sheet = r.sheets[turn[r.category]++ % r.sheets.size()];
        frameNames.insert(name);
        _sheets[spec.sheet].push_back(spec);
    }

    // Numbered frames the tables list one by one ("coin-g-1.png" ... "coin-g-4.png") are animations too: give
    // them their place in the sequence so each frame shows it.
    std::map<std::string, std::vector<std::pair<int, ArtSpec*>>> sequences;
    // The sequences hold pointers into the frame vectors, so no frame may be added to a filled
    // sheet until the numbering is done. Frames are grouped by prefix across sheets.
    for (auto& [sheet, frames] : _sheets) {
        for (ArtSpec& spec : frames) {
            const std::string& n = spec.name;
            // A count other than 1 means the frame already has its place in a sequence.
            if (spec.count != 1 || n.size() < 5 || n.compare(n.size() - 4, 4, ".png") != 0) {
                continue;
            }
            // Walks back over the digits before ".png": "coin-g-12.png" gives the prefix "coin-g-"
            // and the number 12. Names like "bag2.png", without a separator before the digits,
            // stay single.
            size_t start = n.size() - 4;
            while (start > 0 && std::isdigit(static_cast<unsigned char>(n[start - 1]))) {
                --start;
            }
            if (start < n.size() - 4 && start > 0 && (n[start - 1] == '-' || n[start - 1] == '_')) {
                sequences[n.substr(0, start)].emplace_back(std::atoi(n.c_str() + start), &spec);
            }
        }
    }
    for (auto& [prefix, members] : sequences) {
        if (members.size() < 2) {
            continue;
        }
        // Sorted by number, because by name 10 would come before 2.
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < members.size(); ++i) {
            // The index is the place in the sequence, not the number in the name: frames 1, 2 and
            // 5 get 0, 1 and 2 of 3.
            members[i].second->index = static_cast<int>(i);
            members[i].second->count = static_cast<int>(members.size());
        }
    }

    // The engine refuses a frame list without frames; a sheet nothing fills yet carries one marker frame.
    for (auto& [sheet, frames] : _sheets) {
        if (frames.empty()) {
            ArtSpec marker;
            marker.name = ArtManifest::defaultLabel(sheet) + "-sheet.png";
            marker.sheet = sheet;
            marker.label = marker.name;
            marker.where = sheet;
            frames.push_back(marker);
            _report.warning(sheet, "no frame uses this sheet yet; it holds only \"" + marker.name + "\"");
        }
    }

    for (const ArtSpec& spec : _manifest.pictures()) {
        if (!ArtPainter::knownStyle(spec.style)) {
            _report.error(spec.where, "unknown style \"" + spec.style + "\"");
            continue;
        }
        // Also catches a picture that the tables' list has already supplied.
        if (!pictureNames.insert(spec.name).second) {
            _report.error(spec.where, "picture \"" + spec.name + "\" is listed twice");
            continue;
        }
        _pictures.push_back(spec);
    }
    // Without a "picture" rule these files keep the defaults of ArtSpec, 40 by 40 units in the
    // "box" style.
    const auto rule = _manifest.rules().find("picture");
    for (const std::string& name : _tables.pictureFiles()) {
        if (pictureNames.count(name)) {
            continue;
        }
        ArtSpec spec;
        spec.name = name;
        if (rule != _manifest.rules().end()) {
            spec.width = rule->second.width;
            spec.height = rule->second.height;
            spec.style = rule->second.style;
        }
        spec.label = ArtManifest::defaultLabel(name);
        spec.where = "tables (picture file)";
        pictureNames.insert(name);
        _pictures.push_back(spec);
    }
}

// The label renderer comes first because the painter keeps a reference to it, and the level pack
// uses it too. If the font cannot be opened, no sheets, pictures, skeleton or levels are made.
void ContentBuild::buildArt() {
    LabelRenderer labels(_options.fontFile);
    if (!labels.ok()) {
        _report.error(_options.fontFile, "cannot open the label font");
        return;
    }
    ArtPainter painter(labels, _options.debugNames);
    SheetBuilder builder(painter, _out, _report, _options.textures);
    for (const auto& [sheet, frames] : _sheets) {
        builder.build(sheet, frames);
    }
    for (const ArtSpec& picture : _pictures) {
        builder.buildPicture(picture);
    }
    SkeletonBuilder skeleton(_tables, painter, _out, _report);
    skeleton.build();
    LevelPack levels(_tables, _out, _report);
    levels.build(_options.assetsDir + "/" + kManifestFolder + "/levels", labels);
}

void ContentBuild::buildFont() {
    std::vector<uint8_t> collection;
    if (!readFileBytes(_options.fontFile, collection)) {
        _report.error(_options.fontFile, "cannot read the font (Debian package fonts-wqy-microhei)");
        return;
    }
    std::string error;
    // Takes face 0 out of the font collection; an empty result means failure, with the reason in
    // error.
    const std::vector<uint8_t> face = FontExtractor::extractFace(collection, 0, error);
    if (face.empty()) {
        _report.error(_options.fontFile, error);
        return;
    }
    _out.write(kFontFile, face);
}

void ContentBuild::copyTextSources() {
    const fs::path root(_options.assetsDir);
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).generic_string();
        // The path is compared as a whole, so only the top-level manifest folder is skipped,
        // together with its levels; a deeper folder of that name is copied.
        if (it->is_directory() && (relative == kManifestFolder)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the copying order the same on every
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        _out.copyFile(fs::relative(file, root).generic_string(), file.string());
    }
}

} // namespace content
