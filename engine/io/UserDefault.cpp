#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sqlite3.h>

namespace engine {

namespace {

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

std::string& storePathOverride() {
    static std::string path;
    return path;
}

// Finalizes a statement however the scope is left.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

UserDefault& UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(getStorePath()));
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

UserDefault::UserDefault(const std::string& path) : _path(path) {
    const int rc = open();
    if (rc == SQLITE_OK) {
        return;
    }
    const std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    close();
    std::error_code ec;
    // Only a file SQLite calls damaged or foreign is moved aside. Any other failure (disk full, an I/O error,
    // permissions) may pass, and moving a sound store aside then would look to the player like lost progress.
    const bool damaged = (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT;
    if (!damaged || !std::filesystem::exists(_path, ec)) {
        logAt(LogLevel::Error, "key-value store %s could not be opened (%s); values will not persist", _path.c_str(),
              reason.c_str());
        return;
    }
    const std::string aside = asideName();
    std::filesystem::rename(_path, aside, ec);
    if (ec) {
        logAt(LogLevel::Error, "key-value store %s is unreadable (%s) and could not be moved aside: %s", _path.c_str(),
              reason.c_str(), ec.message().c_str());
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::rename(_path + suffix, aside + suffix, ec);
    }
    logAt(LogLevel::Error, "key-value store %s could not be opened (%s); kept as %s", _path.c_str(), reason.c_str(),
          aside.c_str());
    if (open() != SQLITE_OK) {
        logAt(LogLevel::Error, "key-value store %s could not be created; values will not persist", _path.c_str());
        close();
    }
}

UserDefault::~UserDefault() {
    close();
}

std::string UserDefault::asideName() const {
    // A name no earlier store was moved to, so a second failure never replaces the first one kept.
    const std::string base = _path + ".unreadable-" + std::to_string(std::time(nullptr));
    std::string name = base;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++i) {
        name = base + "-" + std::to_string(i);
    }
    return name;
}

int UserDefault::open() {
    const std::filesystem::path p(_path);
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);
    // WAL with NORMAL sync: a committed transaction survives a process crash, and a power loss can only roll
    // back to an earlier consistent state.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                            "SELECT count(*) FROM data"}) {
        rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

void UserDefault::close() {
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

bool UserDefault::readValue(const std::string& key, std::string& out) {
    if (!_db) {
        return false;
    }
    Statement s;
    if (sqlite3_prepare_v2(_db, "SELECT value FROM data WHERE key = ?1", -1, &s.stmt, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) {
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    return true;
}

void UserDefault::writeValue(const std::string& key, const std::string& value) {
    if (!_db) {
        return;
    }
    Statement s;
    if (sqlite3_prepare_v2(_db, "INSERT INTO data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
                           -1, &s.stmt, nullptr) != SQLITE_OK) {
        logAt(LogLevel::Error, "key-value store: %s", sqlite3_errmsg(_db));
        return;
    }
    sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        logAt(LogLevel::Error, "key-value store: cannot write %s: %s", key.c_str(), sqlite3_errmsg(_db));
    }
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

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    writeValue(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    writeValue(key, std::to_string(value));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    writeValue(key, value ? "true" : "false");
}

bool UserDefault::hasKey(const std::string& key) {
    std::string value;
    return readValue(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (!_db) {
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
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
    }
    return keys;
}

} // namespace engine
