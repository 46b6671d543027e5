#pragma once

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace engine {

class Director;
class Texture2D;
namespace gl {
struct Functions;
}

// The OpenGL 2.1 backend (GLSL 1.20; ES 2.0-compatible calls only). Quads are drawn in submission order; runs
// of quads sharing texture, program state and blend go out as one draw call. The design space (a projection of
// width x height design units) is mapped onto a viewport rectangle of the framebuffer; what lies outside the
// viewport is cleared to black (letterbox). Needs the GL context current for its whole life.
class GLRenderer : public Renderer {
public:
    // Quads per draw call at most: 16-bit indices address 65536 vertices.
    static constexpr size_t kMaxQuadsPerBatch = 16384;

    GLRenderer();
    ~GLRenderer() override;

    // Builds the buffers and the standard program in the current context; false with a reason otherwise.
    bool init(std::string* error = nullptr);
    bool isReady() const { return _gl != nullptr; }

    // Framebuffer size in pixels, the viewport rectangle in pixels (origin bottom-left) and the design size the
    // viewport shows.
    void setFramebufferSize(int width, int height);
    void setViewport(const Rect& pixels);
    void setDesignSize(const Size& design);
    const Rect& getViewport() const { return _viewport; }
    // All three from the Director's screen mapping, scaled from its frame size to the drawable's pixels (they
    // differ on high-density displays).
    void applyScreenMapping(const Director& director, const Size& drawablePixels);
    const Size& getDesignSize() const { return _designSize; }

    void beginFrame() override;
    void submit(const QuadCommand& command) override;
    void endFrame() override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    void setClearColor(const Color4F& color) override { _clearColor = color; }
    void beginRenderTexture(RenderTexture& target, const Color4F* clear) override;
    void endRenderTexture() override;
    bool readRenderTexture(RenderTexture& target, std::vector<uint8_t>& rgba) override;

    // Sends the pending quads now.
    void flush();

    // Counts of the last finished frame (render-texture passes inside it included).
    size_t getDrawCallsLastFrame() const { return _lastDrawCalls; }
    size_t getQuadsLastFrame() const { return _lastQuads; }

private:
    struct Target {
        RenderTexture* texture = nullptr; // null: the window's framebuffer
        uint32_t framebuffer = 0;
        Rect viewport;
        Size design;
        std::vector<Rect> scissors; // design units, already intersected
    };

    void bindTarget(const Target& target);
    void applyScissor(const Target& target);
    void projection(const Target& target, float out[16]) const;

    const gl::Functions* _gl = nullptr;
    uint64_t _generation = 0;
    uint32_t _vertexBuffer = 0;
    uint32_t _indexBuffer = 0;
    Texture2D* _whiteTexture = nullptr;

    int _framebufferWidth = 640;
    int _framebufferHeight = 360;
    Rect _viewport{0.0f, 0.0f, 640.0f, 360.0f};
    Size _designSize{640.0f, 360.0f};
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Target> _targets;

    std::vector<QuadVertex> _vertices;
    const Texture2D* _batchTexture = nullptr;
    const ProgramState* _batchState = nullptr;
    BlendFunc _batchBlend;

    size_t _drawCalls = 0;
    size_t _quads = 0;
    size_t _lastDrawCalls = 0;
    size_t _lastQuads = 0;
};

} // namespace engine
