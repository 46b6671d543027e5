#pragma once

#include "Image.h"

#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace content {

// A cairo drawing surface for one piece of art, with the few path and paint helpers every drawer shares: filled
// shapes with a soft top-to-bottom gradient and a darker outline give the pack its one cartoon look. Options that
// could differ between machines (anti-aliasing, tolerance) are pinned, so the same calls give the same bytes.
class ArtCanvas {
public:
    using Points = std::vector<std::pair<float, float>>;

    ArtCanvas(int width, int height);
    ~ArtCanvas();
    ArtCanvas(const ArtCanvas&) = delete;
    ArtCanvas& operator=(const ArtCanvas&) = delete;

    cairo_t* cr() { return _cr; }
    float w() const { return _w; }
    float h() const { return _h; }
    // Outline width in pixels for this picture's size.
    float line() const;

    // Paths (replace the current path).
    void rect(float x, float y, float w, float h);
    void roundRect(float x, float y, float w, float h, float radius);
    void ellipse(float cx, float cy, float rx, float ry);
    void polygon(const Points& points);

    // Paints of the current path; "keep" leaves the path for a further paint.
    void fill(Rgba colour, bool keep = false);
    // Top light, bottom dark: the base colour lit from above between y0 and y1.
    void fillShaded(Rgba base, float y0, float y1, bool keep = false);
    void fillVertical(Rgba top, Rgba bottom, float y0, float y1, bool keep = false);
    // A highlight at (cx, cy) fading to the base at radius r.
    void fillRadial(Rgba inner, Rgba outer, float cx, float cy, float r, bool keep = false);
    void stroke(Rgba colour, float width, bool keep = false);
    // The usual body: shaded fill of the current path and a dark outline.
    void body(Rgba base, float outline = -1);

    void line(float x0, float y0, float x1, float y1, Rgba colour, float width);
    void save();
    void restore();

    // Straight-alpha RGBA, top row first.
    Image toImage() const;

private:
    float _w;
    float _h;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
};

} // namespace content
