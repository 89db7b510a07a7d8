#include "platform/store/memory_store.h"

#include <algorithm>
#include <atomic>

namespace ashgrove {

std::uint64_t MemoryStore::Layout::Next() noexcept {
    // Shared by every store, so that a slot filled by one never matches another.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

MemoryStore::MemoryStore(const MemoryStore& other)
    : PreferencesStore(other),
      live_(other.live_),
      durable_(other.durable_),
      deleted_(other.deleted_),
      failCommits_(other.failCommits_),
      writeCount_(other.writeCount_),
      commitCount_(other.commitCount_),
      failedCommitCount_(other.failedCommitCount_) {
    // The copied links point into the other store's durable values; the first commit of each
    // key links it again to this store's own.
    for (auto& entry : live_) {
        entry.second.durable = nullptr;
        if (entry.second.pending) written_.push_back(&entry);
    }
}

MemoryStore& MemoryStore::operator=(const MemoryStore& other) {
    if (this != &other) *this = MemoryStore(other);
    return *this;
}

std::optional<StoreValue> MemoryStore::Get(std::string_view key) const {
    const auto it = live_.find(key);
    if (it == live_.end()) return std::nullopt;
    return it->second.value;
}

void MemoryStore::Set(std::string_view key, StoreValue value) {
    ++writeCount_;
    auto it = live_.find(key);
    if (it == live_.end()) {
        it = live_.emplace(std::string(key), Live{std::move(value)}).first;
    } else if (it->second.value == value) {
        // Nothing changes: a pending entry is carried by the next commit anyway, and one that
        // is not pending already holds its durable value.
        return;
    } else {
        it->second.value = std::move(value);
    }
    MarkPending(*it);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    // Most integer writes repeat the value already held (all statistics are saved together):
    // those are answered by one look-up, without making a StoreValue.
    const auto it = live_.find(key);
    if (it == live_.end()) {
        Set(key, StoreValue{value});
        return;
    }
    ++writeCount_;
    if (const int* held = std::get_if<int>(&it->second.value); held != nullptr && *held == value) {
        return;
    }
    it->second.value = value;
    MarkPending(*it);
}

void MemoryStore::SetIntAt(StoreSlot& slot, int value) {
    if (slot.layout_ != layout_.value()) {
        SetInt(slot.key(), value);
        // Written above, so the key is there now.
        slot.place_ = &*live_.find(slot.key());
        slot.layout_ = layout_.value();
        return;
    }
    auto& entry = *static_cast<LiveMap::value_type*>(slot.place_);
    ++writeCount_;
    if (const int* held = std::get_if<int>(&entry.second.value);
        held != nullptr && *held == value) {
        return;
    }
    entry.second.value = value;
    MarkPending(entry);
}

void MemoryStore::MarkPending(LiveMap::value_type& entry) {
    if (!entry.second.pending) {
        entry.second.pending = true;
        written_.push_back(&entry);
    }
}

bool MemoryStore::DeleteKey(std::string_view key) {
    const auto it = live_.find(key);
    if (it == live_.end()) return false;
    ++writeCount_;
    if (it->second.pending) std::erase(written_, &*it);
    deleted_.push_back(it->first);
    live_.erase(it);
    layout_.Renew();
    return true;
}

std::vector<std::string> MemoryStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(live_.size());
    for (const auto& [k, v] : live_) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool MemoryStore::Commit() {
    if (failCommits_) {
        ++failedCommitCount_;
        return false;
    }
    ++commitCount_;
    for (const std::string& key : deleted_) durable_.erase(key);
    for (LiveMap::value_type* entry : written_) {
        Live& live = entry->second;
        if (live.durable != nullptr) {
            // Nearly every commit carries integers over integers: those skip the variant's
            // general assignment.
            int* to = std::get_if<int>(live.durable);
            const int* from = std::get_if<int>(&live.value);
            if (to != nullptr && from != nullptr) {
                *to = *from;
            } else {
                *live.durable = live.value;
            }
        } else {
            live.durable = &durable_.insert_or_assign(entry->first, live.value).first->second;
        }
        live.pending = false;
    }
    written_.clear();
    deleted_.clear();
    return true;
}

void MemoryStore::SimulateCrash() {
    live_.clear();
    layout_.Renew();
    for (auto& [key, value] : durable_) live_.emplace(key, Live{value, false, &value});
    written_.clear();
    deleted_.clear();
}

}  // namespace ashgrove
