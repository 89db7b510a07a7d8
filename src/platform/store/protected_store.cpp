/*
 * Reads and writes named integers through an underlying store, passing names and values through
 * three conversion steps that currently change nothing.
 */
#include "platform/store/protected_store.h"

namespace ashgrove {

std::string ProtectedStore::StoredKey(std::string_view name) {
    return std::string(name);
}

int ProtectedStore::EncodeValue(int value) {
    return value;
}

// Nullopt for a stored string, which GetInt turns into the caller's default, just as for a missing
// key.
std::optional<int> ProtectedStore::DecodeValue(const StoreValue& stored) {
    if (const int* i = std::get_if<int>(&stored)) return *i;
    return std::nullopt;
}

int ProtectedStore::GetInt(std::string_view name, int defaultValue) const {
    const std::optional<StoreValue> stored = store_->Get(StoredKey(name));
    if (!stored) return defaultValue;
    return DecodeValue(*stored).value_or(defaultValue);
}

void ProtectedStore::SetInt(std::string_view name, int value) {
    store_->SetInt(StoredKey(name), EncodeValue(value));
}

bool ProtectedStore::HasKey(std::string_view name) const {
    return store_->HasKey(StoredKey(name));
}

}  // namespace ashgrove
