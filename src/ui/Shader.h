#pragma once

#include "engine/base/Color.h"
#include "engine/base/Size.h"

namespace engine {
class GLProgramState;
class Sprite;
} // namespace engine

namespace shader_name {
// Names in the engine's program cache, and the fragment program files they are loaded from.
constexpr const char* kBlack = "BlackShader";
constexpr const char* kGray = "GrayShader";
constexpr const char* kOutline = "OutlineShader";
constexpr const char* kBlackFile = "shader/BlackShader.fsh";
constexpr const char* kGrayFile = "shader/GrayShader.fsh";
constexpr const char* kOutlineFile = "shader/OutlineShader.fsh";
// Uniforms of the outline program.
constexpr const char* kOutlineSize = "outlineSize";   // float, texels
constexpr const char* kOutlineColor = "outlineColor"; // vec3, 0..1
constexpr const char* kTextureSize = "textureSize";   // vec2, texels
} // namespace shader_name

// Program states for the game's three fragment programs: the black silhouette of locked or unknown things, a
// gray look, and the outline the room editor draws around the selected piece, with the snapshot that gives a
// piece room for that outline. Each program pairs its file with the engine's standard position-texture-colour
// vertex program without model-view matrix; it is read and cached under its name on first use, and every call
// hands out a fresh state of the cached program. A program file that cannot be read gives no state (null,
// logged), which a sprite takes as the standard program, so the piece is simply drawn plainly. To undo a state,
// give the sprite the standard program back (a null state).
class Shader {
public:
    static engine::GLProgramState* getBlackProgramState();
    static engine::GLProgramState* getGrayProgramState();
    // "outlineSize" = outlineSize, "outlineColor" = the colour's channels / 255, "textureSize" = textureSize.
    static engine::GLProgramState* getOutlineProgramState(float outlineSize, const engine::Color3B& color,
                                                          const engine::Size& textureSize);
    // A new sprite holding an upright snapshot of `sprite` (at its scale) with a transparent 5-unit margin on
    // every side. The sprite is consumed: it is flipped vertically, taken from any parent and drawn from inside
    // a container that is dropped afterwards. Null for a null sprite.
    static engine::Sprite* getOutlineSprite(engine::Sprite* sprite);
};
