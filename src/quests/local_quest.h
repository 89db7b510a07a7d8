#pragma once
// The stored record of one local quest: a timed task to kill or collect a number of one kind.
// Its members are kept in the order the save writes them.
#include "platform/date_time.h"

namespace ashgrove {

enum class LocalQuestType : int { kill = 0, collect = 1 };

struct LocalQuest {
    // The quest manager draws the type (kill or collect, one half each) when it makes a quest.
    LocalQuestType type = LocalQuestType::kill;
    bool _active = false;
    DateTime _expires = DateTime::MinValue();  // local time at which the quest runs out
    int _monsterToKillIndex = -1;
    int _treasureToCollectIndex = -1;
    int _amount = 0;
    int _completed = 0;
    int _rewardIndex = -1;
    int _rewardAmount = 0;

    bool active() const { return _active; }
    DateTime expires() const { return _expires; }

    friend bool operator==(const LocalQuest& a, const LocalQuest& b) {
        return a.type == b.type && a._active == b._active && a._expires == b._expires &&
               a._expires.kind == b._expires.kind &&
               a._monsterToKillIndex == b._monsterToKillIndex &&
               a._treasureToCollectIndex == b._treasureToCollectIndex && a._amount == b._amount &&
               a._completed == b._completed && a._rewardIndex == b._rewardIndex &&
               a._rewardAmount == b._rewardAmount;
    }
};

}  // namespace ashgrove
