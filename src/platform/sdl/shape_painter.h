#pragma once
// Filled and outlined rounded rectangles with vertical gradients and rotation, drawn as
// triangles on an SDL renderer: the tiles, buttons, panels, frames, bars and fades.
// Internal to the SDL backend.
#include <vector>

#include "platform/color.h"

struct SDL_Renderer;

namespace ashgrove {

// A rect in target pixels (y down) turned by `angle` degrees clockwise about its centre.
struct PixelBox {
    float cx = 0.0f;
    float cy = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;
};

class ShapePainter {
  public:
    explicit ShapePainter(SDL_Renderer* renderer) : renderer_(renderer) {}

    // `top` at the upper edge blending to `bottom` at the lower one; radius 0 is a plain rect.
    void Fill(const PixelBox& box, float radius, Color top, Color bottom);
    // A border `width` pixels wide inside the box's edge.
    void Stroke(const PixelBox& box, float radius, float width, Color color);
    // A polyline `width` pixels wide, each piece a quad.
    void Line(const std::vector<float>& xy, float width, Color color);
    // Small axis-aligned squares in one call: particles.
    void Squares(const std::vector<float>& xyz, const std::vector<Color>& colors);

  private:
    struct Point {
        float x;
        float y;
        float v;  // 0 at the top edge, 1 at the bottom, before the turn
    };
    std::vector<Point> Outline(const PixelBox& box, float radius) const;

    SDL_Renderer* renderer_;
};

}  // namespace ashgrove
