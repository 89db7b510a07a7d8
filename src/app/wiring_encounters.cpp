/*
 * Creates the special encounters' managers, figures, sounds and windows, and connects them to the
 * area manager's slots. A tile event then reaches the figures manager, the teleport window or the
 * imp's window through those slots. WireCombat must come first for the monsters manager that holds
 * the figures, and WireDungeon for the spells and encounters read here. Without an area manager
 * the parts are still built, but no slot is filled.
 */
#include "app/wiring_encounters.h"

#include <string>
#include <vector>

#include "combat/hit_info.h"
#include "combat/monsters_manager.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "dungeon/encounters/encounter_figures.h"
#include "dungeon/encounters/imp_watch_ad.h"
#include "dungeon/encounters/in_game_ad.h"
#include "dungeon/encounters/teleport_window.h"
#include "online/ads_manager.h"
#include "platform/engine.h"
#include "ui/layouts/encounter_windows_layout.h"
#include "ui/scenes/scene_object.h"
#include "ui/scenes/scene_widgets.h"
#include "ui/sound/sound_recipes.h"
#include "ui/sound/synth.h"

namespace ashgrove {
namespace {

// The spells' clips, from the same recipes as the sound bank's spell group; rendered once.
const std::vector<AudioClipRef>& SpellClips() {
    // A function-local static is initialised on the first call only, so wiring a second scene
    // reuses the same shared clips instead of rendering them again.
    static const std::vector<AudioClipRef> clips = [] {
        std::vector<AudioClipRef> out;
        const Synth synth;
        for (const NamedRecipe& recipe : SpellRecipes()) {
            out.push_back(
                std::make_shared<const AudioClip>(synth.Render(recipe.name, recipe.tones)));
        }
        return out;
    }();
    return clips;
}

// Joins the effect names in spell order and keeps duplicates: spells with {a, b} and {b} give a,
// b, b.
std::vector<std::string> EffectNames(const std::vector<Spell>& spells) {
    std::vector<std::string> names;
    for (const Spell& s : spells) names.insert(names.end(), s.effectPS.begin(), s.effectPS.end());
    return names;
}

// Keeps the order of the encounter list and skips other types. With no teleport encounter the
// result is empty.
std::vector<std::string> TeleportDescriptions(const std::vector<SpecialEncounter>& encounters) {
    std::vector<std::string> texts;
    for (const SpecialEncounter& e : encounters) {
        if (e.type == SpecialEncounterType::teleport2floors ||
            e.type == SpecialEncounterType::teleportToBottom) {
            texts.push_back(e.description);
        }
    }
    return texts;
}

// The imp's figure on its tile, unless the monster pool's scene already has one.
void BuildImpFigure(Node& gameSceneRoot) {
    MonstersManager* monsters = MonstersManager::instance;
    // A figure that is already set is kept, so a second call does not add another imp.
    if (monsters == nullptr || monsters->spriteWatchAdCharacter) return;
    Node* parent = gameSceneRoot.Find("Combat/Monsters");
    // The slot puts the figure at the imp's feet, half a tile below the tile's centre; the
    // picture stands on them, over the tile.
    Node& figure = (parent != nullptr ? *parent : gameSceneRoot).AddChild("Imp");
    figure.size = {kSceneUnit, kSceneUnit};
    // The picture's centre is raised by half a scene unit plus 8, because the node's origin is at
    // the imp's feet.
    AddPanel(figure, "Picture", {0.0f, 0.5f * kSceneUnit + 8.0f, 0.0f}, {64.0f, 64.0f}, "imp");
    figure.SetActive(false);
    monsters->spriteWatchAdCharacter = figure;
}

// The figures of the card offer, the wizard and the quest giver, which the monster slot moves
// onto their tile's centre when it is uncovered; each shows its encounter's picture.
void BuildEncounterFigures(Node& gameSceneRoot) {
    MonstersManager* monsters = MonstersManager::instance;
    const Content* content = Content::instance;
    if (monsters == nullptr || content == nullptr) return;
    Node* parent = gameSceneRoot.Find("Combat/Monsters");
    // Each row pairs a member of MonstersManager with an encounter type and a node name, so one
    // loop can fill three different members through a pointer to member.
    const struct {
        NodeRef MonstersManager::*figure;
        SpecialEncounterType type;
        const char* name;
    } figures[] = {
        {&MonstersManager::specialOfferCharacter, SpecialEncounterType::specialOffer, "Merchant"},
        {&MonstersManager::wizardCharacter, SpecialEncounterType::wizard, "Wizard"},
        {&MonstersManager::questCharacter, SpecialEncounterType::quest, "QuestGiver"},
    };
    for (const auto& f : figures) {
        const SpecialEncounter* encounter = content->FindSpecialEncounter(f.type);
        // A figure is skipped when it is already set or when the content has no encounter of its
        // type, since the picture comes from that encounter.
        if (monsters->*f.figure || encounter == nullptr) continue;
        Node& figure = (parent != nullptr ? *parent : gameSceneRoot).AddChild(f.name);
        figure.size = {kSceneUnit, kSceneUnit};
        // These figures are placed by the tile's centre, so the picture is raised by 8 only,
        // without the half unit the imp needs.
        AddPanel(figure, "Picture", {0.0f, 8.0f, 0.0f}, {64.0f, 64.0f},
                 encounter->specialEncounterSprite);
        // The figure starts hidden and stays so until its tile is uncovered.
        figure.SetActive(false);
        monsters->*f.figure = figure;
    }
}

// The ads manager is looked up at each use: a scene may be built without one.
void WireInGameAd(InGameAd& ad) {
    ad.watchAdd = [](const std::string& placement, std::function<void(bool)> done) {
        if (AdsManager::instance == nullptr) {
            // Reports failure at once when there is no ads manager, so the caller still gets its
            // one answer.
            done(false);
            return;
        }
        AdsManager::instance->WatchAdd(
            placement, [done = std::move(done)](const AddFinishResult& r) { done(r.Success); });
    };
    // Reads the flag at each call, so analytics that start later are noticed.
    ad.analyticsReady = [] { return Globals::AnalyticsInitialized; };
    // logAnalyticsEvent stays empty until the game has an analytics service.
}

// The slots capture these three objects by reference. They all hang on the SpecialEncounters node,
// which must live as long as the slots can be called.
void FillSlots(DungeonSlots& slots, SpecialEncountersManager& figures,
               SpecialEncounterTeleport& teleport, ImpWatchAd& imp) {
    slots.drinkFromFountain = [&figures](Location& tile) { figures.DrinkFromFountain(tile); };
    slots.showTeleport = [&figures](Location& tile, const SpecialEncounter& se) {
        figures.ShowSETeleport(tile, se);
    };
    slots.showTeleportWindow = [&teleport](Location& tile, const SpecialEncounter& se) {
        teleport.Show(tile, se);
    };
    slots.showImpOffer = [&imp](Location& tile) { imp.Show(tile); };
    slots.resetSpecialEncounters = [&figures] { figures.ResetAll(); };
}

}  // namespace

void WireEncounters(Engine& engine, Node& gameSceneRoot, GameManager& manager) {
    (void)manager;
    AreaManager* area = AreaManager::instance;
    Node& holder = gameSceneRoot.AddChild("SpecialEncounters");
    auto& figures = AttachObject<SpecialEncountersManager>(engine, holder);
    auto& ad = AttachObject<InGameAd>(engine, holder);
    WireInGameAd(ad);
    // Clips are stored under their own names; if two shared a name, the later one would win.
    for (const AudioClipRef& clip : SpellClips()) figures.spellSounds[clip->name] = clip;

    Node* dungeonRoot = area != nullptr ? area->dungeonRoot.get() : nullptr;
    // The effects go under the dungeon's root when there is one, otherwise under the scene root.
    // This three-argument call is a different overload from the local function called below.
    BuildEncounterFigures(dungeonRoot != nullptr ? *dungeonRoot : gameSceneRoot, figures,
                          area != nullptr ? EffectNames(area->spells) : std::vector<std::string>());
    BuildImpFigure(gameSceneRoot);
    BuildEncounterFigures(gameSceneRoot);

    std::vector<std::string> descriptions;
    // The descriptions are gathered before the teleport window is built, because the builder takes
    // them as input. Without an area manager the list stays empty.
    if (area != nullptr) descriptions = TeleportDescriptions(area->specialEncounters);
    auto& teleport = AttachObject<SpecialEncounterTeleport>(engine, holder);
    BuildTeleportWindow(engine, gameSceneRoot, teleport, descriptions);
    auto& imp = AttachObject<ImpWatchAd>(engine, holder);
    BuildImpWindow(engine, gameSceneRoot, imp);
    // Done last, when the objects that the slots refer to have been created and their windows
    // built.
    if (area != nullptr) FillSlots(area->slots, figures, teleport, imp);
}

}  // namespace ashgrove
