#include "app/wiring.h"

#include <algorithm>
#include <type_traits>

#include "app/wiring_artefacts.h"
#include "app/wiring_chests.h"
#include "app/wiring_combat.h"
#include "app/wiring_dungeon.h"
#include "app/wiring_encounters.h"
#include "app/wiring_offers.h"
#include "combat/artefacts_manager.h"
#include "combat/game_over_menu.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "online/ads_manager.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "ui/main_menu.h"
#include "ui/scenes/menus_wiring.h"
#include "ui/scenes/scene_object.h"

namespace ashgrove {
namespace {

template <class Definition>
int HighestIndex(const std::vector<Definition>& definitions) {
    int highest = 0;
    for (const auto& d : definitions) highest = std::max(highest, d.index);
    return highest;
}

int HighestIndex(const std::vector<const Treasure*>& kinds) {
    int highest = 0;
    for (const Treasure* t : kinds) highest = std::max(highest, t->index);
    return highest;
}

template <class Definitions>
LoadSave::ExistIndexInArray IndexTest(const Definitions& definitions) {
    return [&definitions](int index) {
        for (const auto& d : definitions) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(d)>>) {
                if (d->index == index) return true;
            } else {
                if (d.index == index) return true;
            }
        }
        return false;
    };
}

// The arrays whose size follows the content, loaded by their managers' start-up steps.
void WireArrayLoads(GameFlowSlots& slots, const Content& content) {
    slots.initEquipment = [&content] {
        PlayerStats& stats = Globals::playerStats;
        // Every hero wears its fixed pieces and artefacts again: they are never stored.
        const PlayerStats fresh;
        stats.equippedWeapon = fresh.equippedWeapon;
        stats.equippedArmor = fresh.equippedArmor;
        stats.equippedHelmet = fresh.equippedHelmet;
        stats.equippedShield = fresh.equippedShield;
        stats.equippedArtefact1 = fresh.equippedArtefact1;
        stats.equippedArtefact2 = fresh.equippedArtefact2;
        stats.equippedArtefact3 = fresh.equippedArtefact3;
        stats.equippedArtefact4 = fresh.equippedArtefact4;
        LoadSave::LoadIndexedArray(HighestIndex(content.equipment), IndexTest(content.equipment),
                                   stats.equipmentLevels, "EquipmentLevels");
        stats.artefacts =
            LoadSave::LoadBytesArray(static_cast<int>(content.artefacts.size()), "Artefacts");
    };
    slots.initMonsters = [&content] {
        std::size_t kinds = content.monsterTemplates.size();
        for (const TileSet& set : content.tileSets) kinds += set.MonsterTemplates.size();
        Globals::playerStats.monstersRevealed =
            LoadSave::LoadBytesArray(static_cast<int>(kinds) + 10, "MonstersRevealed");
    };
    slots.initChests = [&content] {
        LoadSave::LoadGemsAndMaterials(HighestIndex(content.gems), IndexTest(content.gems),
                                       HighestIndex(content.materials), IndexTest(content.materials));
    };
}

// Every part of the game that asks for a rewarded ad asks the one ads manager of the scene.
void WireAds(Engine& engine, Node& gameSceneRoot, GameManager& manager, AdsService& service,
             const AdUnitIds& units) {
    Node& holder = gameSceneRoot.AddChild("AdsManager");
    AdsManager& ads = AttachObject<AdsManager>(engine, holder, service, engine.queue);
    ads.Start(units.rewarded, units.banner);
    manager.slots.hideBanner = [&ads] { ads.HideBannerAd(); };
    if (AreaManager* area = AreaManager::instance) {
        area->slots.isAdReady = [&ads] { return ads.IsAdReady(); };
    }
    if (GameOverMenu* gameOver = GameOverMenu::instance) {
        gameOver->adReady = [&ads] { return ads.IsAdReady(); };
        gameOver->watchAd = [&ads](std::function<void(bool)> done) {
            ads.WatchAdd(AdsManager::defaultPlacement,
                         [done = std::move(done)](const AddFinishResult& r) { done(r.Success); });
        };
    }
    if (MainMenu* menu = MainMenu::instance) {
        menu->hooks.rewardedAdReady = [&ads] { return ads.IsAdReady(); };
        menu->hooks.requestRewardedAd = [&ads] { ads.RequestAndLoadRewardedAd(); };
        menu->hooks.showBanner = [&ads] { ads.ShowBannerAd(); };
    }
}

// The artefact buttons belong to the in-dungeon frame: shown with it, put away with it.
void ShowArtefactsWithTheHud(Node& gameSceneRoot, GameFlowSlots& slots) {
    NodeRef artefacts = gameSceneRoot.Find("Artefacts");
    if (Node* n = artefacts.get()) n->SetActive(false);
    auto follow = [artefacts](std::function<void()> previous, bool shown) {
        return [artefacts, previous = std::move(previous), shown] {
            if (previous) previous();
            if (Node* n = artefacts.get()) n->SetActive(shown);
        };
    };
    slots.showHud = follow(slots.showHud, true);
    slots.hideHud = follow(slots.hideHud, false);
}

}  // namespace

void WireGame(Engine& engine, Node& gameSceneRoot, GameManager& manager, const Content& content,
              AdsService& ads, const AdUnitIds& adUnits, BoltEffect* bolts) {
    WireArrayLoads(manager.slots, content);
    WireCombat(engine, gameSceneRoot, manager);
    WireDungeon(engine, gameSceneRoot, manager);
    if (GameOverMenu* gameOver = GameOverMenu::instance) {
        gameOver->gemsNeededPerAttempt = content.gemsNeededPerAttempt;
    }
    // After the fight and the floor: the artefacts fill the hook points both of them made.
    WireArtefacts(engine, gameSceneRoot, manager);
    ShowArtefactsWithTheHud(gameSceneRoot, manager.slots);
    if (ArtefactsManager* artefacts = ArtefactsManager::instance; artefacts && bolts) {
        artefacts->lightningEffect = artefacts->lightningEffect2 = artefacts->lightningEffect3 = bolts;
        artefacts->fireballEffect = bolts;
    }
    WireAds(engine, gameSceneRoot, manager, ads, adUnits);
    // Last: the menus dress the hero figures that the fight's wiring made.
    WireMenus(engine, gameSceneRoot, manager);
    // The chest window over everything, once the rewards manager exists.
    WireChests(engine, gameSceneRoot, manager);
    // The card offer, the wizard and the well over the floor and the chest window.
    WireOffers(engine, gameSceneRoot, manager);
    // The teleport and imp windows, the fountain and the spells' scene parts.
    WireEncounters(engine, gameSceneRoot, manager);
}

}  // namespace ashgrove
