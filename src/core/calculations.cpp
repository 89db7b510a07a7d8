/*
 * Holds the balance formulas of the game: monster values, loot, prices, level gains and artefact
 * powers. They are computed on demand from the current dungeon and floor, the player's saved
 * progress and the content records, and nothing is cached or written back. The one thing that
 * changes is the rules random stream, so adding, dropping or reordering a draw shifts the results
 * that follow. Fractional results go through Round or Trunc, and large whole amounts are computed
 * in 64 bits and clamped to int.
 */
#include "core/calculations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "combat/artefact.h"
#include "combat/monster.h"
#include "core/content.h"
#include "core/globals.h"
#include "platform/random.h"
#include "progression/equipment.h"
#include "progression/treasure.h"
#include "progression/treasure_manager_state.h"
#include "ui/equip_character.h"

namespace ashgrove {
namespace {

float D() {
    return static_cast<float>(Globals::actualDungeon);
}
float F() {
    return static_cast<float>(Globals::actualDungeonFloor);
}
RandomStream& Rng() {
    return Random::Rules();
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Float to int for a value that is already whole: out-of-range values saturate.
int SaturateToInt(float whole) {
    // Converting NaN or an out-of-range float to int is undefined in C++, so these cases are
    // caught first. The upper limit is 2^31 because a float cannot hold 2147483647 exactly; -2^31
    // does fit an int, hence the strict comparison below.
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

bool InNewDungeon() {
    return Globals::actualDungeon > Globals::playerStats.finishedDungeon;
}

// Takes hero numbers from 1; any other number gives level 0.
int HeroLevel(int hero) {
    if (hero < 1 || hero > Globals::NumberOfCharacters) return 0;
    return Globals::playerStats.level[static_cast<std::size_t>(hero - 1)];
}

const Equipment* EquipmentByIndex(int index) {
    return Content::instance != nullptr ? Content::instance->FindEquipment(index) : nullptr;
}

// A worn piece adds to artefact powers only when its addon is positive.
int WornBonus(int equipmentIndex) {
    const Equipment* piece = EquipmentByIndex(equipmentIndex);
    // Written as a negated comparison so that a NaN addon is refused too.
    if (piece == nullptr || !(piece->weaponAddonToArtefact > 0.0f)) return 0;
    return BonusToArtefacts(*piece);
}

}  // namespace

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int Calculations::Round(float x) {
    return SaturateToInt(std::nearbyint(x));
}

int Calculations::Trunc(float x) {
    return SaturateToInt(std::trunc(x));
}

const EquipCharacter& Calculations::HeroRecord(int _character) {
    // Static, because the function returns a reference that must outlive the call.
    static const EquipCharacter defaults{};
    const Content* content = Content::instance;
    if (content == nullptr || _character < 1 ||
        static_cast<std::size_t>(_character) > content->heroes.size()) {
        return defaults;
    }
    return content->heroes[static_cast<std::size_t>(_character - 1)];
}

// The middle value grows with the dungeon, plus 5 percent per floor, and the draw spreads it by a
// quarter either way. Dungeon 10, floor 4 gives 38 + 7.6 + 2.5 = 48.1, so a coefficient of 1
// yields 36 to 60 HP.
int Calculations::EnemyHP(const Monster& _monster, int, int, bool) {
    float a = D() * 3.8f;
    a = a + a * F() * 0.05f + 2.5f;
    const float hp = Rng().Range(a * 0.75f * _monster.hpCoef, a * 1.25f * _monster.hpCoef);
    // A monster with 0 HP would die untouched and make percentage hits divide by zero.
    return std::max(1, Round(hp));
}

int Calculations::EnemyStrength(const Monster& _monster, int, int, bool) {
    const int dungeon = Globals::actualDungeon;
    // The first two dungeons start from a lower base. Dungeon 2, floor 1 gives 0.85 + 1.89 = 2.74,
    // so with a coefficient of 1 the strength is 2 or 3.
    const float base = dungeon == 1 ? 0.55f : (dungeon == 2 ? 0.85f : 1.09f);
    const float s = base + (D() * 0.9f + D() * 0.9f * F() * 0.05f);
    const float r = Rng().Range(s * 0.75f * _monster.strCoef, s * 1.25f * _monster.strCoef);
    return r < 1.0f ? 1 : Round(r);
}

// The floor plays no part. Up to dungeon 3 the highest draw is 1.26, so the result is 1; dungeon
// 10 gives 2 to 4.
int Calculations::EnemyInitiative(const Monster&, int, int, bool) {
    const float a = D() * 0.3f;
    const float r = Rng().Range(a * 0.6f, a * 1.4f);
    return Round(std::max(r, 1.0f));
}

// Dungeon 4, floor 2 gives 10 + 1 + 3 = 14, so the power lies between 12 and 18.
int Calculations::BombPower() {
    float x = D() * 2.5f;
    x = x + x * F() * 0.05f + 3.0f;
    return Round(Rng().Range(x * 0.85f, x * 1.3f));
}

int Calculations::MonsterHitStrength(int _strength) {
    return _strength;
}

bool Calculations::MonsterDiedShowTreasure(const Monster& _monster) {
    // A boss returns before the draw and so does not advance the random stream.
    if (_monster.boss) return true;
    return Rng().Value() < 0.19f;
}

int Calculations::Shield() {
    // Half the dungeon number rounded down, with 2 as the least: dungeon 5 gives 2, dungeon 9
    // gives 4.
    return Globals::actualDungeon < 4 ? 2 : Globals::actualDungeon / 2;
}

// The amount is b * a * max(d, 1) * basicAmount, rounded, plus the flat c. For gold in dungeon 10
// with a draw of 1.5 and a basic amount of 1, that is 2 * 15 + 3 = 33; on floor 4 of the infinite
// dungeon b is 1.3 and it becomes 42.
int Calculations::GetTreasureAmount(const Treasure& _treasure) {
    float d = 1.0f;
    int c = 0;
    float a = 1.0f;
    float b = 1.0f;
    switch (_treasure.treasureType) {
        case TreasureType::gold:
            d = Rng().Range(1.35f, 1.65f) * D();
            c = 3;
            a = 2.0f;
            if (Globals::infiniteDungeon) b = 1.0f + F() * 0.075f;
            break;
        case TreasureType::gems:
            d = Rng().Range(0.6f, 1.2f);
            break;
        case TreasureType::health:
            d = Rng().Range(0.85f, 1.35f) * D();
            c = 3;
            break;
        case TreasureType::strength:
            // Stays below 1 up to dungeon 13, so until then the limit below makes it pay exactly
            // the basic amount.
            d = D() / 20.0f * Rng().Range(0.8f, 1.5f);
            break;
        case TreasureType::chest:
        case TreasureType::material:
        case TreasureType::crate:
            break;
    }
    const float amount = b * (a * (std::max(d, 1.0f) * static_cast<float>(_treasure.basicAmount)));
    return ClampToInt(static_cast<std::int64_t>(c) + Round(amount));
}

// A dungeon not yet finished, or the daily reward, pays five times the range of a replay. New
// dungeon 4 draws between 200 and 280; a draw of 240 pays (240 + 20) * 2 = 520. The daily reward
// counts from the dungeon after the last finished one, not the current one.
int Calculations::GoldFromChest(const Treasure*) {
    const bool daily = TreasureManagerState::dailyReward;
    const std::int64_t m = (InNewDungeon() || daily) ? 10 : 2;
    const std::int64_t n = daily
                               ? static_cast<std::int64_t>(Globals::playerStats.finishedDungeon) + 1
                               : Globals::actualDungeon;
    const int low = ClampToInt(m * n * 5);
    const int high = ClampToInt(m * n * 7);
    return ClampToInt((static_cast<std::int64_t>(Rng().Range(low, high)) + 20) * 2);
}

int Calculations::MaterialFromChest(const Treasure*) {
    if (InNewDungeon() || TreasureManagerState::dailyReward) return Rng().Range(3, 6);
    return 1;
}

int Calculations::GemsFromChest(const Treasure*) {
    // Tested first, so the daily range applies even in a new dungeon.
    if (TreasureManagerState::dailyReward) return Rng().Range(3, 5);
    if (InNewDungeon()) return Rng().Range(5, 8);
    return 1;
}

int Calculations::WatchAdInGameGold() {
    const std::int64_t d = Globals::actualDungeon;
    const int drawn = Rng().Range(ClampToInt(d * 90), ClampToInt(d * 180));
    return ClampToInt((static_cast<std::int64_t>(drawn) + 20) * 2);
}

int Calculations::BonusForGoldInaps(int _itemQuantity) {
    // Five percent per finished dungeon, fraction dropped: 1000 with 6 finished gives 300.
    // Multiplying before dividing keeps small quantities from losing the bonus too early.
    const std::int64_t bonus =
        static_cast<std::int64_t>(_itemQuantity) * Globals::playerStats.finishedDungeon * 5 / 100;
    return ClampToInt(bonus);
}

int Calculations::ExperienceForNextLevel(int _characterIndex) {
    return ClampToInt(9 * static_cast<std::int64_t>(HeroLevel(_characterIndex)) + 15);
}

int Calculations::GainPerLevelHP(int _character, int) {
    return HeroRecord(_character).HPperLevel;
}

int Calculations::GainPerLevelStrength(int _character, int _level, int _byHowMuch) {
    if (_byHowMuch <= 0) return 0;
    const std::int64_t every = HeroRecord(_character).STRraiseEachXthLevel;
    if (every <= 0) return 0;  // the loader refuses such a record
    // Multiples of `every` in [_level, _level + _byHowMuch - 1], counted without a loop.
    const auto floorDiv = [every](std::int64_t v) {
        // C++ division truncates towards zero, which would miscount below zero, so negative values
        // are rounded down by hand. With every = 3, levels 5 to 9 give 3 - 1 = 2 raises, for 6 and
        // 9.
        return v >= 0 ? v / every : -((-v + every - 1) / every);
    };
    const std::int64_t first = _level;
    const std::int64_t last = first + _byHowMuch - 1;
    return ClampToInt(floorDiv(last) - floorDiv(first - 1));
}

int Calculations::GainPerLevelInitiative(int, int) {
    return 1;
}

int Calculations::CharacterUpgradePrice(int _newLevel) {
    return ClampToInt(static_cast<std::int64_t>(_newLevel) * 100);
}

int Calculations::EquipUpgradeRequiredMaterial(const Equipment&, int _level) {
    const float next = static_cast<float>(static_cast<std::int64_t>(_level) + 1);
    // One more piece every four levels on average: level 7 needs 2 + 6 = 8. Halves round to even,
    // so level 1 needs 6 (from 6.5) and level 5 needs 8 (from 7.5).
    return Round(next * 0.25f + 6.0f);
}

int Calculations::EquipUpgradeRequiredGems(const Equipment&, int) {
    return 0;
}

int Calculations::EquipUpgradeRequiredGold(const Equipment&, int) {
    return 0;
}

int Calculations::ArtefactUpgradeRequiredGold(const Artefact& _artefact) {
    return ClampToInt(static_cast<std::int64_t>(_artefact.upgradeBasePrice) +
                      100 * (static_cast<std::int64_t>(_artefact.level()) - 1));
}

// Level 1 is the starting point at 5, so the curve is read at the level minus one. No artefact
// also gives 5.
float Calculations::ArtefactProbability(const Artefact* _artefact) {
    if (_artefact == nullptr) return 5.0f;
    const int lv = std::min(_artefact->level(), Globals::maxArtefactLevel) - 1;
    if (lv < 1) return 5.0f;
    return ArtefactProbabByLevel(lv, *_artefact);
}

float Calculations::ArtefactProbabByLevel(int _level, const Artefact& _artefact) {
    const float t = static_cast<float>(_level) / 50.0f;
    const float shape =
        Content::instance != nullptr ? Content::instance->upgradeCurve.Evaluate(t) : 0.0f;
    // With a maxProbab of 40, a curve value of 0.5 gives 25. Without content the curve counts as 0
    // and the result is 5.
    return std::clamp(shape, 0.0f, 0.99999f) * static_cast<float>(_artefact.maxProbab) + 5.0f;
}

int Calculations::ArtefactStrength(const Artefact& _artefact) {
    std::int64_t s = _artefact.defaultStrength;
    const int level = std::min(_artefact.level(), Globals::maxArtefactLevel);
    if (level > 0) s += ArtefactStrengthByLevel(level, _artefact);
    return s < 2 ? 1 : ClampToInt(s);
}

// The level part is cut, not rounded: a coefficient of 0.5 at level 5 adds 2. Worn weapon and
// shield bonuses join in only if some hero wears the artefact and it has weaponBonus set.
int Calculations::ArtefactStrengthByLevel(int _level, const Artefact& _artefact) {
    const int base = Trunc(_artefact.strengthUpgradeCoef * static_cast<float>(_level));
    const int hero = GetCharacterWithArtefact(_artefact);
    if (hero == -1 || !_artefact.weaponBonus) return base;
    const auto h = static_cast<std::size_t>(hero);
    const std::int64_t total = static_cast<std::int64_t>(base) +
                               WornBonus(Globals::playerStats.equippedWeapon[h]) +
                               WornBonus(Globals::playerStats.equippedShield[h]);
    return ClampToInt(total);
}

// Returns an array index from 0, unlike the hero numbers HeroLevel and HeroRecord take, or -1 if
// nobody wears it. The first slot is searched for all heroes before the second.
int Calculations::GetCharacterWithArtefact(const Artefact& _artefact) {
    const PlayerStats& ps = Globals::playerStats;
    for (const PerHero<std::uint8_t>* slot : {&ps.equippedArtefact1, &ps.equippedArtefact2,
                                              &ps.equippedArtefact3, &ps.equippedArtefact4}) {
        for (int h = 0; h < Globals::NumberOfCharacters; ++h) {
            if ((*slot)[static_cast<std::size_t>(h)] == _artefact.index) return h;
        }
    }
    return -1;
}

bool Calculations::PlayerAttacksFirst() {
    return Rng().Range(0, 2) == 0;
}

int Calculations::PlayerHitStrength() {
    return Globals::actualPlayersStrength;
}

int Calculations::FoundEquipment() {
    return 1;
}

// The percentage is cut to a whole number: 5 of 6 is 83 and earns two stars, 6 of 7 is 85 and
// earns three. A floor without monsters divides by 1, so no kills there give one star.
int Calculations::EvaluateNumberOfStars(int _monstersKilled, int _monstersTotal) {
    const std::int64_t total = _monstersTotal == 0 ? 1 : _monstersTotal;
    const std::int64_t p = static_cast<std::int64_t>(_monstersKilled) * 100 / total;
    if (p < 60) return 1;
    if (p > 84) return 3;
    return 2;
}

}  // namespace ashgrove
