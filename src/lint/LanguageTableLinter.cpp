/*
 * Walks a language table and its root table side by side and reports each place where they differ
 * in more than wording. CheckPack pairs the files by name and parses both, then CompareValue
 * descends through objects and arrays, building a path such as "12.name" as the place to report.
 * Strings under a text member go to CompareText, which compares only their placeholders and option
 * keys; other plain values must be equal.
 */
#include "lint/LanguageTableLinter.h"

#include "engine/base/Json.h"
#include "lint/LintRules.h"

#include <string_view>
#include <vector>

namespace {

// Deeper than any table the game reads; a deeper one is left to the table checks.
constexpr int kMaxDepth = 64;
constexpr std::string_view kUserNameMarker = "%USER_NAME%";

std::string str(const rapidjson::Value& value) {
    return {value.GetString(), value.GetStringLength()};
}

bool isTextMember(std::string_view name) {
    for (const char* member : LanguageTableLinter::kTextMembers) {
        if (name == member) {
            return true;
        }
    }
    return false;
}

// The placeholders of a text in order: "%USER_NAME%" as "U", a printf directive as its conversion, "%%" skipped.
std::string placeholders(const std::string& text) {
    // "%USER_NAME% has %02d of 10%%" gives "Ud".
    std::string found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        // Tested before the printf scan, which would otherwise take the marker for a "%" followed
        // by no conversion and lose it.
        if (text.compare(i, kUserNameMarker.size(), kUserNameMarker) == 0) {
            found += 'U';
            i += kUserNameMarker.size() - 1;
            continue;
        }
        size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            i = j;
            continue;
        }
        // Skips flags, width, precision and length in whatever order they come, so "%d" and
        // "%03ld" both count as "d": a translation may change the formatting but not the argument.
        while (j < text.size() && std::string_view("-+ #0123456789.*hlLqjzt").find(text[j]) != std::string_view::npos) {
            ++j;
        }
        // A lone "%" (as in "0%") is no directive.
        if (j < text.size() && std::string_view("diouxXeEfFgGcsp").find(text[j]) != std::string_view::npos) {
            found += text[j];
        }
        // Steps back one because the loop adds one. In "5% %d" the scan from the first "%" passes
        // the space and stops at the second "%"; resuming after that character instead of on it
        // would miss the "d".
        i = j - 1;
    }
    return found;
}

// The keys of an option list ("A:Yes,B:No" gives "A,B"); empty when the text is not one.
std::string optionKeys(const std::string& text) {
    std::string keys;
    size_t start = 0;
    // The bound includes size() so that an empty text, or the empty entry after a trailing comma,
    // is still looked at and rejected: "A:Yes," is not an option list.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view entry(text.data() + start, end - start);
        // One entry that does not fit rejects the whole text, so an ordinary sentence with a comma
        // in it yields no keys.
        if (entry.size() < 2 || entry[1] != ':' || entry[0] < 'A' || entry[0] > 'Z') {
            return {};
        }
        keys += keys.empty() ? "" : ",";
        keys += entry[0];
        // After the last entry end is size(), so start becomes size() + 1 and the loop ends.
        start = end + 1;
    }
    return keys;
}

std::string typeName(const rapidjson::Value& value) {
    if (value.IsObject()) {
        return "an object";
    }
    if (value.IsArray()) {
        return "an array";
    }
    if (value.IsString()) {
        return "a string";
    }
    if (value.IsNumber()) {
        return "a number";
    }
    if (value.IsBool()) {
        return "a boolean";
    }
    return "null";
}

} // namespace

void LanguageTableLinter::CheckPack(const ContentPack& pack, LintReport& report) {
    for (const char* folder : kLanguageFolders) {
        for (const std::string& file : pack.list(folder, ".json")) {
            // Drops the folder prefix: "en/misc/item.json" stands in for "misc/item.json".
            const std::string rootFile = file.substr(std::string_view(folder).size());
            if (!pack.exists(rootFile)) {
                report.Add(file, "", lint_rule::kLanguage, "stands in for " + rootFile + ", which the pack lacks");
                continue;
            }
            rapidjson::Document root;
            rapidjson::Document localised;
            const std::vector<uint8_t> rootBytes = pack.read(rootFile);
            const std::vector<uint8_t> bytes = pack.read(file);
            const engine::json::ParseResult parsed =
                engine::json::read(localised, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
            if (!parsed) {
                report.Add(file, "offset " + std::to_string(parsed.offset), lint_rule::kParse, parsed.reason);
                continue;
            }
            // A root table that does not parse is reported by the table checks.
            if (engine::json::read(root, {reinterpret_cast<const char*>(rootBytes.data()), rootBytes.size()})) {
                LanguageTableLinter(report, file).Compare(root, localised);
            }
        }
    }
}

void LanguageTableLinter::Compare(const rapidjson::Value& root, const rapidjson::Value& localised) {
    CompareValue(root, localised, "", false, 0);
}

void LanguageTableLinter::CompareValue(const rapidjson::Value& root, const rapidjson::Value& localised,
                                       const std::string& place, bool text, int depth) {
    // Bounds the recursion; the top value is depth 0, so values down to depth 64 are still
    // compared.
    if (depth > kMaxDepth) {
        return;
    }
    // Past this check both values have the same JSON type, so the branches below test only root
    // and then use localised in the same way.
    if (root.GetType() != localised.GetType() && !(root.IsNumber() && localised.IsNumber())) {
        _report.Add(_file, place, lint_rule::kLanguage,
                    "is " + typeName(localised) + " where the root table has " + typeName(root));
        return;
    }
    const std::string prefix = place.empty() ? "" : place + ".";
    if (root.IsObject()) {
        for (const auto& m : root.GetObject()) {
            const std::string name = str(m.name);
            const auto it = localised.FindMember(m.name);
            if (it == localised.MemberEnd()) {
                _report.Add(_file, prefix + name, lint_rule::kLanguage, "missing; the root table has it");
                continue;
            }
            // Whether a string is text depends only on the name of the member that directly holds
            // it; the flag is worked out afresh for each member, not inherited from the levels
            // above.
            CompareValue(m.value, it->value, prefix + name, isTextMember(name), depth + 1);
        }
        // The loop above finds what the language table lacks; this one finds what it has in
        // excess.
        for (const auto& m : localised.GetObject()) {
            if (!root.HasMember(m.name)) {
                _report.Add(_file, prefix + str(m.name), lint_rule::kLanguage, "not in the root table");
            }
        }
    } else if (root.IsArray()) {
        if (root.Size() != localised.Size()) {
            _report.Add(_file, place, lint_rule::kLanguage,
                        "holds " + std::to_string(localised.Size()) + " entries where the root table holds " +
                            std::to_string(root.Size()));
            // Entries are paired by index, so after an inserted or dropped entry the rest would be
            // compared with the wrong partners and flood the report.
            return;
        }
        for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
            // Array elements are not text, even below a text member: their strings must equal the
            // root's.
            CompareValue(root[i], localised[i], place + "[" + std::to_string(i) + "]", false, depth + 1);
        }
    } else if (root.IsString() && text) {
        // Strings that are not text fall through to the comparison below, along with numbers,
        // booleans and null. Numbers compare by value there, so 1 and 1.0 are equal.
        CompareText(str(root), str(localised), place);
    } else if (root != localised) {
        _report.Add(_file, place, lint_rule::kLanguage, "differs from the root table, and only texts may");
    }
}

void LanguageTableLinter::CompareText(const std::string& root, const std::string& localised, const std::string& place) {
    // The order counts, since printf takes its arguments by position: "%s has %d" gives "sd", and
    // a translation that puts the number first gives "ds" and is reported.
    if (placeholders(root) != placeholders(localised)) {
        _report.Add(_file, place, lint_rule::kLanguage,
                    "has other placeholders (%d, %USER_NAME%, ...) than the root table's \"" + root + "\"");
    }
    // Ordinary sentences give empty keys on both sides, so this speaks up only when at least one
    // side is an option list.
    if (optionKeys(root) != optionKeys(localised)) {
        _report.Add(_file, place, lint_rule::kLanguage, "has other option keys than the root table's \"" + root + "\"");
    }
}
