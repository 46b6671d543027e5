#pragma once

// Names of the rules a content pack is checked against; each problem carries one, so a report can be filtered
// and a test can tell which rule a broken pack broke.
namespace lint_rule {
// Files and tables.
constexpr const char* kMissingFile = "missing-file";     // a file the game reads is not in the pack
constexpr const char* kDecode = "decode";                // a file the game reads is damaged or of another format
constexpr const char* kParse = "parse";                  // a file does not parse, or its top level has the wrong shape
constexpr const char* kMemberMissing = "member-missing"; // a member without a defined default is absent
constexpr const char* kMemberType = "member-type";       // a member has another JSON type than the table's
constexpr const char* kDuplicate = "duplicate";          // an id given twice; the later silently replaces the earlier
// Catalogue content.
constexpr const char* kItemId = "item-id";         // an item id not written as plain decimal
constexpr const char* kItemType = "item-type";     // a type word the catalogue does not know
constexpr const char* kLevelPoint = "level-point"; // a level point that cannot work as written
constexpr const char* kLevelMap = "level-map";     // a level without its map, so its point is never offered
constexpr const char* kAnimation = "animation";    // an object animation without frames or with no frame time
constexpr const char* kBodyShape = "body-shape";   // a custom body shape the shape files do not hold
constexpr const char* kShopList = "shop-list";     // a shop or workshop id naming too short a list
constexpr const char* kText = "text-table";        // text table keys and formats
constexpr const char* kTextFit = "text-fit";       // a text that overflows the frame a screen shows it in
constexpr const char* kLanguage = "language";      // a language folder's table that does not match the root's
// Conditions and references.
constexpr const char* kCondition = "condition-syntax"; // a condition or cost string that is not well formed
constexpr const char* kUnknownItem = "unknown-item";
constexpr const char* kUnknownCounter = "unknown-counter"; // a quest-, level- or Item counter of nothing that exists
constexpr const char* kUnknownTalk = "unknown-talk";
constexpr const char* kUnknownQuest = "unknown-quest";
constexpr const char* kUnknownNpc = "unknown-npc";
constexpr const char* kUnknownDialog = "unknown-dialog";
constexpr const char* kRedirectionCycle = "redirection-cycle";
constexpr const char* kRepeatMax = "repeat-max";   // a dialog that can run out of stages without repeatable talks
constexpr const char* kTalkLine = "talk-line";     // portrait place or font size out of range
constexpr const char* kTalkScript = "talk-script"; // an unknown script number or an argument it cannot use
constexpr const char* kQuest = "quest";            // a quest that cannot be offered or counted as written
constexpr const char* kQuestChain = "quest-chain"; // a chain step whose hint cannot be found
// Level maps.
constexpr const char* kLayerSize = "layer-size"; // a recognised layer whose size is not the map's
constexpr const char* kTileKbid = "tile-kbid";   // a cell of a recognised layer whose tile has no kind
constexpr const char* kTileFlip = "tile-flip";   // a cell flipped vertically or diagonally, which the game drops
constexpr const char* kUnknownKind = "unknown-kind";
constexpr const char* kPropertyType = "property-type";
constexpr const char* kMapProperty = "map-property";
constexpr const char* kMapEvents = "map-events"; // no event group, start point or finish
constexpr const char* kEventArea = "event-area"; // an event area without size
constexpr const char* kBehaviour = "behaviour";
constexpr const char* kPeriod = "behaviour-period";
constexpr const char* kDialogObject = "dialog-object";
constexpr const char* kSetPiece = "set-piece";
// Pictures.
constexpr const char* kMissingFrame = "missing-frame";
constexpr const char* kMissingPicture = "missing-picture";
constexpr const char* kSheet = "sprite-sheet";
// Sounds.
constexpr const char* kMissingSound = "missing-sound";
constexpr const char* kSkeleton = "skeleton"; // a clothes item the cat skeleton cannot wear
} // namespace lint_rule
