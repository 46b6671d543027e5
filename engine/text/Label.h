#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontAtlas;
class Sprite;

// A TrueType font file and a size in design units.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;

    TTFConfig() = default;
    TTFConfig(std::string_view file, float size) : fontFilePath(file), fontSize(size) {}
};

// Text drawn from a font atlas as one sprite per character, laid out in a box (see TextLayout) in the label's
// node space: the label is the box, anchored at its middle by default. Every character of the UTF-8 string is a
// letter, counted in code points; a letter with ink has a sprite (getLetter), a space or line break has none.
// The sprites are the label's children and are what it draws, so a letter is always exactly where the text
// shows it. The label's colour and opacity are its letters' own: setting them sets every letter's, while a
// letter set on its own (a typewriter revealing a hidden text) keeps its value until the label's is set again or
// the text is laid out anew; a parent that cascades still tints and fades them all. Any change of text, font,
// size, box or alignment lays the text out at once, so the content size is always that of the text. A font that
// cannot be loaded leaves an empty label (logged), never a failure.
class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(std::string_view text, std::string_view fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, std::string_view text,
                                TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0.0f);
    // A font name that is no file (such as "Arial") draws with the system font file (FontAtlasCache).
    static Label* createWithSystemFont(std::string_view text, std::string_view fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);

    // False (and an empty label) when the font cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _config; }
    void setSystemFontName(std::string_view fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    // Design units; keeps the font file.
    void setFontSize(float size);
    float getFontSize() const { return _config.fontSize; }
    bool hasFont() const { return _atlas != nullptr; }

    void setString(std::string_view text);
    const std::string& getString() const { return _text; }

    // Colour and opacity together.
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const { return Color4B{_realColor, _realOpacity}; }

    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign);
    void setVerticalAlignment(TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return _options.hAlign; }
    TextVAlignment getVerticalAlignment() const { return _options.vAlign; }

    // The box, design units; 0 on an axis fits that axis to the text. A width also wraps the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return Size{_options.width, _options.height}; }
    void setWidth(float width) { setDimensions(width, _options.height); }
    void setHeight(float height) { setDimensions(_options.width, height); }
    // Wraps lines at this width (design units, 0 for none) when the box has no width.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _options.wrapWidth; }

    // Letters, in code points of the string.
    int getStringLength() const { return static_cast<int>(_codePoints.size()); }
    // The sprite of letter i; null for a letter without ink and out of range.
    Sprite* getLetter(int index) const;
    int getStringNumLines() const { return _lineCount; }
    // Design units between two baselines (0 without a font).
    float getLineHeight() const;
    FontAtlas* getFontAtlas() const { return _atlas; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    // Node's versions would give the letters the label's own values a second time.
    void setCascadeOpacityEnabled(bool enabled);
    void setCascadeColorEnabled(bool enabled);

protected:
    Label() = default;
    ~Label() override;
    bool init() override;

private:
    class Letter;

    bool setAtlas(FontAtlas* atlas);
    void updateContent();
    bool isLetter(const Node* node) const;

    TTFConfig _config;
    std::string _systemFontName;
    bool _systemFont = false;
    FontAtlas* _atlas = nullptr; // one reference
    std::string _text;
    std::u32string _codePoints;
    TextLayoutOptions _options;
    int _lineCount = 0;
    std::vector<RefPtr<Letter>> _letters; // children, in layout order
    std::vector<int> _letterOfIndex;      // code point index to _letters slot, -1 for none
    uint8_t _inheritedOpacity = 255;
    Color3B _inheritedColor = Color3B::WHITE;
};

} // namespace engine
