#pragma once
// The protected view of the preferences store: the integers the game keeps guarded (gold,
// finished dungeons, hero stats) live in the same store under keys and values of this view's
// own encoding. The encoding is the identity today; every access goes through the seam below.
#include <string>
#include <string_view>

#include "platform/store/preferences_store.h"

namespace ashgrove {

class ProtectedStore {
  public:
    explicit ProtectedStore(PreferencesStore& store) : store_(&store) {}

    int GetInt(std::string_view name, int defaultValue) const;
    void SetInt(std::string_view name, int value);
    // A slot for the entry of this name, for a value written often.
    static StoreSlot SlotFor(std::string_view name) { return StoreSlot(StoredKey(name)); }
    // The same as SetInt(name, value) for the slot made by SlotFor(name).
    void SetIntAt(StoreSlot& slot, int value) { store_->SetIntAt(slot, EncodeValue(value)); }
    bool HasKey(std::string_view name) const;
    // Flushes the underlying store.
    bool Flush() { return store_->Flush(); }

    // The key under which the plain store holds the entry of this name.
    static std::string StoredKey(std::string_view name);

    PreferencesStore& Underlying() const { return *store_; }

  private:
    // Stored as an integer, so that the store's integer path takes it.
    static int EncodeValue(int value);
    // Nullopt when the stored value is not one this view wrote.
    static std::optional<int> DecodeValue(const StoreValue& stored);

    PreferencesStore* store_;
};

}  // namespace ashgrove
