#pragma once
// The pool of on-tile pictures (treasure markers) that tiles borrow for their treasure, spell or
// key. Fifteen markers are built once with the grid and reused on every floor.
#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"

namespace ashgrove {

class Engine;
class FloatingMarker;

struct TreasureMarker {
    NodeRef node;                      // placed on the tile; shown while the marker is in use
    NodeRef icon;                      // child of `node` with the picture; it bobs
    FloatingMarker* motion = nullptr;  // the bobbing, owned by the icon
    bool assigned = false;             // a tile uses it

    // Shows the picture; floating or with its motion rewound.
    void Show(const std::string& sprite, bool floating);
    void Hide();
    // Stops the motion and puts the picture back where the motion started.
    void ResetMotion();
    bool Active() const;
};

class TreasureMarkers {
  public:
    static inline TreasureMarkers* instance = nullptr;
    static constexpr int poolSize = 15;

    TreasureMarkers();
    ~TreasureMarkers();
    TreasureMarkers(const TreasureMarkers&) = delete;
    TreasureMarkers& operator=(const TreasureMarkers&) = delete;

    // Builds the pool under `root`, hidden and free.
    void Init(Engine& engine, Node& root);

    // The first marker in pool order that is hidden and not assigned; nullptr when all are used.
    TreasureMarker* GetTreasureMarker();
    // Frees, stops and hides every marker.
    void ResetTreasureMarkers();

    std::vector<std::unique_ptr<TreasureMarker>> treasureMarkers;
};

}  // namespace ashgrove
