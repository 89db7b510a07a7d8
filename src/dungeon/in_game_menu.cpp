/*
 * Dresses and moves the frame around a dungeon floor. Refresh reads the floor, the season, the
 * infinite flag and the tile set as they are at that moment and writes pictures, positions and
 * progress into the nodes it finds, so it has to run again after one of them changes. Sliding the
 * panels and running the floor banner are separate calls that leave this dressing alone. The
 * warning marks depend only on the answers of two callbacks.
 */
#include "dungeon/in_game_menu.h"

#include "core/globals.h"
#include "dungeon/area.h"
#include "dungeon/area_manager.h"
#include "platform/engine.h"
#include "ui/motion/fades.h"
#include "ui/motion/moves.h"

namespace ashgrove {
namespace {

// A reference without a node is passed over, so a scene may leave parts out.
void SetActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->SetActive(on);
}

void SetSprite(const NodeRef& ref, const std::string& sprite) {
    Node* n = ref.get();
    if (n != nullptr && n->image() != nullptr) n->image()->sprite = sprite;
}

void SetPosition(const NodeRef& ref, Vec3 position) {
    if (Node* n = ref.get()) n->localPosition = position;
}

}  // namespace

InGameMenu::InGameMenu(Engine& engine) : engine_(engine) {
    instance = this;
}

InGameMenu::~InGameMenu() {
    // The banner's timed steps are scheduled under this lifetime's watch; ending it ties them to
    // the menu's own life.
    lifetime_.End();
    if (instance == this) instance = nullptr;
}

void InGameMenu::Start() {
    if (dungeonFloorInfo != nullptr) {
        if (Node* banner = dungeonFloorInfo->node()) {
            banner->SetActive(false);
            // The banner's starting place: ShowDungeonFloorInfo later hands the node's position of
            // that moment to Go.
            banner->localPosition = {0.0f, 50.0f, 0.0f};
        }
    }
    SetActive(questsInGame, false);
}

void InGameMenu::ToggleInGameMenu(bool show) {
    for (MenuMoveTo* panel : {inGameStats, gameInfoPanel, bottomBgr, topBgr}) {
        if (panel != nullptr) panel->Go(show);
    }
    SetActive(questsInGame, show);
    SetActive(topBgrImage, show);
}

void InGameMenu::Refresh() {
    // A season outside 1..4 dresses as summer, as the tile pictures do.
    const int season =
        Globals::SeasonIndex >= 1 && Globals::SeasonIndex <= 4 ? Globals::SeasonIndex - 1 : 1;
    // Seasons count from 1 and the picture arrays from 0: season 4 reads entry 3, while 0 or 7
    // reads entry 1, so the index stays within the four entries.
    const std::size_t s = static_cast<std::size_t>(season);
    const bool infinite = Globals::infiniteDungeon;
    const AreaManager* area = AreaManager::instance;
    // Null without an area manager or a tile set for this dungeon; the menu's own pictures and
    // positions are then used below.
    const TileSet* set = area != nullptr ? area->TileSetOf(Globals::actualDungeon) : nullptr;
    if (infinite) {
        SetActive(dungeonInfo, false);
        SetActive(floorText, false);
        SetActive(floorDivision, false);
        SetSprite(upperBgr, upperBgrInfinite[s]);
    } else {
        if (Node* n = dungeonInfo.get()) {
            if (n->image() != nullptr) {
                // Ten floors fill the bar: floor 3 gives 0.3 and floor 10 gives 1.0.
                n->image()->fillAmount = static_cast<float>(Globals::actualDungeonFloor) / 10.0f;
                n->image()->color = Color::White();
            }
            n->SetActive(true);
        }
        if (Node* n = floorText.get(); n != nullptr && n->text() != nullptr) {
            n->text()->text = std::to_string(Globals::actualDungeonFloor);
        }
        SetActive(floorText, true);
        SetActive(floorDivision, true);
        SetSprite(floorDivision, set != nullptr ? set->ProgressBarParts : FloorStepsDefault);
        SetSprite(upperBgr, upperBgrNormal[s]);
    }
    if (set != nullptr) {
        // front() on an empty list is undefined, so an empty list gives an empty sprite name
        // instead.
        SetSprite(dungBgr, set->DungeonImageBottom.empty()
                               ? std::string()
                               : set->DungeonImageBottom.front().locationSprite);
        SetPosition(ArtefactRT, {set->ArtefactsRTPos.x, set->ArtefactsRTPos.y, 0.0f});
        SetPosition(LvlExpBarRT, {set->LvlExpBarRTPos.x, set->LvlExpBarRTPos.y, 0.0f});
        if (placeHero) placeHero(set->PlayerInGameOffset);
        SetSprite(progressBar, infinite ? set->ProgressBarInfinite : set->ProgressBarNormal);
        // With a tile set the close button looks the same in both kinds of dungeon; only the
        // branch below tells them apart.
        SetSprite(closeCross, closeNormal);
    } else {
        SetSprite(dungBgr, infinite ? bgrInfinite[s] : bgrNormal[s]);
        SetSprite(progressBar, infinite ? progressInfinite : progressNormal);
        SetSprite(closeCross, infinite ? closeInfinite : closeNormal);
        // Both bars go back to their default places, since an earlier Refresh with a tile set may
        // have moved them.
        SetPosition(ArtefactRT, ArtefactPosition);
        SetPosition(LvlExpBarRT, LvlExpBarRTPosition);
    }
}

void InGameMenu::ShowDungeonFloorInfo() {
    if (Node* n = dungeonFloorInfoText.get(); n != nullptr && n->text() != nullptr) {
        n->text()->text = "Floor " + std::to_string(Globals::actualDungeonFloor);
    }
    FadeScaleMove* banner = dungeonFloorInfo;
    if (banner == nullptr) return;
    // The banner goes in 0.3 s after the call and out 1 s later, at about 1.3 s. The steps hold
    // the banner's pointer and ask for its node again each time, so a node that has gone by then
    // is skipped.
    engine_.scheduler.Steps(lifetime_.Watch())
        .Wait(bannerDelay)
        .Then([banner] {
            if (Node* n = banner->node()) banner->Go(true, n->localPosition);
        })
        .Wait(bannerShown)
        .Then([banner] {
            if (Node* n = banner->node()) banner->Go(false, n->localPosition);
        });
}

void InGameMenu::RefreshButtonsStatus() {
    // The slot is tested before it is called because calling an empty std::function throws.
    SetActive(equipmentWarning, someEquipmentUpgradable && someEquipmentUpgradable());
    SetActive(questsWarning, claimableQuestExists && claimableQuestExists());
}

}  // namespace ashgrove
