#pragma once
// The key table of the save: every key the game reads or writes, which view of the store holds
// it, how its value is encoded and its default. The store command and LoadSave share it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ashgrove {

enum class KeyView { plain, protectedView };
enum class KeyEncoding { integer, flag, indexedArray, byteArray, dateText, quest };

struct KeyInfo {
    std::string name;
    KeyView view = KeyView::plain;
    KeyEncoding encoding = KeyEncoding::integer;
    int defaultValue = 0;  // for integers and flags
    // Only "GemsSingleValue": a missing key means "no override", not a value.
    bool absentMeansNone = false;
};

namespace keys {
inline constexpr const char* Gold = "Gold";
inline constexpr const char* GemsSingleValue = "GemsSingleValue";
inline constexpr const char* Gems = "Gems";
inline constexpr const char* Materials = "Materials";
inline constexpr const char* EquipmentLevels = "EquipmentLevels";
inline constexpr const char* Artefacts = "Artefacts";
inline constexpr const char* MonstersRevealed = "MonstersRevealed";
inline constexpr const char* EXP = "EXP";
inline constexpr const char* Level = "Level";
inline constexpr const char* HP = "HP";
inline constexpr const char* STR = "STR";
inline constexpr const char* INI = "INI";
inline constexpr const char* UnlockedCharacter = "UnlockedCharacter";
inline constexpr const char* LocationsFinished = "LocationsFinished";
inline constexpr const char* Character = "Character";
inline constexpr const char* Sounds = "Sounds";
inline constexpr const char* Music = "Music";
inline constexpr const char* Reviewed = "Reviewed";
inline constexpr const char* WatchedAdInShop = "WatchedAdInShop";
inline constexpr const char* WatchedAdGemsInShop = "WatchedAdGemsInShop";
inline constexpr const char* LastTreasureGeneration = "LastTreasureGeneration";
inline constexpr const char* NextShopRefresh = "NextShopRefresh";
inline constexpr const char* ShopMaterialsTypes = "ShopMaterialsTypes";
inline constexpr const char* ShopMaterialsQuantities = "ShopMaterialsQuantities";
inline constexpr const char* ShopSlotInSale = "ShopSlotInSale";
inline constexpr const char* LocalQuest = "LocalQuest";
inline constexpr const char* ServerMessageShown = "ServerMessageShown";

inline constexpr std::array<const char*, 9> statistics = {
    "TotalMonstersKilled",     "TotalHPHealed",       "TotalGoldCollected", "TotalGoldSpent",
    "TotalRecourcesCollected", "TotalRecourcesSpent", "TotalDamageDealt",   "TotalRevived",
    "TotalUpgradesPerformed",
};
inline constexpr std::array<const char*, 9> questCounters = {
    "QuestMonstersKilled", "QuestHPHealed",           "QuestGoldCollected",
    "QuestGoldSpent",      "QuestResourcesCollected", "QuestResourcesSpent",
    "QuestDamageDealt",    "QuestUpgradedTimes",      "QuestRevivedTimes",
};
}  // namespace keys

// A numbered key: the name followed by the number in decimal, no padding ("EXP1").
std::string NumberedKey(std::string_view name, int number);

// The entry for a key, numbered ones included ("HP3", "LocalQuest2", "ShopMaterialsTypes12");
// nullopt for keys the game does not know.
std::optional<KeyInfo> FindKey(std::string_view key);

// Every key whose existence does not depend on content, in the order of the key table.
std::vector<KeyInfo> FixedKeys();

// What loading makes of a stored integer: hero 1 is always unlocked, and a selected hero
// outside 1..5 is hero 1 (it indexes every per-hero array).
int ReadsAs(std::string_view key, int stored);

}  // namespace ashgrove
