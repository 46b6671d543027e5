/*
 * Paints the pieces a level is built from, such as ground, platforms, slopes, hazards and springs,
 * as vector shapes on a cairo canvas. The tile, platform, ramp, spike and spring drawers pick a
 * look from words in the spec and fall back to a default when none matches. Sizes mostly follow
 * the canvas, and parts are painted back to front, so the order of the calls decides what hides
 * what. Ground tiles, ramps and the hump share one soil helper and one set of ground colours,
 * which keeps slopes and flat ground alike.
 */
#include "ArtDrawers.h"

#include "Palette.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace content::drawers {

namespace {

constexpr float kPi = 3.14159265f;

struct Ground {
    Rgba top; // grass, or the stone of a path
    Rgba soil;
    // Makes grassTop lay paving slabs instead of tufts; ramp and hump don't read it and draw their
    // edge as a plain band in the top colour.
    bool stoneTop;
};

// Each planet's ground, by the word its tiles start with.
Ground groundOf(const ArtSpec& spec) {
    if (has(spec, "japandesu")) {
        return {{196, 188, 176, 255}, {150, 108, 86, 255}, true};
    }
    if (has(spec, "prairie")) {
        return {{214, 190, 86, 255}, {188, 136, 84, 255}, false};
    }
    return {{112, 190, 82, 255}, {152, 106, 70, 255}, false};
}

// Fills the full canvas width between y0 and y1, then scatters nine pebbles seeded by the name, so
// a tile looks the same each time it is drawn. Callers with a sloping outline set a clip first,
// because this paints a plain rectangle. The span should be over 8 units high, since pebble
// centres keep 4 units from both its edges.
void soil(ArtCanvas& c, const ArtSpec& spec, Rgba colour, float y0, float y1) {
    // Flat under its pebbles, so tiles stacked in rows join without a seam.
    c.rect(0, y0, c.w(), y1 - y0);
    c.fill(colour);
    Scatter rnd(Palette::hash(spec.name));
    for (int i = 0; i < 9; ++i) {
        // The three values are drawn from left to right in a fixed order; swapping them would move
        // the pebbles of existing tiles.
        const float x = rnd.range(4, c.w() - 4), y = rnd.range(y0 + 4, y1 - 4), r = rnd.range(1.5f, 4.0f);
        c.ellipse(x, y, r * 1.3f, r);
        c.fill(colour.shaded(rnd.next() < 0.5f ? -0.3f : 0.2f));
    }
}

// Grass (or paving) along the top edge of a piece of ground, following the path given as the top line.
void grassTop(ArtCanvas& c, const ArtSpec& spec, const Ground& g, float depth) {
    const float w = c.w();
    if (g.stoneTop) {
        c.rect(0, 0, w, depth);
        c.fillShaded(g.top, 0, depth);
        for (float x = 0; x < w; x += w / 2) {
            c.rect(x + 1, 1, w / 2 - 2, depth - 2);
            c.stroke(g.top.shaded(-0.35f), 2);
        }
        return;
    }
    // The changed seed keeps the blades from reusing the random numbers that placed the pebbles in
    // the soil.
    Scatter rnd(Palette::hash(spec.name) ^ 0x5a5a5au);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, depth);
    const int tufts = 6;
    // Runs from right to left because the path has just come down the right side. On a 60-unit
    // tile the first curve goes from 60 to 50 and the last from 10 to 0. A curve sags three
    // quarters of the way to its control points, so the tufts hang 4.5 units below depth, not 6.
    for (int i = tufts; i > 0; --i) {
        const float x0 = w * i / tufts, x1 = w * (i - 1) / tufts;
        cairo_curve_to(cr, x0, depth + 6, x1, depth + 6, x1, depth);
    }
    cairo_close_path(cr);
    c.fillShaded(g.top, 0, depth + 6);
    for (int i = 0; i < 8; ++i) {
        const float x = rnd.range(2, w - 2);
        c.line(x, depth * 0.7f, x + rnd.range(-2, 2), depth * 0.25f, g.top.shaded(0.35f), 1.5f);
    }
}

// Paints the whole canvas dark first, so the gaps between bricks read as mortar. rowHeight must be
// above 3, because 1.5 units come off each side of a brick, and a height of zero would never end
// the loop.
void bricks(ArtCanvas& c, Rgba colour, float rowHeight) {
    const float w = c.w(), h = c.h();
    c.rect(0, 0, w, h);
    c.fill(colour.shaded(-0.45f));
    int row = 0;
    for (float y = 0; y < h; y += rowHeight, ++row) {
        const float shift = row % 2 ? w / 4 : 0;
        // Starting half a width to the left covers the left edge of shifted rows. With w = 64 an
        // odd row has bricks at -16, 16 and 48; the first and last are cut by the canvas and join
        // into one brick when the tile is repeated.
        for (float x = -w / 2 + shift; x < w; x += w / 2) {
            c.roundRect(x + 1.5f, y + 1.5f, w / 2 - 3, rowHeight - 3, 2);
            c.fillShaded(colour, y, y + rowHeight);
        }
    }
}

} // namespace

// Takes the first look whose word matches. Longer words are tested before the shorter ones they
// contain: ground-mid before ground, fence-wall and japandesu-wall before wall. Only the floor and
// the final plain block use base; the other looks bring their own colours.
void tile(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    const Ground g = groundOf(spec);
    if (has(spec, "ground-mid")) {
        soil(c, spec, g.soil, 0, h);
    } else if (has(spec, "ground")) {
        soil(c, spec, g.soil, 0, h);
        grassTop(c, spec, g, h * 0.28f);
        if (has(spec, "left") || has(spec, "right")) {
            // The edge of a pit: a darker lip down the open side.
            const float x = has(spec, "left") ? 0.0f : w - 5;
            // The lip starts at 22% of the height, behind the grass, and the patch drawn next
            // reaches down to 30%, so no gap opens between them. If a name has both words, left
            // wins.
            c.rect(x, h * 0.22f, 5, h);
            c.fill(g.soil.shaded(-0.4f));
            c.rect(has(spec, "left") ? 0.0f : w - 8, 0, 8, h * 0.3f);
            c.fill(g.top.shaded(-0.25f));
        }
    } else if (has(spec, "floor")) {
        // Floorboards in rows, lighter towards the wall, with a skirting shadow along the top.
        c.rect(0, 0, w, h);
        c.fillVertical(base.shaded(0.1f), base.shaded(-0.15f), 0, h);
        const float row = h / 4;
        Scatter rnd(Palette::hash(spec.name));
        for (int r = 0; r < 4; ++r) {
            c.line(0, row * r, w, row * r, base.shaded(-0.35f), 2);
            // Each row starts its joints at a fresh random place, so they don't line up between
            // rows. The step is at least 110, which ends the loop; a 256-unit row gets one to
            // three joints.
            for (float x = rnd.range(0, 120); x < w; x += rnd.range(110, 190)) {
                c.line(x, row * r, x, row * (r + 1), base.shaded(-0.35f), 2);
            }
        }
        c.rect(0, 0, w, h * 0.12f);
        c.fillVertical(Rgba{0, 0, 0, 70}, Rgba{0, 0, 0, 0}, 0, h * 0.12f);
    } else if (has(spec, "crate")) {
        c.rect(0, 0, w, h);
        c.fillShaded({196, 140, 80, 255}, 0, h);
        c.rect(l, l, w - 2 * l, h - 2 * l);
        c.stroke({120, 80, 45, 255}, l * 2);
        c.line(l * 2, l * 2, w - l * 2, h - l * 2, {140, 92, 50, 255}, l * 2);
        c.line(w - l * 2, l * 2, l * 2, h - l * 2, {140, 92, 50, 255}, l * 2);
        for (float y : {h * 0.33f, h * 0.66f}) {
            c.line(l * 2, y, w - l * 2, y, {170, 118, 66, 180}, 1);
        }
    } else if (has(spec, "rock") || has(spec, "stone-step")) {
        const Rgba stone = has(spec, "rock") ? Rgba{160, 150, 140, 255} : Rgba{185, 182, 176, 255};
        c.rect(0, 0, w, h);
        c.fill(stone.shaded(-0.45f));
        c.roundRect(2, 2, w - 4, h - 4, w * 0.18f);
        c.fillShaded(stone, 0, h);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.25f, h * 0.2f);
        cairo_line_to(c.cr(), w * 0.4f, h * 0.45f);
        cairo_line_to(c.cr(), w * 0.33f, h * 0.7f);
        c.stroke(stone.shaded(-0.4f), 2);
        c.ellipse(w * 0.68f, h * 0.3f, w * 0.1f, h * 0.06f);
        c.fill(stone.shaded(0.3f));
    } else if (has(spec, "brick")) {
        bricks(c, {200, 110, 80, 255}, h / 4);
    } else if (has(spec, "fence-wall")) {
        // Tall pickets with a rail.
        c.rect(0, 0, w, h);
        c.fill({120, 80, 50, 255});
        for (int i = 0; i < 3; ++i) {
            const float x = w * i / 3.0f;
            // At w = 96 the first picket runs from 2 to 30 with its tip at 16. The shoulders are
            // measured with w, not h, so a taller wall keeps the same points.
            c.polygon({{x + 2, h}, {x + 2, w * 0.18f}, {x + w / 6, 2}, {x + w / 3 - 2, w * 0.18f}, {x + w / 3 - 2, h}});
            c.body({225, 190, 140, 255}, 2);
        }
        c.rect(0, h * 0.3f, w, h * 0.06f);
        c.body({170, 120, 80, 255}, 1.5f);
        c.rect(0, h * 0.75f, w, h * 0.06f);
        c.body({170, 120, 80, 255}, 1.5f);
    } else if (has(spec, "japandesu-wall")) {
        c.rect(0, 0, w, h);
        c.fillShaded({244, 236, 222, 255}, 0, h);
        c.rect(0, h * 0.8f, w, h * 0.2f);
        c.fill({150, 110, 86, 255});
        c.rect(0, 0, w, h * 0.16f);
        c.fillShaded({80, 90, 110, 255}, 0, h * 0.16f);
        for (float x = 0; x < w; x += w / 4) {
            c.ellipse(x + w / 8, h * 0.16f, w / 8, h * 0.03f);
            c.fill({60, 68, 88, 255});
        }
    } else if (has(spec, "wall")) {
        bricks(c, {168, 166, 160, 255}, h / 8);
    } else {
        c.rect(0, 0, w, h);
        c.fillShaded(base, 0, h);
        c.rect(l / 2, l / 2, w - l, h - l);
        c.stroke(base.shaded(-0.45f), l);
        c.rect(l, l, w - 2 * l, h * 0.15f);
        c.fill(base.shaded(0.3f));
    }
}

void platform(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    if (has(spec, "cloud")) {
        for (int i = 0; i < 5; ++i) {
            // Centres are 20% of the width apart but each puff is 26% wide, so neighbours merge.
            // The outer two run 3% past the canvas and are cut there.
            c.ellipse(w * (0.1f + 0.2f * i), h * 0.45f, w * 0.13f, h * 0.42f);
            c.fillVertical({255, 255, 255, 255}, {205, 220, 240, 255}, 0, h);
        }
        return;
    }
    if (has(spec, "bamboo")) {
        for (int i = 0; i < 2; ++i) {
            c.roundRect(0.5f, h * (0.05f + 0.45f * i), w - 1, h * 0.42f, h * 0.2f);
            c.body({140, 190, 80, 255}, 1.2f);
        }
        for (float x = w / 4; x < w; x += w / 4) {
            c.line(x, 0, x, h * 0.95f, {90, 130, 50, 255}, 2);
        }
        return;
    }
    if (has(spec, "log")) {
        c.roundRect(0.5f, 0.5f, w - 1, h - 1, h / 2);
        c.body({160, 108, 62, 255}, 1.5f);
        c.ellipse(w - h / 2, h / 2, h * 0.35f, h * 0.42f);
        c.body({222, 180, 120, 255}, 1.2f);
        c.line(h, h * 0.35f, w * 0.6f, h * 0.35f, {120, 78, 44, 255}, 1);
        return;
    }
    if (has(spec, "plank")) {
        c.roundRect(0.5f, 0.5f, w - 1, h * 0.75f, 3);
        c.body({205, 150, 90, 255}, 1.5f);
        c.line(3, h * 0.35f, w * 0.55f, h * 0.35f, {160, 105, 60, 255}, 1);
        for (float x : {4.0f, w - 6}) {
            // Adding 1 puts the nails at 5 and w - 5, the same distance from both ends.
            c.ellipse(x + 1, h * 0.38f, 1.5f, 1.5f);
            c.fill({90, 70, 60, 255});
        }
        return;
    }
    if (has(spec, "catwalk")) {
        c.roundRect(2, h * 0.25f, w - 4, h * 0.7f, 8);
        c.body(base, 3);
        for (float x = 12; x < w; x += 24) {
            c.ellipse(x, h * 0.22f, 4, 4);
            c.fillRadial({255, 255, 220, 255}, {255, 200, 90, 255}, x, h * 0.22f, 4);
        }
        return;
    }
    // A landing pad: deck, struts and yellow-black stripes.
    c.rect(w * 0.15f, h * 0.4f, w * 0.7f, h * 0.55f);
    c.body(base.shaded(-0.2f), 2);
    c.roundRect(1, 1, w - 2, h * 0.42f, 4);
    c.body(base, 2);
    c.save();
    c.roundRect(2, h * 0.3f, w - 4, h * 0.1f, 2);
    // The slanted stripes overrun their band and are clipped to it. The clip stays in force until
    // the saved state is restored, hence the save and restore around it.
    cairo_clip(c.cr());
    // Each stripe is 8 wide and leans 8 to the right. Starting below zero fills the left end: x =
    // -4 gives a stripe from -4 to 4 at the bottom and 4 to 12 at the top.
    for (float x = -20; x < w; x += 16) {
        c.polygon({{x, h * 0.4f}, {x + 8, h * 0.3f}, {x + 16, h * 0.3f}, {x + 8, h * 0.4f}});
        c.fill({250, 200, 40, 255});
    }
    c.restore();
}

void ramp(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    if (has(spec, "slide")) {
        // The chute rises to the right to its tower (the body: chute to 80 % of the width, tower beyond).
        c.rect(w * 0.8f, 0, w * 0.2f, h);
        c.body({240, 200, 90, 255}, 3);
        for (float y = h * 0.15f; y < h; y += h * 0.15f) {
            c.line(w * 0.82f, y, w * 0.98f, y, {170, 130, 60, 255}, 3);
        }
        c.polygon({{0, h}, {w * 0.8f, h * 0.1f}, {w * 0.8f, h * 0.22f}, {w * 0.06f, h}});
        c.body({230, 80, 80, 255}, 3);
        c.line(w * 0.8f, h * 0.1f, w * 0.02f, h * 0.95f, {255, 160, 160, 255}, 2);
        c.roundRect(w * 0.78f, 0, w * 0.24f, h * 0.06f, 4);
        c.fill({80, 160, 220, 255});
        return;
    }
    const Ground g = groundOf(spec);
    const bool up = spec.style == "ramp-right";
    const ArtCanvas::Points shape =
        up ? ArtCanvas::Points{{w, 0}, {w, h}, {0, h}} : ArtCanvas::Points{{0, 0}, {w, h}, {0, h}};
    c.save();
    c.polygon(shape);
    cairo_clip(c.cr());
    soil(c, spec, g.soil, 0, h);
    c.restore();
    cairo_new_path(c.cr());
    if (up) {
        cairo_move_to(c.cr(), 0, h);
        cairo_line_to(c.cr(), w, 0);
    } else {
        cairo_move_to(c.cr(), 0, 0);
        cairo_line_to(c.cr(), w, h);
    }
    // Drawn after the clip is lifted, so the band lies half above and half below the slope line.
    // At h = 100 it is 28 wide, 14 on each side.
    c.stroke(g.top, h * 0.28f);
    (void)base;
}

void hump(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // Follows the body shape (manifest/shapes.txt), so what the cat stands on is what it sees.
    const float w = c.w(), h = c.h();
    const ArtCanvas::Points shape = {{0, h},          {w * 0.25f, h * 0.333f}, {w * 0.375f, 0},
                                     {w * 0.625f, 0}, {w * 0.75f, h * 0.333f}, {w, h}};
    const Ground g = groundOf(spec);
    c.save();
    c.polygon(shape);
    cairo_clip(c.cr());
    soil(c, spec, g.soil, 0, h);
    c.restore();
    c.polygon(shape);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 0, h);
    // The two end points are drawn separately, so the loop covers the middle four. Lowering them
    // by 6 keeps the 14-wide stroke mostly inside the body: on the flat top it reaches from 1
    // above the outline to 13 below.
    for (size_t i = 1; i + 1 < shape.size(); ++i) {
        cairo_line_to(c.cr(), shape[i].first, shape[i].second + 6);
    }
    cairo_line_to(c.cr(), w, h);
    c.stroke(g.top, 14);
    (void)base;
}

void arch(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    // The arched bridge's deck follows its body; red rails and posts stand on it.
    const float w = c.w(), h = c.h();
    const Rgba red = {210, 60, 50, 255};
    c.polygon({{0, h * 0.75f},
               {w * 0.25f, h * 0.1667f},
               {w * 0.5f, 0},
               {w * 0.75f, h * 0.1667f},
               {w, h * 0.75f},
               {w, h},
               {w * 0.75f, h * 0.375f},
               {w * 0.5f, h * 0.2083f},
               {w * 0.25f, h * 0.375f},
               {0, h}});
    c.body({150, 100, 70, 255}, 2.5f);
    for (int i = 1; i < 8; ++i) {
        const float x = w * i / 8.0f;
        // Distance from the middle, 0 at the centre and 1 at either end, so one formula serves
        // both halves. y then follows the deck's upper edge: x = w / 8 gives t = 0.75 and y =
        // 0.458 * h, halfway between 0.1667 and 0.75. Moving the deck points means changing these
        // factors too.
        const float t = std::abs(x / w - 0.5f) * 2;
        const float y = h * (t < 0.5f ? 0.1667f * t * 2 + 0.0f * (1 - t) : 0.1667f + (t - 0.5f) * 2 * 0.5833f);
        c.rect(x - 3, y - 14, 6, 16);
        c.body(red, 1.5f);
    }
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 0, h * 0.75f - 12);
    cairo_curve_to(c.cr(), w * 0.3f, -12, w * 0.7f, -12, w, h * 0.75f - 12);
    c.stroke(red, 4);
    (void)base;
}

void dome(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    // The observatory: walls to half height and a round roof with its slit open to the stars.
    const float w = c.w(), h = c.h();
    c.rect(1.5f, h / 2, w - 3, h / 2 - 1.5f);
    c.body({225, 215, 200, 255}, 3);
    c.roundRect(w * 0.42f, h * 0.7f, w * 0.16f, h * 0.3f, w * 0.08f);
    c.body({120, 90, 70, 255}, 2);
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), w / 2, h / 2, w / 2 - 1.5f, kPi, 2 * kPi);
    cairo_close_path(c.cr());
    // A base with luma above 200 is swapped for grey-blue, because it would hardly stand out from
    // the cream walls.
    c.body(base.luma() > 200 ? Rgba{170, 180, 200, 255} : base, 3);
    c.polygon({{w * 0.46f, h * 0.5f}, {w * 0.46f, h * 0.04f}, {w * 0.54f, h * 0.04f}, {w * 0.54f, h * 0.5f}});
    c.fill({40, 50, 90, 255});
    c.rect(0, h / 2 - 3, w, 6);
    c.fill({140, 130, 120, 255});
}

void spike(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    if (has(spec, "cactus")) {
        // Trunk and two arms, where the body has them.
        const Rgba green = {90, 170, 90, 255};
        c.roundRect(w * 0.31f, h * 0.04f, w * 0.38f, h * 0.96f, w * 0.19f);
        c.body(green, l);
        c.roundRect(w * 0.04f, h * 0.4f, w * 0.3f, h * 0.12f, h * 0.06f);
        c.body(green, l);
        c.roundRect(w * 0.04f, h * 0.22f, w * 0.14f, h * 0.3f, w * 0.07f);
        c.body(green, l);
        c.roundRect(w * 0.66f, h * 0.34f, w * 0.3f, h * 0.12f, h * 0.06f);
        c.body(green, l);
        c.roundRect(w * 0.82f, h * 0.18f, w * 0.14f, h * 0.28f, w * 0.07f);
        c.body(green, l);
        for (float y = h * 0.15f; y < h; y += h * 0.12f) {
            c.line(w * 0.45f, y, w * 0.55f, y + 3, {230, 240, 200, 255}, 1.2f);
        }
        c.ellipse(w * 0.5f, h * 0.05f, w * 0.1f, w * 0.08f);
        c.fill({250, 120, 160, 255});
        return;
    }
    if (has(spec, "spike-ball")) {
        for (int i = 0; i < 16; ++i) {
            // Sixteen steps of kPi / 8 close the circle. A spike's base is 0.4 radians wide
            // against a step of about 0.39, so neighbours just meet, and it sits at 30% of the
            // size, hidden by the 32% ball that is drawn afterwards.
            const float a = i * kPi / 8;
            c.polygon({{w / 2 + std::cos(a - 0.2f) * w * 0.3f, h / 2 + std::sin(a - 0.2f) * h * 0.3f},
                       {w / 2 + std::cos(a) * w * 0.48f, h / 2 + std::sin(a) * h * 0.48f},
                       {w / 2 + std::cos(a + 0.2f) * w * 0.3f, h / 2 + std::sin(a + 0.2f) * h * 0.3f}});
            c.body({150, 120, 60, 255}, 1);
        }
        c.ellipse(w / 2, h / 2, w * 0.32f, h * 0.32f);
        c.body({140, 95, 50, 255}, l);
        return;
    }
    if (has(spec, "thorn")) {
        for (int i = 0; i < 4; ++i) {
            c.ellipse(w * (0.2f + 0.2f * i), h * (0.55f + 0.1f * (i % 2)), w * 0.2f, h * 0.35f);
            c.fillShaded({90, 120, 60, 255}, 0, h);
        }
        for (int i = 0; i < 9; ++i) {
            const float x = w * (0.08f + 0.105f * i), y = h * (0.2f + 0.25f * (i % 3));
            c.polygon({{x - 3, y + 4}, {x, y - 6}, {x + 3, y + 4}});
            c.fill({240, 230, 200, 255});
        }
        return;
    }
    // A row of steel spikes on a base plate.
    c.rect(0, h * 0.78f, w, h * 0.22f);
    c.body({110, 110, 125, 255}, l);
    // Whole-number division: a width of 100 gives 6 teeth, and a width of 20 would give 1 but is
    // raised to 2. The teeth then share the full width, about 16.7 units each at 100, so no bare
    // strip is left.
    const int teeth = std::max(2, static_cast<int>(w) / 16);
    for (int i = 0; i < teeth; ++i) {
        const float x0 = w * i / teeth, x1 = w * (i + 1) / teeth;
        c.polygon({{x0 + 1, h * 0.8f}, {(x0 + x1) / 2, h * 0.06f}, {x1 - 1, h * 0.8f}});
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.92, 0.93, 0.96);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.57, 0.63);
        cairo_set_source(c.cr(), p);
        // Keeps the tooth's path for the outline below. The context holds its own reference to the
        // pattern, so ours can be dropped right after the fill.
        cairo_fill_preserve(c.cr());
        cairo_pattern_destroy(p);
        c.stroke({60, 60, 75, 255}, 1.2f);
    }
    (void)base;
}

void spring(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    if (has(spec, "mushroom")) {
        c.roundRect(w * 0.36f, h * 0.45f, w * 0.28f, h * 0.55f, w * 0.1f);
        c.body({250, 238, 215, 255}, l);
        cairo_new_path(c.cr());
        // Painted over the top of the stem. The radius comes from the width alone, so the cap
        // stays round on any canvas and its top lies at 0.55 * h - 0.48 * w.
        cairo_arc(c.cr(), w / 2, h * 0.55f, w * 0.48f, kPi, 2 * kPi);
        cairo_close_path(c.cr());
        c.body({230, 70, 70, 255}, l);
        for (const auto& [fx, fy, fr] :
             {std::tuple{0.3f, 0.32f, 0.07f}, std::tuple{0.55f, 0.2f, 0.08f}, std::tuple{0.75f, 0.38f, 0.06f}}) {
            c.ellipse(w * fx, h * fy, w * fr, w * fr);
            c.fill({255, 255, 255, 255});
        }
        return;
    }
    if (has(spec, "drum")) {
        c.rect(w * 0.1f, h * 0.2f, w * 0.8f, h * 0.7f);
        c.body({200, 70, 50, 255}, l);
        c.ellipse(w / 2, h * 0.2f, w * 0.4f, h * 0.15f);
        c.body({245, 230, 200, 255}, l);
        for (float x = w * 0.18f; x < w * 0.85f; x += w * 0.13f) {
            c.ellipse(x, h * 0.5f, 2, 2);
            c.fill({240, 200, 80, 255});
        }
        return;
    }
    if (has(spec, "hay")) {
        c.roundRect(l, h * 0.1f, w - 2 * l, h * 0.88f, h * 0.2f);
        c.body({230, 200, 100, 255}, l);
        Scatter rnd(Palette::hash(spec.name));
        for (int i = 0; i < 20; ++i) {
            const float x = rnd.range(w * 0.1f, w * 0.9f), y = rnd.range(h * 0.2f, h * 0.9f);
            c.line(x, y, x + rnd.range(-6, 6), y + rnd.range(-3, 3), {180, 150, 60, 255}, 1);
        }
        c.rect(w * 0.3f, h * 0.1f, w * 0.06f, h * 0.88f);
        c.fill({160, 90, 60, 255});
        c.rect(w * 0.64f, h * 0.1f, w * 0.06f, h * 0.88f);
        c.fill({160, 90, 60, 255});
        return;
    }
    c.rect(0, h * 0.8f, w, h * 0.2f);
    c.body({110, 110, 125, 255}, l);
    // The coils sit at 32, 48 and 64% of the height, between the pad that ends at 25% and the base
    // plate that starts at 80%.
    for (int i = 0; i < 3; ++i) {
        c.ellipse(w / 2, h * (0.32f + 0.16f * i), w * 0.38f, h * 0.07f);
        c.stroke({150, 150, 160, 255}, l * 1.5f);
    }
    c.roundRect(0, 0, w, h * 0.25f, h * 0.1f);
    c.body(base, l);
}

} // namespace content::drawers
