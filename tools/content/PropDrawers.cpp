/*
 * Draws scenery props on a Cairo canvas, one function for each kind of prop. A function lays down
 * a path and then paints it, so the order of calls is the stacking order and later shapes cover
 * earlier ones. Most measures are fractions of the canvas width and height, which lets a prop
 * follow the picture's size. Where a prop has variants, the spec selects one, and in animated
 * props the frame index moves or recolours parts.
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
constexpr Rgba kWood = {150, 100, 60, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};

// The seed mixes the name with the position, so a clump looks the same on each run while clumps at
// other places can differ. The position must not be negative, because it is converted to an
// unsigned number. With rx 40 and ry 30, the circle centres lie at most 22 across and 16.5 down
// from the middle, and the radii are asked for between 13.5 and 16.5.
void puff(ArtCanvas& c, float cx, float cy, float rx, float ry, Rgba colour, const ArtSpec& spec) {
    // A clump of overlapping circles: the outline is stroked under the fill, so only the outer edge shows.
    Scatter rnd(Palette::hash(spec.name) + static_cast<uint32_t>(cx * 7 + cy));
    cairo_new_path(c.cr());
    for (int i = 0; i < 7; ++i) {
        const float a = i * 2 * kPi / 7;
        const float x = cx + std::cos(a) * rx * 0.55f, y = cy + std::sin(a) * ry * 0.55f;
        const float r = std::min(rx, ry) * rnd.range(0.45f, 0.55f);
        // Without a new sub-path, Cairo would join each circle to the end of the previous one with
        // a straight line.
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), x, y, r, 0, 2 * kPi);
    }
    cairo_new_sub_path(c.cr());
    // Fills the middle, which the ring of seven circles might leave open.
    cairo_arc(c.cr(), cx, cy, std::min(rx, ry) * 0.6f, 0, 2 * kPi);
    // The fill reuses this path and covers the inner half of the stroke, so a doubled width leaves
    // about one line width showing.
    c.stroke(colour.shaded(-0.45f), c.line() * 2, true);
    c.fillShaded(colour, cy - ry, cy + ry);
}

} // namespace

void tree(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    const bool sakura = has(spec, "sakura");
    // A bush is only the leaf clump, larger and lower, with no trunk or dots.
    if (has(spec, "bush")) {
        puff(c, w / 2, h * 0.58f, w * 0.46f, h * 0.4f, {90, 160, 70, 255}, spec);
        return;
    }
    c.polygon({{w * 0.44f, h}, {w * 0.46f, h * 0.5f}, {w * 0.54f, h * 0.5f}, {w * 0.56f, h}});
    c.body(kWood, c.line());
    const Rgba leaves = sakura ? Rgba{250, 180, 205, 255} : base.luma() > 190 ? Rgba{90, 170, 80, 255} : base;
    puff(c, w / 2, h * 0.36f, w * 0.46f, h * 0.33f, sakura ? leaves : Rgba{90, 170, 80, 255}, spec);
    // Seeded apart from the clump's generator, so changing the number of circles there does not
    // move these dots. The full name is used, so names differing only in frame number get
    // different dots.
    Scatter rnd(Palette::hash(spec.name));
    for (int i = 0; i < 9; ++i) {
        const float x = rnd.range(w * 0.2f, w * 0.8f), y = rnd.range(h * 0.15f, h * 0.55f), r = w * 0.035f;
        c.ellipse(x, y, r, r);
        c.body(sakura ? Rgba{255, 235, 240, 255} : Rgba{225, 60, 90, 255}, 1.2f);
    }
}

void cloud(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    if (!has(spec, "cloud")) {
        // The radii are shortened by the line width to leave room for the outline inside the
        // picture.
        c.ellipse(w / 2, h / 2, w / 2 - c.line(), h / 2 - c.line());
        c.body(base);
        return;
    }
    cairo_new_path(c.cr());
    // Puffs (centre and radius as fractions of the width and height) that stay inside the picture.
    const float parts[][3] = {
        {0.25f, 0.6f, 0.2f}, {0.45f, 0.45f, 0.26f}, {0.68f, 0.52f, 0.22f}, {0.5f, 0.64f, 0.24f}, {0.8f, 0.64f, 0.15f}};
    for (const auto& p : parts) {
        cairo_new_sub_path(c.cr());
        cairo_save(c.cr());
        cairo_translate(c.cr(), w * p[0], h * p[1]);
        // A unit circle is scaled into an ellipse: on a 100 by 50 canvas the first puff has its
        // centre at 25, 30 and radii 20 and 12. The scale is undone before stroking, otherwise the
        // pen would be stretched too.
        cairo_scale(c.cr(), w * p[2], h * p[2] * 1.2f);
        cairo_arc(c.cr(), 0, 0, 1, 0, 2 * kPi);
        cairo_restore(c.cr());
    }
    // Stroked once for all puffs and then covered by the fill, which hides the lines where puffs
    // overlap.
    c.stroke({170, 190, 220, 255}, 3, true);
    c.fillVertical(kWhite, {210, 225, 245, 255}, 0, h);
}

void house(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    const float w = c.w(), h = c.h(), l = c.line();
    c.rect(w * 0.14f, h * 0.45f, w * 0.72f, h * 0.55f - l);
    c.body({245, 225, 190, 255}, l);
    c.polygon({{w * 0.04f, h * 0.5f}, {w * 0.5f, h * 0.08f}, {w * 0.96f, h * 0.5f}});
    // A very light base would hardly stand out from the pale walls, so it is replaced by a fixed
    // red. The roof reaches below the top of the walls and covers the joint.
    c.body(base.luma() > 200 ? Rgba{200, 90, 70, 255} : base, l);
    c.roundRect(w * 0.42f, h * 0.68f, w * 0.16f, h * 0.32f - l, w * 0.06f);
    c.body(kWood, l);
    for (float x : {w * 0.2f, w * 0.66f}) {
        c.rect(x, h * 0.58f, w * 0.14f, h * 0.14f);
        c.body({150, 205, 240, 255}, l);
        c.line(x + w * 0.07f, h * 0.58f, x + w * 0.07f, h * 0.72f, {120, 90, 60, 255}, l * 0.6f);
    }
    // Drawn over the roof: the slope is at about 0.24 of the height on the chimney's left side and
    // 0.317 on its right, so a bottom at 0.32 leaves no gap.
    c.rect(w * 0.68f, h * 0.12f, w * 0.08f, h * 0.2f);
    c.body({170, 90, 70, 255}, l);
}

void plant(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    // Numbered frames sway: the stems lean by the frame number.
    const float sway = spec.count > 1 ? std::sin(spec.index * 2 * kPi / spec.count) * w * 0.08f : 0.0f;
    if (has(spec, "grass")) {
        for (int i = 0; i < 7; ++i) {
            const float x = w * (0.12f + 0.126f * i);
            // Only the tip takes the sway, so the roots stay in place. Blades further right lean
            // more, from 0.6 to 1.2 times the sway, and the tips repeat three heights.
            c.polygon({{x - 4, h}, {x + sway * (0.6f + 0.1f * i), h * (0.15f + 0.1f * (i % 3))}, {x + 4, h}});
            c.fillVertical({220, 205, 110, 255}, {150, 150, 60, 255}, 0, h);
        }
        return;
    }
    c.line(w / 2, h, w / 2 + sway, h * 0.4f, {80, 150, 70, 255}, w * 0.06f);
    c.ellipse(w * 0.38f + sway * 0.5f, h * 0.72f, w * 0.12f, h * 0.06f);
    c.fill({90, 170, 80, 255});
    // The head takes the whole sway, like the top of the stem, so the two stay joined; the leaf
    // lower down takes half.
    const float cx = w / 2 + sway, cy = h * 0.35f;
    const Rgba kPetals[] = {{250, 120, 150, 255}, {255, 200, 70, 255}, {170, 130, 240, 255}, {255, 255, 255, 255}};
    // Picked by the name without its frame number, so every frame of a swaying flower keeps its colour.
    const Rgba petals = kPetals[Palette::forName(spec.name).r % 4];
    (void)base;
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2 * kPi / 5;
        // Both offsets and radii use the width, which keeps the flower round on a canvas that is
        // not square.
        c.ellipse(cx + std::cos(a) * w * 0.13f, cy + std::sin(a) * w * 0.13f, w * 0.1f, w * 0.1f);
        c.body(petals, 1.2f);
    }
    // The petals end 0.03 of the width from the middle, so a heart of radius 0.08 covers the gap.
    c.ellipse(cx, cy, w * 0.08f, w * 0.08f);
    c.body({255, 210, 70, 255}, 1.2f);
}

void lantern(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)base;
    const float w = c.w(), h = c.h(), l = c.line();
    const Rgba stone = {175, 170, 160, 255};
    // A stone lantern: foot, post, lit box and roof; the light flickers with the frame number.
    c.rect(w * 0.2f, h * 0.88f, w * 0.6f, h * 0.12f - l / 2);
    c.body(stone, l);
    c.rect(w * 0.4f, h * 0.55f, w * 0.2f, h * 0.33f);
    c.body(stone, l);
    c.rect(w * 0.22f, h * 0.3f, w * 0.56f, h * 0.26f);
    c.body(stone, l);
    // Odd frames lower the green of the outer glow from 150 to 120, which makes it redder. A
    // single picture keeps the full glow whatever its index.
    const float glow = spec.count > 1 && spec.index % 2 ? 0.8f : 1.0f;
    c.rect(w * 0.32f, h * 0.34f, w * 0.36f, h * 0.18f);
    c.fillRadial({255, 250, 200, 255}, {255, static_cast<uint8_t>(150 * glow), 40, 255}, w / 2, h * 0.43f, w * 0.3f);
    c.polygon({{w * 0.05f, h * 0.3f}, {w * 0.5f, h * 0.08f}, {w * 0.95f, h * 0.3f}});
    c.body(stone.shaded(-0.1f), l);
    c.ellipse(w / 2, h * 0.07f, w * 0.07f, w * 0.07f);
    c.body(stone, l);
}

void torii(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    (void)base;
    const float w = c.w(), h = c.h(), l = c.line();
    const Rgba red = {215, 60, 45, 255};
    for (float x : {w * 0.2f, w * 0.72f}) {
        c.rect(x, h * 0.18f, w * 0.08f, h * 0.82f - l);
        c.body(red, l);
        // The dark foot is wider than its pillar by 0.02 of the width on both sides, and is drawn
        // after it to cover the lower end.
        c.rect(x - w * 0.02f, h * 0.92f, w * 0.12f, h * 0.08f - l);
        c.body({60, 50, 50, 255}, l);
    }
    c.rect(w * 0.12f, h * 0.32f, w * 0.76f, h * 0.06f);
    c.body(red, l);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), w * 0.02f, h * 0.1f);
    // The control points lie lower than the ends, so the beam sags in the middle and its tips turn
    // up. The lower edge is drawn back from right to left, so the closed outline does not cross
    // itself.
    cairo_curve_to(c.cr(), w * 0.3f, h * 0.16f, w * 0.7f, h * 0.16f, w * 0.98f, h * 0.1f);
    cairo_line_to(c.cr(), w * 0.96f, h * 0.2f);
    cairo_curve_to(c.cr(), w * 0.7f, h * 0.24f, w * 0.3f, h * 0.24f, w * 0.04f, h * 0.2f);
    cairo_close_path(c.cr());
    c.body({50, 45, 50, 255}, l);
    // Runs from 0.2 to 0.33 of the height, overlapping both the curved beam, whose lower edge is
    // near 0.23 here, and the straight one starting at 0.32.
    c.rect(w * 0.46f, h * 0.2f, w * 0.08f, h * 0.13f);
    c.body(red, l);
}

void fence(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    (void)base;
    const float w = c.w(), h = c.h();
    // The rails come first so the pickets cover them, and they run to both edges of the picture.
    for (float y : {h * 0.35f, h * 0.65f}) {
        c.rect(0, y, w, h * 0.1f);
        c.body({190, 140, 90, 255}, 1.5f);
    }
    for (int i = 0; i < 4; ++i) {
        const float x = w * (0.06f + 0.29f * i);
        c.polygon(
            {{x, h}, {x, h * 0.18f}, {x + w * 0.045f, h * 0.06f}, {x + w * 0.09f, h * 0.18f}, {x + w * 0.09f, h}});
        c.body({210, 160, 105, 255}, 1.5f);
    }
}

void sign(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    if (has(spec, "billboard")) {
        // Legs and a board; the poster is laid on the board's face.
        for (float x : {w * 0.2f, w * 0.75f}) {
            c.rect(x, h * 0.5f, w * 0.05f, h * 0.5f);
            c.body({120, 120, 130, 255}, l);
        }
        c.roundRect(l, h * 0.12f, w - 2 * l, h * 0.5f, 6);
        c.body({235, 225, 205, 255}, l);
        c.rect(0, h * 0.08f, w, h * 0.05f);
        c.body({200, 80, 70, 255}, l);
        return;
    }
    // This post serves both the flag and the arrow board, so it is drawn before the style is
    // tested.
    c.rect(w * 0.45f, h * 0.3f, w * 0.1f, h * 0.7f);
    c.body(kWood, l);
    if (spec.style == "flag") {
        // A waving pennant: its tip swings with the frame number.
        const float wave = spec.count > 1 ? (spec.index % 2 ? 0.06f : -0.04f) : 0.0f;
        c.rect(w * 0.46f, h * 0.05f, w * 0.06f, h * 0.3f);
        c.fill(kWood);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.52f, h * 0.06f);
        // The wave shifts the two control points in opposite directions: 0.08 and 0.16 of the
        // height on odd frames, -0.02 and 0.26 on even ones. The ends at the pole stay fixed.
        cairo_curve_to(c.cr(), w * 0.7f, h * (0.02f + wave), w * 0.8f, h * (0.22f - wave), w * 0.95f, h * 0.18f);
        cairo_line_to(c.cr(), w * 0.52f, h * 0.34f);
        cairo_close_path(c.cr());
        c.body(base, l);
        starPath(c, w * 0.66f, h * 0.19f, w * 0.07f, w * 0.03f);
        c.fill({255, 255, 255, 255});
        return;
    }
    // An arrow board pointing right.
    c.polygon({{w * 0.08f, h * 0.12f},
               {w * 0.7f, h * 0.12f},
               {w * 0.94f, h * 0.32f},
               {w * 0.7f, h * 0.52f},
               {w * 0.08f, h * 0.52f}});
    c.body({215, 165, 100, 255}, l);
    c.line(w * 0.2f, h * 0.32f, w * 0.62f, h * 0.32f, {120, 80, 45, 255}, l * 1.5f);
    // The head starts at 0.58 of the width, before the shaft ends at 0.62, so no gap shows between
    // them.
    c.polygon({{w * 0.72f, h * 0.32f}, {w * 0.58f, h * 0.22f}, {w * 0.58f, h * 0.42f}});
    c.fill({120, 80, 45, 255});
}

void wheel(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    if (has(spec, "windmill")) {
        // Tower, cap and four sails turned by the frame number.
        c.polygon({{w * 0.3f, h}, {w * 0.38f, h * 0.35f}, {w * 0.62f, h * 0.35f}, {w * 0.7f, h}});
        c.body({235, 225, 205, 255}, l);
        c.polygon({{w * 0.33f, h * 0.37f}, {w * 0.5f, h * 0.24f}, {w * 0.67f, h * 0.37f}});
        c.body({190, 80, 60, 255}, l);
        c.roundRect(w * 0.44f, h * 0.8f, w * 0.12f, h * 0.2f, w * 0.06f);
        c.body(kWood, l);
        // A step is 22.5 degrees. Four equal sails look the same after 90 degrees, so four frames
        // make a complete loop.
        const float turn = spec.index * kPi / 8;
        const float cx = w / 2, cy = h * 0.33f, len = w * 0.46f;
        for (int i = 0; i < 4; ++i) {
            const float a = turn + i * kPi / 2;
            // The saved state confines the move and turn to one sail; without restoring it, the
            // next sail would be turned on top of this one.
            c.save();
            cairo_translate(c.cr(), cx, cy);
            cairo_rotate(c.cr(), a);
            c.rect(len * 0.12f, -w * 0.05f, len * 0.88f, w * 0.1f);
            c.body({245, 240, 230, 255}, l * 0.8f);
            c.line(0, 0, len, 0, kWood, l);
            c.restore();
        }
        c.ellipse(cx, cy, w * 0.05f, w * 0.05f);
        c.body(kWood, l);
        return;
    }
    // The Ferris wheel: rim, spokes and lights.
    const float r = std::min(w, h) / 2 - l * 2;
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6;
        c.line(w / 2, h / 2, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), {235, 235, 245, 255}, l);
    }
    c.ellipse(w / 2, h / 2, r, r);
    c.stroke(base.luma() > 200 ? Rgba{230, 90, 120, 255} : base, l * 2.5f);
    c.ellipse(w / 2, h / 2, r * 0.55f, r * 0.55f);
    c.stroke({240, 240, 250, 255}, l);
    // Lights sit every 15 degrees and spokes every 30, so every second light covers the end of a
    // spoke.
    for (int i = 0; i < 24; ++i) {
        const float a = i * kPi / 12;
        c.ellipse(w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), l * 1.2f, l * 1.2f);
        c.fill({255, 240, 150, 255});
    }
}

void cabin(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    const float w = c.w(), h = c.h(), l = c.line();
    // Drawn first and ending at 0.3 of the height, so the roof, which starts at 0.22, hides its
    // lower end.
    c.line(w / 2, 0, w / 2, h * 0.3f, {110, 110, 120, 255}, l * 1.5f);
    c.roundRect(w * 0.08f, h * 0.22f, w * 0.84f, h * 0.14f, h * 0.07f);
    c.body(base, l);
    c.roundRect(w * 0.1f, h * 0.34f, w * 0.8f, h * 0.6f, w * 0.16f);
    c.body(base, l);
    c.roundRect(w * 0.2f, h * 0.42f, w * 0.6f, h * 0.24f, w * 0.08f);
    c.body({190, 225, 245, 255}, l * 0.7f);
    // The floor the cat stands on.
    c.rect(w * 0.04f, h * 0.84f, w * 0.92f, h * 0.12f);
    c.body(base.shaded(-0.25f), l);
}

void telescope(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    (void)base;
    // The stepped base follows its body; the tube sits on the post.
    const float w = c.w(), h = c.h(), l = c.line();
    // The tiers meet exactly: the neck ends at 0.25 of the height, the post at 0.625 and this base
    // near the bottom. Changing one fraction means changing its neighbour as well.
    c.rect(l / 2, h * 0.625f, w - l, h * 0.375f - l / 2);
    c.body({150, 140, 160, 255}, l);
    c.rect(w * 0.25f, h * 0.25f, w * 0.5f, h * 0.375f);
    c.body({175, 165, 185, 255}, l);
    c.rect(w * 0.458f, h * 0.03f, w * 0.084f, h * 0.22f);
    c.body({90, 90, 110, 255}, l);
    c.save();
    cairo_translate(c.cr(), w / 2, h * 0.08f);
    // The angle is in radians, about 20 degrees. With y pointing down, a negative turn raises the
    // right end of the tube.
    cairo_rotate(c.cr(), -0.35);
    c.roundRect(-w * 0.3f, -h * 0.06f, w * 0.56f, h * 0.12f, h * 0.04f);
    c.body({80, 110, 180, 255}, l);
    c.restore();
}

} // namespace content::drawers
