// Fuzzes particle plists: the text is read as the game reads a ".plist", made into an emitter (settings and
// embedded texture), then stepped and drawn for a few frames on a null renderer, once with a frame long enough to
// fill and drain the emitter.
#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprites/ParticleSystemQuad.h"
#include "engine/testing/TestEnvironment.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int kFrames = 12;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kLongFrameSeconds = 5.0f;

// A texture named with a path could be any file of the machine (a device that never ends); the reader is what is
// fuzzed here, so only plain names stay, which resolve to nothing in the working directory.
void keepPlainTextureName(engine::ValueMap& dictionary) {
    const auto it = dictionary.find("textureFileName");
    if (it != dictionary.end() && it->second.asString().find('/') != std::string::npos) {
        dictionary.erase(it);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::testing::prepareTestProcess();
    engine::setLogThreshold(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ValueMap dictionary = engine::PlistReader::readMapFromString(text, "fuzz");
    keepPlainTextureName(dictionary);
    engine::Director::getInstance().setContentScaleFactor(1.0f);
    if (engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::createWithDictionary(dictionary, "")) {
        engine::Node* parent = engine::Node::create();
        parent->addChild(system);
        system->setAutoRemoveOnFinish(true);
        engine::NullRenderer renderer;
        for (int frame = 0; frame < kFrames; ++frame) {
            system->update(frame == kFrames / 2 ? kLongFrameSeconds : kFrameSeconds);
            parent->visit(renderer, engine::AffineTransform::IDENTITY, true);
            if (renderer.getFrameQuadCount() > system->getParticleCount()) {
                std::abort(); // one quad per live particle at most
            }
            renderer.beginFrame();
        }
    }
    engine::testing::resetEngine();
    return 0;
}
