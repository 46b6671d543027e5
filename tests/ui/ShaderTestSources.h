#pragma once

#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <string>

// Small stand-ins for the game's three fragment programs, written with the standard program's varyings and
// sampler. The outline one paints its uniforms as a colour, so a test can read them back from the screen.
namespace shader_test {

constexpr const char* kHeader =
    "#ifdef GL_ES\nprecision lowp float;\n#endif\n"
    "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\nuniform sampler2D u_texture;\n";

inline std::string sourceFor(const std::string& file) {
    std::string body;
    if (file == "shader/BlackShader.fsh") {
        body = "void main() {\n"
               "    gl_FragColor = vec4(0.0, 0.0, 0.0, texture2D(u_texture, v_texCoord).a * v_fragmentColor.a);\n"
               "}\n";
    } else if (file == "shader/GrayShader.fsh") {
        body = "void main() {\n"
               "    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
               "    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
               "    gl_FragColor = vec4(g, g, g, c.a);\n"
               "}\n";
    } else if (file == "shader/OutlineShader.fsh") {
        body = "uniform float outlineSize;\nuniform vec3 outlineColor;\nuniform vec2 textureSize;\n"
               "void main() {\n"
               "    gl_FragColor = vec4(outlineColor.r, outlineColor.g * outlineSize / 4.0,\n"
               "                        textureSize.x / textureSize.y * 0.25, 1.0);\n"
               "}\n";
    }
    return kHeader + body;
}

// A fresh asset folder holding the three programs, made the only search path; returns it (with a trailing "/").
inline std::string writeShaderFolder() {
    const std::string dir = engine::testing::makeTempDirectory("shaders");
    std::filesystem::create_directories(dir + "shader");
    for (const char* file : {"shader/BlackShader.fsh", "shader/GrayShader.fsh", "shader/OutlineShader.fsh"}) {
        std::ofstream(dir + file, std::ios::binary | std::ios::trunc) << sourceFor(file);
    }
    engine::FileUtils::getInstance().setSearchPaths({dir});
    return dir;
}

} // namespace shader_test
