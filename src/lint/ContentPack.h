#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The files of one content pack on disk, by their pack names ("misc/item.json"): whether one exists, its text, and
// the files under a folder. The lint reads tables through the engine's file access like the game; this is for
// what the game never lists itself (every map, every sheet).
class ContentPack {
public:
    // `root` is the pack's folder, taken relative to the current directory; a trailing "/" is optional.
    explicit ContentPack(std::string root);

    // The folder as an absolute path with a trailing "/".
    const std::string& root() const { return _root; }
    bool isFolder() const;

    // True for a regular file; folders do not count.
    bool exists(std::string_view name) const;
    // The bytes of a file; empty when it cannot be read.
    std::vector<uint8_t> read(std::string_view name) const;
    // Pack names of the regular files under `folder` whose names end in `suffix`, at any depth, sorted.
    std::vector<std::string> list(std::string_view folder, std::string_view suffix) const;

private:
    std::string _root;
};
