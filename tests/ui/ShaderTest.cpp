/*
 * Checks what the Shader functions return without drawing anything: sources, uniforms, cached
 * programs and the size of outline snapshots. The fixture sets the null renderer and points the
 * file search at a temporary folder of small fragment programs; _assets remembers that folder so a
 * test can delete a file or bring the path back. Programs are looked up in GLProgramCache by name
 * to tell a shared program from a newly loaded one.
 */
#include "ui/Shader.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/ui/ShaderTestSources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace {

using engine::GLProgramState;
using engine::UniformValue;

class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::useNullRenderer();
        _assets = shader_test::writeShaderFolder();
    }
    void TearDown() override { engine::testing::resetEngine(); }

    std::string _assets;
};

// cacheName is the key in GLProgramCache; file is relative to _assets and also picks the expected
// text in sourceFor, so it must match one of the paths there exactly.
struct PlainCase {
    const char* name;
    std::function<GLProgramState*()> get;
    const char* cacheName;
    const char* file;
};

void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.name;
}

class ShaderPlainTest : public ShaderTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(ShaderPlainTest, LoadsOnceAndHandsOutFreshStates) {
    const PlainCase& c = GetParam();
    engine::GLProgramCache& cache = engine::GLProgramCache::getInstance();
    ASSERT_EQ(cache.getGLProgram(c.cacheName), nullptr);

    // Both states are held in RefPtr, so first is still alive when second is compared with it and
    // a reused address cannot blur the result.
    engine::RefPtr<GLProgramState> first = c.get();
    ASSERT_NE(first, nullptr);
    engine::GLProgram* program = first->getGLProgram();
    EXPECT_EQ(cache.getGLProgram(c.cacheName), program);
    EXPECT_EQ(program->getFragmentSource(), shader_test::sourceFor(c.file));
    EXPECT_EQ(program->getVertexSource(), engine::GLProgram::positionTextureColorNoMVPVertex());
    EXPECT_EQ(first->getUniformCount(), 0u);

    // The file is not read again: the cached program serves a new state.
    std::remove((_assets + c.file).c_str());
    engine::RefPtr<GLProgramState> second = c.get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getGLProgram(), program);
}

// The lambda supplies the test name's suffix, which must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Programs, ShaderPlainTest,
    ::testing::Values(PlainCase{"Black", &Shader::getBlackProgramState, "BlackShader", "shader/BlackShader.fsh"},
                      PlainCase{"Gray", &Shader::getGrayProgramState, "GrayShader", "shader/GrayShader.fsh"}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

TEST_F(ShaderTest, OutlineStateCarriesItsThreeUniforms) {
    const struct {
        float size;
        engine::Color3B color;
        engine::Size texture;
        engine::Vec3 expectedColor;
    } cases[] = {
        {2.0f, engine::Color3B{0, 255, 0}, engine::Size{120, 80}, engine::Vec3{0.0f, 1.0f, 0.0f}},
        {3.5f, engine::Color3B{124, 115, 127}, engine::Size{27, 60.5f},
         engine::Vec3{124 / 255.0f, 115 / 255.0f, 127 / 255.0f}},
    };
    // Null in the first round, so the comparison starts with the second and shows that two states
    // with different uniforms share one program.
    engine::GLProgram* program = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        GLProgramState* state = Shader::getOutlineProgramState(c.size, c.color, c.texture);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getUniformCount(), 3u);
        EXPECT_EQ(*state->getUniform("outlineSize"), UniformValue{c.size});
        EXPECT_EQ(*state->getUniform("outlineColor"), UniformValue{c.expectedColor});
        // The inner parentheses keep the comma in Vec2's braces from splitting the macro's
        // arguments.
        EXPECT_EQ(*state->getUniform("textureSize"), UniformValue{(engine::Vec2{c.texture.width, c.texture.height})});
        EXPECT_EQ(state->getGLProgram()->getFragmentSource(), shader_test::sourceFor("shader/OutlineShader.fsh"));
        if (program) {
            EXPECT_EQ(state->getGLProgram(), program);
        }
        program = state->getGLProgram();
    }
    EXPECT_EQ(engine::GLProgramCache::getInstance().getGLProgram("OutlineShader"), program);
}

// Swaps the search path for an empty folder. A failed load must leave nothing in the cache, or the
// call after the path is restored would not read the file that can be found by then.
TEST_F(ShaderTest, MissingProgramFileGivesNoStateAndIsRetriedLater) {
    engine::FileUtils::getInstance().setSearchPaths({engine::testing::makeTempDirectory("no-shaders")});
    EXPECT_EQ(Shader::getBlackProgramState(), nullptr);
    EXPECT_EQ(Shader::getOutlineProgramState(2.0f, engine::Color3B::GREEN, engine::Size{10, 10}), nullptr);
    EXPECT_EQ(engine::GLProgramCache::getInstance().getGLProgram("BlackShader"), nullptr);

    // A sprite given the missing state draws with the standard program.
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setGLProgramState(Shader::getGrayProgramState());
    EXPECT_EQ(sprite->getGLProgramState(), nullptr);

    engine::FileUtils::getInstance().setSearchPaths({_assets});
    EXPECT_NE(Shader::getBlackProgramState(), nullptr);
}

// Expected sizes are content x |scale| + 10, rounded down: 30 x 1.5 + 10 = 55 and 20 x 1.5 + 10 =
// 40. The mirrored case takes 30 x |-1| + 10 = 40.
TEST_F(ShaderTest, OutlineSpriteHasAFiveUnitMarginAndConsumesTheSource) {
    engine::Director::getInstance().setContentScaleFactor(2.0f);
    const struct {
        engine::Size content;
        float scaleX, scaleY;
        engine::Size expected; // whole design units
    } cases[] = {
        {engine::Size{30, 20}, 1.0f, 1.0f, engine::Size{40, 30}},
        {engine::Size{30, 20}, 1.5f, 1.5f, engine::Size{55, 40}},
        {engine::Size{21, 11}, 1.1f, 1.1f, engine::Size{33, 22}},  // 33.1 x 22.1, rounded down
        {engine::Size{30, 20}, -1.0f, 0.5f, engine::Size{40, 20}}, // mirrored still counts its width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.width);
        engine::Node* holder = engine::Node::create();
        engine::Sprite* source = engine::Sprite::create();
        source->setTextureRect(engine::Rect{0, 0, c.content.width, c.content.height});
        source->setScale(c.scaleX, c.scaleY);
        holder->addChild(source);

        engine::Sprite* snapshot = Shader::getOutlineSprite(source);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->getContentSize(), c.expected);
        ASSERT_NE(snapshot->getTexture(), nullptr);
        // Content scale factor 2 means two pixels a unit, so the 55 x 40 snapshot has a 110 x 80
        // texture.
        EXPECT_EQ(snapshot->getTexture()->getPixelsWide(), static_cast<int>(c.expected.width * 2));
        EXPECT_EQ(snapshot->getTexture()->getPixelsHigh(), static_cast<int>(c.expected.height * 2));
        EXPECT_FALSE(snapshot->isFlippedY());
        // The source is left flipped and out of its holder, so a caller cannot go on using it as
        // it was.
        EXPECT_TRUE(source->isFlippedY());
        EXPECT_NE(source->getParent(), holder);
    }
    EXPECT_EQ(Shader::getOutlineSprite(nullptr), nullptr);
}

} // namespace
