// One exchange of blows on the headless engine: the coin, both blows with their timed steps
// (about 85 frames at 60 fps) and the end of the exchange.
#include <benchmark/benchmark.h>

#include <memory>

#include "combat/fight_manager.h"
#include "combat/monster_location.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/globals.h"
#include "dungeon/location.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/store/memory_store.h"

namespace {

using namespace ashgrove;

void BM_OneExchange(benchmark::State& state) {
    Globals::Reset();
    MemoryStore store;
    LoadSave::Install(&store);
    // Seeded once before the loop, so successive exchanges continue one random sequence instead of
    // replaying the same draw.
    Random::SeedAll(1);
    Globals::playerStats.level[0] = 1;
    Globals::playerStats.HP[0] = 40;
    Globals::playerStats.strength[0] = 1;
    Globals::actualDungeon = 1;
    {
        // The inner scope destroys the engine and its scene before the store is uninstalled and
        // the globals are reset below.
        Engine engine;
        Node& scene = engine.Root().AddChild("Scene");
        auto& monsters = scene.AddBehaviour<MonstersManager>(engine);
        Monster goblin;
        // A single default-constructed monster is the whole template list, put in place before
        // Init runs.
        monsters.monsterTemplates = {goblin};
        monsters.Init();
        auto& player = scene.AddBehaviour<Player>(engine);
        player.InitForGame(false, nullptr);
        auto& fight = scene.AddBehaviour<FightManager>(engine);
        auto tile = std::make_unique<Location>(engine, scene.AddChild("Tile"));
        tile->contains = Location::Contains::monster;
        tile->monsterLocation.InitForGame(*tile, true, false);
        MonsterLocation& slot = tile->monsterLocation;
        long totalFrames = 0;
        for (auto _ : state) {
            // Refilled before every exchange, so damage does not build up from one iteration to
            // the next and a long run cannot wear either side down.
            slot.monsterHP = 1000000;
            slot.monsterStrength = 1;
            player.HP = 1000000;
            fight.StartAttack(*tile);
            int frames = 0;
            // The cap of 1000 frames, about 16.7 s of game time, ends the loop even if the fight
            // never reports its end.
            while (fight.fighting() && frames < 1000) {
                engine.Frame(1.0f / 60.0f);
                ++frames;
            }
            totalFrames += frames;
        }
        // kAvgIterations divides the total by the iterations: 10 exchanges of 85 frames add up to
        // 850 and report 85.
        state.counters["frames"] = benchmark::Counter(static_cast<double>(totalFrames),
                                                      benchmark::Counter::kAvgIterations);
        // The tile holds references to the engine and a scene node, so it goes first; slot dangles
        // from here on.
        tile.reset();
    }
    // Detached while the local store still exists, leaving no global pointer to it after return.
    LoadSave::Install(nullptr);
    Globals::Reset();
}
BENCHMARK(BM_OneExchange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
