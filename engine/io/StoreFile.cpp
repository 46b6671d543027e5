#include "engine/io/StoreFile.h"

#include "engine/base/Log.h"
#include "engine/io/SqliteStatement.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <string_view>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;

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

StoreFile::StoreFile(std::string path) : _path(std::move(path)) {}

StoreFile::~StoreFile() {
    close();
}

bool StoreFile::isDamage(int rc) {
    return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT;
}

bool StoreFile::openForGame() {
    _error.clear();
    const int rc = openReadWriteFile();
    if (rc == SQLITE_OK) {
        return true;
    }
    const std::string reason = reasonFor(rc);
    close();
    if (isDamage(rc)) {
        return replaceDamaged(reason);
    }
    // A sound store that cannot be written is still the player's progress: read it as it is, and touch nothing.
    if (exists(_path)) {
        const int readRc = openReadOnlyFile();
        if (readRc == SQLITE_OK) {
            _readOnly = true;
            _error = reason;
            logAt(LogLevel::Error, "key-value store %s cannot be written (%s); its values are read and saving is off",
                  _path.c_str(), reason.c_str());
            return true;
        }
        const std::string readReason = reasonFor(readRc);
        close();
        if (isDamage(readRc)) {
            return replaceDamaged(readReason);
        }
    }
    _error = reason;
    logAt(LogLevel::Error, "key-value store %s could not be opened (%s); saving is off and values will not persist",
          _path.c_str(), reason.c_str());
    return false;
}

bool StoreFile::openReadOnly() {
    _readOnly = true;
    const int rc = openReadOnlyFile();
    if (rc == SQLITE_OK) {
        _error = "opened read-only";
        return true;
    }
    _error = reasonFor(rc);
    close();
    return false;
}

std::string StoreFile::asideName() const {
    // A name no earlier store was moved to, so a second failure never replaces the first one kept.
    const std::string base = _path + ".unreadable-" + std::to_string(std::time(nullptr));
    std::string name = base;
    for (int i = 1; exists(name) || exists(name + "-wal"); ++i) {
        name = base + "-" + std::to_string(i);
    }
    return name;
}

bool StoreFile::replaceDamaged(const std::string& reason) {
    close();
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
    const int rc = openReadWriteFile();
    if (rc != SQLITE_OK) {
        _error = reasonFor(rc);
        logAt(LogLevel::Error, "key-value store %s could not be created (%s); saving is off", _path.c_str(),
              _error.c_str());
        close();
        return false;
    }
    _error.clear();
    return true;
}

void StoreFile::close() {
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

int StoreFile::openWith(const std::string& name, int flags) {
    const int rc = sqlite3_open_v2(name.c_str(), &_db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (_db) {
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    }
    return rc;
}

int StoreFile::checkDatabase() {
    // The quick check reads every table page: a damaged page behind the key index is found here, not by the
    // first read that happens to need it.
    SqliteStatement s;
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
        _verdict = std::string("quick check: ") + (verdict ? verdict : "no answer");
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

int StoreFile::openReadWriteFile() {
    _verdict.clear();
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

int StoreFile::openReadOnlyFile() {
    _verdict.clear();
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

std::string StoreFile::reasonFor(int rc) const {
    if (!_verdict.empty() && isDamage(rc)) {
        return _verdict;
    }
    if (rc == SQLITE_CANTOPEN && !exists(_path)) {
        return "no such file";
    }
    return _db && sqlite3_errcode(_db) != SQLITE_OK ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
}

} // namespace engine
