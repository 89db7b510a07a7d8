#pragma once
// Every formula of the game: monster values, spell power, treasure amounts, chest rewards,
// experience and level-up gains, upgrade prices, artefact chances and strengths. Fractions are
// 32-bit floats in the written order; draws come from Random::Rules() in the written order.
namespace ashgrove {

struct Monster;
struct Treasure;
struct Equipment;
struct Artefact;
struct EquipCharacter;

class Calculations {
  public:
    // Monsters and spells. Row, column and boss flag do not enter the results.
    static int EnemyHP(const Monster& _monster, int _areaRow, int _areaColumn, bool _boss);
    static int EnemyStrength(const Monster& _monster, int _areaRow, int _areaColumn, bool _boss);
    static int EnemyInitiative(const Monster& _monster, int _areaRow, int _areaColumn, bool _boss);
    static int BombPower();
    static int MonsterHitStrength(int _strength);
    static bool MonsterDiedShowTreasure(const Monster& _monster);
    static int Shield();

    // Treasure and rewards. The chest formulas read TreasureManagerState::dailyReward.
    static int GetTreasureAmount(const Treasure& _treasure);
    static int GoldFromChest(const Treasure* _goldTreasure = nullptr);
    static int MaterialFromChest(const Treasure* _material = nullptr);
    static int GemsFromChest(const Treasure* _gem = nullptr);
    static int WatchAdInGameGold();
    static int BonusForGoldInaps(int _itemQuantity);

    // Hero progression; heroes are numbered 1 to 5.
    static int ExperienceForNextLevel(int _characterIndex);
    static int GainPerLevelHP(int _character, int _level);
    static int GainPerLevelStrength(int _character, int _level, int _byHowMuch);
    static int GainPerLevelInitiative(int _character, int _level);
    static int CharacterUpgradePrice(int _newLevel);

    // Equipment and artefacts.
    static int EquipUpgradeRequiredMaterial(const Equipment& _equipment, int _level);
    static int EquipUpgradeRequiredGems(const Equipment& _equipment, int _level);
    static int EquipUpgradeRequiredGold(const Equipment& _equipment, int _level);
    static int ArtefactUpgradeRequiredGold(const Artefact& _artefact);
    static float ArtefactProbability(const Artefact* _artefact);
    static float ArtefactProbabByLevel(int _level, const Artefact& _artefact);
    static int ArtefactStrength(const Artefact& _artefact);
    static int ArtefactStrengthByLevel(int _level, const Artefact& _artefact);
    static int GetCharacterWithArtefact(const Artefact& _artefact);

    // Formulas kept for completeness; nothing in the game calls them.
    static bool PlayerAttacksFirst();
    static int PlayerHitStrength();
    static int FoundEquipment();
    static int EvaluateNumberOfStars(int _monstersKilled, int _monstersTotal);

    // Round half to even on a float, clamped to the int range (NaN gives 0).
    static int Round(float x);
    // The fraction dropped toward zero, clamped to the int range (NaN gives 0).
    static int Trunc(float x);
    // The hero record of hero 1 to 5 from Content::instance; the record's defaults when there
    // is no content or no such hero.
    static const EquipCharacter& HeroRecord(int _character);
};

}  // namespace ashgrove
