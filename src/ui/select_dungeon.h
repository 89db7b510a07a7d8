#pragma once
// The dungeon list: one entry per unlocked dungeon in a two-column zigzag, an endless entry
// before every dungeon that follows a fifth one, and a few fixed locked entries after the last
// unlocked one. The list only ever grows; picking an entry starts a run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/node.h"

namespace ashgrove {

class MenuWindow;
class SelectDungeon;
struct TileSet;

// One entry of the list: a dungeon, an endless run, or a locked dungeon still to come.
class DungeonsListItem {
  public:
    static constexpr Color dungeonNumberColor{1.0f, 0.85f, 0.25f, 1.0f};
    static constexpr Color endlessNumberColor{1.0f, 0.25f, 0.25f, 1.0f};

    explicit DungeonsListItem(SelectDungeon& owner) : owner_(&owner) {}

    // An unlocked dungeon (or, with `infinite`, the endless run that plays as dungeon `index`)
    // at layout position `indexForPosition`.
    void Init(int index, int indexForPosition, bool infinite);
    // A locked entry at position `index`; it shows dungeon `index - infiniteDungeonsGenerated`.
    void InitAsLocked(int index, int infiniteDungeonsGenerated);
    // The entry's button.
    void GoPlay();

    // The two-column zigzag: x = -70 at odd positions and 80 at even ones.
    static Vec3 PositionFor(int position, float itemHeight);

    NodeRef rt;
    NodeRef itemImage;
    NodeRef text;       // the number
    NodeRef titleText;  // the caption
    NodeRef button;
    // With a non-zero value the caption sits this far beside the picture, towards the other
    // column (right in the left column, left in the right one), so captions never meet.
    float titleSideOffset = 0.0f;
    // The number's font; a longer number gets a smaller one so that it fits its box.
    int numberFontSize = 16;

    int index = 0;
    bool locked = false;
    bool infinite = false;
    const TileSet* tileSet = nullptr;
    int position = 0;       // where it was last placed
    int lockedDungeon = 0;  // the dungeon a locked entry stands for

  private:
    void PlaceAt(int position);
    void SetPicture(const std::string& sprite);
    void SetNumber(const std::string& number, Color color);
    void SetTitle(bool shown, const std::string& caption);
    void SetInteractable(bool on);

    SelectDungeon* owner_;
};

class SelectDungeon {
  public:
    static inline SelectDungeon* instance = nullptr;
    // The entry picked last; null until one is picked.
    static inline DungeonsListItem* selectedListItem = nullptr;

    SelectDungeon();
    ~SelectDungeon();
    SelectDungeon(const SelectDungeon&) = delete;
    SelectDungeon& operator=(const SelectDungeon&) = delete;

    void Init() { Refresh(); }
    // The play button: brings the list up to date, then shows it.
    void Show();
    void Hide();
    bool IsShown() const { return shown_; }
    // Adds the entries of newly unlocked dungeons and lays out the locked ones.
    void Refresh();
    // Hides the list (and the endless information) and starts the picked entry's run.
    void EnterDungeon();

    // Scrolling by the list's own buttons; the offset stays within the entries laid out.
    void ScrollBy(float delta);
    float MaxScroll() const;

    MenuWindow* menuWindow = nullptr;
    MenuWindow* endlessDungInfo = nullptr;
    NodeRef listRoot;
    NodeRef contentRT;
    std::string lockedSprite = "dungeon_locked";
    std::string unlockedSprite = "dungeon_unlocked";
    std::string endlessSprite = "dungeon_endless";
    float itemHeight = 40.0f;
    // Builds the nodes of one entry under `parent` and points the entry at them.
    std::function<void(Node& parent, DungeonsListItem& item)> itemTemplate;
    std::vector<std::unique_ptr<DungeonsListItem>> lockedListItems;
    std::vector<std::unique_ptr<DungeonsListItem>> listItems;
    int infiniteDungeonsGenerated = 0;

    // The content area in list units: its height, how far it is scrolled (0: top), the
    // height of the visible part and where its top sits inside its parent.
    float contentHeight = 0.0f;
    float scrollOffset = 0.0f;
    float viewportHeight = 0.0f;  // 0: everything counts as visible
    float contentTop = 0.0f;
    float entryHalfHeight = 18.0f;  // entries are hidden unless wholly inside the view

    // The tile set whose pictures dungeon `d` shows, or null for the hero's own pictures.
    // Empty: asks the floor manager.
    std::function<const TileSet*(int dungeon)> tileSetFor;
    // Starts a run in dungeon `d`. Empty: the game manager's StartGame.
    std::function<void(int dungeon)> startGame;

    const TileSet* TileSetOfDungeon(int dungeon) const;

  private:
    DungeonsListItem& CreateEntry();
    void LayOutLocked();
    void ApplyScroll();

    bool shown_ = false;
};

}  // namespace ashgrove
