/*
 * Reads the story JSON into two static tables and answers lookups from them. Both ways of loading
 * take the same two steps: the talk table is replaced, and only if that worked are the
 * redirections merged in. The talk table stays a parsed JSON tree from which each lookup builds
 * its lines afresh, while the redirections are copied into a map. With all state static, a load by
 * one user changes what the others find.
 */
#include "story/StoryHelper.h"

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"

#include <utility>

rapidjson::Document StoryHelper::_document;
std::string StoryHelper::_storySettingFilename;
std::map<std::string, TalkConditionSetting> StoryHelper::g_dialogCondition;

StoryHelper::StoryHelper() {
    LoadStory(kStoryFile);
}

void StoryHelper::LoadStory(const std::string& filename) {
    if (filename == _storySettingFilename) {
        return;
    }
    const auto& files = engine::FileUtils::getInstance();
    if (!ReadTalkTable(filename, files.getStringFromFile(filename))) {
        return;
    }
    ReadRedirections(files.getStringFromFile(kRedirectionFile));
}

void StoryHelper::LoadStoryFromString(const std::string& filename, std::string_view talkText,
                                      std::string_view redirectionText) {
    if (filename == _storySettingFilename) {
        return;
    }
    if (!ReadTalkTable(filename, talkText)) {
        return;
    }
    ReadRedirections(redirectionText);
}

bool StoryHelper::ReadTalkTable(const std::string& filename, std::string_view text) {
    // A talk file that does not parse replaces nothing and is not remembered, so a later call tries it again
    // and the talks already loaded stay readable.
    rapidjson::Document document;
    if (!engine::json::parse(document, text, filename)) {
        return false;
    }
    // Swapping moves the finished tree in at once, and the old one is freed on return. Pointers
    // given by FindTalk lead into the old tree, so none may be kept across a load.
    _document.Swap(document);
    _storySettingFilename = filename;
    return true;
}

void StoryHelper::ReadRedirections(std::string_view text) {
    using namespace engine::json;
    rapidjson::Document document;
    if (!parse(document, text, kRedirectionFile) || !document.IsObject()) {
        return;
    }
    for (const auto& entry : std::as_const(document).GetObject()) {
        TalkConditionSetting s;
        s.check_npc_normal_dialog = getString(entry.value, "check_npc_normal_dialog");
        s.condition = getString(entry.value, "condition");
        s.goto_dialog = getString(entry.value, "goto_dialog");
        // The key is the entry's own field, not its member name, so of two entries for one NPC the
        // later wins. A load does not clear the map, so redirections read earlier stay until an
        // entry with the same key replaces them.
        g_dialogCondition[s.check_npc_normal_dialog] = s;
    }
}

const rapidjson::Value* StoryHelper::FindTalk(const std::string& talkId) {
    // Before a load and after Reset the document is null, and FindMember may only be called on an
    // object.
    if (!_document.IsObject()) {
        return nullptr;
    }
    const rapidjson::Value& table = _document;
    const auto it = table.FindMember(talkId);
    return it == table.MemberEnd() ? nullptr : &it->value;
}

bool StoryHelper::hasTalkSetting(const std::string& talkId) {
    return FindTalk(talkId) != nullptr;
}

bool StoryHelper::getTalkSetting(const std::string& talkId, std::vector<TalkSetting>& lines) {
    const rapidjson::Value* talk = FindTalk(talkId);
    if (talk == nullptr) {
        return false;
    }
    AppendTalkLines(*talk, lines);
    return true;
}

void StoryHelper::AppendTalkLines(const rapidjson::Value& talk, std::vector<TalkSetting>& lines) {
    using namespace engine::json;
    // A talk that is not a list of lines exists but says nothing.
    if (!talk.IsArray()) {
        return;
    }
    for (const auto& line : talk.GetArray()) {
        TalkSetting s;
        const auto* visble = member(line, "visble");
        // Only a JSON true counts: a missing field, the number 1 or the text "true" all give
        // false.
        s.visble = visble != nullptr && visble->IsTrue();
        s.tachie1 = getString(line, "tachie1");
        s.tachie2 = getString(line, "tachie2");
        s.location1 = getInt(line, "location1");
        s.location2 = getInt(line, "location2");
        s.script = getInt(line, "script");
        s.font_size = getInt(line, "font_size");
        s.text = getString(line, "text");
        lines.push_back(std::move(s));
    }
}

TalkConditionSetting StoryHelper::getTalkCondtionSetting(const std::string& npcId) {
    const auto it = g_dialogCondition.find(npcId);
    return it == g_dialogCondition.end() ? TalkConditionSetting{} : it->second;
}

void StoryHelper::Reset() {
    _document.SetNull();
    // Without this, LoadStory would take the same file as still loaded and leave the tables empty.
    _storySettingFilename.clear();
    g_dialogCondition.clear();
}
