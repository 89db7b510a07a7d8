#pragma once
// The look of particle effects: each time an effect plays, a small burst of coloured sparks
// flies out of its node, slows, falls a little and fades over the effect's duration. Spark
// directions and colours come from the cosmetic random stream, never the rules' one.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/color.h"
#include "platform/sdl/draw_list.h"

namespace ashgrove {

struct Spark {
    Vec2 position;  // canvas units
    float size = 4.0f;
    Color color;
};

class SparkField {
  public:
    static constexpr int kSparksPerBurst = 14;

    // Appends the sparks of one playing effect (a DrawItem of kind sparks) for this frame.
    void Sparks(const DrawItem& item, std::vector<Spark>& out);
    // Forgets the effects that did not draw since the last call.
    void EndFrame();
    std::size_t BurstCount() const { return bursts_.size(); }

  private:
    struct Seed {
        float angle;
        float speed;
        float size;
        Color color;
    };
    struct Burst {
        std::weak_ptr<const void> node;
        int playCount = -1;
        std::vector<Seed> seeds;
        bool seen = false;
    };
    void Roll(Burst& burst);

    std::unordered_map<const Node*, Burst> bursts_;
};

}  // namespace ashgrove
