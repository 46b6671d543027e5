/*
 * Measures texts of the game in the font they are drawn with and reports those too wide for their
 * frame. CheckTextFit builds one TextMeasure and passes it through every check, down to CheckFit,
 * which turns an overflow into a report. It takes the language tables first, then the options and
 * quest titles of the root story, then the same from the language folders, and ends with
 * CheckTableTextFit. The tables held by the linter must have been read before; ones that did not
 * load are skipped.
 */
#include "data/ItemHelper.h"
#include "data/Util.h"
#include "engine/base/Json.h"
#include "lint/ContentLinter.h"
#include "lint/LanguageTableLinter.h"
#include "lint/LintRules.h"
#include "lint/TextFrame.h"
#include "lint/TextMeasure.h"
#include "record/TimedRewards.h"
#include "screens/BagView.h"
#include "screens/CollectionView.h"
#include "screens/DailyQuestConstants.h"
#include "screens/ShopConstants.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkSceneConstants.h"
#include "ui/Dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>

namespace {

// The rim is taken off on both sides: a width of 200 with a rim of 10 would leave 180 for the
// text. The sizes come from the talk scene's own constants, so the check follows a change of
// layout.
constexpr TextFrame kTalkOption{"talk option", talk_scene::kOptionSize.width - 2 * text_frame::kRim,
                                talk_scene::kOptionFontSize};
constexpr TextFrame kDialogButton{"dialog button", dialog_layout::kButtonSize.width - 2 * text_frame::kRim,
                                  dialog_layout::kButtonTitleSize};

namespace collection_book = Koboru::collection_book;
// The collection book's tab: its title is the page's name over its counts, centred on the tab picture.
constexpr TextFrame kCollectionTab{"collection tab", collection_book::kTabSize.width - 2 * text_frame::kRim,
                                   collection_book::kTabFontSize};

// A daily quest's description and progress on one line, from its place in the row to the collect button's left
// edge.
constexpr TextFrame kDailyQuestRow{"daily quest row",
                                   daily_quest::kCollectPosition.x - daily_quest::kQuestInfoPosition.x,
                                   daily_quest::kQuestInfoSize};

// The languages of the text tables and the keys each frame shows from them.
struct TextTable {
    const char* file;
    const char* language;
};
// The order matters: CheckTextFit uses one index for this table and for _lang, so entry 0 here
// must describe _lang[0].
constexpr std::array<TextTable, 2> kTextTables{{{"lang/cht.json", "cht"}, {"lang/en.json", "en"}}};
constexpr std::array kOptionKeys{talk_scene::kNormalDialogKey, talk_scene::kCancelDialogKey};
// The array's length is deduced, so a new button text just needs its key added. A key that a
// language table lacks is passed over by the fit check without a report.
constexpr std::array kButtonKeys{
    dialog_layout::kYesKey,        dialog_layout::kNoKey,       Koboru::bag_panel::kAddIntoRoomKey,
    Koboru::bag_panel::kUseKey,    Koboru::bag_panel::kWearKey, Koboru::bag_panel::kFeedKey,
    Koboru::bag_panel::kCancelKey, shop_view::kBuyKey,          shop_view::kSellKey,
    shop_view::kCraftKey,          shop_view::kLoadingVideoKey, "watch_video"};

// The talk scripts whose text is a menu of "key:label" options.
constexpr std::array kMenuScripts{3, 9};

} // namespace

// Texts whose length varies at run time are checked in their widest form, with the numbers filled
// in at their maximum. Labels that are absent or of the wrong type are skipped, since this check
// concerns width alone.
void ContentLinter::CheckTextFit() {
    const std::string fontFile = talk_scene::kFontFile;
    if (!hasFile(fontFile)) {
        return; // reported as a missing font
    }
    // Created once and handed on by reference, so all the checks share one measure for the font.
    TextMeasure measure(_pack.root() + fontFile, kContentScale);
    const auto check = [&](const TextFrame& frame, const std::string& text, const std::string& file,
                           const std::string& place) { CheckFit(measure, frame, text, file, place); };

    // How many entries each page of the collection book lists.
    std::map<std::string, int> totals;
    // Iterating needs an object; without the item table the item and clothes pages simply keep a
    // count of 0.
    if (_items.IsObject()) {
        for (const auto& item : std::as_const(_items).GetObject()) {
            if (engine::json::getBool(item.value, "collection_book")) {
                const int type = ItemHelper::GetItemType(engine::json::getString(item.value, "type"));
                // Each collectible item counts towards exactly one page, clothes or items. The
                // increment creates the page's entry at 0 on first use.
                ++totals[item_type::isClothes(type) ? collection_book::kClothPage : collection_book::kItemPage];
            }
        }
    }
    totals[collection_book::kVisitPage] = _visits.IsObject() ? static_cast<int>(_visits.MemberCount()) : 0;

    for (size_t i = 0; i < kTextTables.size(); ++i) {
        if (!loaded(kTextTables[i].file)) {
            continue;
        }
        // Takes the key list as a generic parameter because the option and button arrays have
        // different lengths and so different types.
        const auto keys = [&](const TextFrame& frame, const auto& names) {
            for (const char* key : names) {
                if (const rapidjson::Value* text = engine::json::member(_lang[i], key); text && text->IsString()) {
                    check(frame, text->GetString(), kTextTables[i].file,
                          std::string(key) + " (" + kTextTables[i].language + ")");
                }
            }
        };
        keys(kTalkOption, kOptionKeys);
        keys(kDialogButton, kButtonKeys);
        // The progress at its widest: the goal reached.
        for (size_t quest = 0; quest < Koboru::timed_rewards::kDailyQuests.size(); ++quest) {
            // The keys are the prefix followed by the quest's index from 0, so the order of
            // kDailyQuests has to match the numbering in the language tables.
            const std::string key = daily_quest::kQuestInfoPrefix + std::to_string(quest);
            const rapidjson::Value* info = engine::json::member(_lang[i], key.c_str());
            if (!info || !info->IsString()) {
                continue;
            }
            const int goal = Koboru::timed_rewards::kDailyQuests[quest].needCount;
            char progress[48];
            // The goal fills both numbers: a quest that needs 20 is measured with 20 reached out
            // of 20. snprintf cuts the result to 47 characters and a terminator, so a longer
            // format needs a larger buffer.
            std::snprintf(progress, sizeof progress, daily_quest::kProgressFormat, goal, goal);
            check(kDailyQuestRow, info->GetString() + std::string(progress), kTextTables[i].file,
                  key + " (" + kTextTables[i].language + ")");
        }
        // The counts at their widest: every entry earned.
        for (const collection_book::Page& page : collection_book::kPages) {
            const rapidjson::Value* label = engine::json::member(_lang[i], page.labelKey);
            if (!label || !label->IsString()) {
                continue;
            }
            // A page that has no entry in totals gets 0 here, because the map's index operator
            // inserts one.
            const int total = totals[page.key];
            char counts[48];
            // Total fills both places, as with the daily quests, and the result is appended to the
            // label as a single text to measure.
            std::snprintf(counts, sizeof counts, collection_book::kTabCountFormat, total, total);
            check(kCollectionTab, label->GetString() + std::string(counts), kTextTables[i].file,
                  std::string(page.labelKey) + " (" + kTextTables[i].language + ")");
        }
    }

    // The story tables are written in one language.
    const auto talks = [&](const rapidjson::Value& table, const std::string& file) {
        if (!table.IsObject()) {
            return;
        }
        for (const auto& talk : table.GetObject()) {
            if (!talk.value.IsArray()) {
                continue;
            }
            for (rapidjson::SizeType n = 0; n < talk.value.Size(); ++n) {
                const rapidjson::Value& line = talk.value[n];
                const int script = engine::json::getInt(line, "script");
                // In other scripts text is no option list, and splitting it at commas would
                // measure fragments.
                if (std::find(kMenuScripts.begin(), kMenuScripts.end(), script) == kMenuScripts.end()) {
                    continue;
                }
                for (const std::string& option : Util::Split(engine::json::getString(line, "text"), ',')) {
                    const auto fields = Util::Split(option, ':');
                    // For "A:Buy,B:Leave" the labels "Buy" and "Leave" are measured and the keys
                    // are left out. Options without a label are passed over here, as CheckTalkLine
                    // reports them.
                    if (fields.size() >= 2 && !fields[1].empty()) {
                        check(kTalkOption, fields[1], file,
                              std::string(talk.name.GetString()) + " line " + std::to_string(n) + " option " +
                                  fields[0]);
                    }
                }
            }
        }
    };
    if (loaded(kStoryFile)) {
        talks(_story, StoryHelper::kStoryFile);
    }
    if (loaded(kQuestFile)) {
        // Quest talks lie in a section of the quest file, whereas the story file is itself the
        // table of talks.
        talks(engine::json::getObject(_quest, "quest_dialog_info"), QuestManager::kQuestFile);
        // A quest an NPC offers is a talk option of its own, by its title.
        const rapidjson::Value& quests = engine::json::getObject(_quest, "quest_info");
        for (const auto& quest : quests.GetObject()) {
            check(kTalkOption, engine::json::getString(quest.value, "title"), QuestManager::kQuestFile,
                  std::string(quest.name.GetString()) + " title");
        }
    }
    // A language folder's story stands in for the root's in that language; its options must fit as well.
    for (const char* folder : LanguageTableLinter::kLanguageFolders) {
        for (const char* file : {StoryHelper::kStoryFile, QuestManager::kQuestFile}) {
            // Folder and file are joined as they are, with no separator added.
            const std::string path = std::string(folder) + file;
            const std::vector<uint8_t> bytes = _pack.read(path);
            rapidjson::Document doc;
            // The language rule reports a table that does not read.
            if (bytes.empty() ||
                !engine::json::read(doc, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
                continue;
            }
            // Comparing through string_view compares the characters; two plain C strings would be
            // compared by address.
            const bool quests = std::string_view(file) == QuestManager::kQuestFile;
            // Path is passed instead of file so that the report names the language folder's copy
            // and not the root table.
            talks(quests ? engine::json::getObject(doc, "quest_dialog_info") : doc, path);
            if (quests) {
                for (const auto& quest : engine::json::getObject(doc, "quest_info").GetObject()) {
                    check(kTalkOption, engine::json::getString(quest.value, "title"), path,
                          std::string(quest.name.GetString()) + " title");
                }
            }
        }
    }
    // Goes last and reuses the same measure for the texts of the remaining tables.
    CheckTableTextFit(measure);
}

// Returns true when the text fits, for callers that need the outcome; the check lambda in
// CheckTextFit ignores it.
bool ContentLinter::CheckFit(TextMeasure& measure, const TextFrame& frame, const std::string& text,
                             const std::string& file, const std::string& place) {
    // The frame answers with a finished message, and an empty one means that the text fits, so the
    // string serves as both verdict and report text.
    const std::string overflow = frame.overflow(measure, text);
    if (!overflow.empty()) {
        _report.Add(file, place, lint_rule::kTextFit, overflow);
    }
    return overflow.empty();
}
