/*
 * Holds the slow path of bounded draws and seeds both streams.
 */
#include "platform/random.h"

namespace ashgrove {

std::uint64_t RandomStream::Redraw(std::uint64_t m, std::uint32_t span) {
    // 2^32 mod span: for span 6, low words below 4 redraw.
    const std::uint32_t threshold = (0u - span) % span;
    while (static_cast<std::uint32_t>(m) < threshold) {
        m = static_cast<std::uint64_t>(NextU32()) * span;
    }
    return m;
}

void Random::SeedAll(std::uint64_t seed) {
    Rules().Seed(seed);
    Cosmetic().Seed(seed ^ 0xC05E71C5C05E71C5ull);
}

}  // namespace ashgrove
