#include "ArtPainter.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

const std::vector<std::string> kStyles = {
    "box",        "button", "frame",      "tile",      "circle",     "coin",  "figure",     "animal",
    "sky",        "hills",  "bushes",     "vignette",  "petal",      "spark", "arrow-left", "arrow-right",
    "arrow-down", "bubble", "lock",       "cursor",    "wheel",      "cabin", "planet",     "rocket",
    "flame",      "window", "photoframe", "ramp-left", "ramp-right", "ghost", "bird",       "cathead",
    "ellipse",    "hump",   "arch",       "dome",      "panel",      "tag",   "star",       "platform",
    "spike",      "spring", "flag",       "sign",      "rocket-up"};

} // namespace

const std::vector<std::string>& ArtPainter::styles() {
    return kStyles;
}

std::string ArtPainter::styleFor(const std::string& name, const std::string& note) {
    // First match wins: the more specific words come first.
    static const std::vector<std::pair<const char*, const char*>> kRules = {
        {"tachie-", "figure"},     {"slope-up", "ramp-right"}, {"slope-down", "ramp-left"},
        {"oneway", "platform"},    {"plank", "platform"},      {"coin-", "coin"},
        {"star-bit", "star"},      {"-star-", "star"},         {"spike", "spike"},
        {"thorn", "spike"},        {"cactus", "spike"},        {"spring", "spring"},
        {"drum", "spring"},        {"bubble", "bubble"},       {"ferris-cabin", "cabin"},
        {"ferris-frame", "wheel"}, {"ferris-hub", "circle"},   {"windmill-", "wheel"},
        {"walker", "animal"},      {"sheep", "animal"},        {"fox-", "animal"},
        {"dinosaur", "animal"},    {"bee-", "bird"},           {"ghost", "ghost"},
        {"ground", "tile"},        {"brick", "tile"},          {"crate", "tile"},
        {"rock", "tile"},          {"wall", "tile"},           {"stone-step", "tile"},
        {"billboard", "sign"},     {"sign-", "sign"},          {"marker", "flag"},
        {"arch-bridge", "arch"},   {"dome", "dome"},           {"cloud", "ellipse"},
        {"tree", "circle"},        {"bush", "ellipse"},        {"photo-frame", "photoframe"},
        {"photo-", "sky"},         {"hill", "hump"},           {"slide", "ramp-right"},
        {"planet", "planet"}};
    for (const auto& [word, style] : kRules) {
        if (name.find(word) != std::string::npos) {
            return style;
        }
    }
    if (note.find("portrait") != std::string::npos) {
        return "figure";
    }
    return "box";
}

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

bool ArtPainter::knownStyle(const std::string& style) {
    return std::find(kStyles.begin(), kStyles.end(), style) != kStyles.end();
}

void ArtPainter::label(Image& image, const ArtSpec& spec, Rgba background, int x, int y, int w, int h) {
    const int maxSize = std::clamp(std::min(w, h * 2) / 5, 7, 26);
    _labels.draw(image, spec.label, x, y, w, h, Palette::textOn(background), maxSize);
}

Image ArtPainter::paint(const ArtSpec& spec) {
    const int w = std::max(1, spec.pixelWidth());
    const int h = std::max(1, spec.pixelHeight());
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    Rgba base = spec.hasColour ? spec.colour : Palette::forName(spec.name);
    if (spec.count > 1 && !spec.hasColour) {
        base = base.shaded(0.25f * spec.index / static_cast<float>(spec.count) - 0.1f);
    }
    const Rgba edge = base.shaded(-0.35f);
    const Rgba light = base.shaded(0.35f);
    const float border = std::max(1.5f, std::min(fw, fh) / 24.0f);
    Image img(w, h);
    const std::string& s = spec.style;
    // The label box: the middle of the art unless a style keeps part of it free.
    int lx = static_cast<int>(border * 2), ly = static_cast<int>(border * 2);
    int lw = w - 2 * lx, lh = h - 2 * ly;
    bool drawLabel = true;

    if (s == "frame" || s == "panel") {
        // Nine-slice frames keep their detail inside the 15-unit corners (30 px), so stretching never smears it.
        const float corner = std::min({fw, fh, 30.0f * 2}) / 2.0f;
        img.fillRoundRect(0, 0, fw, fh, corner * 0.6f, base);
        img.strokeRoundRect(0, 0, fw, fh, corner * 0.6f, std::min(8.0f, corner * 0.3f), edge);
        img.strokeRoundRect(10, 10, fw - 20, fh - 20, corner * 0.35f, 2.0f, light);
        // A label in the middle would be stretched across every box the frame makes.
        drawLabel = false;
    } else if (s == "button" || s == "tag") {
        const float r = std::min(fw, fh) * 0.22f;
        img.fillRoundRect(0, 0, fw, fh, r, base);
        img.fillRoundRect(border, border, fw - 2 * border, fh * 0.45f, r * 0.8f, light.withAlpha(110));
        img.strokeRoundRect(0, 0, fw, fh, r, border, edge);
        if (s == "tag") {
            img.fillEllipse(fw * 0.1f, fh * 0.5f, fh * 0.08f, fh * 0.08f, edge);
        }
    } else if (s == "tile" || s == "platform") {
        const float top = s == "platform" ? fh * 0.45f : fh;
        img.fillRect(0, 0, fw, top, base);
        img.fillRect(0, 0, fw, std::max(2.0f, top * 0.18f), light);
        img.strokeRoundRect(0, 0, fw, top, 0, border, edge);
        ly = 0;
        lh = static_cast<int>(top);
    } else if (s == "circle" || s == "coin" || s == "star") {
        const float r = std::min(fw, fh) / 2;
        img.fillEllipse(fw / 2, fh / 2, r, r, base);
        img.strokeEllipse(fw / 2, fh / 2, r, r, border, edge);
        if (s == "coin") {
            img.strokeEllipse(fw / 2, fh / 2, r * 0.68f, r * 0.68f, border, light);
        }
        if (s == "star") {
            std::vector<std::pair<float, float>> pts;
            for (int i = 0; i < 10; ++i) {
                const float a = -kPi / 2 + i * kPi / 5;
                const float rr = (i % 2 == 0 ? 0.8f : 0.38f) * r;
                pts.emplace_back(fw / 2 + rr * std::cos(a), fh / 2 + rr * std::sin(a));
            }
            img.fillPolygon(pts, light);
        }
        lx = static_cast<int>(fw / 2 - r * 0.7f);
        lw = static_cast<int>(r * 1.4f);
    } else if (s == "figure") {
        img.fillEllipse(fw / 2, fh * 0.72f, fw * 0.42f, fh * 0.28f, base);
        img.fillEllipse(fw / 2, fh * 0.3f, fw * 0.3f, fh * 0.22f, light);
        img.strokeEllipse(fw / 2, fh * 0.3f, fw * 0.3f, fh * 0.22f, border, edge);
        img.fillEllipse(fw * 0.4f, fh * 0.27f, fw * 0.03f, fw * 0.03f, edge);
        img.fillEllipse(fw * 0.6f, fh * 0.27f, fw * 0.03f, fw * 0.03f, edge);
        ly = static_cast<int>(fh * 0.55f);
        lh = static_cast<int>(fh * 0.4f);
    } else if (s == "animal" || s == "bird" || s == "ghost") {
        const float bodyY = s == "ghost" ? fh * 0.45f : fh * 0.6f;
        img.fillEllipse(fw * 0.5f, bodyY, fw * 0.42f, fh * 0.33f, base);
        img.fillEllipse(fw * 0.8f, fh * 0.35f, fw * 0.17f, fh * 0.2f, base);
        img.fillEllipse(fw * 0.85f, fh * 0.32f, fw * 0.03f, fw * 0.03f, edge);
        if (s == "bird") {
            // The wing flaps with the frame number.
            const float lift = std::sin(spec.index * kPi / 2.0f) * fh * 0.3f;
            img.fillPolygon({{fw * 0.3f, fh * 0.55f}, {fw * 0.6f, fh * 0.55f}, {fw * 0.4f, fh * 0.5f - lift}}, edge);
        } else if (s == "animal") {
            for (int leg = 0; leg < 4; ++leg) {
                const float x = fw * (0.22f + 0.17f * leg) + (leg % 2 ? 1.0f : -1.0f) * (spec.index % 2) * fw * 0.03f;
                img.fillRect(x, fh * 0.8f, fw * 0.06f, fh * 0.2f, edge);
            }
        }
        lx = static_cast<int>(fw * 0.12f);
        lw = static_cast<int>(fw * 0.6f);
        ly = static_cast<int>(bodyY - fh * 0.2f);
        lh = static_cast<int>(fh * 0.4f);
    } else if (s == "cathead") {
        img.fillPolygon({{fw * 0.12f, fh * 0.45f}, {fw * 0.18f, 0}, {fw * 0.42f, fh * 0.3f}}, base.shaded(-0.1f));
        img.fillPolygon({{fw * 0.88f, fh * 0.45f}, {fw * 0.82f, 0}, {fw * 0.58f, fh * 0.3f}}, base.shaded(-0.1f));
        img.fillEllipse(fw / 2, fh * 0.6f, fw * 0.45f, fh * 0.38f, base);
        img.strokeEllipse(fw / 2, fh * 0.6f, fw * 0.45f, fh * 0.38f, border, edge);
        img.fillEllipse(fw / 2, fh * 0.72f, fw * 0.06f, fh * 0.04f, Rgba{220, 90, 110, 255});
        drawLabel = false;
    } else if (s == "hump" || s == "arch" || s == "dome") {
        // Outlines that follow the body shapes of these kinds (manifest/shapes.txt), so what the cat stands on
        // is what it sees.
        if (s == "hump") {
            img.fillPolygon({{0, fh},
                             {fw * 0.25f, fh * 0.333f},
                             {fw * 0.375f, 0},
                             {fw * 0.625f, 0},
                             {fw * 0.75f, fh * 0.333f},
                             {fw, fh}},
                            base);
        } else if (s == "arch") {
            img.fillPolygon({{0, fh * 0.75f},
                             {fw * 0.25f, fh * 0.1667f},
                             {fw * 0.5f, 0},
                             {fw * 0.75f, fh * 0.1667f},
                             {fw, fh * 0.75f},
                             {fw, fh},
                             {fw * 0.75f, fh * 0.375f},
                             {fw * 0.5f, fh * 0.2083f},
                             {fw * 0.25f, fh * 0.375f},
                             {0, fh}},
                            base);
        } else {
            img.fillEllipse(fw / 2, fh / 2, fw / 2, fh / 2, base);
            img.fillRect(0, fh / 2, fw, fh / 2, base.shaded(-0.1f));
        }
        ly = static_cast<int>(fh * 0.5f), lh = static_cast<int>(fh * 0.45f);
    } else if (s == "ellipse") {
        img.fillEllipse(fw / 2, fh / 2, fw / 2 - border, fh / 2 - border, base);
        img.strokeEllipse(fw / 2, fh / 2, fw / 2 - border, fh / 2 - border, border, edge);
    } else if (s == "sky") {
        for (int y = 0; y < h; ++y) {
            img.fillRect(0, static_cast<float>(y), fw, 1, base.shaded(0.5f * y / fh - 0.2f));
        }
        lx = 20, ly = 10, lw = w / 3, lh = h / 8;
    } else if (s == "hills") {
        std::vector<std::pair<float, float>> pts = {{0, fh}};
        const uint32_t seed = Palette::hash(spec.name);
        for (int i = 0; i <= 8; ++i) {
            const float bump = static_cast<float>((seed >> (i * 3)) % 8u) / 8.0f;
            pts.emplace_back(fw * i / 8.0f, fh * (0.45f + 0.2f * bump));
        }
        pts.emplace_back(fw, fh);
        img.fillPolygon(pts, base.withAlpha(235));
        lx = 20, ly = static_cast<int>(fh * 0.7f), lw = w / 3, lh = h / 8;
    } else if (s == "bushes") {
        for (int i = 0; i < 7; ++i) {
            const float cx = fw * (i + 0.5f) / 7.0f;
            img.fillEllipse(cx, fh * 0.93f, fw / 10.0f, fh * (0.1f + 0.03f * (i % 3)), base);
        }
        img.fillRect(0, fh * 0.93f, fw, fh * 0.07f, edge);
        lx = 20, ly = static_cast<int>(fh * 0.88f), lw = w / 3, lh = h / 12;
    } else if (s == "vignette") {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) / fw * 2 - 1;
                const float dy = (y + 0.5f) / fh * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy) / 1.41421356f;
                const float a = std::clamp((d - 0.6f) / 0.4f, 0.0f, 1.0f);
                img.set(x, y, base.withAlpha(static_cast<uint8_t>(std::lround(a * 150))));
            }
        }
        lx = 20, ly = h - 30, lw = w / 3, lh = 24;
    } else if (s == "petal") {
        img.fillEllipse(fw / 2, fh / 2, fw * 0.45f, fh * 0.3f, base);
        img.fillEllipse(fw * 0.42f, fh * 0.45f, fw * 0.15f, fh * 0.1f, light);
        drawLabel = false;
    } else if (s == "spark") {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) / fw * 2 - 1;
                const float dy = (y + 0.5f) / fh * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                img.set(x, y, Rgba{255, 255, 255, static_cast<uint8_t>(std::lround(a * a * 255))});
            }
        }
        drawLabel = false;
    } else if (s == "arrow-left" || s == "arrow-right" || s == "arrow-down") {
        img.fillRoundRect(0, 0, fw, fh, std::min(fw, fh) * 0.25f, base.withAlpha(200));
        std::vector<std::pair<float, float>> tri;
        if (s == "arrow-left") {
            tri = {{fw * 0.2f, fh * 0.5f}, {fw * 0.75f, fh * 0.2f}, {fw * 0.75f, fh * 0.8f}};
        } else if (s == "arrow-right") {
            tri = {{fw * 0.8f, fh * 0.5f}, {fw * 0.25f, fh * 0.2f}, {fw * 0.25f, fh * 0.8f}};
        } else {
            tri = {{fw * 0.5f, fh * 0.85f}, {fw * 0.15f, fh * 0.25f}, {fw * 0.85f, fh * 0.25f}};
        }
        img.fillPolygon(tri, edge);
        drawLabel = fw >= 48;
    } else if (s == "bubble") {
        img.fillRoundRect(0, 0, fw, fh * 0.8f, fh * 0.2f, base);
        img.strokeRoundRect(0, 0, fw, fh * 0.8f, fh * 0.2f, border, edge);
        img.fillPolygon({{fw * 0.35f, fh * 0.78f}, {fw * 0.55f, fh * 0.78f}, {fw * 0.4f, fh}}, base);
        lh = static_cast<int>(fh * 0.8f) - 2 * ly;
    } else if (s == "lock") {
        // The shackle opens as the frame number grows (the unlock animation).
        const float open = spec.count > 1 ? static_cast<float>(spec.index) / (spec.count - 1) : 0.0f;
        img.strokeEllipse(fw / 2, fh * (0.38f - 0.2f * open), fw * 0.25f, fh * 0.25f, border * 2, edge);
        img.fillRoundRect(fw * 0.15f, fh * 0.4f, fw * 0.7f, fh * 0.55f, fw * 0.1f,
                          base.withAlpha(static_cast<uint8_t>(255 - 155 * open)));
        ly = static_cast<int>(fh * 0.45f);
        lh = static_cast<int>(fh * 0.45f);
    } else if (s == "cursor") {
        img.fillPolygon({{fw * 0.5f, fh},
                         {fw * 0.1f, fh * 0.45f},
                         {fw * 0.35f, fh * 0.45f},
                         {fw * 0.35f, 0},
                         {fw * 0.65f, 0},
                         {fw * 0.65f, fh * 0.45f},
                         {fw * 0.9f, fh * 0.45f}},
                        base);
        drawLabel = false;
    } else if (s == "wheel") {
        const float r = std::min(fw, fh) / 2 - border;
        img.strokeEllipse(fw / 2, fh / 2, r, r, border * 2, edge);
        for (int i = 0; i < 10; ++i) {
            const float a = i * kPi / 5;
            img.drawLine(fw / 2, fh / 2, fw / 2 + r * std::cos(a), fh / 2 + r * std::sin(a), border, base);
        }
        img.fillEllipse(fw / 2, fh / 2, r * 0.15f, r * 0.15f, edge);
        lx = static_cast<int>(fw / 2 - r * 0.5f), lw = static_cast<int>(r), ly = static_cast<int>(fh / 2 + r * 0.2f);
        lh = static_cast<int>(r * 0.4f);
    } else if (s == "cabin") {
        img.fillRect(fw * 0.47f, 0, fw * 0.06f, fh * 0.3f, edge);
        img.fillRoundRect(0, fh * 0.3f, fw, fh * 0.7f, fw * 0.15f, base);
        img.strokeRoundRect(0, fh * 0.3f, fw, fh * 0.7f, fw * 0.15f, border, edge);
        ly = static_cast<int>(fh * 0.35f), lh = static_cast<int>(fh * 0.6f);
    } else if (s == "planet") {
        const float r = std::min(fw, fh) * 0.38f;
        img.fillEllipse(fw / 2, fh / 2, r, r, base);
        img.fillEllipse(fw * 0.42f, fh * 0.42f, r * 0.35f, r * 0.25f, light.withAlpha(150));
        img.strokeEllipse(fw / 2, fh / 2, r * 1.3f, r * 0.35f, border, edge);
        lx = static_cast<int>(fw / 2 - r), lw = static_cast<int>(2 * r);
    } else if (s == "rocket") {
        img.fillPolygon(
            {{0, fh * 0.2f}, {fw * 0.7f, fh * 0.2f}, {fw, fh * 0.5f}, {fw * 0.7f, fh * 0.8f}, {0, fh * 0.8f}}, base);
        img.fillEllipse(fw * 0.65f, fh * 0.5f, fh * 0.12f, fh * 0.12f, light);
        img.fillPolygon({{0, 0}, {fw * 0.25f, fh * 0.2f}, {0, fh * 0.35f}}, edge);
        img.fillPolygon({{0, fh}, {fw * 0.25f, fh * 0.8f}, {0, fh * 0.65f}}, edge);
        lx = static_cast<int>(fw * 0.05f), lw = static_cast<int>(fw * 0.55f);
        ly = static_cast<int>(fh * 0.25f), lh = static_cast<int>(fh * 0.5f);
    } else if (s == "rocket-up") {
        // Nose up, fins at the bottom: the planet map's rocket lands and leaves standing.
        img.fillPolygon(
            {{fw * 0.25f, fh}, {fw * 0.25f, fh * 0.3f}, {fw * 0.5f, 0}, {fw * 0.75f, fh * 0.3f}, {fw * 0.75f, fh}},
            base);
        img.fillEllipse(fw * 0.5f, fh * 0.32f, fw * 0.1f, fw * 0.1f, light);
        img.fillPolygon({{0, fh}, {fw * 0.25f, fh * 0.6f}, {fw * 0.25f, fh}}, edge);
        img.fillPolygon({{fw, fh}, {fw * 0.75f, fh * 0.6f}, {fw * 0.75f, fh}}, edge);
        lx = static_cast<int>(fw * 0.25f), lw = static_cast<int>(fw * 0.5f);
        ly = static_cast<int>(fh * 0.45f), lh = static_cast<int>(fh * 0.45f);
    } else if (s == "flame") {
        img.fillEllipse(fw / 2, fh / 2, fw / 2, fh / 2, base.withAlpha(220));
        img.fillEllipse(fw * 0.6f, fh / 2, fw * 0.25f, fh * 0.25f, light);
        drawLabel = false;
    } else if (s == "window" || s == "photoframe") {
        const float band = s == "window" ? std::min(fw, fh) * 0.08f : std::min(fw, fh) * 0.06f;
        if (s == "window") {
            img.fillRect(0, 0, fw, fh, Rgba{150, 200, 240, 255});
            img.fillRect(fw / 2 - band / 2, 0, band, fh, base);
            img.fillRect(0, fh / 2 - band / 2, fw, band, base);
        }
        img.strokeRoundRect(0, 0, fw, fh, band, band, base);
        ly = static_cast<int>(fh - band * 3), lh = static_cast<int>(band * 2.5f);
    } else if (s == "ramp-left" || s == "ramp-right") {
        if (s == "ramp-left") {
            img.fillPolygon({{0, 0}, {fw, fh}, {0, fh}}, base);
        } else {
            img.fillPolygon({{fw, 0}, {fw, fh}, {0, fh}}, base);
        }
        ly = static_cast<int>(fh * 0.6f), lh = static_cast<int>(fh * 0.35f);
    } else if (s == "spike") {
        img.fillRect(0, fh * 0.75f, fw, fh * 0.25f, edge);
        const int teeth = std::max(2, w / 16);
        for (int i = 0; i < teeth; ++i) {
            const float x0 = fw * i / teeth;
            const float x1 = fw * (i + 1) / teeth;
            img.fillPolygon({{x0, fh * 0.8f}, {(x0 + x1) / 2, fh * 0.1f}, {x1, fh * 0.8f}}, base);
        }
        ly = static_cast<int>(fh * 0.75f), lh = static_cast<int>(fh * 0.25f);
    } else if (s == "spring") {
        img.fillRect(0, fh * 0.8f, fw, fh * 0.2f, edge);
        for (int i = 0; i < 3; ++i) {
            img.strokeEllipse(fw / 2, fh * (0.3f + 0.17f * i), fw * 0.4f, fh * 0.08f, border, base.shaded(-0.1f));
        }
        img.fillRoundRect(0, 0, fw, fh * 0.25f, fh * 0.1f, base);
        ly = 0, lh = static_cast<int>(fh * 0.25f);
    } else if (s == "flag" || s == "sign") {
        img.fillRect(fw * 0.45f, fh * 0.1f, fw * 0.1f, fh * 0.9f, edge);
        if (s == "flag") {
            img.fillPolygon({{fw * 0.55f, fh * 0.1f}, {fw, fh * 0.25f}, {fw * 0.55f, fh * 0.4f}}, base);
        } else {
            img.fillRoundRect(0, 0, fw, fh * 0.55f, fw * 0.08f, base);
            img.strokeRoundRect(0, 0, fw, fh * 0.55f, fw * 0.08f, border, edge);
        }
        ly = 0, lh = static_cast<int>(fh * 0.5f);
    } else {
        const float r = std::min(fw, fh) * 0.15f;
        img.fillRoundRect(0, 0, fw, fh, r, base);
        img.strokeRoundRect(0, 0, fw, fh, r, border, edge);
    }

    if (spec.count > 1) {
        // A dot that walks along the bottom edge, one step per frame.
        const float step = fw / static_cast<float>(spec.count);
        const float dot = std::clamp(std::min(step, fh) * 0.12f, 2.0f, 6.0f);
        img.fillEllipse(step * (spec.index + 0.5f), fh - dot - 1, dot, dot, Palette::textOn(base));
    }
    if (drawLabel && lw > 4 && lh > 4) {
        label(img, spec, base, lx, ly, lw, lh);
    }
    return img;
}

} // namespace content
