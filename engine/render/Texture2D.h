#pragma once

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

// A picture that quads can draw: premultiplied RGBA8888 pixels kept in memory and uploaded to the current GL
// context the first time a GL renderer binds it (again after a context change). Its content size is its pixel
// size divided by the content scale it was made for, the Director's content scale factor by default, so a
// texture pixel of a factor-2 texture covers half a design unit.
class Texture2D : public Ref {
public:
    static Texture2D* create();

    // The image's pixels are copied and premultiplied. contentScale <= 0 takes the Director's factor.
    bool initWithImage(const Image& image, float contentScale = 0.0f);
    // width * height * 4 bytes of RGBA, top row first.
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied, float contentScale = 0.0f);
    // Transparent pixels of the given size (render targets).
    bool initEmpty(int width, int height, float contentScale = 0.0f);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const { return Size{float(_pixelsWide), float(_pixelsHigh)}; }
    // Design units.
    const Size& getContentSize() const { return _contentSize; }
    float getContentScale() const { return _contentScale; }
    bool hasPremultipliedAlpha() const { return true; }
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    bool isValid() const { return _pixelsWide > 0 && _pixelsHigh > 0; }

    // Nearest-pixel sampling instead of the default linear filtering.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool isAntialiased() const { return _antialias; }

    // The file the cache loaded it from (empty for generated textures).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    // GL side, for the GL renderer and render targets. The name is created and filled on first use in the
    // current context; markGPUAuthoritative() says the GL copy now holds pixels the memory copy lacks (drawn
    // into by a framebuffer), so a context change loses them rather than restoring stale ones.
    uint32_t getGLName(const gl::Functions& gl);
    bool hasGLName() const;
    void markGPUAuthoritative() { _gpuAuthoritative = true; }
    void releaseGLName();

protected:
    Texture2D() = default;
    ~Texture2D() override;

private:
    void upload(const gl::Functions& gl);

    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    float _contentScale = 1.0f;
    Size _contentSize;
    bool _antialias = true;
    bool _parametersDirty = false;
    bool _gpuAuthoritative = false;
    std::vector<uint8_t> _pixels;
    std::string _path;

    uint32_t _glName = 0;
    uint64_t _glGeneration = 0;
};

} // namespace engine
