#pragma once

#include "engine/io/StoreFile.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The persistent key-value store: one SQLite database in the writable directory. Every set is its own
// transaction, so a crash leaves either the old value or the new one; writes between beginTransaction() and
// commitTransaction() land together or not at all. A store SQLite finds damaged (at open, by its quick check, or
// on any later statement) is moved aside (never deleted) and a new one is made. A sound store that cannot be
// written (a read-only folder, no space left) is read as it is and left untouched: saving is off this session.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";

    enum class Access {
        ReadWrite, // the game's own: creates the store and sets a damaged one aside
        ReadOnly,  // tools that only read: never create, move or change anything
    };

    static UserDefault& getInstance();
    // Closes the store; the next getInstance() reopens it (tests, tools).
    static void destroyInstance();
    // Store file for the next getInstance(); empty means the writable directory's default.
    static void setStorePath(const std::string& path);
    static std::string getStorePath();
    // Access of the next getInstance(); ReadWrite unless a tool asks otherwise.
    static void setAccess(Access access);
    // Called after a damaged store was replaced by a new one during the session, so whoever holds the values in
    // memory can write them again; empty to remove.
    static void setReplacedHandler(std::function<void()> handler);
    // Runs before each value is written; a result other than 0 (an SQLite result code) fails that write as if
    // the store had returned it (tests of full disks and interrupted saves).
    static void setWriteHookForTesting(std::function<int(const std::string& key)> hook);

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    // False when the value was not stored (saving is off, the disk is full, the transaction already failed).
    bool setStringForKey(const std::string& key, const std::string& value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setBoolForKey(const std::string& key, bool value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    std::vector<std::string> getKeys();
    // Writes are durable when set returns; kept for callers written against a buffered store.
    void flush() {}

    // Transactions nest: only the outermost commit writes. A failed write inside makes the whole transaction
    // fail; later writes in it are refused and the commit rolls everything back. Commit answers whether every
    // write of the transaction is stored.
    bool beginTransaction();
    bool commitTransaction();

    bool isOpen() const { return _file.handle() != nullptr; }
    // Open, but every write is refused.
    bool isReadOnly() const { return isOpen() && _file.isReadOnly(); }
    // Why the store is not open, is read-only, or why the last failed write failed.
    const std::string& getError() const { return _error; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault(const std::string& path, Access access);
    sqlite3* db() const { return _file.handle(); }
    // Moves the damaged store aside and opens a new one; false when no store is open afterwards.
    bool replaceDamaged(const std::string& reason);
    // Notes a failed statement; a damaged store found outside a transaction is replaced at once.
    void noteFailure(int rc, const std::string& what);
    void notifyReplaced();
    bool readValue(const std::string& key, std::string& out);
    int upsert(const std::string& key, const std::string& value);
    bool writeValue(const std::string& key, const std::string& value);

    StoreFile _file;
    std::string _error;
    int _transactionDepth = 0;
    bool _transactionFailed = false;
    // Damage met inside a transaction: the store is set aside once the transaction has ended.
    bool _damageFound = false;
    std::string _damage;
};

} // namespace engine
