#pragma once
// The canvas inside the window: the 9:16 letterbox the camera uses, in window pixels, and the
// conversion of a window point to a canvas point (origin at the centre, y up) for taps.
#include <optional>

#include "platform/vector_math.h"

namespace ashgrove {

struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The part of a window of `window` pixels that shows the canvas.
PixelRect CanvasRectInWindow(Vec2 window);

// The canvas point under a window point (pixels from the top left), or nullopt on the bars.
std::optional<Vec2> WindowToCanvas(Vec2 windowPoint, Vec2 window);
// The window point over a canvas point: the way back, for clicks made in code.
Vec2 CanvasToWindow(Vec2 canvasPoint, Vec2 window);

}  // namespace ashgrove
