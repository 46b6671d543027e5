/*
 * Compares the stored State of each watched path with a fresh one from stateOf(). poll() turns a
 * difference into a change and stores the new State, so the same difference is not reported twice.
 */
#include "engine/io/FileWatcher.h"

#include <set>
#include <system_error>

namespace engine {

FileWatcher::State FileWatcher::stateOf(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        // Errors and anything but a regular file give the default State. Two of these compare
        // equal, so a file that stays missing causes no change.
        return {};
    }
    State state;
    state.time = std::filesystem::last_write_time(path, ec);
    if (ec) {
        return {};
    }
    state.size = std::filesystem::file_size(path, ec);
    if (ec) {
        return {};
    }
    state.exists = true;
    return state;
}

void FileWatcher::watch(const std::string& path) {
    // try_emplace() leaves an existing entry alone, so watching a path again cannot hide a change
    // that poll() has yet to report.
    _files.try_emplace(path, stateOf(path));
}

void FileWatcher::unwatch(const std::string& path) {
    _files.erase(path);
}

void FileWatcher::watchOnly(const std::vector<std::string>& paths) {
    const std::set<std::string> wanted(paths.begin(), paths.end());
    std::erase_if(_files, [&wanted](const auto& entry) { return !wanted.count(entry.first); });
    for (const std::string& path : wanted) {
        watch(path);
    }
}

std::vector<FileWatcher::Change> FileWatcher::poll() {
    std::vector<Change> changes;
    for (auto& [path, last] : _files) {
        const State now = stateOf(path);
        if (now == last) {
            continue;
        }
        Change change{path, Change::Kind::Modified};
        if (!now.exists) {
            change.kind = Change::Kind::Deleted;
        } else if (!last.exists) {
            change.kind = Change::Kind::Created;
        }
        last = now;
        changes.push_back(std::move(change));
    }
    return changes;
}

} // namespace engine
