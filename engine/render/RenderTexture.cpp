/*
 * Owns a texture and a flipped sprite showing it, and lets nodes be drawn into that texture
 * through the Director's renderer. A pass is opened by begin or beginWithClear and closed by end;
 * clear and render wrap whole passes. The framebuffer is made lazily and is tied to the GL context
 * generation it was made in. Reading back prefers the renderer's pixels and falls back to the
 * texture's memory copy, and saving goes through newImage and Image.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    (void)format;
    // Deleted directly on failure, because the object has not yet been handed to the autorelease
    // pool.
    auto* target = new RenderTexture();
    if (!target->initWithSize(width, height)) {
        delete target;
        return nullptr;
    }
    target->autorelease();
    return target;
}

RenderTexture::~RenderTexture() {
    // Uses only the framebuffer name, so it can run before the texture is released.
    releaseGL();
    if (_sprite) {
        _sprite->release();
    }
    if (_texture) {
        _texture->release();
    }
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    Node::init();
    float factor = Director::getInstance().getContentScaleFactor();
    factor = factor > 0.0f ? factor : 1.0f;
    // Design units become whole pixels: 101 at factor 1.5 is 151.5 and rounds to 152. The lower
    // bound of 1 matters for small factors, as 1 at 0.25 would round to 0.
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(width * factor)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(height * factor)));
    _texture = Texture2D::create();
    if (!_texture->initEmpty(pixelsWide, pixelsHigh, factor)) {
        // The texture is not retained yet, so the pointer is cleared to stop the destructor from
        // releasing a reference this object does not hold.
        _texture = nullptr;
        return false;
    }
    _texture->retain();
    _sprite = Sprite::createWithTexture(_texture);
    // The sprite compensates for the bottom-up rows of a rendered picture.
    _sprite->setFlippedY(true);
    _sprite->retain();
    return true;
}

void RenderTexture::releaseGL() {
    // Names are only meaningful in the context that made them. After a context change the same
    // number could belong to another framebuffer, so it is forgotten without a delete.
    if (_framebuffer && _generation == gl::generation() && gl::current()) {
        gl::current()->DeleteFramebuffers(1, &_framebuffer);
    }
    _framebuffer = 0;
}

// Returns the cached name while the context generation is unchanged, otherwise builds a new
// framebuffer. Only the building path leaves it bound, so callers must not count on the binding.
uint32_t RenderTexture::getGLFramebuffer(const gl::Functions& gl) {
    if (_framebuffer && _generation == gl::generation()) {
        return _framebuffer;
    }
    _framebuffer = 0;
    _generation = gl::generation();
    // Fetching the name also uploads the texture if needed, which gives the attachment its storage
    // before the completeness check.
    const uint32_t name = _texture->getGLName(gl);
    gl.GenFramebuffers(1, &_framebuffer);
    gl.BindFramebuffer(gl::FRAMEBUFFER, _framebuffer);
    gl.FramebufferTexture2D(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::TEXTURE_2D, name, 0);
    if (gl.CheckFramebufferStatus(gl::FRAMEBUFFER) != gl::FRAMEBUFFER_COMPLETE) {
        logAt(LogLevel::Error, "render texture: framebuffer of %d x %d pixels is incomplete", _texture->getPixelsWide(),
              _texture->getPixelsHigh());
    }
    return _framebuffer;
}

void RenderTexture::begin() {
    if (Renderer* renderer = Director::getInstance().getRenderTextureRenderer()) {
        renderer->beginRenderTexture(*this, nullptr);
        // Remembered so that end() closes the pass on the renderer that opened it, even if the
        // Director would now return another. With no renderer it stays null and end() does
        // nothing.
        _activeRenderer = renderer;
    }
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (Renderer* renderer = Director::getInstance().getRenderTextureRenderer()) {
        const Color4F color{r, g, b, a};
        renderer->beginRenderTexture(*this, &color);
        _activeRenderer = renderer;
    }
}

void RenderTexture::end() {
    if (_activeRenderer) {
        _activeRenderer->endRenderTexture();
        _activeRenderer = nullptr;
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
    // Asked after the pass, since drawing into the texture may have created its GL name.
    if (!_texture->hasGLName()) {
        // No GL copy: the memory copy is the picture.
        const auto channel = [a](float c) {
            // Stored pixels are premultiplied, so colours are scaled by alpha: clear(1, 0.5, 0,
            // 0.5) stores 128, 64, 0, 128.
            return static_cast<uint8_t>(std::lround(std::clamp(c * a, 0.0f, 1.0f) * 255));
        };
        const uint8_t pixel[4] = {channel(r), channel(g), channel(b),
                                  static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255))};
        const size_t count = static_cast<size_t>(_texture->getPixelsWide()) * _texture->getPixelsHigh();
        std::vector<uint8_t> pixels(count * 4);
        for (size_t i = 0; i < count; ++i) {
            std::copy(pixel, pixel + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i * 4));
        }
        _texture->initWithData(pixels.data(), _texture->getPixelsWide(), _texture->getPixelsHigh(), true,
                               _texture->getContentScale());
    }
}

void RenderTexture::render(Node* node) {
    Renderer* renderer = Director::getInstance().getRenderTextureRenderer();
    if (!node || !renderer) {
        return;
    }
    begin();
    node->visit(*renderer, AffineTransform::IDENTITY, true);
    end();
}

// The sprite is not added as a child, so it is visited here with the node's own transform.
void RenderTexture::draw(Renderer& renderer, const AffineTransform& transform) {
    _sprite->visit(renderer, transform, true);
}

// Returns an autoreleased image despite the method's name; a caller that keeps it must retain it.
Image* RenderTexture::newImage() const {
    const int w = _texture->getPixelsWide(), h = _texture->getPixelsHigh();
    std::vector<uint8_t> rgba;
    Renderer* renderer = Director::getInstance().getRenderTextureRenderer();
    const bool read =
        renderer && _texture->hasGLName() && renderer->readRenderTexture(const_cast<RenderTexture&>(*this), rgba);
    if (!read) {
        // Without a GL copy nothing was drawn; the memory copy holds the cleared picture.
        rgba = _texture->getPixels();
    }
    // Catches a memory copy that was released, for example after markGPUAuthoritative, when the
    // renderer could not supply pixels either.
    if (rgba.size() != static_cast<size_t>(w) * h * 4) {
        return nullptr;
    }
    Image* image = Image::create();
    // Marked as premultiplied first, because unpremultiplyAlpha does nothing on an image flagged
    // as straight.
    image->initWithRawData(rgba.data(), w, h, true);
    image->unpremultiplyAlpha();
    return image;
}

// Encodes and writes before returning; only the callback is deferred. The extension test ignores
// case, so "shot.PNG" passes and keeps its spelling, while a name without a dot is refused.
bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA, SaveCallback callback) {
    const size_t dot = filename.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : filename.substr(dot);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension != ".png") {
        logAt(LogLevel::Warning, "render texture: only PNG files can be saved, not \"%s\"", filename.c_str());
        return false;
    }
    Image* image = newImage();
    if (!image) {
        logAt(LogLevel::Warning, "render texture: no pixels to save as \"%s\"", filename.c_str());
        return false;
    }
    // Plain concatenation: no separator is added between directory and name.
    const std::string path = FileUtils::getInstance().getWritablePath() + filename;
    if (!image->saveToFile(path, isRGBA)) {
        return false;
    }
    if (callback) {
        // The reference keeps the render texture alive until the callback has run (or the scheduler is gone).
        RefPtr<RenderTexture> self(this);
        Director::getInstance().getScheduler()->performFunctionInMainThread(
            [self, callback = std::move(callback), path] { callback(self.get(), path); });
    }
    return true;
}

} // namespace engine
