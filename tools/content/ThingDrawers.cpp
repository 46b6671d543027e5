/*
 * Draws single things such as coins, stars, planets and rockets onto a canvas, with all measures
 * taken from the canvas size so that one drawer serves many sizes. The drawers hold no state and
 * layer their shapes from back to front: a path is set, filled and often stroked before the next
 * path begins. Canvas methods and direct cairo calls work on the same context, so a path or clip
 * made by one is used by the other. Where spec gives an index and a count, coin and star draw one
 * frame of a sequence.
 */
#include "ArtDrawers.h"

#include "Palette.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace content::drawers {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgba kWhite = {255, 255, 255, 255};

} // namespace

// Only sets the path; painting is left to the caller. Ten points alternate between the two radii
// in steps of 36 degrees. The first is an outer one at -90 degrees, which is straight up because y
// grows downwards. turn is in radians.
void starPath(ArtCanvas& c, float cx, float cy, float outer, float inner, float turn) {
    ArtCanvas::Points pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + turn + i * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    c.polygon(pts);
}

// Picks one of four looks. The tests run from top to bottom and the first match returns, so a spec
// that fits two gets the earlier one. r leaves one line width free so that the outline is not cut
// off at the edge: 64 by 64 with a line of 2 gives 32 - 2 = 30.
void circle(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    const float r = std::min(w, h) / 2 - l;
    if (has(spec, "map-point")) {
        // A map point: a ring with a bright centre and a soft shadow.
        c.ellipse(w / 2, h / 2 + l, r, r * 0.9f);
        c.fill({0, 0, 0, 60});
        c.ellipse(w / 2, h / 2, r * 0.9f, r * 0.9f);
        c.body(kWhite, l);
        c.ellipse(w / 2, h / 2, r * 0.62f, r * 0.62f);
        c.fillRadial(base.shaded(0.5f), base.shaded(-0.1f), w * 0.45f, h * 0.42f, r * 0.62f, true);
        c.stroke(base.shaded(-0.45f), l * 0.8f);
        if (has(spec, "shop") || has(spec, "clothes") || has(spec, "mission")) {
            // The offset of 0.45 is half the size of 0.9, which centres the icon on the ring. The
            // plain look at the end does the same with 0.8 and 1.6.
            icon(c, has(spec, "mission") ? "quest" : spec.name, w / 2 - r * 0.45f, h / 2 - r * 0.45f, r * 0.9f,
                 {60, 40, 40, 255});
        }
        return;
    }
    if (has(spec, "controll-button")) {
        c.ellipse(w / 2, h / 2, r, r);
        c.fill(base, true);
        c.stroke(kWhite.withAlpha(170), l);
        if (has(spec, "up")) {
            c.polygon({{w / 2, h * 0.25f}, {w * 0.75f, h * 0.6f}, {w * 0.25f, h * 0.6f}});
            c.fill(kWhite.withAlpha(220));
        }
        return;
    }
    if (has(spec, "ferris-hub")) {
        c.ellipse(w / 2, h / 2, r, r);
        c.body({200, 200, 215, 255}, l);
        for (int i = 0; i < 6; ++i) {
            // Six dots, 60 degrees apart, at 60 percent of the radius.
            const float a = i * kPi / 3;
            c.ellipse(w / 2 + std::cos(a) * r * 0.6f, h / 2 + std::sin(a) * r * 0.6f, r * 0.1f, r * 0.1f);
            c.fill({120, 120, 140, 255});
        }
        return;
    }
    c.ellipse(w / 2, h / 2, r, r);
    c.fillRadial(base.shaded(0.45f), base, w * 0.4f, h * 0.38f, r, true);
    c.stroke(base.shaded(-0.45f), l);
    icon(c, spec.name, w / 2 - r * 0.8f, h / 2 - r * 0.8f, r * 1.6f, {60, 40, 40, 255});
}

void coin(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // A spinning coin: each frame of the sequence turns it further, so the face narrows and widens.
    const float w = c.w(), h = c.h();
    // The sequence covers half a turn, after which the coin looks the same again, so it loops
    // smoothly. With 8 frames, frame 0 gives 1, frame 2 about 0.71 and frame 4 practically 0.
    const float turn = spec.count > 1 ? std::abs(std::cos(spec.index * kPi / spec.count)) : 1.0f;
    const float r = std::min(w, h) / 2 - 1.5f;
    // An edge-on coin keeps 18 percent of its width, 5.4 for r = 30, instead of vanishing.
    const float rx = std::max(r * 0.18f, r * turn);
    const float edge = std::max(1.5f, r / 9);
    const bool rainbow = has(spec, "coin-r-");
    c.ellipse(w / 2, h / 2, rx, r);
    if (rainbow) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
        const Rgba bands[] = {{255, 110, 110, 255},
                              {255, 200, 80, 255},
                              {120, 220, 120, 255},
                              {110, 170, 255, 255},
                              {200, 120, 255, 255}};
        for (int i = 0; i < 5; ++i) {
            // Spreads the five colours over stops 0, 0.25, 0.5, 0.75 and 1; cairo takes channels
            // from 0 to 1.
            cairo_pattern_add_color_stop_rgb(p, i / 4.0, bands[i].r / 255.0, bands[i].g / 255.0, bands[i].b / 255.0);
        }
        // cairo_set_source takes its own reference to the pattern, so ours can be dropped right
        // after the fill. The fill has to preserve the path, because the stroke after the branch
        // outlines it.
        cairo_set_source(c.cr(), p);
        cairo_fill_preserve(c.cr());
        cairo_pattern_destroy(p);
    } else {
        c.fillRadial(base.shaded(0.55f), base.shaded(-0.1f), w / 2 - rx * 0.3f, h / 2 - r * 0.35f, r * 1.2f, true);
    }
    c.stroke(base.shaded(-0.5f), edge);
    c.ellipse(w / 2, h / 2, rx * 0.7f, r * 0.7f);
    c.stroke(rainbow ? kWhite.withAlpha(200) : base.shaded(-0.2f), edge * 0.8f);
    // The star is squeezed by the same factor as the coin and left out when it would be too thin:
    // with 8 frames, 3 to 5 have none. The limit also keeps the scale well away from 0, which
    // cairo rejects as an invalid matrix.
    if (turn > 0.4f) {
        c.save();
        cairo_translate(c.cr(), w / 2, h / 2);
        cairo_scale(c.cr(), turn, 1);
        starPath(c, 0, 0, r * 0.42f, r * 0.18f);
        c.fill(rainbow ? kWhite : base.shaded(0.5f));
        c.restore();
    }
    c.ellipse(w / 2 - rx * 0.35f, h / 2 - r * 0.45f, rx * 0.16f, r * 0.1f);
    c.fill(kWhite.withAlpha(200));
}

void star(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    const float r = std::min(w, h) / 2;
    // Stars are golden unless the manifest says otherwise.
    base = spec.hasColour ? base : Rgba{255, 214, 80, 255};
    // The sequence turns the star by less than 36 degrees in all, since at 36 its points would
    // stand where the notches were. With 4 frames the angles are 0, 9, 18 and 27 degrees.
    const float turn = spec.count > 1 ? spec.index * kPi / (5.0f * spec.count) : 0.0f;
    // A glow, bigger on the twinkling frames.
    const float glow = spec.count > 1 ? 0.75f + 0.25f * std::sin(spec.index * kPi / 2) : 0.9f;
    // The glow's radius never exceeds r, half the shorter side, so it has faded out at the nearest
    // edges and shows no border.
    c.rect(0, 0, w, h);
    c.fillRadial(base.withAlpha(150), base.withAlpha(0), w / 2, h / 2, r * glow);
    starPath(c, w / 2, h / 2, r * 0.78f, r * 0.36f, turn);
    c.fillRadial(kWhite, base, w * 0.45f, h * 0.4f, r * 0.8f, true);
    c.stroke(base.shaded(-0.45f), std::max(1.5f, r / 14));
    if (r > 40) {
        face(c, w / 2, h * 0.54f, r * 0.6f, true);
    }
}

// Painted from back to front, since the ring has to pass behind the sphere and in front of it: its
// far half comes before the sphere and its near half last.
void planet(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    const float r = std::min(w, h) * 0.38f;
    const float cx = w / 2, cy = h / 2;
    // Atmosphere glow, the lit sphere, surface marks and a ring.
    c.ellipse(cx, cy, r * 1.18f, r * 1.18f);
    c.fillRadial(base.withAlpha(110), base.withAlpha(0), cx, cy, r * 1.18f);
    if (has(spec, "prairie")) {
        // The arc from pi to 2 pi is the upper half, as y grows downwards. A unit circle is scaled
        // into a flat ellipse, and the scale is undone before the stroke; otherwise the pen would
        // be squashed too. cairo_restore leaves the path in place.
        cairo_new_path(c.cr());
        cairo_save(c.cr());
        cairo_translate(c.cr(), cx, cy);
        cairo_scale(c.cr(), r * 1.45f, r * 0.36f);
        cairo_arc(c.cr(), 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(c.cr());
        c.stroke(base.shaded(-0.3f), r * 0.08f);
    }
    c.ellipse(cx, cy, r, r);
    // The inner circle sits up and to the left, so the light seems to come from there; the colour
    // passes base at 0.6 and ends in shade at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35f, cy - r * 0.4f, r * 0.1f, cx, cy, r);
    const Rgba lit = base.shaded(0.45f), shade = base.shaded(-0.45f);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.r / 255.0, lit.g / 255.0, lit.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.r / 255.0, base.g / 255.0, base.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, shade.r / 255.0, shade.g / 255.0, shade.b / 255.0);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
    // The sphere's path, kept by the fill, becomes the clip that holds the surface marks inside
    // it. Only the matching restore lifts the clip.
    c.save();
    cairo_clip(c.cr());
    // The seed depends on the name, so renaming a planet changes its patches.
    Scatter rnd(Palette::hash(spec.name));
    if (has(spec, "japandesu")) {
        // Cloud bands that bow with the sphere.
        for (int i = 0; i < 4; ++i) {
            // The bands lie at -0.7, -0.2, 0.3 and 0.8 of r from the centre. bow goes from about
            // -0.1 r at the top to 0.28 r at the bottom, so the first band arches up and the
            // others sag.
            const float y = cy - r + r * 0.5f * (i + 0.6f);
            const float bow = (y - cy) / r * 0.25f * r + r * 0.08f;
            cairo_new_path(c.cr());
            cairo_move_to(c.cr(), cx - r, y);
            cairo_curve_to(c.cr(), cx - r * 0.5f, y + bow, cx + r * 0.5f, y + bow, cx + r, y);
            c.stroke(kWhite.withAlpha(i % 2 ? 60 : 90), r * (i % 2 ? 0.1f : 0.16f));
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            // A patch may reach past the rim, as its centre lies up to 0.7 r away on each axis;
            // the clip trims it.
            const float x = cx + rnd.range(-0.7f, 0.7f) * r, y = cy + rnd.range(-0.7f, 0.7f) * r;
            c.ellipse(x, y, r * rnd.range(0.12f, 0.3f), r * rnd.range(0.08f, 0.2f));
            c.fill(has(spec, "tapir") ? Rgba{70, 150, 90, 150} : base.shaded(-0.2f).withAlpha(170));
        }
    }
    c.restore();
    // cairo_clip used up the sphere's path, so it is set again for the outline.
    c.ellipse(cx, cy, r, r);
    c.stroke(base.shaded(-0.6f), 2);
    if (has(spec, "prairie")) {
        cairo_new_path(c.cr());
        cairo_save(c.cr());
        cairo_translate(c.cr(), cx, cy);
        cairo_scale(c.cr(), r * 1.45f, r * 0.36f);
        cairo_arc(c.cr(), 0, 0, 1, 0, kPi);
        cairo_restore(c.cr());
        c.stroke(base.shaded(-0.3f), r * 0.08f);
    }
}

// Everything is laid out for an upright rocket of bw by bh. For the sideways style the context is
// turned and the two sides are swapped, so the drawing code below does not know the difference.
void rocket(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    const bool up = spec.style == "rocket-up";
    c.save();
    // Drawn nose up; a sideways rocket is the same picture turned to face right.
    float bw = w, bh = h;
    if (!up) {
        // Together these map a point (x, y) to (w - y, x). On a 200 by 80 canvas the nose, at the
        // top middle of an upright 80 by 200 box, lands at the middle of the right edge.
        cairo_translate(c.cr(), w, 0);
        cairo_rotate(c.cr(), kPi / 2);
        bw = h;
        bh = w;
    }
    const float l = std::max(1.5f, std::min(bw, bh) / 30);
    const Rgba red = {230, 80, 70, 255};
    // Kept as a function because the outline is needed twice, and the stroke after the first use
    // clears the path.
    const auto hull = [&] {
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), bw / 2, l);
        cairo_curve_to(c.cr(), bw * 0.82f, bh * 0.2f, bw * 0.78f, bh * 0.7f, bw * 0.68f, bh * 0.92f);
        cairo_line_to(c.cr(), bw * 0.32f, bh * 0.92f);
        cairo_curve_to(c.cr(), bw * 0.22f, bh * 0.7f, bw * 0.18f, bh * 0.2f, bw / 2, l);
        cairo_close_path(c.cr());
    };
    // side mirrors one fin to the left and right. The fins come before the hull, which then covers
    // their inner edges.
    for (float side : {-1.0f, 1.0f}) {
        c.polygon({{bw / 2 + side * bw * 0.2f, bh * 0.55f},
                   {bw / 2 + side * bw * 0.46f, bh * 0.9f},
                   {bw / 2 + side * bw * 0.46f, bh * 0.99f},
                   {bw / 2 + side * bw * 0.2f, bh * 0.85f}});
        c.body(red, l);
    }
    hull();
    cairo_pattern_t* p = cairo_pattern_create_linear(bw * 0.2f, 0, bw * 0.8f, 0);
    // Dividing by 330 and 400 instead of 255 darkens the colour to about 77 and 64 percent, so the
    // hull looks round, with its highlight left of the middle.
    cairo_pattern_add_color_stop_rgb(p, 0, base.r / 330.0, base.g / 330.0, base.b / 330.0);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, base.r / 400.0, base.g / 400.0, base.b / 400.0);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
    c.stroke(base.shaded(-0.6f), l);
    // The red nose and stripe are plain rectangles cut to the hull's shape. This inner save and
    // restore removes the clip but leaves the rotation for the window.
    c.save();
    hull();
    cairo_clip(c.cr());
    c.rect(0, 0, bw, bh * 0.18f);
    c.fill(red);
    c.rect(0, bh * 0.7f, bw, bh * 0.06f);
    c.fill(red);
    c.restore();
    c.ellipse(bw / 2, bh * 0.4f, bw * 0.13f, bw * 0.13f);
    c.body({130, 200, 245, 255}, l * 1.5f);
    c.ellipse(bw / 2 - bw * 0.04f, bh * 0.4f - bw * 0.04f, bw * 0.04f, bw * 0.04f);
    c.fill(kWhite.withAlpha(220));
    c.restore();
}

// The canvas shape picks the drawing: 150 by 90 is wider than 1.5 * 90 = 135 and gives a comet,
// while narrower canvases give a flame.
void flame(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    if (w > h * 1.5f) {
        // A comet: bright head on the left, a fading tail to the right.
        c.polygon({{w * 0.2f, h * 0.3f}, {w, h * 0.1f}, {w, h * 0.9f}, {w * 0.2f, h * 0.7f}});
        cairo_pattern_t* p = cairo_pattern_create_linear(w * 0.2f, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, base.r / 255.0, base.g / 255.0, base.b / 255.0, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, base.r / 255.0, base.g / 255.0, base.b / 255.0, 0);
        cairo_set_source(c.cr(), p);
        cairo_fill(c.cr());
        cairo_pattern_destroy(p);
        // The head covers the blunt start of the tail. It stays on the canvas because w is above
        // 1.5 h here: 0.22 w is more than 0.33 h, and the radius is 0.32 h.
        c.ellipse(w * 0.22f, h / 2, h * 0.32f, h * 0.32f);
        c.fillRadial(kWhite, base, w * 0.2f, h * 0.45f, h * 0.32f);
        return;
    }
    // A flame: white-yellow core to an orange edge, pointing down (the exhaust of a standing rocket).
    (void)spec;
    // The flat edge lies on the top border and the sides meet in a tip at the bottom middle.
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), w * 0.1f, 0);
    cairo_line_to(c.cr(), w * 0.9f, 0);
    cairo_curve_to(c.cr(), w * 0.95f, h * 0.5f, w * 0.6f, h * 0.7f, w / 2, h);
    cairo_curve_to(c.cr(), w * 0.4f, h * 0.7f, w * 0.05f, h * 0.5f, w * 0.1f, 0);
    cairo_close_path(c.cr());
    c.fillRadial({255, 255, 220, 255}, base.withAlpha(210), w / 2, h * 0.15f, h * 0.9f);
}

// The outline mirrors around the middle height, from a point on the left to two tips on the right
// with a notch between them at 0.82 w. It is lightest near the point.
void petal(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    const float w = c.w(), h = c.h();
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), w * 0.05f, h / 2);
    cairo_curve_to(c.cr(), w * 0.3f, h * 0.02f, w * 0.85f, h * 0.05f, w * 0.95f, h * 0.35f);
    cairo_line_to(c.cr(), w * 0.82f, h * 0.5f);
    cairo_line_to(c.cr(), w * 0.95f, h * 0.65f);
    cairo_curve_to(c.cr(), w * 0.85f, h * 0.95f, w * 0.3f, h * 0.98f, w * 0.05f, h / 2);
    c.fillRadial(kWhite, base, w * 0.2f, h / 2, w * 0.9f);
}

// A soft white dot that ignores both spec and base; only the opacity varies. On a 64 by 32 canvas
// the radius is 16, and at 5.6 from the centre the opacity has dropped to 0.45.
void spark(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    (void)base;
    const float w = c.w(), h = c.h();
    c.rect(0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.45);
    // Cairo extends the last stop beyond the radius, so the corners of the rectangle stay fully
    // transparent.
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
}

} // namespace content::drawers
