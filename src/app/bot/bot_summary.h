#pragma once
// The bot's tally over many runs: how runs ended, the floors they reached, what they gained on
// average, and how fast they went; as one JSON object or as a table for people.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/bot/bot_runner.h"

namespace ashgrove {

struct BotSummary {
    std::uint64_t seed = 0;
    int dungeon = 1;
    int hero = 0;
    bool infinite = false;
    long long runs = 0;
    long long finished = 0;
    long long died = 0;
    long long left = 0;
    std::map<int, long long> floors;  // deepest floor reached -> runs
    long long gold = 0, gems = 0, materials = 0, experience = 0;
    long long monstersKilled = 0;
    long long revives = 0;
    long long frames = 0;
    double wallSeconds = 0.0;

    void Add(const RunResult& run);
    double RunsPerSecond() const;
    double Mean(long long total) const;
    nlohmann::json ToJson() const;
    std::string ToTable() const;
};

}  // namespace ashgrove
