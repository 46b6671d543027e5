// The "event" group of a level map: start, finish and event areas, behaviours, dialogs and set pieces.

#include "data/LevelSettingHelper.h"
#include "engine/io/TMXMapInfo.h"
#include "lint/ContentLinter.h"
#include "lint/LevelMapLinter.h"
#include "lint/LintRules.h"
#include "lint/MapConventions.h"
#include "story/QuestManager.h"

#include <algorithm>

namespace {

using engine::Value;
using Type = Value::Type;
using namespace map_convention;

// The id keeps two objects of one name apart in the report: id 12 named start_point gives `event
// object 12 "start_point"`.
std::string objectPlace(const engine::TMXObjectInfo& object) {
    return "event object " + std::to_string(object.id) + " \"" + object.name + "\"";
}

const Value& property(const engine::ValueMap& properties, const char* name) {
    return engine::tmx::findProperty(properties, name);
}

// Map pixels, as the loader converts object coordinates: points times the whole content scale.
float pixels(float points) {
    // The inner cast drops the fraction of the scale before multiplying, so a scale of 2.5 would
    // count as 2. Areas and tile cells are compared in these pixels.
    return points * static_cast<float>(static_cast<int>(ContentLinter::kContentScale));
}

// The table holds C strings, but each comparison is against a std::string, so text is compared and
// not pointers.
bool isArea(const std::string& name) {
    return std::find(kAreaNames.begin(), kAreaNames.end(), name) != kAreaNames.end();
}

} // namespace

// Sorts the objects of each "event" group by name and checks areas and behaviours as it meets
// them. It reads _cellsByKind for finish kinds, covered tiles and set-piece parts, so the map's
// cells must be collected before this runs.
void LevelMapLinter::CheckEvents(const engine::TMXMapInfo& map) {
    // Set pieces wait until the groups are walked, because a wall_point that comes later in the
    // map may still add the WALL_ID one of them opens.
    std::vector<const engine::TMXObjectInfo*> setPieces;
    bool hasGroup = false;
    int starts = 0;
    bool finish = false;
    for (const engine::TMXObjectGroupInfo& group : map.getObjectGroups()) {
        if (group.name != kEventGroup) {
            continue;
        }
        hasGroup = true;
        for (const engine::TMXObjectInfo& object : group.objects) {
            const std::string place = objectPlace(object);
            if (object.name == kStartPoint) {
                ++starts;
            } else if (object.name == kCustomEvent) {
                setPieces.push_back(&object);
            } else if (isArea(object.name)) {
                finish = finish || object.name == kFinishPoint;
                CheckArea(object, place);
            } else {
                // Any name not matched above is taken for a behaviour, so a misspelt area name
                // ends up here and is reported for its missing KBID unless it carries one.
                CheckBehaviour(object, place);
            }
        }
    }
    if (!hasGroup) {
        Add("", lint_rule::kMapEvents, "has no \"event\" object group: no start point, finish or behaviours");
        return;
    }
    if (starts == 0) {
        Add("group \"event\"", lint_rule::kMapEvents, "has no start_point, so the cat starts at (0, 0)");
    }
    for (const auto& [kbid, cells] : _cellsByKind) {
        // The category is a bit mask, so the finish bit counts beside others: 0x8001 is a finish
        // kind too. Either such a tile or a finish_point object is enough.
        finish = finish || (_linter.kindCategory(kbid) & kFinishCategory) != 0;
    }
    if (!finish) {
        Add("group \"event\"", lint_rule::kMapEvents,
            "has no finish_point and the map no finish kind (category 0x8000), so the level cannot be cleared");
    }
    CheckSetPieces(setPieces);
    if (_cellsByKind.count(kind::kSpeechBubble) && !_bubbleChecked) {
        _bubbleChecked = true;
        for (int k = 0; k < kBubbleFrames; ++k) {
            // Frame numbers start at 0 here: quest-click_bubble_00.png to
            // quest-click_bubble_12.png. The names do not depend on the map, so one pass serves
            // the whole run.
            _linter.RequireFrame(numberedFrame("quest-click_bubble_", k), _file, "kind 600 speech bubble",
                                 "quest bubble frame");
        }
    }
}

// Checks an area's size, then its optional dialog and wall number. The checks are independent, so
// one bad area can give several problems.
void LevelMapLinter::CheckArea(const engine::TMXObjectInfo& object, const std::string& place) {
    // The cast truncates, so an area 0.9 pixels wide counts as 0 and is reported.
    const int width = static_cast<int>(pixels(object.width));
    const int height = static_cast<int>(pixels(object.height));
    if (width < 1 || height < 1) {
        Add(place, lint_rule::kEventArea,
            "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; an area needs a size");
    }
    const Value& bid = property(object.properties, "BID");
    // An absent BID passes CheckType but is not 3, so the area simply has no dialog. A BID that
    // does not read as an integer is reported by CheckType and its dialog is left unchecked.
    if (CheckType(bid, Type::INTEGER, place, "BID") && bid.asInt() == bid::kDialog) {
        CheckDialog(object.properties, place);
    }
    const Value& wall = property(object.properties, "WALL_ID");
    // CheckType also returns true for an absent property, so the null test is what keeps areas
    // without a WALL_ID out of _wallIds.
    if (!wall.isNull() && CheckType(wall, Type::INTEGER, place, "WALL_ID")) {
        // emplace keeps the first area under a number and fails for the second, so the problem is
        // reported at the later one. CheckSetPieces compares the collected numbers with its
        // tutorial set pieces.
        if (!_wallIds.emplace(wall.asInt(), place).second) {
            Add(place, lint_rule::kSetPiece, "WALL_ID " + std::to_string(wall.asInt()) + " is given to two walls");
        }
    }
}

// KBID says which kind of tile the behaviour applies to and BID which behaviour it is. The method
// returns early when either is unusable, since the later checks choose by BID and look tiles up by
// KBID.
void LevelMapLinter::CheckBehaviour(const engine::TMXObjectInfo& object, const std::string& place) {
    const Value& kbid = property(object.properties, "KBID");
    const Value& bidValue = property(object.properties, "BID");
    if (kbid.isNull() || kbid.asInt() == 0) {
        Add(place, lint_rule::kBehaviour, "has no \"KBID\", so it applies to no object");
        return;
    }
    // The result is ignored on purpose of the flow: a mistyped KBID is reported, and the checks
    // below go on with its integer reading.
    CheckType(kbid, Type::INTEGER, place, "KBID");
    if (!_linter.hasKind(kbid.asInt())) {
        Add(place, lint_rule::kUnknownKind, "KBID " + std::to_string(kbid.asInt()) + " is not in misc/physical.json");
    }
    if (bidValue.isNull()) {
        Add(place, lint_rule::kBehaviour, "has no \"BID\"");
        return;
    }
    CheckType(bidValue, Type::INTEGER, place, "BID");
    const int bid = bidValue.asInt();
    if (bid < bid::kMove || bid > bid::kMoveDistance) {
        Add(place, lint_rule::kBehaviour, "BID " + std::to_string(bid) + " gives no behaviour (1 to 6)");
        return;
    }
    const engine::ValueMap& p = object.properties;
    const Value& period = property(p, "Period");
    // A Period that is present must be positive whatever the BID. Its absence matters just to
    // patrols and is reported below, so a missing Period gives one problem and not two.
    if (CheckType(period, Type::INTEGER, place, "Period") && !period.isNull() && period.asInt() <= 0) {
        Add(place, lint_rule::kPeriod, "\"Period\" must be above 0 (the patrol's phase is taken modulo it)");
    }
    const bool patrol = bid == bid::kPatrolWaiting || bid == bid::kPatrol;
    if (patrol && period.isNull()) {
        Add(place, lint_rule::kPeriod, "a patrol needs \"Period\" above 0 (frames per cycle)");
    }
    // Dialogs and check points do not move, so speed, angle and player distance are checked for
    // BIDs 1, 2, 5 and 6.
    if (bid != bid::kDialog && bid != bid::kCheckPoint) {
        const Value& speed = property(p, "V");
        // A missing V passes CheckType and reads as 0, so one test covers both cases the message
        // names.
        if (CheckType(speed, Type::DOUBLE, place, "V") && speed.asDouble() == 0.0) {
            Add(place, lint_rule::kBehaviour, "moves at speed 0: \"V\" is missing or 0");
        }
        const Value& angle = property(p, "A");
        CheckType(angle, Type::DOUBLE, place, "A");
        // The comparison is exact and does not normalise angles: -90 and 180 are both reported for
        // a patrol. For BIDs 1 and 6 the angle is free.
        if (patrol && angle.asDouble() != 0.0 && angle.asDouble() != 90.0) {
            Add(place, lint_rule::kBehaviour, "a patrol's \"A\" must be 0 or 90; other directions stand still");
        }
        CheckType(property(p, "PlayerDistance"), Type::DOUBLE, place, "PlayerDistance");
    }
    if (bid == bid::kMoveDistance) {
        const Value& distance = property(p, "Distance");
        if (CheckType(distance, Type::DOUBLE, place, "Distance") && distance.asDouble() <= 0.0) {
            Add(place, lint_rule::kBehaviour, "\"Distance\" must be above 0 pixels, or it never moves");
        }
    }
    if (bid == bid::kDialog) {
        CheckDialog(p, place);
    }
    const float x = pixels(object.x);
    const float y = pixels(object.y);
    const float right = x + pixels(object.width);
    const float top = y + pixels(object.height);
    const auto cells = _cellsByKind.find(kbid.asInt());
    // A cell counts when its bottom-left corner lies in the rectangle, edges included. For a
    // rectangle from x 64 to 128, a cell at 128 counts, but one at 63 does not, even though most
    // of its tile lies inside. A kind with no cells in the map is never covered.
    const bool covers = cells != _cellsByKind.end() &&
                        std::any_of(cells->second.begin(), cells->second.end(),
                                    [&](const Cell& c) { return c.x >= x && c.x <= right && c.y >= y && c.y <= top; });
    if (!covers) {
        Add(place, lint_rule::kBehaviour,
            "covers no tile of kind " + std::to_string(kbid.asInt()) + " (by its bottom-left corner)");
    }
}

// Serves both areas and behaviours with BID 3. Property types and the closing condition are
// checked for every dialog; after that TYPE decides which names must exist, and each branch
// returns once its own are checked.
void LevelMapLinter::CheckDialog(const engine::ValueMap& p, const std::string& place) {
    const std::string type = property(p, "TYPE").asString();
    const std::string npc = property(p, "NPCID").asString();
    for (const char* text : {"TYPE", "NPCID", "KEY", "FORCE_CLOSE"}) {
        CheckType(property(p, text), Type::STRING, place, text);
    }
    for (const char* flag : {"FORCE_ONCE", "NO_CLOSE"}) {
        CheckType(property(p, flag), Type::BOOLEAN, place, flag);
    }
    // Done before the branches on TYPE, because each of them may return and the condition would
    // then go unchecked.
    _linter.CheckCondition(property(p, "FORCE_CLOSE").asString(), _file, place + " FORCE_CLOSE");
    if (type == "Dynamic") {
        const LevelSetting level = LevelSettingHelper::getLevelSetting(_levelKey);
        // A fixed level uses npcid alone; otherwise one filled slot of the three is enough, so a
        // level with just npc3 set has an NPC.
        const bool hasNpc =
            level.fixed ? !level.npcid.empty() : !(level.npc1.empty() && level.npc2.empty() && level.npc3.empty());
        // A level the linter does not know is not blamed here for lacking an NPC.
        if (_linter.hasLevel(_levelKey) && !hasNpc) {
            Add(place, lint_rule::kDialogObject,
                "a Dynamic dialog stands for the level's NPC, but level \"" + _levelKey + "\" has none");
        }
        return;
    }
    // The words are matched exactly, so "normal" in lower case is reported.
    if (type != "Normal" && type != "Quest") {
        Add(place, lint_rule::kDialogObject, "TYPE \"" + type + "\" is none of Normal, Dynamic and Quest");
        return;
    }
    if (npc.empty()) {
        Add(place, lint_rule::kDialogObject, "a " + type + " dialog needs an NPCID");
        return;
    }
    if (type == "Quest") {
        // A Quest dialog is checked through the NPC's quest list alone; KEY plays no part in it.
        if (QuestManager::getInstance().getNpcQuestList(npc).empty()) {
            Add(place, lint_rule::kUnknownNpc, "NPC \"" + npc + "\" has no quests in story/quest.json");
        }
        return;
    }
    const std::string key = property(p, "KEY").asString();
    // Without a KEY there is no single talk to look up, so the NPC is handed to the linter. With
    // one, the talk id is built from both: NPCID "cook" and KEY "2" require "cook-2".
    if (key.empty()) {
        _linter.AddStoryNpc(npc, _file, place);
    } else {
        _linter.RequireTalk(npc + "-" + key, _file, place, "dialog talk");
    }
}

// Works in two passes: the first checks each set piece and counts the tutorial ones, the second
// matches that count against the WALL_IDs CheckArea gathered. The count is not final until the
// first pass ends.
void LevelMapLinter::CheckSetPieces(const std::vector<const engine::TMXObjectInfo*>& setPieces) {
    int tutorialWalls = 0;
    // This looks in the physical table, not in the map. The slide, tutorial marker and ride board
    // need a table entry, while the wheel hub, cabins and dinosaur are looked up in _cellsByKind
    // because they must stand in the map.
    const auto requireKind = [&](int kbid, const std::string& place, const std::string& what) {
        if (!_linter.hasKind(kbid)) {
            Add(place, lint_rule::kUnknownKind,
                what + " kind " + std::to_string(kbid) + " is not in misc/physical.json");
        }
    };
    for (const engine::TMXObjectInfo* object : setPieces) {
        const std::string place = objectPlace(*object);
        const engine::ValueMap& p = object->properties;
        if (pixels(object->width) < 1.0f || pixels(object->height) < 1.0f) {
            Add(place, lint_rule::kEventArea, "a set piece's rectangle needs a size");
        }
        const Value& done = property(p, "Done");
        if (CheckType(done, Type::BOOLEAN, place, "Done") && done.asBool()) {
            Add(place, lint_rule::kSetPiece, "\"Done\" is true, so the set piece never runs");
        }
        const Value& cbidValue = property(p, "CBID");
        if (cbidValue.isNull()) {
            Add(place, lint_rule::kSetPiece, "has no \"CBID\"");
            // With no CBID there is no case to choose, and skipping the switch keeps the default
            // case from reporting the object again.
            continue;
        }
        CheckType(cbidValue, Type::INTEGER, place, "CBID");
        switch (cbidValue.asInt()) {
        case cbid::kSlideSwitch: {
            const Value& trigger = property(p, "Trigger");
            if (trigger.isNull()) {
                Add(place, lint_rule::kSetPiece, "CBID 1 needs \"Trigger\" (true puts the slide up, false removes it)");
            }
            CheckType(trigger, Type::BOOLEAN, place, "Trigger");
            requireKind(kind::kSlide, place, "the slide");
            break;
        }
        // A slide needs nothing beyond the checks above; its own case keeps it out of the default
        // error.
        case cbid::kSlide:
            break;
        case cbid::kFerrisWheel: {
            if (!_cellsByKind.count(kind::kWheelHub)) {
                Add(place, lint_rule::kSetPiece, "CBID 3 turns the wheel hub, kind 173, which the map does not hold");
            }
            // One cabin of any listed kind is enough; the wheel need not hold all five.
            const bool cabins = std::any_of(kind::kWheelCabins.begin(), kind::kWheelCabins.end(),
                                            [&](int k) { return _cellsByKind.count(k) != 0; });
            if (!cabins) {
                Add(place, lint_rule::kSetPiece, "CBID 3 hangs cabins (kinds 169-171, 174, 175); the map has none");
            }
            break;
        }
        case cbid::kTutorialWallIf: {
            const Value& condition = property(p, "Condition");
            if (condition.isNull()) {
                Add(place, lint_rule::kSetPiece, "CBID 5 needs a \"Condition\"");
            } else if (CheckType(condition, Type::STRING, place, "Condition")) {
                _linter.CheckCondition(condition.asString(), _file, place + " Condition");
            }
            // CBID 5 is a tutorial wall with a condition, so it must also be counted and have its
            // marker checked. Without the fallthrough, its wall would be reported as never opened.
            [[fallthrough]];
        }
        case cbid::kTutorialWall:
            ++tutorialWalls;
            requireKind(kind::kTutorialMarker, place, "the tutorial marker");
            break;
        case cbid::kDinosaurRide:
            if (!_cellsByKind.count(kind::kDinosaur)) {
                Add(place, lint_rule::kSetPiece, "CBID 6 rides the dinosaur, kind 537, which the map does not hold");
            }
            requireKind(kind::kRideBoard, place, "the ride's board");
            // Carriage frames count from 1, unlike the bubble's: dinosaur-carriage_01.png to
            // dinosaur-carriage_13.png.
            for (int k = 1; k <= kCarriageFrames; ++k) {
                _linter.RequireFrame(numberedFrame("dinosaur-carriage_", k), _file, place, "ride frame");
            }
            for (int k = 1; k <= kRideQuests; ++k) {
                _linter.RequireQuestTalk(kRideQuestPrefix + std::to_string(k) + "-1", _file, place, "ride quest talk");
            }
            break;
        default:
            Add(place, lint_rule::kSetPiece, "CBID " + std::to_string(cbidValue.asInt()) + " is no set piece (1 to 6)");
        }
    }
    // Each tutorial set piece opens the wall whose WALL_ID is the next count, 1 first.
    for (int wall = 1; wall <= tutorialWalls; ++wall) {
        const std::string place = "tutorial wall " + std::to_string(wall);
        if (!_wallIds.count(wall)) {
            Add(place, lint_rule::kSetPiece,
                "a tutorial set piece opens it, but no wall_point has WALL_ID " + std::to_string(wall));
        }
        // With two tutorial set pieces the walls are 1 and 2, and the talks required are
        // "begin3-9" and "begin3-10".
        _linter.RequireTalk(kTutorialTalkPrefix + std::to_string(wall + kTutorialTalkOffset), _file, place,
                            "tutorial talk");
    }
    // The reverse check: with two tutorial set pieces, WALL_ID 0 or 3 is reported, and with none
    // every WALL_ID is. Together with the loop above, the numbers must run from 1 to the count
    // without gaps.
    for (const auto& [wall, place] : _wallIds) {
        if (wall < 1 || wall > tutorialWalls) {
            Add(place, lint_rule::kSetPiece,
                "WALL_ID " + std::to_string(wall) + " is never opened: the map has " + std::to_string(tutorialWalls) +
                    " tutorial set pieces");
        }
    }
}
