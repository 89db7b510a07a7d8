// A monster's figure: its picture stands on the tile above the figure's feet, shakes when hurt
// and comes back to rest, fades out for good when the monster dies, and shows again when the
// pooled figure is placed anew.
#include "combat/monster.h"
#include "motion_fixture.h"
#include "ui/layouts/monster_figure.h"

namespace ashgrove {
namespace {

class MonsterFigureTest : public MotionTest {
  protected:
    void SetUp() override {
        Monster snake;
        snake.monsterIndex = 19;
        snake.monsterSprite = "snake";
        snake.attackAnimationName = "bite";
        figure = &BuildMonsterFigure(engine, engine.Root(), snake);
        picture = figure->Find("Picture");
        ASSERT_NE(picture, nullptr);
        backend.RunFrames(1);
        rest = picture->localPosition;
    }
    Animator& anim() { return *figure->animator(); }
    bool Visible() const { return picture->image()->enabled && picture->image()->color.a > 0.0f; }

    Node* figure = nullptr;
    Node* picture = nullptr;
    Vec3 rest{};
};

TEST_F(MonsterFigureTest, PictureStandsAboveTheFeet) {
    EXPECT_EQ(picture->image()->sprite, "snake");
    EXPECT_GT(rest.y, 0.0f);
    EXPECT_TRUE(Visible());
}

TEST_F(MonsterFigureTest, HurtAndAttackMotionsComeBackToRest) {
    for (const char* trigger : {"hurt1", "bite"}) {
        SCOPED_TRACE(trigger);
        if (std::string(trigger) == "bite") {
            anim().Play(trigger);
        } else {
            anim().SetTrigger(trigger);
        }
        backend.RunFrames(5);
        EXPECT_NE(picture->localPosition, rest);
        backend.Advance(0.5);
        EXPECT_EQ(picture->localPosition, rest);
        EXPECT_TRUE(Visible());
    }
}

TEST_F(MonsterFigureTest, DeadFigureFadesOutAndShowsAgainWhenPlacedAnew) {
    anim().SetTrigger("dead");
    backend.RunFrames(3);
    EXPECT_TRUE(Visible());
    EXPECT_LT(picture->image()->color.a, 1.0f);
    backend.Advance(MonsterFigureMotion::dieSeconds);
    EXPECT_FALSE(Visible());
    backend.Advance(2.0);
    EXPECT_FALSE(Visible());
    // The pool rewinds a figure to its first state when a tile borrows it again.
    anim().Play("idle");
    backend.RunFrames(1);
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(picture->image()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(picture->localScale.x, 1.0f);
}

}  // namespace
}  // namespace ashgrove
