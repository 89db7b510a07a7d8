// Reward operations, the pay-out of treasure tiles and the HUD values.
#include "progression/rewards_manager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/calculations.h"
#include "core/content.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "core/object_links.h"
#include "dungeon/location.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "progression/equipment.h"
#include "progression/treasure.h"
#include "ui/motion/moves.h"
#include "ui/motion/particles.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

namespace {

constexpr const char* kMaterialsKey = "Materials";
constexpr const char* kEquipmentLevelsKey = "EquipmentLevels";

// Turns the hero number, which counts from 1, into an array index: 3 gives 2. A number outside 1
// to NumberOfHeroes falls back to the first hero, so the per-hero arrays are not read out of
// range.
int HeroSlot() {
    const int h = Globals::playerStats.selectedChar;
    return h >= 1 && h <= NumberOfHeroes ? h - 1 : 0;
}

// Adds to element index - 1, growing the array when a kind lies beyond it.
void AddAt(std::vector<int>& values, int index, int amount) {
    // Kinds count from 1, so an index of 0 or less has no element and its amount is dropped.
    if (index < 1) return;
    const auto at = static_cast<std::size_t>(index) - 1;
    // Index 5 on an array of 3 grows it to 5 elements; the new ones start at 0 before the amount
    // is added.
    if (values.size() <= at) values.resize(at + 1, 0);
    values[at] += amount;
}

// A negative amount is spending and is counted as a positive total, so neither counter ever goes
// down for a normal amount. Callers open a store batch first, which puts this save and that of the
// changed items into one commit.
void CountResources(int amount) {
    PlayerStats& ps = Globals::playerStats;
    if (amount <= 0) {
        ps.totalRecourcesSpent += -amount;
    } else {
        ps.totalRecourcesCollected += amount;
    }
    LoadSave::SaveStatistics(true);
}

// Gives the number of entries to save: the larger of the highest authored index and the array's
// size. Call it after AddAt, so that an element just added beyond the authored kinds is counted.
// Without content the array's size alone decides.
int HighestMaterialIndex() {
    int highest = 0;
    if (const Content* c = Content::instance) {
        for (const Treasure* t : c->materials) {
            if (t != nullptr) highest = std::max(highest, t->index);
        }
    }
    return std::max(highest, static_cast<int>(Globals::playerStats.materials.size()));
}

// Works as HighestMaterialIndex does, for the equipment levels: a stored level beyond the authored
// pieces still counts.
int HighestEquipmentIndex() {
    int highest = 0;
    if (const Content* c = Content::instance) {
        for (const Equipment& e : c->equipment) highest = std::max(highest, e.index);
    }
    return std::max(highest, static_cast<int>(Globals::playerStats.equipmentLevels.size()));
}

// Taking a pointer to member lets one function serve each HUD group. The result points into the
// current ObjectLinks, so use it at once and do not keep it.
const std::vector<NodeRef>* Group(std::vector<NodeRef> ObjectLinks::*group) {
    return ObjectLinks::instance ? &(ObjectLinks::instance->*group) : nullptr;
}

// A HUD text part is made on its first write; the many later writes (a number changes on
// nearly every reward) find it without the checks of adding one.
Text& HudText(Node& n) {
    Text* text = n.text();
    return text != nullptr ? *text : n.AddText();
}

void Pulse(Node& n, bool animate) {
    static const std::string pulse = "pulse";
    // Play leaves an animator without that state alone.
    if (Animator* anim = n.animator(); animate && anim != nullptr) anim->Play(pulse);
}

// A HUD number mostly keeps its count of digits from one write to the next: such a text is
// overwritten in place.
void Overwrite(std::string& text, const char* from, const char* end) {
    const auto n = static_cast<std::size_t>(end - from);
    if (text.size() == n) {
        std::memcpy(text.data(), from, n);
    } else {
        text.assign(from, n);
    }
}

// Writes `text` so that it ends just before `end`; returns where it starts.
char* WriteLiteral(std::string_view text, char* end) {
    // Nothing checks the room before `end`: the caller's buffer has to be large enough for all the
    // parts written into it. No terminating zero is written, so the text is bounded by the two
    // pointers alone.
    char* at = end - text.size();
    std::memcpy(at, text.data(), text.size());
    return at;
}

void SetStatNumber(const NodeRef& stat, int value, bool animate) {
    Node* n = stat.get();
    if (n == nullptr) return;
    char buffer[Helpers::kNumberTextSize];
    char* end = buffer + sizeof(buffer);
    // WriteNumber fills the buffer backwards from `end` and returns the first character, so the
    // digits run from there to `end`.
    Overwrite(HudText(*n).text, Helpers::WriteNumber(value, end), end);
    Pulse(*n, animate);
}

void SetGroup(std::vector<NodeRef> ObjectLinks::*group, int value, bool animate) {
    if (const auto* texts = Group(group)) {
        for (const NodeRef& text : *texts) SetStatNumber(text, value, animate);
    }
}

// The HUD node that a picked icon flies to. Null when there are no links, the group is empty or
// its first node is gone; the caller then goes without the flight.
Node* FirstOf(std::vector<NodeRef> ObjectLinks::*group) {
    const auto* texts = Group(group);
    return texts != nullptr && !texts->empty() ? texts->front().get() : nullptr;
}

void PlayAtTile(const ParticlePool& pool, const Location& tile) {
    if (const Node* at = tile.rt.get()) ParticlesManager::PlayParticle(pool, at->WorldPosition());
}

}  // namespace

RewardsManager::RewardsManager(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    instance = this;
}

RewardsManager::~RewardsManager() {
    // A manager built later may have taken over the instance pointer, and destroying the older one
    // must not clear it.
    if (instance == this) instance = nullptr;
}

void RewardsManager::SetStatText(const NodeRef& stat, const std::string& value, bool _animate) {
    Node* n = stat.get();
    if (n == nullptr) return;
    HudText(*n).text = value;
    Pulse(*n, _animate);
}

std::string RewardsManager::BaseHPText(int baseHP, int armour) {
    std::string text;
    WriteBaseHPText(text, baseHP, armour);
    return text;
}

void RewardsManager::WriteBaseHPText(std::string& text, int baseHP, int armour) {
    // Composed from the right in one buffer, so that the text is written once.
    char buffer[2 * Helpers::kNumberTextSize + 32];
    char* end = buffer + sizeof(buffer);
    char* at = end;
    // Base HP 120 with armour 15 gives "120 + <color=#0F0>15</color>"; without armour it is just
    // "120". The two literals take 23 characters, which the 32 spare ones in the buffer cover
    // along with the two numbers.
    if (armour > 0) {
        at = WriteLiteral("</color>", at);
        at = Helpers::WriteNumber(armour, at);
        at = WriteLiteral(" + <color=#0F0>", at);
    }
    Overwrite(text, Helpers::WriteNumber(baseHP, at), end);
}

// An icon is free while the node it moves is itself switched off; the state of its parents does
// not matter. An icon with no separate moved node is judged by its own node. Null means that all
// are in flight, and PickTreasure then pays without one.
MoveTowardsObject* RewardsManager::FindPickIcon() const {
    for (MoveTowardsObject* icon : pickTreasureIcons) {
        if (icon == nullptr) continue;
        const Node* moved = icon->movedTransform.get();
        if (moved == nullptr) moved = icon->node();
        if (moved != nullptr && !moved->ActiveSelf()) return icon;
    }
    return nullptr;
}

void RewardsManager::PickTreasure(Location& _location, const Treasure& _treasure) {
    _location.Clear(false);
    const int amount = Calculations::GetTreasureAmount(_treasure);
    MoveTowardsObject* icon = FindPickIcon();
    const TreasureType type = _treasure.treasureType;
    // An amount of 1 shows no number over the tile, and a chest shows none whatever its amount.
    if (amount != 1 && type != TreasureType::chest && MonstersManager::instance) {
        MonstersManager::instance->ShowHitInfo(&_location, -amount, "", true, Color::White(),
                                               false);
    }
    const Node* from = _location.rt.get();
    const std::string& sprite = TreasureSprite(_treasure);
    // Sends the free icon from the tile to the HUD and hands it the pay-out to run on arrival.
    // False means that no flight started and the callback was dropped, so the caller has to pay by
    // itself.
    auto fly = [&](Node* to, std::function<void(int)> onArrival) {
        if (icon == nullptr || from == nullptr || to == nullptr) return false;
        icon->Go(sprite, *from, *to, amount, std::move(onArrival), true, true, pickIconSpeed);
        return true;
    };
    switch (type) {
        case TreasureType::gold:
            // Gold, health and strength are paid by one path only: the arrival callback when the
            // icon flies, or the direct call when it does not. The callback holds a pointer to
            // this manager, which therefore has to outlive the flight.
            if (!fly(FirstOf(&ObjectLinks::goldIconsText), [this](int v) { RewardGold(v); })) {
                RewardGold(amount);
            }
            break;
        case TreasureType::health:
            if (!fly(FirstOf(&ObjectLinks::HPIconsText), [this](int v) { RewardHP(v); })) {
                RewardHP(amount);
            }
            break;
        case TreasureType::strength:
            if (!fly(FirstOf(&ObjectLinks::strengthIconsText),
                     [this](int v) { RewardStrength(v); })) {
                RewardStrength(amount);
            }
            break;
        case TreasureType::gems:
            // The flight is only for show here: its callback is empty and its result ignored,
            // because the gems are paid on the next line in either case.
            fly(FirstOf(&ObjectLinks::gemsIconsText), {});
            RewardGems(_treasure, amount);
            // Runs after the pay-out, so that a quest check sees the new count.
            if (evaluateQuests) evaluateQuests(-1, &_treasure, 1);
            break;
        case TreasureType::material:
            fly(ObjectLinks::instance ? ObjectLinks::instance->inventoryIcon.get() : nullptr, {});
            RewardMaterials(_treasure, amount);
            if (evaluateQuests) evaluateQuests(-1, &_treasure, 1);
            break;
        case TreasureType::chest:
            if (pickChest) pickChest(_location, _treasure);
            break;
        case TreasureType::crate:
            // A crate pays nothing; it only plays its two effects at the tile.
            if (ParticlesManager* pm = ParticlesManager::instance) {
                PlayAtTile(pm->crateDestroyPS, _location);
                PlayAtTile(pm->locationEnablePS, _location);
            }
            break;
    }
}

// Also takes payments: -30 on a balance of 100 adds 30 to the spent total and leaves 70. The
// balance is not checked here, so a caller that spends must know that there is enough.
void RewardsManager::RewardGold(int _amount) {
    PlayerStats& ps = Globals::playerStats;
    // The statistics and the balance are one change: one commit.
    StoreBatch batch(LoadSave::Store());
    if (_amount <= 0) {
        ps.totalGoldSpent += -_amount;
    } else {
        ps.totalGoldCollected += _amount;
    }
    LoadSave::SaveStatistics(true);
    ps.gold += _amount;
    LoadSave::SaveGold(true);
    // Ended by hand so that the store's work is done before the HUD is touched.
    batch.End();
    RefreshGold(true);
}

// Adds to the count of the treasure's own kind, while the HUD number shows the first kind only, so
// picking another kind pulses the text without changing its number.
void RewardsManager::RewardGems(const Treasure& _treasure, int _amount) {
    StoreBatch batch(LoadSave::Store());
    CountResources(_amount);
    AddAt(Globals::playerStats.gems, _treasure.index, _amount);
    LoadSave::SaveGemsSingleValue(true);
    batch.End();
    RefreshGems(true);
}

// No HUD number shows materials, so there is nothing to refresh and the batch simply lasts to the
// end of the function.
void RewardsManager::RewardMaterials(const Treasure& _treasure, int _amount) {
    StoreBatch batch(LoadSave::Store());
    CountResources(_amount);
    AddAt(Globals::playerStats.materials, _treasure.index, _amount);
    LoadSave::SaveIndexedArray(HighestMaterialIndex(), Globals::playerStats.materials,
                               kMaterialsKey, true);
}

// Each reward raises the stored upgrade count by one. The shown level is that count plus 1, and
// every ten upgrades raise the class: going from 9 to 10 moves a piece from class 1 to 2, until
// the highest class is reached.
void RewardsManager::RewardEquipment(const Equipment& _equipment) {
    AddAt(Globals::playerStats.equipmentLevels, _equipment.index, 1);
    LoadSave::SaveIndexedArray(HighestEquipmentIndex(), Globals::playerStats.equipmentLevels,
                               kEquipmentLevelsKey, true);
}

void RewardsManager::RewardHP(int _amount) {
    // Written with the next statistics save.
    if (_amount > 0) Globals::playerStats.totalHPHealed += _amount;
    // A negative amount lowers the HP without counting as healing. No limit is applied at this
    // point.
    if (Player::instance) Player::instance->HP += _amount;
    if (Node* ps = HealPS.get()) ps->AddParticles().Play();
    if (SoundManager::instance) SoundManager::instance->PlaySoundHealth();
    RefreshHP(true);
    // Comes last, so that the check works on the HP already changed and shown.
    if (Player::instance) Player::instance->CheckShieldUnderHP();
}

// Changes the strength of the current player object only; nothing is saved here.
void RewardsManager::RewardStrength(int _amount) {
    if (Player::instance) Player::instance->strength += _amount;
    RefreshStrength(true);
}

void RewardsManager::RefreshGold(bool _animate) {
    SetGroup(&ObjectLinks::goldIconsText, Globals::playerStats.gold, _animate);
}

void RewardsManager::RefreshGems(bool _animate) {
    const auto& gems = Globals::playerStats.gems;
    SetGroup(&ObjectLinks::gemsIconsText, gems.empty() ? 0 : gems[0], _animate);
}

// Unlike the other groups, the texts here differ by place: the first shows the player's current
// HP, the second the hero's stored base HP with the armour bonus. Further texts are left alone,
// and without a player the current HP and the armour count as 0.
void RewardsManager::RefreshHP(bool _animate) {
    const auto* texts = Group(&ObjectLinks::HPIconsText);
    if (texts == nullptr) return;
    const int runHP = Player::instance ? Player::instance->HP : 0;
    const int armour = Player::instance ? Player::instance->ArmorPowerTotal() : 0;
    const int baseHP = Globals::playerStats.HP[static_cast<std::size_t>(HeroSlot())];
    if (texts->size() > 0) SetStatNumber((*texts)[0], runHP, _animate);
    if (texts->size() < 2) return;
    if (Node* n = (*texts)[1].get()) {
        WriteBaseHPText(HudText(*n).text, baseHP, armour);
        Pulse(*n, _animate);
    }
}

void RewardsManager::RefreshStrength(bool _animate) {
    const int strength = Player::instance ? Player::instance->strength : 0;
    SetGroup(&ObjectLinks::strengthIconsText, strength, _animate);
}

void RewardsManager::RefreshLevel(bool _animate) {
    const int level = Globals::playerStats.level[static_cast<std::size_t>(HeroSlot())];
    SetGroup(&ObjectLinks::levelIconsText, level, _animate);
}

void RewardsManager::RefreshExp() {
    if (ObjectLinks::instance == nullptr) return;
    const int exp = Globals::playerStats.exp[static_cast<std::size_t>(HeroSlot())];
    const int next = Player::instance ? Player::instance->expForNextLevel : 0;
    if (Node* t = ObjectLinks::instance->expStatText.get()) {
        char buffer[2 * Helpers::kNumberTextSize + 3];
        char* end = buffer + sizeof(buffer);
        // Built from the right, so the needed experience goes in first: 50 of 200 reads "50 /
        // 200". The 3 extra characters in the buffer are for the separator.
        char* at = WriteLiteral(" / ", Helpers::WriteNumber(next, end));
        Overwrite(HudText(*t).text, Helpers::WriteNumber(exp, at), end);
    }
    // The bar is filled by the same two numbers, 50 of 200 giving 0.25. With no player the needed
    // amount is 0, and the bar is set empty instead of dividing by it.
    if (Node* bar = ObjectLinks::instance->expStatProgressBar.get()) {
        Image* image = bar->image();
        (image != nullptr ? *image : bar->AddImage()).fillAmount =
            next > 0 ? static_cast<float>(exp) / static_cast<float>(next) : 0.0f;
    }
}

// Rewrites each HUD value from the current state, for use when more than one may have changed. The
// experience text and bar have no pulse, so the flag does not reach them.
void RewardsManager::RefreshAll(bool _animate) {
    RefreshGold(_animate);
    RefreshGems(_animate);
    RefreshHP(_animate);
    RefreshStrength(_animate);
    RefreshLevel(_animate);
    RefreshExp();
}

}  // namespace ashgrove
