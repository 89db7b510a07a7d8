#pragma once
// A bounded cache from text keys to owned values, least recently used out first: the client's
// textures of pictures and texts. Evicted values go to a release function (texture destroy).
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace ashgrove {

template <class Value>
class LruCache {
  public:
    LruCache(std::size_t capacity, std::function<void(Value&)> release)
        : capacity_(capacity > 0 ? capacity : 1), release_(std::move(release)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value, now the most recently used; null when absent.
    Value* Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    // Stores the value (replacing and releasing an older one of the key), evicting the least
    // recently used entries beyond the capacity.
    Value& Put(const std::string& key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) {
            Drop(it->second);
            index_.erase(it);
        }
        order_.emplace_front(key, std::move(value));
        index_[key] = order_.begin();
        while (order_.size() > capacity_) {
            auto last = std::prev(order_.end());
            index_.erase(last->first);
            Drop(last);
        }
        return order_.front().second;
    }

    void Clear() {
        for (auto& entry : order_) {
            if (release_) release_(entry.second);
        }
        order_.clear();
        index_.clear();
    }

    std::size_t Size() const { return order_.size(); }
    std::size_t Capacity() const { return capacity_; }

  private:
    using Entry = std::pair<std::string, Value>;
    void Drop(typename std::list<Entry>::iterator it) {
        if (release_) release_(it->second);
        order_.erase(it);
    }

    std::size_t capacity_;
    std::function<void(Value&)> release_;
    std::list<Entry> order_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace ashgrove
