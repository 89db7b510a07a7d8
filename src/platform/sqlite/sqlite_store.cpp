/*
 * Serves preferences from a map in memory and keeps them in one SQLite table. Opening locks the
 * folder through a separate lock file, checks the database, then loads every row, so later reads
 * need no SQL. Set and DeleteKey change that map and note the change in a second one, which Commit
 * writes out in a single transaction and empties only on success. A damaged file is set aside and
 * opening is tried once more with a new one.
 */
#include "platform/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>

namespace ashgrove {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A code that says the file itself is not a usable save, as opposed to a failing disk.
bool IsDamageCode(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// Runs one statement and hands back the first column of its first row.
int ExecFirst(sqlite3* db, const char* sql, std::string& first) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        first = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

StoreValue ColumnValue(sqlite3_stmt* st, int col) {
    if (sqlite3_column_type(st, col) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, col);
        // Integers outside the range of int become decimal text rather than being cut: 2147483648
        // is loaded as the string "2147483648".
        if (v >= INT32_MIN && v <= INT32_MAX) return StoreValue{static_cast<int>(v)};
        return StoreValue{std::to_string(v)};
    }
    // Text as it is; anything else a hand-edited file may hold is shown as its text.
    const unsigned char* text = sqlite3_column_text(st, col);
    // The byte count is asked for after the text, because fetching the text may convert the value
    // and change its length.
    const int n = sqlite3_column_bytes(st, col);
    return StoreValue{text ? std::string(reinterpret_cast<const char*>(text), n) : std::string()};
}

// A name beside the file that no earlier move has taken.
fs::path AsideName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

SqliteStore::SqliteStore(fs::path file, int lockFd, StoreLog log)
    : file_(std::move(file)), lockFd_(lockFd), log_(std::move(log)) {
    // Calling an empty std::function throws, so a silent one stands in and the log calls need no
    // test.
    if (!log_) log_ = [](std::string_view) {};
}

SqliteStore::~SqliteStore() {
    // Writes that were never flushed get one last chance, as the engine saves at quit.
    if (db_ != nullptr && !pending_.empty()) Commit();
    // The database is closed before the lock is released, so another copy of the game cannot get
    // the folder while this one still has the file open.
    CloseDatabase();
    if (lockFd_ >= 0) ::close(lockFd_);
}

SqliteStore::OpenResult SqliteStore::Open(const fs::path& folder, StoreLog log) {
    OpenResult result;
    const fs::path lockPath = folder / lockFileName;
    // The lock sits on its own file because the database file may be renamed while the lock is
    // held. O_CLOEXEC keeps the descriptor, and the lock with it, out of programs started by exec.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.error =
            "the data folder " + Quoted(folder) + " cannot be written: " + std::strerror(errno);
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since close may overwrite errno before the message is built.
        const int err = errno;
        ::close(fd);
        result.error =
            err == EWOULDBLOCK
                ? "the data folder " + Quoted(folder) +
                      " is in use by another copy of the game; close that one first"
                : "the data folder " + Quoted(folder) + " cannot be locked: " + std::strerror(err);
        return result;
    }
    // From here the store owns the descriptor: if OpenDatabase fails, destroying the store closes
    // it and frees the lock.
    std::unique_ptr<SqliteStore> store(new SqliteStore(folder / fileName, fd, std::move(log)));
    result.error = store->OpenDatabase();
    if (result.error.empty()) result.store = std::move(store);
    return result;
}

// Returns an empty string on success, otherwise the message for the caller. Only damage leads to a
// move and a second try; a failure such as a missing permission leaves the file where it is.
std::string SqliteStore::OpenDatabase() {
    std::string error;
    bool damaged = false;
    if (TryOpen(error, damaged)) return {};
    CloseDatabase();
    if (!damaged) return "cannot open the save file " + Quoted(file_) + ": " + error;

    const fs::path aside = AsideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        return "the save file " + Quoted(file_) + " is damaged (" + error +
               ") and cannot be moved aside: " + ec.message();
    }
    // The journal belongs to the damaged file; keep it with it.
    fs::rename(file_.string() + "-wal", aside.string() + "-wal", ec);
    // The -shm file is only an index that SQLite rebuilds from the journal, so it need not be
    // kept. Errors from these two steps are ignored, as either file may be absent.
    fs::remove(file_.string() + "-shm", ec);
    log_("the save file " + Quoted(file_) + " is damaged (" + error + "); it was kept as " +
         Quoted(aside) + " and a fresh save was started");
    // The first try may have loaded some rows before it met the damage; they must not show up in
    // the fresh save.
    values_.clear();
    if (TryOpen(error, damaged)) return {};
    CloseDatabase();
    return "cannot create a fresh save file " + Quoted(file_) + ": " + error;
}

// On false, `damaged` tells whether moving the file aside makes sense. The connection and
// statements may still be open then, so the caller has to run CloseDatabase before renaming or
// trying again.
bool SqliteStore::TryOpen(std::string& error, bool& damaged) {
    damaged = false;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it holds the fuller
        // message; without one, only the code's general text is left.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    std::string mode;
    std::string check;
    const auto fail = [&](int code) {
        error = sqlite3_errmsg(db_);
        damaged = IsDamageCode(code);
        return false;
    };
    // Everything that can show the file is not ours runs before anything writes to it, so
    // that a file moved aside is kept exactly as it was found.
    if ((rc = ExecFirst(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        error = "integrity check: " + check;
        damaged = true;
        return false;
    }
    std::string tables;
    if ((rc = ExecFirst(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", tables)) !=
        SQLITE_OK) {
        return fail(rc);
    }
    // "0" means a new or empty database, which is fine. Otherwise the query is prepared but never
    // stepped, which is enough to show that both columns exist. A missing column gives a plain
    // SQLITE_ERROR, which IsDamageCode does not match, so `damaged` is set by hand.
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            error = std::string("not a save file: ") + sqlite3_errmsg(db_);
            damaged = true;
            return false;
        }
    }
    if ((rc = ExecFirst(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        error = "the file cannot be switched to write-ahead logging";
        return false;
    }
    if ((rc = ExecFirst(db_, "PRAGMA synchronous=FULL", mode)) != SQLITE_OK) return fail(rc);
    // The value column has no declared type, so SQLite converts nothing: the integer 5 and the
    // text "5" come back as different kinds, as StoreValue requires.
    if ((rc = ExecFirst(db_,
                        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)",
                        mode)) != SQLITE_OK) {
        return fail(rc);
    }
    if ((rc = LoadRows(error)) != SQLITE_OK) return fail(rc);
    return true;
}

// Also prepares the two write statements, which stay open as long as the connection; the table
// must therefore exist already. If a later prepare fails, CloseDatabase frees the earlier ones.
int SqliteStore::LoadRows(std::string& error) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                                &upsert_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return rc;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(st, 0);
        // A table this code did not create may allow NULL keys; such rows are skipped.
        if (key == nullptr) continue;
        values_.insert_or_assign(
            std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(st, 0)),
            ColumnValue(st, 1));
    }
    sqlite3_finalize(st);
    // The loop ends on an error as well as after the last row, and only SQLITE_DONE means that
    // everything was read.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return rc;
    }
    return SQLITE_OK;
}

// The statements go first, because sqlite3_close refuses to close a connection that still has
// some. Clearing the pointers makes a second call harmless, as when the destructor follows a
// failed open.
void SqliteStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<StoreValue> SqliteStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// A later write to the same key replaces the pending one, so setting 1 and then 2 before a commit
// writes one row holding 2. It also replaces a pending deletion.
void SqliteStore::Set(std::string_view key, StoreValue value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

bool SqliteStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
    return true;
}

std::vector<std::string> SqliteStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

bool SqliteStore::WritePending(std::string& error) {
    for (const auto& [key, value] : pending_) {
        // A value goes to the upsert, nullopt to the delete, which binds only the key. Deleting a
        // key that never reached the file matches no row and still succeeds.
        sqlite3_stmt* st = value ? upsert_ : remove_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // SQLITE_STATIC makes SQLite use the bytes without copying; they live in pending_, which
        // must not change until the step is done.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(st, 2, *i);
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errstr(rc);
            return false;
        }
    }
    return true;
}

bool SqliteStore::Commit() {
    if (pending_.empty()) return true;
    std::string error;
    bool ok = db_ != nullptr;
    if (!ok) error = "the save file is not open";
    // IMMEDIATE takes the write lock at the start, so a busy file fails here and not halfway
    // through the writes.
    if (ok && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        ok = false;
    }
    if (ok) ok = WritePending(error);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        ok = false;
    }
    if (!ok) {
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is on
        // again in that case and there is nothing left to roll back.
        if (db_ != nullptr && !sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // One line per run of failures: the game flushes several times a second.
        if (!lastCommitFailed_) {
            log_("could not save to " + Quoted(file_) + " (" + error + "); " +
                 std::to_string(pending_.size()) +
                 " unsaved changes are kept and saved at the next try");
        }
        lastCommitFailed_ = true;
        return false;
    }
    // Reached only after COMMIT succeeded. After a failure with 3 pending keys, setting a fourth
    // makes the next commit write all 4.
    pending_.clear();
    if (lastCommitFailed_) log_("saving to " + Quoted(file_) + " works again; nothing was lost");
    lastCommitFailed_ = false;
    return true;
}

SqliteStore::OpenResult OpenDataFolderStore(const fs::path& folder, StoreLog log) {
    std::error_code ec;
    if (folder.empty()) return {nullptr, "no data folder was given"};
    fs::create_directories(folder, ec);
    // If creation failed, the second test is skipped and `ec` keeps the reason. A clear `ec` here
    // means the path exists but is no folder.
    if (ec || !fs::is_directory(folder, ec)) {
        return {nullptr,
                "the data folder " + Quoted(folder) + " cannot be created: " +
                    (ec ? ec.message() : std::string("a file of that name is in the way"))};
    }
    return SqliteStore::Open(folder, std::move(log));
}

}  // namespace ashgrove
