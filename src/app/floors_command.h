#pragma once
// "ashgrove floors ...": rolls floors through the game's own floor set-up on the headless
// backend and prints one JSON object per floor, for balancing and for checking the floor rules.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ashgrove {

class AreaManager;
class MonstersManager;
struct Content;
class DungeonObjects;

// A headless scene with the monster pool and the dungeon, to roll floors outside a game.
// Installs `content` as Content::instance and resets the shared game state; one at a time.
class FloorRoller {
  public:
    FloorRoller(const Content& content, int hero);
    ~FloorRoller();
    FloorRoller(const FloorRoller&) = delete;
    FloorRoller& operator=(const FloorRoller&) = delete;

    // Sets the run to the dungeon and floor and rolls it with AreaManager::PlayDungeon.
    void Roll(int dungeon, int floor, bool infinite);
    AreaManager& manager() const { return *manager_; }

    bool adsReady = false;

  private:
    Engine engine_;
    AreaManager* manager_ = nullptr;
};

// The rolled floor as one JSON object on one line.
std::string FloorJson(const AreaManager& manager);

// args are the words after "floors":
//   --seed S --count N --dungeon D [--floor F] [--infinite] [--ads-ready] [--hero H]
// Without --floor the floors follow one another as in a run (1 to 10 again and again in a
// normal dungeon, 1, 2, 3, ... in the infinite one). Returns 0 on success, 1 when the content
// cannot be used (one line on err), 2 for a usage error.
int RunFloorsCommand(const std::vector<std::string>& args, const std::string& contentDir,
                     std::ostream& out, std::ostream& err);

}  // namespace ashgrove
