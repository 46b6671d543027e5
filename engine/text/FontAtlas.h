#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

class Texture2D;

// What the layout needs of one character at one font size, in pixels of the atlas (y up from the baseline for
// the ink box). A character without ink (a space) has no page.
struct GlyphInfo {
    int advance = 0;
    int minX = 0, maxX = 0; // ink box, relative to the pen position
    int minY = 0, maxY = 0; // ink box, relative to the baseline
    int page = -1;          // atlas page holding the picture, -1 for none
    Rect rectInPixels;      // in the page, top-left origin
};

// One TrueType face at one pixel size: glyphs are rasterised with SDL_ttf the first time a label asks for them and
// packed into shared page textures (white, premultiplied alpha, luminance-alpha pixels), so every label of this font
// and size draws from the same few textures. Pixel size is the font size in design units times the content scale
// factor, and the pages carry that factor, so a glyph pixel covers 1 / factor design units.
class FontAtlas : public Ref {
public:
    // Null when the file cannot be opened as a font (the caller logs).
    static FontAtlas* create(const std::string& fullPath, float pixelSize, float contentScale);
    // True when the file opens as a font the way create() opens it (content checks).
    static bool canOpen(const std::string& fullPath);

    // Rasterises and packs the glyph on first use; the picture reaches the page texture at the next commit().
    const GlyphInfo& getGlyph(char32_t c);
    // Extra advance between two characters (pixels, usually negative or 0).
    int getKerning(char32_t previous, char32_t c);
    // Copies glyphs rasterised since the last commit into their page textures.
    void commit();

    int getAscent() const { return _ascent; }         // pixels above the baseline
    int getDescent() const { return _descent; }       // pixels below the baseline, negative
    int getLineHeight() const { return _lineHeight; } // pixels from one baseline to the next
    float getPixelSize() const { return _pixelSize; }
    float getContentScale() const { return _contentScale; }
    const std::string& getFontPath() const { return _path; }

    // Pages are as wide as the side, sized to the font: about 16 glyphs, from 256 to 2048 pixels. The first page
    // is a quarter of the side high, the second half, the others square (see getPage()->getPixelsHigh()).
    int getPageSide() const { return _pageSide; }
    size_t getPageCount() const { return _pages.size(); }
    Texture2D* getPage(size_t index) const;
    size_t getGlyphCount() const { return _glyphs.size(); }
    // Bytes of the pages in memory and as uploaded to GL.
    size_t bytesHeld() const;

protected:
    FontAtlas() = default;
    ~FontAtlas() override;

private:
    // Glyphs are drawn straight into the page texture's memory copy; commit() tells it which rows changed.
    struct Page {
        Texture2D* texture = nullptr; // one reference
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        int changedTop = 0, changedBottom = 0; // rows drawn since the last commit
    };

    bool open(const std::string& fullPath, float pixelSize, float contentScale);
    GlyphInfo rasterise(char32_t c);
    bool place(int width, int height, int& page, int& x, int& y);
    // The height a new page at index gets.
    int pageHeight(size_t index) const;

    _TTF_Font* _font = nullptr;
    bool _ttfInitialised = false;
    std::string _path;
    float _pixelSize = 0.0f;
    float _contentScale = 1.0f;
    int _pageSide = 256;
    int _ascent = 0, _descent = 0, _lineHeight = 0;
    bool _hasKerning = false;
    std::unordered_map<char32_t, GlyphInfo> _glyphs;
    // SDL_ttf loads both glyphs for every kerning query; pairs are asked again and again.
    std::unordered_map<uint64_t, int> _kerning;
    std::vector<Page> _pages;
};

} // namespace engine
