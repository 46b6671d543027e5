/*
 * Draws portraits, visit postcards, walking animals, birds and ghosts as vector shapes on an
 * ArtCanvas. Words in a spec's name and note choose the species and the variant, and positions are
 * largely fractions of the canvas, so one drawing scales to different sizes. Portraits, postcards
 * and the animals without a carriage share one head helper, which calls face for all species but
 * the robot. Shapes are painted back to front, so later ones hide the joins of earlier ones and
 * the order of calls matters. Animation comes from the spec's frame index, with no state kept
 * between calls.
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
constexpr Rgba kInk = {50, 35, 40, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kCatFur = {240, 170, 90, 255};
constexpr Rgba kPink = {245, 140, 160, 255};

enum class Species { Cat, Tapir, Fox, Rabbit, Sheep, Bear, Dino, Robot };

// A case-sensitive substring search over both texts, which is why speciesOf lists fox and dinosaur
// in two spellings. A word inside a longer one matches too.
bool said(const ArtSpec& spec, const char* word) {
    return spec.name.find(word) != std::string::npos || spec.note.find(word) != std::string::npos;
}

// The hero: the talks' portraits and the title's main picture.
bool koboru(const ArtSpec& spec) {
    return said(spec, "koboru") || said(spec, "the cat") || said(spec, "start-main");
}

// Who a portrait shows, from the words of its name and note; others get a kind picked by their name.
Species speciesOf(const ArtSpec& spec) {
    // The tests run in order and the first hit decides, so a spec that mentions both the cat and a
    // fox is a cat. The hero has to come first because furOf and figure ask koboru again, and the
    // suit must go with the cat's head.
    if (koboru(spec)) {
        return Species::Cat;
    }
    if (said(spec, "beepo")) {
        return Species::Robot;
    }
    if (said(spec, "Fox") || said(spec, "fox")) {
        return Species::Fox;
    }
    if (said(spec, "Rabbit")) {
        return Species::Rabbit;
    }
    if (said(spec, "Wooly") || said(spec, "Shepherd") || said(spec, "sheep")) {
        return Species::Sheep;
    }
    if (said(spec, "Rex") || said(spec, "Dinosaur") || said(spec, "dinosaur")) {
        return Species::Dino;
    }
    if (said(spec, "Kuma") || said(spec, "Grandpa")) {
        return Species::Bear;
    }
    if (said(spec, "tapir") || said(spec, "momlaimo")) {
        return Species::Tapir;
    }
    const Species kinds[] = {Species::Cat, Species::Bear, Species::Rabbit, Species::Tapir};
    // The hash modulo 4 indexes the table, so a hash of 10 gives entry 2, the rabbit. If the table
    // changes length, the divisor must change with it.
    return kinds[Palette::hash(spec.name) % 4];
}

Rgba furOf(Species s, const ArtSpec& spec) {
    switch (s) {
    case Species::Cat:
        return koboru(spec) ? kCatFur : Palette::forName(spec.name + "fur").shaded(0.25f);
    case Species::Tapir:
        return {150, 140, 175, 255};
    case Species::Fox:
        return {240, 140, 60, 255};
    case Species::Rabbit:
        return {245, 240, 235, 255};
    case Species::Sheep:
        return {250, 248, 240, 255};
    case Species::Bear:
        return {170, 120, 80, 255};
    case Species::Dino:
        return {120, 195, 110, 255};
    case Species::Robot:
        return {190, 205, 220, 255};
    }
    return kCatFur;
}

void triangle(ArtCanvas& c, float x0, float y0, float x1, float y1, float x2, float y2) {
    c.polygon({{x0, y0}, {x1, y1}, {x2, y2}});
}

// A head of radius r at (cx, cy): ears by species, the face drawn on.
void head(ArtCanvas& c, Species s, Rgba fur, float cx, float cy, float r, bool happy) {
    // The outline grows with the head but never drops below 2: r = 90 gives 5, r = 20 gives 2.
    const float l = std::max(2.0f, r / 18);
    const Rgba dark = fur.shaded(-0.55f);
    // Ears, spikes or antenna go first so that the skull covers their lower ends. In these loops
    // side is -1 or 1 and mirrors a shape about cx.
    switch (s) {
    case Species::Cat:
    case Species::Fox:
        for (float side : {-1.0f, 1.0f}) {
            triangle(c, cx + side * r * 0.95f, cy - r * 0.2f, cx + side * r * 0.75f, cy - r * 1.15f,
                     cx + side * r * 0.2f, cy - r * 0.75f);
            c.body(fur, l);
            triangle(c, cx + side * r * 0.8f, cy - r * 0.35f, cx + side * r * 0.72f, cy - r * 0.95f,
                     cx + side * r * 0.38f, cy - r * 0.7f);
            c.fill(s == Species::Fox ? Rgba{60, 40, 40, 255} : kPink);
        }
        break;
    case Species::Rabbit:
        for (float side : {-1.0f, 1.0f}) {
            c.ellipse(cx + side * r * 0.4f, cy - r * 1.3f, r * 0.22f, r * 0.7f);
            c.body(fur, l);
            c.ellipse(cx + side * r * 0.4f, cy - r * 1.3f, r * 0.1f, r * 0.5f);
            c.fill(kPink);
        }
        break;
    case Species::Bear:
    case Species::Tapir:
    case Species::Sheep:
        for (float side : {-1.0f, 1.0f}) {
            c.ellipse(cx + side * r * 0.72f, cy - r * 0.72f, r * 0.3f, r * 0.3f);
            c.body(s == Species::Sheep ? Rgba{90, 80, 80, 255} : fur, l);
            c.ellipse(cx + side * r * 0.72f, cy - r * 0.72f, r * 0.15f, r * 0.15f);
            c.fill(fur.shaded(-0.25f));
        }
        break;
    case Species::Dino:
        for (int i = 0; i < 3; ++i) {
            triangle(c, cx - r * 0.4f + i * r * 0.4f - r * 0.15f, cy - r * 0.85f, cx - r * 0.4f + i * r * 0.4f,
                     cy - r * 1.2f, cx - r * 0.4f + i * r * 0.4f + r * 0.15f, cy - r * 0.85f);
            c.body({250, 200, 80, 255}, l);
        }
        break;
    case Species::Robot:
        c.line(cx, cy - r, cx, cy - r * 1.35f, {120, 130, 150, 255}, l * 1.5f);
        c.ellipse(cx, cy - r * 1.4f, r * 0.12f, r * 0.12f);
        c.body({240, 90, 90, 255}, l);
        break;
    }
    if (s == Species::Robot) {
        c.roundRect(cx - r, cy - r * 0.9f, r * 2, r * 1.8f, r * 0.45f);
    } else if (s == Species::Sheep) {
        // Wool around a dark face.
        for (int i = 0; i < 10; ++i) {
            // Ten puffs, 36 degrees apart, ring the head; the dark face painted next covers their
            // inner parts.
            const float a = i * 2 * kPi / 10;
            c.ellipse(cx + std::cos(a) * r * 0.85f, cy + std::sin(a) * r * 0.8f, r * 0.32f, r * 0.32f);
            c.body(fur, l);
        }
        c.ellipse(cx, cy + r * 0.1f, r * 0.75f, r * 0.8f);
        c.body({110, 95, 95, 255}, l);
        face(c, cx, cy + r * 0.05f, r * 1.3f, happy);
        return;
    } else {
        c.ellipse(cx, cy, r, r * 0.92f);
    }
    c.body(fur, l);
    if (s == Species::Robot) {
        c.roundRect(cx - r * 0.75f, cy - r * 0.5f, r * 1.5f, r * 0.9f, r * 0.3f);
        c.fill({40, 60, 90, 255});
        for (float side : {-1.0f, 1.0f}) {
            c.ellipse(cx + side * r * 0.35f, cy - r * 0.08f, r * 0.14f, r * 0.16f);
            c.fill({120, 230, 255, 255});
        }
        // cairo_arc joins itself to a current point with a straight line, so any earlier path is
        // dropped first. As y points down, the arc from 0.3 to pi - 0.3 runs through the bottom
        // and makes a smile, whatever happy says.
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), cx, cy + r * 0.1f, r * 0.25f, 0.3f, kPi - 0.3f);
        c.stroke({120, 230, 255, 255}, l);
        return;
    }
    if (s == Species::Tapir) {
        // The snout fills the lower face, so face is placed 0.15r higher and shrinks from 1.8r to
        // 1.6r. The return skips the common nose, as the nostrils take its place.
        c.ellipse(cx, cy + r * 0.42f, r * 0.42f, r * 0.36f);
        c.body(fur.shaded(-0.1f), l);
        c.ellipse(cx - r * 0.13f, cy + r * 0.55f, r * 0.06f, r * 0.05f);
        c.fill(dark);
        c.ellipse(cx + r * 0.13f, cy + r * 0.55f, r * 0.06f, r * 0.05f);
        c.fill(dark);
        face(c, cx, cy - r * 0.15f, r * 1.6f, happy);
        return;
    }
    if (s == Species::Fox || s == Species::Cat) {
        // A light muzzle.
        c.ellipse(cx, cy + r * 0.38f, r * 0.45f, r * 0.3f);
        c.fill(s == Species::Fox ? kWhite : fur.shaded(0.5f));
    }
    if (s == Species::Bear || s == Species::Dino) {
        c.ellipse(cx, cy + r * 0.35f, r * 0.38f, r * 0.28f);
        c.fill(fur.shaded(0.4f));
    }
    // face takes a full width rather than a radius: at 1.8r its eyes land 0.36r to each side of
    // cx.
    face(c, cx, cy, r * 1.8f, happy);
    c.ellipse(cx, cy + r * 0.22f, r * 0.09f, r * 0.065f);
    c.fill(s == Species::Cat ? kPink : dark);
    if (s == Species::Cat || s == Species::Fox) {
        for (float side : {-1.0f, 1.0f}) {
            for (int i = -1; i <= 1; ++i) {
                // For i = -1, 0, 1 the whiskers start at 0.28r, 0.35r and 0.42r below cy and end
                // at 0.16r, 0.30r and 0.44r, so their spacing doubles outwards and they fan out.
                c.line(cx + side * r * 0.4f, cy + r * (0.35f + 0.07f * i), cx + side * r * 0.95f,
                       cy + r * (0.3f + 0.14f * i), dark.withAlpha(200), l * 0.6f);
            }
        }
    }
}

} // namespace

// Draws only eyes, cheeks and mouth around (cx, cy), so the caller must paint the head or lantern
// beneath it first.
void face(ArtCanvas& c, float cx, float cy, float size, bool happy) {
    const float l = std::max(1.5f, size / 40);
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * size * 0.2f, ey = cy - size * 0.02f;
        if (happy) {
            cairo_new_path(c.cr());
            // The arc from 1.1 pi to 1.9 pi passes through the top of the circle, which gives a
            // closed, arched eye.
            cairo_arc(c.cr(), ex, ey + size * 0.03f, size * 0.07f, kPi * 1.1f, kPi * 1.9f);
            c.stroke(kInk, l * 1.4f);
        } else {
            c.ellipse(ex, ey, size * 0.065f, size * 0.085f);
            c.fill(kInk);
            c.ellipse(ex - size * 0.02f, ey - size * 0.03f, size * 0.022f, size * 0.022f);
            c.fill(kWhite);
        }
        c.ellipse(cx + side * size * 0.32f, cy + size * 0.12f, size * 0.07f, size * 0.04f);
        c.fill(kPink.withAlpha(150));
    }
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), cx - size * 0.045f, cy + size * 0.16f, size * 0.045f, 0.2f, kPi - 0.2f);
    // Starts the second half of the mouth without a current point; otherwise cairo would draw a
    // line to it from the end of the first arc.
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx + size * 0.045f, cy + size * 0.16f, size * 0.045f, 0.2f, kPi - 0.2f);
    c.stroke(kInk, l);
}

void figure(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // A portrait: head and shoulders in clothes of the picture's colour.
    const float w = c.w(), h = c.h();
    const Species s = speciesOf(spec);
    const Rgba fur = furOf(s, spec);
    // The tighter side limits the head: a 200 by 300 canvas gives min(72, 81) = 72. When the
    // height decides, the skull ends near 0.42h + 0.92 * 0.27h = 0.67h, just over the top of the
    // shoulders at 0.66h.
    const float r = std::min(w * 0.36f, h * 0.27f);
    const float headY = h * 0.42f;
    const Rgba cloth = koboru(spec)          ? Rgba{235, 240, 250, 255}
                       : s == Species::Robot ? Rgba{160, 175, 195, 255}
                                             : base.shaded(0.1f);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), w * 0.12f, h);
    cairo_curve_to(c.cr(), w * 0.12f, h * 0.72f, w * 0.3f, h * 0.66f, w * 0.5f, h * 0.66f);
    cairo_curve_to(c.cr(), w * 0.7f, h * 0.66f, w * 0.88f, h * 0.72f, w * 0.88f, h);
    cairo_close_path(c.cr());
    c.body(cloth, std::max(2.0f, r / 18));
    if (koboru(spec)) {
        // The astronaut's suit: an orange collar ring and a chest badge.
        c.ellipse(w / 2, h * 0.69f, r * 0.7f, r * 0.14f);
        c.body({250, 150, 60, 255}, 2);
        starPath(c, w * 0.62f, h * 0.84f, r * 0.16f, r * 0.07f);
        c.body({255, 210, 70, 255}, 2);
    } else {
        c.polygon({{w * 0.42f, h * 0.67f}, {w * 0.5f, h * 0.8f}, {w * 0.58f, h * 0.67f}});
        c.fill(base.shaded(-0.3f));
    }
    // Comes after the clothes so that the chin overlaps them. The word happy in the name or note
    // arches the eyes, except on a robot, whose face is fixed.
    head(c, s, fur, w / 2, headY, r, said(spec, "happy"));
}

void visit(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    // A postcard of a visit: a landscape with the one who is visited in front.
    const float w = c.w(), h = c.h();
    c.roundRect(1, 1, w - 2, h - 2, 8);
    c.fill({252, 248, 236, 255});
    c.stroke({170, 140, 110, 255}, 2);
    // The clip keeps the sky, the hills and the subject inside the inner rounded rectangle. The
    // restore at the end lifts it, so no return may come between the two.
    c.save();
    c.roundRect(6, 6, w - 12, h - 12, 6);
    cairo_clip(c.cr());
    c.rect(0, 0, w, h);
    c.fillVertical(base.shaded(0.5f), base.shaded(0.2f), 0, h);
    // Both hills are centred below the canvas, so only their caps show: 1.05h - 0.35h and 1.1h -
    // 0.4h both put the crest at 0.70h.
    c.ellipse(w * 0.3f, h * 1.05f, w * 0.6f, h * 0.35f);
    c.fill({130, 190, 100, 255});
    c.ellipse(w * 0.85f, h * 1.1f, w * 0.5f, h * 0.4f);
    c.fill({105, 170, 85, 255});
    if (has(spec, "ferris")) {
        c.ellipse(w / 2, h * 0.45f, h * 0.3f, h * 0.3f);
        c.stroke({230, 90, 120, 255}, 4);
        for (int i = 0; i < 8; ++i) {
            const float a = i * kPi / 4;
            c.line(w / 2, h * 0.45f, w / 2 + std::cos(a) * h * 0.3f, h * 0.45f + std::sin(a) * h * 0.3f, kWhite, 2);
        }
    } else if (has(spec, "train")) {
        c.roundRect(w * 0.15f, h * 0.45f, w * 0.7f, h * 0.28f, 8);
        c.body({80, 110, 200, 255}, 2);
        for (int i = 0; i < 4; ++i) {
            c.rect(w * (0.2f + 0.16f * i), h * 0.5f, w * 0.1f, h * 0.1f);
            c.fill({255, 240, 170, 255});
        }
    } else {
        ArtSpec who = spec;
        who.note += " " + spec.name;
        const Species s = speciesOf(who);
        head(c, s, furOf(s, who), w / 2, h * 0.56f, h * 0.27f, false);
    }
    c.restore();
}

void animal(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    const float l = std::max(1.5f, c.line());
    // The stride, from -1 to 1. With 4 frames it runs 0, 1, 0, -1; with 8 frames the divisor stays
    // 4, so the same stride plays twice. A count of one or less gives a still pose and avoids a
    // division by zero.
    const float step = spec.count > 1 ? std::sin(spec.index * 2 * kPi / std::min(spec.count, 4)) : 0.0f;
    if (has(spec, "carriage")) {
        // A dinosaur pulling a carriage; its legs step with the frame number.
        c.roundRect(w * 0.04f, h * 0.35f, w * 0.42f, h * 0.4f, 10);
        c.body({200, 80, 70, 255}, l);
        c.rect(w * 0.08f, h * 0.42f, w * 0.34f, h * 0.12f);
        c.fill({250, 230, 160, 255});
        for (float x : {w * 0.12f, w * 0.38f}) {
            c.ellipse(x, h * 0.8f, h * 0.13f, h * 0.13f);
            c.body({120, 80, 50, 255}, l);
        }
        c.line(w * 0.46f, h * 0.55f, w * 0.56f, h * 0.55f, {110, 80, 50, 255}, l * 1.5f);
        const float dx = w * 0.55f, dw = w * 0.45f;
        const Rgba green = {120, 195, 110, 255};
        // Legs first, swinging in turn; then the tail, body, neck and head with a face.
        for (int i = 0; i < 2; ++i) {
            // The two legs move in opposite directions: at w = 200 and step = 1, dw is 90 and the
            // shift 10.8, so the rear leg starts at 126.2 and the front one at 174.8.
            const float x = dx + dw * (0.3f + 0.3f * i) + (i ? step : -step) * dw * 0.12f;
            c.roundRect(x, h * 0.68f, dw * 0.1f, h * 0.26f, 4);
            c.body(green.shaded(-0.15f), l);
        }
        c.polygon(
            {{dx + dw * 0.2f, h * 0.5f}, {dx - dw * 0.05f, h * (0.62f + 0.04f * step)}, {dx + dw * 0.25f, h * 0.66f}});
        c.body(green, l);
        c.ellipse(dx + dw * 0.45f, h * 0.55f, dw * 0.35f, h * 0.22f);
        c.body(green, l);
        for (int i = 0; i < 3; ++i) {
            c.ellipse(dx + dw * (0.32f + 0.12f * i), h * (0.48f + 0.05f * (i % 2)), dw * 0.04f, h * 0.03f);
            c.fill(green.shaded(-0.25f));
        }
        c.polygon({{dx + dw * 0.7f, h * 0.5f},
                   {dx + dw * 0.85f, h * 0.12f},
                   {dx + dw * 0.95f, h * 0.15f},
                   {dx + dw * 0.85f, h * 0.55f}});
        c.body(green, l);
        c.ellipse(dx + dw * 0.9f, h * 0.13f, dw * 0.12f, h * 0.09f);
        c.body(green, l);
        c.ellipse(dx + dw * 0.93f, h * 0.1f, dw * 0.025f, dw * 0.03f);
        c.fill(kInk);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), dx + dw * 0.92f, h * 0.14f, dw * 0.05f, 0.3f, kPi - 0.3f);
        c.stroke(kInk, l * 0.7f);
        return;
    }
    Rgba fur = base;
    Species s = Species::Bear;
    if (has(spec, "sheep")) {
        fur = {250, 248, 240, 255};
        s = Species::Sheep;
    } else if (has(spec, "tapir")) {
        fur = {120, 115, 150, 255};
        s = Species::Tapir;
    } else if (has(spec, "fox")) {
        fur = {245, 150, 70, 255};
        s = Species::Fox;
    } else if (has(spec, "dinosaur")) {
        fur = {120, 195, 110, 255};
        s = Species::Dino;
    }
    // Only the fox moves up and down, by at most 4 percent of the height. Its body, head and the
    // root of its tail all add the same bob, so they stay joined.
    const float bob = s == Species::Fox ? step * h * 0.04f : 0.0f;
    // Legs first, stepping in pairs.
    if (s != Species::Fox) {
        for (int i = 0; i < 4; ++i) {
            // Legs 0 and 2 swing against legs 1 and 3. They start at 0.62h, and the body painted
            // afterwards hides their tops.
            const float swing = (i % 2 ? step : -step) * w * 0.03f;
            const float x = w * (0.22f + 0.14f * i) + swing;
            c.roundRect(x, h * 0.62f, w * 0.08f, h * 0.36f, w * 0.04f);
            c.body(s == Species::Sheep ? Rgba{80, 70, 70, 255} : fur.shaded(-0.15f), l);
        }
    } else {
        // A fox spirit floats on a tail of flame.
        c.polygon({{w * 0.25f, h * 0.5f + bob}, {w * 0.02f, h * (0.2f + 0.1f * step)}, {w * 0.1f, h * 0.62f + bob}});
        c.fillVertical({255, 230, 120, 230}, {255, 120, 60, 200}, 0, h);
    }
    if (s == Species::Sheep) {
        for (int i = 0; i < 8; ++i) {
            const float a = i * 2 * kPi / 8;
            c.ellipse(w * 0.45f + std::cos(a) * w * 0.22f, h * 0.48f + std::sin(a) * h * 0.15f, w * 0.14f, h * 0.16f);
            c.body(fur, l);
        }
        // Covers the middle of the ring of puffs without an outline, so that their inner edges
        // vanish in the wool.
        c.ellipse(w * 0.45f, h * 0.48f, w * 0.24f, h * 0.2f);
        c.fill(fur);
    } else {
        c.ellipse(w * 0.45f, h * 0.5f + bob, w * 0.32f, h * 0.25f);
        c.body(fur, l);
        if (s == Species::Tapir) {
            c.ellipse(w * 0.42f, h * 0.48f, w * 0.16f, h * 0.22f);
            c.fill({245, 240, 235, 255});
        }
        if (s == Species::Dino) {
            for (int i = 0; i < 4; ++i) {
                triangle(c, w * (0.25f + 0.1f * i), h * 0.3f, w * (0.3f + 0.1f * i), h * 0.16f, w * (0.35f + 0.1f * i),
                         h * 0.3f);
                c.body({250, 200, 80, 255}, l * 0.7f);
            }
            c.polygon({{w * 0.15f, h * 0.45f}, {w * 0.0f, h * 0.6f}, {w * 0.18f, h * 0.6f}});
            c.body(fur, l);
        }
    }
    // On a square canvas a radius of 0.24w around 0.76w just reaches the right edge. The head is
    // painted last, over the front of the body.
    const float hr = std::min(w, h) * (s == Species::Dino ? 0.2f : 0.24f);
    head(c, s, fur, w * 0.76f, h * 0.36f + bob, hr, false);
}

void bird(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = std::max(1.2f, c.line());
    // Runs 0, 1, 0, -1 and repeats every four frames, whatever the frame count is.
    const float flap = std::sin(spec.index * kPi / 2.0f);
    if (has(spec, "bee")) {
        for (float side : {-1.0f, 1.0f}) {
            c.ellipse(w * (0.45f + side * 0.12f), h * (0.25f - 0.06f * flap), w * 0.16f, h * 0.14f);
            c.fill({220, 240, 255, 200}, true);
            c.stroke({120, 140, 170, 255}, 1);
        }
        c.ellipse(w * 0.45f, h * 0.55f, w * 0.3f, h * 0.24f);
        c.body({250, 200, 50, 255}, l);
        // The body's ellipse serves again as a clip, so the full-height stripes show only on the
        // body. The restore must come before the head and sting, which lie partly outside it.
        c.save();
        c.ellipse(w * 0.45f, h * 0.55f, w * 0.3f, h * 0.24f);
        cairo_clip(c.cr());
        for (float x : {w * 0.35f, w * 0.52f}) {
            c.rect(x, 0, w * 0.07f, h);
            c.fill(kInk);
        }
        c.restore();
        c.ellipse(w * 0.78f, h * 0.5f, w * 0.13f, w * 0.13f);
        c.body({60, 50, 50, 255}, l);
        c.ellipse(w * 0.81f, h * 0.46f, 2, 2);
        c.fill(kWhite);
        triangle(c, w * 0.12f, h * 0.5f, w * 0.02f, h * 0.58f, w * 0.14f, h * 0.62f);
        c.fill(kInk);
        return;
    }
    c.ellipse(w * 0.45f, h * 0.55f, w * 0.3f, h * 0.28f);
    c.body(base, l);
    c.ellipse(w * 0.72f, h * 0.4f, w * 0.16f, w * 0.16f);
    c.body(base, l);
    c.ellipse(w * 0.76f, h * 0.36f, 2.2f, 2.2f);
    c.fill(kInk);
    triangle(c, w * 0.86f, h * 0.36f, w * 0.99f, h * 0.44f, w * 0.86f, h * 0.5f);
    c.body({255, 180, 60, 255}, 1);
    triangle(c, w * 0.18f, h * 0.5f, w * 0.0f, h * 0.4f, w * 0.05f, h * 0.65f);
    c.body(base.shaded(-0.2f), 1);
    // The wing flaps with the frame number.
    triangle(c, w * 0.3f, h * 0.55f, w * 0.58f, h * 0.55f, w * 0.42f, h * (0.55f - 0.45f * flap) + 1);
    c.body(base.shaded(0.2f), 1);
}

void ghost(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h(), l = std::max(1.2f, c.line());
    if (has(spec, "lantern")) {
        // A haunted paper lantern with a sly face.
        const float sway = spec.count > 1 ? (spec.index - 1) * w * 0.03f : 0.0f;
        // The cord hangs from a fixed point at the top while the lantern shifts by sway: three
        // frames give -0.03w, 0 and 0.03w. A single frame hangs straight.
        c.line(w / 2, 0, w / 2 + sway, h * 0.15f, {80, 70, 60, 255}, l);
        c.ellipse(w / 2 + sway, h * 0.55f, w * 0.4f, h * 0.38f);
        c.fillRadial({255, 240, 200, 255}, {240, 140, 70, 255}, w / 2 + sway, h * 0.5f, w * 0.45f, true);
        c.stroke({150, 70, 40, 255}, l);
        for (float y : {h * 0.4f, h * 0.55f, h * 0.7f}) {
            c.line(w * 0.14f + sway, y, w * 0.86f + sway, y, {200, 110, 60, 160}, 1);
        }
        c.rect(w * 0.3f + sway, h * 0.14f, w * 0.4f, h * 0.06f);
        c.fill({60, 50, 50, 255});
        c.rect(w * 0.3f + sway, h * 0.9f, w * 0.4f, h * 0.06f);
        c.fill({60, 50, 50, 255});
        face(c, w / 2 + sway, h * 0.52f, w * 0.7f, spec.index % 2 == 1);
        return;
    }
    // Each frame lowers the dome and the eyes by another 0.04h while the hem keeps its place, so
    // the body squashes rather than moves as a whole.
    const float bob = spec.count > 1 ? spec.index * h * 0.04f : 0.0f;
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), w / 2, h * 0.45f + bob, w * 0.38f, kPi, 2 * kPi);
    cairo_line_to(c.cr(), w * 0.88f, h * 0.9f);
    for (int i = 0; i < 3; ++i) {
        // Each curve makes one scallop, 0.25w wide, from right to left. The joints fall at 0.63w,
        // 0.38w and 0.13w, close to the dome's left side at 0.12w, where the path closes.
        cairo_curve_to(c.cr(), w * (0.88f - 0.25f * i - 0.06f), h * 0.75f, w * (0.88f - 0.25f * i - 0.19f), h,
                       w * (0.88f - 0.25f * (i + 1)), h * 0.88f);
    }
    cairo_close_path(c.cr());
    c.fillVertical(kWhite.withAlpha(240), base.withAlpha(200), 0, h, true);
    c.stroke(base.shaded(-0.4f), l);
    for (float side : {-1.0f, 1.0f}) {
        c.ellipse(w / 2 + side * w * 0.13f, h * 0.42f + bob, w * 0.06f, h * 0.09f);
        c.fill(kInk);
    }
}

} // namespace content::drawers
