/*
 * Builds the teleport figure, the spell effects and two encounter windows, and stores their nodes
 * in the encounter objects that use them. The windows share one plan: a panel with a picture, a
 * text and two buttons, whose handlers call back into the encounter object. Those objects are
 * captured by reference, so they must outlive the buttons. Text boxes have a fixed size, so the
 * font is chosen at build time for the longest text expected.
 */
#include "ui/layouts/encounter_windows_layout.h"

#include <algorithm>

#include "dungeon/encounters/imp_watch_ad.h"
#include "dungeon/encounters/teleport_window.h"
#include "dungeon/encounters/encounter_figures.h"
#include "platform/engine.h"
#include "ui/motion/menu_window.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {
namespace {

constexpr Vec2 kPanel{440.0f, 440.0f};
constexpr Vec2 kButton{180.0f, 64.0f};
constexpr Vec2 kText{380.0f, 120.0f};
constexpr int kFont = 26;
// Two buttons 180 wide at x = -100 and 100 leave 20 between them and reach 190 to each side,
// inside the panel's 220.
constexpr float kButtonsY = -150.0f;
constexpr float kButtonsX = 100.0f;
// The largest offer the text is sized for: far above any dungeon's.
constexpr int kLargestOffer = 9999999;

// The largest font at which every one of the texts fits the box.
int FontForAll(const std::vector<std::string>& texts, Vec2 box) {
    // Starting from kFont makes it the upper limit and also the result for an empty list. Texts
    // that fit at 26, 22 and 24 give 22, so the font stays the same whichever text is shown.
    int font = kFont;
    for (const std::string& t : texts) font = std::min(font, FitFontSize(t, kFont, box));
    return font;
}

}  // namespace

void BuildEncounterFigures(Node& dungeonRoot, SpecialEncountersManager& m,
                           const std::vector<std::string>& effectNames) {
    Node& figure = AddPanel(dungeonRoot, "Teleport", {}, {90.0f, 90.0f}, "");
    // The figure's own image is switched off and only the icon is seen; the figure stays as the
    // node that is shown, hidden and animated.
    figure.image()->enabled = false;
    Node& icon = AddPanel(figure, "Icon", {}, {80.0f, 80.0f}, "teleport");
    Animator& anim = figure.AddAnimator();
    anim.AddState(SpecialEncountersManager::teleportIdleState);
    anim.AddState(SpecialEncountersManager::teleportAnimationState);
    figure.SetActive(false);
    m.teleportRoot = figure;
    m.teleportIcon = icon;
    m.teleportAnimation = figure;

    Node& effects = dungeonRoot.AddChild("SpellEffects");
    for (const std::string& name : effectNames) {
        // A name the manager already holds is skipped, so a repeated name keeps its first node:
        // fire, ice, fire builds two effects.
        if (m.spellEffects.count(name) != 0) continue;
        Node& n = effects.AddChild(name);
        n.size = {96.0f, 96.0f};
        Particles& p = n.AddParticles();
        p.duration = 0.8f;
        n.SetActive(false);
        m.spellEffects[name] = n;
    }
}

Node& BuildTeleportWindow(Engine& engine, Node& parent, SpecialEncounterTeleport& t,
                          const std::vector<std::string>& descriptions) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "TeleportWindow", kPanel);
    Node& panel = *w.panel;
    t.teleportImage = &AddPanel(panel, "Image", {0.0f, 120.0f, 0.0f}, {128.0f, 128.0f}, "teleport");
    // The text starts empty, and its font already suits whichever of `descriptions` is put in
    // later.
    Node& text =
        AddLabel(panel, "Text", {0.0f, -10.0f, 0.0f}, kText, "", FontForAll(descriptions, kText));
    t.teleportText = &text;
    AddMenuButton(panel, "Accept", {-kButtonsX, kButtonsY, 0.0f}, kButton, "Go down", kFont,
                  [&t] { t.TeleportPlayer(); });
    Node& close = AddMenuButton(panel, "Close", {kButtonsX, kButtonsY, 0.0f}, kButton, "Stay",
                                kFont, [&t] { t.Hide(); });
    // The close button is set before Awake, so the window has it when it starts.
    w.window->closeButton = close;
    w.window->Awake();
    t.menuWindow = w.window;
    return *w.root;
}

Node& BuildImpWindow(Engine& engine, Node& parent, ImpWatchAd& imp) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "ImpWatchAdWindow", kPanel);
    Node& panel = *w.panel;
    AddPanel(panel, "Imp", {0.0f, 120.0f, 0.0f}, {128.0f, 128.0f}, "imp");
    // The offer is not known yet, so the font is fitted to the text of the largest one; a smaller
    // number is no longer and fits as well.
    const int font = FitFontSize(ImpWatchAd::OfferText(kLargestOffer), kFont, kText);
    imp.mainText = &AddLabel(panel, "Text", {0.0f, -10.0f, 0.0f}, kText, "", font);
    AddMenuButton(panel, "Watch", {-kButtonsX, kButtonsY, 0.0f}, kButton, "Watch ad", kFont,
                  [&imp] { imp.Watch(); });
    Node& close = AddMenuButton(panel, "Close", {kButtonsX, kButtonsY, 0.0f}, kButton, "No, thanks",
                                kFont, [&imp] { imp.Hide(); });
    w.window->closeButton = close;
    w.window->Awake();
    imp.watchAdWindow = w.window;
    return *w.root;
}

}  // namespace ashgrove
