/*
 * Turns the line-based text of a level into a LevelMap, sending errors to the Report and going on
 * after a bad line, so that one run can show several. parse resets the legend and the open layer,
 * then parseLines takes one line at a time and calls itself for includes. Grid rows pile up as
 * plain strings until the next layer, an include or the end of the text, when finishLayer turns
 * them into cells through the legend. The legend, the open layer and the map are shared with
 * included files, while the pending rows belong to one parseLines call.
 */
#include "LevelDescription.h"

#include "ArtManifest.h"
#include "OutputTree.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace content {

namespace {

// The main text has depth 0 and an include is refused from depth 4 on, so files nest at most four
// deep below it. This also ends a file that includes itself.
constexpr int kMaxIncludeDepth = 4;

struct Word {
    std::string text;
    // Set when some part of the word stood in quotes; typeOf then keeps a value such as KBID="7" a
    // string.
    bool quoted = false;
};

// Words of a directive line: whitespace separates, "double quotes" group (and mark the value as text), '#'
// outside quotes starts a comment.
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    Word word;
    bool inQuotes = false;
    bool inWord = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else {
                word.text += c;
            }
            continue;
        }
        if (c == '"') {
            inQuotes = true;
            // An opening quote counts as a word at once, so "" yields an empty word instead of
            // vanishing.
            inWord = true;
            word.quoted = true;
            continue;
        }
        // Ends the line even in the middle of a word: a#b gives the word a. A legend for '#'
        // therefore has to quote it.
        if (c == '#') {
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                words.push_back(word);
                word = Word{};
                inWord = false;
            }
            continue;
        }
        word.text += c;
        inWord = true;
    }
    // The last word has no space behind it to end it, so it is added here.
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

bool parseNumber(const std::string& text, float& out) {
    // On empty text strtof leaves end at the terminator, which the test below would accept as a
    // number.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The whole word must be used up: 2.5 passes, 2.5x does not. out is written even on failure.
    return *end == '\0';
}

// "key=value" words into typed properties; false for a word without '='.
bool parseProperties(const std::vector<Word>& words, size_t from, std::vector<MapProperty>& out, std::string& bad) {
    for (size_t i = from; i < words.size(); ++i) {
        // Splits at the first '=', so a=b=c gives the name a and the value b=c. A word starting
        // with '=' has no name and is refused; properties read before it stay in out.
        const size_t eq = words[i].text.find('=');
        if (eq == std::string::npos || eq == 0) {
            bad = words[i].text;
            return false;
        }
        MapProperty p;
        p.name = words[i].text.substr(0, eq);
        p.value = words[i].text.substr(eq + 1);
        p.type = LevelDescription::typeOf(p.value, words[i].quoted);
        out.push_back(p);
    }
    return true;
}

} // namespace

// Tries the narrowest type first: strtol uses up 12, an int; it stops at the point of 1.5, which
// strtod uses up, a float; 12px stops both and is a string. Empty text has to be caught first,
// because strtol would leave end at the terminator and make it an int.
std::string LevelDescription::typeOf(const std::string& value, bool quoted) {
    if (quoted || value.empty()) {
        return "string";
    }
    if (value == "true" || value == "false") {
        return "bool";
    }
    char* end = nullptr;
    std::strtol(value.c_str(), &end, 10);
    if (*end == '\0') {
        return "int";
    }
    std::strtod(value.c_str(), &end);
    if (*end == '\0') {
        return "float";
    }
    return "string";
}

bool LevelDescription::parseFile(const std::string& file, const std::string& displayName, LevelMap& map,
                                 Report& report) {
    std::string text;
    if (!readFileText(file, text)) {
        report.error(displayName, "cannot read");
        return false;
    }
    return parse(text, displayName, map, report);
}

bool LevelDescription::parse(const std::string& text, const std::string& displayName, LevelMap& map, Report& report) {
    // Legends and layer state of an earlier parse must not leak into this one. The map itself is
    // not cleared, so new layers and objects are added to what it holds.
    _legend.clear();
    _openLayer = -1;
    const int errorsBefore = report.errors();
    parseLines(text, displayName, map, report, 0);
    if (map.layers.empty()) {
        report.error(displayName, "the map has no tile layer");
    }
    // Success is judged by the error count, not by what parseLines or finishLayer return, so an
    // error inside a nested include fails the whole parse too.
    return report.errors() == errorsBefore;
}

// Closes the open layer, if there is one, and fills its cells from the collected rows. where is
// the line of the layer directive, so grid errors point there and name the row themselves.
bool LevelDescription::finishLayer(LevelMap& map, std::vector<std::string>& rows, const std::string& where,
                                   Report& report) {
    if (_openLayer < 0) {
        return true;
    }
    LevelMap::Layer& layer = map.layers[static_cast<size_t>(_openLayer)];
    _openLayer = -1;
    if (rows.empty()) {
        report.error(where, "layer \"" + layer.name + "\" has no grid rows");
        return false;
    }
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    // The first finished layer sets the map size: 3 rows of 5 characters give 5 x 3, and later
    // layers have to match. The width is that of the top row.
    if (map.width == 0 && map.height == 0) {
        map.width = width;
        map.height = height;
    }
    if (width != map.width || height != map.height) {
        report.error(where, "layer \"" + layer.name + "\" is " + std::to_string(width) + " x " +
                                std::to_string(height) + " tiles, the map " + std::to_string(map.width) + " x " +
                                std::to_string(map.height));
        rows.clear();
        return false;
    }
    // All cells start at 0, so empty characters, uneven rows and unknown characters can be skipped
    // while the loop goes on to report further errors.
    layer.cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    bool ok = true;
    for (int r = 0; r < height; ++r) {
        if (static_cast<int>(rows[static_cast<size_t>(r)].size()) != width) {
            report.error(where, "layer \"" + layer.name + "\": row " + std::to_string(r + 1) + " is " +
                                    std::to_string(rows[static_cast<size_t>(r)].size()) + " cells wide, not " +
                                    std::to_string(width));
            ok = false;
            continue;
        }
        for (int c = 0; c < width; ++c) {
            const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // Tested before the legend, so a legend for '.' or a space has no effect.
            if (ch == '.' || ch == ' ') {
                continue;
            }
            const auto it = _legend.find(ch);
            if (it == _legend.end()) {
                report.error(where, std::string("layer \"") + layer.name + "\": no legend for '" + ch + "'");
                ok = false;
                continue;
            }
            // Row-major index: with a width of 5, row 2 and column 3 go to cell 13. The mirror
            // flag sits in the top bit of the same number as the kind.
            layer.cells[static_cast<size_t>(r * width + c)] =
                it->second.kind | (it->second.flip ? LevelMap::kFlipX : 0);
        }
    }
    rows.clear();
    return ok;
}

bool LevelDescription::parseLines(const std::string& text, const std::string& displayName, LevelMap& map,
                                  Report& report, int depth) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    std::vector<std::string> rows;
    std::string layerWhere;
    while (std::getline(in, line)) {
        ++lineNumber;
        // In CRLF text getline leaves the carriage return, which would hide the closing '|' of a
        // grid row from the test below.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string where = displayName + ":" + std::to_string(lineNumber);
        size_t first = line.find_first_not_of(" \t");
        // Grid rows are recognised before splitWords runs, so '#', quotes and spaces inside them
        // stay cells.
        if (first != std::string::npos && line[first] == '|') {
            if (_openLayer < 0) {
                report.error(where, "grid row outside a layer");
                continue;
            }
            std::string row = line.substr(first + 1);
            if (!row.empty() && row.back() == '|') {
                row.pop_back();
            }
            rows.push_back(row);
            continue;
        }
        const std::vector<Word> words = splitWords(line);
        if (words.empty()) {
            continue;
        }
        const std::string& directive = words[0].text;
        // Checked before a layer is closed, so a misspelt directive does not cut off its grid, and
        // the last branch below can only mean "object".
        if (directive != "object" && directive != "property" && directive != "legend" && directive != "tile" &&
            directive != "include" && directive != "layer") {
            report.error(where, "unknown directive \"" + directive + "\"");
            continue;
        }
        // The other directives leave the layer open, so its rows may go on after them. The legend
        // is looked up only on closing, so a legend line below the grid still applies to it.
        if (directive == "layer" || directive == "include") {
            finishLayer(map, rows, layerWhere, report);
        }
        if (directive == "tile") {
            float w = 0, h = 0;
            if (words.size() != 2 || !parseSize(words[1].text, w, h)) {
                report.error(where, "\"tile\" takes a size like 32x32");
                continue;
            }
            map.tileWidth = static_cast<int>(w);
            map.tileHeight = static_cast<int>(h);
        } else if (directive == "include") {
            std::string included;
            // The path is relative to the description folder, also inside an included file.
            if (words.size() != 2 || depth >= kMaxIncludeDepth ||
                !readFileText(_folder + "/" + words[1].text, included)) {
                report.error(where, "cannot include \"" + (words.size() > 1 ? words[1].text : "") + "\"");
                continue;
            }
            parseLines(included, words[1].text, map, report, depth + 1);
        } else if (directive == "property") {
            // Only a string may leave out its value, which is then empty.
            if (words.size() != 4 && !(words.size() == 3 && words[2].text == "string")) {
                report.error(where, "\"property\" takes a name, a type and a value");
                continue;
            }
            MapProperty p{words[1].text, words[2].text, words.size() == 4 ? words[3].text : ""};
            if (p.type != "string" && p.type != "int" && p.type != "float" && p.type != "bool") {
                report.error(where, "property type must be string, int, float or bool");
                continue;
            }
            // A repeated name overwrites the earlier property in place, so a level can include
            // shared properties and then change single ones.
            bool replaced = false;
            for (MapProperty& existing : map.properties) {
                if (existing.name == p.name) {
                    existing = p;
                    replaced = true;
                }
            }
            if (!replaced) {
                map.properties.push_back(p);
            }
        } else if (directive == "legend") {
            float kind = 0;
            if (words.size() < 3 || words[1].text.size() != 1 || !parseNumber(words[2].text, kind) ||
                (words.size() == 4 && words[3].text != "flip") || words.size() > 4) {
                report.error(where, "\"legend\" takes one character, a kind and optionally \"flip\"");
                continue;
            }
            // By now a fourth word can only be "flip". A repeated character replaces its earlier
            // legend.
            _legend[words[1].text[0]] = {static_cast<uint32_t>(kind), words.size() == 4};
        } else if (directive == "layer") {
            if (words.size() < 2) {
                report.error(where, "\"layer\" takes a name");
                continue;
            }
            LevelMap::Layer layer;
            layer.name = words[1].text;
            std::string bad;
            // The error is reported but the layer is still opened, so its rows are not each
            // reported as lying outside a layer.
            if (!parseProperties(words, 2, layer.properties, bad)) {
                report.error(where, "expected key=value, not \"" + bad + "\"");
            }
            map.layers.push_back(layer);
            _openLayer = static_cast<int>(map.layers.size()) - 1;
            layerWhere = where;
        } else {
            LevelMap::Object object;
            object.where = where;
            float numbers[4] = {0, 0, 0, 0};
            size_t n = 0;
            // Takes up to four leading numbers and stops at the first word that is not one:
            // "object a 3 2 KBID=7" gives n = 2, and the properties start at word 4. A count of 3
            // would be a width without a height and is refused.
            while (n < 4 && 2 + n < words.size() && parseNumber(words[2 + n].text, numbers[n])) {
                ++n;
            }
            if (words.size() < 4 || (n != 2 && n != 4)) {
                report.error(where, "\"object\" takes a name, a column and a row, optionally a width and height");
                continue;
            }
            object.name = words[1].text;
            object.col = numbers[0];
            object.row = numbers[1];
            object.width = numbers[2];
            object.height = numbers[3];
            std::string bad;
            if (!parseProperties(words, 2 + n, object.properties, bad)) {
                report.error(where, "expected key=value, not \"" + bad + "\"");
                continue;
            }
            map.objects.push_back(object);
        }
    }
    // The last layer has no directive after it to close it. For an included file this also means
    // that the outer text goes on with no layer open.
    finishLayer(map, rows, layerWhere, report);
    return true;
}

} // namespace content
