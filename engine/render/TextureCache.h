#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Image;
class Texture2D;

// Textures by file, loaded once: PNG files and our ".pvr.ccz" texture archives (under the archive key). Keys are
// full paths, so two names of one file share a texture. The cache holds one reference to each texture.
class TextureCache {
public:
    static TextureCache& getInstance();
    // Releases every texture and drops the singleton (tests, shutdown).
    static void destroyInstance();
    ~TextureCache();

    // The cached texture, loading it on first use; null (logged) when the file is missing or unreadable.
    Texture2D* addImage(std::string_view path);
    // A texture from pixels already decoded, cached under key (an existing entry for key is returned as is).
    Texture2D* addImage(const Image& image, const std::string& key);
    // Reads the file again and puts a new texture in place of the cached one, so the next addImage returns the
    // new picture (holders of the old texture keep it). Loads it when it is not cached. Null when the file
    // cannot be read; the old texture then stays cached.
    Texture2D* reloadTexture(std::string_view path);

    // A file to preload. A picture larger than its used size keeps only its top-left used part: a sprite sheet
    // padded beyond its last frame holds nothing there anyone draws. 0 keeps the whole side.
    struct PreloadFile {
        std::string path;
        int usedWidth = 0;
        int usedHeight = 0;
    };
    // Decodes the files not cached yet on a few worker threads, a few files ahead of the main thread, which caches
    // them in order as addImage would one by one. Files that cannot be decoded are left out (addImage logs them
    // when they are asked for).
    void preloadFiles(const std::vector<PreloadFile>& files);

    Texture2D* getTextureForKey(std::string_view path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(std::string_view path);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // Decodes a PNG or a texture archive from a file, without caching (the archive under the process key). The
    // texture reads its file again for a later GL context, so it keeps no memory copy once uploaded: at once where
    // a GL context is current, at its first bind otherwise.
    static Texture2D* loadTextureFile(const std::string& fullPath);
    // The pixels of a PNG or texture archive file; false (logged) when it cannot be read or decoded.
    static bool decodeTextureFile(const std::string& fullPath, Image& out);

    // Bytes the cached textures hold in memory and as uploaded to GL.
    size_t bytesHeld() const;
    // The cached textures, largest first (memory report).
    std::vector<Texture2D*> texturesBySize() const;

private:
    TextureCache() = default;
    // A texture of the decoded pixels of a file, which it reads again for a later GL context.
    static Texture2D* textureOfFile(Image& image, const std::string& fullPath);
    std::string keyFor(std::string_view path) const;

    std::map<std::string, Texture2D*, std::less<>> _textures;
};

} // namespace engine
