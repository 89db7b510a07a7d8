#pragma once
// Builds the dungeon's part of the game scene: the grid of tiles under the dungeon root, the
// marker pool, the per-tile overlays, the reveal and stairs effects, the floor fader, the key
// holder and the message line; and owns the dungeon's managers for the life of the scene.
#include <memory>

#include "combat/hit_info.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/in_game_menu.h"
#include "dungeon/treasure_markers.h"
#include "platform/behaviour.h"

namespace ashgrove {

class Fader;

// Owns AreaManager, the marker pool and the message line; lives on the dungeon root's parent
// so that the managers go before the nodes they refer to.
class DungeonObjects final : public Behaviour {
  public:
    DungeonObjects(Engine& engine, Node* node);
    ~DungeonObjects() override;

    std::unique_ptr<TreasureMarkers> markers;
    std::unique_ptr<AreaManager> areaManager;
    std::unique_ptr<DungeonMessage> message;
    std::unique_ptr<InGameMenu> inGameMenu;
};

struct DungeonLayoutOptions {
    int totalRows = 6;
    int tileColumns = 5;
    // Six rows of 88 from the grid's place at y = -160 end at y = 324, just under the info panel,
    // and start 66 above the hero's stats band.
    Vec2 tileSize{kSceneUnit, kSceneUnit};
    std::string lockSprite = "tile_lock";
    std::string keySprite = "key";
    // The full-screen fader of floor changes; null builds one of its own ("DungeonFader").
    Fader* fader = nullptr;
};

// Builds everything under `parent` ("InGameMenu" for the HUD, "Dungeon" for the grid,
// "DungeonMessage" for the message line, "ReviewDialog", "DungeonFader"), runs
// AreaManager::Init, the marker pool's Init and the HUD's start.
DungeonObjects& BuildDungeonLayout(Engine& engine, Node& parent,
                                   const DungeonLayoutOptions& options = {});

}  // namespace ashgrove
