/*
 * Turns a string into positioned sprites, one per character with ink, and keeps them in step with
 * the label's text, font, box and alignment. A setter stores its new value and then runs
 * updateContent(), directly or through setAtlas(), which lays out the whole text and reuses the
 * existing sprites slot by slot. Colour and opacity take a separate path without layout: the label
 * remembers what it inherits from its parent, and each letter combines that with its own value.
 */
#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Utf8.h"

#include <cmath>

namespace engine {

namespace {

// A box side or wrap width: negative, NaN and infinite values mean none.
float extent(float value) {
    // Mapping NaN to 0 also keeps the setters' change tests working, since NaN differs from itself
    // and would force a layout on every call.
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

} // namespace

// A letter takes its colour and opacity as the label's own would be: over what the label inherits from its
// parent, not over the label's own value (which its letters already carry).
class Label::Letter : public Sprite {
public:
    static Letter* create(Label* label) {
        auto* letter = new Letter(label);
        letter->init();
        letter->autorelease();
        return letter;
    }
    void setOpacity(uint8_t opacity) override {
        _realOpacity = opacity;
        updateDisplayedOpacity(_label ? _label->_inheritedOpacity : 255);
    }
    void setColor(const Color3B& color) override {
        _realColor = color;
        updateDisplayedColor(_label ? _label->_inheritedColor : Color3B::WHITE);
    }
    // Stores both values before showing either. Layout and the label's setters use it to overwrite
    // whatever the letter held.
    void reset(const Color3B& color, uint8_t opacity) {
        _realColor = color;
        _realOpacity = opacity;
        updateDisplayedColor(_label ? _label->_inheritedColor : Color3B::WHITE);
        updateDisplayedOpacity(_label ? _label->_inheritedOpacity : 255);
    }
    bool belongsTo(const Label* label) const { return _label == label; }
    // The label is going; a letter held elsewhere stands on its own from now on.
    void detach() { _label = nullptr; }

private:
    explicit Letter(Label* label) : _label(label) {}
    Label* _label;
};

Label* Label::create() {
    auto* label = new Label();
    label->init();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(std::string_view text, std::string_view fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign) {
    // The fields are filled directly, not through the setters, so the text is laid out just once,
    // by setTTFConfig() at the end.
    Label* label = create();
    label->_options.width = extent(dimensions.width);
    label->_options.height = extent(dimensions.height);
    label->_options.hAlign = hAlign;
    label->_options.vAlign = vAlign;
    label->_codePoints = utf8::decode(text);
    label->_text = std::string(text);
    label->setTTFConfig(TTFConfig{fontFile, fontSize});
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, std::string_view text, TextHAlignment hAlign, float maxLineWidth) {
    Label* label = create();
    label->_options.hAlign = hAlign;
    // Only the wrap width is set here; the box stays 0 by 0.
    label->_options.wrapWidth = extent(maxLineWidth);
    label->_codePoints = utf8::decode(text);
    label->_text = std::string(text);
    label->setTTFConfig(config);
    return label;
}

Label* Label::createWithSystemFont(std::string_view text, std::string_view fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = create();
    label->_options.width = extent(dimensions.width);
    label->_options.height = extent(dimensions.height);
    label->_options.hAlign = hAlign;
    label->_options.vAlign = vAlign;
    label->_codePoints = utf8::decode(text);
    label->_text = std::string(text);
    // The size has to be in place first, because setSystemFontName() reads it to choose the atlas.
    label->_config.fontSize = fontSize;
    label->setSystemFontName(fontName);
    return label;
}

Label::~Label() {
    // A letter can outlive the label, and its back pointer would then dangle; once detached it
    // uses full opacity and white as its inherited values.
    for (auto& letter : _letters) {
        letter->detach();
    }
    if (_atlas) {
        _atlas->release();
    }
}

bool Label::init() {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Label::setAtlas(FontAtlas* atlas) {
    // The new atlas is retained before the old one is released, so passing the current atlas again
    // cannot destroy it in between.
    if (atlas) {
        atlas->retain();
    }
    if (_atlas) {
        _atlas->release();
    }
    _atlas = atlas;
    updateContent();
    return atlas != nullptr;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // The config is kept even when the font fails to load, so a later setFontSize() asks for the
    // same file again.
    _config = config;
    _systemFont = false;
    return setAtlas(FontAtlasCache::getInstance().getFontAtlasTTF(config.fontFilePath, config.fontSize));
}

void Label::setSystemFontName(std::string_view fontName) {
    _systemFontName = std::string(fontName);
    _systemFont = true;
    // The name is resolved once, here; a later change of the system font file reaches this label
    // only when a font name is set again.
    _config.fontFilePath = FontAtlasCache::getInstance().resolveSystemFont(fontName);
    setAtlas(FontAtlasCache::getInstance().getFontAtlasTTF(_config.fontFilePath, _config.fontSize));
}

void Label::setFontSize(float size) {
    // Without an atlas the same size is still tried again, so a label whose font was missing can
    // recover.
    if (size == _config.fontSize && _atlas) {
        return;
    }
    _config.fontSize = size;
    setAtlas(FontAtlasCache::getInstance().getFontAtlasTTF(_config.fontFilePath, size));
}

void Label::setString(std::string_view text) {
    // Equal text returns before any layout, so letters coloured or faded on their own keep their
    // values.
    if (text == _text) {
        return;
    }
    _text = std::string(text);
    _codePoints = utf8::decode(text);
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
}

void Label::setAlignment(TextHAlignment hAlign) {
    setHorizontalAlignment(hAlign);
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    // Both axes are compared together, so changing the two costs one layout; the other alignment
    // setters all end up here.
    if (hAlign != _options.hAlign || vAlign != _options.vAlign) {
        _options.hAlign = hAlign;
        _options.vAlign = vAlign;
        updateContent();
    }
}

void Label::setHorizontalAlignment(TextHAlignment hAlign) {
    setAlignment(hAlign, _options.vAlign);
}

void Label::setVerticalAlignment(TextVAlignment vAlign) {
    setAlignment(_options.hAlign, vAlign);
}

void Label::setDimensions(float width, float height) {
    // Cleaned before the comparison: a width of -5 on a label without a box width becomes 0 and
    // counts as no change.
    width = extent(width);
    height = extent(height);
    if (width != _options.width || height != _options.height) {
        _options.width = width;
        _options.height = height;
        updateContent();
    }
}

void Label::setMaxLineWidth(float width) {
    width = extent(width);
    if (width != _options.wrapWidth) {
        _options.wrapWidth = width;
        updateContent();
    }
}

Sprite* Label::getLetter(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _letterOfIndex.size()) {
        return nullptr;
    }
    // Indices count code points while slots count sprites: for "a b" the table is 0, -1, 1, so
    // index 2 gives slot 1. Later layouts reuse the sprite of a slot, so after a text change it
    // may show another character.
    const int slot = _letterOfIndex[static_cast<size_t>(index)];
    return slot < 0 ? nullptr : _letters[static_cast<size_t>(slot)].get();
}

float Label::getLineHeight() const {
    // Atlas metrics are in pixels: 40 at factor 2 is 20 design units.
    return _atlas ? static_cast<float>(_atlas->getLineHeight()) / _atlas->getContentScale() : 0.0f;
}

bool Label::isLetter(const Node* node) const {
    // The cast gives null for ordinary children, and the owner test turns away a letter made by
    // another label.
    const auto* letter = dynamic_cast<const Letter*>(node);
    return letter && letter->belongsTo(this);
}

void Label::updateContent() {
    _letterOfIndex.assign(_codePoints.size(), -1);
    TextLayoutResult layout;
    if (_atlas) {
        layout = TextLayout::layout(*_atlas, _codePoints, _options);
        // Glyphs drawn for the first time during this layout are so far only in the pages' memory
        // copies; commit() reports the changed rows to the textures.
        _atlas->commit();
    } else {
        // Without a font there are no letters, so the loop below, which uses _atlas unchecked,
        // does not run.
        layout.contentSize = Size{_options.width, _options.height};
    }
    _lineCount = layout.lineCount;
    const size_t count = layout.letters.size();
    // Surplus sprites go from the back, so going from 5 letters to 3 drops slots 4 and 3 and
    // leaves the others in place for reuse.
    while (_letters.size() > count) {
        Letter* extra = _letters.back().get();
        if (extra->getParent() == this) {
            Node::removeChild(extra, true);
        }
        _letters.pop_back();
    }
    for (size_t k = 0; k < count; ++k) {
        const LaidOutLetter& placed = layout.letters[k];
        Texture2D* page = _atlas->getPage(static_cast<size_t>(placed.page));
        if (k == _letters.size()) {
            _letters.emplace_back(Letter::create(this));
        }
        Letter* letter = _letters[k].get();
        if (letter->getTexture() != page) {
            letter->setTexture(page);
        }
        const float scale = _atlas->getContentScale();
        // The page rectangle is in pixels and is divided by the factor, so x 64 at factor 2
        // becomes 32; placed.size goes in undivided.
        const Rect rect{placed.rectInPixels.origin.x / scale, placed.rectInPixels.origin.y / scale, placed.size.width,
                        placed.size.height};
        letter->setTextureRect(rect, false, placed.size);
        // The position is the middle of the letter's rectangle: origin 10 and width 8 give x 14.
        letter->setPosition(placed.origin.x + placed.size.width * 0.5f, placed.origin.y + placed.size.height * 0.5f);
        letter->reset(_realColor, _realOpacity);
        if (letter->getParent() != this) {
            Node::addChild(letter);
        }
        // Characters without a sprite keep the -1 assigned at the start.
        _letterOfIndex[placed.index] = static_cast<int>(k);
    }
    Node::setContentSize(layout.contentSize);
}

void Label::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (auto& letter : _letters) {
        // Each letter's own colour is passed back in, so a change of opacity does not wipe colours
        // set on single letters.
        letter->reset(letter->getColor(), opacity);
    }
}

void Label::setColor(const Color3B& color) {
    Node::setColor(color);
    for (auto& letter : _letters) {
        letter->reset(color, letter->getOpacity());
    }
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    _inheritedOpacity = parentOpacity;
    // The product is computed as int and the division truncates: 200 under a parent at 128 gives
    // 100, and a parent at 255 changes nothing.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    for (Node* child : _children) {
        if (isLetter(child)) {
            // Letters already carry the label's opacity, so they get the parent's value. A label
            // at 128 under a parent at 128 displays 64, and handing that 64 to its letters would
            // count the label's 128 twice.
            child->updateDisplayedOpacity(parentOpacity);
        } else if (_cascadeOpacity) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    _inheritedColor = parentColor;
    _displayedColor = {static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                       static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                       static_cast<uint8_t>(_realColor.b * parentColor.b / 255)};
    for (Node* child : _children) {
        if (isLetter(child)) {
            // As with opacity, letters skip the label's displayed colour and ignore the cascade
            // flag, which governs only the other children.
            child->updateDisplayedColor(parentColor);
        } else if (_cascadeColor) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void Label::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    for (Node* child : _children) {
        if (!isLetter(child)) {
            // Switching the cascade off sends 255, which clears the fade these children had taken
            // from the label.
            child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
        }
    }
}

void Label::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    for (Node* child : _children) {
        if (!isLetter(child)) {
            // White is the neutral colour here, as 255 is for opacity.
            child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
        }
    }
}

} // namespace engine
