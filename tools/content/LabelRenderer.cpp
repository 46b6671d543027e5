/*
 * Writes a text into a box of an Image, at the largest size that fits, with SDL_ttf. draw() tries
 * sizes downwards and wraps the text anew at each, then renders line by line and blends the pixels
 * in, cut to the box. Fonts are opened on first use, kept by size and closed with the renderer.
 */
#include "LabelRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace content {

namespace {

// Pieces that a line may end after: each break character stays with the piece before it.
std::vector<std::string> breakPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string current;
    for (char c : text) {
        current += c;
        // All these are ASCII, so a split never falls inside a multi-byte UTF-8 character. "ab-cd
        // e" gives "ab-", "cd " and "e".
        if (c == '-' || c == '_' || c == '/' || c == '.' || c == ' ') {
            pieces.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) {
        pieces.push_back(current);
    }
    return pieces;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

std::vector<std::string> wrap(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : breakPieces(text)) {
        // A piece wider than the box still gets a line of its own and is not split; draw() then
        // sees the excess width and tries a smaller size.
        if (!line.empty() && textWidth(font, line + piece) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += piece;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

LabelRenderer::LabelRenderer(std::string fontFile) : _fontFile(std::move(fontFile)) {
    _ok = TTF_Init() == 0;
    if (_ok) {
        // Opening one size up front tells whether the font file is usable; if not, draw() does
        // nothing.
        _ok = font(12) != nullptr;
    }
}

LabelRenderer::~LabelRenderer() {
    // Fonts have to be closed before TTF_Quit shuts the library down. Sizes that failed to open
    // are stored as null and skipped.
    for (auto& [size, f] : _fonts) {
        if (f) {
            TTF_CloseFont(f);
        }
    }
    _fonts.clear();
    if (TTF_WasInit()) {
        TTF_Quit();
    }
}

TTF_Font* LabelRenderer::font(int size) {
    auto it = _fonts.find(size);
    if (it != _fonts.end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFontIndex(_fontFile.c_str(), size, 0);
    // A failure is stored too, so the same size is not tried again.
    _fonts[size] = f;
    return f;
}

void LabelRenderer::draw(Image& image, const std::string& text, int boxX, int boxY, int boxW, int boxH, Rgba colour,
                         int maxSize, int minSize) {
    if (!_ok || text.empty() || boxW <= 0 || boxH <= 0) {
        return;
    }
    std::vector<std::string> lines;
    TTF_Font* chosen = nullptr;
    // Starting from the larger of the two limits makes the loop run at least once, so a font is
    // chosen. If no size fits, the lines of minSize remain.
    for (int size = std::max(maxSize, minSize); size >= minSize; --size) {
        TTF_Font* f = font(size);
        if (!f) {
            return;
        }
        chosen = f;
        lines = wrap(f, text, boxW);
        int widest = 0;
        for (const std::string& l : lines) {
            widest = std::max(widest, textWidth(f, l));
        }
        if (widest <= boxW && static_cast<int>(lines.size()) * TTF_FontLineSkip(f) <= boxH) {
            break;
        }
    }
    const int skip = TTF_FontLineSkip(chosen);
    const int total = static_cast<int>(lines.size()) * skip;
    // Text taller than the box starts above it: a total of 30 in a box of 20 begins 5 higher, and
    // the clipping below cuts both ends alike.
    int y = boxY + (boxH - total) / 2;
    // Rendered opaque; the colour's own alpha is applied once, when blending.
    const SDL_Color sdlColour = {colour.r, colour.g, colour.b, 255};
    for (const std::string& line : lines) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(chosen, line.c_str(), sdlColour);
        if (!rendered) {
            // A line that fails still takes up its height, so the others keep their places.
            y += skip;
            continue;
        }
        // This format has the bytes in the order r, g, b, a on any machine, as the reads from p
        // expect.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface) {
            y += skip;
            continue;
        }
        const int x = boxX + (boxW - surface->w) / 2;
        const auto* px = static_cast<const uint8_t*>(surface->pixels);
        for (int sy = 0; sy < surface->h; ++sy) {
            const int ty = y + sy;
            if (ty < boxY || ty >= boxY + boxH) {
                continue;
            }
            // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
            const uint8_t* row = px + static_cast<size_t>(sy) * surface->pitch;
            for (int sx = 0; sx < surface->w; ++sx) {
                const int tx = x + sx;
                if (tx < boxX || tx >= boxX + boxW) {
                    continue;
                }
                const uint8_t* p = row + sx * 4;
                if (p[3] != 0) {
                    image.blend(tx, ty, {p[0], p[1], p[2], static_cast<uint8_t>(p[3] * colour.a / 255)});
                }
            }
        }
        SDL_FreeSurface(surface);
        y += skip;
    }
}

} // namespace content
