#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sqlite3.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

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

// Finalizes a statement however the scope is left.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Only what SQLite calls damaged or foreign is set aside. Any other failure (disk full, an I/O error,
// permissions) may pass, and moving a sound store aside then would look to the player like lost progress.
bool isDamage(int rc) {
    return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A file name as an SQLite URI path: everything but a few plain characters percent-encoded.
std::string uriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

} // namespace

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

UserDefault::UserDefault(const std::string& path, Access access) : _path(path) {
    if (access == Access::ReadWrite) {
        openForGame();
        return;
    }
    _readOnly = true;
    const int rc = openReadOnly();
    if (rc == SQLITE_OK) {
        _error = "opened read-only";
        return;
    }
    _error = reasonFor(rc);
    close();
}

UserDefault::~UserDefault() {
    while (_transactionDepth > 0) {
        commitTransaction();
    }
    close();
}

void UserDefault::openForGame() {
    const int rc = openReadWrite();
    if (rc == SQLITE_OK) {
        return;
    }
    const std::string reason = reasonFor(rc);
    close();
    if (isDamage(rc)) {
        replaceDamaged(reason);
        return;
    }
    // A sound store that cannot be written is still the player's progress: read it as it is, and touch nothing.
    if (exists(_path)) {
        const int readRc = openReadOnly();
        if (readRc == SQLITE_OK) {
            _readOnly = true;
            _error = reason;
            logAt(LogLevel::Error, "key-value store %s cannot be written (%s); its values are read and saving is off",
                  _path.c_str(), reason.c_str());
            return;
        }
        const std::string readReason = reasonFor(readRc);
        close();
        if (isDamage(readRc)) {
            replaceDamaged(readReason);
            return;
        }
    }
    _error = reason;
    logAt(LogLevel::Error, "key-value store %s could not be opened (%s); saving is off and values will not persist",
          _path.c_str(), reason.c_str());
}

std::string UserDefault::asideName() const {
    // A name no earlier store was moved to, so a second failure never replaces the first one kept.
    const std::string base = _path + ".unreadable-" + std::to_string(std::time(nullptr));
    std::string name = base;
    for (int i = 1; exists(name) || exists(name + "-wal"); ++i) {
        name = base + "-" + std::to_string(i);
    }
    return name;
}

bool UserDefault::replaceDamaged(const std::string& reason) {
    close();
    _damage.clear();
    const std::string aside = asideName();
    std::error_code ec;
    fs::rename(_path, aside, ec);
    if (ec) {
        _error = reason;
        logAt(LogLevel::Error, "key-value store %s is damaged (%s) and could not be moved aside (%s); saving is off",
              _path.c_str(), reason.c_str(), ec.message().c_str());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::rename(_path + suffix, aside + suffix, ec);
    }
    logAt(LogLevel::Error, "key-value store %s is damaged (%s); it is kept as %s and a new store takes its place",
          _path.c_str(), reason.c_str(), aside.c_str());
    const int rc = openReadWrite();
    if (rc != SQLITE_OK) {
        _error = reasonFor(rc);
        logAt(LogLevel::Error, "key-value store %s could not be created (%s); saving is off", _path.c_str(),
              _error.c_str());
        close();
        return false;
    }
    return true;
}

int UserDefault::openWith(const std::string& name, int flags) {
    const int rc = sqlite3_open_v2(name.c_str(), &_db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (_db) {
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, 2000);
    }
    return rc;
}

int UserDefault::checkDatabase() {
    // The quick check reads every table page: a damaged page behind the key index is found here, not by the
    // first read that happens to need it.
    Statement s;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        _damage = std::string("quick check: ") + (verdict ? verdict : "no answer");
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

int UserDefault::openReadWrite() {
    _damage.clear();
    const fs::path p(_path);
    if (p.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
    }
    int rc = openWith(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
        return rc;
    }
    // WAL with NORMAL sync: a committed transaction survives a process crash, and a power loss can only roll
    // back to an earlier consistent state.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if ((rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return rc;
        }
    }
    if ((rc = checkDatabase()) != SQLITE_OK) {
        return rc;
    }
    for (const char* sql : {"CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                            "SELECT count(*) FROM data"}) {
        if ((rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

int UserDefault::openReadOnly() {
    _damage.clear();
    if (!exists(_path)) {
        return SQLITE_CANTOPEN;
    }
    // A plain read-only connection leaves a shared-memory file and a log behind, and cannot start without them
    // in a folder it may not write. With no log of its own the store is all in its one file, which is then
    // opened as immutable: nothing is created. A store with a log is read through it, so no commit is missed.
    const bool hasLog = exists(_path + "-wal");
    const std::string immutable = "file:" + uriPath(_path) + "?immutable=1";
    int rc =
        hasLog ? openWith(_path, SQLITE_OPEN_READONLY) : openWith(immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (rc == SQLITE_OK && (rc = checkDatabase()) == SQLITE_OK) {
            rc = sqlite3_exec(_db, "SELECT count(*) FROM data", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK || isDamage(rc) || !hasLog || attempt == 1) {
            break;
        }
        close();
        rc = openWith(immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    return rc;
}

std::string UserDefault::reasonFor(int rc) const {
    if (!_damage.empty() && isDamage(rc)) {
        return _damage;
    }
    if (rc == SQLITE_CANTOPEN && !exists(_path)) {
        return "no such file";
    }
    return _db && sqlite3_errcode(_db) != SQLITE_OK ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
}

void UserDefault::close() {
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void UserDefault::noteFailure(int rc, const std::string& what) {
    _error = what;
    logAt(LogLevel::Error, "key-value store %s: %s", _path.c_str(), what.c_str());
    if (!isDamage(rc)) {
        return;
    }
    if (_transactionDepth > 0) {
        _damageFound = true;
        _damage = what;
        return;
    }
    if (replaceDamaged(what)) {
        notifyReplaced();
    }
}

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

bool UserDefault::readValue(const std::string& key, std::string& out) {
    if (!_db) {
        return false;
    }
    Statement s;
    int rc = sqlite3_prepare_v2(_db, "SELECT value FROM data WHERE key = ?1", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
            out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
    }
    const std::string what = "cannot read " + key + ": " + sqlite3_errmsg(_db);
    sqlite3_finalize(s.stmt);
    s.stmt = nullptr;
    if (_transactionDepth > 0) {
        _transactionFailed = true;
    }
    noteFailure(rc, what);
    return false;
}

int UserDefault::upsert(const std::string& key, const std::string& value) {
    if (const auto& hook = writeHook()) {
        if (const int forced = hook(key); forced != SQLITE_OK) {
            return forced;
        }
    }
    Statement s;
    int rc =
        sqlite3_prepare_v2(_db, "INSERT INTO data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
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
    if (!_db || _readOnly || (_transactionDepth > 0 && _transactionFailed)) {
        return false;
    }
    const int rc = upsert(key, value);
    if (rc == SQLITE_OK) {
        return true;
    }
    const std::string what =
        "cannot write " + key + ": " + (sqlite3_errcode(_db) == rc ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    if (_transactionDepth > 0) {
        _transactionFailed = true;
        noteFailure(rc, what);
        return false;
    }
    // A damaged store found by this write is set aside; the value then goes into the new one.
    _error = what;
    logAt(LogLevel::Error, "key-value store %s: %s", _path.c_str(), what.c_str());
    if (!isDamage(rc) || !replaceDamaged(what)) {
        return false;
    }
    const bool stored = upsert(key, value) == SQLITE_OK;
    notifyReplaced();
    return stored;
}

bool UserDefault::beginTransaction() {
    if (_transactionDepth++ > 0) {
        return !_transactionFailed;
    }
    _transactionFailed = false;
    _damageFound = false;
    if (!_db || _readOnly) {
        _transactionFailed = true;
        return false;
    }
    const int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        _transactionFailed = true;
        noteFailure(rc, std::string("cannot begin a transaction: ") + sqlite3_errmsg(_db));
    }
    return !_transactionFailed;
}

bool UserDefault::commitTransaction() {
    if (_transactionDepth == 0) {
        return false;
    }
    if (--_transactionDepth > 0) {
        return !_transactionFailed;
    }
    if (!_transactionFailed) {
        const int rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            _transactionFailed = true;
            noteFailure(rc, std::string("cannot commit: ") + sqlite3_errmsg(_db));
        }
    }
    if (_transactionFailed && _db && !sqlite3_get_autocommit(_db)) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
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
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} ? value : defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string text;
    if (!readValue(key, text)) {
        return defaultValue;
    }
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
    if (!_db || _readOnly) {
        return;
    }
    Statement s;
    if (sqlite3_prepare_v2(_db, "DELETE FROM data WHERE key = ?1", -1, &s.stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(s.stmt);
    }
}

std::vector<std::string> UserDefault::getKeys() {
    std::vector<std::string> keys;
    Statement s;
    if (!_db || sqlite3_prepare_v2(_db, "SELECT key FROM data ORDER BY key", -1, &s.stmt, nullptr) != SQLITE_OK) {
        return keys;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
    }
    if (rc != SQLITE_DONE) {
        const std::string what = std::string("cannot list the keys: ") + sqlite3_errmsg(_db);
        sqlite3_finalize(s.stmt);
        s.stmt = nullptr;
        noteFailure(rc, what);
    }
    return keys;
}

} // namespace engine
