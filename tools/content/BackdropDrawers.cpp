/*
 * Draws the wide background pictures on an ArtCanvas: skies, rows of hills and hedges, a darkened
 * frame and a snapshot. A drawer lays down a path and fills it, back to front, so the order of the
 * steps decides what covers what. Random placement comes from a Scatter seeded with the hash of
 * the picture's name. An extra or reordered draw from it therefore changes the layout of whatever
 * is drawn after it. The helpers ridge and softCloud are shared between drawers, and ridge leaves
 * its path for the caller to fill.
 */
#include "ArtDrawers.h"

#include "Palette.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace content::drawers {

namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};

// A smooth ridge across the whole width through heights (fractions of h) at even steps, closed along the bottom.
void ridge(ArtCanvas& c, const std::vector<float>& heights) {
    // At least two heights are needed, because the step divides by their count less one: seven
    // heights on a width of 600 give steps of 100.
    const float w = c.w(), h = c.h();
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    const float step = w / static_cast<float>(heights.size() - 1);
    cairo_line_to(cr, 0, h * heights[0]);
    for (size_t i = 1; i < heights.size(); ++i) {
        const float x0 = step * (i - 1), x1 = step * i;
        // Both control points sit at the middle of the step, one at the old height and one at the
        // new. The curve is level at every given point, so neighbouring pieces join without a
        // corner.
        cairo_curve_to(cr, x0 + step / 2, h * heights[i - 1], x1 - step / 2, h * heights[i], x1, h * heights[i]);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
}

void softCloud(ArtCanvas& c, float x, float y, float s, uint8_t alpha) {
    // Each puff is an x offset, a y offset and a radius in multiples of s. With s = 50 the second
    // puff lies 5 above y and is 25 wide by 20 high in radius. Where translucent puffs overlap,
    // the cloud gets denser.
    const float puffs[][3] = {{-0.5f, 0.1f, 0.35f}, {0, -0.1f, 0.5f}, {0.5f, 0.05f, 0.4f}, {0.05f, 0.2f, 0.45f}};
    for (const auto& p : puffs) {
        c.ellipse(x + p[0] * s, y + p[1] * s, p[2] * s, p[2] * s * 0.8f);
        c.fill(kWhite.withAlpha(alpha));
    }
}

void stars(ArtCanvas& c, const ArtSpec& spec, int count) {
    Scatter rnd(Palette::hash(spec.name));
    for (int i = 0; i < count; ++i) {
        const float x = rnd.range(0, c.w()), y = rnd.range(0, c.h()), r = rnd.range(0.6f, 2.2f);
        c.ellipse(x, y, r, r);
        c.fill(kWhite.withAlpha(static_cast<uint8_t>(rnd.range(120, 255))));
    }
    // Integer division: 220 small stars bring 8 large ones, and fewer than 25 bring none.
    for (int i = 0; i < count / 25; ++i) {
        starPath(c, rnd.range(0, c.w()), rnd.range(0, c.h()), 6, 1.6f);
        c.fill({255, 250, 210, 230});
    }
}

} // namespace

// Picks one of five scenes, and the first match wins. Darkness is tested before any word of the
// name, so a dark base gives space even for a wallpaper. The full rectangle set here is the path
// that the first gradient of each scene fills.
void sky(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    c.rect(0, 0, w, h);
    if (base.luma() < 90) {
        // Space: deep gradient, a nebula glow and stars.
        c.fillVertical(base.shaded(-0.5f), base.shaded(0.1f), 0, h);
        c.rect(0, 0, w, h);
        c.fillRadial(Rgba{200, 120, 255, 70}, Rgba{200, 120, 255, 0}, w * 0.7f, h * 0.35f, h * 0.6f);
        stars(c, spec, 220);
        return;
    }
    if (has(spec, "wallpaper")) {
        // Wallpaper: soft stripes with small flowers, a skirting board at the bottom.
        c.fillVertical(base.shaded(0.1f), base.shaded(-0.08f), 0, h);
        // Stripes are 18 wide and repeat every 48, which leaves a gap from 18 to 48 whose middle
        // is 33.
        for (float x = 0; x < w; x += 48) {
            c.rect(x, 0, 18, h);
            c.fill(base.shaded(0.2f).withAlpha(120));
        }
        for (float y = 30; y < h; y += 60) {
            // Rows alternate: y = 30 gives 0 and starts at 33, in the middle of a gap, while y =
            // 90 gives 1 and starts at 57, in the middle of the second stripe.
            for (float x = 33 + (static_cast<int>(y / 60) % 2) * 24; x < w; x += 48) {
                for (int p = 0; p < 4; ++p) {
                    c.ellipse(x + (p % 2 ? 3.0f : -3.0f) * (p < 2 ? 1 : 0),
                              y + (p % 2 ? 0.0f : 3.0f) * (p < 2 ? 0 : 1) - 1.5f, 2.5f, 2.5f);
                    c.fill(base.shaded(-0.18f));
                }
            }
        }
        return;
    }
    if (has(spec, "map0")) {
        // A planet's surface map from above: meadow, ponds, groves and paths.
        c.fillVertical(base.shaded(0.15f), base.shaded(-0.1f), 0, h);
        Scatter rnd(Palette::hash(spec.name));
        for (int i = 0; i < 5; ++i) {
            c.ellipse(rnd.range(0, w), rnd.range(0, h), rnd.range(60, 160), rnd.range(40, 90));
            c.fill(base.shaded(rnd.range(-0.15f, 0.15f)).withAlpha(160));
        }
        for (int i = 0; i < 2; ++i) {
            // Pond centres keep a tenth of the canvas away from the edges, unlike the patches and
            // trees, which may be cut off.
            c.ellipse(rnd.range(w * 0.1f, w * 0.9f), rnd.range(h * 0.1f, h * 0.9f), rnd.range(40, 70),
                      rnd.range(25, 40));
            c.body({120, 190, 235, 255}, 3);
        }
        for (int i = 0; i < 40; ++i) {
            // A tree seen from above: its shadow, then the lit crown.
            const float x = rnd.range(0, w), y = rnd.range(0, h), r = rnd.range(10, 20);
            c.ellipse(x + r * 0.3f, y + r * 0.35f, r, r * 0.8f);
            c.fill(Rgba{0, 0, 0, 45});
            c.ellipse(x, y, r, r);
            // The highlight is moved up and left, opposite to the shadow. For r = 20 the light
            // sits 7 left and 7 up, the shadow 6 right and 7 down.
            c.fillRadial(base.shaded(-0.05f), base.shaded(-0.45f), x - r * 0.35f, y - r * 0.35f, r * 1.3f, true);
            c.stroke(base.shaded(-0.6f), 1.5f);
        }
        return;
    }
    // A name with both "-bg" and "start" is no room and falls through to the open sky.
    if (has(spec, "-bg") && !has(spec, "start")) {
        // A room inside a shop or workshop: wall, wainscot and floor.
        c.fillVertical(base.shaded(0.2f), base, 0, h * 0.7f);
        for (float x = 20; x < w; x += 80) {
            c.rect(x, h * 0.12f, 50, h * 0.5f);
            c.stroke(base.shaded(-0.12f), 3);
        }
        c.rect(0, h * 0.7f, w, h * 0.3f);
        c.fillShaded(base.shaded(-0.35f), h * 0.7f, h);
        for (float x = 0; x < w; x += 64) {
            c.line(x, h * 0.7f, x - 30, h, base.shaded(-0.5f), 2);
        }
        // This strip runs from 0.68 to 0.71 of the height, so it hides the seam between wall and
        // floor at 0.7 and the upper ends of the floor lines.
        c.rect(0, h * 0.68f, w, h * 0.03f);
        c.fill(base.shaded(-0.5f));
        return;
    }
    // Open sky: gradient to a pale horizon, a sun and soft clouds.
    c.fillVertical(base.shaded(-0.15f), base.shaded(0.55f), 0, h);
    c.ellipse(w * 0.82f, h * 0.2f, h * 0.09f, h * 0.09f);
    c.fillRadial(Rgba{255, 252, 220, 255}, Rgba{255, 230, 150, 255}, w * 0.82f, h * 0.2f, h * 0.09f);
    // The halo is filled over the whole canvas, but its outer colour has alpha 0, so it fades out
    // at 0.3 of the height. The clouds come later and may cover the sun.
    c.rect(0, 0, w, h);
    c.fillRadial(Rgba{255, 250, 210, 90}, Rgba{255, 250, 210, 0}, w * 0.82f, h * 0.2f, h * 0.3f);
    Scatter rnd(Palette::hash(spec.name));
    for (int i = 0; i < 5; ++i) {
        softCloud(c, rnd.range(0, w), rnd.range(h * 0.08f, h * 0.45f), rnd.range(30, 60), 200);
    }
}

void hills(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // Two ridges of rolling hills with a few round trees; the sky above stays see-through.
    const float w = c.w(), h = c.h();
    Scatter rnd(Palette::hash(spec.name));
    std::vector<float> back, front;
    for (int i = 0; i < 6; ++i) {
        back.push_back(rnd.range(0.42f, 0.58f));
        front.push_back(rnd.range(0.6f, 0.72f));
    }
    // The row repeats side by side: end where it began.
    back.push_back(back.front());
    // The repeated first value makes seven heights, so the ridge has six steps; the tree slots
    // below count on that.
    front.push_back(front.front());
    ridge(c, back);
    c.fillVertical(base.shaded(0.1f).withAlpha(230), base.shaded(-0.05f), h * 0.4f, h);
    ridge(c, front);
    c.fillVertical(base.shaded(-0.05f), base.shaded(-0.25f), h * 0.6f, h);
    for (int i = 0; i < 7; ++i) {
        const float x = rnd.range(0, w);
        // Rounds to the nearest ridge point: on a width of 600, x = 260 gives 2.6 + 0.5 and so
        // slot 3. The minimum keeps the index within the seven heights.
        const size_t slot = std::min<size_t>(6, static_cast<size_t>(x / w * 6 + 0.5f));
        const float y = h * back[slot] + 6, r = rnd.range(10, 18);
        c.rect(x - 2, y - r * 0.3f, 4, r * 1.1f);
        c.fill(Rgba{110, 80, 60, 255});
        c.ellipse(x, y - r * 0.8f, r * 0.8f, r);
        c.fillShaded(base.shaded(-0.3f), y - r * 1.8f, y);
    }
}

void bushes(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // The near row: a hedge of round bushes and grass tufts along the bottom edge.
    const float w = c.w(), h = c.h();
    Scatter rnd(Palette::hash(spec.name));
    for (int i = 0; i < 14; ++i) {
        // Each bush stays in its own fourteenth of the width, so the hedge has no large holes: on
        // a width of 1400, bush 3 lands between 320 and 380.
        const float cx = w * (i + rnd.range(0.2f, 0.8f)) / 14.0f;
        const float r = h * rnd.range(0.07f, 0.11f);
        c.ellipse(cx, h * 0.97f, r * 1.3f, r);
        c.fillShaded(base, h * 0.97f - r, h);
        c.ellipse(cx - r * 0.4f, h * 0.97f - r * 0.45f, r * 0.35f, r * 0.2f);
        c.fill(base.shaded(0.35f).withAlpha(120));
    }
    // Drawn after the bushes so that it covers their lower parts with an even strip.
    c.rect(0, h * 0.95f, w, h * 0.05f);
    c.fill(base.shaded(-0.3f));
    for (int i = 0; i < 40; ++i) {
        const float x = rnd.range(0, w), tall = h * rnd.range(0.03f, 0.06f);
        // The tip starts from the top edge of the strip and goes up from there, so a blade always
        // stands out above it.
        c.polygon({{x - 3, h}, {x + rnd.range(-4, 4), h * 0.95f - tall}, {x + 3, h}});
        c.fill(base.shaded(-0.15f));
    }
}

void vignette(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    const float w = c.w(), h = c.h();
    c.save();
    // Squeezes a circle in a w by w square into an ellipse that fits the canvas. With 800 by 400
    // the scale is 0.5, and the centre at y = 400 lands at 200.
    cairo_scale(c.cr(), 1.0, h / w);
    // Clear up to 0.35 of the width from the centre, full strength at 0.72. A corner is about
    // 0.707 away, so it gets nearly the whole 0.6 alpha.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, w / 2, w * 0.35, w / 2, w / 2, w * 0.72);
    cairo_pattern_add_color_stop_rgba(p, 0, base.r / 255.0, base.g / 255.0, base.b / 255.0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r / 255.0, base.g / 255.0, base.b / 255.0, 0.6);
    cairo_set_source(c.cr(), p);
    cairo_paint(c.cr());
    // The context keeps its own reference to the pattern, so ours is given up here.
    cairo_pattern_destroy(p);
    c.restore();
}

void photo(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // A snapshot: sky, hills, the sun and a little flag; a white border like a print.
    const float w = c.w(), h = c.h();
    c.rect(0, 0, w, h);
    c.fill({250, 248, 240, 255});
    const float b = std::min(w, h) * 0.05f;
    c.rect(b, b, w - 2 * b, h - 2 * b);
    c.fillVertical({120, 180, 235, 255}, {220, 240, 250, 255}, b, h * 0.6f);
    c.save();
    // ridge spans the whole canvas down to its bottom edge, so without this clip the hills would
    // paint over the white border. The restore at the end lifts the clip again.
    cairo_rectangle(c.cr(), b, b, w - 2 * b, h - 2 * b);
    cairo_clip(c.cr());
    ridge(c, {0.65f, 0.55f, 0.62f, 0.5f, 0.6f});
    c.fillShaded(base, h * 0.5f, h);
    softCloud(c, w * 0.3f, h * 0.25f, h * 0.1f, 230);
    c.ellipse(w * 0.78f, h * 0.22f, h * 0.07f, h * 0.07f);
    c.fill({255, 220, 110, 255});
    starPath(c, w * 0.5f, h * 0.45f, h * 0.1f, h * 0.045f);
    c.body({255, 200, 70, 255}, 2);
    (void)spec;
    c.restore();
}

} // namespace content::drawers
