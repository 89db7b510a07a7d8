#pragma once
// Builders shared by the menu windows (a window with backdrop and popping panel, a labelled
// button of at least the smallest tappable size) and the text-fit estimate they size texts by.
#include <string>

#include "platform/engine.h"

namespace ashgrove {

class MenuWindow;

// The smallest button a thumb hits reliably, in canvas pixels.
inline constexpr float kMinButtonSide = 44.0f;

struct MenuWindowNodes {
    MenuWindow* window = nullptr;
    Node* root = nullptr;
    Node* panel = nullptr;
};

// A hidden window under `parent`: a dimming backdrop over the canvas and a panel that pops in.
// Call window->Awake() once its close button is set.
MenuWindowNodes AddMenuWindow(Engine& engine, Node& parent, const std::string& name,
                              Vec2 panelSize);

// A button with a caption whose font shrinks until the caption fits; never below the minimum
// side in either direction.
Node& AddMenuButton(Node& parent, const std::string& name, Vec3 pos, Vec2 size,
                    const std::string& caption, int fontSize, std::function<void()> onClick);
// A label whose font shrinks until the text fits its box.
Node& AddFittedLabel(Node& parent, const std::string& name, Vec3 pos, Vec2 size,
                     const std::string& text, int fontSize);

// Whether the text, wrapped at the box width, fits the box at this font size. The estimate
// takes every character as wide as the text font's widest common letters, so a text that
// fits here fits on screen.
bool TextFits(const std::string& text, float fontSize, Vec2 box);
// The largest font size up to `maxFont` at which the text fits (at least 1).
int FitFontSize(const std::string& text, int maxFont, Vec2 box);

}  // namespace ashgrove
