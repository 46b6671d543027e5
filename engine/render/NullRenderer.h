#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Visits the tree and draws nothing; counts what it was given so tests can tell what would have been drawn.
class NullRenderer : public Renderer {
public:
    void beginFrame() override { _frameQuads = 0; }
    void submit(const QuadCommand& command) override {
        ++_frameQuads;
        ++_totalQuads;
        _last = command;
    }
    size_t getFrameQuadCount() const { return _frameQuads; }
    size_t getTotalQuadCount() const { return _totalQuads; }
    const QuadCommand& getLastCommand() const { return _last; }

private:
    size_t _frameQuads = 0;
    size_t _totalQuads = 0;
    QuadCommand _last;
};

} // namespace engine
