#pragma once

#include "engine/sprites/ParticleSystem.h"

#include <string>
#include <string_view>

namespace engine {

// A particle emitter drawn as one textured, coloured, spinning square per particle (they batch into one draw
// call). Made from the usual particle plist: its settings, and its texture from the file it names (beside the
// plist) or, failing that, from the embedded image (base64 text of a gzip- or zlib-compressed PNG). Without any
// texture the particles draw as plain squares of their colour.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Null (logged) when the plist cannot be read.
    static ParticleSystemQuad* create(std::string_view plist);
    // directory: where the plist lives, for the texture file it names (with a trailing "/", may be empty).
    static ParticleSystemQuad* createWithDictionary(const ValueMap& dictionary, const std::string& directory);
    static ParticleSystemQuad* createWithConfig(const Config& config);

    // The texture a particle plist asks for, loaded through the texture cache; null when it has none usable.
    static Texture2D* loadTexture(const ValueMap& dictionary, const std::string& directory);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ParticleSystemQuad() = default;
};

} // namespace engine
