/*
 * Stores text under string keys in an SQLite table, with integers and booleans converted on the
 * way in and out. The path and access mode wait in static slots until getInstance builds the
 * object, so they have to be set before that. Getters rest on readValue and setters on writeValue.
 * A damaged store is replaced at once outside a transaction; inside one the damage is only
 * remembered, and the outermost commitTransaction replaces the file.
 */
#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SqliteStatement.h"

#include <charconv>
#include <memory>
#include <sqlite3.h>

namespace engine {

namespace {

// A function-local static, like the four below, is created on first use, so code running during
// static initialisation can call it too.
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

std::string& storePathOverride() {
    static std::string path;
    return path;
}

UserDefault::Access& nextAccess() {
    static UserDefault::Access access = UserDefault::Access::ReadWrite;
    return access;
}

std::function<void()>& replacedHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<int(const std::string&)>& writeHook() {
    static std::function<int(const std::string&)> hook;
    return hook;
}

} // namespace

// Path and access are read only when the object is created; later changes take effect after
// destroyInstance and another call.
UserDefault& UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(getStorePath(), nextAccess()));
    }
    return *slot;
}

void UserDefault::destroyInstance() {
    instanceSlot().reset();
}

void UserDefault::setStorePath(const std::string& path) {
    storePathOverride() = path;
}

std::string UserDefault::getStorePath() {
    const std::string& path = storePathOverride();
    return path.empty() ? FileUtils::getInstance().getWritablePath() + kFileName : path;
}

void UserDefault::setAccess(Access access) {
    nextAccess() = access;
}

void UserDefault::setReplacedHandler(std::function<void()> handler) {
    replacedHandler() = std::move(handler);
}

void UserDefault::setWriteHookForTesting(std::function<int(const std::string& key)> hook) {
    writeHook() = std::move(hook);
}

UserDefault::UserDefault(const std::string& path, Access access) : _file(path) {
    if (access == Access::ReadWrite) {
        _file.openForGame();
    } else {
        _file.openReadOnly();
    }
    _error = _file.error();
}

// Closes each open level, because only the outermost commit reaches the database; otherwise the
// pending writes would be lost.
UserDefault::~UserDefault() {
    while (_transactionDepth > 0) {
        commitTransaction();
    }
}

// On success _error keeps the message about the damage; only a failed replacement overwrites it.
bool UserDefault::replaceDamaged(const std::string& reason) {
    if (_file.replaceDamaged(reason)) {
        return true;
    }
    _error = _file.error();
    return false;
}

void UserDefault::noteFailure(int rc, const std::string& what) {
    _error = what;
    logAt(LogLevel::Error, "key-value store %s: %s", _file.path().c_str(), what.c_str());
    // A read-only store is never moved: a tool reading it must leave it where it lies, and a game that cannot
    // write its folder could not keep a fresh store either.
    if (!StoreFile::isDamage(rc) || _file.isReadOnly()) {
        return;
    }
    // Replacing the file now would pull the connection away from under the open transaction, so
    // commitTransaction does it after the rollback.
    if (_transactionDepth > 0) {
        _damageFound = true;
        _damage = what;
        return;
    }
    if (replaceDamaged(what)) {
        notifyReplaced();
    }
}

// The handler is copied, so it may install another one while it runs. The flag stops it from being
// entered again when its own access to the store finds more damage.
void UserDefault::notifyReplaced() {
    static bool notifying = false;
    const std::function<void()> handler = replacedHandler();
    if (!handler || notifying) {
        return;
    }
    notifying = true;
    handler();
    notifying = false;
}

// Returns false both for a missing key and for a failed read, but only the failure is recorded.
bool UserDefault::readValue(const std::string& key, std::string& out) {
    if (!db()) {
        return false;
    }
    SqliteStatement s;
    int rc = sqlite3_prepare_v2(db(), "SELECT value FROM data WHERE key = ?1", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
            // The length is asked for after the text, so it counts the bytes of that UTF-8 form,
            // and zero bytes inside the value survive. An SQL NULL reads as an empty string.
            out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
    }
    // The message is copied and the statement finalized before noteFailure, which may replace the
    // store this connection belongs to. Clearing the pointer prevents a second finalize.
    const std::string what = "cannot read " + key + ": " + sqlite3_errmsg(db());
    sqlite3_finalize(s.stmt);
    s.stmt = nullptr;
    if (_transactionDepth > 0) {
        _transactionFailed = true;
    }
    noteFailure(rc, what);
    return false;
}

// Reports success as SQLITE_OK, although a finished step returns SQLITE_DONE. The hook can force
// an error code before the database is touched.
int UserDefault::upsert(const std::string& key, const std::string& value) {
    if (const auto& hook = writeHook()) {
        if (const int forced = hook(key); forced != SQLITE_OK) {
            return forced;
        }
    }
    SqliteStatement s;
    int rc = sqlite3_prepare_v2(db(),
                                "INSERT INTO data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
                                -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s.stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool UserDefault::writeValue(const std::string& key, const std::string& value) {
    // SQLite may roll back by itself after an error. Refusing further writes keeps them from being
    // stored singly outside the failed transaction.
    if (!db() || _file.isReadOnly() || (_transactionDepth > 0 && _transactionFailed)) {
        return false;
    }
    const int rc = upsert(key, value);
    if (rc == SQLITE_OK) {
        return true;
    }
    // A code forced by the hook is not the connection's last error, so its text comes from the
    // generic table.
    const std::string what =
        "cannot write " + key + ": " + (sqlite3_errcode(db()) == rc ? sqlite3_errmsg(db()) : sqlite3_errstr(rc));
    if (_transactionDepth > 0) {
        _transactionFailed = true;
        noteFailure(rc, what);
        return false;
    }
    // A damaged store found by this write is set aside; the value then goes into the new one.
    _error = what;
    logAt(LogLevel::Error, "key-value store %s: %s", _file.path().c_str(), what.c_str());
    if (!StoreFile::isDamage(rc) || !replaceDamaged(what)) {
        return false;
    }
    // Written again before the handler is told, so the handler already finds the value in the new
    // store.
    const bool stored = upsert(key, value) == SQLITE_OK;
    notifyReplaced();
    return stored;
}

// The depth grows even on failure, so every call needs its commitTransaction. Only the outermost
// one talks to the database; IMMEDIATE takes the write lock here, not at the first write.
bool UserDefault::beginTransaction() {
    if (_transactionDepth++ > 0) {
        return !_transactionFailed;
    }
    _transactionFailed = false;
    _damageFound = false;
    if (!db() || _file.isReadOnly()) {
        _transactionFailed = true;
        return false;
    }
    const int rc = sqlite3_exec(db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        _transactionFailed = true;
        noteFailure(rc, std::string("cannot begin a transaction: ") + sqlite3_errmsg(db()));
    }
    return !_transactionFailed;
}

// Inner levels only count down and report whether the transaction is still good. The outermost
// commits, or rolls everything back if any level failed.
bool UserDefault::commitTransaction() {
    if (_transactionDepth == 0) {
        return false;
    }
    if (--_transactionDepth > 0) {
        return !_transactionFailed;
    }
    if (!_transactionFailed) {
        const int rc = sqlite3_exec(db(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            _transactionFailed = true;
            noteFailure(rc, std::string("cannot commit: ") + sqlite3_errmsg(db()));
        }
    }
    // A failed COMMIT can leave the transaction open, while SQLite or a replaced store may have
    // ended it already; autocommit being off tells that there is something to roll back.
    if (_transactionFailed && db() && !sqlite3_get_autocommit(db())) {
        sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (_damageFound) {
        _damageFound = false;
        if (replaceDamaged(_damage)) {
            notifyReplaced();
        }
    }
    return !_transactionFailed;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string value;
    return readValue(key, value) ? value : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string text;
    if (!readValue(key, text)) {
        return defaultValue;
    }
    int value = 0;
    // Takes leading digits only: "12abc" gives 12, while text without a number or beyond the int
    // range gives the default.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} ? value : defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string text;
    if (!readValue(key, text)) {
        return defaultValue;
    }
    // The default covers only a failed lookup; any other stored text is false.
    return text == "true" || text == "1";
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return writeValue(key, value);
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return writeValue(key, std::to_string(value));
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return writeValue(key, value ? "true" : "false");
}

bool UserDefault::hasKey(const std::string& key) {
    std::string value;
    return readValue(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (!db() || _file.isReadOnly()) {
        return;
    }
    SqliteStatement s;
    if (sqlite3_prepare_v2(db(), "DELETE FROM data WHERE key = ?1", -1, &s.stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(s.stmt);
    }
}

std::vector<std::string> UserDefault::getKeys() {
    std::vector<std::string> keys;
    SqliteStatement s;
    if (!db() || sqlite3_prepare_v2(db(), "SELECT key FROM data ORDER BY key", -1, &s.stmt, nullptr) != SQLITE_OK) {
        return keys;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
    }
    // On failure the keys collected so far are still returned. As in readValue, the statement goes
    // first because noteFailure may replace the store.
    if (rc != SQLITE_DONE) {
        const std::string what = std::string("cannot list the keys: ") + sqlite3_errmsg(db());
        sqlite3_finalize(s.stmt);
        s.stmt = nullptr;
        noteFailure(rc, what);
    }
    return keys;
}

} // namespace engine
