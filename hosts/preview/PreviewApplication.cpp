/*
 * Turns the name given to the application into a first scene by matching it against the rows of
 * previewMakers(). findMaker does the matching for both isKnownName and RunFirstScene, so a name
 * passes the check exactly when a row can be run for it. knownNames walks the same rows to word
 * the list for an error, so a new row needs no change here.
 */
#include "preview/PreviewApplication.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "preview/PreviewMakers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace preview {

using namespace engine;

namespace {

// The row a name picks, with the argument it gives the row's maker; null for an unknown name.
const PreviewMaker* findMaker(const std::string& name, std::string& argument) {
    for (const PreviewMaker& maker : previewMakers()) {
        if (!maker.argument) {
            if (name == maker.name) {
                argument.clear();
                return &maker;
            }
            continue;
        }
        // A prefix counts at position 0 alone, so "dialog:dress" gives "dress" to the "dialog:"
        // row. An argument outside the row's choices, or an empty one where there are none, moves
        // the search on to the next row.
        if (name.rfind(maker.name, 0) != 0) {
            continue;
        }
        argument = name.substr(std::char_traits<char>::length(maker.name));
        if (maker.choices) {
            const std::vector<std::string> choices = maker.choices();
            if (std::find(choices.begin(), choices.end(), argument) != choices.end()) {
                return &maker;
            }
        } else if (!argument.empty()) {
            return &maker;
        }
    }
    return nullptr;
}

} // namespace

bool PreviewApplication::isKnownName(const std::string& name) {
    std::string argument;
    return findMaker(name, argument) != nullptr;
}

std::string PreviewApplication::knownNames() {
    std::string names;
    for (const PreviewMaker& maker : previewMakers()) {
        if (!names.empty()) {
            names += ", ";
        }
        names += maker.name;
        if (!maker.argument) {
            continue;
        }
        if (!maker.choices) {
            names += maker.argument;
            continue;
        }
        const std::vector<std::string> choices = maker.choices();
        for (size_t i = 0; i < choices.size(); ++i) {
            // Choices share one prefix, as in "dialog:plain|dress".
            names += (i == 0 ? "" : "|") + choices[i];
        }
    }
    return names;
}

bool PreviewApplication::RunFirstScene() {
    std::string argument;
    const PreviewMaker* maker = findMaker(_name, argument);
    if (!maker) {
        log("preview: unknown name %s", _name.c_str());
        return false;
    }
    Director::getInstance().runWithScene(maker->make(argument));
    return true;
}

} // namespace preview
