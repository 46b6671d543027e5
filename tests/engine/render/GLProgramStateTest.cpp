/*
 * Checks how a GLProgramState keeps named uniform values, how several states relate to the one
 * GLProgram they share, and how GLProgramCache hands out standard and file-based programs. No
 * renderer or GL context is set up here, so the tests look at stored values, shader source text
 * and pointer identity. The cache and FileUtils are reached through getInstance() and are
 * therefore shared between tests; the fixture ends each test with testing::resetEngine().
 */
#include "engine/render/GLProgramState.h"

#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace engine {
namespace {

class GLProgramStateTest : public ::testing::Test {
protected:
    void TearDown() override { testing::resetEngine(); }
};

TEST_F(GLProgramStateTest, KeepsUniformsOfEveryType) {
    GLProgramState* state =
        GLProgramState::createWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(state, nullptr);
    state->setUniformFloat("outlineSize", 2.0f);
    state->setUniformVec2("textureSize", Vec2{120.0f, 80.0f});
    state->setUniformVec3("outlineColor", Vec3{0.0f, 1.0f, 0.0f});
    state->setUniformVec4("tint", Vec4{0.1f, 0.2f, 0.3f, 0.4f});
    state->setUniformFloat("outlineSize", 3.5f); // a second set replaces the value

    // Five sets were made, but "outlineSize" was set twice, so the count is of names and not of
    // calls.
    EXPECT_EQ(state->getUniformCount(), 4u);
    EXPECT_EQ(*state->getUniform("outlineSize"), UniformValue{3.5f});
    // The extra parentheses keep the preprocessor from splitting the braced values at their commas
    // into separate macro arguments.
    EXPECT_EQ(*state->getUniform("textureSize"), UniformValue{(Vec2{120.0f, 80.0f})});
    EXPECT_EQ(*state->getUniform("outlineColor"), UniformValue{(Vec3{0.0f, 1.0f, 0.0f})});
    EXPECT_EQ(*state->getUniform("tint"), UniformValue{(Vec4{0.1f, 0.2f, 0.3f, 0.4f})});
    EXPECT_EQ(state->getUniform("unset"), nullptr);
}

TEST_F(GLProgramStateTest, StatesAreFreshPerCallExceptTheSharedOne) {
    const char* name = GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR;
    GLProgramState* a = GLProgramState::createWithGLProgramName(name);
    GLProgramState* b = GLProgramState::createWithGLProgramName(name);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // The two states are different objects over the same program, so a uniform set on one must not
    // show up in the other.
    EXPECT_EQ(a->getGLProgram(), b->getGLProgram());
    a->setUniformFloat("only", 1.0f);
    EXPECT_EQ(b->getUniform("only"), nullptr);

    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName(name), GLProgramState::getOrCreateWithGLProgramName(name));
    EXPECT_EQ(GLProgramState::createWithGLProgramName("NoSuchShader"), nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("NoSuchShader"), nullptr);
}

TEST_F(GLProgramStateTest, TheEngineOwnsBothStandardPrograms) {
    GLProgramCache& cache = GLProgramCache::getInstance();
    GLProgram* withMVP = cache.getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    GLProgram* noMVP = cache.getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(withMVP, nullptr);
    ASSERT_NE(noMVP, nullptr);
    EXPECT_NE(withMVP->getVertexSource().find("u_MVPMatrix"), std::string::npos);
    EXPECT_NE(noMVP->getVertexSource().find("u_PMatrix"), std::string::npos);
    EXPECT_EQ(cache.getDefaultProgram(), noMVP);
    // Removing a standard program by name has no effect: the next lookup still gives the same
    // pointer.
    cache.removeGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    EXPECT_EQ(cache.getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), noMVP);
}

TEST_F(GLProgramStateTest, FragmentProgramsAreReadFromFilesOnce) {
    const std::string dir = testing::makeTempDirectory("shaders");
    FileUtils::getInstance().setSearchPaths({dir});
    const std::string source = "varying vec4 v_fragmentColor;\nvoid main() { gl_FragColor = v_fragmentColor; }\n";
    testimages::writeText(dir + "Black.fsh", source);

    GLProgramCache& cache = GLProgramCache::getInstance();
    GLProgram* program = cache.getOrLoadFragmentProgram("BlackShader", "Black.fsh");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getFragmentSource(), source);
    EXPECT_EQ(program->getVertexSource(), GLProgram::positionTextureColorNoMVPVertex());

    // With the file gone, the second request can succeed only from the cache.
    std::remove((dir + "Black.fsh").c_str());
    EXPECT_EQ(cache.getOrLoadFragmentProgram("BlackShader", "Black.fsh"), program);
    EXPECT_EQ(cache.getGLProgram("BlackShader"), program);
    // A file that can't be read gives null and must not leave an entry under the requested name.
    EXPECT_EQ(cache.getOrLoadFragmentProgram("GrayShader", "Gray.fsh"), nullptr);
    EXPECT_EQ(cache.getGLProgram("GrayShader"), nullptr);
}

} // namespace
} // namespace engine
