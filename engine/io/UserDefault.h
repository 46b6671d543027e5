#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace engine {

// The persistent key-value store: one SQLite database in the writable directory. Every set is its own
// transaction, so a crash leaves either the old value or the new one. A file that is not a database, or a damaged
// one, is moved aside (never deleted) and a new one is made; a store that fails to open for any other reason is
// left in place and this session runs without persistence.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";

    static UserDefault& getInstance();
    // Closes the store; the next getInstance() reopens it (tests, tools).
    static void destroyInstance();
    // Store file for the next getInstance(); empty means the writable directory's default.
    static void setStorePath(const std::string& path);
    static std::string getStorePath();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    std::vector<std::string> getKeys();
    // Writes are durable when set returns; kept for callers written against a buffered store.
    void flush() {}

    bool isOpen() const { return _db != nullptr; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(const std::string& path);
    // SQLite's result code; on failure _db may still hold a handle for the error message.
    int open();
    std::string asideName() const;
    void close();
    bool readValue(const std::string& key, std::string& out);
    void writeValue(const std::string& key, const std::string& value);

    std::string _path;
    sqlite3* _db = nullptr;
};

} // namespace engine
