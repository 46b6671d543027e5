/*
 * Checks a content pack by loading its tables twice, once through the game's own loaders and once
 * as raw JSON, and then comparing the references between tables, maps, pictures and sounds. Run
 * drives the whole pass: LoadPack fills the documents and id sets, and the checks after it read
 * those and add findings to one shared report. A table that fails to load is reported once and
 * stays an empty object, and _loaded records which tables were read, so lookups can tell a missing
 * table from a missing entry. The Require methods are the common way to test one reference and
 * name the place that makes it.
 */
#include "lint/ContentLinter.h"

#include "data/ConditionTerm.h"
#include "data/ItemHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/PhysicalHelper.h"
#include "data/PlotDialogHelper.h"
#include "data/Util.h"
#include "data/VisitHelper.h"
#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"
#include "lint/LanguageTableLinter.h"
#include "lint/LevelMapLinter.h"
#include "lint/LintRules.h"
#include "lint/PackFileCheck.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"

#include <utility>

namespace {

// The index into this array is also the index into _lang, and with two tables 1 - i is the other
// one.
constexpr std::array<const char*, 2> kTextTables{"lang/cht.json", "lang/en.json"};
constexpr const char* kMoneyPlusKey = "money_plus";
constexpr const char* kSellKeyPrefix = "item_get_from_";

// The engine's file access reads the pack for the length of a run.
class PackSearchPath {
public:
    // The old paths are copied in the initialiser, before the body replaces them, so the
    // destructor can put them back on whichever return ends the run.
    explicit PackSearchPath(const std::string& root) : _previous(engine::FileUtils::getInstance().getSearchPaths()) {
        engine::FileUtils::getInstance().setSearchPaths({root});
    }
    ~PackSearchPath() { engine::FileUtils::getInstance().setSearchPaths(_previous); }
    PackSearchPath(const PackSearchPath&) = delete;
    PackSearchPath& operator=(const PackSearchPath&) = delete;

private:
    std::vector<std::string> _previous;
};

std::string memberName(const rapidjson::Value& name) {
    // Passing the length keeps a name whole even if it contains a zero character, which would end
    // a plain C string.
    return {name.GetString(), name.GetStringLength()};
}

// The printf directives of a format text, "%%" excepted, each as its conversion character.
std::string formatDirectives(const std::string& text) {
    // For example "%5.2f of %s, 100%%" gives "fs". The result keeps the order of the directives,
    // so comparing it with "d" demands a single integer placeholder.
    std::string conversions;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            i = j;
            continue;
        }
        // Steps over flags, width, precision and length modifiers to reach the conversion
        // character. A space is a valid flag, so an unescaped "100% off" yields "o". Text that
        // ends inside a directive yields '?', which keeps it from passing as complete.
        while (j < text.size() && std::string_view("-+ #0123456789.*hlLqjzt").find(text[j]) != std::string_view::npos) {
            ++j;
        }
        conversions += j < text.size() ? text[j] : '?';
        i = j;
    }
    return conversions;
}

} // namespace

ContentLinter::ContentLinter(std::string packDir, RequiredContent required)
    : _pack(std::move(packDir)), _required(std::move(required)) {}

const LintReport& ContentLinter::Run() {
    // The checks add to _report and the id sets, so a second pass would repeat findings; later
    // calls return the first result.
    if (_ran) {
        return _report;
    }
    _ran = true;
    if (!_pack.isFolder()) {
        _report.Add(_pack.root(), "", lint_rule::kMissingFile, "the pack folder does not exist");
        return _report;
    }
    // Has to live until the checks are done, because tables are read through FileUtils by their
    // path inside the pack.
    PackSearchPath searchPath(_pack.root());
    // Comes before the checks, which read the documents, id sets and frame list filled here.
    LoadPack();
    CheckTextTables();
    CheckItems();
    CheckLevels();
    CheckPhysical();
    CheckVisits();
    CheckPlotProperties();
    CheckSkeleton();
    CheckTalks(_story, StoryHelper::kStoryFile, false);
    CheckTalks(engine::json::getObject(_quest, "quest_dialog_info"), QuestManager::kQuestFile, true);
    CheckRedirections();
    CheckQuests();
    CheckMaps();
    CheckStoryDialogs();
    CheckRequired();
    CheckTextFit();
    LanguageTableLinter::CheckPack(_pack, _report);
    return _report;
}

ContentLinter::Summary ContentLinter::summary() const {
    Summary s;
    s.tables = _tableCount;
    s.maps = _mapCount;
    s.sheets = _frames.sheetCount();
    s.frames = _frames.frameCount();
    // Before a run the document is a JSON null, and asking RapidJSON for the member count of a
    // non-object is an assertion failure.
    s.talks = _story.IsObject() ? _story.MemberCount() : 0;
    s.quests = _questIds.size();
    return s;
}

void ContentLinter::LoadPack() {
    // The game's loaders, from a clean state, so lookups answer what the game would read from this pack.
    ItemHelper::Reset();
    LevelSettingHelper::Reset();
    PhysicalHelper::Reset();
    PlotDialogHelper::Reset();
    VisitHelper::Reset();
    StoryHelper::Reset();
    QuestManager::destroyInstance();
    {
        // The helpers are constructed for their loading alone and dropped at the end of the block;
        // later lookups use static calls such as StoryHelper::hasTalkSetting. This has to follow
        // the resets above, or entries of an earlier pack could answer.
        ItemHelper items;
        LevelSettingHelper levels;
        PhysicalHelper physical;
        VisitHelper visits;
        PlotDialogHelper properties;
        StoryHelper story;
    }
    QuestManager::getInstance();

    // The raw documents are read besides the helpers because they still show what a lookup hides,
    // such as a member given twice or a value of the wrong type.
    for (size_t i = 0; i < kTextTables.size(); ++i) {
        LoadTable(kTextTables[i], _lang[i]);
    }
    LoadTable(kItemFile, _items);
    LoadTable(kLevelFile, _levels);
    LoadTable(kPhysicalFile, _physical);
    LoadTable(kVisitFile, _visits);
    LoadTable(StoryHelper::kStoryFile, _story);
    LoadTable(StoryHelper::kRedirectionFile, _meta);
    LoadTable(kPropertyFile, _properties);
    LoadTable(QuestManager::kQuestFile, _quest);
    _frames.Load(_pack, _report);
    // Last, since it draws the id sets from the documents loaded above.
    CollectIds();
}

bool ContentLinter::LoadTable(const char* file, rapidjson::Document& document) {
    // Made an empty object before anything can fail, so callers may iterate over it whatever this
    // returns. Parsing goes into a separate document, and a broken table therefore never leaves
    // half its content here.
    document.SetObject();
    if (!_pack.exists(file)) {
        _report.Add(file, "", lint_rule::kMissingFile, "the game reads this table");
        return false;
    }
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(file);
    rapidjson::Document parsed;
    if (const engine::json::ParseResult result = engine::json::read(parsed, text); !result) {
        _report.Add(file, "offset " + std::to_string(result.offset), lint_rule::kParse, result.reason);
        return false;
    }
    if (!parsed.IsObject()) {
        _report.Add(file, "", lint_rule::kParse, "the top level is not an object");
        return false;
    }
    ++_tableCount;
    // Marks success only. A missing, unparsable or non-object file stays out of the set, and
    // checks that depend on it can then stand aside.
    _loaded.insert(file);
    // Swapping documents exchanges their allocators too, so the values stay valid when parsed is
    // destroyed.
    document.Swap(parsed);
    CheckDuplicateMembers(document, file);
    return true;
}

void ContentLinter::CheckDuplicateMembers(const rapidjson::Value& object, const std::string& file) {
    std::set<std::string> seen;
    // RapidJSON keeps repeated names as separate members, which makes them visible to this loop.
    // Only the given object's own level is looked at, and a name given three times is reported
    // twice.
    for (const auto& m : object.GetObject()) {
        const std::string name = memberName(m.name);
        if (!seen.insert(name).second) {
            _report.Add(file, name, lint_rule::kDuplicate, "given again; the later entry replaces the earlier");
        }
    }
}

void ContentLinter::CollectIds() {
    using namespace engine::json;
    for (const auto& m : std::as_const(_items).GetObject()) {
        _itemIds.insert(memberName(m.name));
    }
    for (const auto& m : std::as_const(_levels).GetObject()) {
        _levelIds.insert(memberName(m.name));
    }
    // Entries that are not objects are skipped. If a kbid occurs again, the set is unchanged but
    // the later category replaces the earlier one.
    for (const auto& entry : getArray(_physical, "info").GetArray()) {
        if (entry.IsObject()) {
            _kinds.insert(getInt(entry, "kbid"));
            _kindCategories[getInt(entry, "kbid")] = getInt(entry, "physics_category_bits");
        }
    }
    // Quests are known by their mission_id value, not by the member name they are filed under; the
    // quest talks below go by member name.
    for (const auto& m : getObject(_quest, "quest_info").GetObject()) {
        if (m.value.IsObject()) {
            _questIds.insert(getString(m.value, "mission_id"));
        }
    }
    for (const auto& m : getObject(_quest, "quest_dialog_info").GetObject()) {
        _questTalkIds.insert(memberName(m.name));
    }
    for (const auto& m : std::as_const(_properties).GetObject()) {
        if (m.value.IsObject() && !getString(m.value, "tmx_layer").empty()) {
            _dialogLayers.insert(getString(m.value, "tmx_layer"));
        }
    }
}

bool ContentLinter::hasTalk(const std::string& talkId) const {
    // Answers true when the story table was not loaded, so one missing file does not turn each
    // talk reference into a further finding.
    return !loaded(kStoryFile) || StoryHelper::hasTalkSetting(talkId);
}

bool ContentLinter::hasQuestTalk(const std::string& talkId) const {
    // The lookup needs somewhere to put the lines; only its success matters here.
    std::vector<TalkSetting> lines;
    return !loaded(kQuestFile) || QuestManager::getInstance().getQuestTalkSetting(talkId, lines);
}

int ContentLinter::kindCategory(int kbid) const {
    const auto it = _kindCategories.find(kbid);
    // An unknown kind gives 0, a category without any bit set.
    return it == _kindCategories.end() ? 0 : it->second;
}

// The result speaks of form alone: a term that is written properly but names an unknown item,
// quest or level is reported and still leaves it true. Checking goes on after a bad term, so one
// condition can give several findings.
bool ContentLinter::CheckCondition(const std::string& condition, const std::string& file, const std::string& place) {
    bool wellFormed = true;
    for (const std::string& text : Util::Split(condition, ',')) {
        const auto term = ConditionTerm::Read(text);
        const auto bad = [&](const std::string& why) {
            _report.Add(file, place, lint_rule::kCondition, "\"" + condition + "\": term \"" + text + "\" " + why);
            wellFormed = false;
        };
        if (!term) {
            bad("is not kind:key:amount with a whole-number amount (and item id)");
            continue;
        }
        switch (term->kind) {
        case condition_kind::kItem:
        case condition_kind::kRoom:
            // Converting the number back exposes other spellings: the key "007" reads as 7, which
            // prints as "7" and does not match.
            if (std::to_string(term->itemId) != term->key) {
                bad("writes the item id other than as plain decimal, so it is shown as no item");
            } else if (!hasItem(term->key)) {
                _report.Add(file, place, lint_rule::kUnknownItem,
                            "\"" + condition + "\": item " + term->key + " is not in " + kItemFile);
            }
            break;
        case condition_kind::kMoney:
            break;
        case condition_kind::kSystemItem:
            // Counter names are told apart by prefix, as rfind with position 0 matches only at the
            // start. Names that fit none of the known forms are accepted without a finding, since
            // a counter may have a free name.
            if (term->key.empty()) {
                bad("names no counter");
            } else if (term->key.rfind(QuestManager::kFinishedCounterPrefix, 0) == 0 &&
                       !hasQuest(term->key.substr(std::string_view(QuestManager::kFinishedCounterPrefix).size()))) {
                _report.Add(file, place, lint_rule::kUnknownCounter,
                            "\"" + condition + "\": \"" + term->key + "\" counts a quest that does not exist");
            } else if (term->key.rfind("level-", 0) == 0 && !hasLevel(term->key.substr(6))) {
                // Six characters are cut for "level-", so "level-12" asks for level "12".
                _report.Add(file, place, lint_rule::kUnknownCounter,
                            "\"" + condition + "\": \"" + term->key + "\" counts a level that does not exist");
            } else if (term->key.rfind("Item", 0) == 0 && term->key.size() > 4 &&
                       term->key.find_first_not_of("0123456789", 4) == std::string::npos &&
                       !hasItem(term->key.substr(4))) {
                // Reached only if digits alone follow "Item": "Item30000" is looked up as item
                // 30000, while "Item" or "ItemBox" counts as a free name.
                _report.Add(file, place, lint_rule::kUnknownCounter,
                            "\"" + condition + "\": \"" + term->key + "\" counts an item that does not exist");
            }
            break;
        default:
            bad("has a kind other than I, M, R or S, which fails the whole condition");
        }
    }
    return wellFormed;
}

void ContentLinter::RequireFrame(const std::string& frame, const std::string& file, const std::string& place,
                                 const std::string& what) {
    if (!hasFrame(frame)) {
        _report.Add(file, place, lint_rule::kMissingFrame, what + " \"" + frame + "\" is in no sheet under images/");
    }
}

void ContentLinter::RequirePicture(const std::string& path, const std::string& file, const std::string& place,
                                   const std::string& what) {
    if (!hasFile(path)) {
        _report.Add(file, place, lint_rule::kMissingPicture, what + " \"" + path + "\" is not in the pack");
        return;
    }
    // insert tells whether the path is new, so a picture used in many places is decoded once and
    // its damage reported once. A missing picture is reported for each place that names it.
    if (_decoded.insert(path).second) {
        if (const std::string problem = PackFileCheck::texture(_pack.read(path)); !problem.empty()) {
            _report.Add(path, "", lint_rule::kDecode, "picture " + problem);
        }
    }
}

void ContentLinter::RequireSound(const std::string& path, const std::string& owner) {
    if (!hasFile(path)) {
        _report.Add(path, owner, lint_rule::kMissingSound, "is not in the pack; the " + owner + " plays it");
    } else if (const std::string problem = PackFileCheck::sound(_pack.read(path)); !problem.empty()) {
        _report.Add(path, owner, lint_rule::kDecode, "sound " + problem);
    }
}

void ContentLinter::RequireFont(const std::string& path, const std::string& owner) {
    if (!hasFile(path)) {
        _report.Add(path, owner, lint_rule::kMissingFile, "is not in the pack; " + owner + " uses it");
    } else if (const std::string problem = PackFileCheck::font(_pack.root() + path); !problem.empty()) {
        _report.Add(path, owner, lint_rule::kDecode, "font " + problem);
    }
}

void ContentLinter::RequireProgram(const std::string& path, const std::string& owner) {
    if (!hasFile(path)) {
        _report.Add(path, owner, lint_rule::kMissingFile, "is not in the pack; the " + owner + " read it");
    } else if (_pack.read(path).empty()) {
        _report.Add(path, owner, lint_rule::kDecode, "fragment program is empty");
    }
}

void ContentLinter::RequireTalk(const std::string& talkId, const std::string& file, const std::string& place,
                                const std::string& what) {
    if (!hasTalk(talkId)) {
        _report.Add(file, place, lint_rule::kUnknownTalk,
                    what + " \"" + talkId + "\" is not in " + StoryHelper::kStoryFile);
    }
}

void ContentLinter::RequireQuestTalk(const std::string& talkId, const std::string& file, const std::string& place,
                                     const std::string& what) {
    if (!hasQuestTalk(talkId)) {
        _report.Add(file, place, lint_rule::kUnknownTalk,
                    what + " \"" + talkId + "\" is not in the quest talks of " + QuestManager::kQuestFile);
    }
}

void ContentLinter::AddStoryNpc(const std::string& npcId, const std::string& file, const std::string& place) {
    if (!npcId.empty()) {
        _storyNpcs.emplace(npcId, NpcUse{file, place});
    }
}

void ContentLinter::CheckTextTables() {
    std::set<std::string> sellLocations;
    std::set<std::string> bookRegions; // the book's cards name an entry's home region by its text
    // The places and regions are collected into sets first, so a text missing from a table is
    // reported once there, however many items use it.
    for (const auto& m : std::as_const(_items).GetObject()) {
        const std::string location = engine::json::getString(m.value, "sell_location");
        if (!location.empty()) {
            sellLocations.insert(location);
        }
        const std::string region = engine::json::getString(m.value, "region");
        if (engine::json::getBool(m.value, "collection_book") && !region.empty()) {
            bookRegions.insert(region);
        }
    }
    std::array<std::set<std::string>, 2> keys;
    for (size_t i = 0; i < kTextTables.size(); ++i) {
        const std::string file = kTextTables[i];
        for (const auto& m : std::as_const(_lang[i]).GetObject()) {
            // The key is entered even if its value is not a string, so a wrong type is not
            // reported as a missing text as well.
            keys[i].insert(memberName(m.name));
            if (!m.value.IsString()) {
                _report.Add(file, memberName(m.name), lint_rule::kMemberType,
                            std::string("is ") + (m.value.IsObject() ? "an object" : "not a string"));
            }
        }
        // Without this, a table that could not be read would be blamed for each text it lacks.
        if (!_loaded.count(file)) {
            continue;
        }
        for (const std::string& location : sellLocations) {
            // A sell_location of "shop" needs the key "item_get_from_shop".
            if (!keys[i].count(kSellKeyPrefix + location)) {
                _report.Add(file, kSellKeyPrefix + location, lint_rule::kText,
                            "missing; the collection book shows it for items sold at \"" + location + "\"");
            }
        }
        for (const std::string& region : bookRegions) {
            if (!keys[i].count(region)) {
                _report.Add(file, region, lint_rule::kText,
                            "missing; the collection book shows it as the home region of its entries");
            }
        }
        const std::string moneyPlus = engine::json::getString(_lang[i], kMoneyPlusKey);
        // "+%d" gives "d" and passes; "%s" or "%d/%d" gives "s" or "dd" and is reported. An absent
        // key is left to the comparison of the two tables below.
        if (keys[i].count(kMoneyPlusKey) && formatDirectives(moneyPlus) != "d") {
            _report.Add(file, kMoneyPlusKey, lint_rule::kText,
                        "must hold exactly one integer placeholder (%d) and no other: \"" + moneyPlus + "\"");
        }
    }
    // The comparison needs both tables, or the one that was read would have its whole content
    // listed as missing from the other.
    if (!_loaded.count(kTextTables[0]) || !_loaded.count(kTextTables[1])) {
        return;
    }
    // Each direction is walked once, and the finding is filed under the table that lacks the key,
    // not the one that has it.
    for (size_t i = 0; i < kTextTables.size(); ++i) {
        for (const std::string& key : keys[i]) {
            if (!keys[1 - i].count(key)) {
                _report.Add(kTextTables[1 - i], key, lint_rule::kText,
                            std::string("missing; ") + kTextTables[i] + " has it");
            }
        }
    }
}

void ContentLinter::CheckMaps() {
    constexpr std::string_view kMapFolder = "level/mirrowen/";
    constexpr std::string_view kMapSuffix = ".tmx";
    LevelMapLinter maps(*this);
    for (const std::string& file : _pack.list(kMapFolder, kMapSuffix)) {
        // Cuts folder and suffix away: "level/mirrowen/12.tmx" has 21 characters, less 15 and 4
        // leaves the key "12". This counts on list returning paths with both parts in place.
        const std::string key = file.substr(kMapFolder.size(), file.size() - kMapFolder.size() - kMapSuffix.size());
        maps.Check(file, key);
        ++_mapCount;
    }
}

void ContentLinter::CheckRequired() {
    using K = RequiredContent::Kind;
    // These names come from the constructor's argument rather than from the tables, and n.owner
    // tells the reader of the report who needs them.
    for (const RequiredContent::Name& n : _required.names()) {
        switch (n.kind) {
        case K::Frame:
            RequireFrame(n.name, "images/", n.owner, "frame");
            break;
        case K::Picture:
            // The name serves as both path and reported file, because no table entry refers to it.
            RequirePicture(n.name, n.name, n.owner, "picture");
            break;
        case K::Talk:
            RequireTalk(n.name, StoryHelper::kStoryFile, n.owner, "talk");
            break;
        case K::Sound:
            RequireSound(n.name, n.owner);
            break;
        case K::Quest:
            if (!hasQuest(n.name)) {
                _report.Add(kQuestFile, n.name, lint_rule::kUnknownQuest, "missing; the " + n.owner + " names it");
            }
            break;
        case K::Font:
            RequireFont(n.name, n.owner);
            break;
        case K::Program:
            RequireProgram(n.name, n.owner);
            break;
        case K::Item:
            if (!hasItem(n.name)) {
                _report.Add(kItemFile, n.name, lint_rule::kUnknownItem, "missing; the " + n.owner + " pays it out");
            }
            break;
        case K::TextKey:
            for (size_t i = 0; i < kTextTables.size(); ++i) {
                // Each loaded table is tested on its own, so a text absent from both gives two
                // findings. Only the member's presence counts here; its type is checked in
                // CheckTextTables.
                if (_loaded.count(kTextTables[i]) && !engine::json::member(_lang[i], n.name.c_str())) {
                    _report.Add(kTextTables[i], n.name, lint_rule::kText, "missing; the " + n.owner + " shows it");
                }
            }
            break;
        }
    }
}
