/*
 * Builds a playable dungeon scene without a window for each test. SetUp resets the state, installs
 * the shared content, creates the monster pool and then the dungeon layout, and hands the content
 * tables to the area manager. Tests call Roll to make a floor, look at it with At, ForEachTile and
 * Count, and let timed steps run with Advance. TearDown destroys the scene before it takes the
 * content away.
 */
#pragma once
// A game scene with only the dungeon and the monster pool, on the headless backend, with the
// small fixture content: enough to roll floors, tap tiles and run timed steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "combat/monsters_manager.h"
#include "core/content.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "ui/layouts/dungeon_layout.h"
#include "ui/menu_area.h"

namespace ashgrove::testing {

inline const Content& FixtureContent() {
    static const Content content = [] {
        ContentResult r = LoadContent(ASHGROVE_FIXTURES "/content");
        if (!r.ok()) {
            std::fprintf(stderr, "fixture content: %s\n", r.error().Message().c_str());
            std::abort();
        }
        return std::move(r.content());
    }();
    return content;
}

class DungeonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::Reset();
        Content::instance = &FixtureContent();
        Random::SeedAll(1);
        // This is a copy, so a test can change the area's weights or chests without touching the
        // shared content.
        area = FixtureContent().areas.front();
        menuArea.index = 1;
        menuArea.area = &area;
        Globals::actualMenuArea = &menuArea;
        Node& scene = engine.Root().AddChild("Game");
        monsters = &scene.AddBehaviour<MonstersManager>(engine);
        monsters->monsterTemplates = FixtureContent().monsterTemplates;
        monsters->Init();
        objects = &BuildDungeonLayout(engine, scene);
        manager = objects->areaManager.get();
        manager->TileSets = &FixtureContent().tileSets;
        manager->spells = FixtureContent().spells;
        manager->specialEncounters = FixtureContent().specialEncounters;
        // The function reads adReady when it is called, so a test can switch ads on after SetUp.
        manager->slots.isAdReady = [this] { return adReady; };
        backend.Advance(1.1);  // the grid hides itself after its first second
    }
    void TearDown() override {
        // The tiles and managers go with the scene, so the raw pointers below must not be used
        // after this.
        engine.Root().DestroyChildren();
        Content::instance = nullptr;
        Globals::Reset();
    }

    void Roll(int dungeon, int floor, bool infinite = false) {
        Globals::actualDungeon = dungeon;
        Globals::actualDungeonFloor = floor;
        Globals::infiniteDungeon = infinite;
        // PlayDungeon takes no arguments; the position and tile set are passed through Globals and
        // have to be set first.
        Globals::ActualTileSet = manager->TileSetOf(dungeon);
        manager->PlayDungeon();
    }
    Location& At(int row, int column) { return *manager->Tile(row, column); }
    void ForEachTile(const std::function<void(Location&)>& f) {
        for (auto& line : manager->hexaTiles) {
            for (auto& tile : line) f(*tile);
        }
    }
    int Count(Location::Contains what) {
        int n = 0;
        ForEachTile([&](Location& t) { n += t.contains == what ? 1 : 0; });
        return n;
    }
    void Advance(double seconds) { backend.Advance(seconds); }

    // The engine must stay above the backend: members are built in this order, and the backend is
    // given the engine.
    Engine engine;
    HeadlessBackend backend{engine};
    Area area;
    MenuArea menuArea;
    MonstersManager* monsters = nullptr;
    DungeonObjects* objects = nullptr;
    AreaManager* manager = nullptr;
    bool adReady = false;
};

}  // namespace ashgrove::testing
