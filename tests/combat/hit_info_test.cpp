// A floating number is placed over its tile, except where its fade moves the number's own node:
// the fade's start then puts it at the fade's first place. Its hit effect stands on the tile in
// both cases.
#include "combat/hit_info.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "ui/motion/fades.h"

namespace ashgrove {
namespace {

struct Case {
    const char* name;
    bool fadeMovesText;  // the fade moves the text child rather than the number's node
};

class HitInfoPlaceTest : public ::testing::TestWithParam<Case> {
  protected:
    Engine engine;
};

TEST_P(HitInfoPlaceTest, NumberAndEffectStandWhereTheirMovesPutThem) {
    Node& board = engine.Root().AddChild("Board");
    board.localPosition = {100.0f, 50.0f, 0.0f};
    Node& tile = board.AddChild("Tile");
    tile.localPosition = {30.0f, -20.0f, 0.0f};

    Node& numbers = engine.Root().AddChild("Numbers");
    numbers.localPosition = {-40.0f, 10.0f, 0.0f};
    Node& number = numbers.AddChild("HitInfo");
    Node& text = number.AddChild("Text");
    text.AddText();
    auto& fade = number.AddBehaviour<FadeMove>(engine);
    fade.fadedTexts.push_back(NodeRef(text));
    fade.moveCurveY = Curve::Linear(7.0f, 60.0f);
    if (GetParam().fadeMovesText) fade.rt = NodeRef(text);
    Node& effect = numbers.AddChild("HitPS");
    effect.AddParticles();

    HitInfo info;
    info.rt = NodeRef(number);
    info.hitFadeMoveScript = &fade;
    info.hitFadeMoveText = NodeRef(text);
    info.hitPS = {NodeRef(effect)};
    info.Go(&tile, 5, "", false, Color::White(), true);

    const Vec3 onTile = tile.WorldPosition();
    if (GetParam().fadeMovesText) {
        const Vec3 at = number.WorldPosition();
        EXPECT_FLOAT_EQ(at.x, onTile.x - 0.2f * kSceneUnit);
        EXPECT_FLOAT_EQ(at.y, onTile.y + 0.3f * kSceneUnit);
        EXPECT_FLOAT_EQ(text.localPosition.y, 7.0f);
    } else {
        EXPECT_FLOAT_EQ(number.localPosition.x, 0.0f);
        EXPECT_FLOAT_EQ(number.localPosition.y, 7.0f);
    }
    const Vec3 effectAt = effect.WorldPosition();
    EXPECT_FLOAT_EQ(effectAt.x, onTile.x);
    EXPECT_FLOAT_EQ(effectAt.y, onTile.y);
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_EQ(text.text()->text, "-5");
}

INSTANTIATE_TEST_SUITE_P(Fades, HitInfoPlaceTest,
                         ::testing::Values(Case{"MovesItsOwnNode", false},
                                           Case{"MovesTheText", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ashgrove
