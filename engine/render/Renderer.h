#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;
class GLProgramState;
class RenderTexture;
using ProgramState = GLProgramState;

// One vertex of a quad: position in design units, colour, texture coordinates (0..1).
struct QuadVertex {
    float x = 0.0f, y = 0.0f;
    Color4B color;
    float u = 0.0f, v = 0.0f;
};

// Source and destination factors, as the GL blend function takes them.
struct BlendFunc {
    uint32_t src = 1;      // GL_ONE: textures are premultiplied
    uint32_t dst = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }

    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

inline const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
inline const BlendFunc BlendFunc::ADDITIVE{0x0302, 1};

// A textured, coloured quad in world (design) space, corners in the order bottom-left, bottom-right, top-left,
// top-right. A null texture draws the colour alone; a null program state uses the standard program.
struct QuadCommand {
    const Texture2D* texture = nullptr;
    const ProgramState* programState = nullptr;
    BlendFunc blend;
    std::array<QuadVertex, 4> quad;
};

// What nodes draw through. Backends: the OpenGL renderer and the null renderer of tests.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void submit(const QuadCommand& command) = 0;
    virtual void endFrame() {}
    // Clipping in design space; nested rectangles intersect.
    virtual void pushScissor(const Rect& rect) { (void)rect; }
    virtual void popScissor() {}
    virtual void setClearColor(const Color4F& color) { (void)color; }

    // Offscreen drawing: until the matching end, quads go into the render texture, in a design space of its
    // content size with the origin at its bottom-left. Targets nest. clear, when given, fills the target first.
    virtual void beginRenderTexture(RenderTexture& target, const Color4F* clear) {
        (void)target;
        (void)clear;
    }
    virtual void endRenderTexture() {}
    // Copies what has been drawn into the target, top row first; false when the backend keeps no pixels.
    virtual bool readRenderTexture(RenderTexture& target, std::vector<uint8_t>& rgba) {
        (void)target;
        (void)rgba;
        return false;
    }
};

} // namespace engine
