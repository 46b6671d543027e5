/*
 * Builds program states that change how a sprite is drawn, and renders a sprite into a texture
 * with room for an outline. The program states share one helper, which gets the fragment program
 * from the engine's cache and wraps it in a new state; the outline adds its uniforms to that
 * state. The snapshot is independent of the programs: a caller makes it first and then puts the
 * outline state on the sprite it gets back.
 */
#include "ui/Shader.h"

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprites/Sprite.h"

#include <cmath>

namespace {

constexpr float kSnapshotMargin = 5.0f; // design units on every side, room for the outline band

engine::GLProgramState* stateFor(const char* name, const char* file) {
    engine::GLProgram* program = engine::GLProgramCache::getInstance().getOrLoadFragmentProgram(name, file);
    // A new state for each call keeps the uniforms apart, so two outlines can differ in colour or
    // size while sharing one program.
    return program ? engine::GLProgramState::create(program) : nullptr;
}

} // namespace

engine::GLProgramState* Shader::getBlackProgramState() {
    return stateFor(shader_name::kBlack, shader_name::kBlackFile);
}

engine::GLProgramState* Shader::getGrayProgramState() {
    return stateFor(shader_name::kGray, shader_name::kGrayFile);
}

engine::GLProgramState* Shader::getOutlineProgramState(float outlineSize, const engine::Color3B& color,
                                                       const engine::Size& textureSize) {
    engine::GLProgramState* state = stateFor(shader_name::kOutline, shader_name::kOutlineFile);
    if (!state) {
        return nullptr;
    }
    state->setUniformFloat(shader_name::kOutlineSize, outlineSize);
    state->setUniformVec3(shader_name::kOutlineColor,
                          engine::Vec3{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f});
    state->setUniformVec2(shader_name::kTextureSize, engine::Vec2{textureSize.width, textureSize.height});
    return state;
}

engine::Sprite* Shader::getOutlineSprite(engine::Sprite* sprite) {
    if (!sprite) {
        return nullptr;
    }
    // The parent may own the last reference, so without this one the sprite could be deleted by
    // the removal on the next line.
    const engine::RefPtr<engine::Sprite> held(sprite);
    sprite->removeFromParentAndCleanup(false);
    // A framebuffer keeps its bottom row first, so a sprite of its texture shows the picture upside down; drawing
    // the source flipped makes the snapshot come out upright.
    sprite->setFlippedY(!sprite->isFlippedY());

    // A mirrored sprite (negative scale) still needs its full extent.
    const engine::Size& content = sprite->getContentSize();
    // A 100 unit wide sprite at scale -0.5 gives 100 * 0.5 + 2 * 5 = 60.
    const float width = content.width * std::fabs(sprite->getScaleX()) + 2.0f * kSnapshotMargin;
    const float height = content.height * std::fabs(sprite->getScaleY()) + 2.0f * kSnapshotMargin;

    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size{width, height});
    // The sprite is centred on the container's origin, so placing the container at the middle of
    // the target leaves the same margin on opposite sides.
    container->setPosition(width / 2.0f, height / 2.0f);
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(0.0f, 0.0f);
    container->addChild(sprite);

    // The target needs whole sizes. Rounding down takes the fraction from the margin: a width of
    // 60.7 becomes 60, and the picture still fits.
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(std::floor(width)), static_cast<int>(std::floor(height)));
    if (!target) {
        return nullptr;
    }
    target->render(container);
    return engine::Sprite::createWithTexture(target->getTexture());
}
