/*
 * Builds a growing list of dungeon entries from the player's finished count and turns a tap on one
 * into a started run. Refresh creates the missing entries, renumbers the locked ones behind them
 * and rescrolls, so Show calls it before the window opens. A tap runs GoPlay, which leaves the
 * pick in Globals and the static selectedListItem; EnterDungeon then reads that pick, either at
 * once or later when an endless entry first opens its information window. Layout works in list
 * units with y falling from 0, and scrolling and hiding both build on the positions PositionFor
 * hands out.
 */
#include "ui/select_dungeon.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "dungeon/area.h"
#include "dungeon/area_manager.h"
#include "ui/motion/menu_window.h"
#include "ui/scenes/menu_widgets.h"

namespace ashgrove {

// --- DungeonsListItem ---

Vec3 DungeonsListItem::PositionFor(int position, float itemHeight) {
    // Positions count from 1. With itemHeight 40, position 1 lands at (-70, -20), position 2 at
    // (80, -102.5) and position 3 at (-70, -60). The doubled modulo keeps column at 0 or 1 even
    // for a negative p, which also makes p - column even and the division exact.
    const int p = position - 1;
    const int column = ((p % 2) + 2) % 2;
    const int row = (p - column) / 2;
    const float x = static_cast<float>(column) * 150.0f - 70.0f;
    const float y = -itemHeight * 0.5f - itemHeight * static_cast<float>(row) -
                    82.5f * static_cast<float>(column);
    return {x, y, 0.0f};
}

void DungeonsListItem::PlaceAt(int p) {
    // The position is stored even when the entry has no node, because MaxScroll measures the list
    // from it.
    position = p;
    if (Node* n = rt.get()) n->localPosition = PositionFor(p, owner_->itemHeight);
    // An offset of zero leaves the caption where the template put it.
    if (titleSideOffset != 0.0f) {
        if (Node* title = titleText.get()) {
            const bool leftColumn = ((p - 1) % 2 + 2) % 2 == 0;
            title->localPosition.x = leftColumn ? titleSideOffset : -titleSideOffset;
        }
    }
}

void DungeonsListItem::SetPicture(const std::string& sprite) {
    if (Node* n = itemImage.get()) {
        Image& image = n->AddImage();
        image.sprite = sprite;
        image.color = Color::White();
    }
}

void DungeonsListItem::SetNumber(const std::string& number, Color color) {
    if (Node* n = text.get()) {
        Text& t = n->AddText();
        t.text = number;
        t.color = color;
        // The fit starts from numberFontSize rather than the text's present size, so repeated
        // calls do not shrink the number step by step.
        t.fontSize = FitFontSize(number, numberFontSize, n->size);
    }
}

void DungeonsListItem::SetTitle(bool shown, const std::string& caption) {
    if (Node* n = titleText.get()) {
        n->SetActive(shown);
        if (shown) n->AddText().text = caption;
    }
}

void DungeonsListItem::SetInteractable(bool on) {
    if (Node* n = button.get()) n->AddButton().interactable = on;
}

void DungeonsListItem::Init(int _index, int indexForPosition, bool _infinite) {
    index = _index;
    infinite = _infinite;
    locked = false;
    lockedDungeon = 0;
    // The tile set is resolved once here. Refresh skips existing entries, so an unlocked entry
    // keeps this pointer; it may be null, and the owner's own sprites then stand in.
    tileSet = owner_->TileSetOfDungeon(index);
    SetPicture(tileSet ? tileSet->SelectDungUnlocked : owner_->unlockedSprite);
    SetInteractable(true);
    SetTitle(true, "");
    PlaceAt(indexForPosition);
    // Scripts and scene dumps find an entry by what it opens.
    if (Node* n = rt.get()) {
        n->SetName((infinite ? "Endless" : "Dungeon") + std::to_string(index));
    }
    if (infinite) {
        SetNumber("", endlessNumberColor);
        // The endless run keeps the tile set of its dungeon; only the picture changes.
        SetPicture(owner_->endlessSprite);
        SetTitle(true, "Endless");
    } else {
        SetNumber(Helpers::NumberToString(index), dungeonNumberColor);
        SetTitle(true, "Dungeon");
    }
}

// Runs again on each Refresh, as the locked entries move down when the list grows. Here index is a
// layout position, not a dungeon: with seven entries created, one of them endless, the first
// locked entry gets index 8 and stands for dungeon 7.
void DungeonsListItem::InitAsLocked(int _index, int infiniteDungeonsGenerated) {
    index = _index;
    locked = true;
    infinite = false;
    lockedDungeon = index - infiniteDungeonsGenerated;
    tileSet = owner_->TileSetOfDungeon(lockedDungeon);
    SetPicture(tileSet ? tileSet->SelectDungLocked : owner_->lockedSprite);
    SetInteractable(false);
    SetTitle(false, "");
    PlaceAt(index);
    if (Node* n = text.get()) n->AddText().text.clear();
}

void DungeonsListItem::GoPlay() {
    // A locked entry's button is off; a tap that still arrives must not start a run.
    if (locked) return;
    // The run's settings are written before either branch, since the endless branch returns and
    // leaves the start to a later EnterDungeon call. Without an information window an endless
    // entry starts at once like any other.
    Globals::infiniteDungeon = infinite;
    SelectDungeon::selectedListItem = this;
    Globals::ActualTileSet = tileSet;
    if (infinite && owner_->endlessDungInfo != nullptr) {
        owner_->endlessDungInfo->Show();
        return;
    }
    owner_->EnterDungeon();
}

// --- SelectDungeon ---

SelectDungeon::SelectDungeon() {
    instance = this;
}

SelectDungeon::~SelectDungeon() {
    // A newer list may have taken over the static pointer, so it is cleared only if it still
    // refers to this one.
    if (instance == this) instance = nullptr;
    // The static pick must not outlive the entries it points into.
    auto owns = [](const auto& items) {
        for (const auto& item : items) {
            if (item.get() == selectedListItem) return true;
        }
        return false;
    };
    // A pick that belongs to another list is kept. The entries are still alive here, as members
    // are destroyed after the destructor body.
    if (owns(listItems) || owns(lockedListItems)) selectedListItem = nullptr;
}

const TileSet* SelectDungeon::TileSetOfDungeon(int dungeon) const {
    if (tileSetFor) return tileSetFor(dungeon);
    // The floor manager decides (UseSpecialDungBgr, then GetSpecialTileSetIndex).
    const AreaManager* area = AreaManager::instance;
    return area != nullptr ? area->TileSetOf(dungeon) : nullptr;
}

// Returns an entry without number or place; the caller must follow with Init.
DungeonsListItem& SelectDungeon::CreateEntry() {
    auto item = std::make_unique<DungeonsListItem>(*this);
    DungeonsListItem& ref = *item;
    if (itemTemplate) {
        if (Node* parent = listRoot.get()) itemTemplate(*parent, ref);
    }
    // The template has to run first, because it is what points the entry at its button. Capturing
    // the reference holds up when the vector grows, since each entry lives in its own heap
    // allocation.
    if (Node* n = ref.button.get()) n->AddButton().onClick = [&ref] { ref.GoPlay(); };
    listItems.push_back(std::move(item));
    return ref;
}

void SelectDungeon::Refresh() {
    // Dungeon 1 is always open, even if a damaged save holds a negative count.
    const int finished = std::max(0, Globals::playerStats.finishedDungeon);
    bool created = false;
    for (int i = 0; i <= finished; ++i) {
        // Entries are counted, not searched. With finished at 5 the first pass makes dungeons 1 to
        // 5, endless 6 at position 6 and dungeon 6 at position 7. On the next call i = 5 gives 5 +
        // 1 < 7 and is skipped, while a new i = 6 gives 7 < 7 and is created.
        if (i + infiniteDungeonsGenerated < static_cast<int>(listItems.size())) continue;
        const int d = i + 1;
        if (i > 0 && i % 5 == 0) {
            CreateEntry().Init(d, d + infiniteDungeonsGenerated, true);
            // Raised between the two Init calls, so the dungeon lands one position after its
            // endless entry.
            ++infiniteDungeonsGenerated;
        }
        CreateEntry().Init(d, d + infiniteDungeonsGenerated, false);
        created = true;
    }
    // Must follow the loop, which settles the entry count, and precede ApplyScroll, which hides
    // entries by their new places.
    LayOutLocked();
    // Without new entries the player's scroll offset is left alone. With seven entries of height
    // 40 the content becomes 220 high and the offset 100.
    if (created) {
        const float n = static_cast<float>(listItems.size());
        contentHeight = itemHeight * (n + 4.0f) * 0.5f;
        if (listItems.size() > 6) scrollOffset = itemHeight * (n - 2.0f) * 0.5f;
        if (Node* c = contentRT.get()) c->size.y = contentHeight;
    }
    ApplyScroll();
}

void SelectDungeon::LayOutLocked() {
    const int created = static_cast<int>(listItems.size());
    for (std::size_t j = 0; j < lockedListItems.size(); ++j) {
        if (lockedListItems[j]) {
            lockedListItems[j]->InitAsLocked(static_cast<int>(j) + created + 1,
                                             infiniteDungeonsGenerated);
        }
    }
}

// The last position is not always the lowest, as the right column hangs 82.5 further down: at
// height 40, position 6 reaches 200.5 but position 7 only 158. Hence all placed entries are
// measured; those never placed have position 0 and are skipped.
float SelectDungeon::MaxScroll() const {
    float bottom = 0.0f;
    auto extend = [&](const auto& items) {
        for (const auto& item : items) {
            if (!item || item->position < 1) continue;
            const float y = DungeonsListItem::PositionFor(item->position, itemHeight).y;
            bottom = std::max(bottom, -y + entryHalfHeight);
        }
    };
    extend(listItems);
    extend(lockedListItems);
    return std::max(0.0f, bottom - viewportHeight);
}

void SelectDungeon::ScrollBy(float delta) {
    // The opening scroll may lie beyond the last entry; scrolling back from there still works.
    const float high = std::max(MaxScroll(), scrollOffset);
    scrollOffset = std::clamp(scrollOffset + delta, 0.0f, high);
    ApplyScroll();
}

void SelectDungeon::ApplyScroll() {
    // The offset is in list units, so it is scaled to the parent's units before it moves the
    // content up.
    if (Node* c = contentRT.get()) c->localPosition.y = contentTop + scrollOffset * c->localScale.y;
    if (viewportHeight <= 0.0f) return;
    // Nothing clips a picture to the view, so an entry shows only when it fits wholly inside.
    const float top = -scrollOffset;
    const float bottom = top - viewportHeight;
    auto cull = [&](const auto& items) {
        for (const auto& item : items) {
            Node* n = item ? item->rt.get() : nullptr;
            if (n == nullptr) continue;
            const float y = n->localPosition.y;
            // With offset 100 and a view 200 high the window runs from -100 to -300. At the
            // default sizes position 6 spans -164.5 to -200.5 and shows, while position 5 starts
            // at -82 and is hidden.
            n->SetActive(y + entryHalfHeight <= top && y - entryHalfHeight >= bottom);
        }
    };
    cull(listItems);
    cull(lockedListItems);
}

void SelectDungeon::Show() {
    Refresh();
    shown_ = true;
    if (menuWindow != nullptr) menuWindow->Show();
}

void SelectDungeon::Hide() {
    shown_ = false;
    if (menuWindow != nullptr) menuWindow->Hide();
}

void SelectDungeon::EnterDungeon() {
    // A second tap while the list is already going away must not start a second run.
    if (!shown_ || selectedListItem == nullptr) return;
    // Only the number is passed on, and an endless entry shares it with the dungeon after it;
    // Globals::infiniteDungeon, set in GoPlay, tells the two apart.
    const int dungeon = selectedListItem->index;
    const bool fromEndlessInfo = selectedListItem->infinite;
    Hide();
    if (fromEndlessInfo && endlessDungInfo != nullptr) endlessDungInfo->Hide();
    if (startGame) {
        startGame(dungeon);
    } else if (GameManager::instance != nullptr) {
        GameManager::instance->StartGame(dungeon);
    }
}

}  // namespace ashgrove
