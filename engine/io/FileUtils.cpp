/*
 * Finds asset files by name, reads them whole and writes files by way of a temporary. Reads go
 * through fullPathForFilename(), which tests the candidates on disk at each call, so a new search
 * path or language folder takes effect at the next lookup. The write functions take their path as
 * given, without the search paths, and both wrappers end in writeBytesToFile(). The instance, made
 * by the first getInstance() call, holds the search paths, the language folder and the writable
 * path for all callers.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withSlash(std::string path) {
    // An empty path stays empty; a slash added to it would name the root directory.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// Search paths are kept absolute, so a full path handed out stays valid when it is resolved again.
std::string searchDirectory(const std::string& path) {
    // An empty path stays empty, so names under it are relative to the current directory. With
    // /game as the current directory, "res/../img" becomes "/game/img/". If absolute() fails, the
    // path is kept as given.
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path(path) : fs::absolute(path, ec);
    return withSlash(ec ? path : absolute.lexically_normal().string());
}

bool isRegularFile(const std::string& path) {
    // The error_code overload turns a failed lookup into false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

FileUtils& FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new FileUtils());
    }
    return *slot;
}

void FileUtils::destroyInstance() {
    // References obtained from getInstance() dangle after this.
    instanceSlot().reset();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const auto& p : paths) {
        _searchPaths.push_back(searchDirectory(p));
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string p = searchDirectory(path);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
}

void FileUtils::setLanguageFolder(const std::string& folder) {
    _languageFolder = withSlash(folder);
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    if (filename.empty()) {
        return {};
    }
    const std::string name(filename);
    if (name.front() == '/') {
        return isRegularFile(name) ? name : std::string{};
    }
    for (const auto& dir : _searchPaths) {
        if (!_languageFolder.empty()) {
            // With the search path "/game/", the folder "en/" and the name "a.png", this tries
            // "/game/en/a.png" and then "/game/a.png".
            std::string localised = dir + _languageFolder + name;
            if (isRegularFile(localised)) {
                return localised;
            }
        }
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    if (_searchPaths.empty()) {
        if (!_languageFolder.empty() && isRegularFile(_languageFolder + name)) {
            return _languageFolder + name;
        }
        if (isRegularFile(name)) {
            return name;
        }
    }
    return {};
}

bool FileUtils::isFileExist(std::string_view filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(std::string_view filename) const {
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(std::string_view filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg() gives -1 on failure, which is treated like an empty file.
    std::vector<uint8_t> data(size > 0 ? static_cast<size_t>(size) : 0);
    if (!data.empty()) {
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Keeps only the bytes really read, in case the file shrank after its size was taken.
        data.resize(static_cast<size_t>(in.gcount()));
    }
    return data;
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A variable that is set but empty counts as unset. With only HOME=/home/u, the base is
    // "/home/u/.local/share".
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = fs::temp_directory_path().string();
    }
    return withSlash(base) + "koboru/";
}

std::string FileUtils::getWritablePath() const {
    // Worked out on demand, which is why the field is mutable. Setting an empty path brings the
    // default back at the next call.
    if (_writablePath.empty()) {
        _writablePath = defaultWritablePath();
    }
    createDirectories(_writablePath);
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withSlash(path);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) const {
    return writeBytesToFile(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return writeBytesToFile(data.data(), data.size(), path);
}

bool FileUtils::writeBytesToFile(const void* data, size_t length, const std::string& path) const {
    const fs::path target(path);
    if (target.has_parent_path()) {
        createDirectories(target.parent_path().string());
    }
    // Each write has its own temporary file: two threads writing the same target must not share one, or one
    // could rename the other's half-written bytes into place.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // For "a.txt" in process 42 the first name is "a.txt.tmp42-0". Placing it beside the
        // target puts both in one directory, as rename() cannot cross file systems.
        temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // O_EXCL refuses a name that exists, such as a leftover from an earlier process, and the
        // next counter value is tried. Any other error would only repeat, so it ends the attempts.
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        logAt(LogLevel::Error, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    size_t written = 0;
    int error = 0;
    while (written < length) {
        // write() may take fewer bytes than asked, so each round goes on from the count so far; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes + written, length - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power loss could leave the final name on
    // incomplete contents.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // Runs whatever happened before, so the descriptor is not leaked; an earlier error is kept as
    // the one to log.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    // Replaces the target in one step: a reader opens either the old file or the complete new one.
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        logAt(LogLevel::Error, "cannot write %s: %s", path.c_str(), std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lasts through a power loss only once the directory is on disk.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the file already stands under its final name, so a failure here does not change
    // the result.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::createDirectories(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the error code, because create_directories() itself returns false when the
    // directory already exists.
    return !ec;
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    // False both on an error and when there was nothing to remove.
    return fs::remove(path, ec);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::error_code ec;
    // An existing file at the destination is replaced.
    fs::rename(from, to, ec);
    return !ec;
}

} // namespace engine
