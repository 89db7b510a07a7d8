/*
 * Adds the menu windows to a game scene that is already built and points the manager's slots and
 * the menu's buttons at them. The windows are created first and the covers raised above them, then
 * the callbacks are set, and last the run's hero gets its layered figures. The callbacks hold the
 * dungeon list and the options by reference, so they may only be called while those exist.
 */
#include "ui/scenes/menus_wiring.h"

#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "platform/engine.h"
#include "ui/hero_appearance/hero_appearance.h"
#include "ui/main_menu.h"
#include "ui/options.h"
#include "ui/pause_menu.h"
#include "ui/scenes/dungeon_list_layout.h"
#include "ui/scenes/main_menu_layout.h"
#include "ui/scenes/options_layout.h"
#include "ui/scenes/pause_layout.h"
#include "ui/select_dungeon.h"

namespace ashgrove {
namespace {

// The hero of a run is drawn by the layered figures; they take the place of the plain ones.
void DressHero(Engine& engine, Player& player, const Content& content) {
    Node* parent = player.playerRT.get();
    // Without a parent node or any heroes the player keeps its plain figures and callbacks.
    if (parent == nullptr || content.heroes.empty()) return;
    HeroAppearances& looks =
        BuildHeroAppearances(engine, *parent, content.heroes,
                             [&content](int index) { return content.FindEquipment(index); });
    // Figures are paired by index and the shorter list sets the limit; any plain figure beyond it
    // stays in use.
    for (std::size_t i = 0; i < looks.figures.size() && i < player.playerCharacters.size(); ++i) {
        if (Node* old = player.playerCharacters[i].get()) old->SetActive(false);
        player.playerCharacters[i] = looks.figures[i];
    }
    // The player's callbacks may be called after the figures are gone, so they hold a weak
    // reference and then do nothing.
    WeakRef<HeroAppearances> alive(&looks);
    player.refreshCharacter = [alive](int hero) {
        if (HeroAppearances* a = alive.get()) a->RefreshHero(hero);
    };
    player.setBodypartColor = [alive](int bodyPart, bool on) {
        HeroAppearances* a = alive.get();
        if (a == nullptr) return;
        const int hero = Globals::playerStats.selectedChar;
        // The selected hero counts from 1: hero 1 is heroes[0], and 0 or a number past the list is
        // ignored.
        if (hero < 1 || hero > static_cast<int>(a->heroes.size())) return;
        a->heroes[static_cast<std::size_t>(hero - 1)].SetBodypartColor(
            static_cast<CharacterBodyPart>(bodyPart), on, Color{1.0f, 0.0f, 0.0f, 1.0f});
    };
}

// Windows built now would lie above the faders and the title screen; those go back on top.
void KeepCoversOnTop(Node& root) {
    // The order matters, as each node moved goes above the ones before: the all-screen fader ends
    // on top, with the title screen under it and the game fader below both.
    for (const char* name : {"GameFader", "TitleScreen", "AllScreenFader"}) {
        if (Node* n = root.Find(name)) n->SetAsLastSibling();
    }
}

}  // namespace

void WireMenus(Engine& engine, Node& gameSceneRoot, GameManager& manager) {
    SelectDungeon& list = BuildDungeonList(engine, gameSceneRoot);
    Options& options = BuildOptionsWindow(engine, gameSceneRoot);
    BuildPauseMenu(engine, gameSceneRoot);
    KeepCoversOnTop(gameSceneRoot);

    manager.slots.initDungeonList = [&list] { list.Init(); };
    // Looks the menu up when the slot runs, so it holds no reference to a particular menu.
    manager.slots.initMainMenu = [] {
        if (MainMenu::instance != nullptr) MainMenu::instance->Init();
    };
    if (MainMenu* menu = MainMenu::instance) {
        if (Node* play = menu->playButton.get()) {
            // Replaces the action set by BuildMainMenu, which would start the next dungeon
            // directly.
            play->AddButton().onClick = [&list] { list.Show(); };
        }
        // Keeps a button that is already there, so wiring the same menu twice does not stack two.
        if (menu->optionsButton == nullptr) {
            AddOptionsButton(engine, *menu, [&options] { options.Show(); });
        }
    }
    if (Player* player = Player::instance; player != nullptr && Content::instance != nullptr) {
        DressHero(engine, *player, *Content::instance);
    }
}

}  // namespace ashgrove
