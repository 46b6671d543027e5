#pragma once

#include <string>

struct sqlite3;

namespace engine {

// The SQLite file behind the key-value store, and what opening it involves: made when missing and checked page by
// page when opened for the game, read as it is when it cannot be written, opened for reading alone without
// creating anything, and, once SQLite finds it damaged, moved aside (never deleted) as
// "<file>.unreadable-<time>" with its log and shared-memory files while a new one takes its place.
class StoreFile {
public:
    explicit StoreFile(std::string path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Only what SQLite calls damaged or foreign is set aside. Any other failure (disk full, an I/O error,
    // permissions) may pass, and moving a sound store aside then would look to the player like lost progress.
    static bool isDamage(int rc);

    // The game's open: creates the store (and its folder) when missing and sets a damaged one aside; a sound one
    // that cannot be written is opened read-only. False when no store is open.
    bool openForGame();
    // Opens an existing store for reading, creating, moving and changing nothing. False when none is open.
    bool openReadOnly();
    // Moves the damaged store aside and opens a new one; false when no store is open afterwards.
    bool replaceDamaged(const std::string& reason);
    void close();

    sqlite3* handle() const { return _db; }
    const std::string& path() const { return _path; }
    // Opened for reading only, by openReadOnly() or by the game's open of a store it cannot write.
    bool isReadOnly() const { return _readOnly; }
    // Why the last open or replacement left no store open or a read-only one; empty when it left a writable one.
    const std::string& error() const { return _error; }

private:
    // SQLite's result code; on failure _db may still hold a handle for the error message.
    int openReadWriteFile();
    int openReadOnlyFile();
    int openWith(const std::string& name, int flags);
    int checkDatabase();
    std::string reasonFor(int rc) const;
    std::string asideName() const;

    std::string _path;
    sqlite3* _db = nullptr;
    bool _readOnly = false;
    std::string _error;
    // What the quick check found wrong, said in place of SQLite's plain "database disk image is malformed".
    std::string _verdict;
};

} // namespace engine
