// Checks of the built content pack (build/assets) against what the game reads from it: sprite sheets whose frame
// lists parse and hold every frame the manifests promise, the body shapes the kinds ask for, and the files the
// game opens by fixed name. The maps and the skeleton go through the game's loaders in BuiltPackLoadTest.

#include "engine/base/Json.h"
#include "engine/base/Value.h"
#include "engine/io/PlistReader.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/render/TextureArchive.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef KOBORU_BUILT_ASSETS_DIR

namespace {

using engine::Value;
using engine::ValueMap;

// Two roots are in play: kPack holds the built files under test, while kSources holds the
// manifests and tables that say what the pack should contain.
const std::string kPack = KOBORU_BUILT_ASSETS_DIR;
const std::string kSources = KOBORU_ASSET_SOURCES_DIR;

// Returns false only when the file cannot be opened, and then leaves out as it was. An empty file
// counts as read, so callers that need content check it themselves.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Cuts the line at the first " #" and splits the rest at white space: "bag.png 2 # note" gives
// "bag.png" and "2". A # without a space before it stays, so a line that starts with one comes
// back as words and the callers skip it themselves.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find(" #")));
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

// "lock_{00..10}.png" -> lock_00.png ... lock_10.png, as the manifests write numbered frames.
std::vector<std::string> expand(const std::string& name) {
    const size_t open = name.find('{');
    const size_t dots = name.find("..");
    const size_t close = name.find('}');
    // A name without a complete range stands for itself, so callers can pass every name through
    // here.
    if (open == std::string::npos || dots == std::string::npos || close == std::string::npos) {
        return {name};
    }
    // The lower bound is kept as text because its length sets how wide the numbers are padded.
    const std::string first = name.substr(open + 1, dots - open - 1);
    const int to = std::atoi(name.substr(dots + 2, close - dots - 2).c_str());
    std::vector<std::string> out;
    // Both ends are included: "a_{08..10}.png" gives a_08.png, a_09.png and a_10.png. A range
    // whose start is above its end gives an empty list.
    for (int i = std::atoi(first.c_str()); i <= to; ++i) {
        std::string n = std::to_string(i);
        // Pads only when the lower bound is written with a leading zero. "{1..12}" stays unpadded,
        // while "{00..10}" turns 3 into "03" and leaves 10 alone.
        while (first.size() > 1 && first[0] == '0' && n.size() < first.size()) {
            n = "0" + n;
        }
        out.push_back(name.substr(0, open) + n + name.substr(close + 1));
    }
    return out;
}

// The pixel size in a PNG's header.
bool pngSize(const std::string& bytes, int& w, int& h) {
    // A PNG starts with an eight-byte signature that has "PNG" at bytes 1 to 3, followed by the
    // header chunk with the width at byte 16 and the height at byte 20. Fewer than 24 bytes cannot
    // hold both. The picture data itself is not decoded.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return false;
    }
    // The byte goes through uint8_t first, since char may be signed and a value from 0x80 up would
    // otherwise smear ones over the higher bits. The numbers are big-endian: bytes 0, 0, 2, 0 give
    // 2 * 256 = 512.
    const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    w = static_cast<int>((at(16) << 24) | (at(17) << 16) | (at(18) << 8) | at(19));
    h = static_cast<int>((at(20) << 24) | (at(21) << 16) | (at(22) << 8) | at(23));
    return true;
}

// Reads the build's key from text with its numbers separated by commas, one for each word of the
// key. Base 0 lets strtoul take decimal and 0x numbers alike, and numbers beyond the key's size
// are ignored.
engine::xxtea::Key archiveKey() {
    engine::xxtea::Key key{};
    std::string text = KOBORU_PACK_ARCHIVE_KEY;
    for (size_t i = 0; i < key.size() && !text.empty(); ++i) {
        key[i] = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
        const size_t comma = text.find(',');
        // Moves on past the comma; after the last number the text becomes empty, which ends the
        // loop.
        text = comma == std::string::npos ? "" : text.substr(comma + 1);
    }
    return key;
}

struct Sheet {
    // Names are added as they pass their check, so a sheet with a problem may hold part of its
    // frames or none.
    std::set<std::string> frames;
    std::string problem; // empty when the sheet loads
};

// Loads a sheet as the engine would: its frame list, then the texture it names (an archive is unpacked with the
// build's key), and checks that every frame lies inside the texture.
Sheet loadSheet(const std::string& sheet) {
    Sheet result;
    std::string text;
    // The checks run in the order the data depends on: list, metadata, texture, unpacking, size,
    // frames. The first one that fails sets problem and returns, so a sheet reports a single
    // cause.
    if (!readFile(kPack + "/" + sheet + ".plist", text)) {
        result.problem = "no frame list";
        return result;
    }
    const ValueMap root = engine::PlistReader::readMapFromString(text, sheet);
    const auto frames = root.find("frames");
    const auto metadata = root.find("metadata");
    if (frames == root.end() || metadata == root.end() || frames->second.asValueMap().empty()) {
        result.problem = "frame list without frames or metadata";
        return result;
    }
    const ValueMap& meta = metadata->second.asValueMap();
    const auto textureName = meta.find("realTextureFileName");
    const auto format = meta.find("format");
    // The frame and size texts are read below in the layout that goes with format 2, so a sheet
    // that declares another format, or none, is refused before its rectangles are looked at.
    if (textureName == meta.end() || format == meta.end() || format->second.asInt() != 2) {
        result.problem = "metadata lacks the texture name or format 2";
        return result;
    }
    // The texture sits beside the frame list, so the sheet's folder is put before its name:
    // "images/map/map" looks in "images/map/".
    const std::string folder = sheet.substr(0, sheet.rfind('/') + 1);
    std::string texture;
    if (!readFile(kPack + "/" + folder + textureName->second.asString(), texture)) {
        result.problem = "texture " + textureName->second.asString() + " missing";
        return result;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(texture.data());
    if (engine::TextureArchive::isArchive(bytes, texture.size())) {
        std::string error;
        const std::vector<uint8_t> png = engine::TextureArchive::unpack(bytes, texture.size(), archiveKey(), error);
        // An empty result is how a failed unpacking shows; the reason is in error and goes into
        // the message.
        if (png.empty()) {
            result.problem = "archive does not open with the build's key: " + error;
            return result;
        }
        texture.assign(png.begin(), png.end());
    }
    int w = 0;
    int h = 0;
    engine::Size declared;
    // The size in the metadata has to equal the real one exactly. A texture rebuilt at another
    // size under an old list would otherwise pass whenever its frames still happened to fit.
    if (!pngSize(texture, w, h) || !engine::PlistReader::parseSize(meta.at("size").asString(), declared) ||
        declared.width != static_cast<float>(w) || declared.height != static_cast<float>(h)) {
        result.problem = "texture is not a PNG of the declared size";
        return result;
    }
    for (const auto& [name, value] : frames->second.asValueMap()) {
        engine::Rect rect;
        const ValueMap& frame = value.asValueMap();
        const auto r = frame.find("frame");
        // A frame may touch the border, so only an edge beyond it is wrong: in a texture 512 wide,
        // a frame at x = 480 may be 32 wide but not 33.
        if (r == frame.end() || !engine::PlistReader::parseRect(r->second.asString(), rect) || rect.origin.x < 0 ||
            rect.origin.y < 0 || rect.getMaxX() > static_cast<float>(w) || rect.getMaxY() > static_cast<float>(h)) {
            result.problem = "frame " + name + " lies outside the texture";
            return result;
        }
        result.frames.insert(name);
    }
    return result;
}

// Sheet -> frames it must hold, from the art manifest and the tables' picture list; files the manifests promise.
struct Promised {
    std::vector<std::string> sheets;
    // The key is a sheet's name as the manifests write it, which is also its path in the pack
    // without ".plist".
    std::map<std::string, std::vector<std::string>> frames;
    // Pictures that stand alone in the pack, outside any sheet, as paths from the pack's root.
    std::vector<std::string> files;
};

// Gathers the expectations from the manifests. The first two share one layout, where a "sheet"
// line opens a group and the lines after it name its frames; the third is a flat list in which
// each line says where its picture belongs.
Promised promised() {
    Promised p;
    std::string text;
    for (const char* manifest : {"/manifest/sheets.txt", "/manifest/pictures.txt"}) {
        EXPECT_TRUE(readFile(kSources + manifest, text)) << manifest;
        std::istringstream in(text);
        std::string line;
        // Starts empty for each manifest, so the last sheet of one does not collect the first
        // names of the next. Names that come before any "sheet" line count as loose files.
        std::string sheet;
        while (std::getline(in, line)) {
            const std::vector<std::string> w = words(line);
            // The empty test must come first, because w[0] does not exist on a blank line. Comment
            // lines and those that begin with "tables" name no picture.
            if (w.empty() || w[0][0] == '#' || w[0] == "tables") {
                continue;
            }
            if (w[0] == "sheet" && w.size() == 2) {
                sheet = w[1];
                p.sheets.push_back(sheet);
                continue;
            }
            // Only the first word of a line is the name, and it may be a numbered range that
            // stands for several frames. Further words on the line are not used.
            for (const std::string& name : expand(w[0])) {
                (sheet.empty() ? p.files : p.frames[sheet]).push_back(name);
            }
        }
    }
    EXPECT_TRUE(readFile(kSources + "/manifest/table-pictures.txt", text));
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> w = words(line);
        // A usable line has at least three words: the picture first and its place third. Pictures
        // placed as an "attachment" are left out here, as they are neither sheet frames nor loose
        // files; a place of "file" makes a loose file, and any other is taken as a sheet's name.
        if (w.size() < 3 || w[0][0] == '#' || w[2] == "attachment") {
            continue;
        }
        (w[2] == "file" ? p.files : p.frames[w[2]]).push_back(w[0]);
    }
    return p;
}

// Reads the table from the sources and not from the built pack. A table that cannot be read
// records a failure, and parsing then goes on with an empty text.
rapidjson::Document table(const std::string& path) {
    rapidjson::Document doc;
    std::string text;
    EXPECT_TRUE(readFile(kSources + "/" + path, text)) << path;
    engine::json::parse(doc, text, path);
    return doc;
}

// Compares the manifests with the pack in both directions that matter: the promised frames must be
// in their sheets, and no frame name may turn up in more than one sheet.
TEST(BuiltPack, EverySheetLoadsAndHoldsItsFrames) {
    const Promised p = promised();
    // A lower bound, so that a manifest which was not read or lost most of its lines cannot pass
    // with hardly anything checked. Adding sheets needs no change here.
    ASSERT_GE(p.sheets.size(), 29u);
    std::set<std::string> everywhere;
    for (const std::string& sheet : p.sheets) {
        const Sheet loaded = loadSheet(sheet);
        EXPECT_EQ(loaded.problem, "") << sheet;
        // A sheet may be listed without any frames of its own; it must still load, but nothing is
        // asked of its content.
        const auto wanted = p.frames.find(sheet);
        if (wanted != p.frames.end()) {
            for (const std::string& frame : wanted->second) {
                EXPECT_TRUE(loaded.frames.count(frame)) << frame << " missing from " << sheet;
            }
        }
        for (const std::string& frame : loaded.frames) {
            // insert reports false when the name is already there, which means an earlier sheet
            // holds it. Looking a frame up by name alone, as the next test does, needs names that
            // are unique over all sheets.
            EXPECT_TRUE(everywhere.insert(frame).second) << frame << " is in two sheets";
        }
    }
    for (const std::string& file : p.files) {
        std::string bytes;
        int w = 0;
        int h = 0;
        // Loose pictures need only a valid PNG header; no size is expected of them.
        EXPECT_TRUE(readFile(kPack + "/" + file, bytes) && pngSize(bytes, w, h)) << file;
    }
}

// Frames the game's code names itself, so the check does not only trust the manifest.
TEST(BuiltPack, SharedSheetsHoldTheFramesTheScreensName) {
    // Holds the frames of all sheets together, so a frame may move to another sheet without
    // failing this test. Load problems are not looked at here, as the test above reports them, but
    // a sheet that did not load will be missing its names below.
    std::set<std::string> frames;
    for (const std::string& sheet : promised().sheets) {
        const Sheet loaded = loadSheet(sheet);
        frames.insert(loaded.frames.begin(), loaded.frames.end());
    }
    // Numbered animations are represented by a few of their frames, mostly the ends of the run,
    // such as lock_00 and lock_10. The spellings are the exact names to look up, odd ones
    // included, so correcting one here alone would break the match.
    const char* const named[] = {"frame-gray.png",
                                 "frame-light.png",
                                 "frame-light3.png",
                                 "talk-next.png",
                                 "lock_00.png",
                                 "lock_10.png",
                                 "item-click_bubble_00.png",
                                 "item-click_bubble_12.png",
                                 "quest-click_bubble_12.png",
                                 "invincible-time-1.png",
                                 "invincible-time-4.png",
                                 "obstacle-mini-ghost1.png",
                                 "obstacle-mini-ghost3.png",
                                 "bird-1.png",
                                 "bird-5.png",
                                 "dinosaur_00.png",
                                 "dinosaur_13.png",
                                 "dinosaur-carriage_01.png",
                                 "dinosaur-carriage_13.png",
                                 "coin-g-1.png",
                                 "bag.png",
                                 "shop-back.png",
                                 "invincible.png",
                                 "fitting-mall-no..png",
                                 "daliy-quest_daily-task-check-in.png",
                                 "map-point2-mission.png",
                                 "tapir/momlaimo.png",
                                 "star-maps-X.png"};
    for (const char* frame : named) {
        EXPECT_TRUE(frames.count(frame)) << frame;
    }
}

TEST(BuiltPack, BodyShapesCoverEveryCustomKind) {
    // One cache takes the shapes of all the files, so a kind may find its shape in any of them.
    engine::BodyShapeCache shapes;
    for (const char* file :
         {"images/mirrowen/kingdom-of-tapir/object-phy.plist", "images/mirrowen/astronomer/astronomer-phy.plist",
          "images/mirrowen/japandesu/object-phy.plist", "images/mirrowen/prairie/object-phy.plist"}) {
        std::string text;
        // Stops the test at once, since without one of the files the kinds that rely on it would
        // all be reported as missing.
        ASSERT_TRUE(readFile(kPack + "/" + file, text)) << file;
        EXPECT_TRUE(shapes.addShapesWithString(text, file)) << file;
    }
    const rapidjson::Document physical = table("misc/physical.json");
    for (const auto& entry : engine::json::getArray(physical, "info").GetArray()) {
        // Kinds without the flag are not expected to have a shape in these files and are passed
        // over.
        if (!engine::json::getBool(entry, "physics_customize")) {
            continue;
        }
        const std::string name = engine::json::getString(entry, "physical_name");
        const engine::BodyShapeCache::BodyShape* shape = shapes.getShape(name);
        // Has to be an ASSERT, because the next line reads through the pointer.
        ASSERT_NE(shape, nullptr) << name;
        EXPECT_FALSE(shape->fixtures.empty()) << name;
    }
}

// Files the game opens by fixed name: sounds by their kind, the font as a single TrueType face.
TEST(BuiltPack, NamedSoundsShadersParticlesAndFontArePresent) {
    // Pairs each file with the bytes it must begin with, so a file of the wrong type under the
    // right name is caught. A sound listed with "ID3" has to start with its tag, not with bare
    // audio frames, and the shaders have to start with a comment. The font's mark is built with an
    // explicit length of 4, since it begins with a zero byte that would otherwise end the string
    // at once.
    const std::vector<std::pair<std::string, std::string>> files = {{"sounds/koboru-space.mp3", "ID3"},
                                                                    {"sounds/tapir.mp3", "ID3"},
                                                                    {"sounds/japanstyle.mp3", "ID3"},
                                                                    {"sounds/prairie.mp3", "ID3"},
                                                                    {"sounds/coin5.mp3", "ID3"},
                                                                    {"sounds/double-jump.wav", "RIFF"},
                                                                    {"sounds/jump.wav", "RIFF"},
                                                                    {"sounds/injury_coin.wav", "RIFF"},
                                                                    {"sounds/get_item3.wav", "RIFF"},
                                                                    {"sounds/typewriter1.wav", "RIFF"},
                                                                    {"sounds/rocket-fire.wav", "RIFF"},
                                                                    {"sounds/rocket-landing.wav", "RIFF"},
                                                                    {"sounds/rocket-start.wav", "RIFF"},
                                                                    {"shader/BlackShader.fsh", "//"},
                                                                    {"shader/GrayShader.fsh", "//"},
                                                                    {"shader/OutlineShader.fsh", "//"},
                                                                    {"particle_system/sakura.plist", "<?xml"},
                                                                    {"particle_system/award2.plist", "<?xml"},
                                                                    {"fonts/default.ttf", std::string("\0\1\0\0", 4)}};
    for (const auto& [file, magic] : files) {
        std::string bytes;
        // Compares as many bytes as the mark has. A file shorter than its mark compares as unequal
        // and fails, with no read past its end.
        EXPECT_TRUE(readFile(kPack + "/" + file, bytes) && bytes.compare(0, magic.size(), magic) == 0) << file;
    }
}

} // namespace

#endif
