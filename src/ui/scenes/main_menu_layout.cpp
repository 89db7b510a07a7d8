/*
 * Lays out the main menu under one window node and connects its buttons to the game manager. The
 * MainMenu object is attached first and then collects references to the nodes as they are built.
 * The balances are refreshed by hooks on their labels, while the menu buttons are MenuMoveTo
 * slides that start hidden below the canvas. AddOptionsButton runs separately, once an options
 * window exists to be opened.
 */
#include "ui/scenes/main_menu_layout.h"

#include "combat/bestiary.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "core/object_links.h"
#include "ui/main_menu.h"
#include "ui/menu_drift.h"
#include "ui/motion/moves.h"
#include "ui/scenes/scene_object.h"
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {
namespace {

// A button of the menu that slides in from below the screen.
MenuMoveTo& AddSlidingButton(Engine& engine, Node& parent, const std::string& name, Vec3 onScreen,
                             const std::string& caption, std::function<void()> onClick) {
    Node& n = AddButton(parent, name, onScreen, {150, 56}, caption, std::move(onClick));
    MenuMoveTo& slide = n.AddBehaviour<MenuMoveTo>(engine);
    slide.onScreenPos = onScreen;
    // With the parent at the canvas centre this is -480 - 60 = -540. The button is 56 high, so its
    // top edge ends at -512, fully below the canvas bottom at -480.
    slide.offScreenPos = {onScreen.x, -kHalfH - 60, 0};
    slide.duration = 0.35f;
    slide.DeactivateOnFinish = true;
    // Starts in the state a finished slide-out leaves behind, below the screen and inactive, so
    // the first slide-in begins from the right place.
    n.localPosition = slide.offScreenPos;
    n.SetActive(false);
    return slide;
}

// Labels that follow a balance: they are written only when the value changes.
void FollowValue(Engine& engine, Node& label, std::function<int()> value) {
    // The flag forces the first write even if the value happens to equal the initial -1; without
    // it such a label would stay blank. With 0, 0, 50 the text is written on the first and third
    // calls only. The hook sits on the label's own node, which is why it may hold the label by
    // reference.
    label.AddBehaviour<UpdateHook>(engine, [&label, value, last = -1, first = true](float) mutable {
        const int v = value();
        if (!first && v == last) return;
        first = false;
        last = v;
        label.AddText().text = Helpers::NumberToString(v);
    }, UpdateHook::Kind::follows);
}

}  // namespace

void BuildMainMenu(Engine& engine, Node& root, const Content* content, GameManager& manager) {
    Node& window = root.AddChild("MainMenu");
    window.tag = "window";
    window.size = {kCanvasWidth, kCanvasHeight};
    // The window is passed twice: once as the node that owns the object, once as the constructor
    // argument of MainMenu.
    auto& menu = AttachObject<MainMenu>(engine, window, window);
    if (content) {
        // Only addresses are stored, so the content and its list of areas must stay in place for
        // as long as the menu is used.
        for (const MenuArea& area : content->menuAreas) menu.menuAreas.push_back(&area);
    }
    menu.world = AddPanel(window, "World", {}, {kCanvasWidth, kCanvasHeight}, "menu_world");
    // The drifting sand storm and clouds of the world picture.
    if (Node* world = menu.world.get()) AddMenuDrifts(engine, *world);
    menu.titleScreen = AddLabel(window, "TitleArt", {0, 360, 0}, {500, 80}, "Ashgrove", 48);
    // This is the fallback action; WireMenus replaces it with opening the dungeon list.
    menu.playButton = AddButton(window, "Play", {0, -120, 0}, {220, 72}, "Play", [] {
        // Without the dungeon list in the scene, Play enters the next unfinished dungeon.
        if (GameManager::instance) {
            Globals::infiniteDungeon = false;
            // With 3 dungeons finished this starts number 4. The infinite flag is cleared first so
            // that a setting from an earlier run does not carry over.
            GameManager::instance->StartGame(Globals::playerStats.finishedDungeon + 1);
        }
    });
    Node& snow = window.AddChild("Snow");
    snow.AddParticles().looping = true;
    snow.particles()->Play();
    menu.snowPS = snow;

    Node& valuables = AddPanel(window, "Valuables", {0, kHalfH - 40, 0}, {520, 60}, "panel");
    Node& gold = AddLabel(valuables, "Gold", {-120, 0, 0}, {200, 40}, "", 24);
    Node& gems = AddLabel(valuables, "Gems", {120, 0, 0}, {200, 40}, "", 24);
    FollowValue(engine, gold, [] { return Globals::playerStats.gold; });
    FollowValue(engine, gems, [] {
        // The balance shown is the first entry of the gems list; an empty list reads as 0.
        const auto& g = Globals::playerStats.gems;
        return g.empty() ? 0 : g[0];
    });
    if (ObjectLinks::instance) {
        ObjectLinks::instance->goldIconsText.push_back(gold);
        ObjectLinks::instance->gemsIconsText.push_back(gems);
    }
    MenuMoveTo& valuablesSlide = valuables.AddBehaviour<MenuMoveTo>(engine);
    // Taken from the node so the slide ends exactly where the panel was laid out, at y = 440. The
    // hidden position is 540, where the 60 high panel has its lower edge at 510, above the canvas
    // top at 480. Unlike the sliding buttons, this panel starts visible and in place.
    valuablesSlide.onScreenPos = valuables.localPosition;
    valuablesSlide.offScreenPos = {0, kHalfH + 60, 0};
    valuablesSlide.duration = 0.35f;
    menu.ValuablesButton = &valuablesSlide;

    Node& buttons = window.AddChild("MenuButtons");
    // Above the house banner, which takes the bottom 60 of the canvas while the menu is shown.
    const float y = -kHalfH + 100;
    // The row's y is -480 + 100 = -380, so the 56 high buttons reach down to -408 and stay clear
    // of the banner, whose top is at -420. At a width of 150 and steps of 175 there is a gap of 25
    // between neighbours.
    menu.MenuButtons.push_back(&AddSlidingButton(engine, buttons, "Facebook", {-175, y, 0},
                                                 "Facebook",
                                                 [&manager] { manager.OpenFacebook(); }));
    menu.MenuButtons.push_back(&AddSlidingButton(engine, buttons, "Twitter", {0, y, 0}, "Twitter",
                                                 [&manager] { manager.OpenTwitter(); }));
    menu.MenuButtons.push_back(&AddSlidingButton(engine, buttons, "Rate", {175, y, 0}, "Rate us",
                                                 [&manager] { manager.OpenGooglePlay(); }));
    // Above the links: the monsters uncovered so far.
    menu.MenuButtons.push_back(&AddSlidingButton(engine, buttons, "Bestiary", {0, y + 85, 0},
                                                 "Bestiary", [] {
                                                     // Looked up at the tap instead of when the menu is
                                                     // built, so the bestiary may be created later;
                                                     // without one the tap does nothing.
                                                     if (Bestiary::instance) Bestiary::instance->Show();
                                                 }));
}

MenuMoveTo& AddOptionsButton(Engine& engine, MainMenu& menu, std::function<void()> onClick) {
    // If the menu's window node is gone, the button goes under the engine's root instead.
    Node* window = menu.window.get();
    // At y = -215 the button spans -187 to -243, between the play button, which ends at -156, and
    // the bestiary button, which begins at -267.
    MenuMoveTo& slide = AddSlidingButton(engine, window ? *window : engine.Root(), "Options",
                                         {0, -215, 0}, "Options", std::move(onClick));
    // Kept in its own field and not in MenuButtons; WireMenus also reads this field to avoid
    // adding a second button.
    menu.optionsButton = &slide;
    return slide;
}

}  // namespace ashgrove
