#pragma once
// The one place where gold, gems, materials, owned equipment and the hero's run HP and
// strength change, gains and payments alike (a payment is a negative amount): each operation
// keeps the lifetime statistics, saves at once and redraws the HUD. Also pays out a treasure
// tile with its flying icon.
#include <functional>
#include <string>
#include <vector>

#include "combat/hit_info.h"
#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

class Location;
class MoveTowardsObject;
struct Treasure;
struct Equipment;

class RewardsManager final : public Behaviour {
  public:
    static inline RewardsManager* instance = nullptr;

    // 10 tiles a second.
    static constexpr float pickIconSpeed = 10.0f * kSceneUnit;

    RewardsManager(Engine& engine, Node* node);
    ~RewardsManager() override;

    std::vector<MoveTowardsObject*> pickTreasureIcons;  // free while hidden
    NodeRef HealPS;                                     // node with particles

    // Counts a pick-up for the local quests (monster index -1, the treasure, amount 1).
    std::function<void(int monsterIndex, const Treasure* treasure, int amount)> evaluateQuests;
    // Opens the chest window for a chest found on a tile (the chest issue fills it).
    std::function<void(Location& tile, const Treasure& chest)> pickChest;

    void PickTreasure(Location& _location, const Treasure& _treasure);
    void RewardGold(int _amount);
    void RewardGems(const Treasure& _treasure, int _amount);
    void RewardMaterials(const Treasure& _treasure, int _amount);
    void RewardEquipment(const Equipment& _equipment);
    void RewardHP(int _amount);
    void RewardStrength(int _amount);

    void RefreshGold(bool _animate);
    void RefreshGems(bool _animate);
    void RefreshHP(bool _animate);
    void RefreshStrength(bool _animate);
    void RefreshLevel(bool _animate);
    void RefreshExp();
    void RefreshAll(bool _animate);

    MoveTowardsObject* FindPickIcon() const;

    // The second HP text: base HP, and " + <color=#0F0>armour</color>" when there is armour.
    static std::string BaseHPText(int baseHP, int armour);
    // The same text, written over `text`.
    static void WriteBaseHPText(std::string& text, int baseHP, int armour);
    // Sets a HUD value; with `_animate` its pulse (an animator state "pulse") plays.
    static void SetStatText(const NodeRef& stat, const std::string& value, bool _animate);
};

}  // namespace ashgrove
