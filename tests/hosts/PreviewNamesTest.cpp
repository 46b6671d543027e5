/*
 * Checks which preview names the application accepts, and that the list of names it prints agrees
 * with that lookup. The first test asks about fixed names; the second takes the printed list
 * apart, turns each entry into concrete names and asks about those. The whole file compiles to
 * nothing unless KOBORU_HAS_GAME is defined and not zero.
 */
#if KOBORU_HAS_GAME
#include "preview/PreviewApplication.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

using preview::PreviewApplication;

// Whole names match exactly, so case, a leading space or an extra letter makes them unknown. A
// prefix needs an argument: craft takes "x", while planet and dialog refuse one outside their own
// choices.
TEST(PreviewNamesTest, NamesAreKnownByWholeNameOrByPrefixAndArgument) {
    const struct {
        const char* name;
        bool known;
    } cases[] = {
        {"hint", true},           {"room", true},         {"room-editor", true},  {"mall", true},
        {"talk:begin1-1", true},  {"talk:", false},       {"talk", false},        {"dialog:edit", true},
        {"dialog:bag", true},     {"dialog:", false},     {"dialog:nope", false}, {"planet:tapir", true},
        {"planet:prairie", true}, {"planet:mars", false}, {"planet:", false},     {"shop:tapir-mall", true},
        {"shop:", false},         {"craft:x", true},      {"craft:", false},      {"", false},
        {"Hint", false},          {"hint:x", false},      {" room", false},       {"roomy", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewApplication::isKnownName(c.name), c.known) << '"' << c.name << '"';
    }
}

// The list an unknown name is answered with comes from the same rows as the lookup: each name it shows is known,
// a placeholder argument standing for any id and each of "a|b" for itself.
TEST(PreviewNamesTest, EveryListedNameIsKnown) {
    const std::string listed = PreviewApplication::knownNames();
    std::vector<std::string> names;
    std::istringstream in(listed);
    for (std::string entry; std::getline(in, entry, ',');) {
        // An entry of nothing but spaces becomes empty and is kept, so a stray comma in the list
        // fails the lookup below.
        entry.erase(0, entry.find_first_not_of(' '));
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            names.push_back(entry);
            continue;
        }
        const std::string prefix = entry.substr(0, colon + 1);
        const std::string argument = entry.substr(colon + 1);
        // A capital first letter marks a placeholder. The cast matters because isupper is
        // undefined for negative char values.
        if (!argument.empty() && std::isupper(static_cast<unsigned char>(argument[0]))) {
            names.push_back(prefix + "some-id");
            continue;
        }
        std::istringstream choices(argument);
        for (std::string choice; std::getline(choices, choice, '|');) {
            names.push_back(prefix + choice);
        }
    }
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GE(names.size(), 20u) << listed;
    for (const std::string& name : names) {
        EXPECT_TRUE(PreviewApplication::isKnownName(name)) << name << " in " << listed;
    }
    EXPECT_NE(listed.find("planet:japandesu|prairie|tapir"), std::string::npos) << listed;
    EXPECT_NE(listed.find("dialog:plain|dress|craft|level|bag|edit"), std::string::npos) << listed;
}

} // namespace
#endif
