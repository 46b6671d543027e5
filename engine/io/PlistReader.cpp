/*
 * Parses XML property lists into Value trees and reads the brace notation of points, sizes and
 * rectangles. readFile() finds and loads the text, readString() parses it with pugixml, and a
 * Converter then recurses through dicts and arrays. Damaged entries are gathered in Problems and
 * logged together, while a missing file, malformed XML, a plist without a value or too deep
 * nesting yields a default Value. The map readers add a type check and return an empty map for any
 * other root.
 */
#include "engine/io/PlistReader.h"

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace engine {

namespace {

// Keeps the first problem of a document and how many there were, so a badly damaged file logs one line.
struct Problems {
    // Not owned: the name must outlive this object, as it does within readString().
    std::string_view source;
    std::string first;
    int count = 0;

    void add(std::string text) {
        // Only the first text is stored; later ones just raise the count.
        if (count++ == 0) {
            first = std::move(text);
        }
    }
    void report() const {
        if (count > 0) {
            // The length is passed along because a string_view need not end in a NUL.
            logAt(LogLevel::Warning, "%.*s: %d plist entr%s skipped or read as zero; first: %s",
                  static_cast<int>(source.size()), source.data(), count, count == 1 ? "y" : "ies", first.c_str());
        }
    }
};

bool isSpace(char c) {
    // A fixed set, unlike std::isspace(), which depends on the locale and is undefined for
    // negative char values.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Character data of an element: every text and CDATA child joined, so comments or stray elements inside a
// string do not cut it short.
std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// from_chars takes no leading "+", which plist writers do emit.
std::string_view dropPlus(std::string_view s) {
    // "+5" becomes "5", but "+-5" stays as it is and fails to parse; without the check on the
    // second character it would read as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') {
        s.remove_prefix(1);
    }
    return s;
}

std::optional<double> parseWholeDouble(std::string_view s) {
    s = dropPlus(trim(s));
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole text: "12abc" stops early and is refused, as are empty and
    // out-of-range input. "inf" and "nan" do pass, so callers that need finite values must test
    // for them.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

Value integerValue(std::string_view raw, Problems& problems) {
    const std::string_view s = dropPlus(trim(raw));
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (!s.empty() && ec == std::errc{} && end == s.data() + s.size()) {
        // With a 32-bit int, 2147483647 stays an integer, while 2147483648 becomes a double rather
        // than wrapping round.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return Value(static_cast<int>(v));
        }
        return Value(static_cast<double>(v));
    }
    // Integers beyond 64 bits and reals written as integers keep their magnitude.
    if (const auto d = parseWholeDouble(s)) {
        // "2.5" arrives here because the integer parse stops at the point, and 9223372036854775808
        // because it is out of range for int64_t.
        return Value(*d);
    }
    // Quotes at most 40 characters, which keeps the log line short whatever the element holds.
    problems.add("integer \"" + std::string(trim(raw).substr(0, 40)) + "\" is not a number");
    return Value(0);
}

Value realValue(std::string_view raw, Problems& problems) {
    if (const auto d = parseWholeDouble(raw)) {
        return Value(*d);
    }
    problems.add("real \"" + std::string(trim(raw).substr(0, 40)) + "\" is not a number");
    return Value(0.0);
}

Value dataValue(std::string_view raw, Problems& problems) {
    std::string compact;
    compact.reserve(raw.size());
    for (const char c : raw) {
        // Encoded data is often wrapped and indented, so whitespace goes before decoding and
        // before the check below.
        if (!isSpace(c)) {
            compact += c;
        }
    }
    const std::vector<uint8_t> bytes = base64::decode(compact);
    // The decoder stops at the first character outside the alphabet; only "=" padding may follow it.
    const size_t stop = compact.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    // In "QUI=" the first foreign character is at 3 and only "=" follows, so it passes. In "QU*I"
    // it is at 2 and is no padding, so a problem is noted. What decode() gave is returned either
    // way.
    if (stop != std::string::npos && compact.find_first_not_of('=', stop) != std::string::npos) {
        problems.add("data is not base64");
    }
    return Value(std::string(bytes.begin(), bytes.end()));
}

class Converter {
public:
    explicit Converter(Problems& problems) : _problems(problems) {}

    // Nothing (std::nullopt) for an element that is not a plist value, or one nested too deeply.
    std::optional<Value> convert(const pugi::xml_node& node, int depth) {
        // The root has depth 0, so kMaxDepth levels are converted and one more sets the flag. The
        // limit bounds the recursion and with it the stack used.
        if (depth >= PlistReader::kMaxDepth) {
            _tooDeep = true;
            return std::nullopt;
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            return convertDict(node, depth);
        }
        if (std::strcmp(name, "array") == 0) {
            ValueVector items;
            for (const pugi::xml_node child : node.children()) {
                // Whitespace and comments between the items are nodes too, and are no values.
                if (child.type() != pugi::node_element) {
                    continue;
                }
                if (auto v = convert(child, depth + 1)) {
                    items.push_back(std::move(*v));
                } else if (_tooDeep) {
                    // The flag tells the two empty results apart: too deep abandons the whole
                    // document, while an unknown element is just left out and later items move up
                    // one index.
                    return std::nullopt;
                }
            }
            return Value(std::move(items));
        }
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            // Dates are kept as the text in the file, with no parsing.
            return Value(textOf(node));
        }
        if (std::strcmp(name, "integer") == 0) {
            return integerValue(textOf(node), _problems);
        }
        if (std::strcmp(name, "real") == 0) {
            return realValue(textOf(node), _problems);
        }
        if (std::strcmp(name, "true") == 0) {
            return Value(true);
        }
        if (std::strcmp(name, "false") == 0) {
            return Value(false);
        }
        if (std::strcmp(name, "data") == 0) {
            return dataValue(textOf(node), _problems);
        }
        _problems.add("unknown element <" + std::string(name).substr(0, 40) + ">");
        return std::nullopt;
    }

    bool tooDeep() const { return _tooDeep; }

private:
    // Walks the children as key and value in turn, with the pending key held in a local. Two keys
    // in a row, "a" then "b", followed by <true/> report "a" as having no value and store true
    // under "b". A value with no pending key is reported and skipped.
    std::optional<Value> convertDict(const pugi::xml_node& node, int depth) {
        ValueMap map;
        std::optional<std::string> key;
        for (const pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0) {
                if (key) {
                    _problems.add("key \"" + key->substr(0, 40) + "\" has no value");
                }
                key = textOf(child);
                continue;
            }
            if (!key) {
                _problems.add("dict value <" + std::string(child.name()).substr(0, 40) + "> has no key");
                continue;
            }
            if (auto v = convert(child, depth + 1)) {
                // Keys are unique in a sound file; in a damaged one the later entry wins.
                map[*key] = std::move(*v);
            } else if (_tooDeep) {
                return std::nullopt;
            }
            // The key is used up even if its value was an unknown element; otherwise the next
            // value would be stored under it.
            key.reset();
        }
        // A key still pending at the end of the dict had nothing after it.
        if (key) {
            _problems.add("key \"" + key->substr(0, 40) + "\" has no value");
        }
        return Value(std::move(map));
    }

    Problems& _problems;
    bool _tooDeep = false;
};

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (const pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element) {
            return child;
        }
    }
    // A null node, which tests as false in readString().
    return {};
}

// Strips braces and spaces and reads comma-separated floats into out; false unless there are exactly count.
bool parseNumbers(std::string_view text, float* out, int count) {
    // The output is zeroed first and filled only at the very end, so a failed parse leaves zeros
    // and no partial result. The count may be at most 4, the size of the local array.
    for (int i = 0; i < count; ++i) {
        out[i] = 0.0f;
    }
    std::string compact;
    for (const char c : text) {
        // Braces simply drop out: "{{1,2},{3,4}}" becomes "1,2,3,4".
        if (c != '{' && c != '}' && !isSpace(c)) {
            compact += c;
        }
    }
    float values[4] = {};
    int found = 0;
    std::string_view rest = compact;
    while (true) {
        const size_t comma = rest.find(',');
        // For the last number comma is npos, and substr() then takes all that remains.
        const std::string_view part = rest.substr(0, comma);
        // Tested before storing: with a count of 2, "1,2,3" fails at its third part instead of
        // writing past the values asked for.
        if (found == count) {
            return false;
        }
        const auto v = parseWholeDouble(part);
        // Besides refusing "inf" and "nan", this keeps the cast below defined, as a double beyond
        // the float range must not be converted.
        if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) {
            return false;
        }
        values[found++] = static_cast<float>(*v);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    // Too few numbers end the loop normally, such as "1,2" when 4 are wanted.
    if (found != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = values[i];
    }
    return true;
}

} // namespace

Value PlistReader::readFile(std::string_view filename) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(filename);
    if (path.empty()) {
        logAt(LogLevel::Warning, "plist %.*s not found", static_cast<int>(filename.size()), filename.data());
        return {};
    }
    // Reads the path found above, while messages carry the name the caller gave.
    return readString(files.getStringFromFile(path), filename);
}

Value PlistReader::readString(std::string_view text, std::string_view sourceName) {
    pugi::xml_document document;
    // Whitespace-only text is kept where it is an element's only child, so "<string> </string>" keeps its space.
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        logAt(LogLevel::Warning, "%.*s: not well-formed XML at offset %td: %s", static_cast<int>(sourceName.size()),
              sourceName.data(), static_cast<ptrdiff_t>(result.offset), result.description());
        return {};
    }
    pugi::xml_node root = document.document_element();
    // The wrapper is optional: a document whose root is itself a value, such as <dict>, is
    // converted directly.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = firstElement(root);
        if (!root) {
            logAt(LogLevel::Warning, "%.*s: plist holds no value", static_cast<int>(sourceName.size()),
                  sourceName.data());
            return {};
        }
    }
    Problems problems{sourceName, {}, 0};
    Converter converter(problems);
    std::optional<Value> value = converter.convert(root, 0);
    // Tested before report(), so a document given up for its depth logs this one line and not the
    // problems met on the way.
    if (converter.tooDeep()) {
        logAt(LogLevel::Warning, "%.*s: plist nested deeper than %d levels", static_cast<int>(sourceName.size()),
              sourceName.data(), kMaxDepth);
        return {};
    }
    problems.report();
    // Without a value here the root was an unknown element, which report() has already logged.
    return value ? std::move(*value) : Value{};
}

ValueMap PlistReader::readMapFromFile(std::string_view filename) {
    Value value = readFile(filename);
    return value.getType() == Value::Type::MAP ? std::move(value.asValueMap()) : ValueMap{};
}

ValueMap PlistReader::readMapFromString(std::string_view text, std::string_view sourceName) {
    Value value = readString(text, sourceName);
    return value.getType() == Value::Type::MAP ? std::move(value.asValueMap()) : ValueMap{};
}

bool PlistReader::parsePoint(std::string_view text, Vec2& out) {
    float v[2];
    const bool ok = parseNumbers(text, v, 2);
    // Written on failure too, as zeros, so a caller that wants to keep its old point must parse
    // into a temporary. parseSize() and parseRect() do the same.
    out = {v[0], v[1]};
    return ok;
}

bool PlistReader::parseSize(std::string_view text, Size& out) {
    float v[2];
    const bool ok = parseNumbers(text, v, 2);
    out = {v[0], v[1]};
    return ok;
}

bool PlistReader::parseRect(std::string_view text, Rect& out) {
    float v[4];
    const bool ok = parseNumbers(text, v, 4);
    out = {v[0], v[1], v[2], v[3]};
    return ok;
}

} // namespace engine
