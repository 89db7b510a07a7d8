#pragma once
// Small builders shared by the layouts: a picture panel, a text label, a button with a caption,
// on the 540 x 960 canvas (origin at the centre, y up).
#include <functional>
#include <string>

#include "platform/engine.h"

namespace ashgrove {

inline constexpr float kHalfW = kCanvasWidth / 2;
inline constexpr float kHalfH = kCanvasHeight / 2;

Node& AddPanel(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& sprite,
               Color color = Color::White());
Node& AddLabel(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& text,
               int fontSize);
Node& AddButton(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& caption,
                std::function<void()> onClick);

}  // namespace ashgrove
