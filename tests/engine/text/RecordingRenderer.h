#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine::testsupport {

// Keeps every quad of the frames it draws and the scissor rectangles pushed, in order.
class RecordingRenderer : public Renderer {
public:
    struct Scissor {
        Rect rect;
        size_t quadsBefore; // quads submitted before the push
    };

    void beginFrame() override {
        quads.clear();
        scissors.clear();
        depth = 0;
        quadsUnderScissor = 0;
    }
    void submit(const QuadCommand& command) override {
        quads.push_back(command);
        if (depth > 0) {
            ++quadsUnderScissor;
        }
    }
    void pushScissor(const Rect& rect) override {
        scissors.push_back({rect, quads.size()});
        ++depth;
    }
    void popScissor() override { --depth; }

    std::vector<QuadCommand> quads;
    std::vector<Scissor> scissors;
    int depth = 0;
    size_t quadsUnderScissor = 0;
};

} // namespace engine::testsupport
