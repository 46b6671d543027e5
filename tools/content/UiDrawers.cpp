/*
 * Paints the interface pieces: panels, buttons, pictograms, hint bubbles, a lock and a few framed
 * pictures. The box and button drawers lay a plate in the base colour and then hand the spec's
 * name to the icon function, which picks a pictogram by the words it finds; box reads the returned
 * bool and adds a sheen when there was none, while button ignores it. Bubble and lock also read
 * the frame index and count and draw one frame of an animation. A drawer that moves or scales the
 * canvas saves its state first and restores it afterwards, so later shapes are not affected.
 */
#include "ArtDrawers.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace content::drawers {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgba kInk = {70, 52, 48, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};
// The part of the collection book's width left clear for its tabs (they reach 21 units into its 450, and touch it).
constexpr float kBookTabStrip = 0.045f;

// A glossy rounded plate: shaded body, outline and a light band over its upper half.
void plate(ArtCanvas& c, float x, float y, float w, float h, float r, Rgba base) {
    const float l = c.line();
    c.roundRect(x + l / 2, y + l / 2, w - l, h - l, r);
    c.body(base, l);
    // With h = 100 and l = 4 the sheen covers about 5.6 to 44.2, while its fade runs from 0 to 50,
    // so it is strongest near the top and still faintly visible where it stops.
    c.roundRect(x + l * 1.6f, y + l * 1.4f, w - l * 3.2f, (h - l * 2) * 0.42f, r * 0.7f);
    c.fillVertical(kWhite.withAlpha(120), kWhite.withAlpha(20), y, y + h * 0.5f);
}

} // namespace

// Draws into the square of side s at (x, y) and returns false, with nothing drawn, when no word
// matches. Words are matched with case anywhere in the name and the first hit wins, so a new
// branch must come before any branch whose word its names also contain.
bool icon(ArtCanvas& c, const std::string& name, float x, float y, float s, Rgba ink) {
    const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    // The lower limit keeps lines visible on tiny icons: below s = 18.75 the 8% would be thinner
    // than 1.5.
    const float l = std::max(1.5f, s * 0.08f);
    const Rgba paper = {255, 250, 240, 255};
    const auto px = [&](float f) { return x + s * f; };
    const auto py = [&](float f) { return y + s * f; };
    if (has("X.png") || has("-X.png")) {
        c.line(px(0.22f), py(0.22f), px(0.78f), py(0.78f), kWhite, l * 2.2f);
        c.line(px(0.78f), py(0.22f), px(0.22f), py(0.78f), kWhite, l * 2.2f);
    } else if (has("plus")) {
        c.line(px(0.5f), py(0.2f), px(0.5f), py(0.8f), kWhite, l * 2.4f);
        c.line(px(0.2f), py(0.5f), px(0.8f), py(0.5f), kWhite, l * 2.4f);
    } else if (has("OK") || has("confirm")) {
        c.polygon({{px(0.2f), py(0.52f)}, {px(0.42f), py(0.74f)}, {px(0.82f), py(0.28f)}});
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), px(0.2f), py(0.52f));
        cairo_line_to(c.cr(), px(0.42f), py(0.74f));
        cairo_line_to(c.cr(), px(0.82f), py(0.28f));
        c.stroke(kWhite, l * 2.2f);
    } else if (has("bag") || has("pack")) {
        c.roundRect(px(0.2f), py(0.35f), s * 0.6f, s * 0.5f, s * 0.1f);
        c.body({205, 150, 90, 255}, l);
        c.ellipse(px(0.5f), py(0.36f), s * 0.16f, s * 0.12f);
        c.stroke(ink, l);
        c.rect(px(0.2f), py(0.5f), s * 0.6f, s * 0.07f);
        c.fill(ink.withAlpha(120));
    } else if (has("shop") && !has("shop-")) {
        // Reached only by names without shop- in them; a name such as shop-food goes on to the
        // later tests and gets the fish.
        c.rect(px(0.2f), py(0.45f), s * 0.6f, s * 0.38f);
        c.body(paper, l);
        for (int i = 0; i < 4; ++i) {
            c.roundRect(px(0.15f + 0.175f * i), py(0.22f), s * 0.175f, s * 0.25f, s * 0.06f);
            c.body(i % 2 ? kWhite : Rgba{230, 80, 80, 255}, l * 0.6f);
        }
        c.rect(px(0.42f), py(0.6f), s * 0.16f, s * 0.23f);
        c.fill(ink);
    } else if (has("camera")) {
        c.roundRect(px(0.15f), py(0.32f), s * 0.7f, s * 0.48f, s * 0.08f);
        c.body({80, 86, 100, 255}, l);
        c.ellipse(px(0.5f), py(0.56f), s * 0.16f, s * 0.16f);
        c.body({150, 200, 240, 255}, l);
        c.rect(px(0.25f), py(0.24f), s * 0.16f, s * 0.1f);
        c.fill({80, 86, 100, 255});
    } else if (has("fitting-room-hat")) {
        // The hat, neckwear and shoes are tested before the general clothes branch, which also
        // accepts fitting-room and would otherwise give them the shirt.
        c.ellipse(px(0.5f), py(0.68f), s * 0.38f, s * 0.1f);
        c.body({230, 120, 140, 255}, l);
        c.roundRect(px(0.3f), py(0.3f), s * 0.4f, s * 0.4f, s * 0.12f);
        c.body({230, 120, 140, 255}, l);
        c.rect(px(0.3f), py(0.55f), s * 0.4f, s * 0.08f);
        c.fill(ink);
    } else if (has("fitting-room-neckwear")) {
        c.polygon({{px(0.5f), py(0.5f)}, {px(0.18f), py(0.3f)}, {px(0.18f), py(0.7f)}});
        c.body({120, 170, 90, 255}, l);
        c.polygon({{px(0.5f), py(0.5f)}, {px(0.82f), py(0.3f)}, {px(0.82f), py(0.7f)}});
        c.body({120, 170, 90, 255}, l);
        c.ellipse(px(0.5f), py(0.5f), s * 0.08f, s * 0.1f);
        c.body({90, 140, 70, 255}, l);
    } else if (has("fitting-room-shoes")) {
        c.polygon({{px(0.18f), py(0.25f)},
                   {px(0.45f), py(0.25f)},
                   {px(0.48f), py(0.5f)},
                   {px(0.84f), py(0.58f)},
                   {px(0.86f), py(0.75f)},
                   {px(0.16f), py(0.75f)}});
        c.body({100, 160, 220, 255}, l);
    } else if (has("clothes") || has("fitting-room") || has("dress")) {
        c.polygon({{px(0.3f), py(0.2f)},
                   {px(0.42f), py(0.26f)},
                   {px(0.58f), py(0.26f)},
                   {px(0.7f), py(0.2f)},
                   {px(0.9f), py(0.38f)},
                   {px(0.78f), py(0.5f)},
                   {px(0.72f), py(0.45f)},
                   {px(0.72f), py(0.82f)},
                   {px(0.28f), py(0.82f)},
                   {px(0.28f), py(0.45f)},
                   {px(0.22f), py(0.5f)},
                   {px(0.1f), py(0.38f)}});
        c.body({255, 240, 245, 255}, l);
    } else if (has("furnish")) {
        c.roundRect(px(0.14f), py(0.4f), s * 0.72f, s * 0.3f, s * 0.08f);
        c.body({190, 120, 80, 255}, l);
        c.roundRect(px(0.22f), py(0.28f), s * 0.56f, s * 0.2f, s * 0.06f);
        c.body({215, 150, 100, 255}, l);
        c.line(px(0.22f), py(0.7f), px(0.22f), py(0.82f), ink, l * 1.5f);
        c.line(px(0.78f), py(0.7f), px(0.78f), py(0.82f), ink, l * 1.5f);
    } else if (has("quest")) {
        c.roundRect(px(0.24f), py(0.18f), s * 0.52f, s * 0.66f, s * 0.06f);
        c.body(paper, l);
        for (int i = 0; i < 3; ++i) {
            c.line(px(0.34f), py(0.36f + 0.14f * i), px(0.66f), py(0.36f + 0.14f * i), ink, l);
        }
        c.roundRect(px(0.38f), py(0.13f), s * 0.24f, s * 0.1f, s * 0.03f);
        c.fill(ink);
    } else if (has("collection")) {
        c.roundRect(px(0.2f), py(0.2f), s * 0.6f, s * 0.62f, s * 0.05f);
        c.body({200, 70, 80, 255}, l);
        c.rect(px(0.26f), py(0.2f), s * 0.05f, s * 0.62f);
        c.fill(ink.withAlpha(120));
        starPath(c, px(0.54f), py(0.5f), s * 0.16f, s * 0.07f);
        c.fill({255, 215, 80, 255});
    } else if (has("food")) {
        c.ellipse(px(0.45f), py(0.5f), s * 0.27f, s * 0.16f);
        c.body({120, 170, 220, 255}, l);
        c.polygon({{px(0.68f), py(0.5f)}, {px(0.88f), py(0.34f)}, {px(0.88f), py(0.66f)}});
        c.body({120, 170, 220, 255}, l);
        c.ellipse(px(0.32f), py(0.46f), s * 0.035f, s * 0.035f);
        c.fill(ink);
    } else if (has("back")) {
        c.polygon({{px(0.2f), py(0.5f)},
                   {px(0.5f), py(0.22f)},
                   {px(0.5f), py(0.38f)},
                   {px(0.8f), py(0.38f)},
                   {px(0.8f), py(0.62f)},
                   {px(0.5f), py(0.62f)},
                   {px(0.5f), py(0.78f)}});
        c.body(kWhite, l);
    } else if (has("update")) {
        cairo_new_path(c.cr());
        // The arc leaves a gap of 0.9 radians on the right, from 0.6 above the horizontal to 0.3
        // below it, and the triangle drawn next sits at the upper end of that gap as the
        // arrowhead.
        cairo_arc(c.cr(), px(0.5f), py(0.5f), s * 0.24f, 0.3f, 2 * kPi - 0.6f);
        c.stroke(kWhite, l * 2);
        c.polygon({{px(0.74f), py(0.24f)}, {px(0.8f), py(0.5f)}, {px(0.55f), py(0.4f)}});
        c.fill(kWhite);
    } else if (has("sell") || has("money")) {
        c.ellipse(px(0.5f), py(0.5f), s * 0.28f, s * 0.28f);
        c.body({255, 200, 60, 255}, l);
        starPath(c, px(0.5f), py(0.5f), s * 0.14f, s * 0.06f);
        c.fill({255, 240, 170, 255});
    } else if (has("ui-hide")) {
        c.ellipse(px(0.5f), py(0.5f), s * 0.32f, s * 0.18f);
        c.body(kWhite, l);
        c.ellipse(px(0.5f), py(0.5f), s * 0.1f, s * 0.1f);
        c.fill(ink);
    } else if (has("go-button")) {
        c.polygon({{px(0.5f), py(0.08f)},
                   {px(0.66f), py(0.36f)},
                   {px(0.66f), py(0.72f)},
                   {px(0.34f), py(0.72f)},
                   {px(0.34f), py(0.36f)}});
        c.body({245, 245, 250, 255}, l);
        c.ellipse(px(0.5f), py(0.4f), s * 0.07f, s * 0.07f);
        c.body({120, 190, 240, 255}, l * 0.6f);
        c.polygon({{px(0.42f), py(0.74f)}, {px(0.58f), py(0.74f)}, {px(0.5f), py(0.95f)}});
        c.fill({255, 200, 60, 255});
    } else if (has("share")) {
        for (const auto& [fx, fy] : {std::pair{0.3f, 0.5f}, std::pair{0.7f, 0.28f}, std::pair{0.7f, 0.72f}}) {
            // The links start at the left node. The first pair is that node itself, so its line
            // has no length; the discs wait for a second loop so that they cover the line ends.
            c.line(px(0.3f), py(0.5f), px(fx), py(fy), kWhite, l * 1.4f);
        }
        for (const auto& [fx, fy] : {std::pair{0.3f, 0.5f}, std::pair{0.7f, 0.28f}, std::pair{0.7f, 0.72f}}) {
            c.ellipse(px(fx), py(fy), s * 0.11f, s * 0.11f);
            c.fill(kWhite);
        }
    } else {
        return false;
    }
    return true;
}

void box(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    // The extension is part of the test, so that a name such as energy-bar.png falls through to
    // the bar below.
    if (has(spec, "energy.png")) {
        // One pip of the energy bar: a battery cell with a bolt.
        c.roundRect(1, 1, w - 2, h - 2, w * 0.25f);
        c.body(base, 1.5f);
        c.polygon({{w * 0.58f, h * 0.12f},
                   {w * 0.28f, h * 0.55f},
                   {w * 0.5f, h * 0.55f},
                   {w * 0.42f, h * 0.88f},
                   {w * 0.72f, h * 0.45f},
                   {w * 0.5f, h * 0.45f}});
        c.fill({255, 250, 200, 255});
        return;
    }
    if (has(spec, "-bar.png")) {
        // A counter bar: dark rail with a lighter inset where the number sits.
        c.roundRect(l / 2, l / 2, w - l, h - l, h / 2);
        c.body(base, l);
        // The inset leaves room for the disc: at w = 200 and h = 40 it runs from 36 to 188, and
        // the disc ends at 34.4. The bar must be wider than 1.3 times its height for the inset to
        // have any width.
        c.roundRect(h * 0.9f, h * 0.22f, w - h * 1.3f, h * 0.56f, h * 0.28f);
        c.fill(base.shaded(-0.35f));
        c.ellipse(h * 0.5f, h * 0.5f, h * 0.36f, h * 0.36f);
        if (has(spec, "money")) {
            c.body({255, 200, 60, 255}, l * 0.7f);
        } else {
            c.body({120, 220, 120, 255}, l * 0.7f);
        }
        return;
    }
    if (has(spec, "Aside")) {
        // The room's side wall: panelled, darker towards the corner.
        c.rect(0, 0, w, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        // Dividing by 320 instead of 255 gives about 80% of the base brightness at the left edge,
        // rising to the full colour at the right.
        cairo_pattern_add_color_stop_rgb(p, 0, base.r / 320.0, base.g / 320.0, base.b / 320.0);
        cairo_pattern_add_color_stop_rgb(p, 1, base.r / 255.0, base.g / 255.0, base.b / 255.0);
        cairo_set_source(c.cr(), p);
        cairo_fill(c.cr());
        cairo_pattern_destroy(p);
        for (int i = 1; i < 4; ++i) {
            // Each seam drops by a tenth of the height towards the left, the first from 25% to
            // 35%, which suggests a wall seen at an angle. The lowest ends at 85%, just above the
            // skirting at 86%.
            c.line(0, h * 0.25f * i + h * 0.1f, w, h * 0.25f * i, base.shaded(-0.2f), 2);
        }
        c.rect(0, h * 0.86f, w, h * 0.14f);
        c.fillShaded(base.shaded(-0.3f), h * 0.86f, h);
        return;
    }
    if (has(spec, "controll-button")) {
        // The level's left and right pad: two arrows on a translucent plate.
        c.roundRect(l, l, w - 2 * l, h - 2 * l, h * 0.4f);
        c.fill(base);
        c.stroke(kWhite.withAlpha(150), l);
        c.polygon({{w * 0.1f, h * 0.5f}, {w * 0.32f, h * 0.25f}, {w * 0.32f, h * 0.75f}});
        c.fill(kWhite.withAlpha(200));
        c.polygon({{w * 0.9f, h * 0.5f}, {w * 0.68f, h * 0.25f}, {w * 0.68f, h * 0.75f}});
        c.fill(kWhite.withAlpha(200));
        return;
    }
    if (has(spec, "/ad/")) {
        // A poster: a sunny scene with a big star and a frame.
        c.rect(0, 0, w, h);
        c.fillVertical(base.shaded(0.3f), base.shaded(-0.1f), 0, h);
        c.ellipse(w * 0.3f, h * 1.1f, w * 0.5f, h * 0.5f);
        c.fill(base.shaded(-0.3f));
        starPath(c, w * 0.7f, h * 0.42f, h * 0.3f, h * 0.13f, 0.2f);
        c.body({255, 220, 90, 255}, l);
        c.rect(l / 2, l / 2, w - l, h - l);
        c.stroke(kWhite, l);
        return;
    }
    const float r = std::min(w, h) * 0.18f;
    c.roundRect(l / 2, l / 2, w - l, h - l, r);
    c.body(base, l);
    // The icon gets a centred square as large as the shorter side: a 200 by 100 box passes x = 50,
    // y = 0 and s = 100. A false result means the plate is still bare, so it gets a light band
    // instead.
    if (!icon(c, spec.name, (w - std::min(w, h)) / 2, (h - std::min(w, h)) / 2, std::min(w, h), kInk)) {
        c.roundRect(l * 2, l * 1.5f, w - l * 4, h * 0.35f, r * 0.7f);
        c.fill(kWhite.withAlpha(60));
    }
}

void button(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    const float r = std::min(w, h) * 0.28f;
    // A soft drop shadow under the plate.
    c.roundRect(w * 0.03f, h * 0.08f, w * 0.94f, h * 0.9f, r);
    c.fill(Rgba{0, 0, 0, 50});
    plate(c, 0, 0, w, h * 0.94f, r, base);
    const float s = std::min(w, h) * 0.86f;
    // Centred on the plate, which stops at 94% of the height to let the shadow show below. At 100
    // by 100 the icon is 86 wide and starts at 7, 4. With no matching word the button stays a
    // plain plate.
    icon(c, spec.name, (w - s) / 2, (h * 0.94f - s) / 2, s, kInk);
}

void frame(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // Nine-slice frames keep their detail inside the 15-unit corners (30 px), so stretching never smears it.
    // The collection book's tabs stand out of its left side, over a strip its picture leaves clear; the tabs
    // keep their middle free for their two-line titles.
    const float x0 = has(spec, "collection-book-bg") ? c.w() * kBookTabStrip : 0.0f;
    // Only the book gives up a strip: on a 900-wide canvas x0 is 40.5 and w is 859.5, and the
    // rectangles below are shifted by x0 to match.
    const float w = c.w() - x0, h = c.h();
    // Caps the corner at 30 and shrinks it on small frames. With a corner of 30 the band is 7 and
    // the inner line sits at 10; a frame 20 units high has a corner of 10, a band of 3 and its
    // inner line at 4.5.
    const float corner = std::min({w, h, 60.0f}) / 2.0f;
    const float band = std::min(7.0f, corner * 0.3f);
    c.roundRect(x0 + band / 2, band / 2, w - band, h - band, corner * 0.6f);
    c.fill(base);
    c.stroke(base.shaded(-0.45f), band);
    const float in = std::min(10.0f, corner * 0.45f);
    c.roundRect(x0 + in, in, w - 2 * in, h - 2 * in, corner * 0.35f);
    c.stroke(base.shaded(0.45f), 2.0f);
}

void tag(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    const float w = c.w(), h = c.h(), l = c.line();
    c.polygon({{h * 0.35f, l}, {w - l, l}, {w - l, h - l}, {h * 0.35f, h - l}, {l, h / 2}});
    c.body(base, l);
    c.ellipse(h * 0.4f, h / 2, h * 0.09f, h * 0.09f);
    c.fill(base.shaded(-0.5f));
}

void title(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    const float w = c.w(), h = c.h();
    c.save();
    // Moving the origin to the middle and stretching x by w / h turns a circle of radius 0.48 * h,
    // gradient included, into an ellipse 0.96 * w wide. The stars come after the restore so they
    // keep their shape.
    cairo_translate(c.cr(), w / 2, h / 2);
    cairo_scale(c.cr(), w / h, 1);
    c.ellipse(0, 0, h * 0.48f, h * 0.48f);
    c.fillRadial(base.withAlpha(110), base.withAlpha(0), 0, 0, h * 0.48f);
    c.restore();
    for (const auto& [fx, fy, fs] :
         {std::tuple{0.06f, 0.3f, 0.14f}, std::tuple{0.94f, 0.7f, 0.12f}, std::tuple{0.88f, 0.18f, 0.08f}}) {
        starPath(c, w * fx, h * fy, h * fs, h * fs * 0.42f);
        c.fillRadial(kWhite, base, w * fx, h * fy, h * fs, true);
        c.stroke(base.shaded(-0.6f), std::max(1.5f, h / 60));
    }
}

void arrow(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    c.roundRect(l / 2, l / 2, w - l, h - l, std::min(w, h) * 0.3f);
    c.fill(base.withAlpha(210), true);
    c.stroke(base.shaded(-0.4f), l);
    ArtCanvas::Points tri;
    if (spec.style == "arrow-left") {
        // Half the triangle's height comes from w, so a tall button doesn't stretch it. Any style
        // other than left or right ends up pointing down.
        tri = {{w * 0.25f, h * 0.5f}, {w * 0.7f, h / 2 - w * 0.3f}, {w * 0.7f, h / 2 + w * 0.3f}};
    } else if (spec.style == "arrow-right") {
        tri = {{w * 0.75f, h * 0.5f}, {w * 0.3f, h / 2 - w * 0.3f}, {w * 0.3f, h / 2 + w * 0.3f}};
    } else {
        tri = {{w * 0.5f, h * 0.75f}, {w * 0.2f, h * 0.32f}, {w * 0.8f, h * 0.32f}};
    }
    c.polygon(tri);
    c.fill(kWhite, true);
    c.stroke(base.shaded(-0.5f), l * 0.6f);
}

void bubble(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    // The numbered frames pop the bubble in: it grows to full size over the first frames, then bobs.
    const float grow = spec.count > 1 ? std::min(1.0f, 0.45f + 0.12f * spec.index) : 1.0f;
    // Growth is 0.45 at index 0 and 0.93 at index 4, and from index 5 it is capped at 1, which is
    // when the sway starts. A single picture is full size and still.
    const float bob = spec.count > 1 && grow >= 1.0f ? std::sin(spec.index * 0.9f) * h * 0.03f : 0.0f;
    c.save();
    // Cairo applies the last transform first, so the bubble is scaled round the point (w / 2, 0.9
    // * h), near the tip of its tail, and seems to grow out of it. The drawing code below can use
    // full-size coordinates.
    cairo_translate(c.cr(), w / 2, h * 0.9f + bob);
    cairo_scale(c.cr(), grow, grow);
    cairo_translate(c.cr(), -w / 2, -h * 0.9f);
    c.roundRect(l, l, w - 2 * l, h * 0.72f, h * 0.25f);
    cairo_move_to(c.cr(), w * 0.38f, h * 0.7f);
    cairo_line_to(c.cr(), w * 0.42f, h * 0.93f);
    cairo_line_to(c.cr(), w * 0.6f, h * 0.7f);
    cairo_close_path(c.cr());
    c.fill(kWhite, true);
    c.stroke(base.shaded(-0.45f), l);
    if (has(spec, "quest") || has(spec, "talk")) {
        if (has(spec, "talk")) {
            for (int i = 0; i < 3; ++i) {
                c.ellipse(w * (0.3f + 0.2f * i), h * 0.38f, w * 0.07f, w * 0.07f);
                c.fill(base.shaded(-0.3f));
            }
        } else {
            c.roundRect(w * 0.43f, h * 0.14f, w * 0.14f, h * 0.3f, w * 0.06f);
            c.fill(base.shaded(-0.2f));
            c.ellipse(w * 0.5f, h * 0.56f, w * 0.08f, w * 0.08f);
            c.fill(base.shaded(-0.2f));
        }
    } else {
        // An item hint: a small gift.
        c.rect(w * 0.3f, h * 0.25f, w * 0.4f, h * 0.32f);
        c.body(base, l * 0.7f);
        c.rect(w * 0.46f, h * 0.25f, w * 0.08f, h * 0.32f);
        c.fill({230, 80, 90, 255});
    }
    c.restore();
}

void lock(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = c.line();
    // The shackle lifts and the lock fades as the frame number grows (the unlock animation).
    const float open = spec.count > 1 ? static_cast<float>(spec.index) / (spec.count - 1) : 0.0f;
    // The index must stay below the count, which keeps open between 0 and 1: index 2 with count 5
    // gives 0.5 and alpha 155. The last frame still has alpha 55, so the lock doesn't vanish
    // completely. The count check also prevents a division by zero.
    const uint8_t alpha = static_cast<uint8_t>(255 - 200 * open);
    // The parts are drawn on a separate layer and faded together; fading them one by one would let
    // the shackle show through the body. Nothing reaches the canvas until the group is popped and
    // painted.
    cairo_push_group(c.cr());
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), w / 2, h * (0.42f - 0.22f * open), w * 0.22f, kPi, 2 * kPi);
    // The right leg rises with the arc while the left one still reaches down to the body. At open
    // = 1 the right leg ends at 0.28 * h, clear of the body that starts at 0.45 * h.
    cairo_line_to(c.cr(), w * 0.72f, h * (0.5f - 0.22f * open));
    cairo_move_to(c.cr(), w * 0.28f, h * (0.42f - 0.22f * open));
    cairo_line_to(c.cr(), w * 0.28f, h * 0.5f);
    c.stroke({150, 155, 165, 255}, w * 0.1f);
    c.roundRect(w * 0.15f, h * 0.45f, w * 0.7f, h * 0.5f, w * 0.12f);
    c.body({240, 190, 70, 255}, l);
    c.ellipse(w / 2, h * 0.66f, w * 0.07f, w * 0.07f);
    c.fill(base.shaded(-0.5f));
    c.rect(w * 0.47f, h * 0.68f, w * 0.06f, h * 0.14f);
    c.fill(base.shaded(-0.5f));
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), alpha / 255.0);
}

void cursor(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    // The hint places the cursor under the middle of what it hints at, so it points up with its tip at the top.
    const float w = c.w(), h = c.h(), l = std::max(1.5f, c.line());
    const ArtCanvas::Points shape = {{w * 0.5f, l},       {w * 0.9f, h * 0.5f}, {w * 0.64f, h * 0.5f},
                                     {w * 0.64f, h - l},  {w * 0.36f, h - l},   {w * 0.36f, h * 0.5f},
                                     {w * 0.1f, h * 0.5f}};
    c.save();
    cairo_translate(c.cr(), l * 0.6f, l * 0.6f);
    c.polygon(shape);
    c.fill(Rgba{0, 0, 0, 70});
    c.restore();
    c.polygon(shape);
    c.fillVertical(base, Rgba{255, 214, 90, 255}, 0, h, true);
    c.stroke({90, 60, 40, 255}, l);
}

void window(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    const float w = c.w(), h = c.h();
    const float band = std::min(w, h) * 0.08f;
    c.rect(band, band, w - 2 * band, h - 2 * band);
    c.fillVertical({120, 180, 240, 255}, {200, 230, 250, 255}, band, h - band);
    for (const auto& [fx, fy, fs] : {std::tuple{0.3f, 0.3f, 0.12f}, std::tuple{0.7f, 0.62f, 0.1f}}) {
        for (int i = 0; i < 3; ++i) {
            // Each cloud is three ovals on one line, spaced by 0.8 of its size, with the middle
            // one larger.
            c.ellipse(w * (fx + (i - 1) * fs * 0.8f), h * fy, w * fs * (i == 1 ? 0.7f : 0.5f), h * fs * 0.45f);
            c.fill(Rgba{255, 255, 255, 220});
        }
    }
    c.rect(w / 2 - band / 2, band, band, h - 2 * band);
    c.fill(base);
    c.rect(band, h / 2 - band / 2, w - 2 * band, band);
    c.fill(base);
    c.rect(band / 2, band / 2, w - band, h - band);
    // A stroke is centred on its path, so set in by half a band it fills exactly the strip between
    // the canvas edge and the glass.
    c.stroke(base, band, true);
    c.stroke(base.shaded(-0.4f), 1.5f);
    c.rect(0, h - band * 1.2f, w, band * 1.2f);
    c.body(base.shaded(0.15f), 1.5f);
}

void photoframe(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    (void)spec;
    // A wooden frame round a see-through middle where the photo shows.
    const float w = c.w(), h = c.h();
    const float band = std::min(w, h) * 0.07f;
    c.rect(band / 2, band / 2, w - band, h - band);
    c.fillShaded(base, 0, h);
    // Painting a transparent colour would leave the wood as it is, so the clear operator erases
    // the middle to full transparency.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.rect(band, band, w - 2 * band, h - 2 * band);
    cairo_fill(c.cr());
    // The operator stays set on the context, so without this the two outlines below would erase as
    // well.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    c.rect(0.75f, 0.75f, w - 1.5f, h - 1.5f);
    c.stroke(base.shaded(-0.5f), 1.5f);
    c.rect(band, band, w - 2 * band, h - 2 * band);
    c.stroke(base.shaded(0.4f), 2);
}

} // namespace content::drawers
