// Layout of the fight's and the rewards' nodes in the game scene.
#include "ui/layouts/combat_layout.h"

#include <string>

#include "combat/hit_info.h"
#include "combat/monster.h"
#include "platform/engine.h"
#include "ui/motion/fades.h"
#include "ui/motion/menu_window.h"
#include "ui/motion/moves.h"
#include "ui/motion/shakes.h"
#include "ui/motion/tints.h"

namespace ashgrove {

namespace {

Node& Hidden(Node& parent, const std::string& name) {
    Node& n = parent.AddChild(name);
    n.SetActive(false);
    return n;
}

// The node is left active; callers that need it hidden put it under a hidden parent, as the
// pick-up icons do with their trail.
Node& Effect(Node& parent, const std::string& name, float duration, bool looping) {
    Node& n = parent.AddChild(name);
    Particles& ps = n.AddParticles();
    ps.duration = duration;
    ps.looping = looping;
    return n;
}

Node& Label(Node& parent, const std::string& name, Vec3 at, int fontSize) {
    Node& n = parent.AddChild(name);
    n.localPosition = at;
    n.AddText().fontSize = fontSize;
    n.size = {400.0f, 40.0f};
    return n;
}

// A floating number: the fight places the number's node over its tile or the hero, and the
// fade floats the text up from there, by a tile over the fade (the fades' curves are authored
// in tiles).
// Were the fade to move the number's node itself, its start would undo that placing.
Node& FloatingNumber(Engine& engine, Node& parent, const std::string& name) {
    Node& hit = Hidden(parent, name);
    Node& text = Label(hit, "Text", {}, 20);
    auto& fade = hit.AddBehaviour<FadeMove>(engine);
    fade.rt = NodeRef(text);
    fade.moveCurveY = Curve::Linear(0.0f, kSceneUnit);
    fade.fadedTexts.push_back(NodeRef(text));
    return hit;
}

// No click handler is set here, so the button does nothing until the holder of the returned node
// attaches one.
Node& ButtonNode(Node& parent, const std::string& name, Vec3 at, const std::string& caption) {
    Node& n = parent.AddChild(name);
    n.localPosition = at;
    n.size = {200.0f, 64.0f};
    Image& img = n.AddImage();
    img.sprite = "button";
    img.raycastTarget = true;
    n.AddButton();
    Label(n, "Caption", {}, 22).text()->text = caption;
    return n;
}

// The figures, effects, texts and shield are all children of "Hero", so moving that one node
// carries them along.
void BuildHero(Engine& engine, Node& root, CombatNodes& out) {
    Node& hero = root.AddChild("Hero");
    hero.localPosition = {0.0f, -330.0f, 0.0f};
    out.playerRT = NodeRef(hero);
    // Names run from Hero1 to Hero5 and indices from 0 to 4. The figures share one spot and all
    // start hidden, so exactly one should be switched on for the chosen hero.
    for (int h = 0; h < 5; ++h) {
        Node& figure = Hidden(hero, "Hero" + std::to_string(h + 1));
        figure.AddImage().sprite = "hero" + std::to_string(h + 1);
        figure.size = {120.0f, 120.0f};
        Animator& anim = figure.AddAnimator();
        // The same names as HeroFigure's state constants; a state is found by its name, so the
        // spelling must stay equal in both places.
        for (const char* state : {"Stand", "Attack1H", "Shot", "Die"}) anim.AddState(state);
        out.heroFigures[static_cast<std::size_t>(h)] = NodeRef(figure);
    }
    out.levelUpPS = NodeRef(Effect(hero, "LevelUpPS", 1.0f, false));
    out.ragePS = NodeRef(Effect(hero, "RagePS", 1.0f, true));
    out.shieldPS = NodeRef(Effect(hero, "ShieldPS", 1.0f, true));
    out.invinciblePS = NodeRef(Effect(hero, "InvinciblePS", 1.0f, true));
    out.reviveEffect = NodeRef(Effect(hero, "ReviveEffect", 1.0f, false));
    out.healPS = NodeRef(Effect(hero, "HealPS", 0.8f, false));
    out.invincibleText = NodeRef(Label(hero, "InvincibleText", {0.0f, 90.0f, 0.0f}, 18));
    // Label returns an active node, so the text has to be hidden explicitly.
    out.invincibleText.get()->SetActive(false);
    Node& shield = Hidden(hero, "ShieldIcon");
    shield.localPosition = {70.0f, 40.0f, 0.0f};
    shield.AddImage().sprite = "shield";
    out.shieldIcon = NodeRef(shield);
    Node& shieldValue = Label(shield, "Value", {}, 16);
    // Hidden apart from its icon, so showing the shield does not yet show a value; both must be
    // switched on for the number to appear.
    shieldValue.SetActive(false);
    out.shieldText = NodeRef(shieldValue);

    Node& levelUp = Hidden(hero, "LevelUpText");
    levelUp.AddText().text = "Level up!";
    // Here the fade sits on the text's own node, unlike in FloatingNumber. That works because the
    // text keeps its place under the hero and is not positioned anew for each use.
    auto& fade = levelUp.AddBehaviour<FadeMove>(engine);
    fade.moveCurveY = Curve::Linear(0.0f, kSceneUnit);  // floats up by a tile over the hero
    fade.fadedTexts.push_back(NodeRef(levelUp));
    out.levelUpText = &fade;

    out.heroHitInfo = NodeRef(FloatingNumber(engine, hero, "HitInfo"));
}

void BuildOverlays(Engine& engine, Node& root, CombatNodes& out) {
    Node& low = Hidden(root, "CriticalLowHP");
    low.size = {kCanvasWidth, kCanvasHeight};
    low.AddImage().sprite = "low_hp_overlay";
    auto& tween = low.AddBehaviour<TweenColor>(engine);
    tween.duration = 0.6f;
    // Both colours are the same red and only the alpha differs, from 0 to 0.5, so the overlay
    // pulses in opacity and not in hue.
    tween.startColor = {1.0f, 0.0f, 0.0f, 0.0f};
    tween.endColor = {1.0f, 0.0f, 0.0f, 0.5f};
    tween.coloredImages.push_back(NodeRef(low));
    out.lowHPOverlay = NodeRef(low);
    out.lowHPTween = &tween;

    auto& shake = root.AddBehaviour<TransformShake>(engine);
    // The shake moves the whole "Combat" root, so the monsters, hero, numbers, overlay and windows
    // move together, while nodes outside this root stay still.
    shake.shakeObject = NodeRef(root);
    out.cameraShake = &shake;

    Node& numbers = root.AddChild("HitInfos");
    // The numbers are all made up front and reused, so with a pool of 10 an eleventh number shown
    // at once would have to take over one still in use.
    for (int i = 0; i < kHitInfoPoolSize; ++i) {
        out.hitInfos.push_back(
            NodeRef(FloatingNumber(engine, numbers, "HitInfo" + std::to_string(i))));
    }
    Node& icons = root.AddChild("PickIcons");
    for (int i = 0; i < kPickIconPoolSize; ++i) {
        Node& icon = icons.AddChild("PickIcon" + std::to_string(i));
        // The outer node carries the behaviour and stays active, while the hidden inner node is
        // what flies. The picture and the trail both belong to the inner node, so they travel and
        // disappear together.
        Node& moved = Hidden(icon, "Moved");
        moved.AddImage();
        auto& fly = icon.AddBehaviour<MoveTowardsObject>(engine);
        fly.movedTransform = NodeRef(moved);
        fly.sprite = NodeRef(moved);
        fly.effectPS = NodeRef(Effect(moved, "Trail", 0.5f, false));
        out.pickIcons.push_back(&fly);
    }
}

// Makes the backdrop and an unsized panel and hands the panel back through `panelOut`. Awake is
// left to the caller, who sizes and fills the panel first and must then call it.
MenuWindow& Window(Engine& engine, Node& root, const std::string& name, Node*& panelOut) {
    Node& windowNode = root.AddChild(name);
    Node& backdrop = windowNode.AddChild("Backdrop");
    backdrop.size = {kCanvasWidth, kCanvasHeight};
    Image& dim = backdrop.AddImage();
    dim.color = {0.0f, 0.0f, 0.0f, 0.6f};
    // The backdrop covers the canvas and takes taps, so the fight under an open window cannot be
    // pressed.
    dim.raycastTarget = true;
    Node& panel = windowNode.AddChild("Panel");
    panel.AddImage().sprite = "panel";
    auto& window = windowNode.AddBehaviour<MenuWindow>(engine);
    window.tween = MenuWindow::TweenType::none;
    window.fader = NodeRef(backdrop);
    window.content = NodeRef(panel);
    panelOut = &panel;
    return window;
}

void BuildWindows(Engine& engine, Node& root, CombatNodes& out) {
    Node* banner = nullptr;
    MenuWindow& revive = Window(engine, root, "ReviveByArtefact", banner);
    banner->size = {420.0f, 120.0f};
    Label(*banner, "Title", {}, 26).text()->text = "Reincarnation";
    // Comes after the banner has its size and title, so the window wakes with its content
    // complete.
    revive.Awake();
    out.reviveBanner = &revive;

    Node* panel = nullptr;
    MenuWindow& gameOver = Window(engine, root, "GameOver", panel);
    panel->size = {460.0f, 480.0f};
    out.gameOverPanel = NodeRef(*panel);
    // Keeps the built height of 480 apart from the node, so the panel can be resized and later
    // restored.
    out.gameOverPanelHeight = panel->size.y;
    Label(*panel, "Title", {0.0f, 190.0f, 0.0f}, 30).text()->text = "You died";
    out.adText = NodeRef(Label(*panel, "AdText", {0.0f, 110.0f, 0.0f}, 18));
    out.adButton = NodeRef(ButtonNode(*panel, "AdButton", {0.0f, 50.0f, 0.0f}, "Watch ad"));
    out.gemsText = NodeRef(Label(*panel, "GemsText", {0.0f, -30.0f, 0.0f}, 20));
    out.gemsReviveButton =
        NodeRef(ButtonNode(*panel, "GemsReviveButton", {0.0f, -90.0f, 0.0f}, "Revive"));
    out.mainMenuButton =
        NodeRef(ButtonNode(*panel, "MainMenuButton", {0.0f, -180.0f, 0.0f}, "Main menu"));
    gameOver.Awake();
    out.gameOverWindow = &gameOver;
}

}  // namespace

// The result holds node references and plain pointers to behaviours that live on those nodes, so
// the pointers are valid only while the "Combat" tree exists. Each helper fills its own part of
// `out`, and a new field must be set in one of them or it stays empty.
CombatNodes BuildCombatLayout(Engine& engine, Node& gameSceneRoot) {
    CombatNodes out;
    Node& root = gameSceneRoot.AddChild("Combat");
    out.root = NodeRef(root);
    out.monstersRoot = NodeRef(root.AddChild("Monsters"));
    BuildHero(engine, root, out);
    BuildOverlays(engine, root, out);
    BuildWindows(engine, root, out);
    return out;
}

}  // namespace ashgrove
