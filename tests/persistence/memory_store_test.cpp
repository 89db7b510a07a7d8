// The in-memory store keeps what a restart would read apart from the live values: only a
// successful flush moves writes and deletes across, and a crash goes back to it.
#include "platform/store/memory_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ashgrove {
namespace {

TEST(MemoryStoreTest, OnlyASuccessfulFlushMakesWritesAndDeletesDurable) {
    MemoryStore store;
    store.SetInt("gold", 5);
    store.SetString("name", "Ash");
    EXPECT_TRUE(store.Durable().empty());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.Durable().size(), 2u);

    store.SetInt("gold", 7);
    ASSERT_TRUE(store.DeleteKey("name"));
    store.SetFailCommits(true);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gold")), 5);
    EXPECT_TRUE(store.Durable().contains("name"));

    store.SetFailCommits(false);
    ASSERT_TRUE(store.Flush());  // the failed flush's writes were kept pending
    EXPECT_EQ(std::get<int>(store.Durable().at("gold")), 7);
    EXPECT_FALSE(store.Durable().contains("name"));

    // Deleted and written again before one flush: the new value is what lasts.
    ASSERT_TRUE(store.DeleteKey("gold"));
    store.SetInt("gold", 9);
    store.SetInt("gems", 1);
    store.SimulateCrash();
    EXPECT_EQ(store.GetInt("gold"), 7);
    EXPECT_FALSE(store.HasKey("gems"));
    ASSERT_TRUE(store.Flush());  // nothing pending after the crash
    EXPECT_EQ(store.Durable().size(), 1u);
    store.SetInt("gold", 9);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gold")), 9);
}

// A copy (a run started twice from one save) flushes its own pending writes into its own
// durable values; the original keeps its writes pending.
TEST(MemoryStoreTest, ACopyFlushesItsOwnPendingWrites) {
    auto original = std::make_unique<MemoryStore>();
    original->SetInt("gold", 5);
    ASSERT_TRUE(original->Flush());
    original->SetInt("gold", 6);
    original->SetInt("gems", 2);
    MemoryStore copy = *original;
    MemoryStore assigned;
    assigned = *original;
    original.reset();
    for (MemoryStore* store : {&copy, &assigned}) {
        EXPECT_EQ(std::get<int>(store->Durable().at("gold")), 5);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(std::get<int>(store->Durable().at("gold")), 6);
        EXPECT_EQ(std::get<int>(store->Durable().at("gems")), 2);
    }
}

// Writing back a value the key already holds, or one it held before, must still leave exactly
// the last written value durable, whatever flushes failed or keys were deleted in between.
TEST(MemoryStoreTest, RepeatedAndRestoredValuesEndDurableAsLastWritten) {
    MemoryStore store;
    store.SetInt("gold", 5);
    ASSERT_TRUE(store.Flush());

    store.SetInt("gold", 6);
    store.SetInt("gold", 5);  // back to the durable value before any flush
    store.SetFailCommits(true);
    store.SetInt("gems", 3);
    EXPECT_FALSE(store.Flush());
    store.SetFailCommits(false);
    store.SetInt("gems", 3);  // same value while still pending from the failed flush
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gold")), 5);
    EXPECT_EQ(std::get<int>(store.Durable().at("gems")), 3);

    store.SetInt("gold", 5);  // unchanged and already durable
    store.SetInt("gems", 4);
    store.SimulateCrash();
    EXPECT_EQ(store.GetInt("gold"), 5);
    EXPECT_EQ(store.GetInt("gems"), 3);

    ASSERT_TRUE(store.DeleteKey("gold"));
    store.SetInt("gold", 5);  // the deleted key written again with its old value
    store.SetString("gems", "3");  // same text, other kind: a change
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gold")), 5);
    EXPECT_EQ(std::get<std::string>(store.Durable().at("gems")), "3");
    store.SetInt("gold", 8);  // after the crash and the delete, still reaches the durable value
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gold")), 8);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"gems", "gold"}));
}

// Integer writes take their own path: a text holding the same digits is still replaced, and
// every write is counted, repeats included.
TEST(MemoryStoreTest, IntegerWritesReplaceTextsAndCountRepeats) {
    MemoryStore store;
    store.SetString("gems", "3");
    ASSERT_TRUE(store.Flush());
    store.SetInt("gems", 3);
    store.SetInt("gems", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gems")), 3);
    EXPECT_EQ(store.writeCount(), 3);

    PreferencesStore& plain = store;  // through the interface, as the save code writes
    plain.SetInt("gems", 4);
    EXPECT_EQ(std::get<int>(store.Durable().at("gems")), 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gems")), 4);
}

// A slot remembers where its key's value lives; every change that may move or drop entries
// (a delete, a crash, a copy, another store) must send its next write through the key again.
TEST(MemoryStoreTest, SlotWritesFollowDeletesCrashesAndOtherStores) {
    StoreSlot gold("gold");
    MemoryStore store;
    store.SetIntAt(gold, 5);
    store.SetIntAt(gold, 6);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::get<int>(store.Durable().at("gold")), 6);

    ASSERT_TRUE(store.DeleteKey("gold"));
    store.SetIntAt(gold, 7);  // the deleted entry is gone: a new one is made
    EXPECT_EQ(store.GetInt("gold"), 7);
    store.SimulateCrash();  // back to 6 in fresh entries
    store.SetIntAt(gold, 8);
    EXPECT_EQ(store.GetInt("gold"), 8);

    MemoryStore other = store;
    other.SetIntAt(gold, 9);
    store.SetIntAt(gold, 10);
    EXPECT_EQ(other.GetInt("gold"), 9);
    EXPECT_EQ(store.GetInt("gold"), 10);

    MemoryStore moved = std::move(store);
    moved.SetIntAt(gold, 11);
    ASSERT_TRUE(moved.Flush());
    EXPECT_EQ(std::get<int>(moved.Durable().at("gold")), 11);
    EXPECT_EQ(other.GetInt("gold"), 9);

    // A text under the key is replaced by the integer, as SetInt does.
    other.SetString("gold", "9");
    other.SetIntAt(gold, 9);
    ASSERT_TRUE(other.Flush());
    EXPECT_EQ(std::get<int>(other.Durable().at("gold")), 9);
}

}  // namespace
}  // namespace ashgrove
