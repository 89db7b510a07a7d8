/*
 * SetUp resets the process-wide state, builds a small scene in a headless engine and leaves raw
 * pointers to its parts for the tests. A test then places a monster, forces the coin, starts an
 * attack and steps frames of 1/60 second until the fight is idle. Nothing moves between those
 * steps, because time passes only through Engine::Frame. The globals, the save store, the random
 * streams and the seam instance are shared by the whole process, so TearDown undoes the installed
 * pointers before the members they point to die.
 */
#pragma once
// A small game scene for fight tests: one tile with its monster slot, the monster pool, the
// hero, the fight, the game-over window's parts and the rewards, over an in-memory store.
#include <gtest/gtest.h>

#include <memory>

#include "combat/artefact_seams.h"
#include "combat/fight_manager.h"
#include "combat/game_over_menu.h"
#include "combat/hit_info.h"
#include "combat/monster_location.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/globals.h"
#include "core/object_links.h"
#include "dungeon/area_manager.h"
#include "dungeon/location.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/store/memory_store.h"
#include "progression/rewards_manager.h"
#include "progression/treasure.h"
#include "ui/motion/fades.h"

namespace ashgrove::testing {

class CombatFixture : public ::testing::Test {
  protected:
    // The order matters: globals are reset before the stats are written, the scene node exists
    // before behaviours and hit infos hang from it, and the stats are in place before the player
    // starts from them. Tests that expect the hero at 40 HP with strength 5 rely on the numbers
    // here.
    void SetUp() override {
        Globals::Reset();
        LoadSave::Install(&store);
        Random::SeedAll(7);
        PlayerStats& ps = Globals::playerStats;
        ps.selectedChar = 1;
        ps.level[0] = 1;
        ps.HP[0] = 40;
        ps.strength[0] = 5;
        ps.initiative[0] = 1;
        ps.gems = {0};
        ps.artefacts.assign(30, 0);
        Globals::actualDungeon = 1;
        Globals::actualDungeonFloor = 1;

        scene = &engine.Root().AddChild("Scene");
        area = std::make_unique<AreaManager>(engine);
        links = std::make_unique<ObjectLinks>();
        gem.index = 1;
        gem.treasureType = TreasureType::gems;
        gem.sprite = "gem";
        links->gemTreasure = &gem;

        monsters = &scene->AddBehaviour<MonstersManager>(engine);
        Monster goblin;
        goblin.monsterIndex = 1;
        goblin.monsterName = "Goblin";
        goblin.attackAnimationName = "attack";
        monsters->monsterTemplates = {goblin};
        monsters->monstersRoot = NodeRef(scene->AddChild("Monsters"));
        // Stands in for real monster art with just the animator states and triggers a fight needs.
        // The state "attack" has to match the goblin's attackAnimationName above.
        monsters->buildFigure = [](Node& parent, const Monster&) -> Node& {
            Node& figure = parent.AddChild("Figure");
            Animator& anim = figure.AddAnimator();
            anim.AddState("idle");
            anim.AddState("hurt");
            anim.AddState("dead");
            anim.AddState("attack");
            anim.AddTransition("", "hurt1", "hurt");
            anim.AddTransition("", "dead", "dead");
            return figure;
        };
        // The vector gets its full size before wiring, since growing it afterwards would move the
        // wired elements.
        monsters->hitInfo.resize(4);
        for (HitInfo& info : monsters->hitInfo) WireHitInfo(info);
        monsters->Init();

        rewards = &scene->AddBehaviour<RewardsManager>(engine);
        player = &scene->AddBehaviour<Player>(engine);
        WireHitInfo(heroHit);
        player->hitInfo = &heroHit;
        player->invincibleText = NodeRef(scene->AddChild("InvincibleText"));
        player->InitForGame(false, nullptr);
        fight = &scene->AddBehaviour<FightManager>(engine);
        gameOver = &scene->AddBehaviour<GameOverMenu>(engine);
        ArtefactSeams::instance = &seams;

        Node& tileNode = scene->AddChild("Tile");
        tileNode.AddChild("Foreground").SetActive(false);
        tile = std::make_unique<Location>(engine, tileNode);
        tile->row = 2;
        tile->column = 1;
        tile->type = Location::Type::active;
    }

    // Runs before any member is destroyed. The links hold a pointer to gem, which is declared
    // after them and would otherwise die first, so they are released here by hand; the store is
    // uninstalled while it still exists.
    void TearDown() override {
        ArtefactSeams::instance = nullptr;
        tile.reset();
        links.reset();
        area.reset();
        LoadSave::Install(nullptr);
        Globals::Reset();
    }

    // Init comes last because the node, text and fade script must be set by then.
    void WireHitInfo(HitInfo& info) {
        Node& n = scene->AddChild("HitInfo");
        Node& text = n.AddChild("Text");
        text.AddText();
        info.rt = NodeRef(n);
        info.hitFadeMoveText = NodeRef(text);
        info.hitFadeMoveScript = &n.AddBehaviour<FadeMove>(engine);
        info.Init();
    }

    MonsterLocation& slot() { return tile->monsterLocation; }

    // Needs SetUp's tile. Health and strength are written after InitForGame, so the test's numbers
    // stand whatever the set-up chose, and the monster is shown last, once its tile and numbers
    // are complete.
    void PlaceMonster(int hp, int strength) {
        tile->contains = Location::Contains::monster;
        slot().InitForGame(*tile, true, false);
        slot().monsterHP = hp;
        slot().monsterInitialHP = hp;
        slot().monsterStrength = strength;
        tile->state = Location::State::shown;
        slot().ShowMonster();
    }

    // Seeds the rules stream so that the next coin says who strikes first.
    static void ForceCoin(bool heroFirst) {
        for (std::uint64_t seed = 1; seed < 1000; ++seed) {
            Random::SeedAll(seed);
            if ((Random::Rules().Range(0, 2) == 1) == heroFirst) {
                Random::SeedAll(seed);
                return;
            }
        }
        FAIL() << "no seed gives that coin";
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
    }
    // Frames until the fight is idle again (at most ten seconds).
    void RunUntilIdle() {
        // Gives up silently after 600 frames, so a test that must know the fight ended checks
        // fighting() itself. When no fight is running, only the short tail below passes.
        for (int i = 0; i < 600 && fight->fighting(); ++i) engine.Frame(1.0f / 60.0f);
        Run(0.1f);
    }

    MemoryStore store;
    Engine engine;
    // The raw pointers belong to nodes made through the engine, and the fixture never deletes
    // them.
    Node* scene = nullptr;
    std::unique_ptr<AreaManager> area;
    std::unique_ptr<ObjectLinks> links;
    Treasure gem;
    ArtefactSeams seams;
    HitInfo heroHit;
    MonstersManager* monsters = nullptr;
    RewardsManager* rewards = nullptr;
    Player* player = nullptr;
    FightManager* fight = nullptr;
    GameOverMenu* gameOver = nullptr;
    std::unique_ptr<Location> tile;
};

}  // namespace ashgrove::testing
