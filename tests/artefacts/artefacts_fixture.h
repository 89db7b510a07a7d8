/*
 * Prepares everything an artefact test needs before it places its first monster. SetUp runs the
 * combat setup first, builds the tiles, adds the manager, and connects the seams and dungeon slots
 * last. A test then fills tiles with Monster and slots with Equip, and calls the manager's hooks
 * or the area's hits on the result. The references these helpers return end with TearDown, so a
 * table test that rebuilds the scene for each row must fetch them again. The equipped slots live
 * in Globals, outside the scene, which is why SetUp empties them by hand.
 */
#pragma once
// The fight scene of the combat tests plus a 6 x 5 floor of tiles, the artefact manager with
// its four buttons and headless bolts, and helpers to equip artefacts and place monsters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/wiring_artefacts.h"
#include "combat/artefacts_manager.h"
#include "combat/combat_fixture.h"
#include "platform/bolt_effect.h"

namespace ashgrove::testing {

class ArtefactsFixture : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        Globals::playerStats.equippedArtefact1 = {};
        Globals::playerStats.equippedArtefact2 = {};
        Globals::playerStats.equippedArtefact3 = {};
        Globals::playerStats.equippedArtefact4 = {};
        BuildFloor();
        manager = &scene->AddBehaviour<ArtefactsManager>(engine);
        // The effects are members of the fixture and outlive the scene, so shots from an earlier
        // row of a table test would otherwise be counted again.
        for (HeadlessBoltEffect* b : {&bolt1, &bolt2, &bolt3, &fireball}) b->shots.clear();
        // Up to 30 artefacts fit without the list moving, so a reference returned by one Equip
        // call stays valid through later ones.
        manager->artefacts.reserve(30);
        manager->lightningEffect = &bolt1;
        manager->lightningEffect2 = &bolt2;
        manager->lightningEffect3 = &bolt3;
        manager->fireballEffect = &fireball;
        for (ArtefactSlot& slot : manager->artefactSlots) {
            Node& button = scene->AddChild("Slot" + std::to_string(slot.index));
            button.AddButton();
            slot.slotButton = NodeRef(button);
            Node& text = button.AddChild("CoolDown");
            text.AddText();
            slot.artefactCoolDown = NodeRef(text);
            slot.ps3 = NodeRef(button.AddChild("Glow"));
        }
        WireArtefactSeams(seams);
        WireDungeonSlots(area->slots);
    }

    void TearDown() override {
        // The tiles were built on nodes of the scene, so they are released before those nodes go.
        for (auto& row : area->hexaTiles) row.clear();
        CombatFixture::TearDown();
        // A table test sets the scene up again: the old scene's behaviours must not run on.
        engine.Root().DestroyChild(scene);
        scene = nullptr;
    }

    // Appends five tiles to each row and so relies on the rows being empty; leftovers would keep
    // their columns and push the new tiles out of reach of At.
    void BuildFloor() {
        area->hexaTiles.resize(6);
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 5; ++c) {
                Node& n = scene->AddChild("Tile" + std::to_string(r) + std::to_string(c));
                n.AddChild("Foreground").SetActive(false);
                auto tile = std::make_unique<Location>(engine, n);
                tile->row = r;
                tile->column = c;
                tile->type = Location::Type::active;
                area->hexaTiles[static_cast<std::size_t>(r)].push_back(std::move(tile));
            }
        }
    }

    // Rows run from 0 to 5 and columns from 0 to 4; the result of the lookup is dereferenced
    // unchecked.
    Location& At(int r, int c) { return *area->Tile(r, c); }

    // A shown monster on the tile with these values.
    MonsterLocation& Monster(int r, int c, int hp, int strength = 3) {
        Location& t = At(r, c);
        t.contains = Location::Contains::monster;
        // The nodes are made once per tile, so placing a second monster on the same tile reuses
        // them.
        if (t.monsterLocation.statsRoot.get() == nullptr) {
            Node& stats = t.rt.get()->AddChild("Stats");
            t.monsterLocation.statsRoot = NodeRef(stats);
            t.monsterLocation.root = NodeRef(t.rt.get()->AddChild("Slot"));
        }
        t.monsterLocation.InitForGame(t, true, false);
        // Written after InitForGame, so the test's numbers replace whatever it set. Starting and
        // current HP are equal, which lets a test work out percentages from one number.
        t.monsterLocation.monsterHP = hp;
        t.monsterLocation.monsterInitialHP = hp;
        t.monsterLocation.monsterStrength = strength;
        t.state = Location::State::shown;
        t.monsterLocation.ShowMonster();
        return t.monsterLocation;
    }

    // Equips an unlocked artefact in slot 1 to 4 of hero 1 with these values.
    Artefact& Equip(int slot, ArtefactPower power, float probability, int strength,
                    int coolDown = 25, bool tapped = false, bool counted = false) {
        // Indices start at 1 and follow the order of the calls, so the unlock byte for an artefact
        // sits at its index less one.
        const int index = static_cast<int>(manager->artefacts.size()) + 1;
        Artefact a;
        a.index = index;
        a.artefactPower = power;
        a.coolDown = coolDown;
        a.triggeredByPlayer = tapped;
        a.countDown = counted;
        manager->artefacts.push_back(a);
        Globals::playerStats.artefacts[static_cast<std::size_t>(index) - 1] = 1;
        PlayerStats& ps = Globals::playerStats;
        PerHero<std::uint8_t>* fields[4] = {&ps.equippedArtefact1, &ps.equippedArtefact2,
                                            &ps.equippedArtefact3, &ps.equippedArtefact4};
        (*fields[slot - 1])[0] = static_cast<std::uint8_t>(index);
        // Pointers into the list move when it grows: values are set on the stored records.
        for (Artefact& stored : manager->artefacts) {
            if (stored.index == index) {
                stored.probability = probability;
                stored.strength = strength;
            }
        }
        // Refreshed only now, when the list, the unlock byte and the equipped slot all agree.
        manager->RefreshArtefactsStates();
        manager->RefreshArtefactSlots();
        // Looked up again because the local record is only a copy; a test that changes the result
        // must reach the stored one.
        return *manager->FindArtefactByIndex(index);
    }

    HeadlessBoltEffect bolt1, bolt2, bolt3, fireball;
    ArtefactsManager* manager = nullptr;
};

}  // namespace ashgrove::testing
