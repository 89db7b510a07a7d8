// The message line's slide and fade: frames that leave the looks for later (the time jump)
// must bring the line to the same place and shade as frames drawn one by one.
#include <gtest/gtest.h>

#include <memory>

#include "dungeon/dungeon_message.h"
#include "platform/engine.h"

namespace ashgrove::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One engine holding a bare message line: its background picture is what fades.
struct Line {
    Engine engine;
    Node* line = nullptr;
    Node* bgr = nullptr;
    DungeonScaleEffect* effect = nullptr;
    int ends = 0;

    Line() {
        line = &engine.Root().AddChild("Line");
        bgr = &line->AddChild("Bgr");
        bgr->AddImage();
        effect = &line->AddBehaviour<DungeonScaleEffect>(engine);
        effect->BgrImage = bgr;
        effect->Init();
    }
    void Go(bool showing) {
        effect->Go(showing, [this] { ++ends; });
    }
    float Alpha() const { return bgr->image()->color.a; }
};

TEST(MessageLine, FramesWithoutLooksCatchUpToTheFramesDrawnOneByOne) {
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing ? "sliding in" : "sliding out");
        Line drawn, jumped;
        drawn.Go(showing);
        jumped.Go(showing);
        for (int frame = 0; frame < 12; ++frame) {
            drawn.engine.Frame(kFrame, true);
            jumped.engine.Frame(kFrame, false);
        }
        jumped.engine.CatchUpLooks();
        const Vec3 at = drawn.line->localPosition;
        EXPECT_EQ(jumped.line->localPosition.x, at.x);
        EXPECT_EQ(jumped.line->localPosition.y, at.y);
        EXPECT_EQ(jumped.Alpha(), drawn.Alpha());
        // Half-way, neither where it started nor where it ends.
        const Vec3 from = showing ? drawn.effect->StartPos : drawn.effect->ShownPos;
        const Vec3 to = showing ? drawn.effect->ShownPos : drawn.effect->EndPos;
        EXPECT_NE(at.y, from.y);
        EXPECT_NE(at.y, to.y);
        EXPECT_GT(drawn.Alpha(), 0.0f);
        EXPECT_LT(drawn.Alpha(), 1.0f);
        EXPECT_EQ(jumped.ends, 0);

        for (int frame = 0; frame < 30; ++frame) jumped.engine.Frame(kFrame, false);
        EXPECT_EQ(jumped.ends, 1);
        EXPECT_FALSE(jumped.effect->Running());
        EXPECT_EQ(jumped.line->localPosition.y, to.y);
        EXPECT_EQ(jumped.Alpha(), showing ? 1.0f : 0.0f);
        // A finished line stays put when the looks catch up.
        jumped.engine.CatchUpLooks();
        EXPECT_EQ(jumped.line->localPosition.y, to.y);
        EXPECT_EQ(jumped.Alpha(), showing ? 1.0f : 0.0f);
    }
}

TEST(MessageLine, AMoveCutShortLeavesTheLineWhereItsLastFrameWas) {
    Line drawn, jumped;
    drawn.Go(false);
    jumped.Go(false);
    for (int frame = 0; frame < 10; ++frame) {
        drawn.engine.Frame(kFrame, true);
        jumped.engine.Frame(kFrame, false);
    }
    drawn.Go(true);
    jumped.Go(true);
    jumped.engine.CatchUpLooks();
    EXPECT_EQ(jumped.line->localPosition.y, drawn.line->localPosition.y);
    EXPECT_EQ(jumped.Alpha(), drawn.Alpha());
    EXPECT_GT(drawn.line->localPosition.y, drawn.effect->ShownPos.y);  // on its way out
    // The next frame starts the new move from its own beginning.
    drawn.engine.Frame(kFrame, true);
    EXPECT_EQ(drawn.line->localPosition.y, drawn.effect->StartPos.y);
    EXPECT_EQ(drawn.Alpha(), 0.0f);
}

}  // namespace
}  // namespace ashgrove::testing
