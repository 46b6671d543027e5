/*
 * Holds a tree of typed values and prints it as an XML property list. The factory functions fix a
 * value's kind, set and add fill the containers, and document walks the tree recursively from the
 * root. The number helpers also serve the point and rectangle texts, so both follow the same
 * rounding.
 */
#include "Plist.h"

#include <cmath>
#include <cstdio>

namespace content {

Plist Plist::string(std::string text) {
    Plist p;
    p._kind = Kind::String;
    p._text = std::move(text);
    return p;
}

Plist Plist::integer(long long value) {
    Plist p;
    p._kind = Kind::Integer;
    p._integer = value;
    return p;
}

Plist Plist::real(double value) {
    Plist p;
    p._kind = Kind::Real;
    p._real = value;
    return p;
}

Plist Plist::boolean(bool value) {
    Plist p;
    p._kind = Kind::Boolean;
    p._boolean = value;
    return p;
}

Plist Plist::array() {
    Plist p;
    p._kind = Kind::Array;
    return p;
}

Plist Plist::dict() {
    Plist p;
    p._kind = Kind::Dict;
    return p;
}

// Replacing a key keeps its first position in the output. The search is linear, since the members
// are a list in insertion order. Only a dictionary prints these members.
Plist& Plist::set(const std::string& key, Plist value) {
    for (auto& [k, v] : _members) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    _members.emplace_back(key, std::move(value));
    return *this;
}

Plist& Plist::add(Plist value) {
    _items.push_back(std::move(value));
    return *this;
}

std::string formatNumber(double value) {
    // Values within 1e-9 of a whole number print without a fraction, so 2.0000000001 gives "2" and
    // a tiny negative gives "0". The size limit keeps the conversion to long long in range.
    if (std::abs(value - std::round(value)) < 1e-9 && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(std::llround(value)));
    }
    char buffer[64];
    // Six significant digits remain: 12.5 stays "12.5", while 1234.5678 becomes "1234.57".
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::string plistPoint(double x, double y) {
    return "{" + formatNumber(x) + "," + formatNumber(y) + "}";
}

// Position and size are nested as two points: 0, 0, 32, 16.5 gives "{{0,0},{32,16.5}}".
std::string plistRect(double x, double y, double w, double h) {
    return "{" + plistPoint(x, y) + "," + plistPoint(w, h) + "}";
}

// Works one character at a time into a new string, so the '&' of an inserted entity is not escaped
// again. Text that is already escaped would be: "&lt;" becomes "&amp;lt;".
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void Plist::write(std::string& out, int depth) const {
    const std::string indent(static_cast<size_t>(depth) * 4, ' ');
    switch (_kind) {
    case Kind::String:
        out += indent + "<string>" + xmlEscape(_text) + "</string>\n";
        break;
    case Kind::Integer:
        out += indent + "<integer>" + std::to_string(_integer) + "</integer>\n";
        break;
    case Kind::Real:
        out += indent + "<real>" + formatNumber(_real) + "</real>\n";
        break;
    case Kind::Boolean:
        out += indent + (_boolean ? "<true/>\n" : "<false/>\n");
        break;
    case Kind::Array:
        out += indent + "<array>\n";
        for (const Plist& item : _items) {
            item.write(out, depth + 1);
        }
        out += indent + "</array>\n";
        break;
    case Kind::Dict:
        out += indent + "<dict>\n";
        // Each key is followed directly by its value, as the format pairs them by position alone.
        // The key's four extra spaces match the indent the value gets from depth + 1.
        for (const auto& [key, value] : _members) {
            out += indent + "    <key>" + xmlEscape(key) + "</key>\n";
            value.write(out, depth + 1);
        }
        out += indent + "</dict>\n";
        break;
    }
}

std::string Plist::document() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    write(out, 0);
    out += "</plist>\n";
    return out;
}

} // namespace content
