// Layout of the bestiary window, its grid of entries and the detail card.
#include "ui/layouts/bestiary_layout.h"

#include <memory>
#include <string>

#include "combat/bestiary.h"
#include "platform/engine.h"
#include "ui/motion/fades.h"
#include "ui/motion/menu_window.h"

namespace ashgrove {

namespace {

constexpr float kScreenWidth = kCanvasWidth;
constexpr float kScreenHeight = kCanvasHeight;
constexpr int kColumns = 4;
// Distance between the centres of neighbouring cells. The cells are made 10 units smaller, which
// leaves a gap of 10 between them.
constexpr float kCell = 118.0f;
constexpr float kGridTop = 300.0f;

Node& Label(Node& parent, const std::string& name, Vec3 at, int fontSize) {
    Node& n = parent.AddChild(name);
    n.localPosition = at;
    n.AddText().fontSize = fontSize;
    n.size = {420.0f, 40.0f};
    return n;
}

// The image gets no sprite here, so the picture has to be set before there is anything to see.
Node& Picture(Node& parent, const std::string& name, Vec2 size) {
    Node& n = parent.AddChild(name);
    n.size = size;
    n.AddImage();
    return n;
}

// Fills the node fields of `card` and keeps its address in the dimmer's tap handler, so the card
// object must stay in place for as long as these nodes live.
void BuildCard(Engine& engine, Node& root, MonsterDetail& card) {
    Node& holder = root.AddChild("MonsterDetail");
    card.card = NodeRef(holder);
    Node& dim = holder.AddChild("Dimmer");
    dim.size = {kScreenWidth, kScreenHeight};
    Image& dimImage = dim.AddImage();
    dimImage.color = {0.0f, 0.0f, 0.0f, 0.5f};
    // Taps outside the card land on the dimmer instead of the grid entries under it.
    dimImage.raycastTarget = true;
    dim.SetActive(false);
    card.Fader = NodeRef(dim);

    Node& window = holder.AddChild("Card");
    window.size = {440.0f, 520.0f};
    window.AddImage().sprite = "panel";
    // Zero scale in x and y keeps the card invisible while its node stays active, so it can be
    // opened by scaling it up; the dimmer is hidden by its active flag instead.
    window.localScale = {0.0f, 0.0f, 1.0f};
    card.MonsterDetailWindow = &window.AddBehaviour<FadeScaleMove>(engine);
    card.BgrImage = NodeRef(Picture(window, "Background", {220.0f, 220.0f}));
    card.MainImage = NodeRef(Picture(window, "Picture", {200.0f, 200.0f}));
    card.MainText = NodeRef(Label(window, "Name", {0.0f, 150.0f, 0.0f}, 30));
    card.MonsterHP = NodeRef(Label(window, "HP", {0.0f, -130.0f, 0.0f}, 24));
    card.MonsterSTR = NodeRef(Label(window, "STR", {0.0f, -165.0f, 0.0f}, 24));
    card.MonsterMinDung = NodeRef(Label(window, "MinDungeon", {0.0f, -200.0f, 0.0f}, 24));
    card.MonsterProbab = NodeRef(Label(window, "Probability", {0.0f, -235.0f, 0.0f}, 24));
    // A tap on the dimmer closes the card.
    MonsterDetail* self = &card;
    Button& close = dim.AddButton();
    close.onClick = [self] { self->Hide(); };
}

}  // namespace

// Wires the nodes into the MenuWindow first and the Bestiary second, then wakes both by hand. A
// new field that either Awake reads must be set before those calls at the end.
Bestiary& BuildBestiaryLayout(Engine& engine, Node& gameSceneRoot) {
    Node& windowNode = gameSceneRoot.AddChild("Bestiary");
    windowNode.tag = "window";
    Node& backdrop = windowNode.AddChild("Backdrop");
    backdrop.size = {kScreenWidth, kScreenHeight};
    Image& dim = backdrop.AddImage();
    dim.color = {0.0f, 0.0f, 0.0f, 0.6f};
    dim.raycastTarget = true;
    Node& panel = windowNode.AddChild("Panel");
    panel.size = {kScreenWidth - 40.0f, kScreenHeight - 200.0f};
    panel.AddImage().sprite = "panel";
    // Starts empty. AddBestiaryEntry looks it up by the path "Panel/Entries", so renaming this
    // node or the panel would leave later entries without a cell.
    panel.AddChild("Entries");
    Node& closeNode = panel.AddChild("Close");
    closeNode.localPosition = {215.0f, 370.0f, 0.0f};
    closeNode.size = {64.0f, 64.0f};
    Image& closeImage = closeNode.AddImage();
    closeImage.sprite = "button_close";
    closeImage.raycastTarget = true;

    auto& window = windowNode.AddBehaviour<MenuWindow>(engine);
    window.tween = MenuWindow::TweenType::none;
    window.fader = NodeRef(backdrop);
    window.content = NodeRef(panel);
    window.closeButton = NodeRef(closeNode);

    auto& bestiary = windowNode.AddBehaviour<Bestiary>(engine);
    bestiary.MenuWindow = &window;
    BuildCard(engine, windowNode, bestiary.MonsterDetail);
    Bestiary* self = &bestiary;
    // The button closes through the bestiary rather than through the window directly, so whatever
    // Bestiary::Hide does besides closing the window also happens.
    closeNode.AddButton().onClick = [self] { self->Hide(); };
    // The window wakes before the bestiary, which already holds a pointer to it and so finds it
    // ready.
    window.Awake();
    bestiary.Awake();
    return bestiary;
}

// An entry is appended even when the grid is not found; it then has a monster but no nodes or tap
// target. The monster is kept by address, so it must outlive the entry.
BestiaryEntry& AddBestiaryEntry(Bestiary& bestiary, const Monster& monster) {
    Node* window = bestiary.node();
    Node* grid = window != nullptr ? window->Find("Panel/Entries") : nullptr;
    auto entry = std::make_unique<BestiaryEntry>();
    entry->monster = &monster;
    if (grid != nullptr) {
        // The count before the append is the new entry's index. With four columns, index 5 is
        // column 1 of row 1: x = (1 - 1.5) * 118 = -59 and y = 300 - 118 = 182.
        const int i = static_cast<int>(bestiary.BestiaryEntries.size());
        Node& cell = grid->AddChild("Entry" + std::to_string(monster.monsterIndex));
        const float x = (static_cast<float>(i % kColumns) - 1.5f) * kCell;
        const float y = kGridTop - static_cast<float>(i / kColumns) * kCell;
        cell.localPosition = {x, y, 0.0f};
        cell.size = {kCell - 10.0f, kCell - 10.0f};
        Image& target = cell.AddImage();
        target.sprite = "bestiary_cell";
        target.raycastTarget = true;
        // The entry lives on the heap, so its address stays the same when the pointer is moved
        // into the list below, and the tap handler remains valid.
        BestiaryEntry* self = entry.get();
        cell.AddButton().onClick = [self] { self->IconTapped(); };
        entry->MonsterButton = NodeRef(cell);
        entry->BgrImage = NodeRef(Picture(cell, "Background", {100.0f, 100.0f}));
        entry->MainImage = NodeRef(Picture(cell, "Picture", {84.0f, 84.0f}));
        entry->MainText = NodeRef(Label(cell, "Name", {0.0f, -50.0f, 0.0f}, 16));
    }
    bestiary.BestiaryEntries.push_back(std::move(entry));
    return *bestiary.BestiaryEntries.back();
}

}  // namespace ashgrove
