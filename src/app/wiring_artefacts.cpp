// The artefact manager, its buttons and bolts in the game scene, and its hook points.
#include "app/wiring_artefacts.h"

#include <cstdio>
#include <memory>

#include "combat/artefact_seams.h"
#include "combat/artefacts_manager.h"
#include "combat/bestiary.h"
#include "combat/fight_manager.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "dungeon/area_manager.h"
#include "dungeon/location.h"
#include "platform/engine.h"
#include "ui/layouts/artefacts_layout.h"
#include "ui/layouts/bestiary_layout.h"

namespace ashgrove {

namespace {

// The four headless bolts live as long as the manager that draws them.
class BoltsHolder final : public Behaviour {
  public:
    BoltsHolder(Engine& engine, Node* node) : Behaviour(engine, node) {
        cosmetic = true;  // no per-frame step
    }
    HeadlessBoltEffect lightning, lightning2, lightning3, fireball;
};

// Fills each slot from the node set at the same position, so nodes.buttons needs at least as many
// entries as the manager has slots. A slot whose button node is gone still gets its references,
// but no click handler.
void WireButtons(ArtefactsManager& manager, const ArtefactsNodes& nodes) {
    for (std::size_t i = 0; i < manager.artefactSlots.size(); ++i) {
        ArtefactSlot& slot = manager.artefactSlots[i];
        const ArtefactButtonNodes& b = nodes.buttons[i];
        slot.artefactImage = b.image;
        slot.emptyImage = "artefact_empty";
        slot.ps1 = b.ps1;
        slot.ps2 = b.ps2;
        slot.ps3 = b.ps3;
        slot.fadeScaleScript = b.pop;
        slot.slotButton = b.button;
        slot.artefactCoolDown = b.coolDownText;
        if (Node* n = b.button.get()) {
            // The handler keeps the slot's address, not a copy, so a tap acts on the slot the
            // manager owns. The elements of artefactSlots must therefore stay where they are for
            // as long as the button can be clicked.
            ArtefactSlot* self = &slot;
            n->AddButton().onClick = [self] { self->TapArtefactInGame(); };
        }
    }
}

}  // namespace

// Each hook looks the manager up through ArtefactsManager::instance when it is called, not when it
// is set here. With no manager at that moment the actions do nothing and the artefact query
// answers null, so a fight can run without artefacts.
void WireArtefactSeams(ArtefactSeams& seamsRef) {
    ArtefactSeams* seams = &seamsRef;
    // Turns an action on manager and monster into a hook that takes only the monster, which keeps
    // the null check for the five fight hooks in one place.
    auto with = [](auto action) {
        return [action](MonsterLocation& m) {
            if (ArtefactsManager::instance) action(*ArtefactsManager::instance, m);
        };
    };
    seams->beforePlayersAttack = with(
        [](ArtefactsManager& a, MonsterLocation& m) { a.CheckArtefactsBeforePlayersAttack(m); });
    seams->afterPlayersAttack = with(
        [](ArtefactsManager& a, MonsterLocation& m) { a.CheckArtefactsAfterPlayersAttack(m); });
    seams->afterMonsterDies =
        with([](ArtefactsManager& a, MonsterLocation& m) { a.CheckArtefactsAfterMonsterDies(m); });
    seams->beforePlayersBeingHit = with(
        [](ArtefactsManager& a, MonsterLocation& m) { a.CheckArtefactsBeforePlayersBeingHit(&m); });
    seams->afterPlayersBeingHit = with(
        [](ArtefactsManager& a, MonsterLocation& m) { a.CheckArtefactsAfterPlayersBeingHit(&m); });
    seams->doIHaveArtefact = [](ArtefactPower p) -> const Artefact* {
        return ArtefactsManager::instance ? ArtefactsManager::instance->DoIHaveArfetact(p)
                                          : nullptr;
    };
    seams->checkAddedStrength = [] {
        if (ArtefactsManager::instance) ArtefactsManager::instance->CheckAddedStrength();
    };
    seams->refreshArtefactSlots = [] {
        if (ArtefactsManager::instance) ArtefactsManager::instance->RefreshArtefactSlots();
    };
    seams->refreshArtefact = [](int index) {
        if (ArtefactsManager::instance == nullptr) return;
        // An index that finds no artefact is ignored.
        if (Artefact* a = ArtefactsManager::instance->FindArtefactByIndex(index)) a->Refresh();
    };
}

void WireDungeonSlots(DungeonSlots& slots) {
    // Points at the static instance variable itself, not at the manager it holds now. The slots
    // copy this pointer and read through it at each call, so they follow a manager that is
    // created, replaced or cleared later.
    auto* const* m = &ArtefactsManager::instance;
    slots.actionsPerTurn = [m](bool withFight) {
        if (*m) (*m)->ActionsPerTurn(withFight);
    };
    // The tile calls this before it looks for a waiting power; a tap that will fire it leaves
    // the power in place, and the fire step drops it afterwards.
    slots.artefactsLocationClicked = [m](Location& tile) {
        if (*m == nullptr) return;
        // All three conditions must hold. With a power waiting, a tap on a monster tile that is no
        // longer enabled gives true and LocationClicked is skipped; the same tap on a tile without
        // a monster gives false and LocationClicked runs at once.
        const bool fires = tile.state != Location::State::enabled &&
                           tile.contains == Location::Contains::monster &&
                           (*m)->artefactReadyToFire != nullptr;
        if (!fires) (*m)->LocationClicked();
    };
    slots.artefactReadyToFire = [m] { return *m != nullptr && (*m)->artefactReadyToFire; };
    // The power has to fire before LocationClicked, because that call drops the waiting power and
    // would leave nothing to fire.
    slots.fireClickableArtefact = [m](MonsterLocation& monster) {
        if (*m == nullptr) return;
        (*m)->FireClickableArtefact(monster);
        (*m)->LocationClicked();
    };
    slots.hitNewlyAppearedEquipped = [m] {
        return *m != nullptr && (*m)->hitNewlyAppearedEquipped;
    };
    slots.checkArtefactsWhenLocationShown = [m](Location& tile) {
        if (*m) (*m)->CheckArtefactsWhenLocationShown(tile);
    };
    // Takes the place of the refresh that WireAreaSlots put in this slot, since WireGame wires the
    // dungeon first. The artefacts are refreshed before their states, in the same order as at
    // start-up.
    slots.refreshArtefacts = [m] {
        if (*m == nullptr) return;
        (*m)->RefreshArtefacts();
        (*m)->RefreshArtefactsStates();
    };
}

void WireArtefacts(Engine& engine, Node& gameSceneRoot, GameManager& manager) {
    ArtefactsNodes nodes = BuildArtefactsLayout(engine, gameSceneRoot);
    Node& root = *nodes.root.get();
    auto& bolts = root.AddBehaviour<BoltsHolder>(engine);
    auto& artefacts = root.AddBehaviour<ArtefactsManager>(engine);
    // The manager holds plain pointers into the holder on the same node. They are defaults:
    // WireGame points all four at its own effect when it is given one.
    artefacts.lightningEffect = &bolts.lightning;
    artefacts.lightningEffect2 = &bolts.lightning2;
    artefacts.lightningEffect3 = &bolts.lightning3;
    artefacts.fireballEffect = &bolts.fireball;
    artefacts.selectMonsterText = nodes.selectMonsterText;
    artefacts.lokisSpell.spark = nodes.lokiSpark;
    artefacts.lokisSpell.ps1 = nodes.lokiPS1;
    artefacts.lokisSpell.ps2 = nodes.lokiPS2;
    WireButtons(artefacts, nodes);
    // The hook points exist only once WireCombat has added their holder, and the area manager only
    // once WireDungeon has run. Called earlier, this function would skip both steps without a
    // message.
    if (ArtefactSeams::instance) WireArtefactSeams(*ArtefactSeams::instance);
    if (AreaManager::instance) WireDungeonSlots(AreaManager::instance->slots);

    // The definitions are read after the equipment's level bytes are loaded.
    manager.slots.initEquipment = [previous = manager.slots.initEquipment] {
        if (previous) previous();
        ArtefactsManager* a = ArtefactsManager::instance;
        if (a == nullptr) return;
        // The definitions are taken only while the manager has none, so running the slot again
        // keeps the list and just repeats the two refreshes.
        if (a->artefacts.empty() && Content::instance) a->artefacts = Content::instance->artefacts;
        a->RefreshArtefacts();
        a->RefreshArtefactsStates();
    };

    // One bestiary entry per monster kind: the base list, then each tile set's list.
    Bestiary& bestiary = BuildBestiaryLayout(engine, gameSceneRoot);
    manager.slots.initMonsters = [previous = manager.slots.initMonsters, b = &bestiary] {
        if (previous) previous();
        // The captured pointer is used only while it is still the current bestiary, which the
        // first test checks without dereferencing it. The second test stops a repeated start-up
        // from adding the entries twice.
        if (Bestiary::instance != b || !b->BestiaryEntries.empty()) return;
        if (Content::instance == nullptr) return;
        // With 20 base monsters and two tile sets of 3 and 4, the entries come out as 20, then 3,
        // then 4, 27 in all.
        for (const Monster& m : Content::instance->monsterTemplates) AddBestiaryEntry(*b, m);
        for (const TileSet& set : Content::instance->tileSets) {
            for (const Monster& m : set.MonsterTemplates) AddBestiaryEntry(*b, m);
        }
    };
}

bool TapArtefactButton(int slot) {
    ArtefactsManager* a = ArtefactsManager::instance;
    if (a == nullptr || slot < 1 || slot > 4) return false;
    // Button numbers start at 1 and the array at 0, so slot 4 is element 3. The range test above
    // has to come first.
    ArtefactSlot& button = a->artefactSlots[static_cast<std::size_t>(slot) - 1];
    if (!button.Ready()) return false;
    // A ready button is still refused during a fight. Without a fight manager only the readiness
    // counts.
    if (FightManager::instance && FightManager::instance->fighting()) return false;
    button.TapArtefactInGame();
    return true;
}

std::string ArtefactsStateText() {
    const ArtefactsManager* a = ArtefactsManager::instance;
    if (a == nullptr) return {};
    std::string line = "artefacts";
    char buf[160];
    for (const ArtefactSlot& slot : a->artefactSlots) {
        const Artefact* art = slot.artefact();
        if (art == nullptr) {
            std::snprintf(buf, sizeof buf, " %d:-", slot.index);
        } else {
            // Slot 1 holding artefact 7 at level 3, with probability 0.25, strength 12 and no
            // cool-down left, gives " 1:7/lv3/p0.25/s12/cd0/ready"; an empty slot 2 gives " 2:-".
            // Text beyond the buffer is cut off by snprintf.
            std::snprintf(buf, sizeof buf, " %d:%d/lv%d/p%.2f/s%d/cd%d/%s", slot.index, art->index,
                          art->level(), static_cast<double>(art->probability), art->strength,
                          slot.coolDown, slot.Ready() ? "ready" : "wait");
        }
        line += buf;
    }
    // Zero stands for no waiting power.
    const int waiting = a->artefactReadyToFire ? a->artefactReadyToFire->index : 0;
    std::snprintf(buf, sizeof buf, " waiting:%d eye:%d loki:%d", waiting, a->seeingEyeCountDown,
                  a->addedStrengthToPlayer());
    line += buf;
    return line;
}

}  // namespace ashgrove
