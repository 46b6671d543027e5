#pragma once

#include "engine/base/MemoryCounters.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image;
namespace gl {
struct Functions;
}

// A picture that quads can draw: premultiplied RGBA8888 (or luminance-alpha) pixels kept in memory and uploaded to the
// current GL context the first time a GL renderer binds it (again after a context change). Its content size is its
// pixel size divided by the content scale it was made for, the Director's content scale factor by default, so a texture
// pixel of a factor-2 texture covers half a design unit. A texture read from a file drops its memory copy once GL holds
// the pixels and reads the file again for a later context: the driver keeps a copy of its own, and two copies of every
// sprite sheet were most of the game's resident size.
class Texture2D : public Ref {
public:
    // How the pixels are stored in memory and in GL. LuminanceAlpha holds pairs of (L, A) bytes and samples as
    // (L, L, L, A): white ink pages (L = A) draw exactly as RGBA (A, A, A, A) would, in half the bytes.
    enum class PixelFormat { RGBA8888, LuminanceAlpha };

    static Texture2D* create();

    // The image's pixels are copied and premultiplied. contentScale <= 0 takes the Director's factor.
    bool initWithImage(const Image& image, float contentScale = 0.0f);
    // width * height * 4 bytes of RGBA, top row first.
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied, float contentScale = 0.0f);
    // The same, taking the pixels over without a copy.
    bool initWithPixels(std::vector<uint8_t>&& rgba, int width, int height, bool premultiplied,
                        float contentScale = 0.0f);
    // Transparent pixels of the given size (render targets, glyph pages).
    bool initEmpty(int width, int height, float contentScale = 0.0f, PixelFormat format = PixelFormat::RGBA8888);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const { return Size{float(_pixelsWide), float(_pixelsHigh)}; }
    // Design units.
    const Size& getContentSize() const { return _contentSize; }
    float getContentScale() const { return _contentScale; }
    bool hasPremultipliedAlpha() const { return true; }
    PixelFormat getPixelFormat() const { return _format; }
    int getBytesPerPixel() const { return _format == PixelFormat::LuminanceAlpha ? 2 : 4; }
    // The memory copy (getBytesPerPixel() bytes a pixel): empty once a file's texture is uploaded, or once a
    // framebuffer drew into it.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    // For writing into the memory copy (glyph pages); say which rows changed with pixelRowsChanged.
    std::vector<uint8_t>& editPixels() { return _pixels; }
    // Rows [top, top + count) of the memory copy changed: the GL copy gets them at the next bind.
    void pixelRowsChanged(int top, int count);
    bool isValid() const { return _pixelsWide > 0 && _pixelsHigh > 0; }

    // Nearest-pixel sampling instead of the default linear filtering.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool isAntialiased() const { return _antialias; }

    // The file the cache loaded it from (empty for generated textures).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }
    // The file (a PNG or a texture archive) the pixels can be read from again: once set, the memory copy is
    // dropped after upload. Set on a texture whose pixels are the file's.
    void setSourceFile(const std::string& fullPath);
    const std::string& getSourceFile() const { return _sourceFile; }

    // What this texture holds: its memory copy, and its pixels as last uploaded to GL.
    size_t getBytesInMemory() const { return _pixelCharge.bytes(); }
    size_t getBytesUploaded() const { return _uploadCharge.bytes(); }
    // The counter the memory copy is charged to (texture pixels unless an owner such as a font atlas takes it).
    void setMemoryOwner(MemoryOwner owner);

    // GL side, for the GL renderer and render targets. The name is created and filled on first use in the
    // current context; markGPUAuthoritative() says the GL copy now holds pixels the memory copy lacks (drawn
    // into by a framebuffer), so a context change loses them rather than restoring stale ones.
    uint32_t getGLName(const gl::Functions& gl);
    bool hasGLName() const;
    void markGPUAuthoritative();
    void releaseGLName();

protected:
    Texture2D() = default;
    ~Texture2D() override;

private:
    bool adoptPixels(std::vector<uint8_t>&& pixels, int width, int height, PixelFormat format, bool premultiplied,
                     float contentScale);
    void upload(const gl::Functions& gl);
    unsigned glFormat() const;
    void uploadChangedRows(const gl::Functions& gl);
    void releasePixels();
    void chargePixels() { _pixelCharge.set(_pixels.capacity()); }

    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    float _contentScale = 1.0f;
    Size _contentSize;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _antialias = true;
    bool _parametersDirty = false;
    bool _gpuAuthoritative = false;
    std::vector<uint8_t> _pixels;
    std::string _path;
    std::string _sourceFile;
    int _changedTop = 0, _changedBottom = 0; // rows of the memory copy the GL copy lacks
    MemoryCharge _pixelCharge{MemoryOwner::TexturePixels};
    MemoryCharge _uploadCharge{MemoryOwner::TextureUploads};

    uint32_t _glName = 0;
    uint64_t _glGeneration = 0;
};

} // namespace engine
