#pragma once
// Uniform random streams. The rules draw from Random::Rules() only, so that the same seed and
// taps replay a run exactly; draws that only change how things look come from
// Random::Cosmetic(), which the rules never touch.
#include <cstdint>

namespace ashgrove {

// The draws are defined here so that they inline at every call site: the game makes thousands
// of them a run, and a call would cost as much as the draw.
class RandomStream {
public:
    explicit constexpr RandomStream(std::uint64_t seed = 0x5EEDu) { Seed(seed); }

    constexpr void Seed(std::uint64_t seed);

    // A real in [a, b], both ends possible, in 32-bit float arithmetic: a + (b - a) * u.
    float Range(float a, float b) {
        const float u = Value();
        return a + (b - a) * u;
    }
    // A whole number n with a <= n < b; a when b <= a.
    int Range(int a, int b);
    // A real in [0, 1], both ends possible.
    float Value() {
        // 24 random bits over 2^24 - 1 steps: exactly representable, 0 and 1 both reachable.
        return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
    }

    std::uint32_t NextU32();
    // How many 32-bit words have been drawn since the last Seed: a cheap desync check.
    std::uint64_t Draws() const { return draws_; }

private:
    static constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
        return (x << k) | (x >> (32 - k));
    }
    static constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The rare second draw of Range(int, int), kept out of line.
    std::uint64_t Redraw(std::uint64_t m, std::uint32_t span);

    std::uint32_t s_[4] = {};
    std::uint64_t draws_ = 0;
};

constexpr void RandomStream::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        const std::uint64_t v = SplitMix64(x);
        s_[i] = static_cast<std::uint32_t>(v);
        s_[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    draws_ = 0;
}

inline std::uint32_t RandomStream::NextU32() {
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

inline int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased without a division on the common path.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    if (static_cast<std::uint32_t>(m) < span) m = Redraw(m, span);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

class Random {
public:
    static RandomStream& Rules() { return rules_; }
    static RandomStream& Cosmetic() { return cosmetic_; }
    // Both streams, from one seed (the cosmetic stream gets a derived seed).
    static void SeedAll(std::uint64_t seed);

private:
    // Built at compile time, so no draw has to ask whether they exist yet.
    static constinit inline RandomStream rules_{0x5EEDu};
    static constinit inline RandomStream cosmetic_{0xC0FFEEu};
};

}  // namespace ashgrove
