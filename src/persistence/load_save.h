#pragma once
// The one place that knows the save's keys and encodings: fills Globals::playerStats from the
// preferences store at start-up and writes each group of values back when it changes.
//
// Reaching the store: main opens the data folder's store and calls LoadSave::Install(&store)
// before LoadAll; the store must outlive every later call (or be uninstalled with nullptr).
// Until a store is installed, LoadSave uses a built-in in-memory store, so that tests and the
// headless tools run without a disk.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/key_table.h"
#include "platform/store/preferences_store.h"
#include "platform/store/protected_store.h"
#include "quests/local_quest.h"

namespace ashgrove {

class LoadSave {
  public:
    // Answers whether a definition with this 1-based index exists.
    using ExistIndexInArray = std::function<bool(int index)>;

    // Every key is this prefix followed by its name; the prefix is empty.
    static inline const std::string prefKey;

    // nullptr goes back to the built-in in-memory store.
    static void Install(PreferencesStore* store);
    static PreferencesStore& Store();
    static ProtectedStore& Protected();

    // The fixed-size part of the record, before any manager initialises.
    static void LoadAll();
    static void LoadIndexedArray(int highestIndex, const ExistIndexInArray& existIndexDelegate,
                                 std::vector<int>& statesArray, std::string_view prefsKey);
    static std::vector<std::uint8_t> LoadBytesArray(int objectsCount, std::string_view prefsKey);
    // The chest manager's loading: "Gems", the "GemsSingleValue" override, then "Materials".
    static void LoadGemsAndMaterials(int highestGemIndex, const ExistIndexInArray& gemExists,
                                     int highestMaterialIndex,
                                     const ExistIndexInArray& materialExists);
    // The shop arrays must already have one element per material row.
    static void LoadShopOffer();
    // Nullopt when nothing usable is stored: the slot then gets a new quest.
    static std::optional<LocalQuest> LoadLocalQuest(int index);

    static void SaveGold(bool withSave);
    static void SaveGemsSingleValue(bool withSave);
    static void SaveExp(int characterIndex, bool withSave);
    static void SaveLevel(int characterIndex, bool withSave);
    static void SaveHP(int characterIndex, bool withSave);
    static void SaveStrength(int characterIndex, bool withSave);
    static void SaveInitiative(int characterIndex, bool withSave);
    static void SaveUnlockedCharacter(int characterIndex, bool withSave);
    static void SaveSelectedCharacter(bool withSave);
    static void SaveFinishedDungeon(bool withSave);
    static void SaveOptions(bool withSave);
    static void SaveReviewed(bool withSave);
    static void SaveWatchedAdInShop(bool withSave);
    static void SaveWatchedAdGemsInShop(bool withSave);
    static void SaveStatistics(bool withSave);
    static void SaveQuests(bool withSave);
    // Writes the current local time and sets lastTreasureGeneration to it.
    static void SaveLastTreasureGeneration(bool withSave);
    static void SaveLastShopRefresh(bool withSave);
    static void SaveShopOffer(bool withSave);
    // Values outside 0..99999 are clamped into the block so that later blocks never shift.
    static void SaveIndexedArray(int highestIndex, const std::vector<int>& statesArray,
                                 std::string_view prefsKey, bool withSave);
    // Sets element entryIndex - 1 and writes the whole array. With onlyHigherValues, an element
    // already at or above the value is left alone: nothing is written or flushed. An entry
    // outside the array changes nothing.
    static void SaveBytesArray(std::vector<std::uint8_t>& array, std::string_view keyString,
                               int entryIndex, std::uint8_t value, bool withSave,
                               bool onlyHigherValues);
    // Always flushes.
    static void SaveLocalQuest(const LocalQuest& quest, int index);

  private:
    static std::string Key(std::string_view name);
    static std::string Key(std::string_view name, int number);
    static void Flush(bool withSave);
};

}  // namespace ashgrove
