// The catalogue tables: items, levels, physical kinds, visits and dialog properties.

#include "data/ItemHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/Util.h"
#include "engine/base/Json.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Skin.h"
#include "level/LevelGenerator.h"
#include "lint/ContentLinter.h"
#include "lint/JsonSchema.h"
#include "lint/LintRules.h"
#include "lint/MapConventions.h"

#include <utility>

namespace {

using Kind = JsonSchema::Kind;

// A level id goes between these two parts to give its map path: id "abc" is looked for at
// "level/mirrowen/abc.tmx".
constexpr const char* kMapFolder = "level/mirrowen/";
constexpr const char* kMapSuffix = ".tmx";

// The cat's skeleton, dressed by replacing the attachments of four slots of its "default" skin.
constexpr const char* kSkeletonFile = "images/main/main2.json";
// Besides locating the atlas, this path supplies the folder in which CheckSkeleton looks for the
// atlas's page pictures.
constexpr const char* kSkeletonAtlas = "images/main/main2.atlas";
constexpr float kSkeletonScale = 0.5f;

// The planet map is 640 x 360 design units; a level point must sit on it.
constexpr float kPlanetMapWidth = 640.0f;
// Both limits are inclusive, as is zero: a point at (640, 360) passes and one at (641, 10) is
// reported.
constexpr float kPlanetMapHeight = 360.0f;

// The body-shape files the level scene loads, in its order.
constexpr std::array<const char*, 4> kBodyShapeFiles{
    "images/mirrowen/kingdom-of-tapir/object-phy.plist", "images/mirrowen/astronomer/astronomer-phy.plist",
    "images/mirrowen/japandesu/object-phy.plist", "images/mirrowen/prairie/object-phy.plist"};

// The speech bubble of a dialog whose property asks for the item bubble: 13 frames numbered 00 to 12.
constexpr const char* kItemBubblePrefix = "item-click_bubble_";

// The schemas state only the members and their JSON types. Rules about the values, such as which
// type words exist or which ids must resolve, are in the Check methods that run each schema.
const JsonSchema kItemSchema{{"name", Kind::Text},
                             {"type", Kind::Text},
                             {"picture", Kind::Text},
                             {"origin_size", Kind::Number},
                             {"display_size", Kind::Number},
                             {"value", Kind::Integer},
                             {"region", Kind::Text},
                             {"desc", Kind::Text},
                             {"material", Kind::Text},
                             {"material_mall", Kind::Text},
                             {"sell_location", Kind::Text},
                             {"is_drop_from_level", Kind::Boolean},
                             {"collection_book", Kind::Boolean}};

const JsonSchema kLevelSchema{{"section", Kind::Text},
                              {"name", Kind::Text},
                              {"npcid", Kind::Text},
                              {"condition", Kind::Text},
                              {"type", Kind::Text},
                              {"npc1", Kind::Text},
                              {"npc2", Kind::Text},
                              {"npc3", Kind::Text},
                              {"item1", Kind::Text},
                              {"item2", Kind::Text},
                              {"item3", Kind::Text},
                              {"positionX", Kind::Number, true},
                              {"positionY", Kind::Number, true},
                              {"fixed", Kind::Boolean},
                              {"prob1", Kind::Integer},
                              {"prob2", Kind::Integer},
                              {"prob3", Kind::Integer}};

const JsonSchema kPhysicalSchema{{"kbid", Kind::Integer, true},        {"picture", Kind::Text},
                                 {"physical_name", Kind::Text},        {"physics_category_bits", Kind::Integer},
                                 {"physics_mask_bits", Kind::Integer}, {"physics_customize", Kind::Boolean},
                                 {"animation_name", Kind::Text},       {"animation_max_index", Kind::Integer},
                                 {"animation_interval", Kind::Number}};

const JsonSchema kVisitSchema{{"name", Kind::Text},
                              {"picture", Kind::Text},
                              {"desc", Kind::Text},
                              {"visit_1", Kind::Text},
                              {"visit_2", Kind::Text},
                              {"visit_3", Kind::Text},
                              {"collection_condition", Kind::Text}};

const JsonSchema kPropertySchema{
    {"repeat_max", Kind::Integer, true}, {"tmx_layer", Kind::Text}, {"bubble_type", Kind::Text}};

// Built from pointer and length, so a name containing a NUL character is kept whole rather than
// cut at it.
std::string memberName(const rapidjson::Value& name) {
    return {name.GetString(), name.GetStringLength()};
}

} // namespace

// Walks the raw item table, because the loaders do not keep member types. GetObject requires a
// JSON object, so loading must leave _items as one before this runs. A broken rule does not end
// the checks on an item, so one item can give several reports; only an entry that is not an object
// is dropped early.
void ContentLinter::CheckItems() {
    using engine::json::getString;
    for (const auto& m : std::as_const(_items).GetObject()) {
        const std::string id = memberName(m.name);
        const std::string place = "item " + id;
        kItemSchema.Check(m.value, _report, kItemFile, place);
        int numeric = 0;
        // The round trip through std::to_string catches ids that read as a number but are spelled
        // differently: "007" reads as 7, whose text "7" is not the id. Negative numbers survive
        // the round trip, since "-5" gives "-5" again, so they need their own test.
        if (!Util::ReadInt(id, numeric) || numeric < 0 || std::to_string(numeric) != id) {
            _report.Add(kItemFile, place, lint_rule::kItemId,
                        "the id must be plain decimal without sign, leading zeros or spaces; the game looks items "
                        "up by the decimal text of their number");
        }
        // The schema check above has already been handed the entry, whatever its type. The lookups
        // below need an object with members.
        if (!m.value.IsObject()) {
            continue;
        }
        const std::string type = getString(m.value, "type");
        if (ItemHelper::GetItemType(type) == 0) {
            _report.Add(kItemFile, place, lint_rule::kItemType, "type \"" + type + "\" is not a known type word");
        }
        // An item must have a picture, while visits and physical kinds may leave theirs empty. The
        // name is looked up as a sprite frame, not as a file of the pack.
        const std::string picture = getString(m.value, "picture");
        if (picture.empty()) {
            _report.Add(kItemFile, place, lint_rule::kMissingFrame, "has no picture");
        } else {
            RequireFrame(picture, kItemFile, place, "picture");
        }
        // Costs go through the same checker as conditions, which also looks up the item ids in
        // them. It files its own reports, so its result is not needed here; the place names the
        // member at fault.
        CheckCondition(getString(m.value, "material"), kItemFile, place + " material");
        CheckCondition(getString(m.value, "material_mall"), kItemFile, place + " material_mall");
        // Checked in one direction only: a selling place needs a region, but a region without a
        // selling place is accepted.
        if (!getString(m.value, "sell_location").empty() && getString(m.value, "region").empty()) {
            _report.Add(kItemFile, place, lint_rule::kShopList,
                        "is sold at \"" + getString(m.value, "sell_location") +
                            "\" but has no region, so no "
                            "region's list holds it");
        }
    }
}

// Ids and member types come from the raw table, the values from the game's own level table. The
// game's table must therefore already have been replaced by the pack's, or the values checked
// would belong to other content.
void ContentLinter::CheckLevels() {
    using namespace engine::json;
    for (const auto& m : std::as_const(_levels).GetObject()) {
        const std::string id = memberName(m.name);
        const std::string place = "level " + id;
        kLevelSchema.Check(m.value, _report, kLevelFile, place);
        if (!m.value.IsObject()) {
            continue;
        }
        // Taken through the game's loader, so the tests below judge the values the game itself
        // will use for this id.
        const LevelSetting level = LevelSettingHelper::getLevelSetting(id);
        if (level.type != "normal" && level.type != "shop" && level.type != "craft") {
            _report.Add(kLevelFile, place, lint_rule::kLevelPoint,
                        "type \"" + level.type + "\" is none of normal, shop and craft, so no point is drawn");
        }
        if (level.positionX < 0 || level.positionX > kPlanetMapWidth || level.positionY < 0 ||
            level.positionY > kPlanetMapHeight) {
            _report.Add(kLevelFile, place, lint_rule::kLevelPoint,
                        "position (" + std::to_string(level.positionX) + ", " + std::to_string(level.positionY) +
                            ") is off the 640 x 360 planet map");
        }
        CheckCondition(level.condition, kLevelFile, place + " condition");
        // Shop and craft levels skip the reward check, so their item members may be empty. The
        // loop index gives both the value and the member name in the report: i = 0 stands for
        // item1.
        if (level.type == "normal") {
            const std::string* items[] = {&level.item1, &level.item2, &level.item3};
            for (int i = 0; i < 3; ++i) {
                const std::string& item = *items[i];
                const std::string member = "item" + std::to_string(i + 1);
                if (item.empty()) {
                    _report.Add(kLevelFile, place, lint_rule::kLevelPoint,
                                member + " is empty; the level dialog "
                                         "shows three reward items");
                } else if (!hasItem(item)) {
                    _report.Add(kLevelFile, place, lint_rule::kUnknownItem,
                                member + " \"" + item + "\" is not in " + kItemFile);
                }
            }
        }
        // A fixed level meets the one NPC in npcid, any other level those in npc1 to npc3. They
        // are only registered here; AddStoryNpc keeps the place so that a later check of their
        // dialogs can point back to this level. Ids are passed on even when empty, as for a fixed
        // shop without an npcid, so AddStoryNpc has to cope with an empty id.
        if (level.fixed) {
            if (level.npcid.empty() && level.type == "normal") {
                _report.Add(kLevelFile, place, lint_rule::kLevelPoint, "is fixed but names no npcid");
            }
            AddStoryNpc(level.npcid, kLevelFile, place + " npcid");
        } else {
            AddStoryNpc(level.npc1, kLevelFile, place + " npc1");
            AddStoryNpc(level.npc2, kLevelFile, place + " npc2");
            AddStoryNpc(level.npc3, kLevelFile, place + " npc3");
            // This NPC comes from the level generator and not from the table, so it is added by
            // hand for each level of that section that is not fixed. Using the generator's own
            // constants keeps the lint in step with it.
            if (level.section == Koboru::LevelGenerator::kForcedPlanet) {
                AddStoryNpc(Koboru::LevelGenerator::kForcedNpc, kLevelFile, place + " (trip's forced NPC)");
            }
        }
        const std::string map = kMapFolder + id + kMapSuffix;
        if (!hasFile(map)) {
            _report.Add(kLevelFile, place, lint_rule::kLevelMap,
                        "has no map " + map + ", so the planet map never offers its point");
        }
    }
}

// Works on the raw "info" array, where repeated kinds are still visible. Body shapes are read only
// when the first kind with physics_customize turns up, so a table without such kinds neither loads
// the shape files nor reports them missing.
void ContentLinter::CheckPhysical() {
    using namespace engine::json;
    const rapidjson::Value* info = member(_physical, "info");
    if (info == nullptr || !info->IsArray()) {
        // A document with no members at all is passed over silently; one that has members but no
        // "info" array is reported.
        if (_physical.MemberCount() != 0) {
            _report.Add(kPhysicalFile, "info", lint_rule::kMemberType, "must be an array of kinds");
        }
        return;
    }
    engine::BodyShapeCache shapes;
    bool shapesLoaded = false;
    bool anyShapeFile = false;
    std::set<int> seen;
    for (rapidjson::SizeType i = 0; i < info->Size(); ++i) {
        const rapidjson::Value& entry = (*info)[i];
        // Read ahead of the schema check so that every report on the entry can carry it. The index
        // in the place keeps two entries with the same kbid apart.
        const int kbid = getInt(entry, "kbid");
        const std::string place = "info[" + std::to_string(i) + "] kbid " + std::to_string(kbid);
        kPhysicalSchema.Check(entry, _report, kPhysicalFile, place);
        if (!entry.IsObject()) {
            continue;
        }
        // insert() gives false in second when the kbid was already in the set. The repeated entry
        // still goes through the remaining checks.
        if (!seen.insert(kbid).second) {
            _report.Add(kPhysicalFile, place, lint_rule::kDuplicate, "kind given again; the later entry wins");
        }
        const std::string picture = getString(entry, "picture");
        if (!picture.empty()) {
            RequireFrame(picture, kPhysicalFile, place, "picture");
        }
        const std::string animation = getString(entry, "animation_name");
        if (!animation.empty()) {
            const int frames = getInt(entry, "animation_max_index");
            if (frames < 1) {
                _report.Add(kPhysicalFile, place, lint_rule::kAnimation,
                            "animation \"" + animation + "\" has animation_max_index " + std::to_string(frames) +
                                ", so it has no frames");
            }
            if (getDouble(entry, "animation_interval") <= 0.0) {
                _report.Add(kPhysicalFile, place, lint_rule::kAnimation,
                            "animation \"" + animation + "\" needs an animation_interval above 0 seconds");
            }
            // Frames count from 1, without padding, up to and including the maximum: "walk" with
            // animation_max_index 3 needs walk1.png, walk2.png and walk3.png. With a maximum below
            // 1, reported above, the loop does not run.
            for (int k = 1; k <= frames; ++k) {
                RequireFrame(animation + std::to_string(k) + ".png", kPhysicalFile, place, "animation frame");
            }
        }
        const rapidjson::Value* customize = member(entry, "physics_customize");
        // Only a literal true asks for a body shape. The shape test is the last one for an entry,
        // so a check that concerns every kind has to go above this line.
        if (customize == nullptr || !customize->IsTrue()) {
            continue;
        }
        if (!shapesLoaded) {
            // Set before the files are tried, so a missing file is reported once and not again for
            // each customized kind.
            shapesLoaded = true;
            for (const char* file : kBodyShapeFiles) {
                if (!hasFile(file)) {
                    _report.Add(file, "", lint_rule::kMissingFile, "body shapes of the level scene are missing");
                } else {
                    // The cache gathers the shapes of all files that exist, so a shape may come
                    // from any of them. One file found is enough to turn the shape test on.
                    shapes.addShapesWithFile(file);
                    anyShapeFile = true;
                }
            }
        }
        // Without any shape file every shape is missing; that is reported once above.
        const std::string shape = getString(entry, "physical_name");
        if (anyShapeFile && !shapes.hasShape(shape)) {
            _report.Add(kPhysicalFile, place, lint_rule::kBodyShape,
                        "physical_name \"" + shape + "\" is in none of the four body-shape files");
        }
    }
}

// The picture is optional here and is checked only when given. The three visit strings and the
// collection condition are passed to the same condition checker as item costs and level
// conditions.
void ContentLinter::CheckVisits() {
    using engine::json::getString;
    for (const auto& m : std::as_const(_visits).GetObject()) {
        const std::string place = "visit " + memberName(m.name);
        kVisitSchema.Check(m.value, _report, kVisitFile, place);
        if (!m.value.IsObject()) {
            continue;
        }
        const std::string picture = getString(m.value, "picture");
        if (!picture.empty()) {
            RequireFrame(picture, kVisitFile, place, "picture");
        }
        for (const char* condition : {"visit_1", "visit_2", "visit_3", "collection_condition"}) {
            CheckCondition(getString(m.value, condition), kVisitFile, place + " " + condition);
        }
    }
}

// Checks each dialog's repeatable talks, and notes on the way whether any dialog uses the item
// bubble, whose frames are shared by all of them.
void ContentLinter::CheckPlotProperties() {
    using namespace engine::json;
    bool itemBubble = false;
    for (const auto& m : std::as_const(_properties).GetObject()) {
        const std::string dialog = memberName(m.name);
        const std::string place = "dialog " + dialog;
        kPropertySchema.Check(m.value, _report, kPropertyFile, place);
        if (!m.value.IsObject()) {
            continue;
        }
        const int repeatMax = getInt(m.value, "repeat_max");
        if (repeatMax < 0) {
            _report.Add(kPropertyFile, place, lint_rule::kRepeatMax, "repeat_max is negative");
        }
        // The talk ids are derived from the dialog's name: dialog "abc" with repeat_max 2 needs
        // the talks "abc-r1" and "abc-r2". Zero or a negative count asks for none.
        for (int k = 1; k <= repeatMax; ++k) {
            RequireTalk(dialog + "-r" + std::to_string(k), kPropertyFile, place, "repeatable talk");
        }
        itemBubble = itemBubble || getString(m.value, "bubble_type") == "item";
    }
    // Checked once after the loop, so a missing bubble frame gives one report instead of one for
    // each dialog that uses it. Unlike animation frames, these are numbered from 0.
    if (itemBubble) {
        for (int k = 0; k < map_convention::kBubbleFrames; ++k) {
            RequireFrame(map_convention::numberedFrame(kItemBubblePrefix, k), kPropertyFile, "bubble_type \"item\"",
                         "item bubble frame");
        }
    }
}

// Makes sure every clothes item can be put on the cat. Each early return is a point past which the
// later lookups would have nothing to work on: no files, an unreadable skeleton, no default skin.
// Item names come from the raw item table, so that has to be loaded first.
void ContentLinter::CheckSkeleton() {
    using engine::json::getString;
    const bool files = hasFile(kSkeletonFile) && hasFile(kSkeletonAtlas);
    if (!files) {
        _report.Add(kSkeletonFile, "", lint_rule::kMissingFile,
                    std::string("the cat skeleton and its atlas (") + kSkeletonAtlas + ") are read everywhere");
        return;
    }
    const auto data = engine::SkeletonData::createFromFiles(kSkeletonFile, kSkeletonAtlas, kSkeletonScale);
    if (data->isEmpty()) {
        _report.Add(kSkeletonFile, "", lint_rule::kParse, "the skeleton cannot be read");
        return;
    }
    // Keeps everything up to and including the last slash, here "images/main/", because the atlas
    // names its pages relative to its own folder.
    const std::string atlasFolder = std::string(kSkeletonAtlas).substr(0, std::string(kSkeletonAtlas).rfind('/') + 1);
    for (const engine::AtlasPage& page : data->atlas.getPages()) {
        RequirePicture(atlasFolder + page.name, kSkeletonAtlas, "page " + page.name, "atlas page");
    }
    const engine::Skin* skin = data->getDefaultSkin();
    if (skin == nullptr) {
        _report.Add(kSkeletonFile, "", lint_rule::kSkeleton, "has no \"default\" skin to dress");
        return;
    }
    // Follows the chain from slot to attachment to atlas region and stops at the first broken
    // link, so one item name gives at most one report. The report goes to the file where the link
    // breaks: the skeleton for a missing slot, the item table for a name the skin lacks, the atlas
    // for a missing region.
    const auto require = [&](const std::string& place, const char* slot, const std::string& name) {
        const int index = data->findSlotIndex(slot);
        if (index < 0) {
            _report.Add(kSkeletonFile, place, lint_rule::kSkeleton, std::string("has no slot \"") + slot + "\"");
            return;
        }
        const auto attachment = skin->getAttachment(index, name);
        if (attachment == nullptr) {
            _report.Add(kItemFile, place, lint_rule::kSkeleton,
                        "the default skin has no attachment \"" + name + "\" for slot \"" + slot + "\"");
        } else if (data->atlas.findRegion(attachment->getPath()) == nullptr) {
            // The region is looked up by the attachment's path, which can differ from its name, so
            // the message gives both.
            _report.Add(kSkeletonAtlas, place, lint_rule::kSkeleton,
                        "attachment \"" + name + "\" draws region \"" + attachment->getPath() +
                            "\", which the atlas lacks");
        }
    };
    for (const auto& m : std::as_const(_items).GetObject()) {
        const int type = ItemHelper::GetItemType(getString(m.value, "type"));
        std::string name = getString(m.value, "picture");
        // The length test keeps the subtraction below from wrapping around and leaves at least one
        // character of name: "a.png" becomes "a", while ".png" alone is skipped.
        if (!item_type::isClothes(type) || name.size() <= 4) {
            continue;
        }
        // The attachment is named after the picture without its ".png".
        name.resize(name.size() - 4);
        const std::string place = "item " + memberName(m.name);
        // Hats and neck pieces fill one slot under the plain name. Any other clothes type is worn
        // as a pair: "abc.png" needs "abc-left" in the slot "other-left" and "abc-right" in
        // "other-right", and each side is reported on its own.
        if (type == item_type::kClothesHat) {
            require(place, "other-hat", name);
        } else if (type == item_type::kClothesNeck) {
            require(place, "other-neck", name);
        } else {
            require(place, "other-left", name + "-left");
            require(place, "other-right", name + "-right");
        }
    }
}
