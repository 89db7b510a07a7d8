#pragma once
// Writes a node subtree as JSON text for the script harness and golden files: names, paths,
// texts (tags stripped, or raw), button interactable flags, image sprite, colour and fill.
// Written by hand so that the engine layer needs no JSON library.
#include <string>
#include <string_view>

#include "platform/node.h"

namespace ashgrove {

struct SceneDumpOptions {
    bool rawText = false;          // keep rich-text tags in texts
    bool includeInactive = false;  // inactive nodes are left out unless asked for
    bool pretty = false;           // two-space indentation and one member per line
};

// One JSON object for the node: {"name","path","active","text","button","image","children"};
// members of absent parts are left out. The output is valid UTF-8: bytes that are not
// well-formed UTF-8 in names or texts become U+FFFD.
std::string DumpScene(const Node& node, const SceneDumpOptions& options = {});

// A JSON string literal, quotes included.
std::string JsonQuote(std::string_view text);

}  // namespace ashgrove
