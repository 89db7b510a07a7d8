#include "platform/random.h"

namespace ashgrove {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        const std::uint64_t v = SplitMix64(x);
        s_[i] = static_cast<std::uint32_t>(v);
        s_[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    draws_ = 0;
}

std::uint32_t RandomStream::NextU32() {
    // xoshiro128**: small state, fast, good equidistribution for game draws.
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    ++draws_;
    return result;
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 steps: exactly representable, 0 and 1 both reachable.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float RandomStream::Range(float a, float b) {
    const float u = Value();
    return a + (b - a) * u;
}

int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased without a division on the common path.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

RandomStream& Random::Rules() {
    static RandomStream stream(0x5EEDu);
    return stream;
}

RandomStream& Random::Cosmetic() {
    static RandomStream stream(0xC0FFEEu);
    return stream;
}

void Random::SeedAll(std::uint64_t seed) {
    Rules().Seed(seed);
    Cosmetic().Seed(seed ^ 0xC05E71C5C05E71C5ull);
}

}  // namespace ashgrove
