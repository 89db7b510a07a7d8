#pragma once
// The nodes of the game scene that the fight and the rewards need: the hero's figures and
// effects, the floating numbers, the monster figures' parent, the flying pick-up icons, the
// revive banner and the game-over window with its three buttons.
#include <array>
#include <vector>

#include "platform/node.h"

namespace ashgrove {

class Engine;
class FadeMove;
class MenuWindow;
class MoveTowardsObject;
class TransformShake;
class TweenColor;

struct CombatNodes {
    NodeRef root;
    NodeRef monstersRoot;
    std::vector<NodeRef> hitInfos;  // each: a node with a child "Text" and a FadeMove
    NodeRef heroHitInfo;
    std::array<NodeRef, 5> heroFigures;
    NodeRef playerRT;
    NodeRef levelUpPS, ragePS, shieldPS, invinciblePS, reviveEffect, healPS;
    FadeMove* levelUpText = nullptr;
    NodeRef lowHPOverlay;
    TweenColor* lowHPTween = nullptr;
    TransformShake* cameraShake = nullptr;
    NodeRef invincibleText, shieldIcon, shieldText;
    std::vector<MoveTowardsObject*> pickIcons;
    MenuWindow* reviveBanner = nullptr;

    // The game-over window.
    MenuWindow* gameOverWindow = nullptr;
    NodeRef gameOverPanel;
    float gameOverPanelHeight = 0.0f;
    NodeRef adText, gemsText, adButton, mainMenuButton, gemsReviveButton;
};

inline constexpr int kHitInfoPoolSize = 10;
inline constexpr int kPickIconPoolSize = 6;

CombatNodes BuildCombatLayout(Engine& engine, Node& gameSceneRoot);

}  // namespace ashgrove
