/*
 * Turns rounded boxes, polylines and particle squares into coloured triangles and hands each
 * finished shape to SDL in one untextured SDL_RenderGeometry call. Fill and Stroke both start from
 * Outline, which gives every box the same number of points so that two outlines can be matched by
 * index; Line and Squares build their quads directly. Only the renderer pointer outlives a call,
 * so the shapes are submitted in the order of the calls.
 */
#include "platform/sdl/shape_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace ashgrove {
namespace {

// Five steps make six points a corner and 24 an outline, whatever the radius.
constexpr int kCornerSteps = 5;
constexpr float kPi = 3.14159265f;

SDL_Color ToSdl(Color c) {
    auto byte = [](float f) {
        // The clamp comes first because converting a float beyond the range of Uint8 is undefined.
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
        return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex Vertex(float x, float y, Color c) {
    SDL_Vertex v{};
    v.position = {x, y};
    v.color = ToSdl(c);
    return v;
}

}  // namespace

std::vector<ShapePainter::Point> ShapePainter::Outline(const PixelBox& box, float radius) const {
    const float hw = box.width / 2.0f;
    const float hh = box.height / 2.0f;
    // A radius above half the shorter side would make the corner centres cross, so a 40 x 20 box
    // asked for 15 gets 10.
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    std::vector<Point> local;
    // Corners clockwise from the top left, in y-down pixels around the centre.
    const float cornerX[4] = {-hw + r, hw - r, hw - r, -hw + r};
    const float cornerY[4] = {-hh + r, -hh + r, hh - r, hh - r};
    for (int c = 0; c < 4; ++c) {
        // Every corner has the same points, even sharp ones, so that two outlines pair up.
        for (int s = 0; s <= kCornerSteps; ++s) {
            // With y down, a growing angle runs clockwise: corner 0 sweeps from pointing left (pi)
            // to pointing up (1.5 pi), and each later corner starts at the angle where the one
            // before ended.
            const float a = kPi + static_cast<float>(c) * kPi / 2.0f +
                            static_cast<float>(s) / kCornerSteps * kPi / 2.0f;
            local.push_back({cornerX[c] + std::cos(a) * r, cornerY[c] + std::sin(a) * r, 0.0f});
        }
    }
    const float turn = box.angle * kPi / 180.0f;
    const float cs = std::cos(turn), sn = std::sin(turn);
    for (Point& p : local) {
        // Taken before the point is turned, so a gradient rotates with its box.
        p.v = box.height > 0.0f ? (p.y + hh) / box.height : 0.0f;
        const float x = p.x * cs - p.y * sn;
        const float y = p.x * sn + p.y * cs;
        p.x = box.cx + x;
        p.y = box.cy + y;
    }
    return local;
}

void ShapePainter::Fill(const PixelBox& box, float radius, Color top, Color bottom) {
    // The negated test also drops NaN sizes, which a plain `<= 0` would let through.
    if (!(box.width > 0.0f && box.height > 0.0f)) return;
    const std::vector<Point> ring = Outline(box, radius);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(ring.size() + 1);
    // Vertex 0 is the hub of a triangle fan; it sits at half height and so takes the middle of the
    // blend.
    vertices.push_back(Vertex(box.cx, box.cy, Color::Lerp(top, bottom, 0.5f)));
    for (const Point& p : ring) vertices.push_back(Vertex(p.x, p.y, Color::Lerp(top, bottom, p.v)));
    std::vector<int> indices;
    const int n = static_cast<int>(ring.size());
    for (int i = 0; i < n; ++i) {
        // The modulo closes the fan: with 24 ring points the last triangle is 0, 24, 1.
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void ShapePainter::Stroke(const PixelBox& box, float radius, float width, Color color) {
    if (!(box.width > 0.0f && box.height > 0.0f && width > 0.0f)) return;
    PixelBox inner = box;
    // Opposite inner edges may meet but not cross: a 10 x 30 box with width 8 gets w = 5 and an
    // inner box of zero width.
    const float w = std::min({width, box.width / 2.0f, box.height / 2.0f});
    inner.width -= 2.0f * w;
    inner.height -= 2.0f * w;
    const std::vector<Point> outer = Outline(box, radius);
    // Shrinking the radius by the same amount keeps the border even round the corners. At radius 0
    // the inner corner is sharp but still has its six points, so the indices below stay matched.
    const std::vector<Point> in = Outline(inner, std::max(0.0f, radius - w));
    std::vector<SDL_Vertex> vertices;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        vertices.push_back(Vertex(outer[i].x, outer[i].y, color));
        vertices.push_back(Vertex(in[i].x, in[i].y, color));
    }
    std::vector<int> indices;
    const int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
        // Outline point i lies at vertices 2i (outer) and 2i + 1 (inner); c and d are the next
        // pair, which wraps to 0 and 1 after the last point.
        const int a = 2 * i, b = 2 * i + 1, c = 2 * ((i + 1) % n), d = 2 * ((i + 1) % n) + 1;
        indices.insert(indices.end(), {a, b, c, c, b, d});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void ShapePainter::Line(const std::vector<float>& xy, float width, Color color) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Each step moves on by one point, so a piece starts where the last one ended; fewer than two
    // whole points draw nothing.
    for (std::size_t i = 0; i + 3 < xy.size(); i += 2) {
        const float x0 = xy[i], y0 = xy[i + 1], x1 = xy[i + 2], y1 = xy[i + 3];
        const float dx = x1 - x0, dy = y1 - y0;
        const float length = std::sqrt(dx * dx + dy * dy);
        // A repeated point has no direction, and the division below would be by zero.
        if (!(length > 0.0f)) continue;
        // The piece's normal at half the width: from (0, 0) to (10, 0) with width 4 it is (0, 2),
        // so the quad spans y from -2 to 2.
        const float nx = -dy / length * width / 2.0f, ny = dx / length * width / 2.0f;
        const int base = static_cast<int>(vertices.size());
        vertices.push_back(Vertex(x0 + nx, y0 + ny, color));
        vertices.push_back(Vertex(x1 + nx, y1 + ny, color));
        vertices.push_back(Vertex(x1 - nx, y1 - ny, color));
        vertices.push_back(Vertex(x0 - nx, y0 - ny, color));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (vertices.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void ShapePainter::Squares(const std::vector<float>& xyz, const std::vector<Color>& colors) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Each particle is a triple of x, y and side length with one colour; the shorter list ends the
    // loop.
    for (std::size_t i = 0; i + 2 < xyz.size() && i / 3 < colors.size(); i += 3) {
        const float x = xyz[i], y = xyz[i + 1], h = xyz[i + 2] / 2.0f;
        const Color c = colors[i / 3];
        const int base = static_cast<int>(vertices.size());
        vertices.push_back(Vertex(x - h, y - h, c));
        vertices.push_back(Vertex(x + h, y - h, c));
        vertices.push_back(Vertex(x + h, y + h, c));
        vertices.push_back(Vertex(x - h, y + h, c));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (vertices.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

}  // namespace ashgrove
