#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resolves asset names against the search paths and owns the writable directory. Reads fail softly (empty
// results); writes go to a temporary file that is renamed over the target, so a crash never leaves half a file.
class FileUtils {
public:
    static FileUtils& getInstance();
    // Drops the singleton so the next getInstance() starts from defaults (tests only).
    static void destroyInstance();

    // Search paths are tried in order; each is a directory, kept with a trailing "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // A folder of localised files (such as "en/"), kept with a trailing "/"; empty for none. Within each search
    // path a file under it stands in for the file of the same name, so callers keep the root's file names.
    void setLanguageFolder(const std::string& folder);
    const std::string& getLanguageFolder() const { return _languageFolder; }

    // An absolute name is returned unchanged if it names a file. A relative name is looked up in the search paths
    // in order, the first holding it winning, and in each the language folder before the path itself; only with no
    // search paths at all is it taken relative to the current directory. Empty when the name is found nowhere
    // (directories are not files).
    std::string fullPathForFilename(std::string_view filename) const;
    bool isFileExist(std::string_view filename) const;
    std::string getStringFromFile(std::string_view filename) const;
    std::vector<uint8_t> getDataFromFile(std::string_view filename) const;

    // Writable directory with a trailing "/", created on first use. Desktop default: $XDG_DATA_HOME (or
    // ~/.local/share) + "/koboru/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    bool writeStringToFile(std::string_view text, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    bool writeBytesToFile(const void* data, size_t length, const std::string& path) const;
    bool createDirectories(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;

    static std::string defaultWritablePath();

private:
    FileUtils() = default;

    std::vector<std::string> _searchPaths;
    std::string _languageFolder;
    mutable std::string _writablePath;
};

} // namespace engine
