#pragma once
// The scene graph flattened into what one frame draws, in draw order: every picture, text and
// playing particle effect of the active nodes with its world rect, rotation and the alpha
// multiplied down the tree. A hash of the list tells the client whether anything moved.
#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/node.h"
#include "platform/vector_math.h"

namespace ashgrove {

struct DrawItem {
    enum class Kind { image, text, sparks };
    Kind kind = Kind::image;
    const Node* node = nullptr;  // the node's image, text or particles is what draws
    Vec2 centre;                 // canvas units, origin at the centre, y up
    Vec2 size;                   // the node's rect after the world scale
    float rotation = 0.0f;       // degrees, counter-clockwise, summed down the tree
    float alpha = 1.0f;          // the node's world alpha
    Color color;                 // colour x tint of the image or text
    float fillAmount = 1.0f;
    float fontSize = 0.0f;  // texts: the size after the world scale
};

std::vector<DrawItem> BuildDrawList(const Node& root);

// Covers every field that changes what a frame shows, names and texts included; without the
// spark time it tells whether anything but the sparks of playing effects moved.
std::uint64_t HashDrawList(const std::vector<DrawItem>& items, bool withSparkTime = true);

// True while a particle effect plays: its sparks move without the scene changing.
bool DrawListAnimates(const std::vector<DrawItem>& items);

// One item as a later frame compares with it: everything it shows but its place, in one key,
// so that the comparison needs no node that may have gone since.
struct DrawnItem {
    std::uint64_t key = 0;
    Vec2 centre;
    Vec2 size;
    bool loopingSparks = false;  // a looping effect (snow, embers): decoration that moves
};
std::vector<DrawnItem> SummarizeDrawList(const std::vector<DrawItem>& items);

// What changed since a frame that was drawn. `decoration`: the same pictures, texts, colours
// and order, and nothing moved by `drift` pixels or more, but something moved a little or a
// looping effect's sparks play: slow drifting clouds, snow and embers, which look the same
// drawn at a lower rate. Anything else is `live` and is drawn at once.
enum class DrawChange { none, decoration, live };
DrawChange CompareDrawLists(const std::vector<DrawnItem>& drawn, const std::vector<DrawnItem>& now,
                            float drift);

// Which leading items of a frame can come from a layer drawn in an earlier one: the longest
// run at the start of the list that stood still over two frames (backgrounds, the tiles, the
// bands) is drawn once into the layer, then copied, until one of its items changes.
class StaticLayerPlan {
  public:
    static constexpr std::size_t kFewestItems = 4;  // fewer are cheaper drawn than copied

    struct Step {
        std::size_t layered = 0;  // the first items the layer shows: draw the rest on it
        bool rebuild = false;     // draw those items into the layer first
    };
    Step Next(const std::vector<DrawnItem>& frame);
    // The layer's pixels are gone (a lost render target): nothing is reused until rebuilt.
    void Drop();

  private:
    std::vector<DrawnItem> last_;
    std::vector<DrawnItem> layer_;
    std::size_t lastRun_ = 0;
    int stableFrames_ = 0;
};

}  // namespace ashgrove
