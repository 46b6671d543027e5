#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content {

// A property-list value to write: string, integer, real, boolean, array or dictionary. Dictionaries keep the
// order their keys were added in, so the writer's output is the same on every run.
class Plist {
public:
    enum class Kind { String, Integer, Real, Boolean, Array, Dict };

    static Plist string(std::string text);
    static Plist integer(long long value);
    static Plist real(double value);
    static Plist boolean(bool value);
    static Plist array();
    static Plist dict();

    // Dictionaries: adds (or replaces) a key. Arrays: appends.
    Plist& set(const std::string& key, Plist value);
    Plist& add(Plist value);

    // The whole document with its XML declaration and DOCTYPE.
    std::string document() const;

private:
    void write(std::string& out, int depth) const;

    Kind _kind = Kind::String;
    std::string _text;
    long long _integer = 0;
    double _real = 0;
    bool _boolean = false;
    std::vector<std::pair<std::string, Plist>> _members;
    std::vector<Plist> _items;
};

// "{x,y}" and "{{x,y},{w,h}}" texts with numbers written without needless digits.
std::string plistPoint(double x, double y);
std::string plistRect(double x, double y, double w, double h);
std::string formatNumber(double value);
std::string xmlEscape(const std::string& text);

} // namespace content
