/*
 * Builds a map description from a file or from text in memory, then answers lookups on it. Both
 * entry points end in one parse step, which sets the resource path and scale factor before a
 * TMXParser fills in the rest. Lookups return pointers or references into the map's own
 * containers, so they must not outlive the map.
 */
#include "engine/io/TMXMapInfo.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TMXParser.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Keeps the slash, so a relative name can be appended directly: "maps/a.tmx" gives "maps/", and a
// bare "a.tmx" gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

} // namespace

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    return create(tmxFile, Director::getInstance().getContentScaleFactor());
}

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile, float contentScaleFactor) {
    std::vector<uint8_t> data = FileUtils::getInstance().getDataFromFile(tmxFile);
    if (data.empty()) {
        logAt(LogLevel::Warning, "TMX %s: cannot read the file", tmxFile.c_str());
        return nullptr;
    }
    TMXMapInfo* info = parse(data.data(), data.size(), tmxFile, directoryOf(tmxFile), contentScaleFactor);
    if (info) {
        // Set only for maps loaded from a file; one made from text keeps an empty name.
        info->_tmxFileName = tmxFile;
    }
    return info;
}

TMXMapInfo* TMXMapInfo::createWithXML(std::string_view xml, const std::string& resourcePath, float contentScaleFactor) {
    // Parsing overwrites its buffer, and the view is read-only text owned by the caller, so a copy
    // is parsed.
    std::vector<char> buffer(xml.begin(), xml.end());
    return parse(buffer.data(), buffer.size(), "<memory>", withSlash(resourcePath), contentScaleFactor);
}

TMXMapInfo* TMXMapInfo::parse(void* buffer, size_t size, const std::string& label, const std::string& resourcePath,
                              float contentScaleFactor) {
    auto* info = new TMXMapInfo();
    info->_resourcePath = resourcePath;
    // Objects are divided by the factor: anything but a positive number would turn them into infinities.
    if (std::isfinite(contentScaleFactor) && contentScaleFactor > 0.0f) {
        info->_contentScaleFactor = contentScaleFactor;
    } else {
        logAt(LogLevel::Warning, "TMX %s: content scale factor %g replaced by 1", label.c_str(),
              static_cast<double>(contentScaleFactor));
    }
    TMXParser parser(*info, label);
    // A failed parse releases the half-filled map, so callers see either a complete one or
    // nullptr. On success it is autoreleased, and the caller does not own a reference.
    if (!parser.parse(buffer, size)) {
        info->release();
        return nullptr;
    }
    info->autorelease();
    return info;
}

const TMXTilesetInfo* TMXMapInfo::getTilesetForGid(uint32_t gid) const {
    gid = tmx::gidOf(gid);
    const TMXTilesetInfo* best = nullptr;
    // Scans every tileset, so their order does not matter. With first gids 1 and 101, gid 100
    // picks the first and 150 the second; a gid below every first gid gives nullptr. The tileset's
    // own tile count is not checked.
    for (const auto& tileset : _tilesets) {
        if (tileset.firstGid <= gid && (!best || tileset.firstGid > best->firstGid)) {
            best = &tileset;
        }
    }
    return best;
}

const ValueMap& TMXMapInfo::getTilePropertiesForGid(uint32_t gid) const {
    // Static so that the returned reference stays valid when the tile has no entry.
    static const ValueMap kEmpty;
    const auto it = _tileProperties.find(tmx::gidOf(gid));
    return it == _tileProperties.end() ? kEmpty : it->second;
}

const TMXLayerInfo* TMXMapInfo::getLayer(const std::string& name) const {
    for (const auto& layer : _layers) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::getObjectGroup(const std::string& name) const {
    for (const auto& group : _objectGroups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

} // namespace engine
