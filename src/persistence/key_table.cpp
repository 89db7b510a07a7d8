/*
 * Describes the keys of the save and looks them up by name. FixedKeys lists the keys that can be
 * enumerated, the numbered hero keys included; FindKey searches that list first and then tries the
 * families whose numbers are open-ended. ReadsAs is separate from the lookup and corrects a stored
 * integer after it has been read.
 */
#include "persistence/key_table.h"

#include <algorithm>

#include "core/globals.h"

namespace ashgrove {
namespace {

using E = KeyEncoding;
using V = KeyView;

// Sets absentMeansNone to false; an entry that needs it true has to be written out as a KeyInfo.
KeyInfo Info(std::string name, V view, E encoding, int def = 0) {
    return KeyInfo{std::move(name), view, encoding, def, false};
}

// The number after a family's name: decimal digits, no sign, no leading zero.
std::optional<int> NumberAfter(std::string_view key, std::string_view name) {
    // The bare family name is no numbered key, so at least one digit must follow.
    if (key.size() <= name.size() || key.substr(0, name.size()) != name) return std::nullopt;
    const std::string_view digits = key.substr(name.size());
    // Nine digits reach 999999999 at most, which fits an int of 32 bits. Refusing leading zeros
    // gives each number one spelling: "LocalQuest2" is known, "LocalQuest02" is not, while a
    // single "0" passes.
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::vector<KeyInfo> HeroKeys(int n) {
    // Heroes count from 1 and the arrays from 0, so hero 3 takes its defaults from index 2. A
    // number below 1 or beyond the arrays must not be passed.
    const std::size_t i = static_cast<std::size_t>(n - 1);
    return {
        Info(NumberedKey(keys::EXP, n), V::protectedView, E::integer, 0),
        Info(NumberedKey(keys::Level, n), V::protectedView, E::integer, 1),
        Info(NumberedKey(keys::HP, n), V::protectedView, E::integer, Globals::InitialHP[i]),
        Info(NumberedKey(keys::STR, n), V::protectedView, E::integer, Globals::initialStrength[i]),
        Info(NumberedKey(keys::INI, n), V::protectedView, E::integer,
             Globals::initialInitiative[i]),
        Info(NumberedKey(keys::UnlockedCharacter, n), V::plain, E::integer, 0),
    };
}

}  // namespace

std::string NumberedKey(std::string_view name, int number) {
    return std::string(name) + std::to_string(number);
}

std::vector<KeyInfo> FixedKeys() {
    std::vector<KeyInfo> all = {
        Info(keys::Gold, V::protectedView, E::integer, 50),
        KeyInfo{keys::GemsSingleValue, V::protectedView, E::integer, 0, true},
        Info(keys::Gems, V::plain, E::indexedArray),
        Info(keys::Materials, V::plain, E::indexedArray),
        Info(keys::EquipmentLevels, V::plain, E::indexedArray),
        Info(keys::Artefacts, V::plain, E::byteArray),
        Info(keys::MonstersRevealed, V::plain, E::byteArray),
    };
    for (int n = 1; n <= NumberOfHeroes; ++n) {
        // HeroKeys returns a temporary that lives until the loop ends, so its entries can be moved
        // out.
        for (KeyInfo& k : HeroKeys(n)) all.push_back(std::move(k));
    }
    all.push_back(Info(keys::LocationsFinished, V::protectedView, E::integer, 0));
    all.push_back(Info(keys::Character, V::plain, E::integer, 1));
    all.push_back(Info(keys::Sounds, V::plain, E::flag, 1));
    all.push_back(Info(keys::Music, V::plain, E::flag, 1));
    all.push_back(Info(keys::Reviewed, V::plain, E::flag, 0));
    all.push_back(Info(keys::WatchedAdInShop, V::plain, E::flag, 0));
    all.push_back(Info(keys::WatchedAdGemsInShop, V::plain, E::flag, 0));
    // The counters take the default 0 of Info.
    for (const char* k : keys::statistics) all.push_back(Info(k, V::plain, E::integer));
    for (const char* k : keys::questCounters) all.push_back(Info(k, V::plain, E::integer));
    all.push_back(Info(keys::LastTreasureGeneration, V::plain, E::dateText));
    all.push_back(Info(keys::NextShopRefresh, V::plain, E::dateText));
    all.push_back(Info(keys::ShopSlotInSale, V::plain, E::integer));
    return all;
}

int ReadsAs(std::string_view key, int stored) {
    // Holds whatever was stored, so a saved 0 still reads as unlocked. The other heroes' keys pass
    // through unchanged.
    if (key == NumberedKey(keys::UnlockedCharacter, 1)) return 1;
    if (key == keys::Character && (stored < 1 || stored > NumberOfHeroes)) return 1;
    return stored;
}

std::optional<KeyInfo> FindKey(std::string_view key) {
    // Built once, on the first call, and then shared; callers get a copy of the entry.
    static const std::vector<KeyInfo> fixed = FixedKeys();
    const auto it =
        std::find_if(fixed.begin(), fixed.end(), [&](const KeyInfo& k) { return k.name == key; });
    if (it != fixed.end()) return *it;
    const std::string name(key);
    // NumberAfter accepts 0, but these two families start at 1, so "ShopMaterialsTypes0" ends as
    // unknown. The quest and message families below do take 0.
    if (const auto k = NumberAfter(key, keys::ShopMaterialsTypes); k && *k >= 1) {
        return Info(name, V::plain, E::integer);
    }
    if (const auto k = NumberAfter(key, keys::ShopMaterialsQuantities); k && *k >= 1) {
        return Info(name, V::plain, E::integer);
    }
    if (NumberAfter(key, keys::LocalQuest)) return Info(name, V::plain, E::quest);
    if (NumberAfter(key, keys::ServerMessageShown)) return Info(name, V::plain, E::integer);
    // Hero keys were settled by the fixed list, so a hero number outside it, such as "HP0", ends
    // here.
    return std::nullopt;
}

}  // namespace ashgrove
