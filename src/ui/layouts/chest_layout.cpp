/*
 * Builds the chest window from a whole-screen tap area, the chest, the reward panel and the bonus
 * panel, and writes the parts into the TreasureManager as it goes. Taps on the screen and on the
 * chest both go to TapOpenedChest, while the bonus panel's two buttons accept or decline the
 * video. The handlers hold a reference to the manager, so it must outlive the window. The window,
 * both panels and the effects start hidden and have to be switched on one by one.
 */
#include "ui/layouts/chest_layout.h"

#include "platform/engine.h"
#include "progression/treasure_manager.h"
#include "ui/motion/fades.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {
namespace {

Node& Effect(Node& parent, const std::string& name, float seconds, bool looping) {
    Node& n = parent.AddChild(name);
    Particles& p = n.AddParticles();
    p.duration = seconds;
    p.looping = looping;
    n.SetActive(false);
    return n;
}

// `n` must already carry an image, because the tap flag is set through it; the nodes passed here
// come from AddPanel.
Node& TapArea(Node& n, std::function<void()> onClick) {
    n.image()->raycastTarget = true;
    n.AddButton().onClick = std::move(onClick);
    return n;
}

void BuildChest(Engine& engine, Node& window, TreasureManager& m) {
    // The sprite name is read once, so the manager's closedChestSprite must be set before the
    // window is built.
    Node& chest = AddPanel(window, "Chest", {}, {220.0f, 220.0f}, m.closedChestSprite);
    TapArea(chest, [&m] { m.TapOpenedChest(); });
    auto& motion = chest.AddBehaviour<FadeScaleMove>(engine);
    motion.duration = 0.5f;
    motion.fadedImages = {NodeRef(chest)};
    m.chestRT = &motion;
    // One node serves as picture, button and animator, so hiding it or fading it affects all three
    // roles.
    m.chestPickingImage = chest;
    m.chestPickingButton = chest;
    Animator& tap = chest.AddAnimator();
    tap.AddState("idle");
    tap.AddState("tap");
    m.chestTapAnim = chest;
    m.OpenedChestPS1 = Effect(chest, "OpenedChestPS1", 1.0f, true);
    m.OpenedChestPS2 = Effect(chest, "OpenedChestPS2", 1.0f, true);
    m.ChestGlowRayPS = Effect(chest, "ChestGlowRayPS", 1.0f, true);
}

void BuildRewardPanel(Engine& engine, Node& window, TreasureManager& m) {
    Node& panel = window.AddChild("Content");
    panel.size = {200.0f, 120.0f};
    Node& image = AddPanel(panel, "RewardImage", {0.0f, 20.0f, 0.0f}, {72.0f, 72.0f}, "");
    Node& amount = AddLabel(panel, "Amount", {0.0f, -40.0f, 0.0f}, {200.0f, 40.0f}, "", 30);
    auto& motion = panel.AddBehaviour<FadeScaleMove>(engine);
    motion.duration = 0.3f;
    // The panel node has no image of its own, so the picture and the amount are listed to fade
    // with the motion.
    motion.fadedImages = {NodeRef(image)};
    motion.fadedTexts = {NodeRef(amount)};
    panel.SetActive(false);
    m.chestContent = panel;
    m.chestContentMotion = &motion;
    m.rewardImage = image;
    m.treasureAmountText = amount;
    // Sits under the window rather than the panel, so it neither moves with the panel nor is
    // hidden along with it.
    m.chestRewardPS = Effect(window, "ChestRewardPS", 0.6f, false);
}

void BuildBonusPanel(Node& window, TreasureManager& m) {
    Node& bonus = AddPanel(window, "Bonus", {0.0f, -300.0f, 0.0f}, {460.0f, 220.0f}, "panel");
    AddFittedLabel(bonus, "Text", {0.0f, 50.0f, 0.0f}, {420.0f, 80.0f},
                   "Watch a video to double the whole chest?", 26);
    AddMenuButton(bonus, "Watch", {-110.0f, -50.0f, 0.0f}, {190.0f, 64.0f}, "Watch", 26,
                  [&m] { m.WatchAdChestBonus(); });
    AddMenuButton(bonus, "NoThanks", {110.0f, -50.0f, 0.0f}, {190.0f, 64.0f}, "No, thanks", 26,
                  [&m] { m.NotWatchAdChestBonus(); });
    bonus.tag = "window";
    // Hidden separately from the window, so opening the chest does not bring up the video offer
    // with it.
    bonus.SetActive(false);
    m.BonusRootGO = bonus;
}

}  // namespace

Node& BuildChestWindow(Engine& engine, Node& parent, TreasureManager& m) {
    Node& window = parent.AddChild("ChestWindow");
    window.tag = "window";
    Node& screen = AddPanel(window, "AllScreenButton", {}, {kCanvasWidth, kCanvasHeight}, "",
                            Color{0.0f, 0.0f, 0.0f, 0.6f});
    TapArea(screen, [&m] { m.TapOpenedChest(); });
    m.allScreenButton = screen;
    BuildChest(engine, window, m);
    BuildRewardPanel(engine, window, m);
    BuildBonusPanel(window, m);
    m.chestPickingWindow = window;
    window.SetActive(false);
    return window;
}

}  // namespace ashgrove
