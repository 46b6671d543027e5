/*
 * Converts a dynamically typed value to the type asked for, with a zero or empty result when no
 * reading exists. getType() is the variant's index, so each switch followed by std::get relies on
 * the Type enumerators standing in the same order as the variant's alternatives; break that and
 * std::get throws. Scalars and strings convert into one another, while containers are reached only
 * through asValueVector() and asValueMap().
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace engine {

const Value Value::Null;

namespace {

int clampToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    // The cast drops the fraction, 3.9 to 3 and -3.9 to -3; it is undefined outside int's range,
    // hence the clamps above.
    return static_cast<int>(v);
}

double parseDouble(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod() leaves end at the start when it reads no number. Trailing text is ignored, so
    // "12.5px" gives 12.5.
    return end == s.c_str() ? 0.0 : v;
}

std::string formatNumber(double v) {
    std::ostringstream out;
    // Seventeen significant digits let a double survive the trip to text and back, at the price of
    // 0.1 printing as 0.10000000000000001.
    out.precision(std::numeric_limits<double>::max_digits10);
    out << v;
    return out.str();
}

} // namespace

bool Value::asBool() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data);
    case Type::INTEGER:
        return std::get<int>(_data) != 0;
    case Type::FLOAT:
        return std::get<float>(_data) != 0.0f;
    case Type::DOUBLE:
        return std::get<double>(_data) != 0.0;
    case Type::STRING: {
        const auto& s = std::get<std::string>(_data);
        // The match is exact, so "0.0" and "False" count as true.
        return !(s.empty() || s == "0" || s == "false");
    }
    default:
        return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data) ? 1 : 0;
    case Type::INTEGER:
        return std::get<int>(_data);
    case Type::FLOAT:
        return clampToInt(std::get<float>(_data));
    case Type::DOUBLE:
        return clampToInt(std::get<double>(_data));
    case Type::STRING:
        return clampToInt(parseDouble(std::get<std::string>(_data)));
    default:
        return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data) ? 1.0 : 0.0;
    case Type::INTEGER:
        return std::get<int>(_data);
    case Type::FLOAT:
        return std::get<float>(_data);
    case Type::DOUBLE:
        return std::get<double>(_data);
    case Type::STRING:
        return parseDouble(std::get<std::string>(_data));
    default:
        return 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data) ? "true" : "false";
    case Type::INTEGER:
        return std::to_string(std::get<int>(_data));
    case Type::FLOAT:
        return formatNumber(std::get<float>(_data));
    case Type::DOUBLE:
        return formatNumber(std::get<double>(_data));
    case Type::STRING:
        return std::get<std::string>(_data);
    default:
        return {};
    }
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    const auto* v = std::get_if<ValueVector>(&_data);
    return v ? *v : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    const auto* m = std::get_if<ValueMap>(&_data);
    return m ? *m : empty;
}

ValueVector& Value::asValueVector() {
    // Unlike the const overload, this one discards a value of another type and stores an empty
    // vector, so even a plain read through a non-const Value holding 5 loses the 5.
    if (!std::holds_alternative<ValueVector>(_data)) {
        _data = ValueVector{};
    }
    return std::get<ValueVector>(_data);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(_data)) {
        _data = ValueMap{};
    }
    return std::get<ValueMap>(_data);
}

} // namespace engine
