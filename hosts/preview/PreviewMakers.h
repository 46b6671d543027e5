#pragma once

#include <span>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace preview {

// One preview `koboru --preview NAME` can show: a whole name, or a prefix and the argument after it.
struct PreviewMaker {
    // The whole name, or (with `argument` set) the prefix the argument follows, as "talk:".
    const char* name;
    // What the argument is, as the list of names shows it ("KEY"); null for a name that takes none.
    const char* argument;
    // The arguments there are, listed in its place; null when any non-empty one is taken.
    std::vector<std::string> (*choices)();
    // The scene to run, given the argument (empty for a name that takes none).
    engine::Scene* (*make)(const std::string& argument);
};

// Every preview, in the order the list of names shows them.
std::span<const PreviewMaker> previewMakers();

} // namespace preview
