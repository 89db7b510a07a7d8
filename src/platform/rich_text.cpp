/*
 * Turns tagged text into coloured runs in one pass from left to right. At each '<' ReadTag decides
 * whether a known tag starts there; the text before it is emitted in the innermost open colour,
 * and only then may the tag change the colour stack. Stripping joins the same runs, so both
 * functions agree on what counts as a tag.
 */
#include "platform/rich_text.h"

#include <optional>

namespace ashgrove {
namespace {

enum class TagKind { colorOpen, colorClose, style };

struct Tag {
    TagKind kind;
    Color color;
    std::size_t length;  // including the angle brackets
};

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Quotes go only as a matching pair; a lone or mixed quote stays part of the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The tag starting at text[0] == '<', if it is one we know.
std::optional<Tag> ReadTag(std::string_view text) {
    // The first '>' ends the body, so "<3 <b>" reads as "3 <b" and is rejected; the scan then
    // still finds <b>.
    std::size_t close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(1, close - 1);
    std::size_t length = close + 1;
    if (body == "/color") return Tag{TagKind::colorClose, {}, length};
    if (body == "b" || body == "/b" || body == "i" || body == "/i" || body == "/size") {
        return Tag{TagKind::style, {}, length};
    }
    if (body.starts_with("size=") && IsDigits(body.substr(5))) {
        return Tag{TagKind::style, {}, length};
    }
    if (body.starts_with("color=")) {
        if (auto c = Color::Parse(Unquote(body.substr(6)))) {
            return Tag{TagKind::colorOpen, *c, length};
        }
    }
    return std::nullopt;
}

void Append(std::vector<TextRun>& runs, std::string_view piece, Color color) {
    if (piece.empty()) return;
    // Style tags cut the text without changing its colour, so the pieces of "a<b>c" join here into
    // one run "ac".
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(piece);
    } else {
        runs.push_back({std::string(piece), color});
    }
}

}  // namespace

std::vector<TextRun> SplitRichText(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::size_t plainStart = 0;
    std::size_t i = 0;
    auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        auto tag = ReadTag(text.substr(i));
        if (!tag) {
            // plainStart stays put, so the rejected '<' goes out with the plain text around it.
            ++i;
            continue;
        }
        Append(runs, text.substr(plainStart, i - plainStart), current());
        // A closing colour tag with nothing open is dropped, as it has nothing to end.
        if (tag->kind == TagKind::colorOpen) stack.push_back(tag->color);
        if (tag->kind == TagKind::colorClose && !stack.empty()) stack.pop_back();
        i += tag->length;
        plainStart = i;
    }
    // A colour left open lasts to the end of the text.
    Append(runs, text.substr(plainStart), current());
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& run : SplitRichText(text, Color::White())) out += run.text;
    return out;
}

}  // namespace ashgrove
