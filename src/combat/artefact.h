#pragma once
// An authored artefact: one of the 27 powers with its trigger chance and strength, which grow
// with the artefact's level byte (PlayerStats.artefacts at index - 1; 0 = not yet found).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/calculations.h"
#include "core/globals.h"

namespace ashgrove {

enum class ArtefactPower : int {
    none = 0,
    p1_criticalStrike = 1,
    p2_reduceEnemySTR = 2,
    p3_healAfterAttack = 3,
    p4_poison = 4,
    p5_reflectAttack = 5,
    p6_fireball = 6,
    p7_stun = 7,
    p8_doubleHit = 8,
    p9_demoralize = 9,
    p10_hitMonstersAround = 10,
    p11_hitNewlyAppearedMonsters = 11,
    p12_seeingEye = 12,
    p13_gainExtraSTR = 13,
    p14_block = 14,
    p15_massAttack = 15,
    p16_heal = 16,
    malus01_poisonCloud = 17,
    spell_rage1 = 18,
    spell_rage2 = 19,
    spell_shield1 = 20,
    p17_shield = 21,
    p18_massStun = 22,
    p19_thorsHammer = 23,
    p20_lokisSpell = 24,
    p21_reincarnate = 25,
    p22_instant_death = 26,
    p23_shield_when_under = 27,
};

struct Artefact {
    int index = 0;  // identity from 1
    std::string artefaktSprite;
    std::string artefactName;
    std::string description;  // with the markers "%probab%" and "%strength%"
    ArtefactPower artefactPower = ArtefactPower::none;
    int maxProbab = 50;
    int defaultStrength = 2;
    float strengthUpgradeCoef = 1.0f;
    int coolDown = 25;
    bool triggeredByPlayer = false;
    bool countDown = false;
    int upgradeBasePrice = 200;
    bool weaponBonus = true;
    // Filled by Refresh from the formulas; -1 until then.
    float probability = -1.0f;
    int strength = -1;

    // The level byte; an index outside the loaded levels counts as 0 (locked).
    int level() const {
        const auto& levels = Globals::playerStats.artefacts;
        if (index < 1 || static_cast<std::size_t>(index) > levels.size()) return 0;
        return levels[static_cast<std::size_t>(index) - 1];
    }
    bool unlocked() const { return level() != 0; }
    void Refresh() {
        probability = Calculations::ArtefactProbability(this);
        strength = Calculations::ArtefactStrength(*this);
    }
};

}  // namespace ashgrove
