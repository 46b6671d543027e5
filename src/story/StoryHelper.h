#pragma once

#include "story/TalkConditionSetting.h"
#include "story/TalkSetting.h"

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Holds the story for the whole process: the talk table (talk id to its lines) and the redirection table that
// sends an NPC to another dialog while a condition holds. Constructing one loads "story/chapter1.json" unless
// that file is already loaded; lookups are static and never load.
class StoryHelper {
public:
    static constexpr const char* kStoryFile = "story/chapter1.json";
    static constexpr const char* kRedirectionFile = "story/chapter1_meta.json";

    StoryHelper();

    // Loads the talk table from `filename` unless it is the file already loaded, then adds the redirections.
    static void LoadStory(const std::string& filename);
    // The same from texts in hand, as if `filename` held `talkText` and the redirection file `redirectionText`.
    static void LoadStoryFromString(const std::string& filename, std::string_view talkText,
                                    std::string_view redirectionText);

    static bool hasTalkSetting(const std::string& talkId);
    // Appends the talk's lines to `lines` (never clearing it) and returns true; false and untouched when the
    // talk is missing.
    static bool getTalkSetting(const std::string& talkId, std::vector<TalkSetting>& lines);
    // The redirection stored for `npcId`, or three empty texts.
    static TalkConditionSetting getTalkCondtionSetting(const std::string& npcId);
    // Appends the lines of one talk value (an array of line objects) to `lines`; the quest file keeps its talks
    // in the same format. A value that is not an array adds nothing.
    static void AppendTalkLines(const rapidjson::Value& talk, std::vector<TalkSetting>& lines);

    // Empties both tables and forgets the loaded file (tests only).
    static void Reset();

private:
    static bool ReadTalkTable(const std::string& filename, std::string_view text);
    static void ReadRedirections(std::string_view text);
    static const rapidjson::Value* FindTalk(const std::string& talkId);

    static rapidjson::Document _document;
    static std::string _storySettingFilename;
    static std::map<std::string, TalkConditionSetting> g_dialogCondition;
};
