// 2,000 sprites from one sheet drawn by the GL renderer into an offscreen 1280 x 720 framebuffer (design space
// 640 x 360, content scale 2): frame time, and draw calls and quads per frame as counters. The frame includes
// glFinish, so the time covers rasterisation too. The same scene on the null renderer measures the engine's own
// share (visit, quads, colours) apart from the rasteriser's. Two peers run in the same process: a bare GL loop
// drawing the engine's own quads of one frame from one prefilled buffer with the standard program (the floor),
// and SDL2's own renderer drawing the same 2,000 sprites from the same sheet into its own offscreen window.

#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/TestEnvironment.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kSprites = 2000;
constexpr int kSheetSide = 256; // pixels
constexpr int kFrameSide = 28;  // pixels, 14 design units at content scale 2
// A 28-pixel frame and its 4-pixel gap make a 32-pixel cell, so a row holds 256 / 32 = 8 frames
// and the sheet 64.
constexpr int kFramesPerRow = kSheetSide / (kFrameSide + 4);

// Either renderer is set, or error is there to explain why not. A context can exist without a
// renderer. Members are destroyed in reverse order, so the renderer goes before the context it
// draws with.
struct Setup {
    std::unique_ptr<GLContext> context;
    std::unique_ptr<GLRenderer> renderer;
    std::string error;
};

// Built once, on the first call, and shared by the benchmarks that need GL. A failure is kept as
// well: later calls get the same empty renderer and error instead of a new attempt. The final 0 to
// setenv leaves a video driver already chosen in the environment in place.
Setup& setup() {
    static Setup s = [] {
        Setup made;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GLContextOptions options;
        options.headless = true;
        made.context = GLContext::create(options, &made.error);
        if (!made.context) {
            return made;
        }
        made.renderer = std::make_unique<GLRenderer>();
        if (!made.renderer->init(&made.error)) {
            // Dropping the half-made renderer lets callers test that one pointer. The context
            // stays, which is enough for the SDL peer.
            made.renderer.reset();
            return made;
        }
        std::printf("GL: %s, %s\n", made.context->getRendererName().c_str(), made.context->getVersion().c_str());
        return made;
    }();
    return s;
}

// A sheet of coloured frames, every other one stored rotated, in the sprite-frame cache as "frame-N.png".
std::vector<uint8_t> sheetPixels() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t p = i / 4;
        // p is the pixel's index and the casts wrap at 256. Pixel 300 lies in row 1: red is 2100
        // mod 256 = 52, green 1 * 3 = 3, and alpha 128 because 300 divides by 5.
        pixels[i] = static_cast<uint8_t>(p * 7);
        pixels[i + 1] = static_cast<uint8_t>(p / kSheetSide * 3);
        pixels[i + 2] = 160;
        pixels[i + 3] = (p % 5 == 0) ? 128 : 255;
    }
    return pixels;
}

int makeSheet() {
    const std::vector<uint8_t> pixels = sheetPixels();
    Texture2D* sheet = Texture2D::create();
    sheet->initWithData(pixels.data(), kSheetSide, kSheetSide, false, 2.0f);
    int frames = 0;
    for (int row = 0; row < kFramesPerRow; ++row) {
        for (int column = 0; column < kFramesPerRow; ++column, ++frames) {
            // Cells are 32 pixels apart, so column 3 of row 2 starts at (96, 64).
            const Rect rect{float(column * (kFrameSide + 4)), float(row * (kFrameSide + 4)), kFrameSide, kFrameSide};
            SpriteFrameCache::getInstance().addSpriteFrame(
                SpriteFrame::createWithTextureInPixels(sheet, rect, frames % 2 == 1, Vec2{1, -1},
                                                       Size{kFrameSide + 2, kFrameSide + 2}),
                "frame-" + std::to_string(frames) + ".png");
        }
    }
    return frames;
}

// Returns the scene and also lists its sprites, so that callers can turn them without walking the
// tree. The pointers are plain, and callers use them only before they reset the engine.
Scene* makeScene(std::vector<Sprite*>& sprites) {
    const int frames = makeSheet();
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("frame-" + std::to_string(i % frames) + ".png");
        // 37 shares no factor with 640, nor 53 with 360, so x repeats after 640 sprites, y after
        // 360, and a pair only after 5,760: no two of the 2,000 sprites share a place. Sprite 100
        // lands at (500, 260), turned by 10 degrees.
        sprite->setPosition(float((i * 37) % 640), float((i * 53) % 360));
        sprite->setRotation(float(i % 90));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    return scene;
}

// Callers run this before makeScene, so the content scale is in force when the sheet and sprites
// are made. The frame is exactly twice the design size both ways (640 * 2 = 1280, 360 * 2 = 720),
// so SHOW_ALL leaves no borders.
void configureDirector(Renderer* renderer) {
    Director& director = Director::getInstance();
    director.setContentScaleFactor(2.0f);
    director.setFrameSize(Size{1280, 720});
    director.setDesignResolutionSize(640, 360, ResolutionPolicy::SHOW_ALL);
    director.setRenderer(renderer);
}

void drawSprites(benchmark::State& state, bool moving) {
    Setup& s = setup();
    if (!s.renderer) {
        state.SkipWithError(("no GL context: " + s.error).c_str());
        return;
    }
    configureDirector(s.renderer.get());
    Director& director = Director::getInstance();
    s.renderer->applyScreenMapping(director, s.context->getDrawableSize());
    std::vector<Sprite*> sprites;
    director.runWithScene(makeScene(sprites));
    // One frame runs before the loop, so work done only on the first draw stays out of the
    // measured time.
    director.mainLoop(1.0f / 60.0f);

    for (auto _ : state) {
        if (moving) {
            for (Sprite* sprite : sprites) {
                // One more degree per sprite and frame, so no sprite keeps its previous transform
                // and the engine can't reuse last frame's corner positions.
                sprite->setRotation(sprite->getRotation() + 1.0f);
            }
        }
        director.mainLoop(1.0f / 60.0f);
        s.context->functions().Finish();
    }
    // These describe the last frame alone; they are not sums over the iterations.
    state.counters["draw_calls"] = double(s.renderer->getDrawCallsLastFrame());
    state.counters["quads"] = double(s.renderer->getQuadsLastFrame());
    std::printf("%s: %zu draw calls, %zu quads per frame\n", moving ? "moving" : "static",
                s.renderer->getDrawCallsLastFrame(), s.renderer->getQuadsLastFrame());
    director.setRenderer(nullptr);
    testing::resetEngine();
}

// Does the same turning as the moving benchmark but never calls setup(), so it needs no GL context
// and has no glFinish to wait for.
void BM_TwoThousandSpritesEngineOnly(benchmark::State& state) {
    NullRenderer renderer;
    configureDirector(&renderer);
    Director& director = Director::getInstance();
    std::vector<Sprite*> sprites;
    director.runWithScene(makeScene(sprites));
    director.mainLoop(1.0f / 60.0f);
    for (auto _ : state) {
        for (Sprite* sprite : sprites) {
            sprite->setRotation(sprite->getRotation() + 1.0f);
        }
        director.mainLoop(1.0f / 60.0f);
    }
    state.counters["quads"] = double(renderer.getFrameQuadCount());
    // The renderer is a local object, so the director has to let go of it before this function
    // returns.
    director.setRenderer(nullptr);
    testing::resetEngine();
}

void BM_TwoThousandSpritesStatic(benchmark::State& state) {
    drawSprites(state, false);
}
void BM_TwoThousandSpritesMoving(benchmark::State& state) {
    drawSprites(state, true);
}

// Keeps the quads of one frame as the engine submits them.
class CapturingRenderer : public Renderer {
public:
    // Clearing at the start of each frame means quads holds just the latest one, in submission
    // order. That order matters because blended quads depend on what was drawn before them.
    void beginFrame() override { quads.clear(); }
    void submit(const QuadCommand& command) override { quads.push_back(command); }
    std::vector<QuadCommand> quads;
};

// The floor: the engine's quads of one moving frame, uploaded once, drawn by one call per frame with the
// standard program, the sheet and the blend the engine uses, into the same framebuffer.
void BM_TwoThousandSpritesBareGL(benchmark::State& state) {
    Setup& s = setup();
    if (!s.renderer) {
        state.SkipWithError(("no GL context: " + s.error).c_str());
        return;
    }
    CapturingRenderer capture;
    configureDirector(&capture);
    Director& director = Director::getInstance();
    std::vector<Sprite*> sprites;
    director.runWithScene(makeScene(sprites));
    director.mainLoop(1.0f / 60.0f);
    // One engine frame on GL leaves its framebuffer and viewport bound; the loop draws over them.
    director.setRenderer(s.renderer.get());
    s.renderer->applyScreenMapping(director, s.context->getDrawableSize());
    director.mainLoop(1.0f / 60.0f);
    const gl::Functions& g = s.context->functions();
    std::vector<QuadVertex> vertices;
    std::vector<uint16_t> indices;
    for (const QuadCommand& command : capture.quads) {
        // Indices are 16 bits wide, which limits the buffer to 65,536 vertices; 2,000
        // four-cornered quads need 8,000. The third quad has base 8 and adds 8, 9, 10, 11, 10, 9:
        // two triangles sharing the edge between corners 1 and 2.
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), command.quad.begin(), command.quad.end());
        for (const uint16_t corner : {0, 1, 2, 3, 2, 1}) {
            indices.push_back(static_cast<uint16_t>(base + corner));
        }
    }
    gl::GLuint buffers[2] = {};
    g.GenBuffers(2, buffers);
    g.BindBuffer(gl::ARRAY_BUFFER, buffers[0]);
    g.BufferData(gl::ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 gl::STATIC_DRAW);
    g.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, buffers[1]);
    g.BufferData(gl::ELEMENT_ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), gl::STATIC_DRAW);
    GLProgram* program = GLProgramCache::getInstance().getDefaultProgram();
    // The empty check also guards the front() calls in the other branch. Both branches go on to
    // the clean-up after them, so skipping still frees the buffers and resets the engine.
    if (capture.quads.empty() || !program->use(g)) {
        state.SkipWithError("no quads or no standard program");
    } else {
        const Size design = director.getDesignResolutionSize();
        // Column-major projection from design units to clip space, with the origin at the bottom
        // left. x = 320 gives 320 * 2 / 640 - 1 = 0 and x = 640 gives 1; y = 360 gives 1, the top
        // edge.
        float matrix[16] = {};
        matrix[0] = 2.0f / design.width;
        matrix[5] = 2.0f / design.height;
        matrix[10] = -1.0f;
        matrix[12] = -1.0f;
        matrix[13] = -1.0f;
        matrix[15] = 1.0f;
        // Either uniform may be absent from the program, which shows as a negative location and is
        // passed over.
        for (const char* name : {GLProgram::UNIFORM_MVP_MATRIX, GLProgram::UNIFORM_P_MATRIX}) {
            const int location = program->getUniformLocation(g, name);
            if (location >= 0) {
                g.UniformMatrix4fv(location, 1, 0, matrix);
            }
        }
        // Every sprite comes from the one sheet, so the first quad's texture and blend can serve
        // the single draw call.
        auto* texture = const_cast<Texture2D*>(capture.quads.front().texture);
        g.ActiveTexture(gl::TEXTURE0);
        g.BindTexture(gl::TEXTURE_2D, texture->getGLName(g));
        g.Enable(gl::BLEND);
        const BlendFunc blend = capture.quads.front().blend;
        // Colour follows the sprite's blend, while alpha has its own factors and builds up as
        // coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        g.BlendFuncSeparate(blend.src, blend.dst, gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
        const auto stride = static_cast<gl::GLsizei>(sizeof(QuadVertex));
        g.EnableVertexAttribArray(GLProgram::ATTRIB_POSITION);
        g.EnableVertexAttribArray(GLProgram::ATTRIB_COLOR);
        g.EnableVertexAttribArray(GLProgram::ATTRIB_TEX_COORD);
        // With the vertex buffer still bound, the pointer arguments are byte offsets into it. The
        // 1 passed for colour scales its bytes from 0..255 to 0..1.
        g.VertexAttribPointer(GLProgram::ATTRIB_POSITION, 2, gl::FLOAT, 0, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
        g.VertexAttribPointer(GLProgram::ATTRIB_COLOR, 4, gl::UNSIGNED_BYTE, 1, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
        g.VertexAttribPointer(GLProgram::ATTRIB_TEX_COORD, 2, gl::FLOAT, 0, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
        for (auto _ : state) {
            g.Clear(gl::COLOR_BUFFER_BIT);
            // The null pointer means offset 0 in the bound index buffer.
            g.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(indices.size()), gl::UNSIGNED_SHORT, nullptr);
            g.Finish();
        }
        state.counters["quads"] = double(capture.quads.size());
    }
    g.DeleteBuffers(2, buffers);
    director.setRenderer(nullptr);
    testing::resetEngine();
}

// SDL2's renderer peer: the same sheet as one texture, the same frames, places and angles, 1280 x 720 pixels,
// premultiplied alpha blending; its GL backend when it has one, else its software one. Runs last: it makes its own
// context current, and gives the engine's back when done.
void BM_TwoThousandSpritesSDLRenderer(benchmark::State& state) {
    Setup& s = setup();
    // Tests the context, not the renderer: this peer draws through SDL and needs the engine's
    // context only to make it current again.
    if (!s.context) {
        state.SkipWithError(("no video: " + s.error).c_str());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !sdl) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Reached with a null window too, since no renderer is tried without one. Creating the window
    // or a renderer may have changed the current context, so this path also restores it.
    if (!sdl) {
        state.SkipWithError((std::string("SDL renderer: ") + SDL_GetError()).c_str());
        if (window) {
            SDL_DestroyWindow(window);
        }
        s.context->makeCurrent();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    std::printf("SDL renderer: %s\n", info.name);
    std::vector<uint8_t> pixels = sheetPixels();
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order sheetPixels
    // writes. The pitch is 256 * 4 = 1,024 bytes.
    SDL_Texture* sheet =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSheetSide, kSheetSide);
    SDL_UpdateTexture(sheet, nullptr, pixels.data(), kSheetSide * 4);
    SDL_SetTextureBlendMode(sheet,
                            SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                       SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                       SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    using FinishFunction = void (*)();
    // The prefix also matches SDL's OpenGL ES backends. For other backends finish stays null and a
    // frame ends with the flush alone.
    auto finish = std::string(info.name).starts_with("opengl")
                      ? reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish"))
                      : nullptr;
    std::vector<float> angles(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        angles[i] = float(i % 90);
    }
    for (auto _ : state) {
        SDL_RenderClear(sdl);
        for (int i = 0; i < kSprites; ++i) {
            const int frame = i % (kFramesPerRow * kFramesPerRow);
            // Sprite 100 uses frame 100 % 64 = 36, which is column 4 of row 4, so its source
            // starts at (128, 128).
            const SDL_Rect source{frame % kFramesPerRow * (kFrameSide + 4), frame / kFramesPerRow * (kFrameSide + 4),
                                  kFrameSide, kFrameSide};
            const float x = float((i * 37) % 640) * 2.0f;
            // Design y points up and SDL's points down, hence the flip before scaling to pixels.
            // Sprite 100 at (500, 260) is centred on (1000, 200), and taking off half a frame puts
            // its corner at (986, 186).
            const float y = (360.0f - float((i * 53) % 360)) * 2.0f;
            const SDL_FRect target{x - kFrameSide / 2.0f, y - kFrameSide / 2.0f, kFrameSide, kFrameSide};
            // Turned before drawing, as in the moving engine benchmark, so the first frame drawn
            // already has one degree added.
            angles[i] += 1.0f;
            SDL_RenderCopyExF(sdl, sheet, &source, &target, angles[i], nullptr, SDL_FLIP_NONE);
        }
        // SDL batches its draws, so without the flush the frame's last commands could still be
        // waiting in its queue when finish runs.
        SDL_RenderFlush(sdl);
        if (finish) {
            finish();
        }
    }
    state.SetLabel(info.name);
    // The texture goes before its renderer, because destroying a renderer also frees its textures.
    SDL_DestroyTexture(sheet);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    s.context->makeCurrent();
}

// Benchmarks run in the order they are registered, and that is what puts the SDL peer last.
BENCHMARK(BM_TwoThousandSpritesStatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandSpritesMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandSpritesEngineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandSpritesBareGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandSpritesSDLRenderer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    engine::testing::prepareTestProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The renderer is released while its context still exists. Left to the static's destructor,
    // both would live on until after main returns. If a filter skipped every GL benchmark, the
    // first call here builds the setup just to drop it.
    setup().renderer.reset();
    setup().context.reset();
    benchmark::Shutdown();
    return 0;
}
