/*
 * Draws items and clothes as simple vector shapes, picked by the words that has() finds in the
 * spec. item() is the wide entry: it runs down one chain of tests where the first match wins,
 * handing clothing icons to clothes(), furniture to the local helpers and some motifs to drawers
 * shared with other art. Each shape sets a path and then paints it, and later shapes cover earlier
 * ones, so the order of calls is part of the picture. Positions are fractions of the canvas, with
 * y growing downwards, so drawings scale with its size.
 */
#include "ArtDrawers.h"

#include "Palette.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace content::drawers {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgba kInk = {60, 42, 40, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kWood = {170, 115, 70, 255};

// True as soon as has() accepts one of the words, so their order in the list does not matter; an
// empty list gives false.
bool any(const ArtSpec& spec, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (has(spec, word)) {
            return true;
        }
    }
    return false;
}

// Furniture, drawn to fill the picture (x, y, w, h is the picture's box).
void sofa(ArtCanvas& c, Rgba base, float w, float h, float l) {
    // The back reaches down to 0.62 of the height and the seat starts at 0.45, so the seat has to
    // come second to hide the back's lower edge. The arms then cover the ends of both.
    c.roundRect(w * 0.08f, h * 0.12f, w * 0.84f, h * 0.5f, h * 0.15f);
    c.body(base, l);
    c.roundRect(w * 0.05f, h * 0.45f, w * 0.9f, h * 0.35f, h * 0.1f);
    c.body(base.shaded(0.1f), l);
    for (float x : {w * 0.01f, w * 0.85f}) {
        c.roundRect(x, h * 0.35f, w * 0.14f, h * 0.5f, h * 0.08f);
        c.body(base.shaded(-0.1f), l);
    }
    for (float x : {w * 0.1f, w * 0.86f}) {
        c.rect(x, h * 0.85f, w * 0.04f, h * 0.14f);
        c.fill(kWood.shaded(-0.3f));
    }
}

void shelf(ArtCanvas& c, const ArtSpec& spec, float w, float h, float l) {
    // Inset by the line width on every side, which leaves room for the outline inside the picture.
    c.rect(l, l, w - 2 * l, h - 2 * l);
    c.body(kWood, l);
    // The seed comes from the name, so the books follow the shelf's name. The numbers are drawn in
    // a fixed order, width, height, then hue; another order would change the books on existing
    // shelves.
    Scatter rnd(Palette::hash(spec.name));
    for (int row = 0; row < 3; ++row) {
        // The compartments start at 0.06, 0.37 and 0.68 of the height and are 0.27 high, which
        // leaves strips of wood 0.04 high between them.
        const float y0 = h * (0.06f + 0.31f * row), y1 = y0 + h * 0.27f;
        c.rect(w * 0.08f, y0, w * 0.84f, y1 - y0);
        c.fill(kWood.shaded(-0.4f));
        // Books are placed left to right until the next one would start at 0.85 of the width.
        // Their number varies, since each step is the random book width plus a gap of 1.
        for (float x = w * 0.1f; x < w * 0.85f;) {
            const float bw = w * rnd.range(0.07f, 0.12f), bh = (y1 - y0) * rnd.range(0.65f, 0.95f);
            // Measured up from y1, so books of different heights all stand on the compartment's
            // floor.
            c.rect(x, y1 - bh, bw, bh);
            c.body(Palette::fromHsv(rnd.range(0, 360), 0.5f, 0.85f), 1.2f);
            x += bw + 1;
        }
    }
}

void lamp(ArtCanvas& c, const ArtSpec& spec, Rgba base, float w, float h, float l) {
    c.ellipse(w / 2, h * 0.95f, w * 0.3f, h * 0.04f);
    c.body(kWood.shaded(-0.2f), l);
    c.rect(w * 0.46f, h * 0.3f, w * 0.08f, h * 0.64f);
    c.body(kWood, l);
    // A lantern keeps its own fixed colours and ignores base; the return skips the glow and the
    // shade of the ordinary lamp.
    if (has(spec, "lantern")) {
        c.ellipse(w / 2, h * 0.25f, w * 0.35f, h * 0.2f);
        // The last argument keeps the path, so the stroke on the next line can outline the same
        // ellipse.
        c.fillRadial({255, 245, 200, 255}, {240, 100, 60, 255}, w / 2, h * 0.25f, w * 0.4f, true);
        c.stroke({150, 60, 40, 255}, l);
        return;
    }
    // The glow fades from alpha 140 to nothing at half the width. It is painted before the shade,
    // which would otherwise be tinted by it.
    c.ellipse(w / 2, h * 0.3f, w * 0.5f, h * 0.2f);
    c.fillRadial({255, 250, 210, 140}, {255, 250, 210, 0}, w / 2, h * 0.3f, w * 0.5f);
    c.polygon({{w * 0.25f, h * 0.3f}, {w * 0.35f, h * 0.06f}, {w * 0.65f, h * 0.06f}, {w * 0.75f, h * 0.3f}});
    c.body(base, l);
}

void bed(ArtCanvas& c, Rgba base, float w, float h, float l) {
    c.roundRect(w * 0.02f, h * 0.1f, w * 0.14f, h * 0.85f, w * 0.04f);
    c.body(kWood, l);
    c.roundRect(w * 0.04f, h * 0.45f, w * 0.92f, h * 0.35f, h * 0.1f);
    c.body(kWood.shaded(0.1f), l);
    // The cover spans 0.32 to 0.57 of the height and so hides the top of the frame, which starts
    // at 0.45. The pillow goes on after it, at the headboard end.
    c.roundRect(w * 0.1f, h * 0.32f, w * 0.86f, h * 0.25f, h * 0.12f);
    c.body(base, l);
    c.roundRect(w * 0.14f, h * 0.24f, w * 0.22f, h * 0.18f, h * 0.08f);
    c.body(kWhite, l);
    for (float x : {w * 0.08f, w * 0.9f}) {
        c.rect(x, h * 0.8f, w * 0.04f, h * 0.18f);
        c.fill(kWood.shaded(-0.3f));
    }
}

void pot(ArtCanvas& c, const ArtSpec& spec, Rgba base, float w, float h, float l) {
    // A flowerpot with what grows in it.
    c.polygon({{w * 0.22f, h * 0.6f}, {w * 0.78f, h * 0.6f}, {w * 0.7f, h * 0.95f}, {w * 0.3f, h * 0.95f}});
    c.body({210, 110, 70, 255}, l);
    c.rect(w * 0.18f, h * 0.56f, w * 0.64f, h * 0.09f);
    c.body({225, 125, 80, 255}, l);
    // The cactus uses fixed colours, so base has no effect on it, and it returns before the stem
    // and petals are drawn.
    if (has(spec, "cactus")) {
        c.roundRect(w * 0.38f, h * 0.12f, w * 0.24f, h * 0.46f, w * 0.12f);
        c.body({90, 170, 90, 255}, l);
        c.ellipse(w * 0.5f, h * 0.12f, w * 0.07f, w * 0.06f);
        c.fill({250, 120, 160, 255});
        return;
    }
    c.line(w / 2, h * 0.58f, w / 2, h * 0.3f, {80, 150, 70, 255}, l * 1.5f);
    for (float side : {-1.0f, 1.0f}) {
        c.ellipse(w / 2 + side * w * 0.12f, h * 0.45f, w * 0.1f, h * 0.05f);
        c.fill({90, 170, 80, 255});
    }
    // Five petals 72 degrees apart, the first to the right of the centre. The ring and the petals
    // are measured by the width in both directions, so the flower stays round in a tall picture.
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2 * kPi / 5;
        c.ellipse(w / 2 + std::cos(a) * w * 0.1f, h * 0.25f + std::sin(a) * w * 0.1f, w * 0.08f, w * 0.08f);
        c.body(base, 1.2f);
    }
    // Comes last to cover the place where the petals meet.
    c.ellipse(w / 2, h * 0.25f, w * 0.06f, w * 0.06f);
    c.fill({255, 210, 70, 255});
}

} // namespace

// Tests for shoes first, then hats, and treats the rest as neckwear. The base passed in is
// replaced below by a colour made from the name. In a name without a slash rfind gives npos, and
// npos + 1 wraps to 0, so the whole name is used.
void clothes(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // One colour per piece of clothing, shared by its icon and both shoes on the cat.
    std::string key = spec.name.substr(spec.name.rfind('/') + 1);
    // The order matters: "a/boots-left.png" loses ".png" first, and only then does "-left" stand
    // at the end to be cut, leaving "boots". With the sides tried first, "-left" would stay and
    // each shoe would get its own colour.
    for (const char* tail : {".png", "-left", "-right"}) {
        const size_t at = key.rfind(tail);
        // Cuts a tail only at the very end of the key; the same letters further in are left alone.
        if (at != std::string::npos && at + std::char_traits<char>::length(tail) == key.size()) {
            key.resize(at);
        }
    }
    base = Palette::forName("clothes " + key);
    const float w = c.w(), h = c.h(), l = std::max(1.5f, c.line());
    const bool shoe = any(spec, {"boots", "shoes", "slippers", "socks", "geta", "sandals", "tabi", "sneakers"});
    // A name needs one of these words to reach the hat drawings. Words tested only further down,
    // such as "baker" or "straw", choose among hats but do not make something a hat. A hat that no
    // inner test takes gets the plain brim and band.
    const bool hat = any(spec, {"hat", "helmet", "crown", "cap", "hood", "mask", "goggles", "hairpin"});
    if (shoe) {
        // A shoe seen from the side, toe to the right.
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.1f, h * 0.1f);
        cairo_line_to(c.cr(), w * 0.45f, h * 0.1f);
        cairo_line_to(c.cr(), w * 0.5f, h * 0.45f);
        cairo_curve_to(c.cr(), w * 0.8f, h * 0.45f, w * 0.95f, h * 0.6f, w * 0.95f, h * 0.8f);
        cairo_line_to(c.cr(), w * 0.05f, h * 0.8f);
        cairo_close_path(c.cr());
        c.body(base, l);
        // The sole starts at 0.78 of the height, just above the shoe's lower edge at 0.8, so no
        // gap shows between them.
        c.rect(w * 0.03f, h * 0.78f, w * 0.94f, h * 0.14f);
        c.body(base.shaded(-0.4f), l);
        return;
    }
    if (hat) {
        if (any(spec, {"helmet", "hood"})) {
            // Starts afresh, because cairo_arc would otherwise join the arc to a leftover current
            // point with a straight line.
            cairo_new_path(c.cr());
            // With y downwards, angles from pi to 2 pi run over the top, giving a dome. The
            // smaller radius keeps it inside the picture: at 100 by 40 it is min(42, 32) = 32.
            cairo_arc(c.cr(), w / 2, h * 0.85f, std::min(w * 0.42f, h * 0.8f), kPi, 2 * kPi);
            cairo_close_path(c.cr());
            c.body(has(spec, "space") ? Rgba{235, 240, 250, 255} : base, l);
            if (has(spec, "space")) {
                cairo_new_path(c.cr());
                // A shine along the inside of the dome, from just above its left end to a little
                // past the top, which lies at 1.5 pi.
                cairo_arc(c.cr(), w / 2, h * 0.85f, std::min(w * 0.3f, h * 0.6f), kPi * 1.05f, kPi * 1.6f);
                c.stroke({150, 210, 250, 255}, l * 2);
            }
            // Covers the dome's flat lower edge at 0.85 of the height.
            c.rect(w * 0.06f, h * 0.8f, w * 0.88f, h * 0.14f);
            c.body(has(spec, "space") ? Rgba{250, 150, 60, 255} : base.shaded(-0.2f), l);
            return;
        }
        if (has(spec, "crown")) {
            c.polygon({{w * 0.15f, h * 0.9f},
                       {w * 0.15f, h * 0.3f},
                       {w * 0.32f, h * 0.55f},
                       {w * 0.5f, h * 0.15f},
                       {w * 0.68f, h * 0.55f},
                       {w * 0.85f, h * 0.3f},
                       {w * 0.85f, h * 0.9f}});
            c.body({250, 200, 60, 255}, l);
            c.ellipse(w / 2, h * 0.7f, w * 0.06f, w * 0.06f);
            c.fill({230, 60, 90, 255});
            return;
        }
        if (any(spec, {"mask", "goggles"})) {
            for (float side : {-1.0f, 1.0f}) {
                c.ellipse(w / 2 + side * w * 0.2f, h * 0.55f, w * 0.16f, h * 0.28f);
                c.body(has(spec, "goggles") ? Rgba{150, 210, 250, 255} : kWhite, l);
            }
            // The bridge runs from 0.38 to 0.62 of the width, while the inner edges of the two
            // ovals are at 0.46 and 0.54, so it overlaps both and has to be drawn after them.
            c.line(w * 0.38f, h * 0.5f, w * 0.62f, h * 0.5f, base, l * 2);
            return;
        }
        if (any(spec, {"hairpin", "flower-crown", "sunflower"})) {
            starPath(c, w / 2, h * 0.55f, h * 0.4f, h * 0.18f);
            c.body(has(spec, "star") ? Rgba{255, 210, 70, 255} : base, l);
            return;
        }
        if (has(spec, "baker")) {
            // A chef's hat: a puffed top over a band.
            for (const float fx : {0.32f, 0.5f, 0.68f}) {
                c.ellipse(w * fx, h * 0.35f, w * 0.2f, h * 0.25f);
                c.stroke(base.shaded(-0.5f), l * 2, true);
            }
            // A second pass over the same three puffs. All the outlines were stroked first at
            // double width, so these fills hide their inner halves and the lines where puffs
            // overlap, leaving one outline around the whole top.
            for (const float fx : {0.32f, 0.5f, 0.68f}) {
                c.ellipse(w * fx, h * 0.35f, w * 0.2f, h * 0.25f);
                c.fill({252, 252, 250, 255});
            }
            // Starts at half the height, above the bottoms of the puffs at 0.6, and so hides them.
            c.roundRect(w * 0.22f, h * 0.5f, w * 0.56f, h * 0.38f, h * 0.06f);
            c.body({245, 245, 240, 255}, l);
            return;
        }
        if (any(spec, {"straw", "cowboy", "sunhat", "bamboo"})) {
            // A wide brim of straw or felt.
            const Rgba straw = has(spec, "cowboy") ? Rgba{170, 110, 60, 255} : Rgba{235, 200, 110, 255};
            // The brim goes first, so that the crown of the hat stands in front of its far side.
            c.ellipse(w / 2, h * 0.72f, w * 0.48f, h * 0.18f);
            c.body(straw, l);
            cairo_new_path(c.cr());
            cairo_move_to(c.cr(), w * 0.28f, h * 0.72f);
            cairo_curve_to(c.cr(), w * 0.3f, h * 0.2f, w * 0.7f, h * 0.2f, w * 0.72f, h * 0.72f);
            cairo_close_path(c.cr());
            c.body(straw.shaded(0.05f), l);
            // The band is the one part of this hat in the colour taken from the name; the straw or
            // felt is fixed.
            c.rect(w * 0.29f, h * 0.56f, w * 0.42f, h * 0.1f);
            c.fill(base);
            return;
        }
        // A hat with a brim and a band.
        c.ellipse(w / 2, h * 0.8f, w * 0.47f, h * 0.16f);
        c.body(base, l);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.25f, h * 0.8f);
        cairo_curve_to(c.cr(), w * 0.22f, h * 0.1f, w * 0.78f, h * 0.1f, w * 0.75f, h * 0.8f);
        cairo_close_path(c.cr());
        c.body(base.shaded(0.05f), l);
        c.rect(w * 0.25f, h * 0.6f, w * 0.5f, h * 0.12f);
        c.fill(base.shaded(-0.4f));
        return;
    }
    // Neckwear: a scarf, collar or bow with what hangs from it.
    if (any(spec, {"bowtie"})) {
        // Two triangles with their points at the centre; the knot drawn last hides the point where
        // they touch.
        c.polygon({{w / 2, h / 2}, {w * 0.1f, h * 0.15f}, {w * 0.1f, h * 0.85f}});
        c.body(base, l);
        c.polygon({{w / 2, h / 2}, {w * 0.9f, h * 0.15f}, {w * 0.9f, h * 0.85f}});
        c.body(base, l);
        c.ellipse(w / 2, h / 2, w * 0.08f, h * 0.2f);
        c.body(base.shaded(-0.2f), l);
        return;
    }
    c.roundRect(w * 0.05f, h * 0.15f, w * 0.9f, h * 0.35f, h * 0.17f);
    c.body(base, l);
    if (any(spec, {"bell", "charm", "tooth", "necklace", "crane"})) {
        // Both radii come from the height, so the pendant is round. Its top, at 0.46 of the
        // height, tucks over the band, which ends at 0.5.
        c.ellipse(w / 2, h * 0.68f, h * 0.22f, h * 0.22f);
        c.body({250, 200, 60, 255}, l);
    } else {
        c.polygon({{w * 0.6f, h * 0.4f}, {w * 0.78f, h * 0.4f}, {w * 0.82f, h * 0.95f}, {w * 0.62f, h * 0.9f}});
        c.body(base.shaded(-0.1f), l);
    }
}

// The first test that matches decides the drawing, so a name with several known words depends on
// the order of the branches. Put a new test above any broader one that would also accept its
// names.
void item(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = std::max(1.5f, c.line());
    // Small things are sized by the shorter side around the centre, so they keep their proportions
    // in an oblong picture. Furniture uses w and h instead and stretches to fill it.
    const float s = std::min(w, h);
    const float cx = w / 2, cy = h / 2;
    // Dark colours are lifted, as the shades derived from them would hardly differ: a grey of 50
    // has luma 50 and becomes 50 + 205 * 0.4 = 132.
    const Rgba soft = base.luma() < 80 ? base.shaded(0.4f) : base;
    // Clothes icons use the same drawings as the clothes the cat wears.
    if (has(spec, "item-30")) {
        // This comes before the chain so that words like "bell" or "crane" in the name of a
        // garment do not select an item drawing. The colour passed has no effect, since clothes()
        // takes its own from the name.
        clothes(c, spec, soft);
        return;
    }
    if (any(spec, {"sofa", "bench", "cushion"})) {
        sofa(c, has(spec, "cardboard") ? Rgba{200, 160, 110, 255} : soft, w, h, l);
    } else if (has(spec, "bed")) {
        bed(c, soft, w, h, l);
    } else if (any(spec, {"bookshelf"})) {
        shelf(c, spec, w, h, l);
    } else if (any(spec, {"lamp", "lantern-stand"})) {
        // Tested well before the plain "lantern" branch, so a lantern stand becomes a lamp on a
        // post, where lamp() gives it the lantern head, and not a hanging lantern.
        lamp(c, spec, soft, w, h, l);
    } else if (any(spec, {"flowerpot", "cactus-pot", "wildflower", "dandelion"})) {
        pot(c, spec, has(spec, "dandelion") ? Rgba{255, 220, 60, 255} : soft, w, h, l);
    } else if (has(spec, "scratching-post")) {
        c.rect(w * 0.1f, h * 0.88f, w * 0.8f, h * 0.1f);
        c.body(kWood, l);
        c.rect(w * 0.38f, h * 0.15f, w * 0.24f, h * 0.74f);
        c.body({220, 190, 140, 255}, l);
        // Turns of rope, one every 0.06 of the height, each falling 0.03 from left to right so
        // that they look wound around the post.
        for (float y = h * 0.2f; y < h * 0.85f; y += h * 0.06f) {
            c.line(w * 0.38f, y, w * 0.62f, y + h * 0.03f, {170, 140, 100, 255}, 1.2f);
        }
        c.roundRect(w * 0.15f, h * 0.05f, w * 0.7f, h * 0.12f, h * 0.05f);
        c.body(soft, l);
    } else if (has(spec, "screen")) {
        for (int i = 0; i < 3; ++i) {
            // Panels start at 0.05, 0.35 and 0.65 of the width and are 0.3 wide, so they touch and
            // end at 0.95.
            c.rect(w * (0.05f + 0.3f * i), h * 0.05f, w * 0.3f, h * 0.85f);
            c.body({250, 240, 225, 255}, l);
            for (int k = 0; k < 3; ++k) {
                // Three dots going down to the right on each panel: on the first they are at 0.15,
                // 0.20 and 0.25 of the width and 0.30, 0.45 and 0.60 of the height.
                c.ellipse(w * (0.15f + 0.3f * i + 0.05f * k), h * (0.3f + 0.15f * k), w * 0.03f, w * 0.03f);
                c.fill({245, 160, 190, 255});
            }
        }
    } else if (has(spec, "rug")) {
        c.ellipse(cx, cy, w * 0.47f, h * 0.4f);
        c.body(soft, l);
        c.ellipse(cx, cy, w * 0.32f, h * 0.24f);
        c.stroke(soft.shaded(0.4f), l * 1.5f);
    } else if (any(spec, {"windmill"})) {
        // The spec is const, so a copy carries the index that wheel() is to draw with; the
        // caller's index is not touched.
        ArtSpec mill = spec;
        mill.index = 1;
        wheel(c, mill, soft);
    } else if (has(spec, "plush")) {
        // Again a copy: the name is replaced so that animal() sees "tapir" whatever the item is
        // called.
        ArtSpec tapir = spec;
        tapir.name = "tapir";
        animal(c, tapir, soft);
    } else if (any(spec, {"photo", "design"})) {
        photo(c, spec, soft);
    } else if (any(spec, {"wallpaper", "washi", "ticket", "chart", "paper"})) {
        c.roundRect(w * 0.12f, h * 0.18f, w * 0.76f, h * 0.64f, s * 0.04f);
        c.body(has(spec, "cardboard") ? Rgba{200, 160, 110, 255} : soft.shaded(0.4f), l);
        // Ruled lines from 0.32 of the height in steps of 0.12. The limit of 0.8 keeps them on the
        // sheet, which ends at 0.82.
        for (float y = h * 0.32f; y < h * 0.8f; y += h * 0.12f) {
            c.line(w * 0.22f, y, w * 0.78f, y, soft.shaded(-0.2f), l);
        }
        if (any(spec, {"chart", "ticket"})) {
            starPath(c, w * 0.65f, h * 0.4f, s * 0.12f, s * 0.05f);
            c.fill({255, 200, 60, 255});
        }
    } else if (any(spec, {"lucky-bag", "coin-pouch", "basket", "flour"})) {
        // A tied sack.
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), cx - s * 0.12f, cy - s * 0.22f);
        // The second curve mirrors the first, so the sack is symmetric about cx; closing the path
        // draws the straight neck between its ends. A change to one curve needs the same change in
        // the other.
        cairo_curve_to(c.cr(), cx - s * 0.5f, cy, cx - s * 0.45f, cy + s * 0.4f, cx, cy + s * 0.4f);
        cairo_curve_to(c.cr(), cx + s * 0.45f, cy + s * 0.4f, cx + s * 0.5f, cy, cx + s * 0.12f, cy - s * 0.22f);
        cairo_close_path(c.cr());
        c.body(any(spec, {"flour"}) ? Rgba{245, 238, 225, 255} : soft, l);
        c.polygon({{cx - s * 0.2f, cy - s * 0.4f}, {cx, cy - s * 0.24f}, {cx + s * 0.2f, cy - s * 0.4f}});
        c.body(soft.shaded(0.1f), l);
        // The red tie lies over the neck, from 0.27 to 0.21 of s above the centre, and hides the
        // joint between the sack and the gathered cloth above it.
        c.rect(cx - s * 0.15f, cy - s * 0.27f, s * 0.3f, s * 0.06f);
        c.fill({230, 70, 80, 255});
        if (any(spec, {"coin", "golden"})) {
            c.ellipse(cx, cy + s * 0.12f, s * 0.12f, s * 0.12f);
            c.body({255, 205, 60, 255}, l);
        }
    } else if (any(spec, {"milk", "jar", "hourglass", "matcha", "bowl"})) {
        // A jar or bottle with its content.
        const Rgba content = has(spec, "milk")       ? kWhite
                             : has(spec, "matcha")   ? Rgba{130, 190, 90, 255}
                             : has(spec, "goldfish") ? Rgba{120, 190, 240, 255}
                                                     : Rgba{255, 220, 110, 255};
        // The glass is filled first, keeping its path for the outline, and the content goes on
        // top. The content stays 0.04 of s clear of the glass at the sides and bottom, and the lid
        // ends exactly at the jar's upper edge.
        c.roundRect(cx - s * 0.26f, cy - s * 0.25f, s * 0.52f, s * 0.62f, s * 0.12f);
        c.fill({220, 240, 250, 200}, true);
        c.stroke({100, 130, 150, 255}, l);
        c.roundRect(cx - s * 0.22f, cy, s * 0.44f, s * 0.33f, s * 0.1f);
        c.fill(content);
        c.rect(cx - s * 0.18f, cy - s * 0.38f, s * 0.36f, s * 0.13f);
        c.body(has(spec, "milk") ? Rgba{90, 150, 230, 255} : kWood, l);
        // The jar branch stands before the fish one, so a goldfish bowl arrives here and gets its
        // fish inside the water.
        if (has(spec, "goldfish")) {
            c.ellipse(cx, cy + s * 0.15f, s * 0.1f, s * 0.06f);
            c.fill({250, 120, 50, 255});
        }
        if (any(spec, {"star-jar"})) {
            starPath(c, cx, cy + s * 0.1f, s * 0.1f, s * 0.045f);
            c.fill({255, 250, 210, 255});
        }
    } else if (any(spec, {"fish"})) {
        c.ellipse(cx - s * 0.05f, cy, s * 0.32f, s * 0.16f);
        c.body({190, 170, 150, 255}, l);
        // The tail's point is at 0.24 of s, inside the body, which ends at 0.27, so the two join
        // without a gap.
        c.polygon({{cx + s * 0.24f, cy}, {cx + s * 0.45f, cy - s * 0.16f}, {cx + s * 0.45f, cy + s * 0.16f}});
        c.body({190, 170, 150, 255}, l);
        c.ellipse(cx - s * 0.22f, cy - s * 0.03f, s * 0.03f, s * 0.03f);
        c.fill(kInk);
    } else if (any(spec, {"can"})) {
        c.roundRect(cx - s * 0.3f, cy - s * 0.2f, s * 0.6f, s * 0.45f, s * 0.08f);
        c.body({200, 205, 215, 255}, l);
        c.rect(cx - s * 0.3f, cy - s * 0.08f, s * 0.6f, s * 0.2f);
        c.fill(soft);
        c.ellipse(cx, cy + s * 0.02f, s * 0.08f, s * 0.05f);
        c.fill(kWhite);
    } else if (any(spec, {"yarn", "wool"})) {
        c.ellipse(cx, cy, s * 0.34f, s * 0.34f);
        c.body(soft, l);
        // Five strands, spaced 0.1 of s apart. Each arc is centred above the ball and runs around
        // 0.5 pi, which points down, so the strands sag across its middle.
        for (int i = -2; i <= 2; ++i) {
            cairo_new_path(c.cr());
            cairo_arc(c.cr(), cx + i * s * 0.1f, cy - s * 0.4f, s * 0.45f, kPi * 0.3f, kPi * 0.7f);
            c.stroke(soft.shaded(-0.3f), l * 0.7f);
        }
        c.line(cx + s * 0.3f, cy + s * 0.2f, cx + s * 0.45f, cy + s * 0.4f, soft.shaded(-0.3f), l);
    } else if (any(spec, {"gear", "button"})) {
        // Eight teeth, 45 degrees apart, each drawn upright in a turned frame. Restoring after
        // every tooth keeps the turns from adding up. The disc of radius 0.3 drawn afterwards
        // hides the inner ends of the teeth, which begin at 0.22.
        for (int i = 0; i < 8; ++i) {
            c.save();
            cairo_translate(c.cr(), cx, cy);
            cairo_rotate(c.cr(), i * kPi / 4);
            c.rect(-s * 0.07f, -s * 0.42f, s * 0.14f, s * 0.2f);
            // With "rainbow" the hue turns with the tooth, from 0 to 315 in steps of 45, once
            // around the colour circle.
            c.body(has(spec, "rainbow") ? Palette::fromHsv(i * 45.0f, 0.6f, 0.95f) : Rgba{170, 175, 185, 255}, l);
            c.restore();
        }
        c.ellipse(cx, cy, s * 0.3f, s * 0.3f);
        c.body(has(spec, "rainbow") ? soft : Rgba{170, 175, 185, 255}, l);
        c.ellipse(cx, cy, s * 0.09f, s * 0.09f);
        c.fill(kInk);
    } else if (any(spec, {"lens", "telescope", "projector"})) {
        c.save();
        cairo_translate(c.cr(), cx, cy);
        // With y downwards a negative angle turns anticlockwise, so the end with the glass points
        // up to the right. The star is drawn after the restore and is not tilted.
        cairo_rotate(c.cr(), -0.5);
        c.roundRect(-s * 0.38f, -s * 0.12f, s * 0.76f, s * 0.24f, s * 0.06f);
        c.body({80, 110, 180, 255}, l);
        c.ellipse(s * 0.38f, 0, s * 0.06f, s * 0.14f);
        c.body({170, 220, 250, 255}, l);
        c.restore();
        starPath(c, cx - s * 0.25f, cy - s * 0.28f, s * 0.1f, s * 0.045f);
        c.fill({255, 210, 70, 255});
    } else if (any(spec, {"petal", "sakura"})) {
        petal(c, spec, {250, 170, 200, 255});
    } else if (any(spec, {"lantern", "chime", "bell"})) {
        c.save();
        c.ellipse(cx, cy, w * 0.35f, h * 0.38f);
        c.fillRadial({255, 245, 200, 255}, {240, 100, 60, 255}, cx, cy, w * 0.4f, true);
        c.stroke({150, 60, 40, 255}, l);
        // The caps at top and bottom mirror each other, from 0.36 to 0.42 of the height off the
        // centre, and overlap the ends of the lantern at 0.38.
        c.rect(cx - w * 0.15f, cy - h * 0.42f, w * 0.3f, h * 0.06f);
        c.fill(kInk);
        c.rect(cx - w * 0.15f, cy + h * 0.36f, w * 0.3f, h * 0.06f);
        c.fill(kInk);
        c.restore();
    } else if (any(spec, {"crane"})) {
        c.polygon({{cx - s * 0.4f, cy + s * 0.1f}, {cx, cy - s * 0.3f}, {cx + s * 0.1f, cy + s * 0.2f}});
        c.body(soft, l);
        // Shares the edge from the top to the lower middle with the first triangle; the darker
        // shade makes that edge look like a fold in paper.
        c.polygon({{cx, cy - s * 0.3f}, {cx + s * 0.42f, cy + s * 0.05f}, {cx + s * 0.1f, cy + s * 0.2f}});
        c.body(soft.shaded(-0.15f), l);
    } else if (any(spec, {"egg", "incubator"})) {
        c.ellipse(cx, cy + s * 0.04f, s * 0.26f, s * 0.34f);
        c.body({250, 245, 225, 255}, l);
        for (int i = 0; i < 3; ++i) {
            // i % 2 is 1 for the middle spot alone, which puts it 0.1 of s lower than the other
            // two.
            c.ellipse(cx + (i - 1) * s * 0.12f, cy + s * (0.1f * (i % 2)), s * 0.05f, s * 0.05f);
            c.fill({120, 190, 110, 255});
        }
    } else if (any(spec, {"carrot"})) {
        c.polygon({{cx - s * 0.15f, cy - s * 0.2f}, {cx + s * 0.15f, cy - s * 0.2f}, {cx, cy + s * 0.42f}});
        c.body({250, 140, 50, 255}, l);
        // Three leaves side by side. They reach down to 0.17 of s above the centre, just over the
        // carrot's top edge at 0.2, so they look attached.
        for (float side : {-1.0f, 0.0f, 1.0f}) {
            c.ellipse(cx + side * s * 0.08f, cy - s * 0.3f, s * 0.05f, s * 0.13f);
            c.body({90, 170, 80, 255}, l * 0.7f);
        }
    } else if (any(spec, {"bamboo"})) {
        for (int i = 0; i < 3; ++i) {
            // Each stem stands 0.2 of s further right and 0.05 lower than the one before, while
            // the joints drawn below all stay at cy.
            c.roundRect(cx + (i - 1) * s * 0.2f - s * 0.07f, cy - s * 0.4f + i * s * 0.05f, s * 0.14f, s * 0.8f,
                        s * 0.05f);
            c.body({140, 190, 80, 255}, l);
            c.line(cx + (i - 1) * s * 0.2f - s * 0.07f, cy, cx + (i - 1) * s * 0.2f + s * 0.07f, cy, {90, 130, 50, 255},
                   l);
        }
    } else if (any(spec, {"doll", "dreamcatcher", "leather"})) {
        c.ellipse(cx, cy + s * 0.1f, s * 0.3f, s * 0.3f);
        c.body(any(spec, {"doll"}) ? Rgba{220, 60, 60, 255} : soft, l);
        // The head overlaps the round body and is drawn after it; the face goes on last, nearly
        // centred on the head.
        c.ellipse(cx, cy - s * 0.05f, s * 0.17f, s * 0.15f);
        c.body({250, 235, 215, 255}, l);
        face(c, cx, cy - s * 0.06f, s * 0.34f, false);
    } else {
        // Round food: berries, candy, pies and cakes.
        c.ellipse(cx, cy + s * 0.05f, s * 0.34f, s * 0.3f);
        // This is also the fallback for a name that no test above accepts. The gradient's centre
        // lies up and to the left of the shape's, so the light seems to come from there, and the
        // path is kept for the outline.
        c.fillRadial(soft.shaded(0.5f), soft.shaded(-0.1f), cx - s * 0.1f, cy - s * 0.05f, s * 0.4f, true);
        c.stroke(soft.shaded(-0.5f), l);
        c.ellipse(cx - s * 0.1f, cy - s * 0.08f, s * 0.07f, s * 0.04f);
        c.fill(kWhite.withAlpha(200));
        if (any(spec, {"berry", "pie"})) {
            c.ellipse(cx + s * 0.05f, cy - s * 0.26f, s * 0.1f, s * 0.05f);
            c.body({90, 170, 80, 255}, l * 0.7f);
        }
    }
}

} // namespace content::drawers
