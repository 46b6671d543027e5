/*
 * Writes the build's files under one root and remembers each path it was given. Text and copied
 * files are turned into bytes and go through the same write, which refuses a repeated path and
 * skips a file whose bytes already match. The set of remembered paths then decides what
 * removeStale deletes, so that call belongs after the last write.
 */
#include "OutputTree.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace content {

namespace fs = std::filesystem;

// Returns false only when the file cannot be opened, and then leaves out as it was. An empty file
// succeeds with an empty result. Binary mode keeps line ends as they are, which the byte
// comparison in write needs.
bool readFileBytes(const std::string& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool readFileText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool OutputTree::write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (_written.count(path)) {
        _report.error(path, "written twice by one build");
        return false;
    }
    // Recorded before the disk is touched, so a path whose write fails still counts as written and
    // its older file is not taken for stale.
    _written.insert(path);
    const fs::path target = fs::path(_root) / path;
    std::vector<uint8_t> existing;
    if (readFileBytes(target.string(), existing) && existing == bytes) {
        return true;
    }
    std::error_code ec;
    // The error code is not examined here: if the folder is missing, the stream below fails to
    // open and that is reported.
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        _report.error(target.string(), "cannot write");
        return false;
    }
    return true;
}

bool OutputTree::write(const std::string& path, const std::string& text) {
    return write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool OutputTree::copyFile(const std::string& path, const std::string& sourceFile) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(sourceFile, bytes)) {
        _report.error(sourceFile, "cannot read");
        return false;
    }
    return write(path, bytes);
}

int OutputTree::removeStale() {
    int removed = 0;
    std::error_code ec;
    if (!fs::exists(_root, ec)) {
        return 0;
    }
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(_root, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) {
            continue;
        }
        // Compared as text with the recorded paths, so those must be spelled in the same plain
        // form, such as "maps/a.txt".
        const std::string relative = fs::relative(it->path(), _root).generic_string();
        if (!_written.count(relative)) {
            stale.push_back(it->path());
        }
    }
    // Deletion waits until the walk is over, because removing entries during it could disturb the
    // iterator.
    for (const fs::path& p : stale) {
        if (fs::remove(p, ec)) {
            ++removed;
        }
    }
    // Deepest folders first, so a folder emptied by its children's removal goes too.
    std::vector<fs::path> folders;
    for (auto it = fs::recursive_directory_iterator(_root, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            folders.push_back(it->path());
        }
    }
    // The walk lists a folder before its contents, so going backwards visits "a/b" before "a".
    // Folders are not added to the returned count.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (fs::is_empty(*it, ec)) {
            fs::remove(*it, ec);
        }
    }
    return removed;
}

} // namespace content
