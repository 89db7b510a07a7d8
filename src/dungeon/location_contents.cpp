// What a tile is given and what taking it does: the treasure, spell, encounter and key of a
// tile, the pick-up of treasure (crates refill) and of the key.
#include "core/content.h"
#include "core/object_links.h"
#include "dungeon/area_manager.h"
#include "dungeon/area_picks.h"
#include "dungeon/location.h"
#include "dungeon/parent_frames.h"
#include "dungeon/treasure_markers.h"
#include "platform/random.h"
#include "progression/equipment.h"
#include "progression/rewards_manager.h"
#include "ui/motion/moves.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

SoundManager* Sound() {
    return SoundManager::instance;
}

// A linked entry wins over the one in Content. With neither present the result is null, which
// CreateTreasure handles as having no treasure to give.
const Treasure* GoldManyTreasure() {
    if (ObjectLinks::instance != nullptr && ObjectLinks::instance->goldManyTreasure != nullptr) {
        return ObjectLinks::instance->goldManyTreasure;
    }
    return Content::instance != nullptr ? Content::instance->goldManyTreasure : nullptr;
}

// The list stays owned by ObjectLinks or Content. An empty linked list falls through to Content's,
// which may be empty as well, so ChooseTreasure has to test for both null and empty.
const std::vector<const Treasure*>* TreasureCrates() {
    if (ObjectLinks::instance != nullptr && !ObjectLinks::instance->treasureCrates.empty()) {
        return &ObjectLinks::instance->treasureCrates;
    }
    return Content::instance != nullptr ? &Content::instance->treasureCrates : nullptr;
}

// The crate, the gold-health-strength, the gem or the material branch of a generated treasure.
const Treasure* ChooseTreasure(const Area& area, bool chest, bool crate, bool boss) {
    auto& rng = Random::Rules();
    // The chest flag is tested before the boss flag, so a tile marked as both gets a chest picked
    // by weight.
    if (chest) return AreaPicks::FindTreasureByWeight(area.chestsInArea);
    if (boss) return GoldManyTreasure();
    // Each test takes a fresh draw, so the odds multiply. If Value() is even over 0 to 1, a tile
    // that allows crates gives a crate 30% of the time, gold-health-strength 0.7 * 0.7 = 49%, a
    // gem 0.7 * 0.3 * 0.25 = about 5% and a material about 16%. Without crates this draw is
    // skipped and the shares are 70%, 7.5% and 22.5%.
    if (crate && rng.Value() > 0.7f) {
        const auto* crates = TreasureCrates();
        if (crates == nullptr || crates->empty()) return nullptr;
        // The size is passed as the upper bound, so the index stays inside the list only because
        // Range leaves that bound out.
        return (*crates)[static_cast<std::size_t>(rng.Range(0, static_cast<int>(crates->size())))];
    }
    if (rng.Value() > 0.3f) return AreaPicks::FindTreasureByWeight(area.goldHealthStrengthInArea);
    if (rng.Value() > 0.75f) return AreaPicks::FindTreasureByWeight(area.gemsInArea);
    return AreaPicks::FindTreasureByWeight(area.materialsInArea);
}

Node* KeyHolder() {
    if (ObjectLinks::instance != nullptr && ObjectLinks::instance->keyHolder) {
        return ObjectLinks::instance->keyHolder.get();
    }
    return AreaManager::instance != nullptr ? AreaManager::instance->keyHolder.get() : nullptr;
}

}  // namespace

// Both ways put the marker on the tile's world position. Pass frames only during a pass in which
// no parent of the tiles or markers moves, since it reuses transforms worked out earlier;
// otherwise pass null.
void Location::PlaceMarker(TreasureMarker& marker, ParentFrames* frames) {
    Node* n = marker.node.get();
    const Node* tile = rt.get();
    if (n == nullptr || tile == nullptr) return;
    if (frames != nullptr) {
        frames->SetWorldPosition(*n, frames->WorldPositionOf(*tile));
    } else {
        n->SetWorldPosition(tile->WorldPosition());
    }
}

// Fills `treasure` and borrows a marker for it, but on success leaves `contains` to the caller, as
// PickTreasure shows. On failure it returns false with `treasure` null.
bool Location::CreateTreasure(bool _chest, bool _crate, bool _boss, ParentFrames* _frames) {
    AreaManager* manager = AreaManager::instance;
    const Area* area = manager != nullptr ? manager->HeroArea() : nullptr;
    TreasureMarker* marker = TreasureMarkers::instance != nullptr
                                 ? TreasureMarkers::instance->GetTreasureMarker()
                                 : nullptr;
    // The final chest must stay on its tile even without a picture: the floor is finished
    // through it. Any other treasure without a marker is not made at all.
    if ((marker == nullptr && !_chest) || area == nullptr) {
        // Only a tile that claimed to hold treasure is emptied; any other kind of content keeps
        // its value.
        if (contains == Contains::treasure) contains = Contains::nothing;
        treasure = nullptr;
        return false;
    }
    if (marker != nullptr) {
        FreeMarker();
        // The marker is still hidden at this point, so this flag alone stops GetTreasureMarker
        // from handing the same one to the next tile.
        marker->assigned = true;
        PlaceMarker(*marker, _frames);
        locTreasureMarker = marker;
    }
    const Treasure* choice = ChooseTreasure(*area, _chest, _crate, _boss);
    // The marker was taken before the choice was known, so an empty pick has to give it back, or
    // the pool would be one short.
    if (choice == nullptr) {
        FreeMarker();
        if (contains == Contains::treasure) contains = Contains::nothing;
        treasure = nullptr;
        return false;
    }
    treasure = choice;
    if (Node* icon = marker != nullptr ? marker->icon.get() : nullptr) {
        if (icon->image() != nullptr) icon->image()->sprite = TreasureSprite(*choice);
    }
    return true;
}

// The spell is settled first and a marker is asked for only once the record is found, so a failed
// lookup takes nothing from the pool. As with treasure, success does not set `contains`.
bool Location::CreateSpell(ParentFrames* _frames) {
    AreaManager* manager = AreaManager::instance;
    const Area* area = manager != nullptr ? manager->HeroArea() : nullptr;
    const Area::SpellsInArea* entry =
        area != nullptr ? AreaPicks::FindSpellByWeight(area->spellsInArea) : nullptr;
    // A non-null entry implies a non-null manager, because the entry can only come from the
    // manager's area.
    const Spell* found = entry != nullptr ? manager->FindSpell(entry->spell) : nullptr;
    TreasureMarker* marker = found != nullptr && TreasureMarkers::instance != nullptr
                                 ? TreasureMarkers::instance->GetTreasureMarker()
                                 : nullptr;
    if (marker == nullptr) {
        // No spell, or no picture for it: an empty tile rather than one that can never be used.
        contains = Contains::nothing;
        spell = nullptr;
        return false;
    }
    spell = found;
    FreeMarker();
    marker->assigned = true;
    PlaceMarker(*marker, _frames);
    if (Node* icon = marker->icon.get(); icon != nullptr && icon->image() != nullptr) {
        icon->image()->sprite = found->spellSprite;
    }
    locTreasureMarker = marker;
    return true;
}

bool Location::CreateSpecialEncounter() {
    AreaManager* manager = AreaManager::instance;
    const Area* area = manager != nullptr ? manager->HeroArea() : nullptr;
    if (area == nullptr) {
        contains = Contains::nothing;
        return false;
    }
    // An unset questSlotFree callback counts as no free slot. The answer is handed to the weighted
    // pick together with the area's list.
    const bool questFree = manager->slots.questSlotFree && manager->slots.questSlotFree();
    const SpecialEncounterType type =
        AreaPicks::FindSpecialEncounterByWeight(area->specialEncounterInArea, questFree);
    const SpecialEncounter* found = manager->FindSpecialEncounter(type);
    if (found == nullptr) {
        contains = Contains::nothing;
        specialEncounter = nullptr;
        return false;
    }
    specialEncounter = found;
    // The discount is set only after the encounter's record was found, so a wizard that could not
    // be placed leaves it untouched.
    if (type == SpecialEncounterType::wizard && manager->slots.setWizardDiscount) {
        manager->slots.setWizardDiscount();
    }
    return true;
}

// Unlike treasure and spells, the key's picture is shown at once, floating. Without a free marker
// nothing changes on the tile, and the caller is not told.
void Location::CreateKey() {
    AreaManager* manager = AreaManager::instance;
    TreasureMarker* marker = TreasureMarkers::instance != nullptr
                                 ? TreasureMarkers::instance->GetTreasureMarker()
                                 : nullptr;
    if (marker == nullptr) return;
    FreeMarker();
    locTreasureMarker = marker;
    marker->assigned = true;
    PlaceMarker(*marker, nullptr);
    marker->Show(manager != nullptr ? manager->keySprite : std::string(), true);
}

void Location::PickTreasure() {
    // The pointer and its type are read up front because the rewards empty the tile, after which
    // `treasure` can no longer be relied on.
    const Treasure* picked = treasure;
    if (picked == nullptr) {
        Clear(false);
        return;
    }
    const TreasureType type = picked->treasureType;
    // The rewards empty the tile before anything else; only the chest's pick-up may put
    // something on it again, so the tile is emptied once more after a chest alone.
    bool cleared = false;
    if (RewardsManager::instance != nullptr) {
        RewardsManager::instance->PickTreasure(*this, *picked);
        cleared = type != TreasureType::chest;
    }
    if (SoundManager* sound = Sound()) {
        switch (type) {
            case TreasureType::gold:
                sound->PlaySoundPickGold();
                break;
            case TreasureType::chest:
                // The sound depends on the lock as it stands after the rewards have run, so an
                // unlock made by them would already be heard here.
                if (AreaManager::instance != nullptr &&
                    AreaManager::instance->stairsOrChestUnlocked) {
                    sound->PlaySoundPickChest();
                } else {
                    sound->PlaySoundLocationLocked();
                }
                break;
            case TreasureType::health:
                sound->PlaySoundPickPotion();
                break;
            case TreasureType::strength:
                sound->PlaySoundPickSomething();
                break;
            case TreasureType::crate:
                sound->PlaySoundPickCrate();
                break;
            default:
                sound->PlaySoundPickTreasure();
                break;
        }
    }
    if (!cleared) Clear(false);
    if (type != TreasureType::crate) return;
    // A refill needs a draw above the constant, so raising it makes refills rarer: at 0.6, an even
    // draw refills 40% of crates. All flags are false, which keeps the refill out of the chest,
    // boss and crate branches. It must come after the clearing above, which would otherwise wipe
    // the new treasure.
    if (Random::Rules().Value() > Globals::crateIsNotEmptyProbab &&
        CreateTreasure(false, false, false)) {
        contains = Contains::treasure;
        ShowLocation(0.25f, false);
    }
}

// If the stairs or final chest are already shown, the key unlocks them directly. Otherwise it
// flies to the key holder, and FinishPickingKey lights the holder up on landing. Without an icon,
// a holder or a tile node the flight is skipped and the holder is lit at once.
void Location::PickKey() {
    AreaManager* manager = AreaManager::instance;
    if (manager == nullptr) return;
    manager->keyPicked = true;
    if (SoundManager* sound = Sound()) sound->PlaySoundPickKey();
    Location* stairs = manager->stairsOrChestLocation;
    if (stairs != nullptr && stairs->state == State::shown) {
        manager->UnlockStairsOrChest(this);
    } else {
        MoveTowardsObject* icon = RewardsManager::instance != nullptr
                                      ? RewardsManager::instance->FindPickIcon()
                                      : nullptr;
        Node* holder = KeyHolder();
        if (icon != nullptr && holder != nullptr && rt) {
            // Two guards are needed: the watch tells whether this tile still exists, and the
            // serial whether the floor is still the same one. A tile can outlive its floor, so a
            // flight begun on serial 7 and landing on serial 8 is dropped. `alive` is tested
            // before any member is used.
            std::weak_ptr<const void> alive = lifetime_.Watch();
            const int serial = manager->FloorSerial();
            icon->Go(
                manager->keySprite, *rt, *holder, 1,
                [this, alive, serial](int amount) {
                    const AreaManager* now = AreaManager::instance;
                    if (alive.expired() || now == nullptr || now->FloorSerial() != serial) {
                        return;  // the floor was left while the key flew
                    }
                    FinishPickingKey(amount);
                },
                false, false, manager->KeyFlightSpeed());
        } else {
            FinishPickingKey(0);
        }
    }
    // Clearing comes last because both the unlocking and the flight are handed this tile or its
    // node first.
    Clear(false);
}

void Location::FinishPickingKey(int _amount) {
    (void)_amount;
    AreaManager* manager = AreaManager::instance;
    if (manager == nullptr) return;
    const Location* stairs = manager->stairsOrChestLocation;
    // The state is tested again because the stairs may have been uncovered while the key flew; the
    // holder is then left as it is. Unknown stairs count as not yet shown.
    if (stairs == nullptr || stairs->state != State::shown) {
        if (Node* holder = KeyHolder()) holder->SetActive(true);
    }
}

}  // namespace ashgrove
