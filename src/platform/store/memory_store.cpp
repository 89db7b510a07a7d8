#include "platform/store/memory_store.h"

namespace ashgrove {

std::optional<StoreValue> MemoryStore::Get(std::string_view key) const {
    const auto it = live_.find(key);
    if (it == live_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::Set(std::string_view key, StoreValue value) {
    ++writeCount_;
    live_.insert_or_assign(std::string(key), std::move(value));
}

bool MemoryStore::DeleteKey(std::string_view key) {
    const auto it = live_.find(key);
    if (it == live_.end()) return false;
    ++writeCount_;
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
    durable_ = live_;
    return true;
}

}  // namespace ashgrove
