// A child process writes and flushes in a loop and is killed with SIGKILL at random moments;
// after each kill the store must reopen intact and hold every value whose flush had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "platform/sqlite/sqlite_store.h"
#include "temp_folder.h"

namespace ashgrove {
namespace {

// Two keys written together: a torn commit would show as a mismatch between them.
std::string Mirror(int n) {
    return std::to_string(n) + std::string(static_cast<std::size_t>(n % 997), 'm');
}

[[noreturn]] void WriterChild(const std::filesystem::path& dir, int ackFd) {
    auto r = OpenDataFolderStore(dir, {});
    if (!r.store) _exit(2);
    int n = r.store->GetInt("counter", 0);
    for (;;) {
        ++n;
        r.store->SetInt("counter", n);
        r.store->SetString("mirror", Mirror(n));
        if (r.store->Flush() && write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

// The last value the child reported as flushed; 0 when it reported none.
int LastAcknowledged(int fd) {
    int last = 0, n = 0;
    while (read(fd, &n, sizeof n) == sizeof n) last = n;
    return last;
}

std::string IntegrityCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string out = sqlite3_step(st) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                          : "no result";
    sqlite3_finalize(st);
    return out;
}

TEST(SqliteCrash, KilledWritersNeverLoseAFlushOrTearACommit) {
    TempFolder dir;
    std::mt19937 rng(20240115);
    std::uniform_int_distribution<int> pause(0, 3000);  // microseconds before the kill
    constexpr int kills = 300;
    int highest = 0;
    int killedWhileWriting = 0;
    for (int i = 0; i < kills; ++i) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriterChild(dir.path, fds[1]);
        }
        close(fds[1]);
        // Most kills wait for a first flush so that they land in the middle of writing; every
        // tenth may land while the store is still opening and recovering.
        int acknowledged = 0;
        if (i % 10 != 0) {
            ASSERT_EQ(read(fds[0], &acknowledged, sizeof acknowledged), sizeof acknowledged);
            ++killedWhileWriting;
        }
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        acknowledged = std::max(acknowledged, LastAcknowledged(fds[0]));
        close(fds[0]);

        auto r = OpenDataFolderStore(dir.path, {});
        ASSERT_TRUE(r.store) << "kill " << i << ": " << r.error;
        ASSERT_EQ(IntegrityCheck(r.store->RawHandle()), "ok") << "kill " << i;
        const int counter = r.store->GetInt("counter", 0);
        ASSERT_GE(counter, acknowledged) << "kill " << i;
        ASSERT_GE(counter, highest) << "kill " << i;
        if (counter > 0) {
            ASSERT_TRUE(r.store->GetString("mirror") == Mirror(counter)) << "kill " << i;
        }
        highest = counter;
    }
    // Each kill that waited for a flush saw the counter grow by at least one.
    EXPECT_GE(highest, killedWhileWriting);
}

}  // namespace
}  // namespace ashgrove
