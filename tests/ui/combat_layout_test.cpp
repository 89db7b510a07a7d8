// The floating numbers of the game scene's fight layout, wired as the game wires them: a number
// shown for a hit stands over its tile (or the hero) and floats up from there as it fades.
#include "ui/layouts/combat_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/hit_info.h"
#include "platform/engine.h"
#include "ui/motion/fades.h"

namespace ashgrove {
namespace {

// Builds the real fight layout, starts a floating text over a node and steps the engine at 60
// frames per second to see where the text goes. Wired() joins the parts of one number: the fade
// script sits on the node itself and the text is its first child, so a node without that child
// cannot be used. Positions are compared in world space, because number and target may hang under
// different parents.
HitInfo Wired(const NodeRef& node) {
    HitInfo info;
    info.rt = node;
    info.hitFadeMoveScript = node->GetBehaviour<FadeMove>();
    info.hitFadeMoveText = NodeRef(*node->Child(0));
    return info;
}

TEST(CombatLayout, FloatingNumbersRiseFromOverTheirTileOrTheHero) {
    Engine engine;
    CombatNodes nodes = BuildCombatLayout(engine, engine.Root());
    Node& tile = engine.Root().AddChild("Tile");
    tile.localPosition = {-150.0f, 220.0f, 0.0f};
    // The hero's number is a child of the hero, so its parent is the node it must appear over.
    const Node* hero = nodes.heroHitInfo->Parent();
    ASSERT_NE(hero, nullptr);

    struct Shown {
        std::string name;
        NodeRef number;
        const Node* over;
    };
    for (const Shown& shown :
         {Shown{"pool", nodes.hitInfos.front(), &tile}, Shown{"hero", nodes.heroHitInfo, hero}}) {
        SCOPED_TRACE(shown.name);
        HitInfo info = Wired(shown.number);
        // The amount 7 is passed as a positive number and shown as "-7". The start position is
        // read before any frame runs, so it contains no upward movement yet.
        info.Go(shown.over, 7, "", true, Color::White(), false);
        const Node& text = *info.hitFadeMoveText;
        const Vec3 over = shown.over->WorldPosition();
        const Vec3 start = text.WorldPosition();
        EXPECT_NEAR(start.x, over.x - 0.2f * kSceneUnit, 0.01f);
        EXPECT_NEAR(start.y, over.y + 0.3f * kSceneUnit, 0.01f);
        EXPECT_EQ(text.text()->text, "-7");

        // Nine frames are 0.15 seconds: long enough for a visible rise, while the number is still
        // active.
        for (int frame = 0; frame < 9; ++frame) engine.Frame(1.0f / 60.0f);
        const Vec3 rising = text.WorldPosition();
        EXPECT_NEAR(rising.x, start.x, 0.01f);
        EXPECT_GT(rising.y - start.y, 0.25f * kSceneUnit) << "a number floats up visibly";
        EXPECT_TRUE(shown.number->ActiveInHierarchy());

        // After 39 frames in total, 0.65 seconds, the node must have switched itself off.
        for (int frame = 0; frame < 30; ++frame) engine.Frame(1.0f / 60.0f);
        EXPECT_FALSE(shown.number->ActiveSelf()) << "the number is free again";
    }
}

TEST(CombatLayout, TheLevelUpBannerFloatsUpOverTheHero) {
    Engine engine;
    CombatNodes nodes = BuildCombatLayout(engine, engine.Root());
    ASSERT_NE(nodes.levelUpText, nullptr);
    Node& banner = *nodes.levelUpText->node();
    // The banner comes from the layout already wired, so it needs no Wired() call.
    nodes.levelUpText->Go(true);
    const Vec3 start = banner.WorldPosition();
    for (int frame = 0; frame < 9; ++frame) engine.Frame(1.0f / 60.0f);
    EXPECT_GT(banner.WorldPosition().y - start.y, 0.25f * kSceneUnit);
    EXPECT_TRUE(banner.ActiveInHierarchy());
}

}  // namespace
}  // namespace ashgrove
