/*
 * Adds up the results of many bot runs and turns the totals into a JSON object or a text table.
 * Add takes one run's result at a time and keeps plain sums; averages and the rate are worked out
 * when a report is asked for. The caller sets the seed, dungeon, hero and wall time itself, and
 * the rate reads 0 until the wall time is set.
 */
#include "app/bot/bot_summary.h"

#include <cstdio>
#include <sstream>

namespace ashgrove {
namespace {

// Fixed(12.34, 1) gives 12.3; snprintf cuts a longer text at 63 characters to stay within the
// buffer.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

void BotSummary::Add(const RunResult& run) {
    ++runs;
    switch (run.outcome) {
        case RunOutcome::finished:
            ++finished;
            break;
        case RunOutcome::died:
            ++died;
            break;
        case RunOutcome::left:
            ++left;
            break;
    }
    // operator[] starts a new floor at 0, so the map holds only floors on which at least one run
    // ended.
    ++floors[run.floor];
    gold += run.gold;
    gems += run.gems;
    materials += run.materials;
    experience += run.experience;
    monstersKilled += run.monstersKilled;
    revives += run.revives;
    frames += run.frames;
}

double BotSummary::RunsPerSecond() const {
    return wallSeconds > 0.0 ? static_cast<double>(runs) / wallSeconds : 0.0;
}

// A total of 7 over 2 runs gives 3.5; before the first run the mean is 0, which avoids a division
// by zero.
double BotSummary::Mean(long long total) const {
    return runs > 0 ? static_cast<double>(total) / static_cast<double>(runs) : 0.0;
}

nlohmann::json BotSummary::ToJson() const {
    nlohmann::json histogram = nlohmann::json::object();
    // JSON keys are strings, so the floors come out in text order, with 10 before 2.
    for (const auto& [floor, count] : floors) histogram[std::to_string(floor)] = count;
    return {{"runs", runs},
            {"finished", finished},
            {"died", died},
            {"left", left},
            {"floors", histogram},
            {"gold_per_run", Mean(gold)},
            {"gems_per_run", Mean(gems)},
            {"materials_per_run", Mean(materials)},
            {"experience_per_run", Mean(experience)},
            {"monsters_killed", monstersKilled},
            {"revives", revives},
            {"frames_per_run", Mean(frames)},
            {"seed", seed},
            {"dungeon", dungeon},
            {"hero", hero},
            {"infinite", infinite},
            {"wall_seconds", wallSeconds},
            {"runs_per_second", RunsPerSecond()}};
}

std::string BotSummary::ToTable() const {
    std::ostringstream out;
    out << "bot: seed " << seed << ", " << (infinite ? "endless dungeon " : "dungeon ") << dungeon
        << ", hero " << (hero == 0 ? std::string("as saved") : std::to_string(hero)) << "\n"
        << "  runs               " << runs << "\n"
        << "  finished           " << finished << "  (reached the final chest)\n"
        << "  died               " << died << "\n"
        << "  left               " << left << "\n"
        << "  floors reached\n";
    for (const auto& [floor, count] : floors) {
        // One space less from floor 10 on keeps the counts in one column up to floor 99.
        out << "    floor " << floor << (floor < 10 ? "   " : "  ") << count << "\n";
    }
    out << "  per run (mean)\n"
        << "    gold             " << Fixed(Mean(gold), 2) << "\n"
        << "    gems             " << Fixed(Mean(gems), 2) << "\n"
        << "    materials        " << Fixed(Mean(materials), 2) << "\n"
        << "    experience       " << Fixed(Mean(experience), 2) << "\n"
        << "    frames           " << Fixed(Mean(frames), 0) << "\n"
        << "  monsters killed    " << monstersKilled << "\n"
        << "  revives for gems   " << revives << "\n"
        << "  wall time          " << Fixed(wallSeconds, 3) << " s\n"
        << "  runs per second    " << Fixed(RunsPerSecond(), 1) << "\n";
    return out.str();
}

}  // namespace ashgrove
