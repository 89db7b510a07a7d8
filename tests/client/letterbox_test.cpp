// The window's letterbox agrees with the camera's, and window points land on the right
// canvas points (origin at the centre, y up); points on the bars are no taps.
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "ui/motion/small_components.h"

namespace ashgrove {
namespace {

TEST(Letterbox, MatchesTheCameraViewportForEveryWindowShape) {
    const Vec2 windows[] = {{540, 960},   {1920, 1080}, {400, 1200},
                            {1080, 1920}, {1, 1},       {777, 333}};
    Engine engine;
    AspectCamera camera(engine, nullptr);
    for (Vec2 w : windows) {
        camera.Apply(w);
        const PixelRect r = CanvasRectInWindow(w);
        const Viewport& v = camera.viewport;
        SCOPED_TRACE(std::to_string(w.x) + " x " + std::to_string(w.y));
        EXPECT_NEAR(r.x, v.x * w.x, 1e-3);
        EXPECT_NEAR(r.width, v.width * w.x, 1e-3);
        EXPECT_NEAR(r.height, v.height * w.y, 1e-3);
        // The bars are equal, so the top bar is the camera's bottom one.
        EXPECT_NEAR(r.y, v.y * w.y, 1e-3);
        EXPECT_NEAR(r.width / r.height, kCanvasWidth / kCanvasHeight, 1e-3);
    }
}

TEST(Letterbox, WindowPointsBecomeCanvasPoints) {
    struct Case {
        Vec2 window;
        Vec2 point;
        Vec2 canvas;
    };
    // 1920 x 1080: the canvas is 607.5 wide, from x = 656.25 to 1263.75.
    const Case cases[] = {
        {{540, 960}, {270, 480}, {0, 0}},      {{540, 960}, {0, 0}, {-270, 480}},
        {{540, 960}, {540, 960}, {270, -480}}, {{1080, 1920}, {540, 0}, {0, 480}},
        {{1920, 1080}, {960, 540}, {0, 0}},    {{1920, 1080}, {656.25f, 1080}, {-270, -480}},
        {{540, 1920}, {270, 480}, {0, 480}},  // tall window: bars above and below
    };
    for (const Case& c : cases) {
        const std::optional<Vec2> p = WindowToCanvas(c.point, c.window);
        ASSERT_TRUE(p) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(p->x, c.canvas.x, 1e-2);
        EXPECT_NEAR(p->y, c.canvas.y, 1e-2);
    }
}

// Clicks made in code land where they aim, in any window shape.
TEST(Letterbox, CanvasPointsGoToTheWindowAndBack) {
    for (Vec2 window : {Vec2{540, 960}, Vec2{1920, 1080}, Vec2{518, 921}, Vec2{540, 1920}}) {
        for (Vec2 canvas : {Vec2{0, 0}, Vec2{-270, 480}, Vec2{123.5f, -321.25f}}) {
            const std::optional<Vec2> back = WindowToCanvas(CanvasToWindow(canvas, window), window);
            ASSERT_TRUE(back) << window.x << "x" << window.y;
            EXPECT_NEAR(back->x, canvas.x, 1e-2);
            EXPECT_NEAR(back->y, canvas.y, 1e-2);
        }
    }
}

TEST(Letterbox, PointsOnTheBarsOrInAWindowWithoutSizeAreNoTaps) {
    EXPECT_FALSE(WindowToCanvas({100, 540}, {1920, 1080}));   // left bar
    EXPECT_FALSE(WindowToCanvas({1800, 540}, {1920, 1080}));  // right bar
    EXPECT_FALSE(WindowToCanvas({270, 100}, {540, 1920}));    // top bar
    EXPECT_FALSE(WindowToCanvas({0, 0}, {0, 0}));
}

}  // namespace
}  // namespace ashgrove
