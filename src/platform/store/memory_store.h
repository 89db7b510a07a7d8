#pragma once
// A preferences store held in memory: tests and the headless bot. It keeps the last flushed
// state apart from the live one, so a test can simulate a crash or a failing disk.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/preferences_store.h"

namespace ashgrove {

class MemoryStore final : public PreferencesStore {
  public:
    MemoryStore() = default;
    // A copy has the same live, durable and pending values (the list of pending writes is
    // made again for the copy's own entries).
    MemoryStore(const MemoryStore& other);
    MemoryStore& operator=(const MemoryStore& other);
    MemoryStore(MemoryStore&&) = default;
    MemoryStore& operator=(MemoryStore&&) = default;

    std::optional<StoreValue> Get(std::string_view key) const override;
    void Set(std::string_view key, StoreValue value) override;
    void SetInt(std::string_view key, int value) override;
    void SetIntAt(StoreSlot& slot, int value) override;
    bool DeleteKey(std::string_view key) override;
    std::vector<std::string> Keys() const override;

    // While set, every commit fails and keeps its writes pending, like a full disk.
    void SetFailCommits(bool fail) { failCommits_ = fail; }
    // Throws away every write since the last successful commit, as a crash would.
    void SimulateCrash();
    using DurableMap = std::map<std::string, StoreValue, std::less<>>;
    // What a restart would read.
    const DurableMap& Durable() const { return durable_; }

    int writeCount() const { return writeCount_; }
    int commitCount() const { return commitCount_; }
    int failedCommitCount() const { return failedCommitCount_; }

  protected:
    bool Commit() override;

  private:
    // A number that names one arrangement of the live entries: slots remember it with the
    // entry they point at. It is new whenever an entry may have gone (a delete, a crash) and
    // for every copy or move, on both sides, so no two stores or moments ever share one.
    class Layout {
      public:
        Layout() : value_(Next()) {}
        Layout(const Layout&) : value_(Next()) {}
        Layout(Layout&& other) noexcept : value_(Next()) { other.Renew(); }
        Layout& operator=(const Layout&) {
            Renew();
            return *this;
        }
        Layout& operator=(Layout&& other) noexcept {
            Renew();
            other.Renew();
            return *this;
        }
        void Renew() { value_ = Next(); }
        std::uint64_t value() const { return value_; }

      private:
        static std::uint64_t Next() noexcept;
        std::uint64_t value_;
    };

    struct Live {
        StoreValue value;
        bool pending = false;  // written since the last successful commit
        // The durable value of this key once a commit or a crash has linked it, so that a
        // commit writes through it without searching. Durable entries are only erased for
        // keys deleted from the live entries, whose links go with them.
        StoreValue* durable = nullptr;
    };
    // Hashes a key without making a string of it, from its length and its first and last
    // eight characters: the game's keys are short names that differ in length or at their
    // ends ("EXP1" .. "EXP5", "ShopMaterialsTypes12"), and hashing every character cost more
    // than the search it saved. Keys alike there only share a bucket.
    // Not noexcept on purpose: the table then keeps each entry's hash, so that a search
    // compares those instead of hashing the keys it passes again.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            const std::size_t n = key.size();
            std::uint64_t head = 0;
            std::uint64_t tail = 0;
            if (n >= 8) {
                std::memcpy(&head, key.data(), 8);
                std::memcpy(&tail, key.data() + n - 8, 8);
            } else {
                for (const char c : key) head = (head << 8) | static_cast<unsigned char>(c);
            }
            std::uint64_t h = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ n;
            h ^= h >> 29;
            return static_cast<std::size_t>(h);
        }
    };
    using LiveMap = std::unordered_map<std::string, Live, KeyHash, std::equal_to<>>;
    // Queues a changed entry for the next commit.
    void MarkPending(LiveMap::value_type& entry);

    LiveMap live_;
    Layout layout_;
    DurableMap durable_;
    // What a commit carries across: the entries written and the keys deleted since the last
    // successful one (a key deleted and written again is in both, deleted first). Entries are
    // held by address, which rehashing keeps.
    std::vector<LiveMap::value_type*> written_;
    std::vector<std::string> deleted_;
    bool failCommits_ = false;
    int writeCount_ = 0;
    int commitCount_ = 0;
    int failedCommitCount_ = 0;
};

}  // namespace ashgrove
