/*
 * Turns GLSL ES 1.00 source into a linked GL program, adapting it to the desktop or ES context it
 * meets. Creation only stores the text; use() calls build() the first time and again when
 * gl::generation() has changed, and build() runs each source through prepare() and compileShader()
 * before linking. _generation records which context _program, _failed and the cached uniform
 * locations belong to, so none of them carries over to another. A failed build is remembered for
 * its generation and not retried by use().
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLFunctions.h"

#include <cstring>

namespace engine {

namespace {

constexpr const char* kVertexMVP = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kVertexNoMVP = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kFragment = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// A "#version" line of the source would clash with ours, which has to come first. GLSL 1.20 has no default
// precision statement, so on desktop GL a line starting with "precision" is commented out; the qualifiers on
// declarations are defined away.
std::string prepare(const std::string& source, bool es) {
    std::string body;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        end = end == std::string::npos ? source.size() : end + 1;
        std::string_view line(source.data() + start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        const std::string_view code = first == std::string_view::npos ? std::string_view() : line.substr(first);
        const bool version = code.starts_with("#version");
        // "precision" has nine letters, so code[9] is the character after it and size() > 9 guards
        // the read: "precision lowp float;" matches, a name such as "precisionScale" does not.
        const bool precision =
            !es && code.starts_with("precision") && code.size() > 9 && (code[9] == ' ' || code[9] == '\t');
        // Lines are only prefixed, not added or removed, so the compiler's line numbers still
        // match the source.
        if (version || precision) {
            body += "// ";
        }
        body += line;
        start = end;
    }
    if (es) {
        return "#version 100\n#line 0\n" + body;
    }
    return "#version 120\n#define lowp\n#define mediump\n#define highp\n#line 0\n" + body;
}

bool isES(const gl::Functions& gl) {
    const auto* version = reinterpret_cast<const char*>(gl.GetString(gl::VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

// Returns 0 on failure, after deleting the shader and appending the compiler's message to log, so
// one log can hold the errors of both stages. On success the caller owns the shader.
uint32_t compileShader(const gl::Functions& gl, gl::GLenum type, const std::string& source, std::string& log) {
    const uint32_t shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    gl::GLint ok = 0;
    gl.GetShaderiv(shader, gl::COMPILE_STATUS, &ok);
    if (!ok) {
        gl::GLint length = 0;
        gl.GetShaderiv(shader, gl::INFO_LOG_LENGTH, &length);
        std::string info(static_cast<size_t>(length > 0 ? length : 1), '\0');
        gl.GetShaderInfoLog(shader, length, nullptr, info.data());
        log += (type == gl::VERTEX_SHADER ? "vertex program: " : "fragment program: ") + std::string(info.c_str());
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

const char* GLProgram::positionTextureColorVertex() {
    return kVertexMVP;
}

const char* GLProgram::positionTextureColorNoMVPVertex() {
    return kVertexNoMVP;
}

const char* GLProgram::positionTextureColorFragment() {
    return kFragment;
}

// Compiles nothing, so no GL context is needed. The result is autoreleased: a caller that keeps it
// has to retain it.
GLProgram* GLProgram::createWithByteArrays(std::string_view vertexSource, std::string_view fragmentSource) {
    auto* program = new GLProgram();
    program->_vertexSource = vertexSource;
    program->_fragmentSource = fragmentSource;
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFilenames(std::string_view vertexFile, std::string_view fragmentFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string vertex = files.getStringFromFile(files.fullPathForFilename(vertexFile));
    const std::string fragment = files.getStringFromFile(files.fullPathForFilename(fragmentFile));
    // An empty file counts as unreadable too; when both are empty the vertex file is the one
    // named.
    if (vertex.empty() || fragment.empty()) {
        logAt(LogLevel::Warning, "program: cannot read \"%.*s\"",
              static_cast<int>(vertex.empty() ? vertexFile.size() : fragmentFile.size()),
              vertex.empty() ? vertexFile.data() : fragmentFile.data());
        return nullptr;
    }
    GLProgram* program = createWithByteArrays(vertex, fragment);
    program->setOrigin(std::string(vertexFile) + " + " + std::string(fragmentFile));
    return program;
}

GLProgram::~GLProgram() {
    releaseGL();
}

void GLProgram::releaseGL() {
    // A name from an earlier generation may belong to another object in the present context, so it
    // is only forgotten.
    if (_program && _generation == gl::generation() && gl::current()) {
        gl::current()->DeleteProgram(_program);
    }
    _program = 0;
    _uniformLocations.clear();
}

bool GLProgram::hasFailed() const {
    return _failed && _generation == gl::generation();
}

bool GLProgram::build(const gl::Functions& gl) {
    releaseGL();
    _generation = gl::generation();
    // Set first so that every early return below leaves the program marked as failed; only a
    // successful link clears it.
    _failed = true;
    _errorLog.clear();
    const bool es = isES(gl);
    const uint32_t vertex = compileShader(gl, gl::VERTEX_SHADER, prepare(_vertexSource, es), _errorLog);
    // Compiled even when the vertex stage failed, so one build reports the errors of both.
    const uint32_t fragment = compileShader(gl, gl::FRAGMENT_SHADER, prepare(_fragmentSource, es), _errorLog);
    if (!vertex || !fragment) {
        if (vertex) {
            gl.DeleteShader(vertex);
        }
        if (fragment) {
            gl.DeleteShader(fragment);
        }
        logAt(LogLevel::Error, "program%s%s: compile failed: %s", _origin.empty() ? "" : " ", _origin.c_str(),
              _errorLog.c_str());
        return false;
    }
    const uint32_t program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    // Attribute bindings take effect at link time, so they have to come before LinkProgram. The
    // fixed slots let GLRenderer::flush use the same vertex pointers for whichever program is
    // bound.
    gl.BindAttribLocation(program, ATTRIB_POSITION, "a_position");
    gl.BindAttribLocation(program, ATTRIB_COLOR, "a_color");
    gl.BindAttribLocation(program, ATTRIB_TEX_COORD, "a_texCoord");
    gl.LinkProgram(program);
    // Attached shaders are only flagged here; GL frees them together with the program.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    gl::GLint ok = 0;
    gl.GetProgramiv(program, gl::LINK_STATUS, &ok);
    if (!ok) {
        gl::GLint length = 0;
        gl.GetProgramiv(program, gl::INFO_LOG_LENGTH, &length);
        std::string info(static_cast<size_t>(length > 0 ? length : 1), '\0');
        gl.GetProgramInfoLog(program, length, nullptr, info.data());
        _errorLog = "link: " + std::string(info.c_str());
        gl.DeleteProgram(program);
        logAt(LogLevel::Error, "program: %s", _errorLog.c_str());
        return false;
    }
    _program = program;
    _failed = false;
    // Uniform1i writes to the bound program, hence the bind; unit 0 is the one GLRenderer::flush
    // activates.
    gl.UseProgram(_program);
    const gl::GLint sampler = gl.GetUniformLocation(_program, UNIFORM_SAMPLER);
    if (sampler >= 0) {
        gl.Uniform1i(sampler, 0);
    }
    return true;
}

bool GLProgram::use(const gl::Functions& gl) {
    if (_generation != gl::generation() || (!_program && !_failed)) {
        // After a context change the old name is dropped without DeleteProgram, and build() then
        // finds nothing to delete.
        _program = 0;
        _uniformLocations.clear();
        if (!build(gl)) {
            return false;
        }
    }
    if (_failed) {
        return false;
    }
    gl.UseProgram(_program);
    return true;
}

int GLProgram::getUniformLocation(const gl::Functions& gl, const std::string& name) {
    if (!_program) {
        return -1;
    }
    if (auto it = _uniformLocations.find(name); it != _uniformLocations.end()) {
        return it->second;
    }
    const int location = gl.GetUniformLocation(_program, name.c_str());
    // A result of -1 is cached as well, so a uniform the program lacks is queried once per build.
    _uniformLocations.emplace(name, location);
    return location;
}

} // namespace engine
