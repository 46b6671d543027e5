// The pack's fragment programs compile and link against the engine's standard vertex program in a real GL
// context (desktop GLSL here, the ES dialect on phones), and the outline program has the uniforms the room
// editor sets.

#include "engine/base/RefPtr.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifdef KOBORU_BUILT_ASSETS_DIR

namespace {

class BuiltPackShaders : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share one context. The video
    // driver has to be chosen before the context is created, as SDL reads the variable when its
    // video part starts; the 1 replaces a value already set.
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::GLContextOptions options;
        options.width = 16;
        options.height = 16;
        options.headless = true;
        context() = engine::GLContext::create(options, &error());
    }
    // Releases the context when the suite ends instead of leaving it to the destruction of statics
    // at exit.
    static void TearDownTestSuite() { context().reset(); }
    // A skip in SetUp keeps the test body from running, so a body may use context() without
    // checking it. A machine that cannot make a context reports a skip and not a failure.
    void SetUp() override {
        if (!context()) {
            GTEST_SKIP() << "no GL context can be made here (" << error() << ")";
        }
    }

    // GoogleTest makes a new fixture object for each test, so the context lives in a function's
    // static, made on first use and shared by all of them.
    static std::unique_ptr<engine::GLContext>& context() {
        static std::unique_ptr<engine::GLContext> instance;
        return instance;
    }
    static std::string& error() {
        static std::string text;
        return text;
    }
};

TEST_F(BuiltPackShaders, FragmentProgramsBuildWithTheStandardVertexProgram) {
    const struct {
        const char* file;
        std::vector<const char*> uniforms;
    } programs[] = {{"shader/BlackShader.fsh", {}},
                    {"shader/GrayShader.fsh", {}},
                    {"shader/OutlineShader.fsh", {"outlineSize", "outlineColor", "textureSize"}}};
    const engine::gl::Functions& gl = context()->functions();
    for (const auto& p : programs) {
        std::ifstream in(std::string(KOBORU_BUILT_ASSETS_DIR) + "/" + p.file);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Tells a missing or empty file apart from a program that does not compile.
        ASSERT_FALSE(source.empty()) << p.file;
        engine::RefPtr<engine::GLProgram> program =
            engine::GLProgram::createWithByteArrays(engine::GLProgram::positionTextureColorNoMVPVertex(), source);
        ASSERT_TRUE(program->build(gl)) << p.file << ": " << program->getErrorLog();
        EXPECT_GE(program->getUniformLocation(gl, engine::GLProgram::UNIFORM_SAMPLER), 0) << p.file;
        for (const char* uniform : p.uniforms) {
            // GL answers -1 for a name that is not an active uniform, so one that is declared but
            // has no effect on the result can fail here too.
            EXPECT_GE(program->getUniformLocation(gl, uniform), 0) << p.file << " lacks " << uniform;
        }
    }
}

} // namespace

#endif
