/*
 * Turns a pack's folder into one absolute root path and serves each query by joining a pack name
 * to it. Filesystem failures are taken as error codes and come back as false, an unchanged root or
 * a shorter list rather than as exceptions.
 */
#include "lint/ContentPack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

ContentPack::ContentPack(std::string root) : _root(std::move(root)) {
    // Absolute, because the engine's readers resolve a name against the search paths and then read the resolved
    // name through them again, which only finds the file when the resolved name is absolute.
    std::error_code ec;
    const fs::path absolute = fs::absolute(_root.empty() ? fs::path(".") : fs::path(_root), ec);
    if (!ec) {
        _root = absolute.lexically_normal().generic_string();
    }
    // From /work, both "pack" and "pack/" end up as "/work/pack/": normalising keeps a slash that
    // is there, and this adds one that is not.
    if (_root.empty() || _root.back() != '/') {
        _root += '/';
    }
}

bool ContentPack::isFolder() const {
    std::error_code ec;
    return fs::is_directory(_root, ec);
}

bool ContentPack::exists(std::string_view name) const {
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(fs::path(_root) / fs::path(name), ec);
}

std::vector<uint8_t> ContentPack::read(std::string_view name) const {
    std::ifstream in(fs::path(_root) / fs::path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ContentPack::list(std::string_view folder, std::string_view suffix) const {
    std::vector<std::string> names;
    const fs::path base(_root);
    std::error_code ec;
    fs::recursive_directory_iterator it(base / fs::path(folder), fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        // Relative to the root, not to folder, and with forward slashes on every platform, so a
        // name can go straight back into read() or exists().
        const std::string name = it->path().lexically_relative(base).generic_string();
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(name);
        }
    }
    // Directory iteration has no fixed order; sorting keeps the result the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}
