/*
 * Collects what the data tables name and keeps it in the members of one TableScan. scan runs the
 * readers in a fixed order; those for JSON load their file through loadJson and skip entries of
 * the wrong type. Picture names go through addPicture, except photos in talk scripts and the
 * entries of the text list, which are stored directly. The readers add to the members and clear
 * nothing, so a second scan of the same object would list clothes and levels twice.
 */
#include "TableScan.h"

#include "ArtManifest.h"
#include "OutputTree.h"

#include "engine/base/Json.h"

#include <filesystem>
#include <fstream>
#include <utility>

namespace content {

namespace json = engine::json;

namespace {

// Returns true only when the root is an object, which lets the callers use GetObject without a
// check of their own. Both failures are warnings, so the remaining tables are still read.
bool loadJson(const std::string& file, rapidjson::Document& document, Report& report) {
    std::string text;
    if (!readFileText(file, text)) {
        report.warning(file, "not there yet; the pictures and maps it would ask for are left out");
        return false;
    }
    if (!json::parse(document, text, file) || !document.IsObject()) {
        report.warning(file, "does not parse as a JSON object; left out");
        return false;
    }
    return true;
}

// 0 means none of the three worn types; scanItems then records no clothes.
int itemTypeCode(const std::string& type) {
    if (type == "clothes-hat") {
        return 6;
    }
    if (type == "clothes-foot") {
        return 7;
    }
    if (type == "clothes-neck") {
        return 8;
    }
    return 0;
}

} // namespace

// Puts a name either into the file set or into the frame map. Names that start with "images/" are
// files, and their category is dropped. Empty names are ignored, so callers can pass on a field
// without checking it.
void TableScan::addPicture(const std::string& name, const std::string& category) {
    if (name.empty()) {
        return;
    }
    if (name.rfind("images/", 0) == 0) {
        _pictureFiles.insert(name);
        return;
    }
    // The first table to name a frame decides what it shows.
    _frames.emplace(name, category);
}

void TableScan::scan(const std::string& assetsDir, Report& report) {
    scanItems(assetsDir + "/misc/item.json", report);
    scanPhysical(assetsDir + "/misc/physical.json", report);
    scanLevels(assetsDir + "/misc/level.json", report);
    scanVisits(assetsDir + "/misc/visit.json", report);
    scanTalks(assetsDir + "/story/chapter1.json", report);
    scanTalks(assetsDir + "/story/quest.json", report);
    scanProperties(assetsDir + "/story/chapter1_property.json", report);
    scanPictureList(assetsDir + "/manifest/table-pictures.txt", report);
}

void TableScan::scanItems(const std::string& file, Report& report) {
    rapidjson::Document doc;
    if (!loadJson(file, doc, report)) {
        return;
    }
    for (const auto& m : std::as_const(doc).GetObject()) {
        if (!m.value.IsObject()) {
            continue;
        }
        const std::string picture = json::getString(m.value, "picture");
        addPicture(picture, "item");
        const int code = itemTypeCode(json::getString(m.value, "type"));
        if (code != 0) {
            // The member name serves as the id; atoi makes it 0 when it does not start with a
            // number.
            _clothes.push_back({std::atoi(m.name.GetString()), code, picture});
        }
    }
}

void TableScan::scanPhysical(const std::string& file, Report& report) {
    rapidjson::Document doc;
    if (!loadJson(file, doc, report)) {
        return;
    }
    // rapidjson allows GetArray only on an array, so the type is tested before the loop.
    const rapidjson::Value& info = json::getArray(doc, "info");
    if (!info.IsArray()) {
        return;
    }
    for (const auto& entry : info.GetArray()) {
        if (!entry.IsObject()) {
            continue;
        }
        Kind kind;
        kind.kbid = json::getInt(entry, "kbid");
        kind.picture = json::getString(entry, "picture");
        kind.physicalName = json::getString(entry, "physical_name");
        const rapidjson::Value* custom = json::member(entry, "physics_customize");
        kind.customShape = custom && custom->IsBool() && custom->GetBool();
        kind.categoryBits = json::getInt(entry, "physics_category_bits");
        kind.animationName = json::getString(entry, "animation_name");
        kind.animationFrames = json::getInt(entry, "animation_max_index");
        addPicture(kind.picture, "object");
        if (!kind.animationName.empty()) {
            // Frames count from 1: the name "run" with 3 frames adds run1.png, run2.png and
            // run3.png. A count of 0 adds none.
            for (int i = 1; i <= kind.animationFrames; ++i) {
                addPicture(kind.animationName + std::to_string(i) + ".png", "object");
            }
        }
        // A later entry with the same kbid replaces the earlier one, the opposite of addPicture.
        // The pictures of both stay listed.
        _kinds[kind.kbid] = kind;
    }
}

void TableScan::scanLevels(const std::string& file, Report& report) {
    rapidjson::Document doc;
    if (!loadJson(file, doc, report)) {
        return;
    }
    for (const auto& m : std::as_const(doc).GetObject()) {
        if (!m.value.IsObject()) {
            continue;
        }
        Level level;
        level.key = m.name.GetString();
        level.section = json::getString(m.value, "section");
        level.type = json::getString(m.value, "type");
        // The npcs keep the order of these keys. Empty ones are left out, so a position in
        // level.npcs does not tell which key it came from.
        for (const char* key : {"npcid", "npc1", "npc2", "npc3"}) {
            const std::string npc = json::getString(m.value, key);
            if (!npc.empty()) {
                level.npcs.push_back(npc);
            }
        }
        _levels.push_back(level);
    }
}

void TableScan::scanVisits(const std::string& file, Report& report) {
    rapidjson::Document doc;
    if (!loadJson(file, doc, report)) {
        return;
    }
    for (const auto& m : std::as_const(doc).GetObject()) {
        if (m.value.IsObject()) {
            addPicture(json::getString(m.value, "picture"), "visit");
        }
    }
}

// Walks the whole tree with its own stack instead of recursion, so deep nesting does not use up
// the call stack. The pointers refer to values inside doc, which must stay alive and unchanged
// until the loop ends. The order of the visits does not matter, as all frames found here get the
// same category.
void TableScan::scanTalks(const std::string& file, Report& report) {
    rapidjson::Document doc;
    if (!loadJson(file, doc, report)) {
        return;
    }
    // Talk lines sit at different depths in the story and quest files; any object with line members counts.
    std::vector<const rapidjson::Value*> pending = {&doc};
    while (!pending.empty()) {
        const rapidjson::Value* v = pending.back();
        pending.pop_back();
        if (v->IsArray()) {
            for (const auto& item : v->GetArray()) {
                pending.push_back(&item);
            }
            continue;
        }
        if (!v->IsObject()) {
            continue;
        }
        addPicture(json::getString(*v, "tachie1"), "portrait");
        addPicture(json::getString(*v, "tachie2"), "portrait");
        addPicture(json::getString(*v, "npc_picture"), "portrait");
        // For script 4 the text names a picture file. It goes straight into the set, so it counts
        // as a file even without the "images/" prefix.
        if (json::getInt(*v, "script") == 4) {
            const std::string photo = json::getString(*v, "text");
            if (!photo.empty()) {
                _pictureFiles.insert(photo);
            }
        }
        // Only objects and arrays can hold further lines, so plain values are not queued. Array
        // items are queued unchecked and dropped by the type test above.
        for (const auto& m : v->GetObject()) {
            if (m.value.IsObject() || m.value.IsArray()) {
                pending.push_back(&m.value);
            }
        }
    }
}

void TableScan::scanProperties(const std::string& file, Report& report) {
    rapidjson::Document doc;
    if (!loadJson(file, doc, report)) {
        return;
    }
    for (const auto& m : std::as_const(doc).GetObject()) {
        if (!m.value.IsObject()) {
            continue;
        }
        const std::string layer = json::getString(m.value, "tmx_layer");
        if (!layer.empty()) {
            _dialogLayers[m.name.GetString()] = layer;
        }
    }
}

// A line such as "cap.png 64x32 attachment cat red cap" gives a 64 by 32 picture for the skeleton
// "cat" with the note "red cap". A malformed line costs a warning and the reading goes on. Entries
// keep the order of the list, and duplicates are kept too.
void TableScan::scanPictureList(const std::string& file, Report& report) {
    std::ifstream in(file);
    if (!in) {
        report.warning(file, "not there yet; only pictures found in the tables themselves are drawn");
        return;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = "manifest/table-pictures.txt:" + std::to_string(lineNumber);
        const std::vector<std::string> words = splitManifestLine(line);
        if (words.empty()) {
            continue;
        }
        ListedPicture picture;
        picture.name = words[0];
        picture.where = where;
        float w = 0;
        float h = 0;
        if (words.size() < 3 || !parseSize(words[1], w, h)) {
            report.warning(where, "expected \"<name> <width>x<height> <sheet|file|attachment skeleton> [note]\"");
            continue;
        }
        picture.pixelWidth = static_cast<int>(w);
        picture.pixelHeight = static_cast<int>(h);
        // Index of the first note word. An attachment uses one word more than a sheet or file, the
        // skeleton's name, so its note starts at 4.
        size_t noteFrom = 3;
        if (words[2] == "file") {
            picture.place = ListedPicture::Place::File;
        } else if (words[2] == "attachment" && words.size() >= 4) {
            picture.place = ListedPicture::Place::Attachment;
            picture.target = words[3];
            noteFrom = 4;
        } else {
            picture.target = words[2];
        }
        for (size_t i = noteFrom; i < words.size(); ++i) {
            picture.note += (picture.note.empty() ? "" : " ") + words[i];
        }
        _listed.push_back(picture);
    }
}

} // namespace content
