#pragma once
// A headless engine with the dungeon list built as in the game scene, and a record of the runs
// it starts.
#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "ui/scenes/dungeon_list_layout.h"
#include "ui/select_dungeon.h"

namespace ashgrove::testing {

class MenusTest : public ::testing::Test {
  protected:
    MenusTest() { Globals::Reset(); }
    ~MenusTest() override { Globals::Reset(); }

    void Frames(int n) { backend.RunFrames(n); }

    Engine engine;
    HeadlessBackend backend{engine};
};

class DungeonListTest : public MenusTest {
  protected:
    DungeonListTest() : list(BuildDungeonList(engine, engine.Root())) {
        list.startGame = [this](int d) { started.push_back(d); };
    }

    void OpenWithFinished(int finished) {
        Globals::playerStats.finishedDungeon = finished;
        list.Show();
        Frames(20);
    }
    DungeonsListItem& Entry(std::size_t i) { return *list.listItems.at(i); }
    DungeonsListItem& Locked(std::size_t j) { return *list.lockedListItems.at(j); }

    SelectDungeon& list;
    std::vector<int> started;
};

}  // namespace ashgrove::testing
