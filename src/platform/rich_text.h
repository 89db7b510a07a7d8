#pragma once
// The rich-text tags of the game's texts: colour spans "<color=#FF8>...</color>" (hex or
// name, nestable) and the style tags <b>, <i> and <size=N>. Splitting gives coloured runs for
// drawing; stripping gives the plain text for tests and dumps. Anything that is not a
// well-formed known tag ("<3", "<color=nonsense>") stays in the text as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace ashgrove {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Adjacent characters of the same colour form one run; empty runs are left out.
std::vector<TextRun> SplitRichText(std::string_view text, Color baseColor);
std::string StripRichText(std::string_view text);

}  // namespace ashgrove
