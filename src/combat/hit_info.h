#pragma once
// One floating number or word over a tile or the hero: it floats up, fades and hides itself,
// which makes it free for the next hit. MonstersManager keeps a pool of them.
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/node.h"

namespace ashgrove {

// The authored offsets and speeds of the fight and the rewards are in scene units of one tile;
// the canvas lays a tile out at this many canvas units.
inline constexpr float kSceneUnit = 88.0f;

class FadeMove;

class HitInfo {
  public:
    NodeRef rt;  // the floating node; hidden while free
    FadeMove* hitFadeMoveScript = nullptr;
    NodeRef hitFadeMoveText;     // the node with the text
    std::vector<NodeRef> hitPS;  // particle nodes, one picked per hit

    static constexpr int largeFontSize = 20;
    static constexpr int smallFontSize = 14;

    // Hides the node: a new HitInfo starts free.
    void Init();
    bool Showing() const;
    // Places itself over `_rt` (-0.2, +0.3), shows `_text` or, when it is empty, the negated
    // amount ("-5" for a hit of 5), and floats away. The fade should move the text: one that
    // moves this node itself puts it at the fade's first place as it starts.
    void Go(const Node* _rt, int _amount, const std::string& _text, bool _largeFont, Color _color,
            bool _playHitPS);
};

}  // namespace ashgrove
