/*
 * Indexes which sprite sheet holds each frame name and reports damaged or missing sheets on the
 * way. Load walks the plists under the images folder, files their frame names in _frames, gathers
 * the textures each list may use and has PackFileCheck::texture test them, then looks for the
 * start-up sheets of SharedSheets. sheetOf and the header's queries answer from what the last Load
 * left, so they find nothing before it.
 */
#include "lint/SpriteFrameIndex.h"

#include "engine/io/PlistReader.h"
#include "lint/LintRules.h"
#include "lint/PackFileCheck.h"

#include <algorithm>

namespace {

constexpr std::string_view kImagesFolder = "images/";
constexpr std::string_view kPlistSuffix = ".plist";
constexpr std::string_view kBodyShapeSuffix = "-phy.plist";
constexpr const char* kArchiveSuffix = ".pvr.ccz";
constexpr const char* kPngSuffix = ".png";

// The size test comes first: with a text shorter than the tail the subtraction would wrap around
// and substr would throw.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The texture the frame list names in its metadata, beside the list, as the sprite-frame cache looks for it.
std::string textureNamedBy(const engine::ValueMap& root, const std::string& file) {
    const auto metadata = root.find("metadata");
    if (metadata == root.end() || metadata->second.getType() != engine::Value::Type::MAP) {
        return {};
    }
    const engine::ValueMap& fields = metadata->second.asValueMap();
    // realTextureFileName wins when both keys are usable; one that is absent, empty or not a
    // string falls through to the next.
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        const auto name = fields.find(key);
        if (name != fields.end() && name->second.getType() == engine::Value::Type::STRING &&
            !name->second.asString().empty()) {
            // For images/item/item-1.plist naming item-1.png, the last slash is at index 11, so
            // the first 12 characters are kept and the result is images/item/item-1.png.
            return file.substr(0, file.rfind('/') + 1) + name->second.asString();
        }
    }
    return {};
}

} // namespace

const std::vector<std::string>& SpriteFrameIndex::SharedSheets() {
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<std::string> sheets = [] {
        std::vector<std::string> names{"images/icon/icon", "images/visit/visit", "images/map/map"};
        for (int i = 1; i <= 8; ++i) {
            names.push_back("images/item/item-" + std::to_string(i));
        }
        for (int i = 1; i <= 3; ++i) {
            names.push_back("images/common/common-" + std::to_string(i));
        }
        names.push_back("images/mirrowen/common/common");
        for (int i = 1; i <= 6; ++i) {
            names.push_back("images/mirrowen/tachie/tachie-" + std::to_string(i));
        }
        names.insert(names.end(),
                     {"images/mirrowen/japandesu/japandesu-1", "images/mirrowen/japandesu/japandesu-2",
                      "images/mirrowen/astronomer/astronomer", "images/mirrowen/prairie/prairie-1",
                      "images/mirrowen/prairie/prairie-2", "images/mirrowen/kingdom-of-tapir/object-1",
                      "images/mirrowen/kingdom-of-tapir/object-2", "images/mirrowen/kingdom-of-tapir/animal"});
        return names;
    }();
    return sheets;
}

void SpriteFrameIndex::Load(const ContentPack& pack, LintReport& report) {
    _frames.clear();
    _sheetCount = 0;
    for (const std::string& file : pack.list(kImagesFolder, kPlistSuffix)) {
        // Body-shape files end in .plist as well, so the listing's suffix does not keep them out.
        if (endsWith(file, kBodyShapeSuffix)) {
            continue;
        }
        const std::string sheet = file.substr(0, file.size() - kPlistSuffix.size());
        const engine::ValueMap root = engine::PlistReader::readMapFromFile(file);
        const auto frames = root.find("frames");
        if (frames == root.end() || frames->second.getType() != engine::Value::Type::MAP) {
            report.Add(file, "", lint_rule::kSheet, "is not a frame list (no \"frames\" dictionary)");
            continue;
        }
        // A list with an empty dictionary still counts as a sheet and still has its textures
        // checked; a file without the dictionary does neither.
        ++_sheetCount;
        if (frames->second.asValueMap().empty()) {
            report.Add(file, "", lint_rule::kSheet, "holds no frames");
        }
        for (const auto& [name, frame] : frames->second.asValueMap()) {
            // emplace leaves an existing entry alone, so a name held by two sheets stays with the
            // sheet listed first and counts once in frameCount.
            _frames.emplace(name, sheet);
        }
        // The loader takes the first of these that decodes; one that does not is damage all the same.
        std::vector<std::string> textures;
        const std::string named = textureNamedBy(root, file);
        // When the metadata names the sheet's own .png, that path comes up twice among the
        // candidates; the find keeps it from being decoded and reported twice.
        for (const std::string& texture : {named, sheet + kArchiveSuffix, sheet + kPngSuffix}) {
            if (pack.exists(texture) && std::find(textures.begin(), textures.end(), texture) == textures.end()) {
                textures.push_back(texture);
            }
        }
        if (textures.empty()) {
            report.Add(file, "", lint_rule::kSheet,
                       "has no texture (" + sheet + kArchiveSuffix + " or " + sheet + kPngSuffix + ")");
        }
        for (const std::string& texture : textures) {
            if (const std::string problem = PackFileCheck::texture(pack.read(texture)); !problem.empty()) {
                report.Add(texture, "", lint_rule::kDecode, "texture of " + file + " " + problem);
            }
        }
    }
    // Only the list file is looked for here; textures are the business of the loop above.
    for (const std::string& sheet : SharedSheets()) {
        if (!pack.exists(sheet + std::string(kPlistSuffix))) {
            report.Add(sheet + std::string(kPlistSuffix), "", lint_rule::kMissingFile,
                       "shared sprite sheet loaded at start is missing");
        }
    }
}

std::string SpriteFrameIndex::sheetOf(std::string_view name) const {
    const auto it = _frames.find(std::string(name));
    return it == _frames.end() ? std::string{} : it->second;
}
