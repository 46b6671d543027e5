#pragma once

#include "Image.h"

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace content {

// Draws short texts (captions, and the names of a debug pack) onto the art with SDL_ttf: the text is broken at '-',
// '_', '/', '.' and spaces into as few lines as fit the box, at the largest size from a maximum down to a minimum; what
// still does not fit is cut at the box edge. Fonts are opened once per size and closed with the renderer.
class LabelRenderer {
public:
    explicit LabelRenderer(std::string fontFile);
    ~LabelRenderer();
    LabelRenderer(const LabelRenderer&) = delete;
    LabelRenderer& operator=(const LabelRenderer&) = delete;

    bool ok() const { return _ok; }
    // Centres the text in the box (pixels, top-left origin).
    void draw(Image& image, const std::string& text, int boxX, int boxY, int boxW, int boxH, Rgba colour, int maxSize,
              int minSize = 7);

private:
    TTF_Font* font(int size);

    std::string _fontFile;
    bool _ok = false;
    std::map<int, TTF_Font*> _fonts;
};

} // namespace content
