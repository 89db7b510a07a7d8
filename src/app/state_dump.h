#pragma once
// The `state` line of the automation harness: the progress record by its field names, the run
// state of the shared game state, and which top-level windows are shown.
#include <nlohmann/json.hpp>

#include "core/player_stats.h"

namespace ashgrove {

class Engine;

nlohmann::json PlayerStatsToJson(const PlayerStats& stats);
nlohmann::json RunStateToJson();
// Every node tagged "window", by name: true when it is shown.
nlohmann::json WindowsToJson(Engine& engine);
// The texts of every shown window, by window and then by the text's path inside it.
nlohmann::json WindowTextsToJson(Engine& engine);
// The floor, the fight and the hero's run values while the game scene holds them.
nlohmann::json RunToJson();
nlohmann::json StateToJson(Engine& engine);

}  // namespace ashgrove
