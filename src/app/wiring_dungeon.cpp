/*
 * Builds the dungeon layout, hands the loaded content to its area manager and links the in-game
 * menu, warnings and message line to the scene. The game manager's run slots then look up the menu
 * and the area manager at each call and do nothing when they are absent. WireCombat should run
 * before this, because placing the hero and refreshing artefacts use objects made there.
 */
#include "app/wiring_dungeon.h"

#include "combat/artefact_seams.h"
#include "combat/hit_info.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/object_links.h"
#include "dungeon/in_game_menu.h"
#include "ui/layouts/dungeon_layout.h"
#include "ui/main_menu.h"

namespace ashgrove {
namespace {

void WireAreaSlots(DungeonSlots& slots) {
    slots.refreshArtefacts = [] {
        ArtefactSeams* seams = ArtefactSeams::instance;
        // The hook itself may still be empty, so it is tested as well as its owner. WireArtefacts
        // later puts its own function in this slot.
        if (seams != nullptr && seams->refreshArtefactSlots) seams->refreshArtefactSlots();
    };
    slots.showMainMenu = [] {
        if (MainMenu::instance != nullptr) MainMenu::instance->Show();
    };
}

// The selected hero's figure at the hero anchor, shifted by a tile set's offset (in tiles).
void PlaceHero(Vec2 offset) {
    const Player* player = Player::instance;
    const int hero = Globals::playerStats.selectedChar;
    // Heroes are numbered from 1, so hero 1 uses element 0; a selection outside 1 to
    // NumberOfHeroes moves nothing.
    if (player == nullptr || hero < 1 || hero > NumberOfHeroes) return;
    Node* figure = player->playerCharacters[static_cast<std::size_t>(hero - 1)].get();
    const Node* anchor = player->playerRT.get();
    if (figure == nullptr || anchor == nullptr) return;
    const Vec3 at = anchor->WorldPosition();
    // An offset of (0.5, -1) puts the figure half a scene unit along x and one whole unit down y
    // from the anchor, at the anchor's depth. Starting from the anchor each time keeps repeated
    // calls from adding up.
    figure->SetWorldPosition({at.x + offset.x * kSceneUnit, at.y + offset.y * kSceneUnit, at.z});
}

}  // namespace

void WireDungeon(Engine& engine, Node& gameSceneRoot, GameManager& manager) {
    DungeonLayoutOptions options;
    // The floor fades with the game's own fader, which StartGame leaves dark.
    options.fader = manager.gameFader;
    DungeonObjects& objects = BuildDungeonLayout(engine, gameSceneRoot, options);
    objects.cosmetic = true;  // it only owns the dungeon's managers: no per-frame step
    AreaManager& area = *objects.areaManager;
    if (const Content* content = Content::instance) {
        // The area manager points at the content's own tile sets, so the content must outlive it.
        // The spells below are copied.
        area.TileSets = &content->tileSets;
        area.spells = content->spells;
        // An empty list in the content leaves the area manager's existing encounters in place.
        if (!content->specialEncounters.empty()) {
            area.specialEncounters = content->specialEncounters;
        }
    }
    WireAreaSlots(area.slots);
    if (InGameMenu* hud = objects.inGameMenu.get()) {
        hud->placeHero = PlaceHero;
        if (ObjectLinks* links = ObjectLinks::instance) {
            hud->equipmentWarning = links->equipmentWarning;
            hud->questsWarning = links->questsWarning;
        }
    }
    if (ObjectLinks* links = ObjectLinks::instance) {
        // The message line replaces any earlier link, while the key holder is filled in only if
        // nothing has set it.
        if (Node* line = gameSceneRoot.Find("DungeonMessage")) links->dungeonMessage = line;
        if (!links->keyHolder) links->keyHolder = area.keyHolder;
    }
    manager.slots.showHud = [] {
        if (InGameMenu::instance != nullptr) InGameMenu::instance->ToggleInGameMenu(true);
    };
    manager.slots.hideHud = [] {
        if (InGameMenu::instance != nullptr) InGameMenu::instance->ToggleInGameMenu(false);
    };
    // The tile set must be chosen before EnterDungeon runs, because the floor is made with it.
    manager.slots.enterDungeon = [] {
        AreaManager* dungeon = AreaManager::instance;
        if (dungeon == nullptr) return;
        // The tile set of the chosen dungeon decides its extra monsters and lock picture.
        Globals::ActualTileSet = dungeon->TileSetOf(Globals::actualDungeon);
        dungeon->EnterDungeon();
    };
    manager.slots.deactivateFloor = [] {
        if (AreaManager::instance != nullptr) AreaManager::instance->Deactivate();
    };
}

}  // namespace ashgrove
