#pragma once

#include "lint/ContentPack.h"
#include "lint/LintReport.h"

#include <rapidjson/document.h>

#include <array>
#include <string>

// Compares a content table of a language folder with the root table it stands in for: the same ids and members,
// the same values everywhere but the player-visible texts, and in those texts the same placeholders and option
// keys. Anything else would make the game behave differently in one language.
class LanguageTableLinter {
public:
    // The members whose strings are player-visible text; every other string (conditions, scripts, pictures) is
    // data and must be the root's exactly.
    static constexpr std::array<const char*, 5> kTextMembers{"text", "name", "desc", "title", "next_quest_text"};

    // The pack's language folders: each of their tables is compared with the root's.
    static constexpr std::array<const char*, 1> kLanguageFolders{"en/"};

    // Compares every table of every language folder of the pack; a table without a root twin, or one that does
    // not parse, is reported too.
    static void CheckPack(const ContentPack& pack, LintReport& report);

    // `file` is the language table's pack name ("en/story/chapter1.json"); problems are reported against it.
    LanguageTableLinter(LintReport& report, std::string file) : _report(report), _file(std::move(file)) {}

    void Compare(const rapidjson::Value& root, const rapidjson::Value& localised);

private:
    void CompareValue(const rapidjson::Value& root, const rapidjson::Value& localised, const std::string& place,
                      bool text, int depth);
    void CompareText(const std::string& root, const std::string& localised, const std::string& place);

    LintReport& _report;
    std::string _file;
};
