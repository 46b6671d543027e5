#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::json {

// Reading content through these never aborts: a missing member, or a member of another JSON type, yields the
// given default. RapidJSON itself asserts on both.

// Deeper nesting of arrays and objects than any table or save needs; a text nested deeper is refused as
// damaged. Building, writing, copying and destroying a document all recurse once per level, so the depth must
// be refused while parsing, before such a document exists.
constexpr unsigned kMaxDepth = 64;

struct ParseResult {
    bool ok = false;
    size_t offset = 0;  // where reading stopped, on failure
    std::string reason; // why, on failure
    explicit operator bool() const { return ok; }
};

// Every JSON text is parsed through these: without recursion, and refusing nesting deeper than kMaxDepth. A
// failure leaves the document holding null. read() is silent; parse() logs the failure, naming the source.
ParseResult read(rapidjson::Document& document, std::string_view text);
bool parse(rapidjson::Document& document, std::string_view text, std::string_view sourceName = {});

const rapidjson::Value* member(const rapidjson::Value& object, const char* name);
int getInt(const rapidjson::Value& object, const char* name, int defaultValue = 0);
int64_t getInt64(const rapidjson::Value& object, const char* name, int64_t defaultValue = 0);
double getDouble(const rapidjson::Value& object, const char* name, double defaultValue = 0.0);
float getFloat(const rapidjson::Value& object, const char* name, float defaultValue = 0.0f);
bool getBool(const rapidjson::Value& object, const char* name, bool defaultValue = false);
std::string getString(const rapidjson::Value& object, const char* name, const std::string& defaultValue = {});
// The member if it is an array (or object), otherwise an empty one.
const rapidjson::Value& getArray(const rapidjson::Value& object, const char* name);
const rapidjson::Value& getObject(const rapidjson::Value& object, const char* name);

// The same conversions for a value already in hand. Numbers that are not integers are truncated toward zero
// and clamped to the type's range.
int asInt(const rapidjson::Value& value, int defaultValue = 0);
double asDouble(const rapidjson::Value& value, double defaultValue = 0.0);
std::string asString(const rapidjson::Value& value, const std::string& defaultValue = {});
bool asBool(const rapidjson::Value& value, bool defaultValue = false);

// Compact text of a value.
std::string write(const rapidjson::Value& value);

} // namespace engine::json
