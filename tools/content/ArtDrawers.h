#pragma once

#include "ArtCanvas.h"
#include "ArtSpec.h"

#include <cstdint>
#include <string>

namespace content {

// The drawers of the pack's art, one per kind of picture; ArtPainter picks one by the picture's style and name.
// Each draws into a canvas of the picture's pixel size in the base colour the manifest or the name gives.
using ArtDrawer = void (*)(ArtCanvas& c, const ArtSpec& spec, Rgba base);

namespace drawers {

inline bool has(const ArtSpec& spec, const char* word) {
    return spec.name.find(word) != std::string::npos;
}

// A small deterministic generator for texture and scatter, seeded from the picture's name.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    float next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / 16777216.0f;
    }
    float range(float from, float to) { return from + (to - from) * next(); }

private:
    uint32_t _state;
};

// UiDrawers.cpp: controls and frames of the screens.
void box(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void button(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void frame(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void tag(ArtCanvas& c, const ArtSpec& spec, Rgba base);
// The backdrop of a game title (the painter writes the caption over it): a soft glow and sparkles.
void title(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void arrow(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void bubble(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void lock(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void cursor(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void window(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void photoframe(ArtCanvas& c, const ArtSpec& spec, Rgba base);
// An icon for a control named by its picture ("bag", "shop", "camera" ...) in the box; false for none.
bool icon(ArtCanvas& c, const std::string& name, float x, float y, float size, Rgba ink);

// BackdropDrawers.cpp: whole-screen pictures and the level's parallax rows.
void sky(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void hills(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void bushes(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void vignette(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void photo(ArtCanvas& c, const ArtSpec& spec, Rgba base);

// TileDrawers.cpp: what the cat stands on; outlines follow the kinds' body shapes.
void tile(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void platform(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void ramp(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void hump(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void arch(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void dome(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void spike(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void spring(ArtCanvas& c, const ArtSpec& spec, Rgba base);

// PropDrawers.cpp: level scenery.
void tree(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void cloud(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void house(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void plant(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void lantern(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void torii(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void fence(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void sign(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void wheel(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void cabin(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void telescope(ArtCanvas& c, const ArtSpec& spec, Rgba base);

// CreatureDrawers.cpp: people and animals.
void figure(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void visit(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void animal(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void bird(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void ghost(ArtCanvas& c, const ArtSpec& spec, Rgba base);
// CatDrawers.cpp: the cat skeleton's own attachments, by their names.
void catPart(ArtCanvas& c, const ArtSpec& spec, Rgba base);

// ThingDrawers.cpp: round things, sky things and effects.
void circle(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void coin(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void star(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void planet(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void rocket(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void flame(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void petal(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void spark(ArtCanvas& c, const ArtSpec& spec, Rgba base);

// ItemDrawers.cpp: the items of the bag and the shops, furniture and clothes.
void item(ArtCanvas& c, const ArtSpec& spec, Rgba base);
void clothes(ArtCanvas& c, const ArtSpec& spec, Rgba base);

// Shared pieces.
void starPath(ArtCanvas& c, float cx, float cy, float outer, float inner, float turn = 0);
// A cartoon face: eyes, blush and mouth, centred at (cx, cy), size the head's width.
void face(ArtCanvas& c, float cx, float cy, float size, bool happy);

} // namespace drawers

} // namespace content
