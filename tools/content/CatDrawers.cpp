#include "ArtDrawers.h"

#include <cairo.h>

#include <algorithm>
#include <string>

namespace content::drawers {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgba kInk = {50, 35, 40, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kPink = {245, 140, 160, 255};

} // namespace

// The cat's skeleton attachments, named as the rig's slots use them: head (facing right, eyes apart), eyes open
// and closed, the suited body, the tail (tip on the left) and the limbs (joint at the top, paw at the bottom).
void catPart(ArtCanvas& c, const ArtSpec& spec, Rgba base) {
    const float w = c.w(), h = c.h();
    const float l = std::max(1.5f, std::min(w, h) / 22);
    const Rgba fur = base;
    const Rgba dark = fur.shaded(-0.55f);
    const std::string& n = spec.name;
    if (n == "head") {
        // Ears, head, muzzle, nose and whiskers; the eyes are an attachment of their own.
        const float cx = w * 0.5f, cy = h * 0.6f, rx = w * 0.45f, ry = h * 0.38f;
        for (float side : {-1.0f, 1.0f}) {
            c.polygon({{cx + side * rx * 0.95f, cy - ry * 0.3f},
                       {cx + side * rx * 0.72f, l},
                       {cx + side * rx * 0.15f, cy - ry * 0.8f}});
            c.body(fur.shaded(-0.05f), l);
            c.polygon({{cx + side * rx * 0.78f, cy - ry * 0.4f},
                       {cx + side * rx * 0.7f, h * 0.12f},
                       {cx + side * rx * 0.35f, cy - ry * 0.75f}});
            c.fill(kPink);
        }
        c.ellipse(cx, cy, rx, ry);
        c.body(fur, l);
        // Tabby stripes on the forehead.
        for (int i = -1; i <= 1; ++i) {
            c.polygon({{cx + i * rx * 0.22f - rx * 0.06f, cy - ry * 0.98f},
                       {cx + i * rx * 0.2f, cy - ry * 0.6f},
                       {cx + i * rx * 0.22f + rx * 0.06f, cy - ry * 0.98f}});
            c.fill(fur.shaded(-0.3f));
        }
        c.ellipse(cx + rx * 0.12f, cy + ry * 0.45f, rx * 0.4f, ry * 0.3f);
        c.fill(fur.shaded(0.6f));
        c.ellipse(cx + rx * 0.12f, cy + ry * 0.3f, rx * 0.1f, ry * 0.07f);
        c.fill(kPink);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), cx + rx * 0.05f, cy + ry * 0.45f, rx * 0.07f, 0.2f, kPi - 0.2f);
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), cx + rx * 0.19f, cy + ry * 0.45f, rx * 0.07f, 0.2f, kPi - 0.2f);
        c.stroke(dark, l * 0.7f);
        for (float side : {-1.0f, 1.0f}) {
            for (int i = -1; i <= 1; ++i) {
                c.line(cx + rx * 0.12f + side * rx * 0.35f, cy + ry * (0.45f + 0.08f * i),
                       cx + rx * 0.12f + side * rx * 0.85f, cy + ry * (0.38f + 0.16f * i), dark, l * 0.5f);
            }
        }
        c.ellipse(cx - rx * 0.55f, cy + ry * 0.35f, rx * 0.12f, ry * 0.07f);
        c.fill(kPink.withAlpha(140));
        return;
    }
    if (n == "eyes-open" || n == "eyes-closed") {
        for (float fx : {0.25f, 0.75f}) {
            if (n == "eyes-open") {
                c.ellipse(w * fx, h / 2, w * 0.13f, h * 0.42f);
                c.fill(kInk);
                c.ellipse(w * fx - w * 0.04f, h * 0.34f, w * 0.045f, h * 0.14f);
                c.fill(kWhite);
            } else {
                c.line(w * fx - w * 0.12f, h * 0.5f, w * fx + w * 0.12f, h * 0.5f, kInk, std::max(2.0f, h * 0.3f));
            }
        }
        return;
    }
    if (n == "body") {
        // The space suit over a round body: collar ring, chest panel and belt.
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.3f, l);
        cairo_line_to(c.cr(), w * 0.7f, l);
        cairo_curve_to(c.cr(), w * 0.98f, h * 0.35f, w * 0.98f, h * 0.98f, w * 0.5f, h - l);
        cairo_curve_to(c.cr(), w * 0.02f, h * 0.98f, w * 0.02f, h * 0.35f, w * 0.3f, l);
        cairo_close_path(c.cr());
        c.body({236, 240, 248, 255}, l);
        c.ellipse(w * 0.55f, h * 0.72f, w * 0.26f, h * 0.2f);
        c.fill(fur.shaded(0.55f));
        c.roundRect(w * 0.52f, h * 0.25f, w * 0.28f, h * 0.16f, w * 0.05f);
        c.body({120, 170, 230, 255}, l * 0.7f);
        for (int i = 0; i < 2; ++i) {
            c.ellipse(w * (0.6f + 0.12f * i), h * 0.33f, w * 0.035f, w * 0.035f);
            c.fill(i ? Rgba{255, 90, 90, 255} : Rgba{120, 230, 120, 255});
        }
        c.rect(w * 0.12f, h * 0.52f, w * 0.76f, h * 0.06f);
        c.fill({250, 150, 60, 255});
        c.roundRect(w * 0.28f, 0, w * 0.44f, h * 0.06f, h * 0.03f);
        c.body({250, 150, 60, 255}, l * 0.7f);
        return;
    }
    if (n == "tail") {
        // Tip on the left, root on the right at the hip.
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.98f, h * 0.45f);
        cairo_curve_to(c.cr(), w * 0.6f, h * 0.8f, w * 0.3f, h * 0.2f, w * 0.08f, h * 0.35f);
        c.stroke(dark, h * 0.5f + l * 2);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.98f, h * 0.45f);
        cairo_curve_to(c.cr(), w * 0.6f, h * 0.8f, w * 0.3f, h * 0.2f, w * 0.08f, h * 0.35f);
        c.stroke(fur, h * 0.5f);
        for (float fx : {0.35f, 0.55f, 0.75f}) {
            c.ellipse(w * fx, h * (0.42f + 0.08f * (fx - 0.5f)), w * 0.03f, h * 0.22f);
            c.fill(fur.shaded(-0.3f));
        }
        c.ellipse(w * 0.1f, h * 0.35f, h * 0.24f, h * 0.24f);
        c.fill(fur.shaded(0.55f));
        return;
    }
    // Arms and legs: a furry limb from the joint at the top to a paw at the bottom.
    const bool leg = n.rfind("leg", 0) == 0;
    c.roundRect(w * 0.18f, l, w * 0.64f, h * 0.9f, w * 0.32f);
    c.body(leg ? fur.shaded(-0.05f) : fur, l);
    c.ellipse(w * 0.5f, h - w * 0.36f - l, w * 0.42f, w * 0.36f);
    c.body(fur.shaded(0.5f), l);
    for (float fx : {0.36f, 0.64f}) {
        c.line(w * fx, h - w * 0.4f, w * fx, h - w * 0.15f, dark.withAlpha(160), l * 0.6f);
    }
}

} // namespace content::drawers
