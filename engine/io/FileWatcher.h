#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Notices files that change on disk by polling: each poll looks at every watched file's modification time and
// size (one stat a file, no thread, no system watch) and reports the files whose state differs from the one the
// previous poll (or the watch itself) saw. A file that is missing is watched too, so its creation is reported.
// Two writes within the file system's time resolution that leave the size unchanged look like one.
class FileWatcher {
public:
    struct Change {
        enum class Kind { Modified, Deleted, Created };
        std::string path;
        Kind kind = Kind::Modified;
    };

    // Takes the file's state now as the one to compare with; a path already watched keeps its state.
    void watch(const std::string& path);
    void unwatch(const std::string& path);
    // Watches exactly these paths: the ones kept keep their states, new ones start from their state now.
    void watchOnly(const std::vector<std::string>& paths);
    bool isWatching(const std::string& path) const { return _files.count(path) > 0; }
    size_t size() const { return _files.size(); }

    // The watched files that changed since the last poll, in path order.
    std::vector<Change> poll();

private:
    struct State {
        bool exists = false;
        std::filesystem::file_time_type time{};
        uintmax_t size = 0;
        bool operator==(const State&) const = default;
    };
    static State stateOf(const std::string& path);

    std::map<std::string, State> _files;
};

} // namespace engine
