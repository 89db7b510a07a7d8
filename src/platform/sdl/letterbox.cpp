#include "platform/sdl/letterbox.h"

#include "platform/engine.h"

namespace ashgrove {

PixelRect CanvasRectInWindow(Vec2 window) {
    // The camera's rule (AspectCamera): the widest 9:16 rect that fits, centred; a window
    // without size shows the full view rather than divide by zero.
    if (!(window.x > 0.0f && window.y > 0.0f)) return {0.0f, 0.0f, window.x, window.y};
    const float r = (window.x / window.y) / (kCanvasWidth / kCanvasHeight);
    if (r < 1.0f) {
        const float h = r * window.y;
        return {0.0f, (1.0f - r) / 2.0f * window.y, window.x, h};
    }
    const float w = 1.0f / r;
    return {(1.0f - w) / 2.0f * window.x, 0.0f, w * window.x, window.y};
}

std::optional<Vec2> WindowToCanvas(Vec2 p, Vec2 window) {
    const PixelRect r = CanvasRectInWindow(window);
    if (!(r.width > 0.0f && r.height > 0.0f)) return std::nullopt;
    const float u = (p.x - r.x) / r.width;
    const float v = (p.y - r.y) / r.height;
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return std::nullopt;
    return Vec2{(u - 0.5f) * kCanvasWidth, (0.5f - v) * kCanvasHeight};
}

Vec2 CanvasToWindow(Vec2 p, Vec2 window) {
    const PixelRect r = CanvasRectInWindow(window);
    const float u = p.x / kCanvasWidth + 0.5f;
    const float v = 0.5f - p.y / kCanvasHeight;
    return {r.x + u * r.width, r.y + v * r.height};
}

}  // namespace ashgrove
