/*
 * Carries one tile through a floor, from its roll to its last tap. Generate turns the rolled
 * content into pictures and leaves the tile covered; EnableLocation makes it tappable, and
 * ShowLocation uncovers it and switches taps back on as its content needs. A tap comes in through
 * TileTap, and LocationClicked passes it to a ready artefact or to AreaManager. Taps depend on two
 * flags, the tap target on the node and eventTrigger, which may differ while a delay runs. Locks
 * save the state and the handler and put them back, and Clear empties the tile for the next roll.
 */
#include "dungeon/location.h"

#include "dungeon/area_manager.h"
#include "dungeon/area_picks.h"
#include "dungeon/location_items.h"
#include "dungeon/treasure_markers.h"
#include "platform/engine.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

// The grey tint of a covered tile: Generate puts it on, and EnableLocation takes it off while
// keeping the picture.
constexpr Color kFaded{0.5f, 0.5f, 0.5f, 1.0f};

SoundManager* Sound() {
    return SoundManager::instance;
}

// A static string, so that callers which return or keep a reference or a pointer to it do not end
// up with a dead temporary.
const std::string& NoPicture() {
    static const std::string none;
    return none;
}

}  // namespace

const char* Location::ContainsName(Contains contains) {
    // The position in the table is the enum value: 3 gives "treasure". A new kind needs its name
    // at the matching place and the bound of 12 below raised with it.
    static constexpr const char* names[] = {
        "nothing", "first", "stairsOrChest", "treasure",         "material", "monster",
        "special", "city",  "key",           "specialEncounter", "spell",    "watchAd"};
    const int i = static_cast<int>(contains);
    return i >= 0 && i < 12 ? names[i] : "unknown";
}

const char* Location::StateName(State state) {
    static constexpr const char* names[] = {"hidden", "enabled", "shown", "locked"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 4 ? names[i] : "unknown";
}

Location::Location(Engine& engine, Node& tile) : monsterLocation(engine, *this), engine_(engine) {
    rt = tile;
    buttonImage = tile;
    locationFgrImage = tile.Find("Foreground");
    lockImage = tile.Find("Lock");
    // The picture and the button have to be on the node before SetTapTarget runs, as that passes
    // over a part it does not find.
    tile.AddImage();
    Button& button = tile.AddButton();
    button.onClick = TileTap{this};
    SetTapTarget(false);
}

Location::~Location() {
    // A timed switch holds this tile's address and writes eventTrigger when its wait ends, so the
    // lifetime it is watched by must end before the tile does.
    lifetime_.End();
    // The handler holds only the tile's address, small enough to be copied with every tap
    // without an allocation: it goes with the tile, unless the node has been handed on.
    if (Node* n = rt.get(); n != nullptr && n->button() != nullptr) {
        std::function<void()>& onClick = n->button()->onClick;
        // target gives null when the handler is of another type, and the address check spots a
        // handler that belongs to another tile; both are left in place.
        if (const TileTap* tap = onClick.target<TileTap>(); tap != nullptr && tap->tile == this) {
            onClick = nullptr;
        }
    }
}

void Location::TileTap::operator()() const {
    // The second of the two gates. While a delayed switch-on is waiting, the tap target is already
    // on, so a tap gets this far and is dropped here.
    if (tile->eventTrigger) tile->LocationClicked();
}

void Location::Init() {
    isDungeon = true;
    if (Node* lock = lockImage.get(); lock != nullptr && lock->image() != nullptr) {
        // Has to be read before the first LockLoc, which may put a tile set's blocker over it;
        // LockLoc returns to this picture when there is no tile set.
        LockImageDefault = lock->image()->sprite;
    }
}

void Location::SetTapTarget(bool on) {
    Node* n = buttonImage.get();
    if (n == nullptr) return;
    Image* image = n->image();
    Button* button = n->button();
    // Most switches find both flags as they should be already (every floor's clear, every
    // reveal): then nothing is written.
    if ((image == nullptr || image->raycastTarget == on) &&
        (button == nullptr || button->interactable == on)) {
        return;
    }
    if (image != nullptr) image->raycastTarget = on;
    if (button != nullptr) button->interactable = on;
}

void Location::SetEventTrigger(bool _state, float _delay) {
    // Only the handler can be delayed. SetEventTrigger(true, 0.5f) on a visible tile turns the tap
    // target on now and the handler half a second later.
    SetTapTarget(_state);
    // Most switches are immediate: the tile's place on screen is asked only for a timed one.
    auto onScreen = [this] {
        const Node* tile = rt.get();
        return tile != nullptr && tile->ActiveInHierarchy();
    };
    // A tile that is off screen, or whose handler already has the wanted value, skips the wait.
    // Because a wait is not cancelled, switching on with 0.5 s and then off at once still ends
    // with the handler on; the tap target stays off, so AnswersTaps still says no.
    if (_delay > 0.0f && eventTrigger != _state && onScreen()) {
        // Never cancelled: when the wait ends the handler takes this value, whatever happened.
        engine_.scheduler.Steps(lifetime_.Watch()).Wait(_delay).Then([this, _state] {
            eventTrigger = _state;
        });
        return;
    }
    eventTrigger = _state;
}

void Location::SetLocationSprite(const std::string* _sprite, bool _enable, bool _faded) {
    Node* n = buttonImage.get();
    if (n == nullptr || n->image() == nullptr) return;
    Image& img = *n->image();
    if (_sprite != nullptr) img.sprite = *_sprite;
    img.enabled = _enable;
    img.color = _faded ? kFaded : Color::White();
}

void Location::ShowLocationSprite() {
    SetLocationSprite(&locationSprite, true, false);
}

void Location::EnableLocation(bool _enableEventTrigger) {
    state = State::enabled;
    SetLocationSprite(nullptr, true, false);
    SetEventTrigger(_enableEventTrigger, 0.0f);
}

void Location::LockLoc() {
    // Only active tiles that are not yet uncovered can be locked; on others the call is not
    // counted either.
    if (type != Type::active || state == State::shown) return;
    // Locks are counted, and only the first one changes the tile. After two locks, one unlock
    // brings the count to 1 and the tile stays locked.
    if (locksCount == 0) {
        if (Node* lock = lockImage.get()) {
            if (lock->image() != nullptr) {
                lock->image()->sprite = Globals::ActualTileSet != nullptr
                                            ? Globals::ActualTileSet->TileBlocker
                                            : LockImageDefault;
            }
            lock->SetActive(true);
        }
        // Both values are saved before the lines below overwrite them; saved later, they would
        // make the last unlock restore the locked state.
        lastEventTriggerEnabled = eventTrigger;
        lastState = state;
        SetEventTrigger(false, 0.0f);
        state = State::locked;
    }
    ++locksCount;
}

void Location::UnlockLoc() {
    // An unlock without a matching lock stops here; going on would put an outdated lastState and
    // handler value on the tile.
    if (type != Type::active || locksCount <= 0) return;
    if (--locksCount > 0) return;
    if (Node* lock = lockImage.get()) lock->SetActive(false);
    SetEventTrigger(lastEventTriggerEnabled, 0.0f);
    state = lastState;
}

// Gives the marker back for use by other tiles. The pointer is dropped as well, so this tile can
// no longer show or hide a marker that has since gone to another one.
void Location::FreeMarker() {
    if (locTreasureMarker == nullptr) return;
    locTreasureMarker->assigned = false;
    locTreasureMarker->ResetMotion();
    locTreasureMarker->Hide();
    locTreasureMarker = nullptr;
}

void Location::Clear(bool _clearFgrImage) {
    if (_clearFgrImage) {
        if (Node* fgr = locationFgrImage.get()) fgr->SetActive(false);
    }
    contains = Contains::nothing;
    specialEncounter = nullptr;
    // A stale treasure or spell must never survive into the tile's next use.
    treasure = nullptr;
    spell = nullptr;
    SetEventTrigger(false, 0.0f);
    monsterLocation.Reset();
    if (Node* lock = lockImage.get()) lock->SetActive(false);
    // The locks are forgotten, not undone: a later UnlockLoc finds a count of 0 and restores
    // nothing. A locked tile therefore keeps that state until something sets it anew, as Generate
    // does.
    locksCount = 0;
    FreeMarker();
}

void Location::ShowMarker(bool floating) {
    if (locTreasureMarker == nullptr) return;
    const std::string* sprite = nullptr;
    Node* icon = locTreasureMarker->icon.get();
    if (icon != nullptr && icon->image() != nullptr) sprite = &icon->image()->sprite;
    // The marker is shown with the sprite its icon already carries, so whoever filled the icon
    // decides the picture; without an icon image the name is empty.
    locTreasureMarker->Show(sprite != nullptr ? *sprite : NoPicture(), floating);
}

void Location::ShowLocation(float _eventTriggerDelay, bool _showEffect2) {
    AreaManager* area = AreaManager::instance;
    // Taps stay off from here until a content below switches them on again. The handler goes
    // off at once; the tap target only where the tile ends up without taps or where a content
    // may look at it, since most contents switch it straight back on (each switch recounts the
    // tap parts of every node above the tile).
    eventTrigger = false;
    // Only a tile uncovered from the enabled state plays the reveal effect. The starting tile
    // leaves early: no effect, and no taps.
    if (state == State::enabled) {
        if (contains == Contains::first) {
            SetTapTarget(false);
            state = State::shown;
            ShowLocationSprite();
            return;
        }
        if (area != nullptr) area->PlayRevealEffect(*this, _showEffect2);
    }
    state = State::shown;
    switch (contains) {
        case Contains::nothing:
        case Contains::first:
            SetTapTarget(false);
            ShowLocationSprite();
            break;
        case Contains::stairsOrChest:
            SetTapTarget(false);
            // The marker belongs to the chest of a final floor; ordinary stairs are shown by their
            // tile picture alone.
            if (area != nullptr && area->FinalChestFloor() && locTreasureMarker != nullptr) {
                ShowMarker(treasure != nullptr && treasure->floatAnimation);
            }
            ShowLocationSprite();
            // With the key already picked the unlocking happens on the reveal. Otherwise the tile
            // takes taps at once, and LocationClicked passes them on to the area.
            if (area != nullptr && area->keyPicked) {
                area->UnlockStairsOrChest(nullptr);
            } else {
                SetEventTrigger(true, 0.0f);
            }
            break;
        case Contains::treasure:
            ShowLocationSprite();
            if (locTreasureMarker != nullptr) {
                ShowMarker(treasure != nullptr && treasure->floatAnimation);
            }
            // For half a second after the reveal the handler stays off, so a quick second tap does
            // not reach the treasure.
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::monster:
            ShowLocationSprite();
            monsterLocation.ShowMonster();
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::key:
            // Found means uncovered here. The stairs look at keyPicked, which this reveal does not
            // set.
            if (area != nullptr) area->keyFound = true;
            ShowLocationSprite();
            ShowMarker(true);
            // The key is the one content that uses the caller's delay; the others have fixed ones.
            SetEventTrigger(true, _eventTriggerDelay);
            break;
        case Contains::specialEncounter:
            SetTapTarget(false);
            if (specialEncounter != nullptr)
                monsterLocation.ShowSpecialEncounter(*specialEncounter);
            ShowLocationSprite();
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::spell:
            SetTapTarget(false);
            ShowLocationSprite();
            // Without a marker the spell tile is left uncovered with its taps off.
            if (locTreasureMarker == nullptr) return;
            // The poison cloud fires on the reveal itself instead of waiting for a tap, so taps
            // are not switched on here.
            if (spell != nullptr && spell->spellPower == ArtefactPower::malus01_poisonCloud) {
                FireSpell();
                return;
            }
            ShowMarker(spell == nullptr || spell->floatAnimation);
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::watchAd:
            monsterLocation.ShowSpriteWatchAd();
            ShowLocationSprite();
            SetEventTrigger(true, 0.5f);
            break;
        // Material, special and city come here and take taps without a delay.
        default:
            ShowLocationSprite();
            SetEventTrigger(true, 0.0f);
            break;
    }
}

void Location::PlayClickSound() {
    SoundManager* sound = Sound();
    if (sound == nullptr) return;
    // In the enabled state the tile is still covered, so the sound hints at what is about to
    // appear. LocationClicked must therefore call this before the area evaluates the tap and may
    // change the state.
    if (state == State::enabled) {
        if (contains == Contains::watchAd) {
            sound->PlayImpSound();
        } else if (contains == Contains::specialEncounter) {
            const auto type =
                specialEncounter != nullptr ? specialEncounter->type : SpecialEncounterType::none;
            switch (type) {
                case SpecialEncounterType::specialOffer:
                    sound->PlaySoundHi();
                    break;
                case SpecialEncounterType::well:
                    sound->PlaySoundWell();
                    break;
                case SpecialEncounterType::fountain:
                    sound->PlaySoundFountain();
                    break;
                case SpecialEncounterType::wizard:
                case SpecialEncounterType::quest:
                    sound->PlaySoundWizardCough();
                    break;
                // Encounters without a case of their own, such as the two teleports, make no sound
                // here.
                default:
                    break;
            }
        } else {
            sound->PlaySoundLocationEnable();
        }
        return;
    }
    // Of the tiles no longer in the enabled state, only the stairs or chest answer with a sound,
    // which depends on whether they are unlocked.
    if (contains == Contains::stairsOrChest) {
        const bool open =
            AreaManager::instance != nullptr && AreaManager::instance->stairsOrChestUnlocked;
        if (open) {
            sound->PlaySoundLocationDefault();
        } else {
            sound->PlaySoundLocationLocked();
        }
    }
}

void Location::LocationClicked() {
    AreaManager* area = AreaManager::instance;
    if (area == nullptr) return;
    // Taken before the sound and the artefact slot run, so the tap is judged by how the tile stood
    // when it was hit. The tap that uncovers a monster does not count.
    const bool uncoveredMonster = state != State::enabled && contains == Contains::monster;
    PlayClickSound();
    if (area->slots.artefactsLocationClicked) area->slots.artefactsLocationClicked(*this);
    // A ready artefact uses up a tap on an uncovered monster: the return keeps the area from
    // evaluating the same tap as well.
    if (uncoveredMonster && area->slots.artefactReadyToFire && area->slots.artefactReadyToFire()) {
        if (area->slots.fireClickableArtefact) area->slots.fireClickableArtefact(monsterLocation);
        return;
    }
    area->EvaluateSelectedLocation(*this);
}

void Location::Generate(const Area& _area, const FloorPictures& _pictures, bool _dungeon,
                        ParentFrames* _frames) {
    (void)_dungeon;
    AreaManager* manager = AreaManager::instance;
    // Only the stairs take their picture from the tile set: the other tiles never look it up.
    auto tileSetOf = [manager]() -> const TileSet* {
        return manager != nullptr ? manager->TileSetOf(Globals::actualDungeon) : nullptr;
    };
    auto floorPicture = [&]() -> const std::string& {
        const std::string* picked = _pictures.Floor();
        return picked != nullptr ? *picked : NoPicture();
    };
    state = State::hidden;
    lastState = State::hidden;
    lastEventTriggerEnabled = false;
    // Relies on contains having been rolled already, and chooses the picture the tile will show
    // once uncovered.
    switch (contains) {
        case Contains::first: {
            const TileSet* tileSet = tileSetOf();
            locationSprite = tileSet != nullptr ? tileSet->StairsUp : _area.stairsUp;
            break;
        }
        case Contains::stairsOrChest:
            if (manager != nullptr && manager->FinalChestFloor()) {
                locationSprite = floorPicture();
                CreateTreasure(true, false, false, _frames);
            } else {
                const TileSet* tileSet = tileSetOf();
                locationSprite =
                    tileSet != nullptr ? tileSet->StairsDownLocked : _area.stairsDownLocked;
            }
            break;
        case Contains::treasure:
            // This may turn the tile into nothing when no marker is free. The floor picture is set
            // afterwards either way, so such a tile still uncovers as plain floor.
            CreateTreasure(false, true, false, _frames);
            locationSprite = floorPicture();
            break;
        case Contains::specialEncounter:
            CreateSpecialEncounter();
            locationSprite = floorPicture();
            break;
        case Contains::spell:
            CreateSpell(_frames);
            locationSprite = floorPicture();
            break;
        default:
            locationSprite = floorPicture();
            break;
    }
    const std::string* covered = _pictures.Covered();
    // A missing cover is passed as an empty name and not as null, because null would keep the
    // picture left from the tile's previous use.
    SetLocationSprite(covered != nullptr ? covered : &NoPicture(), true, true);
}

// Hands the tile to the slot that matches its encounter; an empty slot is skipped, as calling it
// would throw. The two teleports share one window, which also receives the encounter and can tell
// them apart by its type.
void Location::ShowSpecialEncounter() {
    AreaManager* manager = AreaManager::instance;
    if (manager == nullptr || specialEncounter == nullptr) return;
    const DungeonSlots& s = manager->slots;
    auto run = [this](const std::function<void(Location&)>& slot) {
        if (slot) slot(*this);
    };
    switch (specialEncounter->type) {
        case SpecialEncounterType::specialOffer:
            run(s.showSpecialOffer);
            break;
        case SpecialEncounterType::wizard:
            run(s.showWizard);
            break;
        case SpecialEncounterType::well:
            run(s.showWell);
            break;
        case SpecialEncounterType::fountain:
            run(s.drinkFromFountain);
            break;
        case SpecialEncounterType::quest:
            run(s.showNewQuest);
            break;
        case SpecialEncounterType::teleport2floors:
        case SpecialEncounterType::teleportToBottom:
            if (s.showTeleportWindow) s.showTeleportWindow(*this, *specialEncounter);
            break;
        default:
            break;
    }
}

}  // namespace ashgrove
