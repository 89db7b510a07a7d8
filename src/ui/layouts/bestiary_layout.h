#pragma once
// The bestiary window's nodes: a backdrop and panel with a close button, a grid of entries
// (two pictures, a name and a tap target each) and the monster detail card with its dimmer.
#include "platform/node.h"

namespace ashgrove {

class Bestiary;
class BestiaryEntry;
class Engine;
struct Monster;

// Builds the window and its card under the scene root; the entries come with AddBestiaryEntry.
Bestiary& BuildBestiaryLayout(Engine& engine, Node& gameSceneRoot);
// Appends the entry of one kind to the grid, in reading order.
BestiaryEntry& AddBestiaryEntry(Bestiary& bestiary, const Monster& monster);

}  // namespace ashgrove
