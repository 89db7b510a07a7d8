#pragma once
// The key-value preferences store the whole save goes through: integers and strings under text
// keys, kept in memory and made durable by Flush. Implemented in memory and on SQLite.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ashgrove {

// A stored value: the store keeps the kind it was written with.
using StoreValue = std::variant<int, std::string>;

// Where a store writes its few log lines (a flush that failed, a damaged file moved aside).
using StoreLog = std::function<void(std::string_view line)>;

// Writes "ashgrove: <line>" to standard error.
StoreLog DefaultStoreLog();

// A key the game writes again and again (the statistics, a hero's experience). A store may
// remember in it where the key's value lives, so that later writes through it need no search;
// it checks that memory on every use, so one slot may serve any store, one after another.
class StoreSlot {
  public:
    explicit StoreSlot(std::string key) : key_(std::move(key)) {}
    const std::string& key() const { return key_; }

  private:
    friend class MemoryStore;
    std::string key_;
    // The layout of the store that filled `place_` (see MemoryStore), 0 for none.
    std::uint64_t layout_ = 0;
    void* place_ = nullptr;
};

class PreferencesStore {
  public:
    virtual ~PreferencesStore() = default;

    // Nullopt when the key is missing.
    virtual std::optional<StoreValue> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, StoreValue value) = 0;
    // True when the key existed.
    virtual bool DeleteKey(std::string_view key) = 0;
    // Every key currently held, sorted.
    virtual std::vector<std::string> Keys() const = 0;

    // The default when the key is missing or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // The default when the key is missing or holds an integer.
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    // Virtual so that a store can take the game's many integer writes without building a
    // StoreValue for each; it must behave exactly as Set with an integer value.
    virtual void SetInt(std::string_view key, int value) { Set(key, StoreValue{value}); }
    void SetString(std::string_view key, std::string value) {
        Set(key, StoreValue{std::move(value)});
    }
    bool HasKey(std::string_view key) const { return Get(key).has_value(); }
    // The same as SetInt(slot.key(), value).
    virtual void SetIntAt(StoreSlot& slot, int value) { SetInt(slot.key(), value); }

    // Makes every write so far durable in one atomic step. False when that failed: the writes
    // stay pending and the next flush tries again. Inside a batch the flush is deferred to the
    // end of the batch and this returns true.
    bool Flush();

    // A batch groups the writes of one player action into one commit: flushes requested while
    // a batch is open are deferred to the end of the outermost batch. Prefer StoreBatch.
    void BeginBatch() { ++batchDepth_; }
    // Ends a batch; at the end of the outermost one, runs the deferred flush if one was asked
    // for and returns its result (true when none was asked for).
    bool EndBatch();
    bool InBatch() const { return batchDepth_ > 0; }

  protected:
    // Makes every pending write durable; false (pending writes kept) on failure.
    virtual bool Commit() = 0;

  private:
    int batchDepth_ = 0;
    bool flushDeferred_ = false;
};

// Holds a batch open for its lifetime: the writes of one player action become one commit.
class StoreBatch {
  public:
    explicit StoreBatch(PreferencesStore& store) : store_(&store) { store_->BeginBatch(); }
    ~StoreBatch() { End(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

    // Ends the batch early and reports the deferred flush's result; later calls return true.
    bool End() {
        if (store_ == nullptr) return true;
        PreferencesStore* s = store_;
        store_ = nullptr;
        return s->EndBatch();
    }

  private:
    PreferencesStore* store_;
};

}  // namespace ashgrove
