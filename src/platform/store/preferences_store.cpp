/*
 * Builds the typed reads and the batching on top of the virtual Get and Commit, so each store
 * supplies only those. Flush and EndBatch share a depth counter and a deferred flag.
 */
#include "platform/store/preferences_store.h"

#include <iostream>

namespace ashgrove {

StoreLog DefaultStoreLog() {
    return [](std::string_view line) { std::cerr << "ashgrove: " << line << '\n'; };
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    const std::optional<StoreValue> v = Get(key);
    if (!v) return defaultValue;
    if (const int* i = std::get_if<int>(&*v)) return *i;
    return defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key,
                                        const std::string& defaultValue) const {
    const std::optional<StoreValue> v = Get(key);
    if (!v) return defaultValue;
    if (const std::string* s = std::get_if<std::string>(&*v)) return *s;
    return defaultValue;
}

bool PreferencesStore::Flush() {
    if (batchDepth_ > 0) {
        flushDeferred_ = true;
        return true;
    }
    return Commit();
}

// With two batches open and a flush requested, the first call lowers the depth to 1 and returns
// true; the second reaches 0 and commits.
bool PreferencesStore::EndBatch() {
    if (batchDepth_ == 0) return true;
    if (--batchDepth_ > 0 || !flushDeferred_) return true;
    flushDeferred_ = false;
    return Commit();
}

}  // namespace ashgrove
