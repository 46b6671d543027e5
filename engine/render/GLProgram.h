#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

namespace gl {
struct Functions;
}

// A vertex and a fragment program in GLSL source, compiled and linked the first time it is used in a GL context
// (again after a context change). Sources are written in GLSL ES 1.00; on desktop GL they get "#version 120",
// empty lowp/mediump/highp macros and their default "precision" statements commented out. The interface every
// program shares:
//   attributes  a_position (vec2 or vec4, design units), a_color (vec4, premultiplied), a_texCoord (vec2)
//   uniforms    u_MVPMatrix and u_PMatrix (mat4, the projection of the current target), u_texture (sampler2D)
//   varyings    v_fragmentColor (vec4), v_texCoord (vec2), as the standard vertex programs write them
// A program that fails to compile is logged once and its quads draw with the standard program instead.
class GLProgram : public Ref {
public:
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";

    static constexpr unsigned ATTRIB_POSITION = 0;
    static constexpr unsigned ATTRIB_COLOR = 1;
    static constexpr unsigned ATTRIB_TEX_COORD = 2;
    static constexpr const char* UNIFORM_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_P_MATRIX = "u_PMatrix";
    static constexpr const char* UNIFORM_SAMPLER = "u_texture";

    // The engine's standard sources: position-texture-colour with and without the model-view matrix (quads
    // arrive in design space, so the model-view part is the identity), and the fragment program both use.
    static const char* positionTextureColorVertex();
    static const char* positionTextureColorNoMVPVertex();
    static const char* positionTextureColorFragment();

    static GLProgram* createWithByteArrays(std::string_view vertexSource, std::string_view fragmentSource);
    // Reads both files through FileUtils; null (logged) when one cannot be read.
    static GLProgram* createWithFilenames(std::string_view vertexFile, std::string_view fragmentFile);

    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }
    // The files the sources came from, named when the program fails to build, so a damaged file is found.
    void setOrigin(std::string origin) { _origin = std::move(origin); }
    const std::string& getOrigin() const { return _origin; }

    // GL side. use() compiles when needed and binds the program; false when it cannot be built.
    bool use(const gl::Functions& gl);
    // Compiles and links in the current context now; false with the compiler's log in getErrorLog().
    bool build(const gl::Functions& gl);
    bool hasFailed() const;
    const std::string& getErrorLog() const { return _errorLog; }
    // -1 when the program has no such active uniform.
    int getUniformLocation(const gl::Functions& gl, const std::string& name);

protected:
    GLProgram() = default;
    ~GLProgram() override;

private:
    void releaseGL();

    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _origin;
    uint32_t _program = 0;
    uint64_t _generation = 0;
    bool _failed = false;
    std::string _errorLog;
    std::unordered_map<std::string, int> _uniformLocations;
};

} // namespace engine
