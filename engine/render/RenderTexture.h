#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {

class Image;
class Sprite;
class Texture2D;
namespace gl {
struct Functions;
}

// A texture nodes can be drawn into: begin(), visit nodes (with the identity as parent transform, so a node's
// position is relative to the texture's bottom-left), end(). Sizes are design units; the texture has that size
// times the content scale factor in pixels, RGBA8888. Like any GL framebuffer it stores the picture bottom row
// first, so a sprite made straight from getTexture() shows it upside down; the render texture's own sprite is
// flipped to show it upright, and so are the files saveToFile writes. Drawing goes through the Director's
// renderer; the null renderer draws nothing, and the texture then stays transparent.
class RenderTexture : public Node {
public:
    enum class PixelFormat { RGBA8888 };
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;

    // Null when the size is not positive.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Fills the texture with one colour (straight alpha, 0..1).
    void clear(float r, float g, float b, float a);
    // Draws node into the texture: begin, visit, end.
    void render(Node* node);

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }

    // The picture, upright, straight alpha; null when there are no pixels to read.
    Image* newImage() const;
    // Writes a PNG (with alpha unless isRGBA is false) named filename in the writable directory, replacing any
    // older file. The callback runs on the main thread at the next frame, after the file is complete, with the
    // file's full path. False (logged, no callback) when the picture cannot be read or written.
    bool saveToFile(const std::string& filename, bool isRGBA = true, SaveCallback callback = nullptr);

    // Draws the sprite, centred on the node's origin.
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // GL side: the framebuffer object with the texture attached, made in the current context on first use.
    uint32_t getGLFramebuffer(const gl::Functions& gl);

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    bool initWithSize(int width, int height);
    void releaseGL();

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    Renderer* _activeRenderer = nullptr;
    uint32_t _framebuffer = 0;
    uint64_t _generation = 0;
};

} // namespace engine
