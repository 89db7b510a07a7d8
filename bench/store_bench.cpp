// Speed of the save as the game uses it, on the SQLite store in a temporary folder: a reward
// save (statistics, then gold, each flushed; and the same as one batch) with p50 and p99 of
// single saves, and LoadAll on a store that holds every key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/globals.h"
#include "persistence/load_save.h"
#include "persistence/local_quest_codec.h"
#include "persistence/value_encodings.h"
#include "platform/sqlite/sqlite_store.h"

namespace ashgrove {
namespace {

namespace fs = std::filesystem;

struct TempStore {
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "ashgrove-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        dir = tmpl;
        auto opened = OpenDataFolderStore(dir);
        if (!opened.store) std::abort();
        store = std::move(opened.store);
        LoadSave::Install(store.get());
    }
    ~TempStore() {
        LoadSave::Install(nullptr);
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::unique_ptr<SqliteStore> store;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[std::min(micros.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

template <typename Save>
void TimeSaves(benchmark::State& state, Save save) {
    TempStore temp;
    Globals::Reset();
    std::vector<double> micros;
    micros.reserve(4096);
    for (auto _ : state) {
        Globals::playerStats.totalGoldCollected += 5;
        Globals::playerStats.gold += 5;
        const auto start = std::chrono::steady_clock::now();
        save();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportPercentiles(state, micros);
}

// As the reward operations do it today: two groups, two commits.
void BM_RewardSave(benchmark::State& state) {
    TimeSaves(state, [] {
        LoadSave::SaveStatistics(true);
        LoadSave::SaveGold(true);
    });
}
BENCHMARK(BM_RewardSave);

// The same action as one batch: one commit, and no half-saved reward after a crash.
void BM_RewardSaveBatched(benchmark::State& state) {
    TimeSaves(state, [] {
        StoreBatch batch(LoadSave::Store());
        LoadSave::SaveStatistics(true);
        LoadSave::SaveGold(true);
    });
}
BENCHMARK(BM_RewardSaveBatched);

// Every key of the key table with a value, plus arrays, shop rows and quests.
void FillStore() {
    PlayerStats& ps = Globals::playerStats;
    ps.gems.assign(10, 7);
    ps.materials.assign(40, 1234);
    ps.equipmentLevels.assign(20, 12);
    ps.artefacts.assign(20, 9);
    ps.monstersRevealed.assign(120, 1);
    ps.shopMaterialsTypes.assign(6, 3);
    ps.shopMaterialsQuantities.assign(6, 10);
    ps.nextShopRefresh = DateTime::MinValue().AddHours(300000);
    for (int n = 1; n <= NumberOfHeroes; ++n) {
        LoadSave::SaveExp(n, false);
        LoadSave::SaveLevel(n, false);
        LoadSave::SaveHP(n, false);
        LoadSave::SaveStrength(n, false);
        LoadSave::SaveInitiative(n, false);
        LoadSave::SaveUnlockedCharacter(n, false);
    }
    LoadSave::SaveGold(false);
    LoadSave::SaveGemsSingleValue(false);
    LoadSave::SaveFinishedDungeon(false);
    LoadSave::SaveSelectedCharacter(false);
    LoadSave::SaveOptions(false);
    LoadSave::SaveReviewed(false);
    LoadSave::SaveWatchedAdInShop(false);
    LoadSave::SaveWatchedAdGemsInShop(false);
    LoadSave::SaveStatistics(false);
    LoadSave::SaveQuests(false);
    LoadSave::SaveLastTreasureGeneration(false);
    LoadSave::SaveLastShopRefresh(false);
    LoadSave::SaveShopOffer(false);
    LoadSave::SaveIndexedArray(10, ps.gems, "Gems", false);
    LoadSave::SaveIndexedArray(40, ps.materials, "Materials", false);
    LoadSave::SaveIndexedArray(20, ps.equipmentLevels, "EquipmentLevels", false);
    LoadSave::SaveBytesArray(ps.artefacts, "Artefacts", 1, 10, false, false);
    LoadSave::SaveBytesArray(ps.monstersRevealed, "MonstersRevealed", 1, 1, false, false);
    for (int i = 1; i <= 3; ++i) LoadSave::SaveLocalQuest(LocalQuest{}, i);
    LoadSave::Store().Flush();
}

void BM_LoadAllFullStore(benchmark::State& state) {
    TempStore temp;
    Globals::Reset();
    FillStore();
    for (auto _ : state) {
        LoadSave::LoadAll();
        benchmark::DoNotOptimize(Globals::playerStats.gold);
    }
}
BENCHMARK(BM_LoadAllFullStore);

// Start-up as a whole: open the file (with its integrity check) and load every key and array.
void BM_OpenAndLoadEverything(benchmark::State& state) {
    fs::path dir;
    {
        TempStore temp;
        Globals::Reset();
        FillStore();
        dir = temp.dir;
        fs::copy(dir, dir.string() + "-copy");
    }
    dir = dir.string() + "-copy";
    const auto all = [](int) { return true; };
    for (auto _ : state) {
        auto opened = OpenDataFolderStore(dir);
        LoadSave::Install(opened.store.get());
        LoadSave::LoadAll();
        LoadSave::LoadIndexedArray(20, all, Globals::playerStats.equipmentLevels,
                                   "EquipmentLevels");
        Globals::playerStats.artefacts = LoadSave::LoadBytesArray(20, "Artefacts");
        Globals::playerStats.monstersRevealed = LoadSave::LoadBytesArray(120, "MonstersRevealed");
        LoadSave::LoadGemsAndMaterials(10, all, 40, all);
        for (int i = 1; i <= 3; ++i) benchmark::DoNotOptimize(LoadSave::LoadLocalQuest(i));
        LoadSave::Install(nullptr);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_OpenAndLoadEverything);

}  // namespace
}  // namespace ashgrove

BENCHMARK_MAIN();
