#pragma once
// The preferences store on disk: one SQLite file in the data folder (WAL, synchronous=FULL).
// Writes are buffered in memory and committed as one transaction at Flush, so a flushed state
// is durable and atomic; a failed commit keeps its writes pending for the next flush.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/store/preferences_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ashgrove {

class SqliteStore final : public PreferencesStore {
  public:
    // The file name of the store inside the data folder, and of its lock file.
    static constexpr const char* fileName = "prefs.sqlite";
    static constexpr const char* lockFileName = "prefs.lock";

    struct OpenResult {
        std::unique_ptr<SqliteStore> store;  // null on failure
        std::string error;                   // one line naming the folder or the file
    };

    // Opens (creating when missing) the store file of an existing folder and takes the
    // folder's lock. A file that is not a database, or is damaged, is moved aside under a
    // time-stamped name (logged) and a fresh store is started.
    static OpenResult Open(const std::filesystem::path& folder, StoreLog log = DefaultStoreLog());

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<StoreValue> Get(std::string_view key) const override;
    void Set(std::string_view key, StoreValue value) override;
    bool DeleteKey(std::string_view key) override;
    std::vector<std::string> Keys() const override;

    std::size_t PendingCount() const { return pending_.size(); }
    const std::filesystem::path& FilePath() const { return file_; }
    // The open connection, for tests that inject faults (a page limit that fills the "disk").
    sqlite3* RawHandle() const { return db_; }

  protected:
    bool Commit() override;

  private:
    SqliteStore(std::filesystem::path file, int lockFd, StoreLog log);
    std::string OpenDatabase();
    bool TryOpen(std::string& error, bool& damaged);
    int LoadRows(std::string& error);  // an SQLite result code
    bool WritePending(std::string& error);
    void CloseDatabase();

    std::filesystem::path file_;
    int lockFd_;
    StoreLog log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    // Every value as the game sees it, pending writes included.
    std::map<std::string, StoreValue, std::less<>> values_;
    // Keys written since the last commit; nullopt marks a deletion.
    std::map<std::string, std::optional<StoreValue>, std::less<>> pending_;
    bool lastCommitFailed_ = false;
};

// Opens the store of a data folder, creating the folder when it is missing. On failure the
// result carries one line for the player that names the folder.
SqliteStore::OpenResult OpenDataFolderStore(const std::filesystem::path& folder,
                                            StoreLog log = DefaultStoreLog());

}  // namespace ashgrove
