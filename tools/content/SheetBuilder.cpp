/*
 * Turns a list of art specs into a texture and the frame list that locates each picture in it.
 * Every spec is painted and cut to its visible rectangle; SheetPacker places the cuts, and the
 * frame list joins those places with the trim data by frame name. An empty list or a failed
 * packing is reported and ends the build before anything is written. A failed write only makes the
 * result false, and the remaining files are still attempted.
 */
#include "SheetBuilder.h"

#include "FrameTrim.h"
#include "Plist.h"
#include "PngEncoder.h"
#include "SheetPacker.h"

#include "engine/render/TextureArchive.h"

#include <map>

namespace content {

namespace {

// What trimming removed, kept so the frame list can describe the picture at its full size.
struct Trimmed {
    FrameTrim::Rect rect;
    int width = 0; // the whole picture
    int height = 0;
};

// "a/b" gives "b"; the frame list names its texture without a directory.
std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool SheetBuilder::build(const std::string& sheet, const std::vector<ArtSpec>& frames) {
    if (frames.empty()) {
        _report.error(sheet, "sheet has no frames");
        return false;
    }
    // Each frame is packed trimmed of its transparent margins: quads then cover only pixels that show.
    std::map<std::string, Image> painted;
    std::map<std::string, Trimmed> trims;
    std::vector<SheetPacker::Item> items;
    for (const ArtSpec& spec : frames) {
        const Image image = _painter.paint(spec);
        const FrameTrim::Rect rect = FrameTrim::visibleRect(image.pixels().data(), image.width(), image.height());
        Image trimmed(rect.width, rect.height);
        // The negative position moves the visible rectangle's corner to 0,0: a rectangle at 5,3 is
        // copied with -5,-3.
        trimmed.copyFrom(image, -rect.x, -rect.y);
        items.push_back({spec.name, rect.width, rect.height, 0, 0});
        painted.emplace(spec.name, std::move(trimmed));
        trims.emplace(spec.name, Trimmed{rect, image.width(), image.height()});
    }
    int width = 0;
    int height = 0;
    if (!SheetPacker::pack(items, width, height)) {
        _report.error(sheet, "frames do not fit on one " + std::to_string(SheetPacker::kMaxSide) +
                                 "-pixel texture; split the sheet");
        return false;
    }
    const Image texture = SheetPacker::compose(items, painted, width, height);

    const std::vector<uint8_t> png = PngEncoder::encode(texture);
    bool ok = true;
    std::string textureName = baseName(sheet) + ".png";
    // The archive holds the finished PNG bytes, and the frame list then names the archive even if
    // the PNG is written too.
    if (_options.archiveKey) {
        ok = _out.write(sheet + ".pvr.ccz", engine::TextureArchive::pack(png, *_options.archiveKey));
        textureName = baseName(sheet) + ".pvr.ccz";
    }
    if (!_options.archiveKey || _options.keepPng) {
        // The write stands before ok so that an earlier failure cannot skip it.
        ok = _out.write(sheet + ".png", png) && ok;
    }

    Plist framesDict = Plist::dict();
    std::map<std::string, const SheetPacker::Item*> byName;
    for (const SheetPacker::Item& item : items) {
        // Points into items, which must not be resized or sorted from here on; the map puts the
        // frames in name order.
        byName[item.name] = &item;
    }
    for (const auto& [name, item] : byName) {
        const Trimmed& trim = trims.at(name);
        const FrameTrim::Offset offset = FrameTrim::offsetOf(trim.rect, trim.width, trim.height);
        Plist frame = Plist::dict();
        frame.set("frame", Plist::string(plistRect(item->x, item->y, item->width, item->height)));
        frame.set("offset", Plist::string(plistPoint(offset.x, offset.y)));
        frame.set("rotated", Plist::boolean(false));
        frame.set("sourceColorRect",
                  Plist::string(plistRect(trim.rect.x, trim.rect.y, trim.rect.width, trim.rect.height)));
        frame.set("sourceSize", Plist::string(plistPoint(trim.width, trim.height)));
        framesDict.set(name, std::move(frame));
    }
    Plist metadata = Plist::dict();
    metadata.set("format", Plist::integer(2));
    metadata.set("realTextureFileName", Plist::string(textureName));
    metadata.set("size", Plist::string(plistPoint(width, height)));
    metadata.set("textureFileName", Plist::string(textureName));
    Plist root = Plist::dict();
    root.set("frames", std::move(framesDict));
    root.set("metadata", std::move(metadata));
    return _out.write(sheet + ".plist", root.document()) && ok;
}

// The name serves as the output path unchanged, and an archiveKey has no effect here.
bool SheetBuilder::buildPicture(const ArtSpec& picture) {
    return _out.write(picture.name, PngEncoder::encode(_painter.paint(picture)));
}

} // namespace content
