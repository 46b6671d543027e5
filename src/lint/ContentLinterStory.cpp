// The story: talk lines and their scripts, redirections, NPC dialogs and quests.

#include "data/ItemHelper.h"
#include "data/PlotDialogHelper.h"
#include "data/Util.h"
#include "engine/base/Json.h"
#include "lint/ContentLinter.h"
#include "lint/JsonSchema.h"
#include "lint/LintRules.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"

#include <algorithm>
#include <utility>

namespace {

using Kind = JsonSchema::Kind;

// Shared by photo lines as a whole rather than named by any one of them; CheckTalkLine looks it up
// once, at the first line that shows a photo.
constexpr const char* kPhotoFrame = "images/picture/photo-frame.png";
// Portrait places of the talk scene.
constexpr int kMaxPortraitPlace = 3;
// Highest script number CheckTalkLine accepts. Its message spells the range out as plain text, as
// do the ones for portrait places and shop offers, so a changed limit needs its wording changed
// too.
constexpr int kMaxScript = 12;
// A shop draws its ten offers only from a list of at least this many ids.
constexpr size_t kShopOffers = 10;

namespace script {
// Numbers a talk line's script member can hold. CheckTalkLine has a case for each of these; 0, 2,
// 7 and 11 are also in range but have no argument check and fall through to the default.
constexpr int kGiveItem = 1;
constexpr int kChoice = 3;
constexpr int kPhoto = 4;
constexpr int kShop = 5;
constexpr int kWorkshop = 6;
constexpr int kStartQuest = 8;
constexpr int kCountingChoice = 9;
constexpr int kLevelBranch = 10;
constexpr int kQuestion = 12;
} // namespace script

// Covers the shape of a line only. CheckTalkLine runs it first and then judges the values itself:
// portrait places, font size and the script's argument in text.
const JsonSchema kLineSchema{
    {"visble", Kind::Boolean},          {"tachie1", Kind::Text},      {"tachie2", Kind::Text},
    {"location1", Kind::Integer},       {"location2", Kind::Integer}, {"script", Kind::Integer},
    {"font_size", Kind::Integer, true}, {"text", Kind::Text}};

// One redirection: when condition holds for the NPC dialog named first, the talk moves on to
// goto_dialog. CheckRedirections checks what the three texts refer to.
const JsonSchema kRedirectionSchema{
    {"check_npc_normal_dialog", Kind::Text}, {"condition", Kind::Text}, {"goto_dialog", Kind::Text}};

// Shape of one quest_info entry. Most of the texts are ids or conditions that CheckQuests resolves
// against other tables after this check.
const JsonSchema kQuestSchema{{"mission_id", Kind::Text},
                              {"title", Kind::Text},
                              {"quest_chain_id", Kind::Text},
                              {"next_quest_text", Kind::Text},
                              {"start_condition", Kind::Text},
                              {"goal_condition", Kind::Text},
                              {"npc_picture", Kind::Text},
                              {"planet_quest_percentage", Kind::Text},
                              {"quest_chain_step", Kind::Integer, true}};

// Takes the length from the JSON value, because a JSON string may contain a null character and
// would be cut short if read as a plain C string.
std::string memberName(const rapidjson::Value& name) {
    return {name.GetString(), name.GetStringLength()};
}

// The size test has to come first: the sizes are unsigned, so with text "ab" and tail "abc" the
// subtraction 2 - 3 would wrap to a huge position and compare would throw.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// Walks a table of talk id to array of lines and hands each line to CheckTalkLine. questTalks says
// that the table holds quest talks, whose ids may be a mission id plus a suffix; it changes how
// the ids of follow-up talks are formed. A table that is no object is passed over without a
// report.
void ContentLinter::CheckTalks(const rapidjson::Value& talks, const std::string& file, bool questTalks) {
    if (!talks.IsObject()) {
        return;
    }
    for (const auto& m : talks.GetObject()) {
        const std::string talkId = memberName(m.name);
        const std::string place = "talk " + talkId;
        if (!m.value.IsArray()) {
            _report.Add(file, place, lint_rule::kMemberType,
                        std::string("is ") + JsonSchema::TypeName(m.value) + ", not an array of lines");
            // Size and index access below are valid on arrays only, so the talk is left here.
            continue;
        }
        if (m.value.Empty()) {
            _report.Add(file, place, lint_rule::kTalkLine, "has no lines");
        }
        for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i) {
            CheckTalkLine(m.value[i], file, place + " line " + std::to_string(i + 1), talkId, questTalks);
        }
    }
}

// Checks one line in two stages: members that hold for any line, then the text member, whose
// meaning depends on the script number. talkId is needed because choices and level branches name
// no talk themselves; their targets are built from the id of the talk they stand in.
void ContentLinter::CheckTalkLine(const rapidjson::Value& line, const std::string& file, const std::string& place,
                                  const std::string& talkId, bool questTalk) {
    using namespace engine::json;
    kLineSchema.Check(line, _report, file, place);
    // The schema check does not stop the method, and the member lookups below need an object.
    if (!line.IsObject()) {
        return;
    }
    for (const char* portrait : {"tachie1", "tachie2"}) {
        // A portrait may be left empty; just a named one has to exist as a frame.
        const std::string frame = getString(line, portrait);
        if (!frame.empty()) {
            RequireFrame(frame, file, place, portrait);
        }
    }
    for (const char* location : {"location1", "location2"}) {
        const int at = getInt(line, location);
        if (at < 0 || at > kMaxPortraitPlace) {
            _report.Add(file, place, lint_rule::kTalkLine,
                        std::string(location) + " " + std::to_string(at) + " is not a portrait place 0 to 3");
        }
    }
    // Asks for the member first, so that a line without a font size is not measured against the
    // limit.
    if (member(line, "font_size") != nullptr && getInt(line, "font_size") <= 0) {
        _report.Add(file, place, lint_rule::kTalkLine, "font_size must be above 0");
    }

    const int number = getInt(line, "script");
    const std::string argument = getString(line, "text");
    // Puts the script number in front of the reason. It captures by reference, so it must not
    // outlive this call.
    const auto bad = [&](const std::string& why) {
        _report.Add(file, place, lint_rule::kTalkScript, "script " + std::to_string(number) + ": " + why);
    };
    // The talk whose id choices and branches are formed from: a quest's follow-up talks run under its mission id.
    std::string current = talkId;
    for (const char* suffix : {QuestManager::kPaidTalkSuffix, QuestManager::kOtherTalkSuffix}) {
        // Cutting 2 characters relies on both suffixes being two characters long. For a quest talk
        // "q7" plus a suffix, current becomes "q7" if that quest exists; otherwise the whole id
        // stays. The test looks at talkId and not at current, so at most one suffix is taken off.
        if (questTalk && endsWith(talkId, suffix) && hasQuest(talkId.substr(0, talkId.size() - 2))) {
            current = talkId.substr(0, talkId.size() - 2);
        }
    }
    if (number < 0 || number > kMaxScript) {
        bad("is no script (0 to 12); the line runs nothing");
        return;
    }
    switch (number) {
    case script::kGiveItem:
        // "0" is accepted without a lookup. An empty argument is not exempt and goes through
        // hasItem like any id.
        if (argument != "0" && !hasItem(argument)) {
            _report.Add(file, place, lint_rule::kUnknownItem,
                        "script 1 gives item \"" + argument + "\", which is not in misc/item.json");
        }
        break;
    case script::kChoice:
    case script::kCountingChoice: {
        if (argument.empty()) {
            // An empty list is reported for script 3 alone; script 9 accepts it. Both stop here,
            // as there are no options to look at.
            if (number == script::kChoice) {
                bad("an empty choice list leaves an empty menu");
            }
            break;
        }
        // The text "A:Buy,B:Leave" splits into two options, each then into key and label. One
        // malformed option is reported and skipped, and the rest are still checked.
        for (const std::string& option : Util::Split(argument, ',')) {
            const auto fields = Util::Split(option, ':');
            if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) {
                bad("option \"" + option + "\" is not key:label");
                continue;
            }
            // Key "A" leads to the paid talk, and any other key to the other one. With
            // "A:Yes,B:No,C:Later" in talk "q7", B and C therefore both need the same talk, "q7"
            // plus kOtherTalkSuffix.
            const bool paid = fields[0] == "A";
            RequireQuestTalk(current + (paid ? QuestManager::kPaidTalkSuffix : QuestManager::kOtherTalkSuffix), file,
                             place, "option \"" + fields[0] + "\" continues with quest talk");
        }
        break;
    }
    case script::kPhoto:
        if (!argument.empty()) {
            RequirePicture(argument, file, place, "photo");
            // The flag belongs to the linter, not to the line, so an absent frame picture is
            // reported once, at the first photo line met, instead of at each photo.
            if (!_photoFrameChecked) {
                _photoFrameChecked = true;
                RequirePicture(kPhotoFrame, file, place, "photo frame");
            }
        }
        break;
    case script::kShop:
        // A list of 9 ids is reported and one of 10 passes. An empty argument names no list and is
        // let through.
        if (!argument.empty() && ItemHelper::getitemList(argument).size() < kShopOffers) {
            _report.Add(file, place, lint_rule::kShopList,
                        "shop \"" + argument + "\" lists " + std::to_string(ItemHelper::getitemList(argument).size()) +
                            " items; a shop offers nothing below 10");
        }
        break;
    case script::kWorkshop:
        // Unlike a shop, a workshop has no minimum beyond a single item.
        if (!argument.empty() && ItemHelper::getitemList(argument).empty()) {
            _report.Add(file, place, lint_rule::kShopList, "workshop \"" + argument + "\" lists no items");
        }
        break;
    case script::kStartQuest:
        if (!argument.empty()) {
            const auto parts = Util::Split(argument, ',');
            // "2,q5" gives the parts "2" and "q5". Exactly two non-empty parts are needed before
            // parts[1] may be looked up; the counter is tested for being there, not for being a
            // number.
            if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
                bad("\"" + argument + "\" is not counter,mission id");
            } else if (!hasQuest(parts[1])) {
                _report.Add(file, place, lint_rule::kUnknownQuest,
                            "script 8 makes quest \"" + parts[1] + "\" available, which is not in story/quest.json");
            }
        }
        break;
    case script::kLevelBranch:
        // Both branch talks must exist, whichever one a player would reach. They are looked up
        // with RequireTalk, whereas the options of a choice go through RequireQuestTalk.
        for (const char* suffix : {QuestManager::kPaidTalkSuffix, QuestManager::kOtherTalkSuffix}) {
            RequireTalk(current + suffix, file, place, "script 10 branch");
        }
        break;
    case script::kQuestion:
        if (argument.empty()) {
            bad("asks no question");
        }
        break;
    default:
        break;
    }
}

// Works in two passes: the first checks each entry on its own and collects the sources, the second
// starts from each source and follows the redirections to find cycles. _meta must be a JSON object
// by the time this runs, since GetObject asserts it.
void ContentLinter::CheckRedirections() {
    using engine::json::getString;
    const std::string file = StoryHelper::kRedirectionFile;
    // Serves twice: a failed insert reveals a source given again, and the finished set supplies
    // the starting points of the cycle search.
    std::set<std::string> sources;
    for (const auto& m : std::as_const(_meta).GetObject()) {
        const std::string place = "redirection " + memberName(m.name);
        kRedirectionSchema.Check(m.value, _report, file, place);
        if (!m.value.IsObject()) {
            continue;
        }
        const std::string source = getString(m.value, "check_npc_normal_dialog");
        const std::string target = getString(m.value, "goto_dialog");
        if (source.empty()) {
            _report.Add(file, place, lint_rule::kUnknownNpc, "check_npc_normal_dialog is empty; it redirects nothing");
        } else if (!sources.insert(source).second) {
            _report.Add(file, place, lint_rule::kDuplicate,
                        "\"" + source + "\" is redirected again; only the later entry is used");
        }
        CheckCondition(getString(m.value, "condition"), file, place + " condition");
        // One of the two talks is enough: a target "smith" passes with either "smith-1" or
        // "smith-r1" and is reported when it has neither.
        if (target.empty() || (!hasTalk(target + "-1") && !hasTalk(target + "-r1"))) {
            _report.Add(file, place, lint_rule::kUnknownDialog,
                        "goto_dialog \"" + target + "\" has no talk (" + target + "-1 or " + target + "-r1)");
        }
    }
    // The game follows a redirection while its condition holds; a cycle whose conditions all hold never ends
    // there, and which conditions hold is the player's record, so every cycle is reported once.
    std::set<std::string> reported;
    for (const std::string& start : sources) {
        // The ids visited from this start, in order and without repeats. Each round either adds a
        // new id or leaves the loop, so the walk ends even on cyclic data.
        std::vector<std::string> path{start};
        for (;;) {
            // The walk asks StoryHelper instead of reading _meta, so for a source given twice it
            // follows the entry StoryHelper returns.
            const std::string next = StoryHelper::getTalkCondtionSetting(path.back()).goto_dialog;
            if (StoryHelper::getTalkCondtionSetting(path.back()).check_npc_normal_dialog.empty() || next.empty()) {
                break;
            }
            // The whole path is searched, not just its start, because a walk can enter a cycle
            // from outside. With x to a, a to b and b to a, the path is x, a, b and the cycle
            // begins at a, which leaves x out.
            const auto seen = std::find(path.begin(), path.end(), next);
            if (seen != path.end()) {
                std::vector<std::string> cycle(seen, path.end());
                // Rotating the smallest id to the front gives a cycle the same text from wherever
                // it was entered: b, c, a and c, a, b both become "a -> b -> c -> ", so the set
                // lets it through once.
                std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
                std::string text;
                for (const std::string& id : cycle) {
                    text += id + " -> ";
                }
                if (reported.insert(text).second) {
                    _report.Add(file, cycle.front(), lint_rule::kRedirectionCycle, text + cycle.front());
                }
                break;
            }
            path.push_back(next);
        }
    }
}

// Starts from each NPC collected in _storyNpcs and follows its redirections without regard to
// their conditions, requiring a repeat_max on each dialog reached. Afterwards it looks for
// redirections whose source nothing leads to. _storyNpcs has to be filled beforehand, or sources
// that are NPCs would be reported as unknown.
void ContentLinter::CheckStoryDialogs() {
    // Every dialog an NPC can be redirected to can run out of story stages, and then draws a repeatable talk.
    std::set<std::string> redirected;
    for (const auto& m : std::as_const(_meta).GetObject()) {
        redirected.insert(engine::json::getString(m.value, "goto_dialog"));
    }
    std::set<std::string> checked;
    for (const auto& [npc, use] : _storyNpcs) {
        std::string dialog = npc;
        std::set<std::string> path;
        // The set of dialogs seen from this NPC ends the walk when a redirection leads back into
        // it; CheckRedirections is the one that reports the cycle.
        while (path.insert(dialog).second) {
            // Shared by all NPCs, so a dialog that several of them reach is reported once, under
            // the first. The walk goes on past a dialog already checked.
            if (checked.insert(dialog).second) {
                const int repeatMax = PlotDialogHelper::getPlotDialogSetting(dialog).repeat_max;
                // Without the loaded test, a property file that could not be read would produce a
                // report for dialog after dialog.
                if (repeatMax < 1 && loaded(kPropertyFile)) {
                    _report.Add(use.file, use.place, lint_rule::kRepeatMax,
                                "NPC \"" + npc + "\"" + (dialog == npc ? "" : " redirected to \"" + dialog + "\"") +
                                    " can run out of story talks, but dialog \"" + dialog +
                                    "\" has no repeat_max of at least 1 in story/chapter1_property.json");
                }
            }
            const TalkConditionSetting redirection = StoryHelper::getTalkCondtionSetting(dialog);
            if (redirection.check_npc_normal_dialog.empty()) {
                break;
            }
            dialog = redirection.goto_dialog;
        }
    }
    for (const auto& m : std::as_const(_meta).GetObject()) {
        const std::string source = engine::json::getString(m.value, "check_npc_normal_dialog");
        // A source in the middle of a chain is legitimate though no NPC bears its name: with a to
        // b and b to c, the entry for b passes because b is the target of the first.
        if (!source.empty() && !_storyNpcs.count(source) && !redirected.count(source)) {
            _report.Add(StoryHelper::kRedirectionFile, "redirection " + memberName(m.name), lint_rule::kUnknownNpc,
                        "\"" + source + "\" is no NPC of a level or map and no redirection's target");
        }
    }
}

// Checks the sections of the quest table first, then each quest with its references, then the
// chain lengths and the quest lists of the NPCs. The talks in quest_dialog_info get no line check
// here, just the search for duplicate members.
void ContentLinter::CheckQuests() {
    using namespace engine::json;
    const std::string file = QuestManager::kQuestFile;
    if (_quest.MemberCount() == 0) {
        return;
    }
    // A bad section is reported but does not end the method. The loops below fetch their sections
    // with getObject and iterate the result at once, so they rely on it giving an object in that
    // case too.
    for (const char* section : {"quest_info", "npc_quest_list", "quest_dialog_info", "quest_chain_list"}) {
        const rapidjson::Value* value = member(_quest, section);
        if (value == nullptr) {
            _report.Add(file, section, lint_rule::kMemberMissing, "is missing; the quest manager needs it");
        } else if (!value->IsObject()) {
            _report.Add(file, section, lint_rule::kMemberType, "must be an object");
        } else {
            CheckDuplicateMembers(*value, file);
        }
    }
    // The section names used by the levels, collected up front as the valid values of
    // planet_quest_percentage.
    std::set<std::string> planets;
    for (const auto& m : std::as_const(_levels).GetObject()) {
        planets.insert(getString(m.value, "section"));
    }
    const rapidjson::Value& chains = getObject(_quest, "quest_chain_list");
    std::set<std::string> missionIds;
    for (const auto& m : getObject(_quest, "quest_info").GetObject()) {
        const std::string place = "quest " + memberName(m.name);
        kQuestSchema.Check(m.value, _report, file, place);
        if (!m.value.IsObject()) {
            continue;
        }
        const std::string id = getString(m.value, "mission_id");
        if (id.empty()) {
            _report.Add(file, place, lint_rule::kQuest, "mission_id is empty");
            // The talk and the duplicate check are both keyed by the mission id, so nothing more
            // can be resolved for this quest.
            continue;
        }
        // A repeated id is reported, yet the entry still goes through the remaining checks.
        if (!missionIds.insert(id).second) {
            _report.Add(file, place, lint_rule::kDuplicate, "mission id \"" + id + "\" given again; the later wins");
        }
        CheckCondition(getString(m.value, "start_condition"), file, place + " start_condition");
        CheckCondition(getString(m.value, "goal_condition"), file, place + " goal_condition");
        RequireQuestTalk(id, file, place, "the quest's talk");
        const std::string picture = getString(m.value, "npc_picture");
        if (!picture.empty()) {
            RequireFrame(picture, file, place, "npc_picture");
        }
        const std::string planet = getString(m.value, "planet_quest_percentage");
        // Empty means that the quest depends on no planet, so nothing is looked up.
        if (!planet.empty() && !planets.count(planet)) {
            _report.Add(file, place, lint_rule::kQuest,
                        "planet_quest_percentage \"" + planet + "\" is no section of misc/level.json");
        }
        const std::string chain = getString(m.value, "quest_chain_id");
        if (chain.empty()) {
            continue;
        }
        const int step = getInt(m.value, "quest_chain_step");
        const rapidjson::Value* length = member(chains, chain.c_str());
        if (length == nullptr) {
            _report.Add(file, place, lint_rule::kQuestChain,
                        "chain \"" + chain + "\" is not in quest_chain_list, so it never counts as complete");
            continue;
        }
        const int last = asInt(*length);
        // For a chain "c" of length 3 the valid steps are 1 to 3. Step 4 is reported here; step 2
        // goes on to the hint check below; step 3 is the last and needs no hint.
        if (step < 1 || step > last) {
            _report.Add(file, place, lint_rule::kQuestChain,
                        "quest_chain_step " + std::to_string(step) + " is outside chain \"" + chain + "\" (1 to " +
                            std::to_string(last) + ")");
        } else if (step < last) {
            // Step 2 of chain "c" gives the hint id "c-2". The id is built from the chain and the
            // step, not taken from this quest's mission_id, so a quest named otherwise fails the
            // lookup.
            const std::string hintId = chain + "-" + std::to_string(step);
            if (!hasQuest(hintId)) {
                _report.Add(file, place, lint_rule::kQuestChain,
                            "the chain hint after step " + std::to_string(step) + " is quest \"" + hintId +
                                "\", which does not exist (chain steps are chain id, \"-\", step)");
            } else if (QuestManager::getInstance().getQuest(hintId).next_quest_text.empty()) {
                _report.Add(file, place, lint_rule::kQuestChain,
                            "leads on in its chain, but the hint quest \"" + hintId + "\" has no next_quest_text");
            }
        }
    }
    // Checked apart from the quests, so that a chain no quest refers to is covered as well.
    for (const auto& m : chains.GetObject()) {
        if (!m.value.IsInt() || m.value.GetInt() < 1) {
            _report.Add(file, "quest_chain_list " + memberName(m.name), lint_rule::kMemberType,
                        "must be an integer of at least 1, the chain's last step");
        }
    }
    for (const auto& m : getObject(_quest, "npc_quest_list").GetObject()) {
        const std::string place = "npc_quest_list " + memberName(m.name);
        if (!m.value.IsArray()) {
            _report.Add(file, place, lint_rule::kMemberType, "must be an array of mission ids");
            continue;
        }
        for (const auto& id : m.value.GetArray()) {
            // The type is tested first so that a number or null gets its own message instead of a
            // lookup under a made-up id.
            if (!id.IsString()) {
                _report.Add(file, place, lint_rule::kMemberType, "holds a value that is not a mission id string");
            } else if (!hasQuest(asString(id))) {
                _report.Add(file, place, lint_rule::kUnknownQuest, "\"" + asString(id) + "\" is not in quest_info");
            }
        }
    }
}
