#include "platform/store/memory_store.h"

namespace ashgrove {

std::optional<StoreValue> MemoryStore::Get(std::string_view key) const {
    const auto it = live_.find(key);
    if (it == live_.end()) return std::nullopt;
    return it->second.value;
}

void MemoryStore::Set(std::string_view key, StoreValue value) {
    ++writeCount_;
    auto it = live_.find(key);
    if (it == live_.end()) {
        it = live_.emplace(std::string(key), Live{std::move(value), false}).first;
    } else {
        it->second.value = std::move(value);
    }
    if (!it->second.pending) {
        it->second.pending = true;
        changed_.push_back(it->first);
    }
}

bool MemoryStore::DeleteKey(std::string_view key) {
    const auto it = live_.find(key);
    if (it == live_.end()) return false;
    ++writeCount_;
    if (!it->second.pending) changed_.push_back(it->first);
    live_.erase(it);
    return true;
}

std::vector<std::string> MemoryStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(live_.size());
    for (const auto& [k, v] : live_) keys.push_back(k);
    return keys;
}

bool MemoryStore::Commit() {
    if (failCommits_) {
        ++failedCommitCount_;
        return false;
    }
    ++commitCount_;
    for (const std::string& key : changed_) {
        const auto live = live_.find(key);
        if (live == live_.end()) {
            durable_.erase(key);
        } else {
            durable_.insert_or_assign(key, live->second.value);
            live->second.pending = false;
        }
    }
    changed_.clear();
    return true;
}

void MemoryStore::SimulateCrash() {
    live_.clear();
    for (const auto& [key, value] : durable_) live_.emplace(key, Live{value, false});
    changed_.clear();
}

}  // namespace ashgrove
