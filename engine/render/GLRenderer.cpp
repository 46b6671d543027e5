/*
 * Draws textured quads through GL in batches, onto the screen or into render textures. Between
 * beginFrame() and endFrame(), submit() collects vertices while texture, program state and blend
 * stay the same, and flush() turns them into one DrawElements call. _targets is a stack with the
 * screen at the bottom and the current render texture on top, each with its own viewport, design
 * size and scissor stack. Pushing or popping a target or clip flushes first, since queued quads
 * belong to the old setting. Without a successful init(), _gl is null and the drawing methods do
 * nothing.
 */
#include "engine/render/GLRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

// Two position floats, four colour bytes and two texture floats: 8 + 4 + 8 = 20 bytes without
// padding, matching the attribute pointers set in flush().
static_assert(sizeof(QuadVertex) == 20, "vertex layout is uploaded as is");
static_assert(offsetof(QuadVertex, color) == 8 && offsetof(QuadVertex, u) == 12);

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Disjoint inputs give an empty rectangle: spans 0 to 10 and 20 to 30 give x0 = 20, x1 = 10
    // and width max(0, -10) = 0.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
    if (_gl && _generation == gl::generation()) {
        _gl->DeleteBuffers(1, &_vertexBuffer);
        _gl->DeleteBuffers(1, &_indexBuffer);
    }
    if (_whiteTexture) {
        _whiteTexture->release();
    }
}

bool GLRenderer::init(std::string* error) {
    const gl::Functions* functions = gl::current();
    if (!functions) {
        if (error) {
            *error = "no GL context is current";
        }
        return false;
    }
    _gl = functions;
    _generation = gl::generation();
    const gl::Functions& g = *_gl;

    g.GenBuffers(1, &_vertexBuffer);
    g.GenBuffers(1, &_indexBuffer);
    // The index pattern never changes, so it is built once for a full batch and each draw uses the
    // front part. Quad 1 gets 4, 5, 6, 7, 6, 5. Indices are 16 bit, so kMaxQuadsPerBatch must not
    // exceed 16384 (highest index 65535).
    std::vector<uint16_t> indices(kMaxQuadsPerBatch * 6);
    for (size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        // Corners arrive bottom-left, bottom-right, top-left, top-right.
        const uint16_t quad[6] = {base,
                                  static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 3),
                                  static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 1)};
        std::memcpy(&indices[q * 6], quad, sizeof(quad));
    }
    g.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, _indexBuffer);
    g.BufferData(gl::ELEMENT_ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), gl::STATIC_DRAW);

    // Used by flush() when a quad has no valid texture: sampling white multiplies the vertex
    // colour by 1.
    const uint8_t white[4] = {255, 255, 255, 255};
    _whiteTexture = Texture2D::create();
    _whiteTexture->initWithData(white, 1, 1, true, 1.0f);
    _whiteTexture->retain();

    GLProgram* standard = GLProgramCache::getInstance().getDefaultProgram();
    // Built now rather than at the first draw, so that a failure reaches the caller of init().
    if (!standard || !standard->build(g)) {
        if (error) {
            *error = "the standard program does not build: " + (standard ? standard->getErrorLog() : std::string());
        }
        _gl = nullptr;
        return false;
    }
    _vertices.reserve(kMaxQuadsPerBatch * 4);
    const gl::GLenum status = g.GetError();
    if (status != gl::NO_ERROR) {
        logAt(LogLevel::Warning, "GL renderer: GL error 0x%x during set-up", status);
    }
    return true;
}

void GLRenderer::setFramebufferSize(int width, int height) {
    _framebufferWidth = std::max(1, width);
    _framebufferHeight = std::max(1, height);
}

void GLRenderer::setViewport(const Rect& pixels) {
    _viewport = pixels;
}

void GLRenderer::setDesignSize(const Size& design) {
    // projection() and applyScissor() divide by the design size, so a zero or negative one is
    // ignored and the last one stays.
    if (design.width > 0.0f && design.height > 0.0f) {
        _designSize = design;
    }
}

void GLRenderer::applyScreenMapping(const Director& director, const Size& drawablePixels) {
    const Size frame = director.getFrameSize();
    // Scales the director's viewport from frame units to drawable pixels: with a frame 400 wide
    // and a drawable 800 wide, sx is 2, and a viewport at x = 50, width 300 becomes x = 100, width
    // 600.
    const float sx = frame.width > 0.0f ? drawablePixels.width / frame.width : 1.0f;
    const float sy = frame.height > 0.0f ? drawablePixels.height / frame.height : 1.0f;
    const Rect viewport = director.getViewportRect();
    setFramebufferSize(static_cast<int>(std::lround(drawablePixels.width)),
                       static_cast<int>(std::lround(drawablePixels.height)));
    setViewport(
        Rect{viewport.origin.x * sx, viewport.origin.y * sy, viewport.size.width * sx, viewport.size.height * sy});
    setDesignSize(director.getDesignResolutionSize());
}

void GLRenderer::projection(const Target& target, float m[16]) const {
    // Column-major matrix that maps design (0, 0) to clip (-1, -1) and (width, height) to (1, 1):
    // for width 480, x = 240 gives 2 / 480 * 240 - 1 = 0.
    std::fill(m, m + 16, 0.0f);
    m[0] = 2.0f / target.design.width;
    m[5] = 2.0f / target.design.height;
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = -1.0f;
    m[15] = 1.0f;
}

void GLRenderer::bindTarget(const Target& target) {
    const gl::Functions& g = *_gl;
    g.BindFramebuffer(gl::FRAMEBUFFER, target.framebuffer);
    g.Viewport(static_cast<gl::GLint>(std::lround(target.viewport.origin.x)),
               static_cast<gl::GLint>(std::lround(target.viewport.origin.y)),
               static_cast<gl::GLsizei>(std::lround(target.viewport.size.width)),
               static_cast<gl::GLsizei>(std::lround(target.viewport.size.height)));
    applyScissor(target);
}

void GLRenderer::applyScissor(const Target& target) {
    const gl::Functions& g = *_gl;
    if (target.scissors.empty()) {
        g.Disable(gl::SCISSOR_TEST);
        return;
    }
    const Rect& r = target.scissors.back();
    const float sx = target.viewport.size.width / target.design.width;
    const float sy = target.viewport.size.height / target.design.height;
    // Edges are rounded, not the size, so neighbouring clips meet exactly: at scale 1.5 and origin
    // 0, 1 to 3 becomes pixels 2 to 5, and 3 to 5 becomes 5 to 8.
    const auto x0 = std::lround(target.viewport.origin.x + r.getMinX() * sx);
    const auto y0 = std::lround(target.viewport.origin.y + r.getMinY() * sy);
    const auto x1 = std::lround(target.viewport.origin.x + r.getMaxX() * sx);
    const auto y1 = std::lround(target.viewport.origin.y + r.getMaxY() * sy);
    g.Enable(gl::SCISSOR_TEST);
    g.Scissor(static_cast<gl::GLint>(x0), static_cast<gl::GLint>(y0), static_cast<gl::GLsizei>(std::max(0L, x1 - x0)),
              static_cast<gl::GLsizei>(std::max(0L, y1 - y0)));
}

void GLRenderer::beginFrame() {
    _drawCalls = 0;
    _quads = 0;
    _vertices.clear();
    _targets.clear();
    if (!_gl) {
        return;
    }
    const gl::Functions& g = *_gl;
    Target screen;
    screen.viewport = _viewport;
    screen.design = _designSize;
    _targets.push_back(screen);

    g.BindFramebuffer(gl::FRAMEBUFFER, 0);
    g.Disable(gl::DEPTH_TEST);
    g.Disable(gl::CULL_FACE);
    g.Enable(gl::BLEND);
    g.Disable(gl::SCISSOR_TEST);
    g.Viewport(0, 0, _framebufferWidth, _framebufferHeight);
    const bool fullFrame = std::lround(_viewport.origin.x) <= 0 && std::lround(_viewport.origin.y) <= 0 &&
                           std::lround(_viewport.getMaxX()) >= _framebufferWidth &&
                           std::lround(_viewport.getMaxY()) >= _framebufferHeight;
    const bool blackClear = _clearColor.r == 0.0f && _clearColor.g == 0.0f && _clearColor.b == 0.0f;
    // One clear is enough when the viewport covers the framebuffer or the bars would be the same
    // black anyway.
    if (fullFrame || blackClear) {
        g.ClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        g.Clear(gl::COLOR_BUFFER_BIT);
    } else {
        // The clear colour fills the design area only; the letterbox stays black.
        g.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        g.Clear(gl::COLOR_BUFFER_BIT);
        // Clear ignores the viewport, so the scissor box is what confines it to the design area.
        g.Enable(gl::SCISSOR_TEST);
        g.Scissor(static_cast<gl::GLint>(std::lround(_viewport.origin.x)),
                  static_cast<gl::GLint>(std::lround(_viewport.origin.y)),
                  static_cast<gl::GLsizei>(std::lround(_viewport.size.width)),
                  static_cast<gl::GLsizei>(std::lround(_viewport.size.height)));
        g.ClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        g.Clear(gl::COLOR_BUFFER_BIT);
    }
    // Sets the design viewport and, as the new target has no scissors, turns the scissor test off
    // again.
    bindTarget(_targets.back());
}

void GLRenderer::submit(const QuadCommand& command) {
    if (!_gl || _targets.empty()) {
        return;
    }
    // Only consecutive quads are merged, which keeps the drawing order: textures A, A, B, A take
    // three draws.
    if (!_vertices.empty() && (command.texture != _batchTexture || command.programState != _batchState ||
                               !(command.blend == _batchBlend) || _vertices.size() >= kMaxQuadsPerBatch * 4)) {
        flush();
    }
    if (_vertices.empty()) {
        // The texture is stored without a retain, so it has to stay alive until the flush. The
        // state's uniforms are read at the flush too, so changing them before it affects quads
        // already queued.
        _batchTexture = command.texture;
        _batchState = command.programState;
        _batchBlend = command.blend;
    }
    _vertices.insert(_vertices.end(), command.quad.begin(), command.quad.end());
}

void GLRenderer::flush() {
    if (!_gl || _vertices.empty() || _targets.empty()) {
        _vertices.clear();
        return;
    }
    const gl::Functions& g = *_gl;
    GLProgram* program = nullptr;
    if (_batchState && _batchState->apply(g)) {
        program = _batchState->getGLProgram();
    } else {
        program = GLProgramCache::getInstance().getDefaultProgram();
        if (!program->use(g)) {
            _vertices.clear();
            return;
        }
    }
    float matrix[16];
    // Sent on every flush, since the program or the target's design size may differ from the last
    // draw. The standard programs each declare one of the two names; the other gives -1 and is
    // skipped.
    projection(_targets.back(), matrix);
    for (const char* name : {GLProgram::UNIFORM_MVP_MATRIX, GLProgram::UNIFORM_P_MATRIX}) {
        const int location = program->getUniformLocation(g, name);
        if (location >= 0) {
            g.UniformMatrix4fv(location, 1, 0, matrix);
        }
    }
    Texture2D* texture = const_cast<Texture2D*>(_batchTexture);
    if (!texture || !texture->isValid()) {
        texture = _whiteTexture;
    }
    g.ActiveTexture(gl::TEXTURE0);
    g.BindTexture(gl::TEXTURE_2D, texture->getGLName(g));
    // Alpha always composes as "over", so a render texture ends up with a usable alpha channel whatever the
    // colour blend.
    g.BlendFuncSeparate(_batchBlend.src, _batchBlend.dst, gl::ONE, gl::ONE_MINUS_SRC_ALPHA);

    // VertexAttribPointer records the buffer bound at the time of the call, so this bind comes
    // before the pointers, whose last argument is a byte offset into it.
    g.BindBuffer(gl::ARRAY_BUFFER, _vertexBuffer);
    g.BufferData(gl::ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)), _vertices.data(),
                 gl::STREAM_DRAW);
    g.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = static_cast<gl::GLsizei>(sizeof(QuadVertex));
    g.EnableVertexAttribArray(GLProgram::ATTRIB_POSITION);
    g.EnableVertexAttribArray(GLProgram::ATTRIB_COLOR);
    g.EnableVertexAttribArray(GLProgram::ATTRIB_TEX_COORD);
    // Two components are supplied; GL fills in z = 0 and w = 1, and that w makes the matrix's
    // translation apply.
    g.VertexAttribPointer(GLProgram::ATTRIB_POSITION, 2, gl::FLOAT, 0, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
    g.VertexAttribPointer(GLProgram::ATTRIB_COLOR, 4, gl::UNSIGNED_BYTE, 1, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    g.VertexAttribPointer(GLProgram::ATTRIB_TEX_COORD, 2, gl::FLOAT, 0, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    const size_t quads = _vertices.size() / 4;
    // Null means offset 0 in the bound index buffer. Eight vertices are 2 quads, hence 12 indices.
    g.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(quads * 6), gl::UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
    _quads += quads;
    _vertices.clear();
}

void GLRenderer::endFrame() {
    flush();
    while (_targets.size() > 1) {
        endRenderTexture();
    }
    _lastDrawCalls = _drawCalls;
    _lastQuads = _quads;
    if (_gl) {
        // A software driver bins every draw of a frame and rasterises at the next flush; with no swap (headless)
        // nothing else flushes, and the binned frames keep every texture they name alive, deleted or not.
        _gl->Flush();
    }
}

void GLRenderer::pushScissor(const Rect& rect) {
    if (!_gl || _targets.empty()) {
        return;
    }
    flush();
    Target& target = _targets.back();
    // A nested clip can only shrink: 0 to 100 with 50 to 150 inside leaves 50 to 100.
    target.scissors.push_back(target.scissors.empty() ? rect : intersect(target.scissors.back(), rect));
    applyScissor(target);
}

void GLRenderer::popScissor() {
    // A pop without a matching push on the current target is ignored; it cannot reach the clips of
    // the target below.
    if (!_gl || _targets.empty() || _targets.back().scissors.empty()) {
        return;
    }
    flush();
    _targets.back().scissors.pop_back();
    applyScissor(_targets.back());
}

void GLRenderer::beginRenderTexture(RenderTexture& target, const Color4F* clear) {
    if (!_gl) {
        return;
    }
    flush();
    const bool standalone = _targets.empty();
    if (standalone) {
        // Drawing into a texture outside a frame: the window's framebuffer is restored afterwards.
        Target screen;
        screen.viewport = _viewport;
        screen.design = _designSize;
        _targets.push_back(screen);
        _gl->Enable(gl::BLEND);
        _gl->Disable(gl::DEPTH_TEST);
        _gl->Disable(gl::CULL_FACE);
    }
    Texture2D* texture = target.getTexture();
    Target offscreen;
    offscreen.texture = &target;
    offscreen.framebuffer = target.getGLFramebuffer(*_gl);
    offscreen.viewport = Rect{0.0f, 0.0f, float(texture->getPixelsWide()), float(texture->getPixelsHigh())};
    // The texture's content size serves as the design size. The new target starts with no
    // scissors, so the clip of the target below does not apply and the clear covers the whole
    // texture.
    offscreen.design = texture->getContentSize();
    _targets.push_back(offscreen);
    bindTarget(offscreen);
    texture->markGPUAuthoritative();
    // A null clear keeps what the texture holds. The colour is premultiplied: (1, 0.5, 0, 0.5)
    // clears to (0.5, 0.25, 0, 0.5).
    if (clear) {
        _gl->ClearColor(clear->r * clear->a, clear->g * clear->a, clear->b * clear->a, clear->a);
        _gl->Clear(gl::COLOR_BUFFER_BIT);
    }
}

void GLRenderer::endRenderTexture() {
    if (!_gl || _targets.size() < 2) {
        return;
    }
    // Has to precede the pop: flush() takes its projection from _targets.back() and draws into the
    // framebuffer still bound.
    flush();
    _targets.pop_back();
    bindTarget(_targets.back());
}

bool GLRenderer::readRenderTexture(RenderTexture& target, std::vector<uint8_t>& rgba) {
    if (!_gl) {
        return false;
    }
    // Draws queued quads first, as they may be meant for this very texture.
    flush();
    Texture2D* texture = target.getTexture();
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const gl::Functions& g = *_gl;
    g.BindFramebuffer(gl::FRAMEBUFFER, target.getGLFramebuffer(g));
    g.PixelStorei(gl::PACK_ALIGNMENT, 1);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    g.ReadPixels(0, 0, w, h, gl::RGBA, gl::UNSIGNED_BYTE, pixels.data());
    // Gives the current target its framebuffer back; viewport and scissor were not touched.
    g.BindFramebuffer(gl::FRAMEBUFFER, _targets.empty() ? 0 : _targets.back().framebuffer);
    // GL reads bottom row first.
    const size_t stride = static_cast<size_t>(w) * 4;
    rgba.resize(pixels.size());
    // Flips to top row first: with h = 3, output rows 0, 1, 2 come from rows 2, 1, 0.
    for (int y = 0; y < h; ++y) {
        std::memcpy(rgba.data() + y * stride, pixels.data() + (h - 1 - y) * stride, stride);
    }
    return g.GetError() == gl::NO_ERROR;
}

} // namespace engine
