// The monster pool, the floating numbers, the neighbour locks and the bestiary bytes.
#include "combat/monsters_manager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/content.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "dungeon/location.h"
#include "persistence/load_save.h"

namespace ashgrove {

namespace {

// Init loads and RevealInBestiary saves under this one key; if the two differed, reveals would not
// come back on the next load.
constexpr const char* kMonstersRevealedKey = "MonstersRevealed";

void Rewind(Node& figure) {
    Animator* anim = figure.animator();
    if (anim == nullptr || anim->States().empty()) return;
    // A figure already at its first state (most of an idle pool) has nothing to rewind: its
    // watcher reacts to a different state, never to a replay of the same one.
    // States are unique, so the very entry is the first state and no names need comparing.
    const std::string& first = anim->States().front();
    const std::string& current = anim->CurrentState();
    if (&current != &first && current != first) anim->Play(first);
}

void RewindFigure(MonsterInstance& m) {
    if (Node* figure = m.figure.get()) Rewind(*figure);
}

// Recurses through all descendants, so a figure built from nested images is whitened whole.
// Earlier colours are not kept.
void TintWhite(Node& node) {
    if (Image* img = node.image()) img->color = Color::White();
    for (const auto& child : node.Children()) TintWhite(*child);
}

}  // namespace

MonstersManager::MonstersManager(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    instance = this;
}

MonstersManager::~MonstersManager() {
    // A manager created later has already taken over the pointer, and destroying the older one
    // must not clear it.
    if (instance == this) instance = nullptr;
}

int MonstersManager::TemplateCount() const {
    std::size_t n = monsterTemplates.size();
    if (const Content* content = Content::instance) {
        for (const TileSet& set : content->tileSets) n += set.MonsterTemplates.size();
    }
    return static_cast<int>(n);
}

// Fills the pool by appending, with nothing emptied first, so a second call would add a second
// full set of instances.
void MonstersManager::Init() {
    for (const Monster& tmpl : monsterTemplates) {
        for (int i = 0; i < instancesPerBaseTemplate; ++i) CreateMonsterInstance(tmpl);
    }
    if (const Content* content = Content::instance) {
        for (const TileSet& set : content->tileSets) {
            for (const Monster& tmpl : set.MonsterTemplates) {
                for (int i = 0; i < instancesPerTileSetTemplate; ++i) CreateMonsterInstance(tmpl);
            }
        }
    }
    for (HitInfo& info : hitInfo) info.Init();
    // The request has ten entries to spare: 40 templates ask for 50 bytes.
    Globals::playerStats.monstersRevealed =
        LoadSave::LoadBytesArray(TemplateCount() + 10, kMonstersRevealedKey);
}

// Tiles keep a pointer to the instance they borrow, so the container must not move its elements
// when it grows in the middle of a run.
MonsterInstance& MonstersManager::CreateMonsterInstance(const Monster& _template) {
    MonsterInstance& m = monsters.emplace_back();
    // Assigns only the Monster part; the pool's own fields stay as constructed.
    static_cast<Monster&>(m) = _template;
    m.assigned = false;
    if (Node* root = monstersRoot.get(); root != nullptr && buildFigure) {
        Node& figure = buildFigure(*root, _template);
        figure.SetActive(false);
        m.figure = NodeRef(figure);
    }
    return m;
}

// Matches on monsterIndex alone and leaves assigned untouched. MonsterLocation::InitForGame sets
// it after placing the figure; without that, the next request for the same kind would get the same
// instance again. When every instance of the kind is taken, the pool grows by one.
MonsterInstance& MonstersManager::GetMonsterInstance(const Monster& _template) {
    for (MonsterInstance& m : monsters) {
        if (m.monsterIndex == _template.monsterIndex && !m.assigned) {
            m.handedOut = true;
            RewindFigure(m);
            return m;
        }
    }
    return CreateMonsterInstance(_template);
}

void MonstersManager::ResetMonsters() {
    for (MonsterInstance& m : monsters) {
        // Cleared ahead of the skip below, so every instance can be borrowed again, even one whose
        // figure needs no work.
        m.assigned = false;
        // A figure left at rest by the last reset and neither handed to a tile nor shown since
        // is still rewound, white and hidden.
        if (!std::exchange(m.handedOut, false)) continue;
        Node* figure = m.figure.get();
        if (figure == nullptr) continue;
        Rewind(*figure);
        TintWhite(*figure);
        figure->SetActive(false);
    }
    for (const NodeRef* ref :
         {&specialOfferCharacter, &wizardCharacter, &spriteWatchAdCharacter, &questCharacter}) {
        if (Node* n = ref->get()) n->SetActive(false);
    }
}

// Touches the four side neighbours, not the diagonals. Positions are passed on without a grid
// check: a monster at row 0, column 0 also sends (-1, 0) and (0, -1).
void MonstersManager::LockUnlockLocationsAround(const Location& _location, bool _lock) {
    AreaManager* area = AreaManager::instance;
    if (area == nullptr) return;
    const int r = _location.row;
    const int c = _location.column;
    const int around[4][2] = {{r + 1, c}, {r, c - 1}, {r, c + 1}, {r - 1, c}};
    for (const auto& pos : around) {
        if (_lock) {
            area->LockLocation(pos[0], pos[1]);
        } else {
            area->UnLockLocation(pos[0], pos[1]);
        }
    }
}

// Uses the first hidden entry. When all are still floating the number is dropped, which costs only
// the display, since LandHit has already lowered the HP.
void MonstersManager::ShowHitInfo(const Location* _location, int _amount, const std::string& _text,
                                  bool _largeFont, Color _color, bool _playHitPS) {
    for (HitInfo& info : hitInfo) {
        if (info.Showing()) continue;
        const Node* at = _location != nullptr ? _location->rt.get() : nullptr;
        info.Go(at, _amount, _text, _largeFont, _color, _playHitPS);
        return;
    }
}

// True only for the first reveal of a kind. Indexes count from 1, so kind 3 is looked up in
// bytes[2]; zero and negatives are refused before the unsigned cast could turn them into huge
// positions.
bool MonstersManager::RevealInBestiary(int monsterIndex) {
    auto& bytes = Globals::playerStats.monstersRevealed;
    if (monsterIndex < 1 || static_cast<std::size_t>(monsterIndex) > bytes.size()) return false;
    if (bytes[static_cast<std::size_t>(monsterIndex) - 1] != 0) return false;
    LoadSave::SaveBytesArray(bytes, kMonstersRevealedKey, monsterIndex, 1, true, true);
    return true;
}

}  // namespace ashgrove
