/*
 * Generates a complete Spine character from constants and the item table: a JSON rig, an atlas
 * text and the page image they share. build gathers one list of attachments, the fixed body parts
 * first and then the clothes, and that list feeds both halves: the painting and packing of the
 * page, and the skin in the JSON. Names tie the parts together, since an attachment's name is also
 * its atlas region and the value used in the set-up pose and the eye timelines. The files are
 * written last, so a packing failure leaves none of them.
 */
#include "SkeletonBuilder.h"

#include "ArtManifest.h"
#include "Palette.h"
#include "PngEncoder.h"
#include "SheetPacker.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <functional>
#include <map>
#include <vector>

namespace content {

namespace {

// Skeleton units per atlas pixel: the page stays small while the attachments keep the rig's size.
constexpr float kUnitsPerPixel = 4.0f;

// One picture hung in a slot. x and y place its centre relative to the slot's bone, and sizes are
// in skeleton units, so dividing by kUnitsPerPixel gives atlas pixels: the body's 440 x 640
// becomes 110 x 160.
struct Attachment {
    std::string slot;
    std::string name;
    float x = 0;
    float y = 0;
    float width = 0; // skeleton units
    float height = 0;
    std::string style;
    Rgba colour;
    bool hasColour = false;
};

// A joint of the rig, positioned relative to its parent; a null parent marks the root, for which
// no position is written.
struct Bone {
    const char* name;
    const char* parent;
    float x;
    float y;
};

// Parents come first, as the format requires.
const Bone kBones[] = {{"root", nullptr, 0, 0},      {"hip", "root", 0, 0},           {"body", "hip", 0, 0},
                       {"head", "body", 0, 600},     {"arm-left", "body", -200, 520}, {"arm-right", "body", 200, 520},
                       {"leg-left", "hip", -90, 20}, {"leg-right", "hip", 90, 20},    {"tail", "hip", -170, 120}};

// Ties a drawing layer to the bone that moves it. An attachment or set-up entry whose slot is not
// listed in kSlots never reaches the JSON.
struct Slot {
    const char* name;
    const char* bone;
};

// Back to front.
const Slot kSlots[] = {{"tail", "tail"},
                       {"leg-left", "leg-left"},
                       {"other-left", "leg-left"},
                       {"arm-left", "arm-left"},
                       {"body", "body"},
                       {"other-neck", "body"},
                       {"head", "head"},
                       {"eyes", "head"},
                       {"other-hat", "head"},
                       {"leg-right", "leg-right"},
                       {"other-right", "leg-right"},
                       {"arm-right", "arm-right"}};

constexpr Rgba kFur = {240, 170, 90, 255};

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void key(Writer& w, const char* k) {
    w.Key(k);
}

void number(Writer& w, const char* k, double v) {
    w.Key(k);
    w.Double(v);
}

// One timeline key: {"time": t, <field>: v, ...}.
void timelineKey(Writer& w, double time, std::initializer_list<std::pair<const char*, double>> values) {
    w.StartObject();
    number(w, "time", time);
    for (const auto& [k, v] : values) {
        number(w, k, v);
    }
    w.EndObject();
}

// Each callback writes the inside of its JSON object, which build opens and closes. bones must be
// set; a null slots leaves that section out, so the slots keep their set-up attachments.
struct Animation {
    const char* name;
    std::function<void(Writer&)> bones;
    std::function<void(Writer&)> slots;
};

// Writes a bone's whole entry from {time in seconds, angle in degrees} keys, the angles being
// relative to the set-up pose. Call it once per bone in an animation, as a second call would
// repeat the bone's JSON key.
void rotate(Writer& w, const char* bone, std::initializer_list<std::pair<double, double>> keys) {
    key(w, bone);
    w.StartObject();
    key(w, "rotate");
    w.StartArray();
    for (const auto& [t, a] : keys) {
        timelineKey(w, t, {{"angle", a}});
    }
    w.EndArray();
    w.EndObject();
}

void translate(Writer& w, const char* bone, std::initializer_list<std::tuple<double, double, double>> keys,
               std::initializer_list<std::pair<double, double>> rotation = {}) {
    // Movement and rotation of the same bone must share one object, which is why translate takes
    // the rotation keys too instead of leaving them to a rotate call.
    key(w, bone);
    w.StartObject();
    key(w, "translate");
    w.StartArray();
    for (const auto& [t, x, y] : keys) {
        timelineKey(w, t, {{"x", x}, {"y", y}});
    }
    w.EndArray();
    if (rotation.size() > 0) {
        key(w, "rotate");
        w.StartArray();
        for (const auto& [t, a] : rotation) {
            timelineKey(w, t, {{"angle", a}});
        }
        w.EndArray();
    }
    w.EndObject();
}

// Switches the picture in the "eyes" slot. The change is instant at each key, and the names must
// match attachments of that slot in build.
void eyes(Writer& w, std::initializer_list<std::pair<double, const char*>> keys) {
    key(w, "eyes");
    w.StartObject();
    key(w, "attachment");
    w.StartArray();
    for (const auto& [t, name] : keys) {
        w.StartObject();
        number(w, "time", t);
        key(w, "name");
        w.String(name);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::vector<Animation> animations() {
    return {
        {"walk",
         [](Writer& w) {
             // Limbs swing in opposition: a left leg at 25 goes with a right leg at -25 and a left
             // arm at -20. First and last keys are equal, so the 0.8-second cycle repeats without
             // a jump.
             rotate(w, "leg-left", {{0, 25}, {0.4, -25}, {0.8, 25}});
             rotate(w, "leg-right", {{0, -25}, {0.4, 25}, {0.8, -25}});
             rotate(w, "arm-left", {{0, -20}, {0.4, 20}, {0.8, -20}});
             rotate(w, "arm-right", {{0, 20}, {0.4, -20}, {0.8, 20}});
             // Two rises per cycle, at 0.2 and 0.6, when the swinging legs pass the upright
             // position.
             translate(w, "hip", {{0, 0, 0}, {0.2, 0, 30}, {0.4, 0, 0}, {0.6, 0, 30}, {0.8, 0, 0}});
             rotate(w, "tail", {{0, 10}, {0.4, -10}, {0.8, 10}});
         },
         nullptr},
        {"idel",
         [](Writer& w) {
             rotate(w, "tail", {{0, 0}, {1.0, 20}, {2.0, 0}});
             rotate(w, "head", {{0, 0}, {1.0, 4}, {2.0, 0}});
             // Moving the body bone carries the head and arms with it, while the legs and tail
             // hang from the hip and do not follow.
             translate(w, "body", {{0, 0, 0}, {1.0, 0, -15}, {2.0, 0, 0}});
         },
         [](Writer& w) {
             eyes(w, {{0, "eyes-open"}, {1.7, "eyes-closed"}, {1.85, "eyes-open"}});
         }},
        {"jump/jump",
         [](Writer& w) {
             rotate(w, "leg-left", {{0, 0}, {0.15, 35}, {0.5, 0}});
             rotate(w, "leg-right", {{0, 0}, {0.15, -35}, {0.5, 0}});
             rotate(w, "arm-left", {{0, 0}, {0.15, -120}, {0.5, 0}});
             rotate(w, "arm-right", {{0, 0}, {0.15, 120}, {0.5, 0}});
             translate(w, "hip", {{0, 0, -40}, {0.15, 0, 40}, {0.5, 0, 0}});
         },
         nullptr},
        {"jump/w-jump",
         [](Writer& w) {
             // One full turn about the hip in steps of 90 degrees. Spine 3.8 takes the shorter way
             // between two rotation keys, so a single step from 0 to -360 would show no turn at
             // all.
             translate(w, "hip", {{0, 0, 0}, {0.25, 0, 500}, {0.5, 0, 0}},
                       {{0, 0}, {0.125, -90}, {0.25, -180}, {0.375, -270}, {0.5, -360}});
             rotate(w, "leg-left", {{0, 0}, {0.25, 60}, {0.5, 0}});
             rotate(w, "leg-right", {{0, 0}, {0.25, -60}, {0.5, 0}});
         },
         nullptr},
        {"fail",
         [](Writer& w) {
             // The last keys do not return to the start: the cat ends 100 units low and turned by
             // 80 degrees.
             translate(w, "hip", {{0, 0, 0}, {0.3, 0, 200}, {0.8, 0, -100}}, {{0, 0}, {0.3, 20}, {0.8, 80}});
             rotate(w, "head", {{0, 0}, {0.8, -25}});
             rotate(w, "arm-left", {{0, 0}, {0.3, -150}, {0.8, -60}});
             rotate(w, "arm-right", {{0, 0}, {0.3, 150}, {0.8, 60}});
         },
         [](Writer& w) {
             eyes(w, {{0, "eyes-closed"}});
         }},
        {"sit",
         [](Writer& w) {
             translate(w, "hip", {{0, 0, 0}, {0.3, 0, -200}, {0.6, 0, -200}});
             rotate(w, "leg-left", {{0, 0}, {0.3, -80}, {0.6, -80}});
             rotate(w, "leg-right", {{0, 0}, {0.3, -80}, {0.6, -80}});
         },
         nullptr},
        {"ride",
         [](Writer& w) {
             translate(w, "hip", {{0, 0, -120}, {0.3, 0, -60}, {0.6, 0, -120}});
             rotate(w, "leg-left", {{0, -70}, {0.6, -70}});
             rotate(w, "leg-right", {{0, 70}, {0.6, 70}});
             rotate(w, "arm-left", {{0, -40}, {0.3, -60}, {0.6, -40}});
             rotate(w, "arm-right", {{0, 40}, {0.3, 60}, {0.6, 40}});
         },
         nullptr},
        {"wash face",
         [](Writer& w) {
             // The arm wipes between 150 and 120 from 0.3 to 1.5, the same span in which the eyes
             // are closed.
             rotate(w, "arm-right", {{0, 0}, {0.3, 150}, {0.6, 120}, {0.9, 150}, {1.2, 120}, {1.5, 150}, {2.0, 0}});
             rotate(w, "head", {{0, 0}, {0.3, -10}, {1.5, -10}, {2.0, 0}});
         },
         [](Writer& w) {
             eyes(w, {{0, "eyes-open"}, {0.3, "eyes-closed"}, {1.5, "eyes-open"}});
         }},
        {"licked hand",
         [](Writer& w) {
             rotate(w, "arm-left", {{0, 0}, {0.4, -130}, {1.6, -130}, {2.0, 0}});
             rotate(w, "head", {{0, 0}, {0.4, 15}, {0.8, 10}, {1.2, 15}, {1.6, 10}, {2.0, 0}});
         },
         nullptr},
        {"eat cookie",
         [](Writer& w) {
             // Three bites, with the head at -12 at 0.25, 0.75 and 1.25; the arms come down only
             // after the last, from 1.5.
             rotate(w, "head", {{0, 0}, {0.25, -12}, {0.5, 0}, {0.75, -12}, {1.0, 0}, {1.25, -12}, {1.5, 0}, {2.0, 0}});
             rotate(w, "arm-left", {{0, 0}, {0.25, -90}, {1.5, -90}, {2.0, 0}});
             rotate(w, "arm-right", {{0, 0}, {0.25, 90}, {1.5, 90}, {2.0, 0}});
         },
         nullptr},
        {"sleep",
         [](Writer& w) {
             // Hip and legs begin where "sit" ends, at -200 and -80, so those parts do not jump
             // when this follows it.
             translate(w, "hip", {{0, 0, -200}, {2.5, 0, -215}, {5.0, 0, -200}});
             rotate(w, "head", {{0, 20}, {2.5, 25}, {5.0, 20}});
             rotate(w, "leg-left", {{0, -80}, {5.0, -80}});
             rotate(w, "leg-right", {{0, -80}, {5.0, -80}});
             rotate(w, "tail", {{0, 60}, {5.0, 60}});
         },
         [](Writer& w) {
             eyes(w, {{0, "eyes-closed"}});
         }},
    };
}

} // namespace

bool SkeletonBuilder::build() {
    // The cat itself.
    std::vector<Attachment> attachments = {
        {"tail", "tail", -130, 0, 300, 120, "cat", kFur, true},
        {"leg-left", "leg-left", 0, -190, 130, 360, "cat", kFur.shaded(-0.1f), true},
        {"leg-right", "leg-right", 0, -190, 130, 360, "cat", kFur, true},
        {"arm-left", "arm-left", 0, -150, 110, 320, "cat", kFur.shaded(-0.1f), true},
        {"arm-right", "arm-right", 0, -150, 110, 320, "cat", kFur, true},
        {"body", "body", 0, 300, 440, 640, "cat", kFur, true},
        {"head", "head", 0, 250, 540, 480, "cathead", kFur, true},
        {"eyes", "eyes-open", 60, 260, 260, 90, "cat", {40, 40, 60, 255}, true},
        {"eyes", "eyes-closed", 60, 260, 260, 30, "cat", {40, 40, 60, 255}, true},
    };
    // Clothes: sizes from the tables' attachment list when it gives them.
    std::map<std::string, std::pair<int, int>> listedSize;
    for (const TableScan::ListedPicture& p : _tables.listedPictures()) {
        if (p.place == TableScan::ListedPicture::Place::Attachment) {
            // If a name is listed twice, the last size wins.
            listedSize[p.name] = {p.pixelWidth, p.pixelHeight};
        }
    }
    std::map<std::string, std::string> setup = {
        {"tail", "tail"},           {"leg-left", "leg-left"}, {"leg-right", "leg-right"}, {"arm-left", "arm-left"},
        {"arm-right", "arm-right"}, {"body", "body"},         {"head", "head"},           {"eyes", "eyes-open"}};
    // pw and ph are fallback sizes in atlas pixels, used when the tables list none for this name.
    // The hat's 120 x 90 becomes 480 x 360 skeleton units.
    const auto addClothes = [&](const std::string& slot, const std::string& name, float x, float y, int pw, int ph) {
        const auto it = listedSize.find(name);
        if (it != listedSize.end()) {
            pw = it->second.first;
            ph = it->second.second;
        }
        attachments.push_back(
            {slot, name, x, y, pw * kUnitsPerPixel, ph * kUnitsPerPixel, "clothes", Palette::forName(name), false});
    };
    for (const TableScan::Clothes& c : _tables.clothes()) {
        // Four characters are cut off below as the extension, so a name no longer than that would
        // leave an empty base.
        if (c.picture.size() <= 4) {
            _report.warning("misc/item.json", "clothes item " + std::to_string(c.id) + " has no picture name");
            continue;
        }
        const std::string base = c.picture.substr(0, c.picture.size() - 4);
        if (c.typeCode == 6) {
            addClothes("other-hat", base, 0, 500, 120, 90);
        } else if (c.typeCode == 8) {
            addClothes("other-neck", base, 0, 600, 100, 50);
        } else {
            // Every type other than 6 and 8 is treated as a pair, with one picture per side.
            addClothes("other-left", base + "-left", 0, -285, 60, 40);
            addClothes("other-right", base + "-right", 0, -285, 60, 40);
        }
        const char* defaults[][2] = {{"30000", "other-hat"}, {"30002", "other-neck"}, {"30001", "other-left"}};
        for (const auto& d : defaults) {
            if (std::to_string(c.id) == d[0]) {
                // Type 7 has no attachment called plain base, only the two sided ones, so both
                // slots must be set.
                setup[d[1]] = c.typeCode == 7 ? base + "-left" : base;
                if (c.typeCode == 7) {
                    setup["other-right"] = base + "-right";
                }
            }
        }
    }

    // Atlas page.
    std::vector<SheetPacker::Item> items;
    std::map<std::string, Image> painted;
    for (const Attachment& a : attachments) {
        ArtSpec spec;
        spec.name = a.name;
        spec.width = a.width / kUnitsPerPixel / ArtSpec::kPixelsPerUnit;
        spec.height = a.height / kUnitsPerPixel / ArtSpec::kPixelsPerUnit;
        spec.style = a.style;
        spec.colour = a.colour;
        spec.hasColour = a.hasColour;
        // rfind with position 0 tests for the prefix, so only clothes get a label.
        spec.label = a.slot.rfind("other-", 0) == 0 ? ArtManifest::defaultLabel(a.name) : "";
        Image image = _painter.paint(spec);
        items.push_back({a.name, image.width(), image.height(), 0, 0});
        painted.emplace(a.name, std::move(image));
    }
    int pageWidth = 0;
    int pageHeight = 0;
    if (!SheetPacker::pack(items, pageWidth, pageHeight)) {
        _report.error(kAtlasFile, "the skeleton's attachments do not fit on one page");
        return false;
    }
    Image page(pageWidth, pageHeight);
    std::map<std::string, const SheetPacker::Item*> placed;
    for (const SheetPacker::Item& item : items) {
        page.copyFrom(painted.at(item.name), item.x, item.y);
        // Keeps pointers into items, so the vector must stay unchanged until the atlas text is
        // done.
        placed[item.name] = &item;
    }
    // The page is named without its directory and must agree with kPageFile.
    std::string atlas = "\nmain2.png\nsize: " + std::to_string(pageWidth) + "," + std::to_string(pageHeight) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const auto& [name, item] : placed) {
        // Pictures are packed whole and untrimmed, so orig repeats size and the offset is zero.
        const std::string w = std::to_string(item->width);
        const std::string h = std::to_string(item->height);
        atlas += name + "\n  rotate: false\n  xy: " + std::to_string(item->x) + ", " + std::to_string(item->y) +
                 "\n  size: " + w + ", " + h + "\n  orig: " + w + ", " + h + "\n  offset: 0, 0\n  index: -1\n";
    }

    // Skeleton JSON.
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    w.StartObject();
    key(w, "skeleton");
    w.StartObject();
    key(w, "hash");
    w.String("koboru-cat");
    key(w, "spine");
    w.String("3.8.99");
    number(w, "x", -300);
    // The lower edge of the feet: the leg bone sits at 20, the picture's centre 190 below it and
    // its edge another half of 360 down, so 20 - 190 - 180 = -350.
    number(w, "y", -350);
    number(w, "width", 600);
    number(w, "height", 1540);
    key(w, "images");
    w.String("./");
    key(w, "audio");
    w.String("");
    w.EndObject();
    key(w, "bones");
    w.StartArray();
    for (const Bone& b : kBones) {
        w.StartObject();
        key(w, "name");
        w.String(b.name);
        if (b.parent) {
            key(w, "parent");
            w.String(b.parent);
            number(w, "x", b.x);
            number(w, "y", b.y);
        }
        w.EndObject();
    }
    w.EndArray();
    key(w, "slots");
    w.StartArray();
    for (const Slot& s : kSlots) {
        w.StartObject();
        key(w, "name");
        w.String(s.name);
        key(w, "bone");
        w.String(s.bone);
        // A slot without an entry, such as a clothing slot whose starting item is not in the
        // table, starts out empty.
        const auto it = setup.find(s.name);
        if (it != setup.end()) {
            key(w, "attachment");
            w.String(it->second.c_str());
        }
        w.EndObject();
    }
    w.EndArray();
    key(w, "skins");
    w.StartArray();
    w.StartObject();
    key(w, "name");
    w.String("default");
    key(w, "attachments");
    w.StartObject();
    for (const Slot& s : kSlots) {
        // The slot's object is opened at its first attachment, so a slot with none writes nothing.
        // Clothes are stored in table order, and this scan gathers each slot's pictures under a
        // single key.
        bool any = false;
        for (const Attachment& a : attachments) {
            if (a.slot != s.name) {
                continue;
            }
            if (!any) {
                key(w, s.name);
                w.StartObject();
                any = true;
            }
            // No separate path is written, so Spine looks up the atlas region by this name.
            key(w, a.name.c_str());
            w.StartObject();
            number(w, "x", a.x);
            number(w, "y", a.y);
            number(w, "width", a.width);
            number(w, "height", a.height);
            w.EndObject();
        }
        if (any) {
            w.EndObject();
        }
    }
    w.EndObject();
    w.EndObject();
    w.EndArray();
    key(w, "animations");
    w.StartObject();
    for (const Animation& a : animations()) {
        key(w, a.name);
        w.StartObject();
        key(w, "bones");
        w.StartObject();
        a.bones(w);
        w.EndObject();
        if (a.slots) {
            key(w, "slots");
            w.StartObject();
            a.slots(w);
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();

    bool ok = _out.write(kPageFile, PngEncoder::encode(page));
    // Each write runs before ok is consulted, so one failure does not stop the others.
    ok = _out.write(kAtlasFile, atlas) && ok;
    return _out.write(kSkeletonFile, std::string(buffer.GetString()) + "\n") && ok;
}

} // namespace content
