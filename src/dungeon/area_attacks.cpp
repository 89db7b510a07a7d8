// The floor-wide operations of the artefact powers and the bomb spell: hits on every shown
// monster, around a tile or along its row and column, stuns and drains, and the seeing eye.
#include <cstdlib>

#include "combat/artefact.h"
#include "combat/monster_location.h"
#include "combat/monsters_manager.h"
#include "core/calculations.h"
#include "core/game_manager.h"
#include "dungeon/area_manager.h"
#include "dungeon/location.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

namespace {

constexpr const char* kStrengthDrainText = "    strength drain";
constexpr int kMassStunTurns = 2;

// A starting HP of 0 would divide by nothing; such a monster counts as having 1.
float StartingHP(const MonsterLocation& m) {
    return static_cast<float>(m.monsterInitialHP > 0 ? m.monsterInitialHP : 1);
}

// The monster's own death check is the callback, as for every power's hit.
void HitFor(MonsterLocation& m, float percent) {
    // The callback keeps this pointer, so the MonsterLocation must still exist when WasHit runs
    // it.
    MonsterLocation* self = &m;
    m.WasHit(
        false, [self] { self->FinishAttackOnMonster(); }, false, percent);
}

void BlockInput() {
    if (GameManager::instance) GameManager::instance->DisableInput();
}
void AllowInput() {
    if (GameManager::instance) GameManager::instance->EnableInput();
}

// Visits the grid row by row, skipping empty cells. The filter is applied just before each action,
// so a monster that an earlier action has already brought to 0 HP is passed over. The area is
// const, but its tiles are reached through pointers and may be changed by the action.
template <typename F>
void ForEachShownMonster(const AreaManager& area, F&& action) {
    for (const auto& row : area.hexaTiles) {
        for (const auto& tile : row) {
            if (tile != nullptr && AreaManager::IsShownMonster(*tile)) action(*tile);
        }
    }
}

int ArtefactStrength(const Artefact& a) {
    return a.strength;
}

}  // namespace

// The common target filter of the floor-wide powers: a living monster on a revealed tile. Hidden
// monsters and those at 0 HP are left alone.
bool AreaManager::IsShownMonster(const Location& _location) {
    return _location.contains == Location::Contains::monster &&
           _location.monsterLocation.monster != nullptr &&
           _location.monsterLocation.monsterHP > 0 && _location.state == Location::State::shown;
}

// Without an artefact, _strength is already the percentage to hit with. With one, _strength is
// ignored and the artefact's own strength is converted per monster. Powers other than mass attack
// and poison hit nothing, and poison reaches only monsters already poisoned.
void AreaManager::HitAllMOnsters(int _strength, const Artefact* _artefact) {
    BlockInput();
    ForEachShownMonster(*this, [&](Location& tile) {
        MonsterLocation& m = tile.monsterLocation;
        if (_artefact == nullptr) {
            HitFor(m, static_cast<float>(_strength));
        } else if (_artefact->artefactPower == ArtefactPower::p15_massAttack) {
            const float s = static_cast<float>(ArtefactStrength(*_artefact));
            // Turns strength into a percentage of starting HP, plus 1 so that a small strength
            // against a large HP still gives a hit: strength 30 against 200 HP gives 15 + 1 = 16.
            HitFor(m, static_cast<float>(Calculations::Round(s / StartingHP(m) * 100.0f) + 1));
        } else if (_artefact->artefactPower == ArtefactPower::p4_poison && m.poisoned()) {
            // Same conversion without the extra 1: strength 20 against 200 HP gives 10.
            const float s = static_cast<float>(ArtefactStrength(*_artefact));
            HitFor(m, static_cast<float>(Calculations::Round(s * 100.0f / StartingHP(m))));
        }
    });
    AllowInput();
}

// Reaches the block of five by five tiles centred on _location, leaving out the centre itself.
// Distance is taken separately in rows and columns, so diagonal tiles count as near as straight
// ones.
void AreaManager::HitMonstersAround(const Location& _location, int _strength) {
    std::vector<Location*> targets;
    ForEachShownMonster(*this, [&](Location& tile) {
        const int dr = std::abs(tile.row - _location.row);
        const int dc = std::abs(tile.column - _location.column);
        if (&tile == &_location || dr > 2 || dc > 2) return;
        targets.push_back(&tile);
    });
    // The hits are chosen before any lands, so a death on the way does not change the set.
    for (Location* tile : targets) {
        MonsterLocation& m = tile->monsterLocation;
        const int dr = std::abs(tile->row - _location.row);
        const int dc = std::abs(tile->column - _location.column);
        // The outer ring, two rows or columns away, takes half of what the inner ring takes. With
        // strength 40 against 100 HP, an adjacent monster gets 20 + 1 = 21 percent and one in the
        // outer ring 10 + 1 = 11.
        const float scale = (dr == 2 || dc == 2) ? 50.0f : 100.0f;
        const float p = static_cast<float>(_strength) * 0.5f / StartingHP(m) * scale;
        HitFor(m, static_cast<float>(Calculations::Round(p) + 1));
    }
}

void AreaManager::HitMonstersInLine(const Location& _location, const Artefact* /*_artefact*/,
                                    float _strengthKoef) {
    BlockInput();
    // The coefficient is used as the percentage itself, so starting HP plays no part and each
    // monster in line gets the same figure.
    const float percent = static_cast<float>(Calculations::Round(_strengthKoef));
    ForEachShownMonster(*this, [&](Location& tile) {
        if (&tile == &_location) return;
        // A tile is skipped only when both differ; sharing either the row or the column is enough,
        // at any distance.
        if (tile.row != _location.row && tile.column != _location.column) return;
        HitFor(tile.monsterLocation, percent);
    });
    AllowInput();
}

// _type selects the effect on each shown monster: 3 stuns, 2 drains strength, 1 counts a running
// stun down by one turn. Any other value changes no monster.
void AreaManager::DoSomethingWithAllEnemies(const Artefact* _artefact, int _type,
                                            MonsterLocation* /*_monster*/) {
    ForEachShownMonster(*this, [&](Location& tile) {
        MonsterLocation& m = tile.monsterLocation;
        switch (_type) {
            case 3:
                // A stun still running is neither renewed nor lengthened, and the sound plays only
                // for monsters newly stunned.
                if (m.stunnedFor() <= 0) {
                    m.SetStunnedFor(kMassStunTurns);
                    if (SoundManager::instance) SoundManager::instance->PlaySoundArtefactFired();
                }
                break;
            case 2: {
                const int drain = _artefact != nullptr ? ArtefactStrength(*_artefact) : 0;
                // Strength never drops below 1: 5 drained by 3 leaves 2, drained by 7 leaves 1.
                // Without an artefact the drain is 0, though the text still appears.
                m.monsterStrength = m.monsterStrength - drain < 1 ? 1 : m.monsterStrength - drain;
                m.RefreshStats(true, true);
                if (MonstersManager* mm = MonstersManager::instance) {
                    mm->ShowHitInfo(&tile, 0, kStrengthDrainText, false, Color::White(), false);
                }
                break;
            }
            case 1:
                if (m.stunnedFor() > 0) m.SetStunnedFor(m.stunnedFor() - 1);
                break;
            default:
                break;
        }
    });
    AllowInput();
}

void AreaManager::ShowHideEnemies(bool _show) {
    for (const auto& row : hexaTiles) {
        for (const auto& tile : row) {
            if (tile == nullptr || tile->contains != Location::Contains::monster) continue;
            if (tile->monsterLocation.monster == nullptr) continue;
            // Only monsters on tiles not yet shown have their shadow switched, for hiding as well
            // as showing. Unlike the target filter above, HP is not looked at.
            if (tile->state == Location::State::shown) continue;
            tile->monsterLocation.ShowMonstersShadow(_show);
        }
    }
}

}  // namespace ashgrove
