#pragma once

#include "engine/base/Ref.h"
#include "engine/render/UniformValue.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class GLProgram;
namespace gl {
struct Functions;
}

// A program plus the values of its own uniforms: what a sprite draws with. Several states can share one program
// with different values (one outline colour per piece). Quads batch only when they share the state object. A
// uniform the program does not declare is kept and ignored by GL.
class GLProgramState : public Ref {
public:
    // Null when program is null.
    static GLProgramState* create(GLProgram* program);
    // A new state for the cached program of that name; null (logged) when the cache has none.
    static GLProgramState* createWithGLProgramName(std::string_view name);
    // One state per program name shared by every caller (the standard program's state, to undo a custom one);
    // do not set uniforms on it.
    static GLProgramState* getOrCreateWithGLProgramName(std::string_view name);

    GLProgram* getGLProgram() const { return _program; }

    void setUniformFloat(const std::string& name, float value) { _uniforms[name] = value; }
    void setUniformVec2(const std::string& name, const Vec2& value) { _uniforms[name] = value; }
    void setUniformVec3(const std::string& name, const Vec3& value) { _uniforms[name] = value; }
    void setUniformVec4(const std::string& name, const Vec4& value) { _uniforms[name] = value; }
    // Null when never set.
    const UniformValue* getUniform(const std::string& name) const;
    const std::map<std::string, UniformValue>& getUniforms() const { return _uniforms; }
    size_t getUniformCount() const { return _uniforms.size(); }

    // Binds the program and uploads the uniforms (GL renderer); false when the program cannot be built.
    bool apply(const gl::Functions& gl) const;

protected:
    explicit GLProgramState(GLProgram* program);
    ~GLProgramState() override;

private:
    GLProgram* _program;
    std::map<std::string, UniformValue> _uniforms;
};

} // namespace engine
