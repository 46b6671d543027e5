#pragma once

#include <optional>
#include <string>

// One term kind:key:amount of a condition or cost string, read once so that checking, showing and paying agree
// on what is well formed.
struct ConditionTerm {
    // First character of the kind field; '\0' when that field is empty.
    char kind = '\0';
    // The key field as written (counter name, or item id text for the catalogue lookup).
    std::string key;
    // The key read as a decimal item id (kinds I and R).
    int itemId = 0;
    // The amount field as written, shown unchanged.
    std::string amountText;
    int amount = 0;

    // Nothing when the term is malformed: not exactly three fields, an amount without digits, or an item term
    // whose id has no digits.
    static std::optional<ConditionTerm> Read(const std::string& text);
};
