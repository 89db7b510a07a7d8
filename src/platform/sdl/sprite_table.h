#pragma once
// How the client draws each picture name of the game and its content: a shape drawn in code
// (tiles, frames, bars, buttons, panels, backgrounds) or an emoji glyph (monsters, heroes,
// treasures, keys, chests, spells, encounters, icons). Every name gets a look: an unknown one
// is a neutral rounded rectangle, never nothing.
#include <string>
#include <string_view>

#include "platform/color.h"

namespace ashgrove {

enum class SpriteShape {
    plain,    // a filled rectangle in the image's colour ("" sprites: fades, blockers)
    rounded,  // a rounded rectangle: unknown names
    button,   // a raised rounded button face
    panel,    // a dark translucent window with a border
    frame,    // a border with an empty middle
    bar,      // a bar filled from the left by the fill amount
    tileCovered,
    tileOpen,
    background,  // a full-screen vertical gradient
    emoji,       // a colour glyph
};

struct SpriteLook {
    SpriteShape shape = SpriteShape::rounded;
    Color base = {0.55f, 0.55f, 0.6f, 1.0f};
    // The border, the lower end of a gradient, or the bar's empty part.
    Color accent = {0.3f, 0.3f, 0.35f, 1.0f};
    std::string emoji;            // UTF-8, for SpriteShape::emoji
    Color tint = Color::White();  // multiplied into the glyph
};

SpriteLook LookForSprite(std::string_view sprite);

}  // namespace ashgrove
