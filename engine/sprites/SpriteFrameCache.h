#pragma once

#include "engine/base/Size.h"
#include "engine/base/Value.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, filled from sprite-sheet frame lists (plist formats 0 to 3: rotated frames, trimmed
// offsets, aliases). A list's texture is the file its metadata names (realTextureFileName, else
// textureFileName, beside the list), else the list's name with ".pvr.ccz" (our texture archive), else with
// ".png": the first of these that loads. A list whose texture cannot be loaded adds no frames (logged). When two
// lists name the same frame, the one loaded first keeps it.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    // Releases every frame and drops the singleton (tests, shutdown).
    static void destroyInstance();
    ~SpriteFrameCache();

    // A list already loaded is not read again. False (logged) when the list or its texture cannot be read.
    bool addSpriteFramesWithFile(std::string_view plist);
    // Decodes the textures of lists not loaded yet side by side (TextureCache::preloadFiles), so adding the lists
    // afterwards finds them cached: decoding sheets is most of the start-up's time. Each texture keeps only the part
    // of its sheet the frames cover (sheets are padded to powers of two). Adds no frames.
    void preloadTexturesOf(const std::vector<std::string>& plists);
    bool addSpriteFramesWithFile(std::string_view plist, std::string_view textureFile);
    bool addSpriteFramesWithFile(std::string_view plist, Texture2D* texture);
    // A list already parsed (or from memory), with its texture; false when the list holds no frames.
    bool addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    bool addSpriteFramesWithFileContent(std::string_view plistText, Texture2D* texture);
    // Reads a list on disk and its texture again (the texture cache's copy is replaced) and puts the new frames
    // in place of the list's old ones; a list not loaded yet is loaded. False (logged) when the list no longer
    // holds a frame list or none of its textures loads: the old frames then stay.
    bool reloadSpriteFramesWithFile(std::string_view plist);

    // By frame name or alias; null when unknown.
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(std::string_view name);
    // Removes the frames the list defines.
    void removeSpriteFramesFromFile(std::string_view plist);
    void removeSpriteFrames();
    bool isSpriteFramesWithFileLoaded(std::string_view plist) const;
    // The full path of the texture file a list loaded from disk took its frames from; empty when it was given
    // a texture or is not loaded.
    std::string getTextureFileOfList(std::string_view plist) const;
    size_t getSpriteFrameCount() const { return _frames.size(); }

    // The texture file a list names in its metadata, resolved beside the list (empty when it names none).
    static std::string textureFileNamedBy(const ValueMap& dictionary, std::string_view plistPath);
    // The top-left part of the sheet its frames cover, in pixels (zero when the list names no frame).
    static Size usedSizeOf(const ValueMap& dictionary);

private:
    SpriteFrameCache() = default;
    bool addFrames(const ValueMap& dictionary, Texture2D* texture, const std::string& source);
    // The first of the list's textures that loads (see the class comment), read afresh when reload is set;
    // file is set to its path.
    static Texture2D* loadTextureOfList(const ValueMap& dictionary, const std::string& path, bool reload,
                                        std::string& file);
    // The files a list's texture may be: the one its metadata names, then .pvr.ccz and .png beside the list.
    static std::vector<std::string> textureCandidates(const ValueMap& dictionary, const std::string& plistPath);

    std::map<std::string, SpriteFrame*, std::less<>> _frames;
    std::map<std::string, std::string, std::less<>> _aliases;
    std::set<std::string, std::less<>> _loadedFiles;
    std::map<std::string, std::set<std::string>, std::less<>> _framesOfFile;
    std::map<std::string, std::string, std::less<>> _textureOfFile;
};

} // namespace engine
