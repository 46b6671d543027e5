/*
 * Turns art manifest text into lists of picture specs, frame specs, sheet paths and table rules.
 * Each line is split into words and the first word decides its path: "sheet" and "pictures" switch
 * where later lines go, "tables" stores a rule, and other lines describe art whose name may expand
 * into several numbered specs. Line order therefore matters inside one file, while the collected
 * lists and rules grow across repeated loads. A line that cannot be read is reported with its file
 * and line number and skipped, and reading goes on.
 */
#include "ArtManifest.h"

#include "Palette.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace content {

// Quotes are dropped but keep the word open, so label="Cat Shop" comes back as the single word
// label=Cat Shop, and an empty pair of quotes still yields an empty word. A quote left open runs
// to the end of the line.
std::vector<std::string> splitManifestLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            inWord = true;
            continue;
        }
        // Inside a word '#' is an ordinary character. At the start of a word the next character
        // decides: #ff8800 is kept and "# note" ends the line, but a comment written as #add would
        // be read as a word, so comments need a space after the '#'.
        if (c == '#' && !inWord) {
            // A colour word starts with '#' and a hex digit; anything else is a comment.
            if (i + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                word += c;
                inWord = true;
                continue;
            }
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// The outputs may already be written when this returns false, so they count only after true.
bool parseSize(const std::string& text, float& width, float& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) {
        return false;
    }
    char* end = nullptr;
    const std::string w = text.substr(0, x);
    const std::string h = text.substr(x + 1);
    width = std::strtof(w.c_str(), &end);
    // strtof stops at the first character it cannot use, so anything but the terminator means
    // trailing text, as in 40ax30.
    if (*end != '\0') {
        return false;
    }
    height = std::strtof(h.c_str(), &end);
    if (*end != '\0') {
        return false;
    }
    return width > 0 && height > 0;
}

// Each search starts at the previous find, so dots or a closing brace earlier in the name are not
// mistaken for the range. In lock_{00..10}.png the marks sit at 5, 8 and 12, which gives "00" and
// "10" and eleven names.
std::vector<std::string> ArtManifest::expand(const std::string& pattern) {
    const size_t open = pattern.find('{');
    const size_t dots = pattern.find("..", open == std::string::npos ? 0 : open);
    const size_t close = pattern.find('}', dots == std::string::npos ? 0 : dots);
    if (open == std::string::npos || dots == std::string::npos || close == std::string::npos) {
        return {pattern};
    }
    const std::string first = pattern.substr(open + 1, dots - open - 1);
    const std::string last = pattern.substr(dots + 2, close - dots - 2);
    if (first.empty() || last.empty() || first.find_first_not_of("0123456789") != std::string::npos ||
        last.find_first_not_of("0123456789") != std::string::npos) {
        return {pattern};
    }
    const int from = std::atoi(first.c_str());
    const int to = std::atoi(last.c_str());
    // Only a leading zero asks for padding: {08..10} gives 08, 09, 10, while {8..10} gives 8, 9,
    // 10.
    const size_t digits = first.size() > 1 && first[0] == '0' ? first.size() : 0;
    std::vector<std::string> names;
    // Both ends are included; a range that runs backwards gives no names, so its line adds no
    // specs.
    for (int i = from; i <= to; ++i) {
        std::string number = std::to_string(i);
        while (number.size() < digits) {
            number = "0" + number;
        }
        names.push_back(pattern.substr(0, open) + number + pattern.substr(close + 1));
    }
    return names;
}

std::string ArtManifest::defaultLabel(const std::string& name) {
    std::string label = name;
    const size_t slash = label.rfind('/');
    if (slash != std::string::npos) {
        label = label.substr(slash + 1);
    }
    if (label.size() > 4 && label.compare(label.size() - 4, 4, ".png") == 0) {
        label.resize(label.size() - 4);
    }
    return label;
}

void ArtManifest::load(const std::string& file, const std::string& displayName, Report& report) {
    std::ifstream in(file);
    if (!in) {
        report.error(displayName, "cannot read the manifest");
        return;
    }
    std::string line;
    // Starts empty for each file, so a sheet left open at the end of one manifest does not capture
    // the lines of the next.
    std::string sheet;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = displayName + ":" + std::to_string(lineNumber);
        const std::vector<std::string> words = splitManifestLine(line);
        if (words.empty()) {
            continue;
        }
        if (words[0] == "sheet") {
            if (words.size() != 2) {
                report.error(where, "\"sheet\" takes one path");
                continue;
            }
            // Naming a sheet again returns to it without listing it twice.
            sheet = words[1];
            bool known = false;
            for (const std::string& s : _sheets) {
                known = known || s == sheet;
            }
            if (!known) {
                _sheets.push_back(sheet);
            }
            continue;
        }
        if (words[0] == "pictures") {
            sheet.clear();
            continue;
        }
        if (words[0] == "tables") {
            TableRule rule;
            if (words.size() < 4 || !parseSize(words[2], rule.width, rule.height)) {
                report.error(where,
                             "\"tables\" takes a category, a size, a style and the sheets (none for picture files)");
                continue;
            }
            rule.category = words[1];
            rule.style = words[3];
            rule.sheets.assign(words.begin() + 4, words.end());
            // The last rule for a category replaces an earlier one, also one from another file.
            _rules[rule.category] = rule;
            continue;
        }
        ArtSpec base;
        base.where = where;
        base.sheet = sheet;
        if (words.size() < 2 || !parseSize(words[1], base.width, base.height)) {
            report.error(where, "expected \"<name> <width>x<height> [style] [#colour] [label=...]\"");
            continue;
        }
        bool ok = true;
        // Colour and label may come in any order, but a style counts only as the third word: in
        // "star 40x40 #ff8800 star" the last word is an error.
        for (size_t i = 2; i < words.size(); ++i) {
            const std::string& w = words[i];
            if (w[0] == '#') {
                if (!Palette::parse(w, base.colour)) {
                    report.error(where, "bad colour \"" + w + "\"");
                    ok = false;
                }
                base.hasColour = true;
            } else if (w.rfind("label=", 0) == 0) {
                base.caption = w.substr(6);
            } else if (i == 2) {
                base.style = w;
            } else {
                report.error(where, "unexpected word \"" + w + "\"");
                ok = false;
            }
        }
        if (!ok) {
            continue;
        }
        const std::vector<std::string> names = expand(words[0]);
        for (size_t i = 0; i < names.size(); ++i) {
            ArtSpec spec = base;
            spec.name = names[i];
            // Position within the range, not the number in the name: {05..07} gives indexes 0, 1,
            // 2 and a count of 3.
            spec.index = static_cast<int>(i);
            spec.count = static_cast<int>(names.size());
            if (spec.label.empty()) {
                spec.label = defaultLabel(spec.name);
            }
            (sheet.empty() ? _pictures : _frames).push_back(spec);
        }
    }
}

} // namespace content
