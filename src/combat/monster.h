#pragma once
// An authored monster kind: a template in the base list or a tile set's list, and the copy that
// a tile borrows from the pool. The formulas read strCoef and hpCoef; the pick reads weight.
#include <string>

namespace ashgrove {

struct Monster {
    int monsterIndex = 1;  // identity of the kind, from 1; indexes the bestiary bytes
    std::string monsterSprite;
    std::string monsterName;
    std::string animator;  // the figure's animation set
    std::string attackAnimationName;
    int minDungeon = 1;
    bool assigned = false;  // run-time: this instance stands on a tile
    float strCoef = 1.0f;
    float hpCoef = 1.0f;
    int weight = 100;
    bool boss = false;
};

}  // namespace ashgrove
