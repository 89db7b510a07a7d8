/*
 * Writes a node and its descendants as JSON text. DumpScene runs a Writer, whose Node and Children
 * methods call each other down the tree and append to one shared string, with a shared flag
 * deciding where member commas go. Names, paths and texts go through JsonQuote, which also
 * replaces malformed UTF-8, so bad bytes in a name cannot spoil the output.
 */
#include "platform/headless/scene_dump.h"

#include <cmath>
#include <cstdio>

#include "platform/rich_text.h"

namespace ashgrove {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    // Bounds for the second byte only; later bytes take the full 80 to BF. The narrower bounds
    // refuse overlong forms after E0 and F0, and code points above U+10FFFF after F4.
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return len;
}

std::string Number(float v) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

class Writer {
  public:
    Writer(const SceneDumpOptions& o) : opt_(o) {}

    void Node(const ashgrove::Node& n, int depth) {
        out_ += '{';
        // Each object starts its own comma count; the name written next clears the flag again, so
        // it is false whenever a nested Node returns.
        first_ = true;
        Member(depth + 1, "name", JsonQuote(n.Name()));
        Member(depth + 1, "path", JsonQuote(n.Path()));
        if (opt_.includeInactive) Member(depth + 1, "active", n.ActiveSelf() ? "true" : "false");
        if (const Text* t = n.text()) {
            Member(depth + 1, "text", JsonQuote(opt_.rawText ? t->text : StripRichText(t->text)));
        }
        if (const Button* b = n.button()) {
            Member(depth + 1, "button",
                   std::string("{\"interactable\":") + (b->interactable ? "true" : "false") + "}");
        }
        if (const Image* img = n.image()) {
            Member(depth + 1, "image",
                   "{\"sprite\":" + JsonQuote(img->sprite) + ",\"color\":" +
                       JsonQuote(img->color.ToHex()) + ",\"fill\":" + Number(img->fillAmount) +
                       ",\"enabled\":" + (img->enabled ? "true" : "false") + "}");
        }
        Children(n, depth);
        Newline(depth);
        out_ += '}';
    }

    std::string Take() { return std::move(out_); }

  private:
    void Children(const ashgrove::Node& n, int depth) {
        bool any = false;
        for (const auto& c : n.Children()) {
            // Skipping a child skips its whole subtree. The test is made on children only, so the
            // node the dump starts from is written even when inactive.
            if (!opt_.includeInactive && !c->ActiveSelf()) continue;
            if (!any) {
                // The key waits for the first child that is shown, so a node without one gets no
                // "children" member at all.
                Key(depth + 1, "children");
                out_ += '[';
                any = true;
            } else {
                out_ += ',';
            }
            Newline(depth + 2);
            // The key sits one level in and the elements two: under a root at depth 0, "children"
            // is indented by 2 spaces and each child's brace by 4.
            Node(*c, depth + 2);
        }
        if (any) {
            Newline(depth + 1);
            out_ += ']';
        }
    }

    void Key(int depth, std::string_view key) {
        if (!first_) out_ += ',';
        first_ = false;
        Newline(depth);
        out_ += JsonQuote(key);
        out_ += opt_.pretty ? ": " : ":";
    }

    void Member(int depth, std::string_view key, const std::string& value) {
        Key(depth, key);
        out_ += value;
    }

    void Newline(int depth) {
        if (!opt_.pretty) return;
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    // Held by reference, so the options must outlive the writer.
    const SceneDumpOptions& opt_;
    std::string out_;
    bool first_ = true;
};

}  // namespace

std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = Utf8Length(text, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is passed over, so reading resumes at the very next one: C3 followed
            // by "(" gives a replacement character and then "(".
            ++i;
            continue;
        }
        if (len > 1) {
            out.append(text.substr(i, len));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
        i += len;
    }
    out += '"';
    return out;
}

std::string DumpScene(const Node& node, const SceneDumpOptions& options) {
    Writer w(options);
    w.Node(node, 0);
    return w.Take();
}

}  // namespace ashgrove
