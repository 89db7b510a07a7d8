/*
 * Moves the player's record between Globals::playerStats and a key-value store. LoadAll fills the
 * fixed-size part and supplies defaults for missing entries; the array loaders are separate
 * because they need table sizes from the caller. Most saves take the current value from the shared
 * record, so a caller changes the record first and then saves. Gold, hero values, the finished
 * dungeon and the single gem value pass through the protected view, the rest goes straight to the
 * store, and a value has to be read and written on the same side. Install decides which store both
 * sides use, so it comes before loading.
 */
#include "persistence/load_save.h"

#include <array>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "persistence/local_quest_codec.h"
#include "persistence/value_encodings.h"
#include "platform/clock.h"
#include "platform/store/memory_store.h"

namespace ashgrove {
namespace {

using Stat = int PlayerStats::*;

// Paired by position with keys::statistics: LoadAll and SaveStatistics use element i of each, so
// reordering one table alone would file counters under the wrong keys.
constexpr std::array<Stat, 9> statisticsFields = {
    &PlayerStats::totalMonstersKilled,     &PlayerStats::totalHPHealed,
    &PlayerStats::totalGoldCollected,      &PlayerStats::totalGoldSpent,
    &PlayerStats::totalRecourcesCollected, &PlayerStats::totalRecourcesSpent,
    &PlayerStats::totalDamageDealt,        &PlayerStats::totalRevived,
    &PlayerStats::totalUpgradesPerformed,
};

// Paired by position with keys::questCounters. The last two run the other way round from
// statisticsFields: index 7 is the upgrade count here and the revive count there.
constexpr std::array<Stat, 9> questFields = {
    &PlayerStats::questMonstersKilled,     &PlayerStats::questHPHealed,
    &PlayerStats::questGoldCollected,      &PlayerStats::questGoldSpent,
    &PlayerStats::questResourcesCollected, &PlayerStats::questResourcesSpent,
    &PlayerStats::questDamageDealt,        &PlayerStats::questUpgradedTimes,
    &PlayerStats::questRevivedTimes,
};

// The store in use and the protected view over it. fallback is declared first because store and
// view are both initialised from it. A copy would still point at the original's fallback, so
// State() hands out a reference.
struct Installed {
    MemoryStore fallback;
    PreferencesStore* store = &fallback;
    ProtectedStore view{fallback};
};

// Built on the first call, so the fallback store is ready whenever a load or save first asks for
// it.
Installed& State() {
    static Installed s;
    return s;
}

PlayerStats& Stats() {
    return Globals::playerStats;
}

// Heroes are numbered from 1 in keys and calls. The per-hero saves test the number here before
// they reach HeroSlot, which does not check it.
bool ValidHero(int characterIndex) {
    return characterIndex >= 1 && characterIndex <= NumberOfHeroes;
}

// Hero 1 is element 0. A characterIndex of 0 would wrap round to the largest size_t, so the range
// must be checked beforehand.
std::size_t HeroSlot(int characterIndex) {
    return static_cast<std::size_t>(characterIndex - 1);
}

// The keys written during play, made once: the prefix is fixed, so they never change. The
// ones written most are slots, so that the store finds their entries without a search.
template <std::size_t N>
std::array<std::string, N> PrefixedKeys(const std::array<const char*, N>& names) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = LoadSave::prefKey + names[i];
    return out;
}

// Expands the index sequence into one StoreSlot per name, which builds the array in place and asks
// for no default constructor. names is taken by value so that its strings can be moved out.
template <std::size_t N, std::size_t... I>
std::array<StoreSlot, N> SlotsOf(std::array<std::string, N> names, std::index_sequence<I...>) {
    return {StoreSlot(std::move(names[I]))...};
}

// Written all nine together on every reward.
std::array<StoreSlot, 9>& StatisticsSlots() {
    static std::array<StoreSlot, 9> slots =
        SlotsOf(PrefixedKeys(keys::statistics), std::make_index_sequence<9>());
    return slots;
}

// Plain strings, not slots: this saves joining the key on every write, while the store is still
// asked by name.
const std::array<std::string, 9>& QuestKeys() {
    static const std::array<std::string, 9> k = PrefixedKeys(keys::questCounters);
    return k;
}

// The order matches the names table in HeroSlotOf, where the value is the row number. count is the
// number of rows, not a value, and has to stay last.
enum class HeroValue : std::size_t { exp, level, hp, strength, initiative, count };

// One protected slot per hero value and hero ("EXP1" .. "INI5").
StoreSlot& HeroSlotOf(HeroValue value, int characterIndex) {
    // Filled for all heroes on the first call and never grown afterwards, so the returned
    // references stay valid.
    static auto table = [] {
        constexpr std::array<const char*, static_cast<std::size_t>(HeroValue::count)> names = {
            keys::EXP, keys::Level, keys::HP, keys::STR, keys::INI};
        std::vector<std::vector<StoreSlot>> t(names.size());
        for (std::size_t v = 0; v < names.size(); ++v) {
            for (int n = 1; n <= NumberOfHeroes; ++n) {
                t[v].push_back(
                    ProtectedStore::SlotFor(LoadSave::prefKey + NumberedKey(names[v], n)));
            }
        }
        return t;
    }();
    // Neither index is checked here. Level of hero 3 is row 1, column 2, and its key was made with
    // the number 3.
    return table[static_cast<std::size_t>(value)][HeroSlot(characterIndex)];
}

StoreSlot& GoldSlot() {
    static StoreSlot slot = ProtectedStore::SlotFor(LoadSave::prefKey + keys::Gold);
    return slot;
}

// Writes a hero value through its slot.
void SaveHeroValue(HeroValue value, int characterIndex, int number) {
    LoadSave::Protected().SetIntAt(HeroSlotOf(value, characterIndex), number);
}

}  // namespace

// The view is rebuilt together with the pointer; otherwise protected values would still go to the
// former store while plain ones went to the new one. Nothing is copied between the stores, and the
// record in memory stays as it is until something is loaded.
void LoadSave::Install(PreferencesStore* store) {
    Installed& s = State();
    s.store = store != nullptr ? store : &s.fallback;
    s.view = ProtectedStore(*s.store);
}

PreferencesStore& LoadSave::Store() {
    return *State().store;
}
ProtectedStore& LoadSave::Protected() {
    return State().view;
}

std::string LoadSave::Key(std::string_view name) {
    return prefKey + std::string(name);
}
// The number goes into the key as given, and the heroes and shop rows in this code count from 1.
std::string LoadSave::Key(std::string_view name, int number) {
    return prefKey + NumberedKey(name, number);
}

// With false the change stays in the store unflushed. The flush covers the whole store, so a
// caller with several saves in a row can pass true on the last one only. Protected values need no
// flush of their own, as their view is built over this same store.
void LoadSave::Flush(bool withSave) {
    if (withSave) Store().Flush();
}

// The default beside each key is what a new player starts with, so an empty store needs no
// separate set-up. LocalClock::Current() must be usable by now, since the dates and the season
// depend on it.
void LoadSave::LoadAll() {
    PlayerStats& ps = Stats();
    PreferencesStore& plain = Store();
    ProtectedStore& guarded = Protected();
    // Not read from the store: each load sets it back to 1.
    ps.Language = 1;
    ps.gold = guarded.GetInt(Key(keys::Gold), 50);
    ps.reviewed = DecodeFlag(plain.GetInt(Key(keys::Reviewed), 0));
    ps.watchedAdInShop = DecodeFlag(plain.GetInt(Key(keys::WatchedAdInShop), 0));
    ps.watchedAdGemsInShop = DecodeFlag(plain.GetInt(Key(keys::WatchedAdGemsInShop), 0));
    // Starting HP, strength and initiative differ by hero and come from tables, while experience 0
    // and level 1 hold for all heroes. The unlocked value is read from the plain store because
    // SaveUnlockedCharacter writes it there.
    for (int n = 1; n <= NumberOfHeroes; ++n) {
        const std::size_t i = HeroSlot(n);
        ps.exp[i] = guarded.GetInt(Key(keys::EXP, n), 0);
        ps.level[i] = guarded.GetInt(Key(keys::Level, n), 1);
        ps.HP[i] = guarded.GetInt(Key(keys::HP, n), Globals::InitialHP[i]);
        ps.strength[i] = guarded.GetInt(Key(keys::STR, n), Globals::initialStrength[i]);
        ps.initiative[i] = guarded.GetInt(Key(keys::INI, n), Globals::initialInitiative[i]);
        ps.unlockedCharacter[i] = plain.GetInt(Key(keys::UnlockedCharacter, n), 0);
    }
    // Has to follow the loop, which puts the first hero's number as stored into element 0.
    ps.unlockedCharacter[0] = ReadsAs(Key(keys::UnlockedCharacter, 1), ps.unlockedCharacter[0]);
    ps.finishedDungeon = guarded.GetInt(Key(keys::LocationsFinished), 0);
    ps.selectedChar = ReadsAs(keys::Character, plain.GetInt(Key(keys::Character), 1));
    ps.sounds = DecodeFlag(plain.GetInt(Key(keys::Sounds), 1));
    ps.music = DecodeFlag(plain.GetInt(Key(keys::Music), 1));
    for (std::size_t i = 0; i < statisticsFields.size(); ++i) {
        ps.*statisticsFields[i] = plain.GetInt(Key(keys::statistics[i]), 0);
    }
    const LocalClock& clock = LocalClock::Current();
    for (auto [name, field] :
         {std::pair{keys::LastTreasureGeneration, &PlayerStats::lastTreasureGeneration},
          std::pair{keys::NextShopRefresh, &PlayerStats::nextShopRefresh}}) {
        const std::string text = plain.GetString(Key(name), "");
        // A missing entry arrives as empty text and is skipped. Text that does not decode is
        // passed over as well, so in both cases the field keeps the value it had before the load.
        if (text.empty()) continue;
        if (const std::optional<DateTime> d = DecodeDateText(text, clock)) ps.*field = *d;
    }
    for (std::size_t i = 0; i < questFields.size(); ++i) {
        ps.*questFields[i] = plain.GetInt(Key(keys::questCounters[i]), 0);
    }
    // One reading of the clock serves both month and day, so the two cannot fall on different
    // sides of midnight. The season is worked out afresh at each load.
    const DateTime today = clock.Now();
    Globals::SeasonIndex = Globals::SeasonOf(today.Month(), today.Day());
}

// Replaces the whole of statesArray. A missing entry is decoded as empty text, so the decoder
// alone settles what the array of a new save looks like.
void LoadSave::LoadIndexedArray(int highestIndex, const ExistIndexInArray& existIndexDelegate,
                                std::vector<int>& statesArray, std::string_view prefsKey) {
    const std::string text = Store().GetString(Key(prefsKey), "");
    statesArray = DecodeIndexedArray(text, highestIndex, existIndexDelegate);
}

// The caller keeps the returned array and passes it to SaveBytesArray for later changes; no copy
// of it is held here.
std::vector<std::uint8_t> LoadSave::LoadBytesArray(int objectsCount, std::string_view prefsKey) {
    return DecodeByteArray(Store().GetString(Key(prefsKey), ""), objectsCount);
}

void LoadSave::LoadGemsAndMaterials(int highestGemIndex, const ExistIndexInArray& gemExists,
                                    int highestMaterialIndex,
                                    const ExistIndexInArray& materialExists) {
    PlayerStats& ps = Stats();
    LoadIndexedArray(highestGemIndex, gemExists, ps.gems, keys::Gems);
    // The first gem entry is also stored on its own, and that copy wins: with 7 decoded from the
    // array and 9 under the single key, gems[0] becomes 9. A change to gems[0] therefore needs
    // SaveGemsSingleValue, or the next load brings the old number back. The test for an empty
    // array guards the write to element 0.
    if (Protected().HasKey(Key(keys::GemsSingleValue)) && !ps.gems.empty()) {
        ps.gems[0] = Protected().GetInt(Key(keys::GemsSingleValue), 0);
    }
    LoadIndexedArray(highestMaterialIndex, materialExists, ps.materials, keys::Materials);
}

void LoadSave::LoadShopOffer() {
    PlayerStats& ps = Stats();
    PreferencesStore& plain = Store();
    // The arrays' present lengths say how many rows are read, so an empty array reads none. Row 0
    // is stored under the number 1.
    for (std::size_t k = 0; k < ps.shopMaterialsTypes.size(); ++k) {
        ps.shopMaterialsTypes[k] =
            plain.GetInt(Key(keys::ShopMaterialsTypes, static_cast<int>(k) + 1), 0);
    }
    for (std::size_t k = 0; k < ps.shopMaterialsQuantities.size(); ++k) {
        ps.shopMaterialsQuantities[k] =
            plain.GetInt(Key(keys::ShopMaterialsQuantities, static_cast<int>(k) + 1), 0);
    }
    ps.shopSlotInSale = plain.GetInt(Key(keys::ShopSlotInSale), 0);
}

// A missing entry and one that does not decode give the same result, so the caller cannot tell
// them apart.
std::optional<LocalQuest> LoadSave::LoadLocalQuest(int index) {
    const std::string text = Store().GetString(Key(keys::LocalQuest, index), "");
    if (text.empty()) return std::nullopt;
    return DecodeLocalQuest(text);
}

// Writes through the prepared slot where LoadAll asks by key; both name the same entry.
void LoadSave::SaveGold(bool withSave) {
    Protected().SetIntAt(GoldSlot(), Stats().gold);
    Flush(withSave);
}

// Keeps the override read by LoadGemsAndMaterials in step with gems[0]. With no gems loaded it
// stores 0, and a later load would put that 0 in the first entry.
void LoadSave::SaveGemsSingleValue(bool withSave) {
    const std::vector<int>& gems = Stats().gems;
    Protected().SetInt(Key(keys::GemsSingleValue), gems.empty() ? 0 : gems[0]);
    Flush(withSave);
}

// The pattern of the five protected hero saves: a number outside 1..NumberOfHeroes returns before
// anything is written or flushed, and otherwise the record's current value goes out through its
// slot.
void LoadSave::SaveExp(int characterIndex, bool withSave) {
    if (!ValidHero(characterIndex)) return;
    SaveHeroValue(HeroValue::exp, characterIndex, Stats().exp[HeroSlot(characterIndex)]);
    Flush(withSave);
}

void LoadSave::SaveLevel(int characterIndex, bool withSave) {
    if (!ValidHero(characterIndex)) return;
    SaveHeroValue(HeroValue::level, characterIndex, Stats().level[HeroSlot(characterIndex)]);
    Flush(withSave);
}

void LoadSave::SaveHP(int characterIndex, bool withSave) {
    if (!ValidHero(characterIndex)) return;
    SaveHeroValue(HeroValue::hp, characterIndex, Stats().HP[HeroSlot(characterIndex)]);
    Flush(withSave);
}

void LoadSave::SaveStrength(int characterIndex, bool withSave) {
    if (!ValidHero(characterIndex)) return;
    SaveHeroValue(HeroValue::strength, characterIndex, Stats().strength[HeroSlot(characterIndex)]);
    Flush(withSave);
}

void LoadSave::SaveInitiative(int characterIndex, bool withSave) {
    if (!ValidHero(characterIndex)) return;
    SaveHeroValue(HeroValue::initiative, characterIndex,
                  Stats().initiative[HeroSlot(characterIndex)]);
    Flush(withSave);
}

// Written to the plain store by key, since the hero slots serve protected values only.
void LoadSave::SaveUnlockedCharacter(int characterIndex, bool withSave) {
    if (!ValidHero(characterIndex)) return;
    Store().SetInt(Key(keys::UnlockedCharacter, characterIndex),
                   Stats().unlockedCharacter[HeroSlot(characterIndex)]);
    Flush(withSave);
}

void LoadSave::SaveSelectedCharacter(bool withSave) {
    Store().SetInt(Key(keys::Character), Stats().selectedChar);
    Flush(withSave);
}

void LoadSave::SaveFinishedDungeon(bool withSave) {
    Protected().SetInt(Key(keys::LocationsFinished), Stats().finishedDungeon);
    Flush(withSave);
}

// Both switches are written whichever one changed, with at most one flush for the pair.
void LoadSave::SaveOptions(bool withSave) {
    Store().SetInt(Key(keys::Sounds), EncodeFlag(Stats().sounds));
    Store().SetInt(Key(keys::Music), EncodeFlag(Stats().music));
    Flush(withSave);
}

void LoadSave::SaveReviewed(bool withSave) {
    Store().SetInt(Key(keys::Reviewed), EncodeFlag(Stats().reviewed));
    Flush(withSave);
}

void LoadSave::SaveWatchedAdInShop(bool withSave) {
    Store().SetInt(Key(keys::WatchedAdInShop), EncodeFlag(Stats().watchedAdInShop));
    Flush(withSave);
}

void LoadSave::SaveWatchedAdGemsInShop(bool withSave) {
    Store().SetInt(Key(keys::WatchedAdGemsInShop), EncodeFlag(Stats().watchedAdGemsInShop));
    Flush(withSave);
}

void LoadSave::SaveStatistics(bool withSave) {
    PreferencesStore& store = Store();
    const PlayerStats& ps = Stats();
    auto& slots = StatisticsSlots();
    for (std::size_t i = 0; i < statisticsFields.size(); ++i) {
        store.SetIntAt(slots[i], ps.*statisticsFields[i]);
    }
    Flush(withSave);
}

// Walks questFields by position as SaveStatistics walks its own table, but hands the store key
// strings.
void LoadSave::SaveQuests(bool withSave) {
    PreferencesStore& store = Store();
    const PlayerStats& ps = Stats();
    const auto& names = QuestKeys();
    for (std::size_t i = 0; i < questFields.size(); ++i) {
        store.SetInt(names[i], ps.*questFields[i]);
    }
    Flush(withSave);
}

// The clock is read once and the same moment goes to the store and to the record, so the two
// cannot differ by the time spent between them.
void LoadSave::SaveLastTreasureGeneration(bool withSave) {
    const LocalClock& clock = LocalClock::Current();
    const DateTime now = clock.Now();
    Store().SetString(Key(keys::LastTreasureGeneration), EncodeDateText(now, clock));
    Stats().lastTreasureGeneration = now;
    Flush(withSave);
}

// Takes the time from the record, so nextShopRefresh has to be set before the call. The clock is
// needed only for the encoding.
void LoadSave::SaveLastShopRefresh(bool withSave) {
    const LocalClock& clock = LocalClock::Current();
    Store().SetString(Key(keys::NextShopRefresh), EncodeDateText(Stats().nextShopRefresh, clock));
    Flush(withSave);
}

// Writes as many rows as the arrays hold now. Entries of rows beyond a shortened array are not
// removed, and LoadShopOffer passes over them because it goes by array length too.
void LoadSave::SaveShopOffer(bool withSave) {
    const PlayerStats& ps = Stats();
    for (std::size_t k = 0; k < ps.shopMaterialsTypes.size(); ++k) {
        Store().SetInt(Key(keys::ShopMaterialsTypes, static_cast<int>(k) + 1),
                       ps.shopMaterialsTypes[k]);
    }
    for (std::size_t k = 0; k < ps.shopMaterialsQuantities.size(); ++k) {
        Store().SetInt(Key(keys::ShopMaterialsQuantities, static_cast<int>(k) + 1),
                       ps.shopMaterialsQuantities[k]);
    }
    Store().SetInt(Key(keys::ShopSlotInSale), ps.shopSlotInSale);
    Flush(withSave);
}

// The array is a single text entry, so a change to one element rewrites all of it.
void LoadSave::SaveIndexedArray(int highestIndex, const std::vector<int>& statesArray,
                                std::string_view prefsKey, bool withSave) {
    Store().SetString(Key(prefsKey), EncodeIndexedArray(highestIndex, statesArray));
    Flush(withSave);
}

void LoadSave::SaveBytesArray(std::vector<std::uint8_t>& array, std::string_view keyString,
                              int entryIndex, std::uint8_t value, bool withSave,
                              bool onlyHigherValues) {
    // The test for less than 1 cannot be left to the size test: 0 would pass that one and then
    // index element -1.
    if (entryIndex < 1 || static_cast<std::size_t>(entryIndex) > array.size()) return;
    std::uint8_t& element = array[static_cast<std::size_t>(entryIndex - 1)];
    // With 3 stored, a value of 2 or 3 stops here, while 5 replaces it. Without onlyHigherValues a
    // lower value is written too.
    if (onlyHigherValues && element >= value) return;
    element = value;
    Store().SetString(Key(keyString), EncodeByteArray(array));
    Flush(withSave);
}

// The index is not checked; it becomes part of the key, so each number has its own entry, the one
// LoadLocalQuest reads back.
void LoadSave::SaveLocalQuest(const LocalQuest& quest, int index) {
    Store().SetString(Key(keys::LocalQuest, index), EncodeLocalQuest(quest));
    Store().Flush();
}

}  // namespace ashgrove
