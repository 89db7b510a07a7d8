/*
 * Runs the store against real files in temporary folders and checks what reaches the disk, what is
 * refused and what is logged. A test writes through an opened store, flushes, and then either
 * reads back through a second open or asks SQLite directly by way of RawHandle. A folder admits
 * one open store at a time, so a test must let go of the first before it reopens the same folder.
 * Errors come back in the open result, while damage and failed saves are reported through the log
 * callback.
 */
#include "platform/sqlite/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "temp_folder.h"

namespace ashgrove {
namespace {

namespace fs = std::filesystem;

// Gives the first column of the first row as text, so numeric settings are compared as strings
// such as "2". A statement that yields no row gives an empty string.
std::string Pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return "prepare failed";
    std::string out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller opens it again.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Stores opened through Open share one log, so a line count covers all opens and flushes of the
// test so far.
class SqliteStoreTest : public ::testing::Test {
  protected:
    SqliteStore::OpenResult Open() {
        return OpenDataFolderStore(dir.path, [this](std::string_view l) { log.emplace_back(l); });
    }
    TempFolder dir;
    std::vector<std::string> log;
};

// The inner block closes the first store, so the second open reads from disk and not from memory.
// "00012" would lose its zeros if it were kept as a number, which is why the kind must survive
// too.
TEST_F(SqliteStoreTest, FlushedValuesSurviveAReopenWithTheirKinds) {
    {
        auto r = Open();
        ASSERT_TRUE(r.store) << r.error;
        r.store->SetInt("Gold", 120);
        r.store->SetString("Materials", "00012");
        r.store->SetInt("Doomed", 1);
        ASSERT_TRUE(r.store->Flush());
        // Deleting is a pending write like setting: the key is gone at once for the caller, the
        // second delete finds nothing, and one change waits for the next flush.
        EXPECT_TRUE(r.store->DeleteKey("Doomed"));
        EXPECT_FALSE(r.store->DeleteKey("Doomed"));
        EXPECT_EQ(r.store->PendingCount(), 1u);
        ASSERT_TRUE(r.store->Flush());
        EXPECT_EQ(r.store->PendingCount(), 0u);
        EXPECT_EQ(Pragma(r.store->RawHandle(), "PRAGMA journal_mode"), "wal");
        // This setting belongs to the connection and is not kept in the file, so it has to be
        // asked on the store's own handle.
        EXPECT_EQ(Pragma(r.store->RawHandle(), "PRAGMA synchronous"), "2");  // FULL
    }
    auto r = Open();
    ASSERT_TRUE(r.store) << r.error;
    EXPECT_EQ(r.store->Get("Gold"), StoreValue{120});
    EXPECT_EQ(r.store->Get("Materials"), StoreValue{std::string("00012")});
    EXPECT_FALSE(r.store->HasKey("Doomed"));
    EXPECT_EQ(r.store->Keys(), (std::vector<std::string>{"Gold", "Materials"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(SqliteStoreTest, ASecondCopyOnTheSameFolderIsRefused) {
    auto first = Open();
    ASSERT_TRUE(first.store) << first.error;
    auto second = Open();
    EXPECT_FALSE(second.store);
    EXPECT_NE(second.error.find("in use by another copy of the game"), std::string::npos);
    EXPECT_NE(second.error.find(dir.path.string()), std::string::npos);
    // Destroying the store must release the folder, or the open below would be refused as well.
    first.store.reset();
    EXPECT_TRUE(Open().store);
}

// A plain file stands where a folder is needed, which fails whatever rights the user running the
// test has. It is tried both as a parent of the data folder and as the data folder itself.
TEST_F(SqliteStoreTest, AFolderThatCannotBeWrittenIsNamedInTheError) {
    WriteFile(dir.path / "file", "x");
    const fs::path blocked = dir.path / "file" / "data";
    auto r = OpenDataFolderStore(blocked);
    EXPECT_FALSE(r.store);
    EXPECT_NE(r.error.find(blocked.string()), std::string::npos) << r.error;
    auto asFile = OpenDataFolderStore(dir.path / "file");
    EXPECT_FALSE(asFile.store);
    EXPECT_NE(asFile.error.find((dir.path / "file").string()), std::string::npos) << asFile.error;
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
    auto r = OpenDataFolderStore(dir.path / "a" / "b");
    ASSERT_TRUE(r.store) << r.error;
    EXPECT_TRUE(fs::exists(dir.path / "a" / "b" / SqliteStore::fileName));
}

// Each case turns a good save file into a bad one.
void GarbageFile(const fs::path& f) {
    WriteFile(f, "this is not a database, it is a note\n");
}
// An SQLite file begins with a 100-byte header; the pages behind it stay as they were.
void BrokenHeader(const fs::path& f) {
    std::string bytes = ReadFile(f);
    for (std::size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFile(f, bytes);
}
// The first 4096 bytes stay good, so the file still begins like a database and the damage lies
// further in. The file must be longer than that for this to change anything; the 200 values of 100
// characters written by the test see to it.
void BrokenPages(const fs::path& f) {
    std::string bytes = ReadFile(f);
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    WriteFile(f, bytes);
}
// A healthy database whose table has the wrong columns. The old file goes first, because creating
// the table inside it would fail on the existing one.
void ForeignTable(const fs::path& f) {
    fs::remove(f);
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(a, b, c)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {{"garbage", GarbageFile},
                          {"header", BrokenHeader},
                          {"pages", BrokenPages},
                          {"foreign table", ForeignTable}};
    for (const Case& c : cases) {
        TempFolder folder;
        const fs::path file = folder.path / SqliteStore::fileName;
        {
            auto r = OpenDataFolderStore(folder.path, {});
            ASSERT_TRUE(r.store) << c.name << ": " << r.error;
            for (int i = 0; i < 200; ++i)
                r.store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(r.store->Flush());
            // Moves the rows from the write-ahead log into the main file and empties the log, so
            // the damage hits the file that really holds the data.
            sqlite3_wal_checkpoint_v2(r.store->RawHandle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                      nullptr, nullptr);
        }
        c.damage(file);
        // Taken before the reopen, to compare with the file that was moved aside.
        const std::string damaged = ReadFile(file);
        std::vector<std::string> lines;
        auto r =
            OpenDataFolderStore(folder.path, [&](std::string_view l) { lines.emplace_back(l); });
        ASSERT_TRUE(r.store) << c.name << ": " << r.error;
        EXPECT_TRUE(r.store->Keys().empty()) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(folder.path)) {
            const std::string n = e.path().filename().string();
            // A log file may be moved along under the same prefix, so it is left out of the count.
            if (n.rfind("prefs.sqlite.damaged-", 0) == 0 && n.find("-wal") == std::string::npos) {
                aside.push_back(e.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_TRUE(ReadFile(aside[0]) == damaged) << c.name;  // kept as it was
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
        r.store->SetInt("Gold", 5);
        EXPECT_TRUE(r.store->Flush()) << c.name;
    }
}

TEST_F(SqliteStoreTest, AFullDiskKeepsTheWritesUntilAFlushSucceeds) {
    auto r = Open();
    ASSERT_TRUE(r.store) << r.error;
    SqliteStore& store = *r.store;
    store.SetInt("Gold", 1);
    ASSERT_TRUE(store.Flush());
    // No room for another page: the next commits fail as on a full disk.
    const std::string pages = Pragma(store.RawHandle(), "PRAGMA page_count");
    // The limit is set to the present size of the file. The 200000 characters below need many new
    // pages, so the commit cannot fit.
    ASSERT_EQ(sqlite3_exec(store.RawHandle(), ("PRAGMA max_page_count=" + pages).c_str(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    store.SetInt("Gold", 2);
    store.SetString("Materials", std::string(200000, '1'));
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    // Gold and Materials both still wait: the failed transaction dropped neither, and the second
    // attempt did not count them twice.
    EXPECT_EQ(store.PendingCount(), 2u);
    EXPECT_EQ(store.GetInt("Gold"), 2);  // the game keeps playing on its values
    ASSERT_EQ(log.size(), 1u);           // one line for the run of failures
    EXPECT_NE(log[0].find("could not save"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("full"), std::string::npos) << log[0];

    // Lifts the limit on the same connection, so the next flush can write the two old changes
    // together with the new one.
    sqlite3_exec(store.RawHandle(), "PRAGMA max_page_count=1073741823", nullptr, nullptr, nullptr);
    store.SetInt("Gems", 3);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingCount(), 0u);
    // The first success after a run of failures adds one line of its own.
    EXPECT_EQ(log.size(), 2u);
    r.store.reset();
    auto again = Open();
    ASSERT_TRUE(again.store);
    EXPECT_EQ(again.store->GetInt("Gold"), 2);
    EXPECT_EQ(again.store->GetInt("Gems"), 3);
    EXPECT_EQ(again.store->GetString("Materials").size(), 200000u);
}

TEST_F(SqliteStoreTest, ABatchIsOneTransaction) {
    auto r = Open();
    ASSERT_TRUE(r.store);
    int commits = 0;
    // The hook counts real commits on the store's connection. It must return 0, since any other
    // value makes SQLite roll the commit back.
    sqlite3_commit_hook(
        r.store->RawHandle(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    {
        // While the batch is open, Flush reports success without committing, so the count is still
        // 0 after two flushes. End then writes both keys in a single commit.
        StoreBatch batch(*r.store);
        r.store->SetInt("TotalGoldCollected", 10);
        EXPECT_TRUE(r.store->Flush());
        r.store->SetInt("Gold", 60);
        EXPECT_TRUE(r.store->Flush());
        EXPECT_EQ(commits, 0);
        EXPECT_TRUE(batch.End());
    }
    EXPECT_EQ(commits, 1);
}

}  // namespace
}  // namespace ashgrove
