/*
 * Copies a texture's scale and pixel size into the region; a null or invalid texture leaves the
 * defaults of 1, which keep uv() from dividing by zero.
 */
#include "engine/sprites/TextureRegion.h"

#include "engine/render/Texture2D.h"

namespace engine {

TextureRegion::TextureRegion(const Texture2D* texture, const Rect& pixels, bool isRotated)
    : rectInPixels(pixels), rotated(isRotated) {
    if (texture && texture->isValid()) {
        scale = texture->getContentScale();
        textureWidth = static_cast<float>(texture->getPixelsWide());
        textureHeight = static_cast<float>(texture->getPixelsHigh());
    }
}

} // namespace engine
