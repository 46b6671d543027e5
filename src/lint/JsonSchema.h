#pragma once

#include "lint/LintReport.h"

#include <rapidjson/document.h>

#include <initializer_list>
#include <string>
#include <vector>

// The members a content table's objects carry and their JSON types, checked against one object. A text member
// that is missing has no defined reading in the game, so it is a problem; a missing number or flag reads as 0 or
// false, so it only is when the member is marked required. A member of another type is always a problem (the
// game reads it as the default, which is never what the author meant).
class JsonSchema {
public:
    enum class Kind { Text, Integer, Number, Boolean, Array, Object };

    struct Member {
        const char* name;
        Kind kind;
        bool required = false;
    };

    JsonSchema(std::initializer_list<Member> members) : _members(members) {}

    // Reports into `report` under `file` and `place`; a value that is not an object is one member-type problem.
    void Check(const rapidjson::Value& object, LintReport& report, const std::string& file,
               const std::string& place) const;

    // Whether `value` has the kind; Integer means a 32-bit integer, Number any number.
    static bool IsKind(const rapidjson::Value& value, Kind kind);
    static const char* KindName(Kind kind);
    static const char* TypeName(const rapidjson::Value& value);

private:
    std::vector<Member> _members;
};
