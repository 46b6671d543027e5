#include "engine/text/FontAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

// SDL_ttf sizes fonts in points at a resolution: at 18 dpi a point is a quarter pixel, so fractional pixel sizes
// (17.5 units at factor 1) keep their quarter-pixel precision.
constexpr unsigned kDpi = 18;
constexpr int kPointsPerPixel = 4;
// Blank pixels around each glyph, so linear filtering never picks up a neighbour.
constexpr int kPadding = 2;
// The first pages are a quarter and a half of the side high, the rest square: most atlases hold one script's
// letters in a few rows, and a page is never resized (letters keep their texture coordinates).
constexpr int kFirstPagesHeightDivisors[] = {4, 2};

} // namespace

FontAtlas* FontAtlas::create(const std::string& fullPath, float pixelSize, float contentScale) {
    auto* atlas = new FontAtlas();
    if (!atlas->open(fullPath, pixelSize, contentScale)) {
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

bool FontAtlas::canOpen(const std::string& fullPath) {
    auto* atlas = new FontAtlas();
    const bool opened = atlas->open(fullPath, 12.0f, 1.0f);
    atlas->release();
    return opened;
}

FontAtlas::~FontAtlas() {
    for (Page& page : _pages) {
        page.texture->release();
    }
    if (_font) {
        TTF_CloseFont(_font);
    }
    if (_ttfInitialised) {
        // SDL_ttf counts its initialisations; the library shuts down with the last atlas.
        TTF_Quit();
    }
}

bool FontAtlas::open(const std::string& fullPath, float pixelSize, float contentScale) {
    const long points = std::lround(pixelSize * kPointsPerPixel);
    if (points < 1) {
        return false;
    }
    if (TTF_Init() != 0) {
        logAt(LogLevel::Error, "font: SDL_ttf does not start: %s", TTF_GetError());
        return false;
    }
    _ttfInitialised = true;
    _font = TTF_OpenFontIndexDPI(fullPath.c_str(), static_cast<int>(points), 0, kDpi, kDpi);
    if (!_font) {
        return false;
    }
    _path = fullPath;
    _pixelSize = static_cast<float>(points) / kPointsPerPixel;
    _contentScale = contentScale > 0.0f ? contentScale : 1.0f;
    _ascent = TTF_FontAscent(_font);
    _descent = TTF_FontDescent(_font);
    _lineHeight = std::max(TTF_FontLineSkip(_font), 1);
    _hasKerning = TTF_GetFontKerning(_font) != 0;
    _pageSide = 256;
    while (_pageSide < 2048 && _pageSide < _pixelSize * 16.0f) {
        _pageSide *= 2;
    }
    return true;
}

const GlyphInfo& FontAtlas::getGlyph(char32_t c) {
    auto found = _glyphs.find(c);
    if (found != _glyphs.end()) {
        return found->second;
    }
    return _glyphs.emplace(c, rasterise(c)).first->second;
}

int FontAtlas::getKerning(char32_t previous, char32_t c) {
    if (!_hasKerning || previous == 0) {
        return 0;
    }
    const uint64_t pair = (static_cast<uint64_t>(previous) << 32) | c;
    auto found = _kerning.find(pair);
    if (found == _kerning.end()) {
        found = _kerning.emplace(pair, TTF_GetFontKerningSizeGlyphs32(_font, previous, c)).first;
    }
    return found->second;
}

GlyphInfo FontAtlas::rasterise(char32_t c) {
    GlyphInfo glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return glyph;
    }
    glyph.advance = advance;
    glyph.minX = minX;
    glyph.maxX = maxX;
    glyph.minY = minY;
    glyph.maxY = maxY;
    const int width = maxX - minX, height = maxY - minY;
    if (width <= 0 || height <= 0) {
        return glyph;
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, c, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return glyph;
    }
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) {
            return glyph;
        }
    }
    // The surface is one glyph cell: the pen starts at max(0, -minX) and the baseline lies at the ascent (the cell
    // grows upwards when a glyph rises above it), so the ink box starts at these corners.
    const int left = std::max(0, minX);
    const int top = std::max(0, _ascent - maxY);
    const int w = std::min(width, surface->w - left), h = std::min(height, surface->h - top);
    int page = -1, x = 0, y = 0;
    if (w > 0 && h > 0 && place(w, h, page, x, y)) {
        Page& target = _pages[static_cast<size_t>(page)];
        std::vector<uint8_t>& pixels = target.texture->editPixels();
        if (pixels.size() != static_cast<size_t>(_pageSide) * target.texture->getPixelsHigh() * 2) {
            SDL_FreeSurface(surface);
            return glyph;
        }
        SDL_LockSurface(surface);
        for (int row = 0; row < h; ++row) {
            const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                                   static_cast<size_t>(top + row) * surface->pitch) +
                                 left;
            unsigned char* out = &pixels[(static_cast<size_t>(y + row) * _pageSide + x) * 2];
            for (int column = 0; column < w; ++column) {
                // White ink, premultiplied: luminance and alpha are both the coverage.
                const auto alpha = static_cast<unsigned char>(source[column] >> 24);
                out[0] = out[1] = alpha;
                out += 2;
            }
        }
        SDL_UnlockSurface(surface);
        if (target.changedBottom <= target.changedTop) {
            target.changedTop = y;
            target.changedBottom = y + h;
        } else {
            target.changedTop = std::min(target.changedTop, y);
            target.changedBottom = std::max(target.changedBottom, y + h);
        }
        glyph.page = page;
        glyph.rectInPixels = Rect{float(x), float(y), float(w), float(h)};
        glyph.maxX = minX + w;
        glyph.minY = maxY - h;
    } else if (w > 0 && h > 0) {
        logAt(LogLevel::Warning, "font: glyph U+%04X of %s at %.2f px does not fit an atlas page",
              static_cast<unsigned>(c), _path.c_str(), double(_pixelSize));
    }
    SDL_FreeSurface(surface);
    return glyph;
}

bool FontAtlas::place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    if (w + kPadding > _pageSide || h + kPadding > _pageSide) {
        return false;
    }
    // A glyph taller than the next page's height goes to a square page.
    int freshHeight = pageHeight(_pages.size());
    if (h + kPadding > freshHeight) {
        freshHeight = _pageSide;
    }
    if (!_pages.empty()) {
        Page& last = _pages.back();
        if (last.shelfX + w + kPadding > _pageSide) {
            last.shelfY += last.shelfHeight;
            last.shelfX = 0;
            last.shelfHeight = 0;
        }
        if (last.shelfY + h + kPadding <= last.texture->getPixelsHigh()) {
            x = last.shelfX + kPadding;
            y = last.shelfY + kPadding;
            last.shelfX += w;
            last.shelfHeight = std::max(last.shelfHeight, h);
            page = static_cast<int>(_pages.size() - 1);
            return true;
        }
    }
    Page fresh;
    fresh.texture = Texture2D::create();
    fresh.texture->retain();
    fresh.texture->setMemoryOwner(MemoryOwner::FontAtlases);
    // One coverage value a pixel; luminance-alpha pages sample as the white RGBA pages they replace, at half the
    // bytes in memory and in the driver.
    fresh.texture->initEmpty(_pageSide, freshHeight, _contentScale, Texture2D::PixelFormat::LuminanceAlpha);
    fresh.shelfX = w;
    fresh.shelfHeight = h;
    _pages.push_back(std::move(fresh));
    x = kPadding;
    y = kPadding;
    page = static_cast<int>(_pages.size() - 1);
    return true;
}

int FontAtlas::pageHeight(size_t index) const {
    constexpr size_t kSmallPages = std::size(kFirstPagesHeightDivisors);
    return index < kSmallPages ? std::max(1, _pageSide / kFirstPagesHeightDivisors[index]) : _pageSide;
}

void FontAtlas::commit() {
    for (Page& page : _pages) {
        if (page.changedBottom > page.changedTop) {
            page.texture->pixelRowsChanged(page.changedTop, page.changedBottom - page.changedTop);
            page.changedTop = page.changedBottom = 0;
        }
    }
}

size_t FontAtlas::bytesHeld() const {
    size_t bytes = 0;
    for (const Page& page : _pages) {
        bytes += page.texture->getBytesInMemory() + page.texture->getBytesUploaded();
    }
    return bytes;
}

Texture2D* FontAtlas::getPage(size_t index) const {
    return index < _pages.size() ? _pages[index].texture : nullptr;
}

} // namespace engine
