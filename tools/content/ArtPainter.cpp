/*
 * Paints one picture from its spec, and suggests styles and colours from names. Painting settles a
 * base colour, lets one drawer fill a canvas, copies the canvas to an image, then writes the
 * caption and, in debug packs, the name onto that copy. Styles are strings looked up in one shared
 * table, which also answers which styles exist; a style it lacks is drawn as a plain box. The name
 * rules are ordered word lists in which the first hit ends the search.
 */
#include "ArtPainter.h"

#include "ArtManifest.h"
#include "Palette.h"

#include <algorithm>
#include <map>

namespace content {

namespace {

// The one place where a style string becomes a drawer, built on first use and shared by the
// lookups below. Several styles may share a drawer, as the three arrows do; the drawer receives
// the whole spec, so the exact style is still there to read. A new style needs an entry here, or
// drawerFor falls back to the box.
const std::map<std::string, ArtDrawer>& drawerTable() {
    static const std::map<std::string, ArtDrawer> kDrawers = {
        {"box", drawers::box},           {"button", drawers::button},
        {"frame", drawers::frame},       {"panel", drawers::frame},
        {"tag", drawers::tag},           {"title", drawers::title},
        {"arrow-left", drawers::arrow},  {"arrow-right", drawers::arrow},
        {"arrow-down", drawers::arrow},  {"bubble", drawers::bubble},
        {"lock", drawers::lock},         {"cursor", drawers::cursor},
        {"window", drawers::window},     {"photoframe", drawers::photoframe},
        {"photo", drawers::photo},       {"sky", drawers::sky},
        {"hills", drawers::hills},       {"bushes", drawers::bushes},
        {"vignette", drawers::vignette}, {"tile", drawers::tile},
        {"platform", drawers::platform}, {"ramp-left", drawers::ramp},
        {"ramp-right", drawers::ramp},   {"hump", drawers::hump},
        {"arch", drawers::arch},         {"dome", drawers::dome},
        {"spike", drawers::spike},       {"spring", drawers::spring},
        {"tree", drawers::tree},         {"ellipse", drawers::cloud},
        {"house", drawers::house},       {"plant", drawers::plant},
        {"lantern", drawers::lantern},   {"torii", drawers::torii},
        {"fence", drawers::fence},       {"flag", drawers::sign},
        {"sign", drawers::sign},         {"wheel", drawers::wheel},
        {"cabin", drawers::cabin},       {"telescope", drawers::telescope},
        {"figure", drawers::figure},     {"visit", drawers::visit},
        {"animal", drawers::animal},     {"bird", drawers::bird},
        {"ghost", drawers::ghost},       {"cathead", drawers::catPart},
        {"cat", drawers::catPart},       {"circle", drawers::circle},
        {"coin", drawers::coin},         {"star", drawers::star},
        {"planet", drawers::planet},     {"rocket", drawers::rocket},
        {"rocket-up", drawers::rocket},  {"flame", drawers::flame},
        {"petal", drawers::petal},       {"spark", drawers::spark},
        {"item", drawers::item},         {"clothes", drawers::clothes},
    };
    return kDrawers;
}

// Styles whose pictures carry no name even in a debug pack: nine-slice frames would stretch it across every box,
// particle sprites and small marks have no room.
bool unnamed(const std::string& style) {
    // These are compared as whole style strings, so "cat" here does not also cover a longer style
    // that merely contains it.
    static const std::vector<std::string> kUnnamed = {"frame", "panel", "cathead", "cat",
                                                      "petal", "spark", "cursor",  "flame"};
    return std::find(kUnnamed.begin(), kUnnamed.end(), style) != kUnnamed.end();
}

} // namespace

// Derived from the drawer table, so the list cannot drift from what can be drawn. The map keeps
// its keys sorted, so the names come out in alphabetical order.
const std::vector<std::string>& ArtPainter::styles() {
    static const std::vector<std::string> kStyles = [] {
        std::vector<std::string> names;
        for (const auto& [name, drawer] : drawerTable()) {
            names.push_back(name);
        }
        return names;
    }();
    return kStyles;
}

// An exact, case-sensitive match. A style that fails here would still paint, but as a box, so this
// is the way to notice a misspelt one.
bool ArtPainter::knownStyle(const std::string& style) {
    return drawerTable().count(style) != 0;
}

// Words are searched anywhere in the name, including a folder part, and case counts. Order settles
// overlaps: photo-frame-1 contains both "photo-frame" and "photo-" and becomes a photoframe only
// because that rule stands first. Each style on the right must be a key of the drawer table, since
// a misspelt one would be drawn as a box without any error.
std::string ArtPainter::styleFor(const std::string& name, const std::string& note) {
    // First match wins: the more specific words come first.
    static const std::vector<std::pair<const char*, const char*>> kRules = {{"item-", "item"},
                                                                            {"visit-", "visit"},
                                                                            {"tachie-", "figure"},
                                                                            {"slope-up", "ramp-right"},
                                                                            {"slope-down", "ramp-left"},
                                                                            {"oneway", "platform"},
                                                                            {"plank", "platform"},
                                                                            {"coin-", "coin"},
                                                                            {"star-bit", "star"},
                                                                            {"-star-", "star"},
                                                                            {"spike", "spike"},
                                                                            {"thorn", "spike"},
                                                                            {"cactus", "spike"},
                                                                            {"spring", "spring"},
                                                                            {"drum", "spring"},
                                                                            {"bubble", "bubble"},
                                                                            {"ferris-cabin", "cabin"},
                                                                            {"ferris-frame", "wheel"},
                                                                            {"ferris-hub", "circle"},
                                                                            {"windmill-", "wheel"},
                                                                            {"walker", "animal"},
                                                                            {"sheep", "animal"},
                                                                            {"fox-", "animal"},
                                                                            {"dinosaur", "animal"},
                                                                            {"bee-", "bird"},
                                                                            {"ghost", "ghost"},
                                                                            {"ground", "tile"},
                                                                            {"brick", "tile"},
                                                                            {"crate", "tile"},
                                                                            {"rock", "tile"},
                                                                            {"wall", "tile"},
                                                                            {"stone-step", "tile"},
                                                                            {"billboard", "sign"},
                                                                            {"sign-", "sign"},
                                                                            {"marker", "flag"},
                                                                            {"arch-bridge", "arch"},
                                                                            {"dome", "dome"},
                                                                            {"cloud", "ellipse"},
                                                                            {"tree", "tree"},
                                                                            {"bush", "tree"},
                                                                            {"photo-frame", "photoframe"},
                                                                            {"photo-", "photo"},
                                                                            {"hill", "hump"},
                                                                            {"slide", "ramp-right"},
                                                                            {"planet", "planet"},
                                                                            {"house", "house"},
                                                                            {"flower", "plant"},
                                                                            {"grass", "plant"},
                                                                            {"lantern", "lantern"},
                                                                            {"torii", "torii"},
                                                                            {"fence", "fence"},
                                                                            {"telescope", "telescope"}};
    for (const auto& [word, style] : kRules) {
        if (name.find(word) != std::string::npos) {
            return style;
        }
    }
    // The note is consulted only after no word of the name has matched, so a name rule beats it.
    if (note.find("portrait") != std::string::npos) {
        return "figure";
    }
    return "box";
}

// Leaves colour untouched when it returns false. The coin rules stand before the plain colour
// words, so a name such as coin-r-blue gets the "coin-r-" colour and not the blue.
bool ArtPainter::colourFor(const std::string& name, Rgba& colour) {
    static const std::vector<std::pair<const char*, Rgba>> kRules = {
        {"coin-g-", {255, 200, 40, 255}},     {"coin-s-", {200, 205, 215, 255}},
        {"coin-r-", {230, 90, 200, 255}},     {"-red", {229, 80, 80, 255}},
        {"-yellow", {250, 210, 60, 255}},     {"-blue", {80, 140, 230, 255}},
        {"-green", {90, 190, 100, 255}},      {"-pink", {245, 150, 190, 255}},
        {"ground-top", {120, 180, 80, 255}},  {"ground-mid", {150, 110, 70, 255}},
        {"ground-left", {110, 170, 75, 255}}, {"ground-right", {110, 170, 75, 255}}};
    for (const auto& [word, c] : kRules) {
        if (name.find(word) != std::string::npos) {
            colour = c;
            return true;
        }
    }
    return false;
}

// Items and visits are recognised by the start of the file name, after the folder and .png are
// cut: items/item-fish.png is tested as item-fish. This is stricter than styleFor, which accepts
// the word anywhere.
ArtDrawer ArtPainter::drawerFor(const ArtSpec& spec) {
    // Items, visits and portraits keep their look wherever a table rule puts them.
    const std::string file = ArtManifest::defaultLabel(spec.name);
    // rfind with position 0 can match only at the start, so this is a prefix test. Only the style
    // "box" is overridden; any other style on the spec is kept.
    if (file.rfind("item-", 0) == 0 && spec.style == "box") {
        return drawers::item;
    }
    if (file.rfind("visit-", 0) == 0 && spec.style == "box") {
        return drawers::visit;
    }
    // An unknown style still gets a drawer, so the caller can call the result without checking it.
    const auto it = drawerTable().find(spec.style);
    return it == drawerTable().end() ? drawers::box : it->second;
}

// Draws onto the finished image, in a text colour chosen against the base colour. The order of the
// checks matters: unnamed styles get nothing at all, while the frame dot comes before the size
// check, so frames too small for text can still be told apart.
void ArtPainter::debugName(Image& image, const ArtSpec& spec, Rgba base) {
    const int w = image.width();
    const int h = image.height();
    if (unnamed(spec.style)) {
        return;
    }
    if (spec.count > 1) {
        // A dot that walks along the bottom edge, one step per frame.
        const float step = static_cast<float>(w) / static_cast<float>(spec.count);
        // The radius is 12% of the smaller of step and height, held between 2 and 6 pixels. For a
        // 100 by 100 picture with 4 frames the step is 25 and the radius 3, so frame 0 has its dot
        // from x 9.5 and frame 3 from x 84.5, both 6 pixels wide with their top at y 93.
        const int dot = static_cast<int>(std::clamp(std::min(step, static_cast<float>(h)) * 0.12f, 2.0f, 6.0f));
        image.fillRect(step * (spec.index + 0.5f) - dot, static_cast<float>(h - 2 * dot - 1), 2.0f * dot, 2.0f * dot,
                       Palette::textOn(base));
    }
    // Below 12 pixels either way there is no room for readable letters.
    if (w < 12 || h < 12) {
        return;
    }
    if (spec.style == "sky" || spec.style == "hills" || spec.style == "bushes" || spec.style == "vignette") {
        // Whole-screen rows: the name sits below the middle, clear of the HUD along the top, the controls in
        // the bottom corners and the ground; the rows of one level put theirs side by side.
        const int column = spec.style == "sky" ? 0 : spec.style == "hills" ? 1 : 2;
        // The vignette shares the third column with the bushes, so it takes a different height:
        // for a picture 900 high its name starts at y 360 and theirs at 540, each 75 high.
        const int y = spec.style == "vignette" ? h * 2 / 5 : h * 3 / 5;
        // The columns are a little wider apart than the text is wide. At width 1800 they start at
        // 150, 650 and 1150 and each name has 450 pixels, so names of stacked rows do not run into
        // each other.
        _labels.draw(image, spec.label, w / 12 + column * w * 5 / 18, y, w / 4, h / 12, Palette::textOn(base), 20);
        return;
    }
    // Doubling the height lets a wide, low picture use larger letters than its height alone would
    // give. At 100 by 30 this is min(100, 60) / 5 = 12; at 200 by 200 the result of 40 is cut to
    // 26.
    const int maxSize = std::clamp(std::min(w, h * 2) / 5, 7, 26);
    _labels.draw(image, spec.label, w / 10, h / 10, w - w / 5, h - h / 5, Palette::textOn(base), maxSize);
}

// The order is fixed: the drawer works on the canvas, while all text is written on the image
// copied from it, so anything drawn on the canvas after toImage would be lost.
Image ArtPainter::paint(const ArtSpec& spec) {
    // Keeps at least one pixel each way, so a tiny or zero size still gives the canvas a real
    // surface.
    const int w = std::max(1, spec.pixelWidth());
    const int h = std::max(1, spec.pixelHeight());
    // A colour given in the spec wins; otherwise the palette picks one from the name.
    const Rgba base = spec.hasColour ? spec.colour : Palette::forName(spec.name);
    ArtCanvas canvas(w, h);
    drawerFor(spec)(canvas, spec, base);
    Image image = canvas.toImage();
    if (!spec.caption.empty() && spec.style == "title") {
        // A game title: big letters in the picture's colour with a dark outline.
        const int size = std::max(7, h * 11 / 20);
        const int edge = std::max(2, h / 24);
        const Rgba outline = base.shaded(-0.6f);
        // The outline is the caption itself, stamped at each whole-pixel offset inside a circle of
        // radius edge. The circle test drops the corners of the square, which keeps the outline
        // evenly thick: an edge of 2 uses 13 of the 25 offsets. The number of stamps grows with
        // the square of the edge, and an edge of 10 already takes 317.
        for (int dy = -edge; dy <= edge; ++dy) {
            for (int dx = -edge; dx <= edge; ++dx) {
                if (dx * dx + dy * dy <= edge * edge) {
                    _labels.draw(image, spec.caption, w / 10 + dx, h / 8 + dy, w - w / 5, h - h / 4, outline, size);
                }
            }
        }
        // Must come after the outline stamps, which cover this same area and would otherwise hide
        // the letters. The box is the one used for the stamps at offset zero, so both lay out the
        // text alike.
        _labels.draw(image, spec.caption, w / 10, h / 8, w - w / 5, h - h / 4, base.shaded(0.3f), size);
    } else if (!spec.caption.empty()) {
        // Captions may be larger than debug names: a third of the limiting side instead of a
        // fifth, held between 7 and 40. At 120 by 40 this is min(120, 80) / 3 = 26.
        const int maxSize = std::clamp(std::min(w, h * 2) / 3, 7, 40);
        _labels.draw(image, spec.caption, w / 8, h / 8, w - w / 4, h - h / 4, Palette::textOn(base), maxSize);
    }
    // Comes last, so the name lies on top of the caption. The caption itself does not depend on
    // this switch.
    if (_debugNames) {
        debugName(image, spec, base);
    }
    return image;
}

} // namespace content
