/*
 * Shares one FontAtlas among requests that agree on font file, size in quarter pixels and content
 * scale. A request is converted to pixels, resolved to a full path and looked up by a name built
 * from these values; an atlas is created just on a miss. The map holds one reference to each atlas
 * until the cache is emptied or destroyed.
 */
#include "engine/text/FontAtlasCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/text/FontAtlas.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

std::unique_ptr<FontAtlasCache>& instance() {
    static std::unique_ptr<FontAtlasCache> cache;
    return cache;
}

} // namespace

FontAtlasCache& FontAtlasCache::getInstance() {
    auto& cache = instance();
    if (!cache) {
        cache.reset(new FontAtlasCache());
    }
    return *cache;
}

void FontAtlasCache::destroyInstance() {
    instance().reset();
}

FontAtlasCache::~FontAtlasCache() {
    removeAllAtlases();
}

void FontAtlasCache::removeAllAtlases() {
    // The map is emptied before the first release, so code run by an atlas's destruction finds no
    // half-released entries.
    auto atlases = std::move(_atlases);
    _atlases.clear();
    for (auto& entry : atlases) {
        entry.second->release();
    }
    _unreadable.clear();
    _reported.clear();
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(std::string_view fontFile, float fontSize) {
    const float factor = Director::getInstance().getContentScaleFactor();
    const float scale = factor > 0.0f ? factor : 1.0f;
    const float pixelSize = fontSize * scale;
    // The negated comparison refuses NaN as well as small sizes.
    if (!(pixelSize >= 0.25f) || !std::isfinite(pixelSize)) {
        logAt(LogLevel::Warning, "font: size %.2f of \"%.*s\" is too small to draw", double(fontSize),
              static_cast<int>(fontFile.size()), fontFile.data());
        return nullptr;
    }
    const std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (path.empty()) {
        if (_reported.emplace(fontFile).second) {
            logAt(LogLevel::Warning, "font: no font file \"%.*s\"", static_cast<int>(fontFile.size()), fontFile.data());
        }
        return nullptr;
    }
    // Quarter pixels, as the atlas sizes fonts; the factor is part of the key because pages carry it.
    char key[64];
    // Size 17.5 at factor 2 is 35 pixels and gives "#140@2"; 35.1 pixels also rounds to 140 and
    // shares that atlas.
    std::snprintf(key, sizeof key, "#%ld@%g", std::lround(pixelSize * 4.0f), double(scale));
    const std::string name = path + key;
    if (auto found = _atlases.find(name); found != _atlases.end()) {
        return found->second;
    }
    // One failure at any size rules out the path until removeAllAtlases().
    if (_unreadable.count(path)) {
        return nullptr;
    }
    FontAtlas* atlas = FontAtlas::create(path, pixelSize, scale);
    if (!atlas) {
        logAt(LogLevel::Warning, "font: \"%s\" cannot be opened as a font", path.c_str());
        _unreadable.insert(path);
        return nullptr;
    }
    // create() returns an autoreleased atlas; this reference is the map's, so a caller that keeps
    // the pointer needs its own.
    atlas->retain();
    _atlases.emplace(name, atlas);
    return atlas;
}

size_t FontAtlasCache::bytesHeld() const {
    size_t bytes = 0;
    for (const auto& entry : _atlases) {
        bytes += entry.second->bytesHeld();
    }
    return bytes;
}

std::string FontAtlasCache::resolveSystemFont(std::string_view fontName) const {
    if (!fontName.empty() && FileUtils::getInstance().isFileExist(fontName)) {
        return std::string(fontName);
    }
    return _systemFontFile;
}

} // namespace engine
