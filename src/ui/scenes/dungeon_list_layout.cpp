/*
 * Builds the node tree of the dungeon list window and fills in the references and measures that
 * SelectDungeon works with. The window comes first, the list is attached to its root, then
 * viewport, content, locked entries and scroll buttons follow, and last a second window for the
 * endless dungeon under the same parent. BuildEntry makes the locked entries here and is also
 * handed to the list as itemTemplate. Content is scaled by kDungeonListScale, so lengths inside it
 * are list units and those outside canvas pixels.
 */
#include "ui/scenes/dungeon_list_layout.h"

#include <memory>

#include "platform/engine.h"
#include "ui/motion/menu_window.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/scene_object.h"
#include "ui/scenes/scene_widgets.h"
#include "ui/select_dungeon.h"

namespace ashgrove {
namespace {

// Entry geometry in list units: the picture fits between rows of the zigzag (40 apart in a
// column), the caption sits beside it towards the other column.
constexpr float kEntrySide = 36.0f;
constexpr Vec2 kNumberBox{34.0f, 30.0f};
constexpr Vec2 kCaptionBox{50.0f, 14.0f};
// 18 to the picture's edge, a gap of 5 and 25 to the caption's centre: 48 list units.
constexpr float kCaptionOffset = kEntrySide * 0.5f + 5.0f + kCaptionBox.x * 0.5f;

constexpr Vec2 kPanel{500.0f, 860.0f};
// Centred at y = 20 and 660 high, the viewport reaches from -310 to 350, between the scroll
// buttons (top at -338) and the title (bottom at 352).
constexpr Vec3 kViewportPos{0.0f, 20.0f, 0.0f};
constexpr Vec2 kViewport{480.0f, 660.0f};
// The zigzag spans x = -89 .. 99 with its captions; this centres it.
constexpr float kContentX = -5.0f * kDungeonListScale;

void BuildEntry(Node& parent, DungeonsListItem& item) {
    Node& entry = AddPanel(parent, "Entry", {}, {kEntrySide, kEntrySide}, "dungeon_unlocked");
    entry.image()->raycastTarget = true;
    entry.AddButton();
    Node& number = AddLabel(entry, "Number", {}, kNumberBox, "", 16);
    Node& caption = AddLabel(entry, "Title", {}, kCaptionBox, "", 9);
    // Renamed after it was added, so the count includes the entry itself: the first under an empty
    // parent is Entry1.
    entry.SetName("Entry" + std::to_string(parent.ChildCount()));
    item.rt = entry;
    item.itemImage = entry;
    item.button = entry;
    item.text = number;
    item.titleText = caption;
    item.titleSideOffset = kCaptionOffset;
}

void BuildEndlessInfo(Engine& engine, Node& parent, SelectDungeon& list) {
    MenuWindowNodes info = AddMenuWindow(engine, parent, "EndlessInfo", {460.0f, 420.0f});
    Node& panel = *info.panel;
    AddFittedLabel(panel, "Title", {0.0f, 150.0f, 0.0f}, {300.0f, 50.0f}, "Endless dungeon", 28);
    AddFittedLabel(panel, "Text", {0.0f, 30.0f, 0.0f}, {400.0f, 150.0f},
                   "Floor after floor without end. The run ends when you leave or fall.", 22);
    MenuWindow* window = info.window;
    Node& close = AddMenuButton(panel, "Close", {190.0f, 160.0f, 0.0f}, {64.0f, 64.0f}, "X", 28,
                                [window] { window->Hide(); });
    AddMenuButton(panel, "Enter", {0.0f, -140.0f, 0.0f}, {220.0f, 64.0f}, "Enter", 26,
                  [&list] { list.EnterDungeon(); });
    // closeButton is set before Awake, here and for the list window, so that Awake can find it.
    window->closeButton = close;
    window->Awake();
    list.endlessDungInfo = window;
}

}  // namespace

SelectDungeon& BuildDungeonList(Engine& engine, Node& parent) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "DungeonList", kPanel);
    auto& list = AttachObject<SelectDungeon>(engine, *w.root);
    list.menuWindow = w.window;
    Node& panel = *w.panel;
    AddFittedLabel(panel, "Title", {0.0f, 380.0f, 0.0f}, {340.0f, 56.0f}, "Choose a dungeon", 30);
    Node& close = AddMenuButton(panel, "Close", {205.0f, 385.0f, 0.0f}, {64.0f, 64.0f}, "X", 28,
                                [&list] { list.Hide(); });

    Node& viewport = panel.AddChild("Viewport");
    viewport.localPosition = kViewportPos;
    viewport.size = kViewport;
    Node& content = viewport.AddChild("Content");
    content.localScale = {kDungeonListScale, kDungeonListScale, 1.0f};
    // The zigzag's middle is (-89 + 99) / 2 = 5 list units, hence x = -10 pixels; y = 330 puts the
    // content's origin at the viewport's top edge.
    content.localPosition = {kContentX, kViewport.y * 0.5f, 0.0f};
    content.size = {kViewport.x / kDungeonListScale, 0.0f};
    list.listRoot = content;
    list.contentRT = content;
    list.contentTop = kViewport.y * 0.5f;
    // 660 / 2 = 330 list units; contentTop above is in pixels, while this and entryHalfHeight are
    // in list units.
    list.viewportHeight = kViewport.y / kDungeonListScale;
    list.entryHalfHeight = kEntrySide * 0.5f;
    list.itemTemplate = BuildEntry;
    for (int j = 0; j < kLockedListItems; ++j) {
        auto item = std::make_unique<DungeonsListItem>(list);
        BuildEntry(content, *item);
        item->rt.get()->SetName("Locked" + std::to_string(j + 1));
        list.lockedListItems.push_back(std::move(item));
    }

    // Copied once, so a later change of itemHeight does not alter the buttons' step. The buttons
    // hold the list itself by reference, so it must live as long as they can be tapped.
    const float step = list.itemHeight;
    AddMenuButton(panel, "ScrollUp", {-120.0f, -370.0f, 0.0f}, {180.0f, 64.0f}, "Up", 26,
                  [&list, step] { list.ScrollBy(-step); });
    AddMenuButton(panel, "ScrollDown", {120.0f, -370.0f, 0.0f}, {180.0f, 64.0f}, "Down", 26,
                  [&list, step] { list.ScrollBy(step); });
    w.window->closeButton = close;
    w.window->Awake();
    BuildEndlessInfo(engine, parent, list);
    return list;
}

}  // namespace ashgrove
