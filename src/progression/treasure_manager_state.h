#pragma once
// The one chest flag that the chest formulas read before the chest window exists as a class:
// true while the open chest is the daily chest. The treasure manager sets it when it opens a
// chest (TreasureManager.dailyReward is this flag).
namespace ashgrove {

struct TreasureManagerState {
    static inline bool dailyReward = false;
};

}  // namespace ashgrove
