/*
 * Keeps one texture per key and owns one reference to each. A request resolves the name to a key,
 * returns the stored texture if there is one, and otherwise reads the file, unpacks it if it is an
 * archive, decodes it and hands the pixels to a new texture. Preloading splits that path: worker
 * threads decode while the calling thread makes and caches the textures. The map and the singleton
 * have no lock, so they belong to one thread; the workers keep to decodeTextureFile, which touches
 * neither.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureArchive.h"

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Decoding threads of a preload, besides the calling one that makes the textures.
constexpr size_t kPreloadThreads = 4;
// Files decoded ahead of the texture being made: enough to keep the decoders busy, few enough that only a handful
// of decoded sheets are held at once.
constexpr size_t kDecodeAhead = 4;

std::unique_ptr<TextureCache>& instance() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

} // namespace

TextureCache& TextureCache::getInstance() {
    auto& cache = instance();
    if (!cache) {
        cache.reset(new TextureCache());
    }
    return *cache;
}

void TextureCache::destroyInstance() {
    instance().reset();
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::keyFor(std::string_view path) const {
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // A name that cannot be resolved becomes its own key, so a failed load is logged under the
    // name asked for.
    return full.empty() ? std::string(path) : full;
}

bool TextureCache::decodeTextureFile(const std::string& fullPath, Image& out) {
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fullPath);
    if (bytes.empty()) {
        logAt(LogLevel::Warning, "texture: cannot read \"%s\"", fullPath.c_str());
        return false;
    }
    // The magic decides, not the file's extension, so a plain PNG under an archive's name loads
    // too. After unpacking, bytes holds the PNG and both kinds share the decoding below.
    if (TextureArchive::isArchive(bytes.data(), bytes.size())) {
        std::string error;
        bytes = TextureArchive::unpack(bytes.data(), bytes.size(), error);
        if (bytes.empty()) {
            logAt(LogLevel::Error, "texture: \"%s\": %s", fullPath.c_str(), error.c_str());
            return false;
        }
    }
    if (!out.initWithImageData(bytes.data(), bytes.size())) {
        logAt(LogLevel::Warning, "texture: \"%s\" is not a readable PNG or texture archive", fullPath.c_str());
        return false;
    }
    return true;
}

Texture2D* TextureCache::loadTextureFile(const std::string& fullPath) {
    Image image;
    if (!decodeTextureFile(fullPath, image)) {
        return nullptr;
    }
    return textureOfFile(image, fullPath);
}

Texture2D* TextureCache::textureOfFile(Image& image, const std::string& fullPath) {
    // Read before the call that takes the pixels out of image, because C++ leaves the order of a
    // call's arguments open.
    const int width = image.getWidth(), height = image.getHeight();
    const bool premultiplied = image.isPremultiplied();
    Texture2D* texture = Texture2D::create();
    if (!texture->initWithPixels(image.takeData(), width, height, premultiplied)) {
        return nullptr;
    }
    texture->setPath(fullPath);
    // Must come before getGLName(): the upload drops the memory copy only if the source file is
    // known by then.
    texture->setSourceFile(fullPath);
    // Uploaded at once where a GL context is current, so the memory copy goes now rather than at the first bind.
    if (const gl::Functions* functions = gl::current()) {
        texture->getGLName(*functions);
    }
    return texture;
}

Texture2D* TextureCache::addImage(std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    const std::string key = keyFor(path);
    if (auto it = _textures.find(key); it != _textures.end()) {
        return it->second;
    }
    Texture2D* texture = loadTextureFile(key);
    if (!texture) {
        return nullptr;
    }
    texture->retain();
    _textures.emplace(key, texture);
    return texture;
}

void TextureCache::preloadFiles(const std::vector<PreloadFile>& files) {
    std::vector<std::string> keys;
    std::vector<const PreloadFile*> wanted;
    for (const PreloadFile& file : files) {
        std::string key = keyFor(file.path);
        // Two names of one file are decoded once, with the used size of the first entry. The
        // linear search is needed because nothing enters _textures until later.
        if (!file.path.empty() && !_textures.count(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(std::move(key));
            wanted.push_back(&file);
        }
    }
    // Workers only read files and decode pixels; textures are made (and uploaded, where a GL context is current)
    // here, on the main thread, in file order. Workers decode at most kDecodeAhead files beyond the one the main
    // thread waits for, so only a few decoded images and their files' bytes are held at a time.
    const size_t count = keys.size();
    const std::unique_ptr<Image[]> images(new Image[count]);
    enum : char { Pending, Decoded, Failed };
    std::vector<char> state(count, Pending);
    std::mutex mutex;
    std::condition_variable changed;
    // next is the first file no worker has claimed, made the number the main thread is done with.
    // Both, like state, change only under mutex.
    size_t next = 0, made = 0;
    const auto work = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // With made = 0, files 0 to 3 may be claimed and file 4 waits until made is 1. The
            // first half of the test lets workers leave once every file is claimed.
            changed.wait(lock, [&] { return next >= count || next < made + kDecodeAhead; });
            if (next >= count) {
                return;
            }
            const size_t i = next++;
            // The claim was made under the lock, so each file has one worker; decoding needs no
            // lock, as that worker alone writes images[i] until state[i] is set.
            lock.unlock();
            const bool ok = decodeTextureFile(keys[i], images[i]);
            if (ok) {
                images[i].cropToTopLeft(wanted[i]->usedWidth, wanted[i]->usedHeight);
            }
            lock.lock();
            state[i] = ok ? Decoded : Failed;
            // The main thread and the workers wait on one condition variable for different things,
            // so waking a single thread could pick one that cannot go on.
            changed.notify_all();
        }
    };
    // hardware_concurrency() may return 0, which the clamp raises to 1. With nothing to load,
    // count is 0 and no thread starts.
    const size_t threads =
        std::min<size_t>(count, std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kPreloadThreads));
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    for (size_t i = 0; i < count; ++i) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return state[i] != Pending; });
        // Textures are made unlocked so that the workers go on decoding. state[i] can be read here
        // because nothing writes it again once it has left Pending.
        lock.unlock();
        if (Texture2D* texture = state[i] == Decoded ? textureOfFile(images[i], keys[i]) : nullptr) {
            texture->retain();
            _textures.emplace(keys[i], texture);
        }
        lock.lock();
        // Advances for failed files as well; otherwise the window would stand still and the
        // workers could wait forever.
        made = i + 1;
        changed.notify_all();
    }
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& worker : workers) {
        worker.join();
    }
#ifdef __GLIBC__
    // The file bytes, unpacked PNGs and cut-away rows were freed in the workers' own malloc arenas, which keep
    // freed pages resident: about a tenth of the peak of a run.
    malloc_trim(0);
#endif
}

// The key is used as given, not resolved to a path. No source file is set, so the texture keeps
// its memory copy to fill a later GL context from.
Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) {
        return it->second;
    }
    Texture2D* texture = Texture2D::create();
    if (!texture->initWithImage(image)) {
        return nullptr;
    }
    texture->setPath(key);
    texture->retain();
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::reloadTexture(std::string_view path) {
    const std::string key = keyFor(path);
    Texture2D* texture = loadTextureFile(key);
    if (!texture) {
        return nullptr;
    }
    texture->retain();
    if (auto it = _textures.find(key); it != _textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        _textures.emplace(key, texture);
    }
    return texture;
}

Texture2D* TextureCache::getTextureForKey(std::string_view path) const {
    // Trying the name as given first finds full paths and made-up keys without asking FileUtils.
    if (auto it = _textures.find(path); it != _textures.end()) {
        return it->second;
    }
    if (auto it = _textures.find(keyFor(path)); it != _textures.end()) {
        return it->second;
    }
    return nullptr;
}

// Searches by pointer, so the cost grows with the number of textures. A texture that is not cached
// is ignored.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(std::string_view path) {
    auto it = _textures.find(path);
    if (it == _textures.end()) {
        it = _textures.find(keyFor(path));
    }
    if (it != _textures.end()) {
        it->second->release();
        _textures.erase(it);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. erase returns the next entry, so the loop
        // steps forward itself only when it keeps one.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures) {
        entry.second->release();
    }
    _textures.clear();
}

size_t TextureCache::bytesHeld() const {
    size_t bytes = 0;
    for (const auto& entry : _textures) {
        bytes += entry.second->getBytesInMemory() + entry.second->getBytesUploaded();
    }
    return bytes;
}

std::vector<Texture2D*> TextureCache::texturesBySize() const {
    std::vector<Texture2D*> textures;
    textures.reserve(_textures.size());
    for (const auto& entry : _textures) {
        textures.push_back(entry.second);
    }
    const auto size = [](const Texture2D* t) { return t->getBytesInMemory() + t->getBytesUploaded(); };
    // The stable sort leaves textures of equal size in the map's key order.
    std::stable_sort(textures.begin(), textures.end(),
                     [&size](const Texture2D* a, const Texture2D* b) { return size(a) > size(b); });
    return textures;
}

} // namespace engine
