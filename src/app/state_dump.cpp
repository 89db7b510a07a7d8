/*
 * Builds a JSON snapshot of the running game from three sources: the shared statics in Globals,
 * the scene tree walked from the engine's root, and the managers reached through their instance
 * pointers. StateToJson joins the parts into one object: progress, run state and windows are
 * present in it each time, while the floor, fight, hero, chest and ad sections appear only when
 * their manager exists. A reader must therefore take a missing section as "not there now", not as
 * zero values.
 */
#include "app/state_dump.h"

#include <functional>

#include "combat/artefact_slot.h"
#include "combat/artefacts_manager.h"
#include "combat/fight_manager.h"
#include "combat/player.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/dungeon_state.h"
#include "online/ads_manager.h"
#include "platform/engine.h"
#include "platform/rich_text.h"
#include "progression/treasure.h"
#include "progression/treasure_manager.h"
#include "ui/main_menu.h"
#include "ui/motion/menu_window.h"

namespace ashgrove {
namespace {

// The cast makes elements print as plain numbers whatever their type: a bool element comes out as
// 1, not true. Order is kept, so a position in the list is the index in the array.
template <class T, size_t N>
nlohmann::json Ints(const std::array<T, N>& values) {
    nlohmann::json out = nlohmann::json::array();
    for (T v : values) out.push_back(static_cast<int>(v));
    return out;
}

template <class T>
nlohmann::json Ints(const std::vector<T>& values) {
    // Starting from an explicit array makes an empty vector print as [] instead of null.
    nlohmann::json out = nlohmann::json::array();
    for (T v : values) out.push_back(static_cast<int>(v));
    return out;
}

// A window with a window behaviour is shown while its content is; others while they are active.
bool Shown(Node& window) {
    if (!window.ActiveInHierarchy()) return false;
    if (const MenuWindow* menu = window.GetBehaviour<MenuWindow>()) {
        // The window's own node can be active while its content is switched off, so the content
        // decides. A menu window with no content counts as hidden.
        const Node* content = menu->content.get();
        return content && content->ActiveInHierarchy();
    }
    return true;
}

// Walks the whole tree, through inactive nodes and below windows too, so hidden windows are listed
// as false. Windows are keyed by name alone: when two share a name, the one visited later replaces
// the earlier.
void CollectWindows(Node& node, nlohmann::json& out) {
    if (node.tag == "window") out[node.Name()] = Shown(node);
    for (const auto& child : node.Children()) CollectWindows(*child, out);
}

// The shown texts under `node`, in draw order, by their path below `window`; tags stripped.
void CollectTexts(const Node& node, const std::string& window, nlohmann::json& out) {
    // Checking the node's own flag is enough: the walk starts at a window already found to be
    // shown and goes no deeper than an inactive node, so all ancestors up to the window are
    // active.
    if (!node.ActiveSelf()) return;
    if (const Text* t = node.text(); t != nullptr && t->enabled && !t->text.empty()) {
        // The key is the path with the window's path and one separator cut off: for window A/B (3
        // characters) and a text at A/B/C/D, substr(4) gives C/D. A text on the window node itself
        // has nothing left to cut and uses the node's name. Texts with equal paths share a key,
        // and the last one visited stays.
        const std::string path = node.Path();
        out[path.size() > window.size() ? path.substr(window.size() + 1) : node.Name()] =
            StripRichText(t->text);
    }
    for (const auto& child : node.Children()) CollectTexts(*child, window, out);
}

void CollectWindowTexts(Node& node, nlohmann::json& out) {
    if (node.tag == "window" && Shown(node)) {
        nlohmann::json texts = nlohmann::json::object();
        CollectTexts(node, node.Path(), texts);
        out[node.Name()] = std::move(texts);
        // Stops at the outermost shown window: texts of a window nested inside it are already in
        // its entry, under their longer path. A hidden window is not recorded, but its children
        // are still searched. A shown window without texts gives an empty object.
        return;
    }
    for (const auto& child : node.Children()) CollectWindowTexts(*child, out);
}

}  // namespace

// Keys repeat the field names letter for letter, spelling included, so scripts that read the
// output depend on them. Dates go out as ISO-8601 text because JSON has no date type. The default
// json object sorts its keys, so the order of the lines here does not affect the output.
nlohmann::json PlayerStatsToJson(const PlayerStats& s) {
    return {
        {"selectedChar", s.selectedChar},
        {"Language", s.Language},
        {"gold", s.gold},
        {"gems", Ints(s.gems)},
        {"materials", Ints(s.materials)},
        {"exp", Ints(s.exp)},
        {"level", Ints(s.level)},
        {"HP", Ints(s.HP)},
        {"strength", Ints(s.strength)},
        {"initiative", Ints(s.initiative)},
        {"unlockedCharacter", Ints(s.unlockedCharacter)},
        {"finishedDungeon", s.finishedDungeon},
        {"equippedWeapon", Ints(s.equippedWeapon)},
        {"equippedArmor", Ints(s.equippedArmor)},
        {"equippedHelmet", Ints(s.equippedHelmet)},
        {"equippedShield", Ints(s.equippedShield)},
        {"equippedArtefact1", Ints(s.equippedArtefact1)},
        {"equippedArtefact2", Ints(s.equippedArtefact2)},
        {"equippedArtefact3", Ints(s.equippedArtefact3)},
        {"equippedArtefact4", Ints(s.equippedArtefact4)},
        {"sounds", s.sounds},
        {"music", s.music},
        {"reviewed", s.reviewed},
        {"watchedAdInShop", s.watchedAdInShop},
        {"watchedAdInGame", s.watchedAdInGame},
        {"watchedAdGemsInShop", s.watchedAdGemsInShop},
        {"artefacts", Ints(s.artefacts)},
        {"equipmentLevels", Ints(s.equipmentLevels)},
        {"monstersRevealed", Ints(s.monstersRevealed)},
        {"lastTreasureGeneration", s.lastTreasureGeneration.ToIso8601()},
        {"nextShopRefresh", s.nextShopRefresh.ToIso8601()},
        {"totalMonstersKilled", s.totalMonstersKilled},
        {"totalHPHealed", s.totalHPHealed},
        {"totalGoldCollected", s.totalGoldCollected},
        {"totalGoldSpent", s.totalGoldSpent},
        {"totalRecourcesCollected", s.totalRecourcesCollected},
        {"totalRecourcesSpent", s.totalRecourcesSpent},
        {"totalDamageDealt", s.totalDamageDealt},
        {"totalRevived", s.totalRevived},
        {"totalUpgradesPerformed", s.totalUpgradesPerformed},
        {"shopMaterialsTypes", Ints(s.shopMaterialsTypes)},
        {"shopMaterialsQuantities", Ints(s.shopMaterialsQuantities)},
        {"shopSlotInSale", s.shopSlotInSale},
        {"questMonstersKilled", s.questMonstersKilled},
        {"questHPHealed", s.questHPHealed},
        {"questGoldCollected", s.questGoldCollected},
        {"questGoldSpent", s.questGoldSpent},
        {"questResourcesCollected", s.questResourcesCollected},
        {"questResourcesSpent", s.questResourcesSpent},
        {"questDamageDealt", s.questDamageDealt},
        {"questUpgradedTimes", s.questUpgradedTimes},
        {"questRevivedTimes", s.questRevivedTimes},
    };
}

// Reads statics only, so it needs no engine and works when no game scene is loaded. The last entry
// is computed by a call; the others are stored values.
nlohmann::json RunStateToJson() {
    return {
        {"infiniteDungeon", Globals::infiniteDungeon},
        {"actualDungeon", Globals::actualDungeon},
        {"actualDungeonFloor", Globals::actualDungeonFloor},
        {"actualPlayersStrength", Globals::actualPlayersStrength},
        {"actualPlayersHP", Globals::actualPlayersHP},
        {"monstersKilled", Globals::monstersKilled},
        {"usedLoadingScreen", Globals::usedLoadingScreen},
        {"SeasonIndex", Globals::SeasonIndex},
        {"AnalyticsInitialized", Globals::AnalyticsInitialized},
        {"AdsInitialized", Globals::AdsInitialized},
        {"floorsInDungeon", Globals::floorsInDungeon()},
    };
}

nlohmann::json WindowsToJson(Engine& engine) {
    nlohmann::json out = nlohmann::json::object();
    // Must run before the menu's flag is written: the walk may already have put in an entry named
    // MainMenu, and the flag has to win over it.
    CollectWindows(engine.Root(), out);
    // The menu's own flag says whether it is shown: its parts stay in the scene between runs.
    if (MainMenu::instance) out["MainMenu"] = MainMenu::instance->isShown;
    return out;
}

nlohmann::json WindowTextsToJson(Engine& engine) {
    nlohmann::json out = nlohmann::json::object();
    CollectWindowTexts(engine.Root(), out);
    // The main menu stays up behind the windows a player opens from it; its texts are not news.
    out.erase("MainMenu");
    return out;
}

// The managers are tested one by one, so a scene that holds only some of them still gives a
// partial result, and an empty object when there are none. StateToJson lifts these keys to the top
// level of the state.
nlohmann::json RunToJson() {
    nlohmann::json out = nlohmann::json::object();
    if (const AreaManager* area = AreaManager::instance) out["floor"] = FloorStateToJson(*area);
    if (const DungeonMessage* message = DungeonMessage::instance) {
        out["messages"] = MessageQueueToJson(*message);
    }
    if (const FightManager* fight = FightManager::instance) {
        out["fight"] = {{"fighting", fight->fighting()}, {"showingGameOver", fight->showingGameOver}};
    }
    if (const ArtefactsManager* artefacts = ArtefactsManager::instance) {
        nlohmann::json slots = nlohmann::json::array();
        for (const ArtefactSlot& slot : artefacts->artefactSlots) {
            const Artefact* a = slot.artefact();
            // An empty slot still gets an entry, with a null index and no other artefact values,
            // so the list has one element per slot. A reader should test index before using level
            // or coolDown.
            slots.push_back(a ? nlohmann::json{{"slot", slot.index},
                                               {"index", a->index},
                                               {"level", a->level()},
                                               {"probability", a->probability},
                                               {"strength", a->strength},
                                               {"coolDown", slot.coolDown},
                                               {"ready", slot.Ready()}}
                              : nlohmann::json{{"slot", slot.index}, {"index", nullptr}});
        }
        const Artefact* waiting = artefacts->artefactReadyToFire;
        // A null "waiting" means that no artefact is ready to fire. Both branches are spelled as
        // json because the conditional operator needs a common type.
        out["artefacts"] = {{"slots", slots},
                            {"waiting", waiting ? nlohmann::json(waiting->index) : nlohmann::json(nullptr)},
                            {"seeingEye", artefacts->seeingEyeCountDown},
                            {"lokiBonus", artefacts->addedStrengthToPlayer()}};
    }
    // The hero's values during the run, read from the live object; they are separate from the
    // saved HP and strength lists in playerStats.
    if (const Player* hero = Player::instance) {
        out["hero"] = {
            {"HP", hero->HP},
            {"initialHP", hero->initialHP},
            {"strength", hero->strength},
            {"initiative", hero->initiative},
            {"expForNextLevel", hero->expForNextLevel},
            {"reviveCount", hero->reviveCount},
            {"revivedByArtefact", hero->revivedByArtefact},
            {"isInvincible", hero->isInvincible},
            {"invincibleFor", hero->invincibleFor()},
            {"rage1", hero->rage1()},
            {"rage2", hero->rage2()},
            {"shield1", hero->shield1()},
            {"artefactShield", hero->artefactShield()},
        };
    }
    return out;
}

// The open chest with what it has drawn so far, and whether a rewarded ad is ready.
nlohmann::json ChestAndAdsToJson() {
    nlohmann::json out = nlohmann::json::object();
    // A manager whose chest is closed leaves the section out, so the presence of "chest" tells a
    // script that one is open.
    if (const TreasureManager* c = TreasureManager::instance; c != nullptr && c->ChestOpen()) {
        // Null stands for a gem or material not drawn, which keeps it apart from a valid id of 0.
        auto kind = [](const Treasure* t) {
            return t != nullptr ? nlohmann::json(t->id) : nullptr;
        };
        out["chest"] = {{"daily", TreasureManager::dailyReward()},
                        {"chestTapped", c->chestTapped},
                        {"gem", kind(c->ClaimedGem)},
                        {"gemsQ", c->ClaimedGemsQ},
                        {"material", kind(c->ClaimedMaterial)},
                        {"materialQ", c->ClaimedMaterialQ},
                        {"goldQ", c->ClaimedGoldQ},
                        {"bonusShown", c->BonusShown()}};
    }
    // Independent of the chest: the ad section appears whenever the ads manager exists.
    if (const AdsManager* ads = AdsManager::instance) {
        out["ads"] = {{"initialized", Globals::AdsInitialized},
                      {"ready", ads->IsAdReady()},
                      {"log", ads->LogLines()}};
    }
    return out;
}

nlohmann::json StateToJson(Engine& engine) {
    nlohmann::json state = {{"playerStats", PlayerStatsToJson(Globals::playerStats)},
                            {"run", RunStateToJson()},
                            {"windows", WindowsToJson(engine)},
                            {"windowTexts", WindowTextsToJson(engine)}};
    // Kept in a named local because items() only refers to the object it walks; called on a
    // temporary in the loop header, it could be left pointing at a destroyed object. The same
    // holds for chestAndAds below.
    const nlohmann::json run = RunToJson();
    // Assignment replaces an existing key, so a new section in RunToJson or ChestAndAdsToJson must
    // not be named playerStats, run, windows or windowTexts, nor repeat a name used by the other.
    for (const auto& [key, value] : run.items()) state[key] = value;
    const nlohmann::json chestAndAds = ChestAndAdsToJson();
    for (const auto& [key, value] : chestAndAds.items()) state[key] = value;
    return state;
}

}  // namespace ashgrove
