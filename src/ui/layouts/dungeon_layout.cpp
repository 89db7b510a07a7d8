/*
 * Builds the node tree of a dungeon run under one parent node and hands its parts to the objects
 * that drive it. BuildDungeonLayout is the entry point: it attaches a DungeonObjects behaviour
 * that owns the managers, then builds the HUD, the grid with its markers and overlays, the message
 * line, the review dialog and, if needed, the fader. The managers hold references into this tree,
 * so they are released in a set order. Two orders matter while building: the HUD, the windows and
 * the scale effect get their fields before Start, Awake or Init runs, and sibling order decides
 * what is drawn on top.
 */
#include "ui/layouts/dungeon_layout.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "ui/layouts/hud_stats_layout.h"
#include "ui/motion/fades.h"
#include "ui/motion/menu_window.h"
#include "ui/motion/moves.h"

namespace ashgrove {
namespace {

// The parent owns the new child, and the returned reference lets a caller place it or store it in
// a manager. A node built with `active` false stays hidden until other code switches it on.
Node& AddImageNode(Node& parent, const std::string& name, Vec2 size, const std::string& sprite,
                   bool active) {
    Node& n = parent.AddChild(name);
    n.size = size;
    n.AddImage().sprite = sprite;
    n.SetActive(active);
    return n;
}

// The box is 60 by 24 whatever the font size, so a caller with a longer text has to set `size` on
// the returned node.
Node& AddTextNode(Node& parent, const std::string& name, Vec3 position, int fontSize) {
    Node& n = parent.AddChild(name);
    n.localPosition = position;
    n.size = {60.0f, 24.0f};
    n.AddText().fontSize = fontSize;
    return n;
}

// Children are added from back to front: the foreground picture, the empty slot for a monster,
// then the lock, which is therefore drawn over both. The lock takes half the tile in each
// direction, so an 88 by 88 tile gets a 44 by 44 lock in its centre.
Node& BuildTile(Node& parent, Vec2 size, const std::string& lockSprite) {
    Node& tile = parent.AddChild("Tile");
    tile.size = size;
    AddImageNode(tile, "Foreground", size, "", false);
    Node& slot = tile.AddChild("Monster");
    slot.size = size;
    AddImageNode(tile, "Lock", {size.x * 0.5f, size.y * 0.5f}, lockSprite, false);
    return tile;
}

// Offsets are fractions of the tile, so the numbers keep their places when the tile size changes.
// For a tile of 88 the strength text sits at x = -26.4 and the HP text at x = 26.4, both at y =
// -33.44, and the red text at y = 30.8.
LocationItems BuildOverlay(Node& parent, Vec2 size) {
    LocationItems items;
    Node& root = parent.AddChild("Items");
    root.size = size;
    Node& stats = root.AddChild("Stats");
    Animator& anim = stats.AddAnimator();
    anim.AddState("idle");
    anim.AddState("emphasis");
    anim.AddTransition("", "play", "emphasis");
    items.monsterStrengthText =
        AddTextNode(stats, "Strength", {-size.x * 0.3f, -size.y * 0.38f, 0.0f}, 18);
    items.monsterHPText = AddTextNode(stats, "HP", {size.x * 0.3f, -size.y * 0.38f, 0.0f}, 18);
    items.redText = AddTextNode(root, "RedText", {0.0f, size.y * 0.35f, 0.0f}, 14);
    items.SEImage = AddImageNode(root, "SEImage", size, "", false);
    items.root = root;
    // The same node is stored twice, once as the root of the numbers and once for its animator, so
    // emphasis moves both texts together; the red text hangs from the overlay's root and stays out
    // of it.
    items.statsRoot = stats;
    items.monsterStatsAnim = stats;
    return items;
}

Node& AddParticlesNode(Node& parent, const std::string& name, float duration) {
    Node& n = parent.AddChild(name);
    n.AddParticles().duration = duration;
    return n;
}

void BuildMessageLine(Engine& engine, Node& parent, DungeonObjects& objects) {
    Node& root = parent.AddChild("DungeonMessage");
    root.localPosition = {0.0f, 300.0f, 0.0f};
    Node& line = root.AddChild("Line");
    Node& bgr = AddImageNode(line, "Bgr", {500.0f, 60.0f}, "message_bgr", true);
    Node& text = line.AddChild("Text");
    text.size = {480.0f, 40.0f};
    text.AddText().fontSize = 22;
    text.AddOutline();
    Node& reward = AddImageNode(line, "RewardImage", {40.0f, 40.0f}, "", false);
    reward.localPosition = {200.0f, 0.0f, 0.0f};
    Node& amount = AddTextNode(line, "RewardText", {160.0f, 0.0f, 0.0f}, 20);
    amount.SetActive(false);
    Node& effect = AddParticlesNode(line, "RewardPS", 1.0f);

    // The scale effect gets its nodes before Init and is handed to the message afterwards. Text
    // and outline are components of one node, which is why both fields take `text`.
    auto& scale = line.AddBehaviour<DungeonScaleEffect>(engine);
    scale.BgrImage = bgr;
    scale.MessageText = text;
    scale.MessageOutline = text;
    scale.Init();

    // DungeonObjects owns the message, while the scale effect belongs to the line node; the
    // message keeps only a plain pointer to it, so it must not use that pointer once the node is
    // gone.
    objects.message = std::make_unique<DungeonMessage>(engine, root);
    DungeonMessage& message = *objects.message;
    message.dungeonScaleEffect = &scale;
    message.messageText = text;
    message.rewardImage = reward;
    message.rewardText = amount;
    message.rewardEffect = effect;
}

// The handler is moved into the button and lives as long as it does, so whatever it captures must
// last that long too.
Node& AddButtonNode(Node& parent, const std::string& name, Vec3 position, const std::string& label,
                    std::function<void()> onClick) {
    Node& n = parent.AddChild(name);
    n.localPosition = position;
    n.size = {180.0f, 56.0f};
    n.AddImage().sprite = "button";
    n.AddButton().onClick = std::move(onClick);
    Node& text = n.AddChild("Label");
    text.size = n.size;
    text.AddText().text = label;
    return n;
}

// The rating prompt: both answers count as answered.
MenuWindow& BuildReviewDialog(Engine& engine, Node& parent) {
    Node& windowNode = parent.AddChild("ReviewDialog");
    windowNode.tag = "window";
    Node& backdrop = windowNode.AddChild("Backdrop");
    backdrop.size = {kCanvasWidth, kCanvasHeight};
    Image& dim = backdrop.AddImage();
    dim.color = {0.0f, 0.0f, 0.0f, 0.6f};
    dim.raycastTarget = true;
    Node& panel = windowNode.AddChild("Panel");
    panel.size = {440.0f, 300.0f};
    panel.AddImage().sprite = "panel";
    Node& text = panel.AddChild("Text");
    text.localPosition = {0.0f, 70.0f, 0.0f};
    text.size = {400.0f, 100.0f};
    text.AddText().text = "Enjoying the dungeons?\nPlease rate the game.";
    auto& window = windowNode.AddBehaviour<MenuWindow>(engine);
    window.tween = MenuWindow::TweenType::none;
    window.fader = backdrop;
    window.content = panel;
    // The handlers run long after this function has returned. They therefore copy the window's
    // address, and each button copies the whole `answer` closure; capturing the locals by
    // reference would leave them dangling.
    MenuWindow* w = &window;
    auto answer = [w](bool rate) {
        // Without an AreaManager the answer is not saved, but the window still closes, so the
        // player is never stuck behind the backdrop.
        if (AreaManager::instance != nullptr) AreaManager::instance->SaveReviewInfo(rate);
        w->Hide();
    };
    AddButtonNode(panel, "Rate", {-100.0f, -80.0f, 0.0f}, "Rate", [answer] { answer(true); });
    AddButtonNode(panel, "Later", {100.0f, -80.0f, 0.0f}, "Later", [answer] { answer(false); });
    // Awake comes last, once the tween type, the fader and the content are set.
    window.Awake();
    return window;
}

// Puts `n` behind its siblings, keeping their order: the floor is drawn under the figures and
// windows that other parts of the scene add beside it, whichever is built first.
void SendToBack(Node& n) {
    Node* parent = n.Parent();
    if (parent == nullptr) return;
    // The siblings are collected first because moving them changes the very list being walked.
    // With children A, n, B, C, the moves give n B C A, then n C A B, then n A B C: `n` ends up
    // first and the others keep their order.
    std::vector<Node*> others;
    for (const auto& child : parent->Children()) {
        if (child.get() != &n) others.push_back(child.get());
    }
    for (Node* other : others) other->SetAsLastSibling();
}

// The panel starts inactive at its off-screen place, and the returned mover knows both ends of the
// slide. The sprite name comes from the node name, so renaming "TopBgr" also changes the picture
// it asks for, "hud_TopBgr".
MenuMoveTo& SlidingPanel(Engine& engine, Node& parent, const std::string& name, Vec2 size, Vec3 on,
                         Vec3 off) {
    Node& panel = AddImageNode(parent, name, size, "hud_" + name, false);
    panel.localPosition = off;
    auto& move = panel.AddBehaviour<MenuMoveTo>(engine);
    move.onScreenPos = on;
    move.offScreenPos = off;
    return move;
}

void BuildInGameMenu(Engine& engine, Node& parent, DungeonObjects& objects) {
    Node& root = parent.AddChild("InGameMenu");
    objects.inGameMenu = std::make_unique<InGameMenu>(engine);
    InGameMenu& hud = *objects.inGameMenu;
    // The background is a sibling of the HUD root, not its child, so that BuildDungeonLayout can
    // find it by this name and send it behind the grid.
    Node& back = parent.AddChild("DungeonBackground");
    hud.dungBgr = AddImageNode(back, "DungBgr", {kCanvasWidth, kCanvasHeight}, "", true);
    hud.upperBgr = AddImageNode(back, "UpperBgr", {kCanvasWidth, 200.0f}, "", true);
    hud.upperBgr->localPosition = {0.0f, 380.0f, 0.0f};
    // Bands and panels leave the floor's six rows free between them (see DungeonLayoutOptions).
    hud.topBgr = &SlidingPanel(engine, root, "TopBgr", {kCanvasWidth, 90.0f}, {0.0f, 435.0f, 0.0f},
                               {0.0f, 620.0f, 0.0f});
    hud.bottomBgr = &SlidingPanel(engine, root, "BottomBgr", {kCanvasWidth, 160.0f},
                                  {0.0f, -400.0f, 0.0f}, {0.0f, -640.0f, 0.0f});
    hud.inGameStats = &SlidingPanel(engine, root, "InGameStats", {kCanvasWidth, 120.0f},
                                    {0.0f, -330.0f, 0.0f}, {0.0f, -600.0f, 0.0f});
    // This panel spans y = 328 to 392, so its lower edge is 4 above the default grid's top at 324.
    // The stats band above spans -390 to -270, which leaves 66 up to the grid's lower edge at
    // -204. Changing a height or position here eats into those gaps.
    hud.gameInfoPanel = &SlidingPanel(engine, root, "GameInfoPanel", {kCanvasWidth, 64.0f},
                                      {0.0f, 360.0f, 0.0f}, {0.0f, 600.0f, 0.0f});
    BuildHudStats(*hud.inGameStats->node());
    Node& info = *hud.gameInfoPanel->node();
    hud.progressBar = AddImageNode(info, "ProgressBar", {300.0f, 24.0f}, "", true);
    hud.dungeonInfo = AddImageNode(info, "DungeonInfo", {300.0f, 24.0f}, "progress_fill", true);
    hud.floorDivision = AddImageNode(info, "FloorDivision", {300.0f, 24.0f}, "", true);
    hud.FloorStepsDefault = "progress_steps";
    hud.floorText = AddTextNode(info, "FloorText", {180.0f, 0.0f, 0.0f}, 20);
    hud.closeCross = AddImageNode(info, "CloseCross", {40.0f, 40.0f}, "", true);
    hud.closeCross->localPosition = {230.0f, 0.0f, 0.0f};
    // The top band's picture sits on the band itself, at the top edge of the canvas.
    hud.topBgrImage = AddImageNode(root, "TopBgrImage", {kCanvasWidth, 60.0f}, "hud_TopBgrImage", false);
    hud.topBgrImage->localPosition = {0.0f, 450.0f, 0.0f};
    hud.questsInGame = root.AddChild("QuestsInGame");
    hud.progressNormal = "progress_normal";
    hud.progressInfinite = "progress_infinite";
    hud.closeNormal = "close_normal";
    hud.closeInfinite = "close_infinite";
    const char* seasons[] = {"spring", "summer", "autumn", "winter"};
    // The index is the season's number in all four arrays, so the order of the names matters:
    // index 3 gives "dungeon_bgr_winter" and "dungeon_bgr_infinite_winter". The bound must match
    // the length of `seasons`.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string s = seasons[i];
        hud.bgrNormal[i] = "dungeon_bgr_" + s;
        hud.bgrInfinite[i] = "dungeon_bgr_infinite_" + s;
        hud.upperBgrNormal[i] = "upper_bgr_" + s;
        hud.upperBgrInfinite[i] = "upper_bgr_infinite_" + s;
    }
    Node& banner = AddImageNode(root, "FloorBanner", {300.0f, 70.0f}, "floor_banner", false);
    hud.dungeonFloorInfoText = AddTextNode(banner, "Text", {}, 30);
    hud.dungeonFloorInfo = &banner.AddBehaviour<FadeScaleMove>(engine);
    // Start runs only after the panels, pictures and sprite names above are assigned.
    hud.Start();
}

}  // namespace

DungeonObjects::DungeonObjects(Engine& engine, Node* node) : Behaviour(engine, node) {}

DungeonObjects::~DungeonObjects() {
    // The grid first: its tiles refer to the markers.
    areaManager.reset();
    // Left to themselves, the members would go in reverse order of declaration, with the HUD and
    // the message before the grid. The explicit resets put the grid first, whatever order the
    // header declares.
    inGameMenu.reset();
    markers.reset();
    message.reset();
}

// The returned object is a behaviour of `parent`, which therefore decides how long the managers
// live. `options` is read only during the call; the fader it may point to is kept by address and
// must outlive its use by the grid.
DungeonObjects& BuildDungeonLayout(Engine& engine, Node& parent,
                                   const DungeonLayoutOptions& options) {
    auto& objects = parent.AddBehaviour<DungeonObjects>(engine);
    BuildInGameMenu(engine, parent, objects);
    Node& dungeon = parent.AddChild("Dungeon");
    objects.markers = std::make_unique<TreasureMarkers>();
    objects.areaManager = std::make_unique<AreaManager>(engine);
    AreaManager& area = *objects.areaManager;
    area.totalRows = options.totalRows;
    area.tileColumns = options.tileColumns;
    area.tileSize = options.tileSize;
    area.lockSprite = options.lockSprite;
    area.keySprite = options.keySprite;
    const Vec2 size = options.tileSize;
    const std::string lockSprite = options.lockSprite;
    // The templates are stored in the AreaManager, so they capture copies of the size and sprite
    // name. `options` may be the temporary of the default argument, which is gone after the call.
    area.locationTemplate = [size, lockSprite](Node& p) -> Node& {
        return BuildTile(p, size, lockSprite);
    };
    area.locationItemsTemplate = [size](Node& p) { return BuildOverlay(p, size); };
    area.dungeonRoot = dungeon;

    // Draw order inside the dungeon root: tiles, markers, overlays, effects.
    Node& tiles = dungeon.AddChild("Tiles");
    Node& markers = dungeon.AddChild("TreasureMarkers");
    Node& items = dungeon.AddChild("LocationItems");
    area.locationItemsRoot = items;
    area.revealPS = AddParticlesNode(dungeon, "RevealPS", 0.5f);
    area.revealPS2 = AddParticlesNode(dungeon, "RevealPS2", 0.5f);
    area.unlockStairsPS = AddParticlesNode(dungeon, "UnlockStairsPS", 1.0f);
    Node& holder =
        AddImageNode(parent, "DungeonKeyHolder", {48.0f, 48.0f}, options.keySprite, false);
    // Top left: the pause button holds the top right corner.
    holder.localPosition = {-230.0f, 435.0f, 0.0f};
    area.keyHolder = holder;

    // The order of these two calls matters, since the later one ends up furthest back. Sending the
    // dungeon first and the background second gives background, dungeon, then the HUD and the
    // rest; swapped, the background would cover the tiles.
    SendToBack(dungeon);
    if (Node* back = parent.Find("DungeonBackground")) SendToBack(*back);

    // Tiles go under their own group so that the groups above stay on top of them.
    area.dungeonRoot = tiles;
    area.Init();
    // The tile group was the root only for the length of Init. From here on, users of
    // `dungeonRoot` get the whole floor, with markers, overlays and effects.
    area.dungeonRoot = dungeon;
    objects.markers->Init(engine, markers);

    BuildMessageLine(engine, parent, objects);
    MenuWindow& review = BuildReviewDialog(engine, parent);
    // The callback holds a weak reference because the slot can outlive the window; once the window
    // is gone, the call does nothing.
    area.slots.showReviewDialog = [review = WeakRef<MenuWindow>(review)] {
        if (MenuWindow* w = review.get()) w->Show();
    };

    area.fader = options.fader;
    // A fader passed in is used as it is. The one built here is added after the grid, HUD, message
    // and dialog, so it covers them all.
    if (area.fader == nullptr) {
        Node& faderNode = parent.AddChild("DungeonFader");
        faderNode.size = {kCanvasWidth, kCanvasHeight};
        faderNode.AddImage().color = Color::Black();
        area.fader = &faderNode.AddBehaviour<Fader>(engine);
    }
    return objects;
}

}  // namespace ashgrove
