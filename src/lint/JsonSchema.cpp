/*
 * Tests a JSON object against a list of expected members and reports those that are wrongly absent
 * or of the wrong type. Check walks the list, not the object, so a member the list does not name
 * passes unnoticed. IsKind decides whether a value fits, while KindName and TypeName word the two
 * halves of the message, what was wanted and what was found.
 */
#include "lint/JsonSchema.h"

#include "engine/base/Json.h"
#include "lint/LintRules.h"

bool JsonSchema::IsKind(const rapidjson::Value& value, Kind kind) {
    switch (kind) {
    case Kind::Text:
        return value.IsString();
    case Kind::Integer:
        // IsInt goes by how the number was parsed: 2.0 is a double and fails here although its
        // value is whole, while Kind::Number takes it.
        return value.IsInt();
    case Kind::Number:
        return value.IsNumber();
    case Kind::Boolean:
        return value.IsBool();
    case Kind::Array:
        return value.IsArray();
    case Kind::Object:
        return value.IsObject();
    }
    return false;
}

const char* JsonSchema::KindName(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return "a string";
    case Kind::Integer:
        return "an integer";
    case Kind::Number:
        return "a number";
    case Kind::Boolean:
        return "true or false";
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    }
    return "";
}

const char* JsonSchema::TypeName(const rapidjson::Value& value) {
    if (value.IsString()) {
        return "a string";
    }
    if (value.IsBool()) {
        return "a boolean";
    }
    if (value.IsInt()) {
        return "an integer";
    }
    if (value.IsNumber()) {
        // IsInt has already taken the signed 32-bit range, so what is not a double here is a
        // larger integer, such as 3000000000.
        return value.IsDouble() ? "a fractional number" : "an integer beyond 32 bits";
    }
    if (value.IsArray()) {
        return "an array";
    }
    if (value.IsObject()) {
        return "an object";
    }
    return "null";
}

void JsonSchema::Check(const rapidjson::Value& object, LintReport& report, const std::string& file,
                       const std::string& place) const {
    if (!object.IsObject()) {
        report.Add(file, place, lint_rule::kMemberType, std::string("is ") + TypeName(object) + ", not an object");
        return;
    }
    for (const Member& m : _members) {
        const rapidjson::Value* value = engine::json::member(object, m.name);
        if (value == nullptr) {
            // Text counts as required whatever the flag says; for the other kinds the flag
            // decides.
            if (m.required || m.kind == Kind::Text) {
                report.Add(file, place, lint_rule::kMemberMissing,
                           std::string("\"") + m.name + "\" is missing (" + KindName(m.kind) + ")");
            }
            continue;
        }
        if (!IsKind(*value, m.kind)) {
            report.Add(file, place, lint_rule::kMemberType,
                       std::string("\"") + m.name + "\" is " + TypeName(*value) + ", not " + KindName(m.kind));
        }
    }
}
