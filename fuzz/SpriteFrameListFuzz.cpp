// Fuzzes sprite-sheet frame lists: the first byte picks the texture (never initialised, or a tiny one) and the
// content scale, the rest is the frame list. Every frame the list adds, by name or alias, becomes a sprite that
// is drawn once on a null renderer.
#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/TestEnvironment.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

engine::Texture2D* makeTexture(uint8_t choice) {
    engine::Texture2D* texture = engine::Texture2D::create();
    if (choice & 1) {
        const std::vector<uint8_t> rgba(3 * 2 * 4, 0xFF);
        texture->initWithData(rgba.data(), 3, 2, false);
    }
    return texture;
}

// The names a list defines: its frames and, in format 3, their aliases.
std::vector<std::string> namesIn(std::string_view text) {
    std::vector<std::string> names;
    const engine::ValueMap dictionary = engine::PlistReader::readMapFromString(text, "fuzz");
    const auto frames = dictionary.find("frames");
    if (frames == dictionary.end()) {
        return names;
    }
    for (const auto& [name, value] : frames->second.asValueMap()) {
        names.push_back(name);
        const engine::ValueMap& frame = value.asValueMap();
        if (const auto aliases = frame.find("aliases"); aliases != frame.end()) {
            for (const engine::Value& alias : aliases->second.asValueVector()) {
                names.push_back(alias.asString());
            }
        }
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::testing::prepareTestProcess();
    engine::setLogThreshold(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::Director::getInstance().setContentScaleFactor(choice & 2 ? 2.0f : 1.0f);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (cache.addSpriteFramesWithFileContent(text, makeTexture(choice)) != (cache.getSpriteFrameCount() > 0)) {
        std::abort(); // success means frames were added
    }
    engine::NullRenderer renderer;
    for (const std::string& name : namesIn(text)) {
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (!frame) {
            continue; // skipped as damaged, or an alias of a skipped frame
        }
        if (frame->getRectInPixels().size.width < 0.0f || frame->getRectInPixels().size.height < 0.0f) {
            std::abort();
        }
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        if (!sprite) {
            std::abort();
        }
        sprite->setFlippedX(choice & 4);
        sprite->visit(renderer, engine::AffineTransform::IDENTITY, true);
    }
    engine::testing::resetEngine();
    return 0;
}
