// The combat managers, their nodes and their slots in the game's start-up and runs.
#include "app/wiring_combat.h"

#include "combat/artefact_seams.h"
#include "combat/fight_manager.h"
#include "combat/game_over_menu.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "progression/rewards_manager.h"
#include "ui/layouts/combat_layout.h"
#include "ui/layouts/monster_figure.h"
#include "ui/motion/fades.h"

namespace ashgrove {

namespace {

// Owns the artefact hook points for the scene's lifetime; the artefact manager fills them.
class ArtefactSeamsHolder final : public Behaviour {
  public:
    ArtefactSeamsHolder(Engine& engine, Node* node) : Behaviour(engine, node) {
        cosmetic = true;  // no per-frame step
        // Publishes the hook points as soon as the holder exists, so wiring that runs later can
        // find and fill them.
        ArtefactSeams::instance = &seams;
    }
    ~ArtefactSeamsHolder() override {
        // Clears the pointer only if it still refers to this holder's hook points; a newer holder
        // that has already published its own is left alone.
        if (ArtefactSeams::instance == &seams) ArtefactSeams::instance = nullptr;
    }
    ArtefactSeams seams;
};

// Expects the text to be the first child of the node. An empty reference leaves the fade script
// and the text untouched, and a node without children leaves only the text so.
void WireHitInfo(HitInfo& info, const NodeRef& node) {
    info.rt = node;
    if (Node* n = node.get()) {
        info.hitFadeMoveScript = n->GetBehaviour<FadeMove>();
        if (n->ChildCount() > 0) info.hitFadeMoveText = NodeRef(*n->Child(0));
    }
}

void OnClick(const NodeRef& button, std::function<void()> action) {
    // A layout without this button is accepted: the action is then dropped.
    if (Node* n = button.get()) n->AddButton().onClick = std::move(action);
}

void WireMonsters(Engine& engine, Node& root, const CombatNodes& nodes) {
    auto& monsters = root.AddBehaviour<MonstersManager>(engine);
    monsters.monstersRoot = nodes.monstersRoot;
    // The manager gets a function for building figures, so it can make them from a template
    // without knowing the layout code. The engine is captured by reference and must outlive the
    // manager.
    monsters.buildFigure = [&engine](Node& parent, const Monster& tmpl) -> Node& {
        return BuildMonsterFigure(engine, parent, tmpl);
    };
    // Gives the pool one entry for each text node of the layout, so the loop below can fill them
    // by position.
    monsters.hitInfo.resize(nodes.hitInfos.size());
    for (std::size_t i = 0; i < nodes.hitInfos.size(); ++i) {
        WireHitInfo(monsters.hitInfo[i], nodes.hitInfos[i]);
    }
}

void WirePlayer(Engine& engine, Node& root, CombatNodes& nodes, HitInfo& heroHit) {
    auto& player = root.AddBehaviour<Player>(engine);
    player.playerCharacters = nodes.heroFigures;
    player.playerRT = nodes.playerRT;
    WireHitInfo(heroHit, nodes.heroHitInfo);
    player.hitInfoRT = nodes.playerRT;
    // Player keeps a pointer to the hit info inside HeroHitInfoHolder. Both sit on the combat
    // root, and the holder has to be added first to have something to point at.
    player.hitInfo = &heroHit;
    player.levelUpPS = nodes.levelUpPS;
    player.ragePS = nodes.ragePS;
    player.shieldPS = nodes.shieldPS;
    player.invinciblePS = nodes.invinciblePS;
    player.levelUpText = nodes.levelUpText;
    player.criticalLowHP = nodes.lowHPTween;
    player.criticalLowHPRT = nodes.lowHPOverlay;
    player.cameraShake = nodes.cameraShake;
    player.invincibleText = nodes.invincibleText;
    player.shieldIcon = nodes.shieldIcon;
    player.shieldText = nodes.shieldText;
}

void WireGameOver(Engine& engine, Node& root, const CombatNodes& nodes) {
    auto& menu = root.AddBehaviour<GameOverMenu>(engine);
    menu.adText = nodes.adText;
    menu.gemsText = nodes.gemsText;
    menu.adButton = nodes.adButton;
    menu.mainMenuButton = nodes.mainMenuButton;
    menu.gemsReviveButton = nodes.gemsReviveButton;
    menu.contentRT = nodes.gameOverPanel;
    // Both sizes start at the height the panel was built with.
    menu.contentDefaultSize = nodes.gameOverPanelHeight;
    menu.contentSize = nodes.gameOverPanelHeight;
    menu.menuWindow = nodes.gameOverWindow;
    // The three handlers share this pointer to the menu, which lives on the combat root; the
    // buttons must not be clicked after the menu is gone.
    GameOverMenu* self = &menu;
    OnClick(nodes.adButton, [self] { self->WatchAddAndRevive(); });
    OnClick(nodes.gemsReviveButton, [self] { self->RevivePlayerForGems(); });
    OnClick(nodes.mainMenuButton, [self] { self->GiveUp(); });
}

// The hero's floating text is not part of the monsters' pool; it lives with the holder.
class HeroHitInfoHolder final : public Behaviour {
  public:
    HeroHitInfoHolder(Engine& engine, Node* node) : Behaviour(engine, node) {
        cosmetic = true;  // no per-frame step
    }
    HitInfo info;
};

}  // namespace

// Builds the layout, then adds the managers to its root node. The hook holder comes first and the
// slots last. WireArtefacts relies on the hook points made here, and WireChests on the rewards
// manager.
void WireCombat(Engine& engine, Node& gameSceneRoot, GameManager& manager) {
    CombatNodes nodes = BuildCombatLayout(engine, gameSceneRoot);
    Node& root = *nodes.root.get();
    root.AddBehaviour<ArtefactSeamsHolder>(engine);
    auto& heroHit = root.AddBehaviour<HeroHitInfoHolder>(engine);
    WireMonsters(engine, root, nodes);
    WirePlayer(engine, root, nodes, heroHit.info);

    auto& fight = root.AddBehaviour<FightManager>(engine);
    fight.reviveByArtefactWindow = nodes.reviveBanner;
    fight.reviveEffect = nodes.reviveEffect;
    WireGameOver(engine, root, nodes);

    auto& rewards = root.AddBehaviour<RewardsManager>(engine);
    rewards.pickTreasureIcons = nodes.pickIcons;
    rewards.HealPS = nodes.healPS;

    // Other start-up work in the same slots (the save's array loads) runs first.
    manager.slots.initMonsters = [previous = manager.slots.initMonsters] {
        if (previous) previous();
        MonstersManager* mm = MonstersManager::instance;
        if (mm == nullptr) return;
        // Templates already present are kept; the content's base list only fills an empty one.
        // This has to happen before Init so that Init finds the templates.
        if (mm->monsterTemplates.empty() && Content::instance) {
            mm->monsterTemplates = Content::instance->monsterTemplates;
        }
        mm->Init();
    };
    // Chained like initMonsters: earlier work in the slot runs before the player's Init.
    manager.slots.initHero = [previous = manager.slots.initHero] {
        if (previous) previous();
        if (Player::instance) Player::instance->Init();
    };
    // The figures, numbers and windows of a fight draw above the floor, whichever part of the
    // scene was built last.
    manager.slots.clearFightFlags = [combat = nodes.root] {
        if (FightManager::instance) FightManager::instance->Reset();
        if (Node* r = combat.get()) r->SetAsLastSibling();
    };
}

}  // namespace ashgrove
