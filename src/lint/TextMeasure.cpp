#include "lint/TextMeasure.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

TextMeasure::TextMeasure(std::string fontPath, float contentScale)
    : _fontPath(std::move(fontPath)), _contentScale(contentScale) {}

TextMeasure::~TextMeasure() {
    for (auto& [size, atlas] : _atlases) {
        if (atlas) {
            atlas->release();
        }
    }
}

engine::FontAtlas* TextMeasure::atlas(float fontSize) {
    auto found = _atlases.find(fontSize);
    if (found != _atlases.end()) {
        return found->second;
    }
    engine::FontAtlas* opened = engine::FontAtlas::create(_fontPath, fontSize * _contentScale, _contentScale);
    if (opened) {
        opened->retain();
        // The lint has no frame loop to drain the pool the atlas was handed to.
        engine::AutoreleasePool::getInstance().clear();
    }
    _atlases.emplace(fontSize, opened);
    return opened;
}

float TextMeasure::width(std::string_view text, float fontSize) {
    return wrapped(text, fontSize, 0.0f).width;
}

engine::Size TextMeasure::wrapped(std::string_view text, float fontSize, float wrapWidth) {
    engine::FontAtlas* font = atlas(fontSize);
    if (!font) {
        return {-1.0f, -1.0f};
    }
    engine::TextLayoutOptions options;
    options.wrapWidth = wrapWidth;
    const engine::Size measured = engine::TextLayout::layout(*font, engine::utf8::decode(text), options).contentSize;
    // A new glyph page hands its texture to the pool too; without a frame loop nothing else drains it.
    engine::AutoreleasePool::getInstance().clear();
    return measured;
}
