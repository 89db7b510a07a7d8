#pragma once
// The pool of monster figures that tiles borrow, the pool of floating numbers, the figures of
// the special encounters, the locks a living monster puts on its neighbours, and the bestiary
// bytes (which monster kinds the player has ever uncovered).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/hit_info.h"
#include "combat/monster.h"
#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/node.h"

namespace ashgrove {

class Location;
struct Treasure;

// A pooled copy of a template with the figure that stands on a tile.
struct MonsterInstance : Monster {
    NodeRef figure;  // node with the animator ("idle", triggers "hurt1" and "dead")
    // Made, handed to a tile or shown since the pool was last reset: only such a figure can
    // have left its rest pose, so the reset of a floor leaves the others (most of the pool)
    // alone. Whatever puts the figure on screen sets it.
    bool handedOut = true;
};

class MonstersManager final : public Behaviour {
  public:
    static inline MonstersManager* instance = nullptr;

    static constexpr int instancesPerBaseTemplate = 3;
    static constexpr int instancesPerTileSetTemplate = 5;

    MonstersManager(Engine& engine, Node* node);
    ~MonstersManager() override;

    NodeRef specialOfferCharacter, wizardCharacter, spriteWatchAdCharacter, questCharacter;
    std::vector<HitInfo> hitInfo;
    Color hitColor{1.0f, 0.25f, 0.2f, 1.0f};
    std::vector<Monster> monsterTemplates;  // the base list (content)
    NodeRef monstersRoot;
    // Stable addresses: tiles keep pointers to their instance.
    std::deque<MonsterInstance> monsters;

    // Builds the figure of a new instance under monstersRoot; the layout fills it.
    std::function<Node&(Node& parent, const Monster& tmpl)> buildFigure;
    // Counts a kill or a pick-up for the local quests (monster index or -1, treasure, amount).
    std::function<void(int monsterIndex, const Treasure* treasure, int amount)> evaluateQuests;

    // Start-up: the pool (3 per base template, 5 per tile-set template, in that order), and the
    // bestiary bytes loaded with room for every template plus 10.
    void Init();
    MonsterInstance& CreateMonsterInstance(const Monster& _template);
    // The first free instance of the kind (animation rewound); grows the pool when none is
    // free. Does not mark it assigned.
    MonsterInstance& GetMonsterInstance(const Monster& _template);
    // Every instance back to the pool, hidden; the encounter figures hidden.
    void ResetMonsters();
    // Locks (or unlocks) the four neighbours (row + 1), (column - 1), (column + 1), (row - 1).
    void LockUnlockLocationsAround(const Location& _location, bool _lock);
    // The first free floating number shows the hit; none when all are busy.
    void ShowHitInfo(const Location* _location, int _amount, const std::string& _text,
                     bool _largeFont, Color _color, bool _playHitPS);
    // Marks a kind as seen; writes the byte only the first time. True when it was new.
    bool RevealInBestiary(int monsterIndex);
    // Number of templates over the base list and every tile set's list.
    int TemplateCount() const;
};

}  // namespace ashgrove
