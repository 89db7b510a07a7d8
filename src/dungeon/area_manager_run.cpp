// A run's way through the dungeon: entering, the key on the stairs or the final chest, going
// down, recording a finished dungeon, leaving and switching the floor off.
#include "combat/fight_manager.h"
#include "combat/game_over_menu.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/object_links.h"
#include "dungeon/area.h"
#include "dungeon/area_manager.h"
#include "dungeon/in_game_menu.h"
#include "dungeon/treasure_markers.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "progression/rewards_manager.h"
#include "ui/motion/fades.h"
#include "ui/motion/moves.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

void Run(const std::function<void()>& slot) {
    if (slot) slot();
}

// The node in ObjectLinks takes precedence, and the manager's own keyHolder is the fallback; the
// result can still be null.
Node* KeyHolderNode(const AreaManager& manager) {
    if (ObjectLinks::instance != nullptr && ObjectLinks::instance->keyHolder) {
        return ObjectLinks::instance->keyHolder.get();
    }
    return manager.keyHolder.get();
}

void ResetFight() {
    if (FightManager::instance != nullptr) FightManager::instance->Reset();
}

}  // namespace

void AreaManager::SetKeyHolderShown(bool shown) {
    if (Node* holder = KeyHolderNode(*this)) holder->SetActive(shown);
}

// Starts a run on floor 1. The player's revive counts and state are reset before PlayDungeon, so
// the first floor is rolled for a player already prepared.
void AreaManager::EnterDungeon() {
    Globals::actualDungeonFloor = 1;
    if (Player* player = Player::instance) {
        player->reviveCount = 0;
        player->revivedByArtefact = 0;
    }
    if (GameOverMenu::instance != nullptr) GameOverMenu::instance->InitForGame();
    if (Player::instance != nullptr) Player::instance->InitForGame(false, nullptr);
    Run(slots.refreshArtefacts);
    PlayDungeon();
}

// The step is bound to the manager's lifetime but not to a floor serial, so a floor change during
// the wait does not cancel it.
void AreaManager::EnterDungeonWithDelay(float _delay) {
    engine_.scheduler.Steps(lifetime_.Watch()).Wait(_delay).Then([this] { EnterDungeon(); });
}

// Sends the key to the stairs or final chest and unlocks it on arrival. With a tile given, the key
// starts there and the tile is cleared; with null it starts from the HUD icon, which is hidden.
void AreaManager::UnlockStairsOrChest(Location* _location) {
    Location* stairs = stairsOrChestLocation;
    if (stairs == nullptr) return;
    // Taps on the stairs are switched off while the key is on its way; for stairs, OpenStairs
    // switches them on again.
    stairs->SetEventTrigger(false, 0.0f);
    MoveTowardsObject* icon =
        RewardsManager::instance != nullptr ? RewardsManager::instance->FindPickIcon() : nullptr;
    Node* start = nullptr;
    if (_location != nullptr) {
        start = _location->rt.get();
        _location->Clear(false);
    } else {
        start = KeyHolderNode(*this);
        SetKeyHolderShown(false);
    }
    if (SoundManager::instance != nullptr) SoundManager::instance->PlaySoundPickKey();
    const bool chest = FinalChestFloor();
    Node* target = stairs->rt.get();
    // Without an icon or either end point there is no flight, but the unlocking still has to
    // happen or the floor could not be finished, so its result is applied at once.
    if (icon == nullptr || start == nullptr || target == nullptr) {
        if (chest) {
            stairs->PickTreasure();
        } else {
            FinishUnlockingStairs(0);
        }
        return;
    }
    std::weak_ptr<const void> alive = lifetime_.Watch();
    // The serial and the chest flag are taken at the start, so the arrival is judged by the floor
    // on which the flight began.
    const int serial = floorSerial_;
    icon->Go(
        keySprite, *start, *target, 1,
        [this, alive, serial, chest](int amount) {
            // The lifetime is tested first because reading floorSerial_ goes through this, which
            // may be gone by then.
            if (alive.expired() || serial != floorSerial_) return;
            if (chest) {
                FinishUnlockingChest(amount);
            } else {
                FinishUnlockingStairs(amount);
            }
        },
        false, true, KeyFlightSpeed());
}

// Plays the effect and door sound at the stairs and leaves the actual opening to a step half a
// second later. Until then stairsOrChestUnlocked stays false.
void AreaManager::FinishUnlockingStairs(int _amount) {
    (void)_amount;
    Location* stairs = stairsOrChestLocation;
    if (stairs == nullptr) return;
    if (Node* ps = unlockStairsPS.get()) {
        if (stairs->rt) ps->SetWorldPosition(stairs->rt->WorldPosition());
        ps->SetActive(true);
        if (ps->particles() != nullptr) ps->particles()->Play();
    }
    if (SoundManager::instance != nullptr) SoundManager::instance->PlaySoundDoorOpen();
    const int serial = floorSerial_;
    engine_.scheduler.Steps(lifetime_.Watch()).Wait(0.5f).Then([this, serial] {
        // A floor left in the meantime (a teleport) must not open the next floor's stairs.
        if (serial == floorSerial_) OpenStairs();
    });
}

// Swaps in the open picture, taking the dungeon's tile set before the hero's area, and makes the
// stairs tappable. Once stairsOrChestUnlocked is set, a tap on the shown stairs leads to
// NextDungeonFloor instead of the message.
void AreaManager::OpenStairs() {
    Location* stairs = stairsOrChestLocation;
    if (stairs == nullptr) return;
    if (TreasureMarker* marker = stairs->locTreasureMarker) {
        marker->ResetMotion();
        marker->Hide();
    }
    const TileSet* tileSet = TileSetOf(Globals::actualDungeon);
    const Area* area = HeroArea();
    const std::string open = tileSet != nullptr ? tileSet->StairsDownUnlocked
                             : area != nullptr  ? area->stairsDownUnlocked
                                                : std::string();
    stairs->SetLocationSprite(&open, true, false);
    stairs->SetEventTrigger(true, 0.0f);
    stairsOrChestUnlocked = true;
}

void AreaManager::FinishUnlockingChest(int _amount) {
    (void)_amount;
    if (stairsOrChestLocation != nullptr) stairsOrChestLocation->PickTreasure();
}

// Hands the change of floor to the fader as a callback, or makes it directly when there is no
// fader.
void AreaManager::NextDungeonFloor() {
    auto goDown = [this] {
        if (Node* ps = unlockStairsPS.get(); ps != nullptr && ps->particles() != nullptr) {
            if (ps->particles()->IsPlaying()) ps->particles()->Stop();
        }
        // Saved while the floor number still names the floor being left.
        LoadSave::SaveStatistics(true);
        if (fader != nullptr) fader->Go(false, 1.0f, 0.25f);
        // Must come before PlayDungeon, which reads the number to set up the floor.
        Globals::actualDungeonFloor += 1;
        PlayDungeon();
    };
    if (fader == nullptr) {
        goDown();
        return;
    }
    fader->Go(true, 1.0f, 0.25f, goDown);
}

// Raises the finished count by one when it is below the current dungeon: with 2 finished,
// completing dungeon 3 gives 3, while replaying dungeon 2 changes nothing. The finished dungeon is
// saved only from the last floor.
void AreaManager::SaveFinishInfo() {
    PlayerStats& stats = Globals::playerStats;
    if (stats.finishedDungeon < Globals::actualDungeon) stats.finishedDungeon += 1;
    if (Globals::actualDungeonFloor == Globals::floorsInDungeon()) {
        LoadSave::SaveFinishedDungeon(true);
    }
}

// Saves the statistics and clears the fight, overlays, markers and monsters right away, then hands
// the return to the menu to the fader, or runs it directly without one.
void AreaManager::LeaveDungeon() {
    LoadSave::SaveStatistics(true);
    SetKeyHolderShown(false);
    ResetFight();
    ResetOverlays();
    if (TreasureMarkers::instance != nullptr) TreasureMarkers::instance->ResetTreasureMarkers();
    if (MonstersManager::instance != nullptr) MonstersManager::instance->ResetMonsters();
    auto back = [this] {
        if (fader != nullptr) fader->Go(false, 1.0f, 0.5f);
        if (InGameMenu::instance != nullptr) InGameMenu::instance->ToggleInGameMenu(false);
        // Raises the floor serial, so steps still waiting from the run do nothing once the menu is
        // open.
        Deactivate();
        Run(slots.showMainMenu);
        if (GameManager::instance != nullptr) GameManager::instance->enabled = true;
        const PlayerStats& stats = Globals::playerStats;
        // The random draw comes last, so it is made only for a player who has not reviewed and has
        // finished at least two dungeons. If Value is spread evenly from 0 to 1, about 15 of 100
        // such exits show the dialog.
        if (!stats.reviewed && stats.finishedDungeon > 1 && Random::Rules().Value() > 0.85f) {
            Run(slots.showReviewDialog);
        }
    };
    if (fader == nullptr) {
        back();
        return;
    }
    fader->Go(true, 1.0f, 0.5f, back);
}

void AreaManager::LeaveDungeonWithDelay(float _delay) {
    engine_.scheduler.Steps(lifetime_.Watch()).Wait(_delay).Then([this] { LeaveDungeon(); });
}

// Repeats the clearing done by LeaveDungeon, so the floor is also left empty when this is called
// on its own.
void AreaManager::Deactivate() {
    ++floorSerial_;
    if (Node* d = dungeonRoot.get()) d->SetActive(false);
    if (Node* i = locationItemsRoot.get()) i->SetActive(false);
    if (MonstersManager::instance != nullptr) MonstersManager::instance->ResetMonsters();
    if (TreasureMarkers::instance != nullptr) TreasureMarkers::instance->ResetTreasureMarkers();
    ResetOverlays();
    SetKeyHolderShown(false);
    ResetFight();
}

// The flag stops LeaveDungeon from asking again in this session, and the save records it beyond
// that.
void AreaManager::SaveReviewInfo(bool _reward) {
    (void)_reward;
    Globals::playerStats.reviewed = true;
    LoadSave::SaveReviewed(true);
}

}  // namespace ashgrove
