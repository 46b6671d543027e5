#include "engine/render/Texture2D.h"

#include "engine/render/GLFunctions.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

float resolveScale(float contentScale) {
    if (contentScale > 0.0f) {
        return contentScale;
    }
    const float factor = Director::getInstance().getContentScaleFactor();
    return factor > 0.0f ? factor : 1.0f;
}

} // namespace

Texture2D* Texture2D::create() {
    auto* texture = new Texture2D();
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    releaseGLName();
}

bool Texture2D::initWithImage(const Image& image, float contentScale) {
    return initWithData(image.getData().data(), image.getWidth(), image.getHeight(), image.isPremultiplied(),
                        contentScale);
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied, float contentScale) {
    releaseGLName();
    _pixels.clear();
    _pixelsWide = _pixelsHigh = 0;
    _contentSize = Size::ZERO;
    constexpr int kMaxSide = 16384;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    if (!premultiplied) {
        for (size_t i = 0; i + 3 < _pixels.size(); i += 4) {
            const unsigned a = _pixels[i + 3];
            for (size_t c = 0; c < 3; ++c) {
                _pixels[i + c] = static_cast<uint8_t>((_pixels[i + c] * a + 127) / 255);
            }
        }
    }
    _pixelsWide = width;
    _pixelsHigh = height;
    _contentScale = resolveScale(contentScale);
    _contentSize = Size{width / _contentScale, height / _contentScale};
    _gpuAuthoritative = false;
    _parametersDirty = false;
    return true;
}

bool Texture2D::initEmpty(int width, int height, float contentScale) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::vector<uint8_t> zeros(static_cast<size_t>(width) * height * 4, 0);
    return initWithData(zeros.data(), width, height, true, contentScale);
}

void Texture2D::setAliasTexParameters() {
    _parametersDirty = _parametersDirty || _antialias;
    _antialias = false;
}

void Texture2D::setAntiAliasTexParameters() {
    _parametersDirty = _parametersDirty || !_antialias;
    _antialias = true;
}

bool Texture2D::hasGLName() const {
    return _glName != 0 && _glGeneration == gl::generation() && gl::current();
}

uint32_t Texture2D::getGLName(const gl::Functions& gl) {
    if (!isValid()) {
        return 0;
    }
    if (!hasGLName()) {
        _glName = 0;
        upload(gl);
    } else if (_parametersDirty) {
        gl.BindTexture(gl::TEXTURE_2D, _glName);
        const gl::GLint filter = _antialias ? gl::LINEAR : gl::NEAREST;
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    }
    _parametersDirty = false;
    return _glName;
}

void Texture2D::upload(const gl::Functions& gl) {
    gl.GenTextures(1, &_glName);
    _glGeneration = gl::generation();
    gl.BindTexture(gl::TEXTURE_2D, _glName);
    const gl::GLint filter = _antialias ? gl::LINEAR : gl::NEAREST;
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    gl.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so texture coordinate v = 0 is the top of the picture.
    const bool usable = !_gpuAuthoritative && _pixels.size() == static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4;
    std::vector<uint8_t> blank;
    if (!usable) {
        blank.assign(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4, 0);
    }
    gl.TexImage2D(gl::TEXTURE_2D, 0, gl::RGBA, _pixelsWide, _pixelsHigh, 0, gl::RGBA, gl::UNSIGNED_BYTE,
                  usable ? _pixels.data() : blank.data());
}

void Texture2D::releaseGLName() {
    if (hasGLName()) {
        gl::current()->DeleteTextures(1, &_glName);
    }
    _glName = 0;
    _glGeneration = 0;
}

} // namespace engine
