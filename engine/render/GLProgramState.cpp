/*
 * Pairs a retained GLProgram with uniform values and uploads them when a batch is drawn. The
 * setters only write to _uniforms; apply() binds the program, building it if needed, and then
 * sends the stored values, so a change shows at the next apply().
 */
#include "engine/render/GLProgramState.h"

#include "engine/base/Log.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"

namespace engine {

// Dereferences program, so it must not be null; create() checks that.
GLProgramState::GLProgramState(GLProgram* program) : _program(program) {
    _program->retain();
}

GLProgramState::~GLProgramState() {
    _program->release();
}

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::createWithGLProgramName(std::string_view name) {
    GLProgram* program = GLProgramCache::getInstance().getGLProgram(name);
    if (!program) {
        logAt(LogLevel::Warning, "program state: no program named \"%.*s\"", static_cast<int>(name.size()),
              name.data());
        return nullptr;
    }
    return create(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(std::string_view name) {
    return GLProgramCache::getInstance().getSharedState(name);
}

const UniformValue* GLProgramState::getUniform(const std::string& name) const {
    auto it = _uniforms.find(name);
    // The pointer refers to the map's own entry, so setting the same name later changes what it
    // points to.
    return it == _uniforms.end() ? nullptr : &it->second;
}

bool GLProgramState::apply(const gl::Functions& gl) const {
    if (!_program->use(gl)) {
        return false;
    }
    // Uploaded on every call, because GL keeps uniform values in the program object and another
    // state sharing the program may have overwritten them.
    for (const auto& [name, value] : _uniforms) {
        const int location = _program->getUniformLocation(gl, name);
        if (location < 0) {
            continue;
        }
        if (const auto* f = std::get_if<float>(&value)) {
            gl.Uniform1f(location, *f);
        } else if (const auto* v2 = std::get_if<Vec2>(&value)) {
            gl.Uniform2f(location, v2->x, v2->y);
        } else if (const auto* v3 = std::get_if<Vec3>(&value)) {
            gl.Uniform3f(location, v3->x, v3->y, v3->z);
        } else if (const auto* v4 = std::get_if<Vec4>(&value)) {
            gl.Uniform4f(location, v4->x, v4->y, v4->z, v4->w);
        }
    }
    return true;
}

} // namespace engine
