/*
 * Reads sprite-sheet frame lists and keeps their frames by name, with a reference held for each. A
 * list given by file name is resolved to its full path, parsed, matched with a texture and passed
 * to addFrames(), which turns its entries into frames; lists given as a dictionary or text go
 * straight to addFrames(). The full path is the key for loaded lists, for the names each one added
 * and for its texture file, so these records must be updated together. Preloading looks for
 * textures in the same order as loading, but registers no frames.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {

namespace {

// The pointer is empty until getInstance() first fills it and again after destroyInstance(), so a
// later getInstance() starts with an empty cache.
std::unique_ptr<SpriteFrameCache>& instance() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

// A missing key reads as the null value, which lets callers chain lookups through nested
// dictionaries. The result refers into the map, so the map must outlive it.
const Value& member(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

// NaN and infinity become 0, so they cannot spread into rects and sizes.
float number(const ValueMap& map, const char* key) {
    const float v = member(map, key).asFloat();
    return std::isfinite(v) ? v : 0.0f;
}

Rect rectOf(const ValueMap& map, const char* key) {
    Rect r;
    PlistReader::parseRect(member(map, key).asString(), r);
    return r;
}

Vec2 pointOf(const ValueMap& map, const char* key) {
    Vec2 p;
    PlistReader::parsePoint(member(map, key).asString(), p);
    return p;
}

Size sizeOf(const ValueMap& map, const char* key) {
    Size s;
    PlistReader::parseSize(member(map, key).asString(), s);
    return s;
}

// One frame entry in texture pixels, in the same form whichever list format it came from.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    bool hasAnchor = false;
    Vec2 anchor;
    std::vector<std::string> aliases;
};

// Callers check that the format is 0 to 3 first, so the default branch handles format 3. Format 0
// stores separate numbers, the others strings to be parsed; rotation is read in formats 2 and 3,
// anchors and aliases in format 3.
FrameData readFrame(const ValueMap& frame, int format) {
    FrameData d;
    switch (format) {
    case 0:
        d.rect = Rect{number(frame, "x"), number(frame, "y"), number(frame, "width"), number(frame, "height")};
        d.offset = Vec2{number(frame, "offsetX"), number(frame, "offsetY")};
        d.original = Size{std::fabs(number(frame, "originalWidth")), std::fabs(number(frame, "originalHeight"))};
        break;
    case 1:
    case 2:
        d.rect = rectOf(frame, "frame");
        d.rotated = format == 2 && member(frame, "rotated").asBool();
        d.offset = pointOf(frame, "offset");
        d.original = sizeOf(frame, "sourceSize");
        break;
    default: {
        const Rect textureRect = rectOf(frame, "textureRect");
        const Size spriteSize = sizeOf(frame, "spriteSize");
        // The size comes from spriteSize, and the size inside textureRect is ignored.
        d.rect = Rect{textureRect.origin, spriteSize};
        d.rotated = member(frame, "textureRotated").asBool();
        d.offset = pointOf(frame, "spriteOffset");
        d.original = sizeOf(frame, "spriteSourceSize");
        if (frame.count("anchor")) {
            // An anchor that does not parse counts as absent, so sprites keep their own.
            d.hasAnchor = PlistReader::parsePoint(member(frame, "anchor").asString(), d.anchor);
        }
        for (const Value& alias : member(frame, "aliases").asValueVector()) {
            if (!alias.asString().empty()) {
                d.aliases.push_back(alias.asString());
            }
        }
        break;
    }
    }
    // An untrimmed frame may leave its original size out.
    if (d.original.width <= 0.0f || d.original.height <= 0.0f) {
        d.original = d.rect.size;
    }
    return d;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/icons.plist" gives "ui/",
// and a path without a slash gives an empty string.
std::string directoryOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string withoutExtension(std::string_view path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name: "v1.2/icons" stays whole, while
    // "ui/icons.plist" becomes "ui/icons".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::string(path);
    }
    return std::string(path.substr(0, dot));
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    auto& cache = instance();
    if (!cache) {
        cache.reset(new SpriteFrameCache());
    }
    return *cache;
}

void SpriteFrameCache::destroyInstance() {
    instance().reset();
}

// The map holds plain pointers, so clearing it alone would not drop the references taken in
// addSpriteFrame().
SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

// realTextureFileName wins over textureFileName. The name is tried next to the list first, then as
// given. If neither exists the path beside the list is still returned, so callers must check for
// the file themselves. Empty means the list names no texture.
std::string SpriteFrameCache::textureFileNamedBy(const ValueMap& dictionary, std::string_view plistPath) {
    const ValueMap& metadata = member(dictionary, "metadata").asValueMap();
    std::string name = member(metadata, "realTextureFileName").asString();
    if (name.empty()) {
        name = member(metadata, "textureFileName").asString();
    }
    if (name.empty()) {
        return {};
    }
    const std::string beside = directoryOf(plistPath) + name;
    FileUtils& files = FileUtils::getInstance();
    if (files.isFileExist(beside)) {
        return beside;
    }
    return files.isFileExist(name) ? name : beside;
}

// Best candidate first: the texture the list names, if any, then the list's own name with other
// extensions. For "ui/icons.plist" these are "ui/icons.pvr.ccz" and "ui/icons.png". Existence is
// left to the caller to check.
std::vector<std::string> SpriteFrameCache::textureCandidates(const ValueMap& dictionary, const std::string& plistPath) {
    std::vector<std::string> candidates;
    if (std::string named = textureFileNamedBy(dictionary, plistPath); !named.empty()) {
        candidates.push_back(std::move(named));
    }
    const std::string base = withoutExtension(plistPath);
    candidates.push_back(base + ".pvr.ccz");
    candidates.push_back(base + ".png");
    return candidates;
}

void SpriteFrameCache::preloadTexturesOf(const std::vector<std::string>& plists) {
    FileUtils& files = FileUtils::getInstance();
    std::vector<TextureCache::PreloadFile> textures;
    for (const std::string& plist : plists) {
        const std::string path = files.fullPathForFilename(plist);
        // Lists that cannot be found or are already loaded have nothing to preload.
        if (path.empty() || _loadedFiles.count(path)) {
            continue;
        }
        const ValueMap dictionary = PlistReader::readMapFromFile(path);
        for (const std::string& candidate : textureCandidates(dictionary, path)) {
            if (files.isFileExist(candidate)) {
                const Size used = usedSizeOf(dictionary);
                // Rounded up, so a fractional edge still falls inside the size passed on.
                textures.push_back(
                    {candidate, static_cast<int>(std::ceil(used.width)), static_cast<int>(std::ceil(used.height))});
                // One texture per list: the first candidate that exists, which is also the first
                // one loadTextureOfList() tries.
                break;
            }
        }
    }
    TextureCache::getInstance().preloadFiles(textures);
}

// Measures how far the frames reach from the sheet's top-left corner, in pixels. A rotated 30 x 80
// frame at (100, 50) covers 80 x 30 and so reaches (180, 80). An empty list or an unsupported
// format gives zero.
Size SpriteFrameCache::usedSizeOf(const ValueMap& dictionary) {
    const ValueMap& frames = member(dictionary, "frames").asValueMap();
    const int format = member(member(dictionary, "metadata").asValueMap(), "format").asInt();
    if (frames.empty() || format < 0 || format > 3) {
        return Size::ZERO;
    }
    float right = 0.0f, bottom = 0.0f;
    for (const auto& entry : frames) {
        const FrameData d = readFrame(entry.second.asValueMap(), format);
        // A rotated frame lies on its side in the sheet.
        const float w = d.rotated ? d.rect.size.height : d.rect.size.width;
        const float h = d.rotated ? d.rect.size.width : d.rect.size.height;
        if (w <= 0.0f || h <= 0.0f) {
            continue;
        }
        right = std::max(right, d.rect.origin.x + w);
        bottom = std::max(bottom, d.rect.origin.y + h);
    }
    return Size{right, bottom};
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist) {
    // The cast selects the texture overload; a bare nullptr could also convert to a string_view.
    return addSpriteFramesWithFile(plist, static_cast<Texture2D*>(nullptr));
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist, std::string_view textureFile) {
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (!texture) {
        logAt(LogLevel::Warning, "sprite frames: no texture \"%.*s\" for \"%.*s\"",
              static_cast<int>(textureFile.size()), textureFile.data(), static_cast<int>(plist.size()), plist.data());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist, Texture2D* texture) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(plist);
    if (path.empty()) {
        logAt(LogLevel::Warning, "sprite frames: \"%.*s\" not found", static_cast<int>(plist.size()), plist.data());
        return false;
    }
    // Different spellings that resolve to one path count as the same list. A texture passed for a
    // list already loaded is not used.
    if (_loadedFiles.count(path)) {
        return true;
    }
    const ValueMap dictionary = PlistReader::readMapFromFile(path);
    if (member(dictionary, "frames").asValueMap().empty()) {
        logAt(LogLevel::Warning, "sprite frames: \"%s\" holds no frame list", path.c_str());
        return false;
    }
    // Stays empty when the caller supplies the texture, and getTextureFileOfList() then returns an
    // empty string for this list.
    std::string textureFile;
    if (!texture) {
        texture = loadTextureOfList(dictionary, path, false, textureFile);
        if (!texture) {
            return false;
        }
    }
    if (!addFrames(dictionary, texture, path)) {
        return false;
    }
    // Recorded only after frames were added, so a list that failed can be tried again.
    _loadedFiles.insert(path);
    _textureOfFile[path] = textureFile;
    return true;
}

// Goes on to the next candidate when one is missing or fails to load, and logs an error only when
// none is left. The out parameter is written on success alone. With reload set, the texture cache
// is asked to reload the file instead of adding it.
Texture2D* SpriteFrameCache::loadTextureOfList(const ValueMap& dictionary, const std::string& path, bool reload,
                                               std::string& file) {
    FileUtils& files = FileUtils::getInstance();
    TextureCache& textures = TextureCache::getInstance();
    for (const std::string& candidate : textureCandidates(dictionary, path)) {
        if (!files.isFileExist(candidate)) {
            continue;
        }
        if (Texture2D* texture = reload ? textures.reloadTexture(candidate) : textures.addImage(candidate)) {
            file = files.fullPathForFilename(candidate);
            return texture;
        }
    }
    logAt(LogLevel::Error, "sprite frames: no loadable texture for \"%s\" (tried the named file, .pvr.ccz, .png)",
          path.c_str());
    return nullptr;
}

// The list and its texture are checked before any old frame is removed, so a failure in those
// steps leaves the cache as it was. Sprites showing an old frame hold their own reference to it
// and keep it until they are given a new one.
bool SpriteFrameCache::reloadSpriteFramesWithFile(std::string_view plist) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    if (path.empty()) {
        logAt(LogLevel::Warning, "sprite frames: \"%.*s\" not found", static_cast<int>(plist.size()), plist.data());
        return false;
    }
    const ValueMap dictionary = PlistReader::readMapFromFile(path);
    const int format = member(member(dictionary, "metadata").asValueMap(), "format").asInt();
    if (member(dictionary, "frames").asValueMap().empty() || format < 0 || format > 3) {
        logAt(LogLevel::Warning, "sprite frames: \"%s\" holds no frame list we read; its old frames stay",
              path.c_str());
        return false;
    }
    std::string textureFile;
    Texture2D* texture = loadTextureOfList(dictionary, path, true, textureFile);
    if (!texture) {
        return false;
    }
    // Old frames must go first, because addFrames() skips names that are still held.
    removeSpriteFramesFromFile(path);
    if (!addFrames(dictionary, texture, path)) {
        return false;
    }
    _loadedFiles.insert(path);
    _textureOfFile[path] = textureFile;
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture) {
    // With no source the frames belong to no file, so removeSpriteFramesFromFile() cannot find
    // them; they go by name or with removeSpriteFrames().
    return addFrames(dictionary, texture, {});
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(std::string_view plistText, Texture2D* texture) {
    return addFrames(PlistReader::readMapFromString(plistText, "frame list"), texture, {});
}

// Returns true if at least one name is usable afterwards, so a list whose names are all held
// already still succeeds. One bad entry is logged and skipped without stopping the rest.
bool SpriteFrameCache::addFrames(const ValueMap& dictionary, Texture2D* texture, const std::string& source) {
    const ValueMap& frames = member(dictionary, "frames").asValueMap();
    if (frames.empty() || !texture) {
        return false;
    }
    const int format = member(member(dictionary, "metadata").asValueMap(), "format").asInt();
    if (format < 0 || format > 3) {
        logAt(LogLevel::Warning, "sprite frames: unsupported frame-list format %d in \"%s\"", format, source.c_str());
        return false;
    }
    size_t usable = 0; // added, or already held under that name
    for (const auto& [name, value] : frames) {
        if (_frames.count(name)) {
            // The sheet loaded first keeps a name that two sheets share.
            ++usable;
            continue;
        }
        const FrameData d = readFrame(value.asValueMap(), format);
        if (d.rect.size.width < 0.0f || d.rect.size.height < 0.0f) {
            logAt(LogLevel::Warning, "sprite frames: frame \"%s\" has a negative size; skipped", name.c_str());
            continue;
        }
        // List values are already in pixels, so they go in unscaled.
        SpriteFrame* frame = SpriteFrame::createWithTextureInPixels(texture, d.rect, d.rotated, d.offset, d.original);
        if (d.hasAnchor) {
            frame->setAnchorPoint(d.anchor);
        }
        addSpriteFrame(frame, name);
        for (const std::string& alias : d.aliases) {
            // emplace keeps an existing entry, so the first frame to claim an alias holds it.
            _aliases.emplace(alias, name);
        }
        if (!source.empty()) {
            // Names skipped above are not recorded here, so removing this list leaves them to the
            // sheet that brought them.
            _framesOfFile[source].insert(name);
        }
        ++usable;
    }
    return usable > 0;
}

// Real names win over aliases. An alias whose frame has been removed gives null. The pointer is
// borrowed: a caller that keeps the frame must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    if (auto it = _frames.find(name); it != _frames.end()) {
        return it->second;
    }
    if (auto alias = _aliases.find(name); alias != _aliases.end()) {
        if (auto it = _frames.find(alias->second); it != _frames.end()) {
            return it->second;
        }
    }
    return nullptr;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        return;
    }
    // Taken before the old frame is released, so adding the same frame again under its name does
    // not free it.
    frame->retain();
    auto [it, inserted] = _frames.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    if (auto it = _frames.find(name); it != _frames.end()) {
        it->second->release();
        _frames.erase(it);
    } else if (auto alias = _aliases.find(name); alias != _aliases.end()) {
        // Copied because erasing the alias destroys the string. Removing by alias thus removes the
        // frame itself.
        const std::string target = alias->second;
        _aliases.erase(alias);
        removeSpriteFrameByName(target);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plist) {
    std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    if (path.empty()) {
        // A list file that no longer resolves may still be registered, so the given string is
        // tried as the key.
        path = std::string(plist);
    }
    if (auto it = _framesOfFile.find(path); it != _framesOfFile.end()) {
        for (const std::string& name : it->second) {
            // This changes the frame and alias maps but not the set being walked, so the loop
            // stays valid.
            removeSpriteFrameByName(name);
        }
        _framesOfFile.erase(it);
    }
    _loadedFiles.erase(path);
    _textureOfFile.erase(path);
}

// Drops the cache's own references; frames retained elsewhere, by sprites for example, live on.
// Clearing the loaded lists as well lets the same files be added again.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : _frames) {
        entry.second->release();
    }
    _frames.clear();
    _aliases.clear();
    _loadedFiles.clear();
    _framesOfFile.clear();
    _textureOfFile.clear();
}

// Empty when the list is not loaded or its texture was supplied by the caller.
std::string SpriteFrameCache::getTextureFileOfList(std::string_view plist) const {
    const auto it = _textureOfFile.find(FileUtils::getInstance().fullPathForFilename(plist));
    return it == _textureOfFile.end() ? std::string() : it->second;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plist) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    return !path.empty() && _loadedFiles.count(path) > 0;
}

} // namespace engine
