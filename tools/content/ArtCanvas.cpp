/*
 * Draws antialiased shapes with cairo and hands the result out as an Image. A shape method
 * replaces the current path; the fill and stroke methods then paint that path and clear it unless
 * keep is set, so several paints of one shape need keep on each but the last. body does this
 * itself, filling with keep and ending with a stroke. toImage converts the finished surface and
 * can be called once the drawing is done.
 */
#include "ArtCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTolerance = 0.1; // cairo's default, pinned

void source(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void stop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// cairo_set_source takes its own reference, so the destroy drops the caller's; the caller must not
// use the pattern afterwards.
void paintPattern(cairo_t* cr, cairo_pattern_t* pattern, bool keep) {
    cairo_set_source(cr, pattern);
    keep ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace

ArtCanvas::ArtCanvas(int width, int height) : _w(static_cast<float>(width)), _h(static_cast<float>(height)) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    _cr = cairo_create(_surface);
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_tolerance(_cr, kTolerance);
    cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

ArtCanvas::~ArtCanvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

// A shorter side of 84 gives 3; below 42 the result stays at 1.5 and above 140 at 5.
float ArtCanvas::line() const {
    return std::clamp(std::min(_w, _h) / 28.0f, 1.5f, 5.0f);
}

void ArtCanvas::rect(float x, float y, float w, float h) {
    cairo_new_path(_cr);
    cairo_rectangle(_cr, x, y, w, h);
}

void ArtCanvas::roundRect(float x, float y, float w, float h, float radius) {
    // The radius is cut to half the shorter side so opposite corners cannot overlap: 40 x 20 with
    // radius 15 gets 10. A negative one becomes 0.
    const double r = std::max(0.0f, std::min({radius, w / 2, h / 2}));
    cairo_new_path(_cr);
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(_cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(_cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(_cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(_cr);
}

void ArtCanvas::ellipse(float cx, float cy, float rx, float ry) {
    cairo_new_path(_cr);
    // Scaling by 0 would put the cairo context into an error state that stops later drawing, so
    // the path is left empty.
    if (rx <= 0 || ry <= 0) {
        return;
    }
    cairo_save(_cr);
    cairo_translate(_cr, cx, cy);
    cairo_scale(_cr, rx, ry);
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(_cr);
    // Undoes the scale but not the path, which is not part of the saved state. A later stroke thus
    // has an even width on a stretched ellipse.
    cairo_restore(_cr);
}

void ArtCanvas::polygon(const Points& points) {
    cairo_new_path(_cr);
    for (size_t i = 0; i < points.size(); ++i) {
        (i == 0 ? cairo_move_to : cairo_line_to)(_cr, points[i].first, points[i].second);
    }
    cairo_close_path(_cr);
}

void ArtCanvas::fill(Rgba colour, bool keep) {
    source(_cr, colour);
    keep ? cairo_fill_preserve(_cr) : cairo_fill(_cr);
}

void ArtCanvas::fillVertical(Rgba top, Rgba bottom, float y0, float y1, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    stop(p, 0, top);
    stop(p, 1, bottom);
    paintPattern(_cr, p, keep);
}

void ArtCanvas::fillShaded(Rgba base, float y0, float y1, bool keep) {
    fillVertical(base.shaded(0.28f), base.shaded(-0.12f), y0, y1, keep);
}

void ArtCanvas::fillRadial(Rgba inner, Rgba outer, float cx, float cy, float r, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 1.0f));
    stop(p, 0, inner);
    stop(p, 1, outer);
    paintPattern(_cr, p, keep);
}

void ArtCanvas::stroke(Rgba colour, float width, bool keep) {
    source(_cr, colour);
    cairo_set_line_width(_cr, width);
    keep ? cairo_stroke_preserve(_cr) : cairo_stroke(_cr);
}

void ArtCanvas::body(Rgba base, float outline) {
    double x0, y0, x1, y1;
    // Taken before painting, so the gradient spans the shape's own height. The fill must keep the
    // path for the outline that follows.
    cairo_path_extents(_cr, &x0, &y0, &x1, &y1);
    fillShaded(base, static_cast<float>(y0), static_cast<float>(y1), true);
    stroke(base.shaded(-0.55f), outline < 0 ? line() : outline);
}

void ArtCanvas::line(float x0, float y0, float x1, float y1, Rgba colour, float width) {
    cairo_new_path(_cr);
    cairo_move_to(_cr, x0, y0);
    cairo_line_to(_cr, x1, y1);
    stroke(colour, width);
}

void ArtCanvas::save() {
    cairo_save(_cr);
}

void ArtCanvas::restore() {
    cairo_restore(_cr);
}

Image ArtCanvas::toImage() const {
    cairo_surface_flush(_surface);
    const int width = cairo_image_surface_get_width(_surface);
    const int height = cairo_image_surface_get_height(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // stride is in bytes and may exceed width x 4, so the row is found on the byte pointer
        // before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Native-endian premultiplied ARGB to straight RGBA.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) {
                continue;
            }
            // Undoes the premultiplication, with a / 2 for rounding: c = 64 at a = 128 gives
            // (16320 + 64) / 128 = 128.
            const auto un = [a](uint32_t c) { return static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
            image.set(x, y, Rgba{un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<uint8_t>(a)});
        }
    }
    return image;
}

} // namespace content
